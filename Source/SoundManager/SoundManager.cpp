#include "Source/SoundManager/SoundManager.h"

#include <string>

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

void SoundManager::PlayInterfaceSound(const char* name)
{
    StandIn::record((std::string("SoundManager::PlayInterfaceSound ") + (name != nullptr ? name : "")).c_str());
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

void SoundManager::SpeechAllShipsPlay(const char* name, float, float, const void*, int, const char*)
{
    StandIn::record((std::string("SoundManager::SpeechAllShipsPlay ") + name).c_str());
}
void SoundManager::MusicStopFE() { StandIn::record("SoundManager::MusicStopFE"); }
bool SoundManager::EnterGame() { return StandIn::succeeds("SoundManager::EnterGame"); }
bool SoundManager::LeaveGame() { return StandIn::succeeds("SoundManager::LeaveGame"); }
void SoundManager::MusicPlayDefault() { StandIn::record("SoundManager::MusicPlayDefault"); }
void SoundManager::MusicStop(bool fade) { StandIn::record("SoundManager::MusicStop", fade ? 1 : 0); }

bool SoundEventHandler::initialise() { return StandIn::succeeds("SoundEventHandler::initialise"); }
bool SoundEventHandler::shutDown() { return StandIn::succeeds("SoundEventHandler::shutDown"); }

uint32_t SoundManager::AddEmmiter(const PatchID& patch, const vector3&)
{
    static uint32_t next = 0;
    StandIn::record("SoundManager::AddEmmiter", patch.id());
    return patch == PatchID::ID_Invalid ? 0 : ++next;
}
