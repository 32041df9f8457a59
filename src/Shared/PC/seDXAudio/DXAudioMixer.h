// The PCM device's process-wide state: the output buffer, the two threads and the channel and
// stream tables. One per process, whatever the number of device objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

class seInterfaceFunc;

namespace DXA {

struct MixerData {
    IDirectSound* sound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSoundBuffer* mix = nullptr;
    int32_t providerCount = 0;
    uint32_t bufferSize = kBufferBytes;
    uint32_t blockSize = kBlockBytes;
    uint32_t lead = kLeadBytes;
    std::atomic<uint32_t> nextMix{0};
    HANDLE stopMutex = nullptr;
    HANDLE mixerThread = nullptr;
    HANDLE streamerThread = nullptr;
    // Held over every change of the two tables and every pass of a thread over them, so neither
    // thread reads a count or a record the game thread is changing or freeing.
    std::mutex listLock;
    Channel* channels[kMaxChannels] = {};
    int32_t channelCount = 0;
    StreamChannel* streams[kMaxStreams] = {};
    int32_t streamCount = 0;
    float left[kPieceFrames] = {};
    float right[kPieceFrames] = {};
    std::atomic<uint64_t> mixCounter{0};
};

extern MixerData s_mixerData;
extern seInterfaceFunc* s_functions;
extern DXAudioDevice* s_device;

// Fills the cone table, where the device keeps one (DXAudioDevice_cones.cpp).
void BuildConeTable();
// A pass of either thread goes on while the 10 ms wait on the stop mutex times out.
bool KeepRunning();
// Fills the stream's next part from its file (the streamer thread's step).
void FillSlot(StreamChannel& stream);
// The streamer thread, and what a stream's reset does to its looping (DXAudioDevice_stream.cpp).
DWORD WINAPI StreamerThread(LPVOID);
void ResetStreamLoop(StreamChannel& stream);

// Adds up to `frames` output frames of the channel, at the given gains, to the accumulators and moves
// its read and byte positions on by the piece (DXAudioMixer_add.cpp); a stream that has played its
// read part empties it for the streamer.
void AddPiece(Channel* channel, StreamChannel* stream, int frames, float gainLeft, float gainRight);

// Empties the state (the channel records of an earlier device object are freed).
void ResetMixerState();
// The first provider starts the output and both threads: 0, or -1 when it cannot.
int32_t StartOutput(int32_t window);
// The last provider ends both threads and the output.
void StopOutput();

}  // namespace DXA
