// The codec device's process-wide state: the output buffer, the two threads, the channel and stream
// tables, the accumulators and synthesis state, and the ship-facing table. One per process, shared
// by both providers, whatever the number of device objects.
#pragma once

#include <atomic>
#include <cstdint>

#include "src/Shared/PC/FDAudio/FDAudio.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

class seInterfaceFunc;
struct IDirectSound;
struct IDirectSoundBuffer;

namespace FDA {

struct MixerData {
    IDirectSound* sound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSoundBuffer* output = nullptr;
    float masterEqualizer[256] = {};
    int32_t providers = 0;
    float outLeft[512] = {}, outRight[512] = {};
    float overlapLeft[512] = {}, overlapRight[512] = {};
    float aLeft[256] = {}, aRight[256] = {}, bLeft[256] = {}, bRight[256] = {};
    int32_t frameClass = 1;
    int32_t lines = 128;
    std::atomic<uint64_t> blocks{0};
    uint32_t bufferBytes = 131072;
    uint32_t stepBytes = 4096;
    std::atomic<uint32_t> cursor{0};
    uint32_t margin = 32768;
    HANDLE stopMutex = nullptr;
    HANDLE mixerThread = nullptr;
    HANDLE streamerThread = nullptr;
    Channel* channels[kMaxChannels] = {};
    int32_t channelCount = 0;
    StreamChannel* streams[kMaxStreams] = {};
    int32_t streamCount = 0;
    float cardioid[181] = {};
};

extern MixerData s_mixerData;
extern seInterfaceFunc* s_functions;
extern FDAudioDevice* s_device;

// Empties the state (channels of an earlier device object are freed) and builds the tables.
void internalResetMixer();
// The first provider starts the output and both threads: 0, or -1 when it cannot.
int32_t internalStartOutput(int32_t window);
// The last provider ends both threads and the output.
void internalStopOutput();
// Mixes one block of 512 stereo frames into `out` (1024 words).
void internalDoMix(int16_t* out);

}  // namespace FDA
