// Music: one track at a time among level, battle, stinger and cinematic or movie music, its
// loudness following the camera's distance to the nearest drawn ship, the sensors view and intel
// events, with the fade times of the four tuning records (2 battle, 3 stingers, else the type's).
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"

namespace {
seInterface* MusicEngine() { return seInterface::s_instance; }
// Maps a type outside 0 to 3 to record 0, so -1 and 4 both read tuning[0]. MusicPlay stores the
// result in musicType, which later code uses as an index without checking.
int Record(int type) { return type >= 0 && type < 4 ? type : 0; }
}  // namespace

// Scales the player's music volume by one factor: the fixed sensors factor while that view is
// open, otherwise one from the distance to the nearest ship. An intel event takes a further 30
// percent off in both cases.
float SoundManager::internalMusicVol(const MusicTuning& t) const
{
    float base = m->musicVolume;
    if (m->intelEvent)
        base *= 0.7f;
    float factor;
    if (m->inSensorsManager) {
        factor = m->sensorsVolFactor;
    } else {
        // Music grows louder with distance. With low 0.2, volMax 0.8 and distances from 100 to
        // 500, a ship at 300 gives 0.2 + 200 / 400 * 0.6 = 0.5. The two outer tests come first, so
        // the division is reached only with d strictly between the limits and cannot divide by
        // zero.
        const float d = m->nearestDistance;
        const float low = m->nearestActive ? t.volMinActive : t.volMin;
        if (d >= t.distanceMax)
            factor = t.volMax;
        else if (d <= t.distanceMin)
            factor = low;
        else
            factor = low + (d - t.distanceMin) / (t.distanceMax - t.distanceMin) * (t.volMax - low);
    }
    return base * factor;
}

float SoundManager::MusicVolumeOf(int record) const { return internalMusicVol(m->tuning[Record(record)]); }
const SoundManager::MusicTuning& SoundManager::Tuning(int record) const { return m->tuning[Record(record)]; }
int SoundManager::MusicState() const { return m->musicState; }
long SoundManager::MusicChannel() const { return m->musicChannel; }
long SoundManager::BattleChannel() const { return m->battleChannel; }
long SoundManager::StingerChannel() const { return m->stingerChannel; }

// Asking for the current track again returns its channel without restarting it. A new track fades
// in while the old one fades out over the same time; a fade of -1 takes the time from the record
// of the new type.
long SoundManager::MusicPlay(const PatchID& patch, int type, float fade, int sample)
{
    if (patch == m->currentTrack)
        return m->musicChannel;
    m->currentTrack = patch;
    m->musicType = Record(type);
    const MusicTuning& t = m->tuning[m->musicType];
    if (fade == -1)
        fade = t.fadeTime;
    seInterface* engine = MusicEngine();
    if (m->musicChannel != -1 && engine != nullptr)
        engine->ChannelStop(static_cast<int32_t>(m->musicChannel), fade, false);
    // The old handle is dropped before the new start, so an invalid patch or an absent engine
    // yields -1 and not the channel just stopped.
    m->musicChannel = -1;
    m->musicState = 0;
    if (engine != nullptr && patch.isValid())
        m->musicChannel = engine->ChannelPlay(patch, internalMusicVol(t), fade, 0, 0, 0, sample, nullptr, -1, 0, false);
    return m->musicChannel;
}

// Plays at the plain music volume, without the distance factor or a fade-in. State 3 makes
// internalMusicUpdate leave the channel alone until another call sets a different state. The type
// is not changed, so the outgoing track fades by its own record.
long SoundManager::MusicPlayNIS(const PatchID& patch, float fade)
{
    m->currentTrack = patch;
    seInterface* engine = MusicEngine();
    if (m->musicChannel != -1 && engine != nullptr)
        engine->ChannelStop(static_cast<int32_t>(m->musicChannel), fade == -1 ? m->tuning[m->musicType].fadeTime : fade,
                            false);
    m->musicChannel = -1;
    m->musicState = 3;
    if (engine != nullptr && patch.isValid())
        m->musicChannel = engine->ChannelPlay(patch, m->musicVolume, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    return m->musicChannel;
}

long SoundManager::MusicPlayMovieTrack(const PatchID& patch) { return MusicPlayNIS(patch, -1); }

void SoundManager::MusicStartFE() { MusicPlay(m->frontEndTrack, 0, -1, -1); }

void SoundManager::MusicStopFE()
{
    MusicStop(1.0f);
    // Without this, MusicPlay would take the next request for the same track as already running
    // and return -1 instead of starting it.
    m->currentTrack = PatchID();
}

// Ends all three channels but keeps currentTrack, so internalMusicResume can start that track
// afresh. The battleMusic flag also stays, and if it is set the next update in state 0 starts the
// battle track again.
void SoundManager::MusicStop(float fade)
{
    if (fade == -1)
        fade = m->tuning[m->musicType].fadeTime;
    seInterface* engine = MusicEngine();
    for (long* channel : {&m->musicChannel, &m->battleChannel, &m->stingerChannel}) {
        if (*channel != -1 && engine != nullptr)
            engine->ChannelStop(static_cast<int32_t>(*channel), fade, false);
        *channel = -1;
    }
    m->musicState = 0;
}

// Continues a held channel where it was paused; with no channel it starts currentTrack from new.
// With neither it does nothing.
void SoundManager::internalMusicResume(float fade)
{
    seInterface* engine = MusicEngine();
    if (engine == nullptr)
        return;
    if (m->musicChannel != -1) {
        engine->ChannelResume(static_cast<int32_t>(m->musicChannel), fade);
    } else if (m->currentTrack.isValid()) {
        m->musicChannel = engine->ChannelPlay(m->currentTrack, internalMusicVol(m->tuning[m->musicType]), fade, 0, 0, 0,
                                              -1, nullptr, -1, 0, false);
    }
}

void SoundManager::MusicPlayDefault() { internalMusicResume(0); }

void SoundManager::SetLevelTrack(const PatchID& patch) { m->currentTrack = patch; }
void SoundManager::SetBattleTrack(const PatchID& patch) { m->battleTrack = patch; }
// Only records the wish; internalMusicUpdate makes the switch. Without a valid battle track the
// flag stays false.
void SoundManager::BattleMusic(bool on) { m->battleMusic = on && m->battleTrack.isValid(); }
bool SoundManager::GetBattleMusic() const { return m->battleMusic; }

// Does nothing for channel -1 or one already paused, so callers can pass their handles unchecked.
void SoundManager::internalMusicPause(long channel, float fade)
{
    seInterface* engine = MusicEngine();
    if (channel == -1 || engine == nullptr || engine->ChannelIsPaused(static_cast<int32_t>(channel)))
        return;
    engine->ChannelPause(static_cast<int32_t>(channel), fade);
}

// Leaves early, without touching musicState, while a battle channel is held. Callers that need
// state 1 therefore set it themselves.
void SoundManager::internalBattlePlay(float fade)
{
    if (!m->musicEnabled || m->battleChannel != -1)
        return;
    if (m->battleTrack.isValid() && MusicEngine() != nullptr)
        m->battleChannel = MusicEngine()->ChannelPlay(m->battleTrack, internalMusicVol(m->tuning[2]), fade, 0, 0, 0, -1,
                                                 nullptr, -1, 0, false);
    m->musicState = 1;
}

// A refused stinger returns before anything is paused, so the running music is not disturbed. An
// accepted one replaces an earlier stinger, pauses music and battle, and starts without a fade-in.
void SoundManager::StingerPlay(const PatchID& patch)
{
    seInterface* engine = MusicEngine();
    if (!patch.isValid() || !m->active || !m->musicEnabled || engine == nullptr)
        return;
    const float fade = m->tuning[3].fadeTime;
    if (m->stingerChannel != -1)
        engine->ChannelStop(static_cast<int32_t>(m->stingerChannel), fade, false);
    internalMusicPause(m->musicChannel, fade);
    internalMusicPause(m->battleChannel, fade);
    m->stingerChannel = engine->ChannelPlay(patch, internalMusicVol(m->tuning[3]), 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    m->musicState = 2;
}

void SoundManager::MusicSetVolume(float volume)
{
    // A value outside 0 to 1 is ignored, not clamped: 1.2 keeps the old volume.
    if (volume >= 0 && volume <= 1)
        m->musicVolume = volume;
}

float SoundManager::MusicGetVolume() const { return m->musicVolume; }

void SoundManager::EnableMusic(bool on)
{
    if (on && !m->active)
        return;
    // Must be set before the calls below, as internalBattlePlay refuses to start while music is
    // disabled.
    m->musicEnabled = on;
    seInterface* engine = MusicEngine();
    if (on) {
        if (m->battleMusic)
            internalBattlePlay(0);
        else
            internalMusicResume(m->tuning[m->musicType].fadeTime);
        return;
    }
    // The music is paused, not stopped, so its channel stays valid for a later
    // internalMusicResume.
    if (m->musicChannel != -1)
        internalMusicPause(m->musicChannel, m->tuning[m->musicType].fadeTime);
    else if (m->battleChannel != -1 && engine != nullptr)
        engine->ChannelStop(static_cast<int32_t>(m->battleChannel), m->tuning[2].fadeTime, false);
    else if (m->stingerChannel != -1 && engine != nullptr)
        engine->ChannelStop(static_cast<int32_t>(m->stingerChannel), m->tuning[3].fadeTime, false);
}

void SoundManager::ToggleMusic() { EnableMusic(!m->musicEnabled); }
bool SoundManager::GetMusicEnabled() const { return m->musicEnabled; }

void SoundManager::SetNearestEntity(float distance, bool active)
{
    m->nearestDistance = distance;
    m->nearestActive = active;
}

// Moves between the states: 0 level music, 1 battle, 2 stinger, 3 cinematic or movie. While music
// is disabled or paused, neither states nor volumes change.
void SoundManager::internalMusicUpdate(bool frontEnd)
{
    seInterface* engine = MusicEngine();
    if (!m->musicEnabled || m->paused || engine == nullptr)
        return;
    if (frontEnd) {
        // The front end ignores ships and sensors: a factor of 0.5 and a music volume of 0.8 give
        // 0.4, set at once.
        if (m->musicState != 3 && m->musicChannel != -1)
            engine->ChannelSetVolume(static_cast<int32_t>(m->musicChannel), m->frontEndMusicFactor * m->musicVolume, 0);
        return;
    }
    const MusicTuning& type = m->tuning[m->musicType];
    switch (m->musicState) {
    case 0:
        if (m->battleMusic) {
            internalBattlePlay(m->tuning[2].fadeTime);
            internalMusicPause(m->musicChannel, m->tuning[2].fadeTime);
            m->musicState = 1;
        } else if (m->musicChannel != -1) {
            // The new level is reached over the type's fade time, so changes in ship distance do
            // not make the volume jump.
            engine->ChannelSetVolume(static_cast<int32_t>(m->musicChannel), internalMusicVol(type), type.fadeTime);
        }
        break;
    case 1:
        if (m->battleMusic) {
            if (m->battleChannel != -1)
                engine->ChannelSetVolume(static_cast<int32_t>(m->battleChannel), internalMusicVol(m->tuning[2]), 0);
        } else {
            // The level music comes back over the same time in which the battle track fades out.
            // Forgetting the battle channel afterwards lets internalBattlePlay start a new one
            // next time.
            internalMusicResume(type.fadeTime);
            if (m->battleChannel != -1)
                engine->ChannelStop(static_cast<int32_t>(m->battleChannel), type.fadeTime, false);
            m->battleChannel = -1;
            m->musicState = 0;
        }
        break;
    case 2:
        // The end of a stinger is noticed here by polling its channel; battleMusic then decides
        // which state follows.
        if (m->stingerChannel != -1 && engine->ChannelIsPlaying(static_cast<int32_t>(m->stingerChannel))) {
            engine->ChannelSetVolume(static_cast<int32_t>(m->stingerChannel), internalMusicVol(m->tuning[3]), 0);
        } else {
            m->stingerChannel = -1;
            if (m->battleMusic) {
                internalBattlePlay(m->tuning[2].fadeTime);
                m->musicState = 1;
            } else {
                internalMusicResume(type.fadeTime);
                m->musicState = 0;
            }
        }
        break;
    default:
        break;
    }
}
