#include "Source/SoundManager/SoundManager.h"

#include "Source/Engine/StandIn.h"

const PatchID PatchID::ID_Invalid;

namespace {
uint32_t gNextPatch = 0;
}

bool PatchID::Load(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        *this = ID_Invalid;
        return false;
    }
    m_id = ++gNextPatch;
    return true;
}

SoundManager* SoundManager::i()
{
    static SoundManager manager;
    return &manager;
}

void SoundManager::SetSubtitlePath(const char*) { StandIn::record("SoundManager::SetSubtitlePath"); }
void SoundManager::SetMuteActor(const char*) { StandIn::record("SoundManager::SetMuteActor"); }
void SoundManager::SpeechEnterIntelEvent() { StandIn::record("SoundManager::SpeechEnterIntelEvent"); }
void SoundManager::SpeechExitIntelEvent() { StandIn::record("SoundManager::SpeechExitIntelEvent"); }
void SoundManager::EnableSpeech(bool enable) { StandIn::record("SoundManager::EnableSpeech", enable ? 1 : 0); }
void SoundManager::SetLevelTrack(const PatchID&) { StandIn::record("SoundManager::SetLevelTrack"); }
void SoundManager::SetBattleTrack(const PatchID&) { StandIn::record("SoundManager::SetBattleTrack"); }
void SoundManager::MusicPlay(const PatchID&, int type, int, int) { StandIn::record("SoundManager::MusicPlay", static_cast<uint32_t>(type)); }
void SoundManager::PlayPatch(const PatchID&, const vector3&, int, int, bool) { StandIn::record("SoundManager::PlayPatch"); }
void SoundManager::PlayPatch(const PatchID&, int, const void*, int, int) { StandIn::record("SoundManager::PlayPatch"); }
void SoundManager::SoundPause(bool pause, float) { StandIn::record("SoundManager::SoundPause", pause ? 1 : 0); }
