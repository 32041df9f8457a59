// The legacy universe's sound settings: each command keeps its setting for a saved game and tells
// the sound manager; after a load every kept setting is told again.
#include <string>

#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/PatchID.h"

namespace {

// The legacy sound manager finds a track's patch by its name itself; until it is built the
// universe's music requests are recorded by name.
// stand-in: qv_sim_prevel
void SoundManagerSetDefaultMusic(const char* name)
{
    StandIn::record((std::string("SoundManager::SetDefaultMusic ") + name).c_str());
}

// stand-in: qv_sim_prevel
void SoundManagerMusicPlayType(const char* name, int32_t type)
{
    StandIn::record((std::string("SoundManager::MusicPlayType ") + name).c_str(), static_cast<uint32_t>(type));
}

}  // namespace

void Universe::SoundSetSubtitlePath(const char* path)
{
    m_soundSubtitlePath = path;
    SimHooks::sound().setSubtitlePath(path);
}

void Universe::SoundSetDefaultMusic(const char* name)
{
    m_soundDefaultMusic = name;
    SoundManagerSetDefaultMusic(name);
}

void Universe::SoundMusicPlayType(const char* name, int32_t type)
{
    m_soundMusicPlayType = name;
    m_soundMusicPlayValue = type;
    SoundManagerMusicPlayType(name, type);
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
    SoundManagerSetDefaultMusic(m_soundDefaultMusic.c_str());
    SoundManagerMusicPlayType(m_soundMusicPlayType.c_str(), m_soundMusicPlayValue);
    SimHooks::sound().setMuteActor(m_soundMuteActor.c_str());
    SimHooks::sound().intelEvent(m_soundIntelEvent);
    SimHooks::sound().enableSpeech(m_soundSpeechEnable);
}
