// The universe's sound, music and subtitle commands, and their state told again after a restore.
#include "Source/Engine/Universe.h"

#include "Source/Engine/SubtitleCounter.h"
#include "Source/SoundManager/SoundManager.h"

void Universe::SoundSetSubtitlePath(const char* path)
{
    m_soundSubtitlepath = path;
    SoundManager::i()->SetSubtitlePath(path);
}

void Universe::SoundSetMuteActor(const char* name)
{
    m_soundActorName = name;
    SoundManager::i()->SetMuteActor(name);
}

void Universe::SoundIntelEvent(bool active)
{
    m_soundIntelEvent = active;
    if (active)
        SoundManager::i()->SpeechEnterIntelEvent();
    else
        SoundManager::i()->SpeechExitIntelEvent();
}

void Universe::SoundSpeechEnable(bool enable)
{
    m_soundSpeechEnable = enable;
    SoundManager::i()->EnableSpeech(enable);
}

namespace {

// The patch of a name; false (and the state left as it is) when the name is unknown.
bool LoadPatch(const char* name, PatchID& patch)
{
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
    SoundManager::i()->SetLevelTrack(patch);
}

void Universe::SoundSetBattleMusic(const char* name)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundBattleMusic = name;
    SoundManager::i()->SetBattleTrack(patch);
}

void Universe::SoundMusicPlayType(const char* name, int32_t type)
{
    PatchID patch;
    if (!LoadPatch(name, patch))
        return;
    m_soundPlayingMusic = name;
    m_soundPlayingType = type;
    SoundManager::i()->MusicPlay(patch, type, -1, -1);
}

void Universe::SoundSFXPlay3D(const char* name, const vector3& position)
{
    PatchID patch;
    patch.Load(name);
    SoundManager::i()->PlayPatch(patch, position, -1, -1, false);
}

void Universe::AddSubtitleCounter(SubtitleCounter* counter)
{
    m_subtitleCounters.push_back(counter);
    Subtitle::instance()->addTimeCounter(counter);
}

void Universe::EraseSubtitleCounters()
{
    for (SubtitleCounter* counter : m_subtitleCounters)
        delete counter;
    m_subtitleCounters.clear();
}

void Universe::resendSoundState()
{
    SoundManager::i()->SetSubtitlePath(m_soundSubtitlepath.c_str());
    SoundManager::i()->SetMuteActor(m_soundActorName.c_str());
    SoundSetDefaultMusic(m_soundDefaultMusic.c_str());
    SoundMusicPlayType(m_soundPlayingMusic.c_str(), m_soundPlayingType);
    SoundIntelEvent(m_soundIntelEvent);
    SoundManager::i()->EnableSpeech(m_soundSpeechEnable);
}
