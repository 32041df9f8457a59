// The legacy universe's sound settings: each command keeps its setting for a saved game and tells
// the sound manager; after a load every kept setting is told again.
#include <string>

#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/PatchID.h"

namespace {

// The patch of a name; false (and the setting left as it was) when the name gives none.
bool LoadPatch(const char* name, PatchID& patch)
{
    patch.Load(name);
    return patch != PatchID::ID_Invalid;
}

}  // namespace

void Universe::SoundSetSubtitlePath(const char* path)
{
    m_soundSubtitlePath = path;
    SimHooks::sound().setSubtitlePath(path);
}

void Universe::SoundSetDefaultMusic(const char* name)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundDefaultMusic = name;
    SimHooks::sound().setLevelTrack(patch);
}

void Universe::SoundMusicPlayType(const char* name, int32_t type)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundMusicPlayType = name;
    m_soundMusicPlayValue = type;
    SimHooks::sound().playMusic(patch, type);
}

void Universe::SoundSetMuteActor(const char* name)
{
    m_soundMuteActor = name;
    SimHooks::sound().setMuteActor(name);
}

void Universe::SoundIntelEvent(bool active)
{
    m_soundIntelEvent = active;
    SimHooks::sound().intelEvent(active);
}

void Universe::SoundSpeechEnable(bool enable)
{
    m_soundSpeechEnable = enable;
    SimHooks::sound().enableSpeech(enable);
}

void Universe::SoundSFXPlay3D(const char* name, const vector3& position)
{
    PatchID patch;
    patch.Load(name);
    SimHooks::sound().play3D(patch, position);
}

void Universe::resendSoundState()
{
    SimHooks::sound().setSubtitlePath(m_soundSubtitlePath.c_str());
    SoundSetDefaultMusic(m_soundDefaultMusic.c_str());
    SoundMusicPlayType(m_soundMusicPlayType.c_str(), m_soundMusicPlayValue);
    SimHooks::sound().setMuteActor(m_soundMuteActor.c_str());
    SimHooks::sound().intelEvent(m_soundIntelEvent);
    SimHooks::sound().enableSpeech(m_soundSpeechEnable);
}
