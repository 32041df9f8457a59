// The codec device's cost: one block (512 stereo frames, 11.61 ms of sound) mixed from 48 playing
// sample channels and 8 playing streams, as the mixer thread mixes it, against the real time it
// stands for; and one stereo codec stream decoded to 16-bit frames, as a multiple of real time.
// Both figures count the thread's processor time, so that a busy machine does not inflate them.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <cstring>
#include <vector>

#include "src/Shared/PC/FDAudio/FDAinternal.h"
#include "src/Shared/PC/FDAudio/FDAudio.h"
#include "src/Shared/PC/FDAudio/fqcodec.h"
#include "src/Shared/PC/FDAudio/fquant.h"
#include "tools/soundtool/FdaEncoder.h"

namespace {

// About 0.01161 s, the playing time that one loop pass in either benchmark stands for.
constexpr double kBlockSeconds = 512.0 / 44100.0;

// Processor time of the calling thread, from an arbitrary start, so just the difference of two
// readings taken on the same thread has a meaning.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Encodes interleaved 16-bit sine samples. Channel c plays hertz * (c + 1), so the two sides of a
// stereo sound differ.
SoundFile::Bytes EncodeTone(double hertz, int channels, double seconds)
{
    std::vector<int16_t> samples;
    const auto frames = static_cast<size_t>(seconds * 44100);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<int16_t>(
                std::lround(8000 * std::sin(2 * 3.14159265358979323846 * hertz * (c + 1) * i / 44100.0))));
    SoundFile::FdaSettings settings;
    settings.channels = static_cast<uint16_t>(channels);
    uint32_t blocks = 0;
    SoundFile::Bytes data = SoundFile::EncodeFda(settings, samples, &blocks);
    // Four zero bytes follow the encoded data. Callers subtract them when they need its real
    // length, and they keep a 260-byte window over the last 256-byte packet inside the buffer.
    data.resize(data.size() + 4, 0);
    return data;
}

void BM_DeviceMixes48SamplesAnd8Streams(benchmark::State& state)
{
    // The concrete type is needed for Lookup, through which the streams below are set up by hand.
    auto* device = static_cast<FDAudioDevice*>(FDA_CreateDevice());
    static const SoundParams::EnvelopePoint points[5] = {{0, 1}, {1000, 1}, {2000, 0.5f}, {3000, 0.25f}, {4000, 0}};
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    // Holds the encoded bytes that the channels are pointed at, so it has to outlive them; it is
    // still alive when the device is released.
    std::vector<SoundFile::Bytes> sounds;
    for (int i = 0; i < 48; ++i)
        sounds.push_back(EncodeTone(200.0 + 37.0 * i, 1 + i % 2, 2.0));
    for (int i = 0; i < 48; ++i) {
        int32_t h = -1;
        device->ChannelCreate(&h, FDA::kSampleType, 0);
        // Must match the channel count used for encoding above: mono for even i, stereo for odd i.
        const int channels = 1 + i % 2;
        device->ChannelSetData(&h, FDA::kSampleType, sounds[static_cast<size_t>(i)].data(),
                               static_cast<int32_t>(sounds[static_cast<size_t>(i)].size() - 4), "bench.fda", 16,
                               channels, 44100, 2048, 0);
        // A sound lasts 2 s, about 172 blocks, and a run may mix far more than that. Looping keeps
        // the load at 48 channels for the whole measurement.
        device->ChannelSetLoop(&h, FDA::kSampleType, 0, 0, -1);
        device->ChannelSetEnvelope(&h, FDA::kSampleType, points, 5);
        const float x = 300.0f * static_cast<float>(i % 7), z = 250.0f * static_cast<float>(i % 5);
        // The last argument is the squared distance, x * x + z * z. The farthest channel is i = 34
        // at (1800, 1000), about 2059 units away.
        device->ChannelSetPosition(&h, FDA::kSampleType, x, 0, z, x * x + z * z);
        device->ChannelSetVolume(&h, FDA::kSampleType, 0.2f);
        // A quarter of the channels also carry an orientation and a cardioid, so that this work is
        // part of the cost. They all have even i and are therefore mono.
        if (i % 4 == 0) {
            device->ChannelSetOrientation(&h, FDA::kSampleType, 0, 0, 1, 0, 0, 0);
            device->ChannelSetCardiod(&h, FDA::kSampleType, 1.0f, 500, 4000);
        }
        device->ChannelStart(&h, FDA::kSampleType, 0);
    }
    // The streams' rings hold stereo data; the loop below re-flags what the mixer frees, in place
    // of the streamer thread.
    const SoundFile::Bytes music = EncodeTone(110.0, 2, 0.5);
    std::vector<FDA::StreamChannel*> streams;
    for (int i = 0; i < 8; ++i) {
        int32_t h = -1;
        device->ChannelCreate(&h, FDA::kStreamType, 0);
        auto* s = static_cast<FDA::StreamChannel*>(device->Lookup(&h));
        // The fields are filled in directly, without going through the device's own stream calls.
        // The state is set to playing last, once the ring, its ends and the cursor are valid.
        s->channels = 2;
        s->blockBits = 2048;
        s->rate = 44100;
        s->samplesPerBlock = 512;
        s->halfSize = FDA::kRingBytes / 2;
        s->ringEnd = s->dataEnd = s->loopEnd = s->ring + FDA::kRingBytes;
        const size_t bytes = std::min(music.size() - 4, static_cast<size_t>(FDA::kRingBytes));
        std::memcpy(s->ring, music.data(), bytes);
        // 1 marks a half of the ring as filled and 0 as freed by the mixer. Both start filled, so
        // the first block already has data.
        s->half[0] = 1;
        s->half[1] = 1;
        s->cursor = s->ring;
        s->state = FDA::kPlaying;
        streams.push_back(s);
    }
    int16_t out[1024];
    // Read after the set-up, so encoding the 48 sounds does not count.
    const double start = ThreadSeconds();
    for (auto _ : state) {
        FDA::MixBlock(out);
        benchmark::DoNotOptimize(out);
        // Runs inside the timed loop, so these few atomic reads are part of the figure. Without it
        // the streams would run out of filled halves and the load would drop.
        for (FDA::StreamChannel* s : streams)
            for (auto& half : s->half)
                if (half.load() == 0)
                    half = 1;
    }
    const double seconds = ThreadSeconds() - start;
    // For example, 116 microseconds of processor time per block of 11.61 ms is 1 percent of a
    // core.
    state.counters["core_percent"] = 100.0 * seconds / (static_cast<double>(state.iterations()) * kBlockSeconds);
    // The benchmark library may call this function several times with growing iteration counts, so
    // the device and the mixer's global state are cleared for the next call.
    device->Release();
    FDA::internalResetMixer();
}
BENCHMARK(BM_DeviceMixes48SamplesAnd8Streams)->Unit(benchmark::kMicrosecond);

void BM_DecodesAStereoStream(benchmark::State& state)
{
    const SoundFile::Bytes data = EncodeTone(440.0, 2, 2.0);
    const size_t packet = 256;
    // A block is two 256-byte packets, left then right, so 512 bytes. Dividing rounds down, which
    // leaves out a partial block at the end.
    const size_t blocks = (data.size() - 4) / (2 * packet);
    fqInitDequant();
    std::vector<float> a(256), b(256), left(512), right(512), overlap[2] = {std::vector<float>(512),
                                                                           std::vector<float>(512)};
    std::vector<uint8_t> widths[2] = {std::vector<uint8_t>(256), std::vector<uint8_t>(256)};
    // One call per channel on zeroed spectra before timing starts, with 0 as the fifth argument
    // where the loop passes 1. Each channel keeps its own overlap buffer from here on, and the two
    // must not be mixed up.
    fqDecBlock(a.data(), b.data(), left.data(), overlap[0].data(), 0, 1);
    fqDecBlock(a.data(), b.data(), right.data(), overlap[1].data(), 0, 1);
    int16_t out[1024];
    size_t block = 0;
    const double start = ThreadSeconds();
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c) {
            // The packet offset is (block * 2 + c) * 256: block 3, right channel, starts at byte
            // 1792. The 260 is the packet plus four bytes, which for the last packet can reach
            // into the zero padding.
            fqDequantBlock(data.data() + (block * 2 + static_cast<size_t>(c)) * packet, a.data(), b.data(),
                           widths[c].data(), 260, 2048, 512);
            fqDecBlock(a.data(), b.data(), c == 0 ? left.data() : right.data(), overlap[c].data(), 1, 1);
        }
        fqWriteTBlock(left.data(), right.data(), 2, out, 1024, nullptr, 0);
        benchmark::DoNotOptimize(out);
        // Starts over at the end of the data, so any number of iterations can run on 2 s of sound.
        block = (block + 1) % blocks;
    }
    const double seconds = ThreadSeconds() - start;
    // The inverse of the mixer's figure: sound produced per second of processor time, so higher is
    // better. At 116 microseconds per block it would be about 100.
    state.counters["x_real_time"] = static_cast<double>(state.iterations()) * kBlockSeconds / seconds;
}
BENCHMARK(BM_DecodesAStereoStream)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
