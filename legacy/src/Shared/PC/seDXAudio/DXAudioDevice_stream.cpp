// The streamer thread in this edition: every 10 ms each starting or playing stream has the next
// half of its buffer filled from its file, when the mixer has emptied it. A reset stream loops
// until it is told otherwise.
#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace DXA {

DWORD WINAPI StreamerThread(LPVOID)
{
    MixerData& m = s_mixerData;
    while (KeepRunning()) {
        std::unique_lock<std::mutex> guard(m.listLock);
        for (int i = 0; i < m.streamCount; ++i) {
            StreamChannel* stream = m.streams[i];
            if (stream == nullptr)
                continue;
            const int32_t state = stream->state.load();
            if (state != kStreamWaiting && state != kPlaying)
                continue;
            // A half still marked full waits for the mixer.
            if (stream->slotFlag[stream->fillSlot].load() != 0)
                continue;
            FillSlot(*stream);
        }
        guard.unlock();
        Sleep(0);
    }
    return 0;
}

}  // namespace DXA

void DXA::ResetStreamLoop(StreamChannel& stream) { stream.streamLoops = true; }
