// The PCM device's mixing cost: 56 busy channels (48 in memory with distance envelopes and pan,
// 8 streams over filled rings), one piece of 1024 frames (23.2 ms of output) per iteration. The
// bound is 3% of one core in real time: at most 0.696 ms a piece.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"

namespace {

void BM_MixFiftySixChannels(benchmark::State& state)
{
    static const SoundParams::EnvelopePoint points[5] = {
        {0, 1}, {1000, 1}, {2000, 0.5f}, {3000, 0.25f}, {4000, 0}};
    auto* device = static_cast<DXAudioDevice*>(DXA_CreateDevice());
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    std::vector<int16_t> tone(44100 * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(std::lround(std::sin(0.0627 * static_cast<double>(i)) * 3000.0));
    for (int i = 0; i < 48; ++i) {
        int32_t h = -1;
        device->ChannelCreate(&h, 1, 0);
        device->ChannelSetData(&h, 1, tone.data(), static_cast<int32_t>(tone.size() * 2), nullptr, 16, 1 + i % 2,
                               44100, 0, 0);
        device->ChannelSetLoop(&h, 1, 0, 0, 0);
        device->ChannelSetEnvelope(&h, 1, points, 5);
        const float d = 100.0f + 70.0f * static_cast<float>(i);
        device->ChannelSetPosition(&h, 1, d * 0.6f, 0, d * 0.8f, d * d);
        device->ChannelStart(&h, 1, 0);
    }
    for (int i = 0; i < 8; ++i) {
        int32_t h = -1;
        device->ChannelCreate(&h, 0, 0);
        auto* stream = static_cast<DXA::StreamChannel*>(DXA::s_mixerData.channels[h]);
        for (int s = 0; s < DXA::kSlots; ++s)
            stream->slotFlag[s] = 1;
        stream->channels = 2;
        stream->state = DXA::kPlaying;
    }
    std::vector<int16_t> out(DXA::kPieceFrames * 2);
    for (auto _ : state) {
        // Streams keep finding filled slots, as when the streamer keeps up.
        for (int i = 0; i < DXA::s_mixerData.streamCount; ++i)
            for (int s = 0; s < DXA::kSlots; ++s)
                if (DXA::s_mixerData.streams[i]->slotFlag[s].load() == 0)
                    DXA::s_mixerData.streams[i]->slotFlag[s] = 1;
        DXA::MixPiece(out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of output mixed per second of work: 1 / this is the share of a core in real time.
    state.counters["output_seconds"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * DXA::kPieceFrames / 44100.0, benchmark::Counter::kIsRate);
    device->Release();
    DXA::ResetMixerState();
}
BENCHMARK(BM_MixFiftySixChannels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
