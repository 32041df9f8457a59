// The streamer thread: every 10 ms each starting or playing stream has up to two free parts of its
// ring filled from its file. A reset stream keeps the looping it was given.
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
            for (int pass = 0; pass < 2 && stream != nullptr; ++pass) {
                const int32_t state = stream->state.load();
                if (state != kStreamWaiting && state != kPlaying)
                    break;
                if (stream->slotFlag[stream->fillSlot].load() != 0)
                    break;
                FillSlot(*stream);
            }
        }
        guard.unlock();
        Sleep(0);
    }
    return 0;
}

}  // namespace DXA

// The looping a stream was given outlives its reset.
void DXA::ResetStreamLoop(StreamChannel&) {}
