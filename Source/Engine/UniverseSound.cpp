// The universe's sound, music and subtitle commands, and their state told again after a restore.
#include "Source/Engine/Universe.h"

#include "Source/Engine/SimHooks/Sound.h"
#include "Source/SoundManager/PatchID.h"

// The path is stored as well as sent, because resendSoundState sends the stored one again.
void Universe::SoundSetSubtitlePath(const char* path)
{
    m_soundSubtitlepath = path;
    SimHooks::sound().setSubtitlePath(path);
}

void Universe::SoundSetMuteActor(const char* name)
{
    m_soundActorName = name;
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

namespace {

// The patch of a name; false (and the state left as it is) when the name is unknown.
bool LoadPatch(const char* name, PatchID& patch)
{
    // Callers must test the result before storing the name, so that an unknown name replaces
    // neither the remembered music nor the playing one.
    patch.Load(name);
    return patch != PatchID::ID_Invalid;
}

}  // namespace

void Universe::SoundSetDefaultMusic(const char* name)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundDefaultMusic = name;
    SimHooks::sound().setLevelTrack(patch);
}

void Universe::SoundSetBattleMusic(const char* name)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundBattleMusic = name;
    SimHooks::sound().setBattleTrack(patch);
}

void Universe::SoundMusicPlayType(const char* name, int32_t type)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundPlayingMusic = name;
    // The type is remembered with the name, since both are needed to start the same music again.
    m_soundPlayingType = type;
    SimHooks::sound().playMusic(patch, type);
}

// A one-off effect: nothing is stored, so it is not repeated by resendSoundState.
void Universe::SoundSFXPlay3D(const char* name, const vector3& position)
{
    PatchID patch;
    patch.Load(name);
    SimHooks::sound().play3D(patch, position);
}

// Sends stored values without changing them. The music goes through its own setters because only
// names are stored and the sound hook takes patches, which have to be loaded from the names again.
void Universe::resendSoundState()
{
    SimHooks::sound().setSubtitlePath(m_soundSubtitlepath.c_str());
    SimHooks::sound().setMuteActor(m_soundActorName.c_str());
    SoundSetDefaultMusic(m_soundDefaultMusic.c_str());
    SoundMusicPlayType(m_soundPlayingMusic.c_str(), m_soundPlayingType);
    SoundIntelEvent(m_soundIntelEvent);
    SimHooks::sound().enableSpeech(m_soundSpeechEnable);
}
