// Cost of the software mixer: 64 looping stereo voices placed around the listener through
// DirectSound 3D, mixed one second of 44.1 kHz audio per iteration on the manual clock.
// "audio_seconds" is how many seconds of audio one second of CPU time mixes: mixing in real time
// takes 100 / audio_seconds percent of one core (the time per iteration is the cost of one
// second of audio).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound3D.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

void MixVoices(benchmark::State& state)
{
    const DWORD rate = static_cast<DWORD>(state.range(0));
    constexpr int kVoices = 64;
    AIL_set_preference(DIG_MANUAL_CLOCK, 1);
    LPDIRECTSOUND8 device = nullptr;
    DirectSoundCreate8(nullptr, &device);
    if (IDirectSound_Mac::s_DigitalDriver == nullptr) {
        state.SkipWithError("no audio device");
        return;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = rate * 4;
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
    for (int v = 0; v < kVoices; ++v) {
        // A second of a tone, different for each voice, looping.
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_STATIC, rate * 4, 0,
                          &format, {}};
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        device->CreateSoundBuffer(&desc, &buffer, nullptr);
        LPVOID p = nullptr;
        DWORD n = 0;
        buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        auto* samples = static_cast<int16_t*>(p);
        for (DWORD i = 0; i < n / 2; ++i)
            samples[i] = static_cast<int16_t>(8000 * std::sin(i * (0.01 + 0.001 * v)));
        void* out = nullptr;
        buffer->QueryInterface(IID_IDirectSound3DBuffer, &out);
        auto* source = static_cast<IDirectSound3DBuffer*>(out);
        const double angle = v * 2.0 * 3.14159265 / kVoices;
        source->SetPosition(static_cast<float>(10 * std::cos(angle)), 1.0f, static_cast<float>(10 * std::sin(angle)),
                            DS3D_DEFERRED);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(buffer);
    }
    static_cast<IDirectSound_Mac*>(device)->MacGet3DListener()->CommitDeferredSettings();
    std::vector<S16> output(44100 * 2);
    for (auto _ : state) {
        AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, 44100, output.data());
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["audio_seconds"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    for (LPDIRECTSOUNDBUFFER buffer : buffers)
        buffer->Release();
    device->Release();
    AIL_set_preference(DIG_MANUAL_CLOCK, 0);
}

BENCHMARK(MixVoices)->Arg(44100)->Arg(22050)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
