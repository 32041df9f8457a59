#include "Source/SoundManager/SoundManager.h"

#include <algorithm>
#include <string>

#include "Source/Engine/StandIn.h"

uint32_t SoundManager::PatchTag(const PatchID& patch)
{
    static std::vector<PatchID::Info*> seen;
    if (patch.info() == nullptr)
        return 0;
    const auto it = std::find(seen.begin(), seen.end(), patch.info());
    if (it != seen.end())
        return static_cast<uint32_t>(it - seen.begin()) + 1;
    seen.push_back(patch.info());
    return static_cast<uint32_t>(seen.size());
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
long SoundManager::PlayPatch(const PatchID& patch, const vector3&, int, int, bool)
{
    StandIn::record("SoundManager::PlayPatch", PatchTag(patch));
    if (patch == PatchID::ID_Invalid)
        return -1;
    const bool looping =
        std::find(m_loopingPatches.begin(), m_loopingPatches.end(), patch) != m_loopingPatches.end();
    m_channels.push_back(Channel{m_nextChannel, looping});
    return m_nextChannel++;
}

bool SoundManager::ChannelIsLooping(long channel) const
{
    for (const Channel& c : m_channels) {
        if (c.channel == channel)
            return c.looping;
    }
    return false;
}

bool SoundManager::SetPatchPosition(long channel, const vector3&)
{
    StandIn::record("SoundManager::SetPatchPosition", static_cast<uint32_t>(channel));
    return std::any_of(m_channels.begin(), m_channels.end(), [channel](const Channel& c) { return c.channel == channel; });
}

void SoundManager::StopPatch(long channel, int)
{
    StandIn::record("SoundManager::StopPatch", static_cast<uint32_t>(channel));
    m_channels.erase(std::remove_if(m_channels.begin(), m_channels.end(),
                                    [channel](const Channel& c) { return c.channel == channel; }),
                     m_channels.end());
}

long SoundManager::SpeechPlay(const PatchID& patch, long, void (*)(long), long, float, float, long)
{
    StandIn::record("SoundManager::SpeechPlay", PatchTag(patch));
    return -1;
}

void SoundManager::EmmiterMute(uint32_t handle, bool mute)
{
    if (Emitter* emitter = find(handle))
        emitter->state.muted = mute;
}
void SoundManager::PlayPatch(const PatchID&, int, const void*, int, int) { StandIn::record("SoundManager::PlayPatch"); }

long SoundManager::PlayPatch(const PatchID& patch, int, void (*)(long), long, float)
{
    StandIn::record("SoundManager::PlayPatch(2D)", PatchTag(patch));
    if (!m_outputOn || patch == PatchID::ID_Invalid)
        return -1;
    m_channels.push_back(Channel{m_nextChannel, false});
    return m_nextChannel++;
}

bool SoundManager::SetSoundVolume(long channel, float volume)
{
    for (Channel& c : m_channels) {
        if (c.channel == channel) {
            c.volume = volume;
            return true;
        }
    }
    return false;
}

float SoundManager::ChannelVolume(long channel) const
{
    for (const Channel& c : m_channels) {
        if (c.channel == channel)
            return c.volume;
    }
    return -1.0f;
}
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

uint32_t SoundManager::AddEmmiter(const PatchID& patch, const vector3& position)
{
    StandIn::record("SoundManager::AddEmmiter", PatchTag(patch));
    if (patch == PatchID::ID_Invalid)
        return INVALID_EMITTER;
    if (++m_nextEmitter == INVALID_EMITTER)
        ++m_nextEmitter;
    Emitter emitter{m_nextEmitter, EmitterState()};
    emitter.state.patch = patch;
    emitter.state.position = position;
    m_emitters.push_back(emitter);
    return m_nextEmitter;
}

SoundManager::Emitter* SoundManager::find(uint32_t handle)
{
    for (Emitter& emitter : m_emitters) {
        if (emitter.handle == handle)
            return &emitter;
    }
    return nullptr;
}

const SoundManager::EmitterState* SoundManager::findEmitter(uint32_t handle) const
{
    const Emitter* emitter = const_cast<SoundManager*>(this)->find(handle);
    return emitter != nullptr ? &emitter->state : nullptr;
}

void SoundManager::RemoveEmmiter(uint32_t handle, int)
{
    StandIn::record("SoundManager::RemoveEmmiter", handle);
    for (auto it = m_emitters.begin(); it != m_emitters.end(); ++it) {
        if (it->handle == handle) {
            m_emitters.erase(it);
            return;
        }
    }
}

void SoundManager::EmmiterSetPosition(uint32_t handle, const vector3& position)
{
    if (Emitter* emitter = find(handle))
        emitter->state.position = position;
}

void SoundManager::EmmiterSetVelocity(uint32_t handle, const vector3& velocity)
{
    if (Emitter* emitter = find(handle))
        emitter->state.velocity = velocity;
}

void SoundManager::EmmiterSetHeading(uint32_t handle, const vector3& heading)
{
    if (Emitter* emitter = find(handle))
        emitter->state.heading = heading;
}

void SoundManager::SetCamera(const vector3& position, const vector3& directionA, const vector3& directionB, float dt)
{
    m_listener.position = position;
    m_listener.directionA = directionA;
    m_listener.directionB = directionB;
    m_listener.dt = dt;
    ++m_listener.updates;
}

void SoundManager::SetNearestEntity(float distance, bool fighting)
{
    m_listener.nearestDistance = distance;
    m_listener.nearestFighting = fighting;
}
