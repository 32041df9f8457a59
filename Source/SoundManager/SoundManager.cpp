// The sound manager's frame, state, volumes, pausing and focus, and two-dimensional play.
#include "Source/SoundManager/SoundManager.h"

#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/seInterface2/SoundParamManager.h"

namespace {
// Fetched afresh for each use and null while no engine exists, so callers test it before use.
seInterface* ManagerEngine() { return seInterface::s_instance; }
}  // namespace

void SoundManager::Update(float frameTime, bool frontEnd)
{
    // Speech runs ahead of the active check, so it is still updated while the manager is inactive;
    // music, listener, emitters and the engine's own update are then skipped.
    SpeechUpdate(frameTime);
    if (!m->active)
        return;
    if (m->musicEnabled)
        internalMusicUpdate(frontEnd);
    seInterface* engine = ManagerEngine();
    // Ambient sound off or a pause freezes both the engine's listener and the emitter pass, while
    // music and the engine update below go on.
    if (m->ambientEnabled && !m->paused) {
        const Listener& l = m->listener;
        if (engine != nullptr) {
            engine->ListenerSetPosition(m->destinations[2], l.position.x, l.position.y, l.position.z);
            engine->ListenerSetOrientation(m->destinations[2], l.front.x, l.front.y, l.front.z, l.up.x, l.up.y,
                                           l.up.z);
            engine->ListenerSetVelocity(m->destinations[2], l.velocity.x, l.velocity.y, l.velocity.z);
        }
        // The limit is signed, and a plain cast would turn -1 into 4294967295 emitters, so zero
        // and below are passed as 0.
        m->emitters.UpdateCamera(l.position, static_cast<uint32_t>(m->maxAmbients > 0 ? m->maxAmbients : 0),
                                 m->effectsVolume);
    }
    if (engine != nullptr)
        engine->Update(frameTime);
}

void SoundManager::Reload()
{
    m->paused = true;
    StopAll(0);
    if (seInterface* engine = ManagerEngine())
        engine->Reload();
    // A current track that is still valid after StopAll is started again under the first tuning
    // record, with that record's volume and fade time, whatever music type was playing before.
    if (m->musicEnabled && m->currentTrack.isValid() && ManagerEngine() != nullptr) {
        m->musicType = 0;
        m->musicChannel = ManagerEngine()->ChannelPlay(m->currentTrack, internalMusicVol(m->tuning[0]), m->tuning[0].fadeTime,
                                                0, 0, 0, -1, nullptr, -1, 0, false);
    }
    m->paused = false;
}

void SoundManager::StopAll(float fade)
{
    SpeechClear();
    MusicStop(fade);
    m->emitters.StopAll();
    seInterface* engine = ManagerEngine();
    if (engine != nullptr) {
        engine->ChannelStopAll(fade);
        for (int32_t id = 0; id <= 4; ++id)
            if (engine->GetDestination(id) != nullptr)
                engine->DestinationStop(id, fade);
    }
    // Stopping everything also ends a pause, so a later SoundPause(true) is not taken for a repeat
    // and ignored.
    m->paused = false;
}

// Returns the per-game state to its starting values. The volumes, the enable switches and
// battleTrack are not reset here; LeaveGame drops battleTrack itself.
void SoundManager::Clear()
{
    SpeechClear();
    m->paused = false;
    m->inSensorsManager = false;
    m->nearestDistance = 0;
    m->battleMusic = false;
    m->currentTrack = PatchID();
    m->emitters.Clear();
    // The same values the state record starts with: 1000 units up, facing along z, at rest.
    m->listener = Listener{vector3(0, 1000, 0), vector3(0, 0, 1), vector3(0, 1, 0), vector3()};
}

bool SoundManager::EnterGame()
{
    m->subtitlePath.clear();
    return true;
}

bool SoundManager::LeaveGame()
{
    m->battleTrack = PatchID();
    // The engine is stopped and flushed before Clear resets the manager's own records of what was
    // playing.
    if (seInterface* engine = ManagerEngine()) {
        engine->DestinationStop(-1, 0);
        engine->Flush();
    }
    Clear();
    return true;
}

void SoundManager::SFXSetVolume(float volume)
{
    // A value outside 0 to 1 is ignored, not clamped: 1.2 leaves the old volume in place. Emitters
    // get the new volume at their next update, PlayPatch when it next starts a channel.
    if (volume >= 0 && volume <= 1)
        m->effectsVolume = volume;
}

float SoundManager::SFXGetVolume() const { return m->effectsVolume; }

void SoundManager::EnableAmbientSound(bool on)
{
    // Switching on is refused while inactive; switching off works at any time and stops the
    // emitters at once.
    if (on && !m->active)
        return;
    m->ambientEnabled = on;
    if (!on)
        m->emitters.StopAll();
}

bool SoundManager::GetAmbientEnabled() const { return m->ambientEnabled; }

void SoundManager::SoundPause(bool pause, float fade)
{
    // A repeated call with the same state does nothing, so the engine sees one resume for one
    // pause.
    if (m->paused == pause)
        return;
    m->paused = pause;
    seInterface* engine = ManagerEngine();
    if (pause) {
        m->emitters.StopAll();
        if (engine != nullptr) {
            engine->ChannelPauseDestination(m->destinations[2], fade);
            engine->ChannelPauseDestination(m->destinations[3], fade);
        }
    } else {
        // Resuming also makes the manager active again, even if a loss of focus had cleared the
        // flag.
        m->active = true;
        if (engine != nullptr) {
            engine->ChannelResumeDestination(m->destinations[2], fade);
            engine->ChannelResumeDestination(m->destinations[3], fade);
        }
    }
}

void SoundManager::SoundLostFocus(bool lost, float fade)
{
    seInterface* engine = ManagerEngine();
    // During a pause focus changes are ignored, because ChannelResumeAll would otherwise restart
    // the channels that SoundPause is holding.
    if (engine == nullptr || m->paused)
        return;
    m->active = !lost;
    if (lost)
        engine->ChannelPauseAll(fade);
    else
        engine->ChannelResumeAll(fade);
}

bool SoundManager::IsActive() const { return m->active; }
bool SoundManager::IsPaused() const { return m->paused; }
void SoundManager::setInSensorsManager(bool on) { m->inSensorsManager = on; }
bool SoundManager::isInSensorsManager() const { return m->inSensorsManager; }

// A std::string cannot be assigned a null pointer, so null is stored as the empty text.
void SoundManager::SetSubtitlePath(const char* path) { m->subtitlePath = path != nullptr ? path : ""; }
// The pointer is good only until SetSubtitlePath or EnterGame changes the string.
const char* SoundManager::GetSubtitlePath() const { return m->subtitlePath.c_str(); }
void SoundManager::SetMuteActor(const char* actor) { m->muteActor = actor != nullptr ? actor : ""; }

bool SoundManager::SetRootPath(const char* path)
{
    return m->params != nullptr && m->params->SetRootPath(path);
}

long SoundManager::PlayPatch(const PatchID& patch, int sample, void (*endCallback)(long), long group, float fade)
{
    seInterface* engine = ManagerEngine();
    // An inactive manager, an invalid patch and a missing engine all give -1, the same value
    // callers get for no channel.
    if (!m->active || !patch.isValid() || engine == nullptr)
        return -1;
    return engine->ChannelPlay(patch, m->effectsVolume, fade, 0, 0, 0, sample, endCallback,
                               static_cast<int32_t>(group), 0, false);
}

long SoundManager::PlayInterfaceSound(const char* name)
{
    if (name == nullptr || !m->active)
        return -1;
    char path[400];
    // An overlong name is cut to fit: the prefix takes 11 of the 400 bytes and the terminator one,
    // which leaves 388 characters for the name.
    std::snprintf(path, sizeof path, "Data:Sound/%s", name);
    PatchID patch;
    if (!patch.Load(path))
        return -1;
    return PlayPatch(patch, -1, nullptr, -1, 0);
}

bool SoundManager::SetSoundVolume(long channel, float volume)
{
    seInterface* engine = ManagerEngine();
    return engine != nullptr && engine->ChannelSetVolume(static_cast<int32_t>(channel), volume, 0) != -1;
}

float SoundManager::ChannelGetPosition(long channel)
{
    seInterface* engine = ManagerEngine();
    // The engine counts in milliseconds and callers get seconds: 1500 becomes 1.5. Without an
    // engine the position is 0.
    return engine != nullptr ? engine->ChannelGetMSPosition(static_cast<int32_t>(channel)) / 1000.0f : 0.0f;
}

float SoundManager::ChannelGetLength(long channel)
{
    seInterface* engine = ManagerEngine();
    return engine != nullptr ? engine->ChannelGetMSLength(static_cast<int32_t>(channel)) / 1000.0f : 0.0f;
}

bool SoundManager::ChannelIsLooping(long channel)
{
    seInterface* engine = ManagerEngine();
    return engine != nullptr && engine->ChannelIsLooping(static_cast<int32_t>(channel));
}

// An index outside 0 to 3 gives -1, the value a destination also holds before it is set.
int32_t SoundManager::Destination(int index) const { return index >= 0 && index < 4 ? m->destinations[index] : -1; }
int32_t SoundManager::MaxAmbients() const { return m->maxAmbients; }

