// The movie element's ways to the sound manager: its music track played, stopped and asked for its
// position, and the ambient sound switched. Each edition installs them where its element's floor
// reaches the sound manager.
#pragma once

#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"

namespace UI {
namespace MovieSound {

inline bool SoundPlayTrack(const char* file, long* handle)
{
    PatchID patch;
    patch.Load(file);
    if (!patch.isValid())
        return false;
    SoundManager* sound = SoundManager::i();
    *handle = sound != nullptr ? sound->MusicPlayMovieTrack(patch) : -1;
    return true;
}

inline void SoundStopTrack(long handle, float fade)
{
    if (SoundManager* sound = SoundManager::i())
        sound->StopPatch(handle, fade);
}

// No track has no position: negative, as the sound manager answers for an invalid handle.
inline float SoundTrackPosition(long handle)
{
    SoundManager* sound = SoundManager::i();
    return handle != -1 && sound != nullptr ? sound->ChannelGetPosition(handle) : -0.001f;
}

inline void SoundEnableAmbient(bool on)
{
    if (SoundManager* sound = SoundManager::i())
        sound->EnableAmbientSound(on);
}

}  // namespace MovieSound
}  // namespace UI
