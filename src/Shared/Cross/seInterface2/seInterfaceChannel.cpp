// A destination's channel: the state machine of one voice (Free, Playing, Paused, Silent, Stopping,
// Stopped), its fades, pauses and playlists. Every event runs under the channel's lock.
#include <cmath>

#include "src/Shared/Cross/seInterface2/seInterface.h"

namespace {

// Enters the section on construction and leaves it on every way out of the block, early returns
// included. Copies are deleted because a second object would leave the section twice.
class Hold {
public:
    explicit Hold(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~Hold() { LeaveCriticalSection(&m_section); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

// The fade step is a fixed tenth of a second, whatever time passed.
constexpr float kFadeStep = 0.1f;

}  // namespace

seInterface::Channel::Channel(Destination& owner, int32_t index, seDevice* device, int32_t provider)
    : m_index(index), m_owner(owner), m_destination(owner.id), m_device(device), m_provider(provider)
{
    InitializeCriticalSection(&m_lock);
}

seInterface::Channel::~Channel()
{
    // Initialize puts m_deviceChannel back to -1 when creation fails, so only a device channel
    // that was really created is released here.
    if (m_device != nullptr && m_deviceChannel != -1)
        m_device->ChannelRelease(&m_deviceChannel, m_destination);
    DeleteCriticalSection(&m_lock);
}

// Sets the fields and the Free state before it looks at the device, so even a channel without one
// holds defined values. Returns -1 when there is no device or it cannot create a channel.
int seInterface::Channel::Initialize()
{
    Hold hold(m_lock);
    Clear();
    m_state = Free;
    if (m_device == nullptr)
        return -1;
    const int result = m_device->ChannelCreate(&m_deviceChannel, m_destination, m_provider);
    if (result == -1)
        m_deviceChannel = -1;
    return result;
}

// Resets what belongs to one sound but leaves m_state, m_playlistPos and the device channel alone,
// so the callers set m_state themselves. It forgets m_patch too: whatever still needs the patch
// must run before it.
void seInterface::Channel::Clear()
{
    m_patch = PatchID::ID_Invalid;
    m_sample = SampleID::ID_Invalid;
    m_pauseCount = 0;
    m_current = m_target = m_saved = m_base = 1.0f;
    m_rate = 0;
    m_fadeTime = 0;
    m_silence = 0;
    m_baseRate = 22050;
    for (int i = 0; i < 3; ++i)
        m_pos[i] = m_vel[i] = m_heading[i] = 0;
    m_fadeDone = true;
    m_handle = -1;
}

// 0 means the device has nothing left to play; a missing device counts as that too.
int seInterface::Channel::DeviceStatus() { return m_device != nullptr ? m_device->ChannelStatus(&m_deviceChannel, m_destination) : 0; }

// Takes this channel off its patch's count of playing instances. The exchange fails when another
// thread changed the count in between and reloads it for the next try; the test for 0 keeps the
// byte from wrapping to 255.
void seInterface::Channel::LowerInstances()
{
    if (PatchBase* base = m_patch.get()) {
        uint8_t count = base->playingInstances.load();
        while (count > 0 && !base->playingInstances.compare_exchange_weak(count, static_cast<uint8_t>(count - 1))) {
        }
    }
}

void seInterface::Channel::Release()
{
    // Has to come before Clear, which forgets the patch whose count is lowered.
    LowerInstances();
    m_device->ChannelReset(&m_deviceChannel, m_destination);
    Clear();
    m_state = Free;
}

// Only sets up a linear fade; FadeStep carries it out and tells the device. The callers make sure
// that seconds is above 0, since it is the divisor. From 1.0 to 0 in 0.5 seconds the rate is -2
// per second, which makes five steps of -0.2.
void seInterface::Channel::FadeTo(float target, float seconds)
{
    m_target = target;
    m_rate = (target - m_current) / seconds;
    m_fadeTime = seconds;
    m_fadeDone = false;
}

// Moves the volume one step and sends it to the device. The result is true only on the step that
// reaches the target, and false when no fade runs, so Process can pause or stop the device exactly
// once, at the end of a fade-out.
bool seInterface::Channel::FadeStep()
{
    if (m_rate == 0)
        return false;
    m_current += m_rate * kFadeStep;
    m_fadeTime -= kFadeStep;
    // The tenths of a float do not add up exactly: a step that lands within a hair of the target
    // reaches it.
    const float slack = std::fabs(m_rate * kFadeStep) * 1e-3f;
    // The sign of the rate tells from which side the target is approached. With steps of 0.1 the
    // slack is 0.0001, so a tenth step that lands on 0.99999 counts as reached, where an exact
    // test would take an eleventh.
    const bool reached = m_rate > 0 ? m_current >= m_target - slack : m_current <= m_target + slack;
    if (reached) {
        // Taking over the target itself drops the rounding error, and the rate of 0 is what tells
        // the next FadeStep that no fade runs.
        m_current = m_target;
        m_rate = 0;
        m_fadeTime = 0;
        m_fadeDone = true;
    }
    m_device->ChannelSetVolume(&m_deviceChannel, m_destination, m_current);
    return reached;
}

// ---- events --------------------------------------------------------------------------------------

int32_t seInterface::Channel::Play(const PatchID& patch, const SampleID& sample, float volume, float fadeIn, float x,
                                   float y, float z, int sampleIndex, int32_t group, float squaredDistance,
                                   bool startAtLoop)
{
    // Only a Free channel starts the sound and returns its handle, which is above 0. A busy
    // channel gives -1, as does a failed start; a finished channel that this event merely releases
    // gives 0, with nothing started.
    EventData event;
    event.type = EventData::Play;
    event.patch = patch;
    event.sample = sample;
    event.value = volume;
    event.time = fadeIn;
    event.x = x, event.y = y, event.z = z;
    event.squaredDistance = squaredDistance;
    event.sampleIndex = sampleIndex;
    // The group doubles as the position in a playlist: internalPlaylistNext goes on from it.
    event.group = group;
    event.startAtLoop = startAtLoop;
    return Process(event);
}

// On a playing or paused channel a fade of 0 stops the device at once, and runToLoopEnd overrides
// the fade when the sample has a loop end.
int seInterface::Channel::Stop(float fade, bool runToLoopEnd)
{
    EventData event;
    event.type = EventData::Stop;
    event.time = fade;
    event.runToLoopEnd = runToLoopEnd;
    return Process(event);
}

int seInterface::Channel::Pause(float fade)
{
    EventData event;
    event.type = EventData::Pause;
    event.time = fade;
    return Process(event);
}

int seInterface::Channel::Resume(float fade)
{
    EventData event;
    event.type = EventData::Resume;
    event.time = fade;
    return Process(event);
}

int seInterface::Channel::SetVolume(float volume, float fade)
{
    EventData event;
    event.type = EventData::SetVolume;
    event.value = volume;
    event.time = fade;
    return Process(event);
}

// The seconds count only for the break between playlist samples. A one-second fade is over after
// ten calls, so it lasts a second only if they come a tenth of a second apart.
int seInterface::Channel::Update(float seconds)
{
    EventData event;
    event.type = EventData::Update;
    event.time = seconds;
    return Process(event);
}

// Every event passes here: the rule is picked by state first and by event second, and the internal
// methods rely on the lock taken here. Playing and Silent are left out of the release below
// because a playlist may still have a next sample; their Update decides that.
int seInterface::Channel::Process(const EventData& event)
{
    Hold hold(m_lock);
    const State state = m_state.load();
    if (m_device == nullptr)
        return -1;
    // A paused, fading-out or stopped channel whose device channel has finished is released by
    // whatever event reaches it first.
    if ((state == Paused || state == Stopping || state == Stopped) && DeviceStatus() == 0) {
        Release();
        return 0;
    }
    switch (state) {
    case Free:
        if (event.type != EventData::Play)
            return -1;
        {
            // On success internalChanPlay leaves m_state and m_handle to its caller, because
            // internalPlaylistNext uses it too and keeps the old handle.
            const int32_t handle = internalChanPlay(event);
            if (handle > 0) {
                m_handle = handle;
                m_state = Playing;
            }
            return handle > 0 ? handle : -1;
        }
    case Playing:
        switch (event.type) {
        case EventData::Stop: internalChanStop(event.time, event.runToLoopEnd); return 0;
        case EventData::Pause: return internalChanPause(event.time);
        case EventData::SetVolume: return internalChanSetVol(event.value, event.time);
        case EventData::Update: internalChanUpdatePlaying(); return 0;
        default: return -1;
        }
    case Paused:
        switch (event.type) {
        case EventData::Stop: internalChanStop(event.time, event.runToLoopEnd); return 0;
        // Pauses nest: the channel is silent already, so only the count moves, and as many Resumes
        // are needed to undo it.
        case EventData::Pause: ++m_pauseCount; return -1;
        case EventData::Resume: return internalChanResume(event.time);
        // Takes effect at the resume, which goes back to m_saved.
        case EventData::SetVolume: m_saved = event.value; return 0;
        case EventData::Update:
            // The device is paused only once the fade to 0 has ended; pausing it earlier would cut
            // the fade off.
            if (FadeStep())
                m_device->ChannelPause(&m_deviceChannel, m_destination);
            return 0;
        default: return -1;
        }
    case Silent:
        switch (event.type) {
        // Nothing sounds during a break, so there is nothing to fade. The patch's instance is
        // given back later, when an event leads to Release.
        case EventData::Stop: m_state = Stopped; return 0;
        case EventData::SetVolume: m_saved = event.value; return 0;
        case EventData::Update: return internalChanUpdateSilent(event.time);
        default: return -1;
        }
    case Stopping:
        switch (event.type) {
        case EventData::Stop:
            // Another Stop with a fade does not restart the fade-out that is running; only a fade
            // of 0 cuts it short.
            if (event.time != 0)
                return -1;
            internalChanStop(0, false);
            return 0;
        case EventData::SetVolume: return 0;
        case EventData::Update:
            if (FadeStep()) {
                m_device->ChannelStop(&m_deviceChannel, m_destination);
                m_state = Stopped;
            }
            return -1;
        default: return -1;
        }
    case Stopped:
        return (event.type == EventData::SetVolume || event.type == EventData::Update) ? 0 : -1;
    }
    return -1;
}

// ---- rules ---------------------------------------------------------------------------------------

int32_t seInterface::Channel::internalChanPlay(const EventData& event)
{
    // A refusal here leaves the channel untouched. Later failures put m_patch and m_sample back to
    // invalid, and a failed ChannelStart clears the whole sound.
    seInterface* engine = s_instance;
    PatchBase* patch = event.patch.get();
    if (engine == nullptr || patch == nullptr || !event.sample.isValid())
        return -1;
    // The serial tells one sound of this channel from the next in the handle. Serial 3, index 2
    // and destination 1 give 12288 + 64 + 1 = 12353. The index has bits 5 to 11 and the
    // destination bits 0 to 4, so they must stay below 128 and 32.
    const int32_t serial = m_owner.TakeSerial();
    m_patch = event.patch;
    m_sample = event.sample;
    SampleBase* sample = m_sample.get();
    if (m_device == nullptr || sample == nullptr) {
        m_patch = PatchID::ID_Invalid;
        m_sample = SampleID::ID_Invalid;
        return -1;
    }
    seInterfaceFunc* f = engine->Functions();
    const char* file = sample->fileName[0] != '\0' ? sample->fileName : m_sample.GetFileName();
    if (m_device->ChannelSetData(&m_deviceChannel, m_destination, sample->data, sample->dataSize, file, patch->bits,
                                 patch->channels, patch->rate, patch->extra, sample->dataOffset) == -1) {
        m_patch = PatchID::ID_Invalid;
        m_sample = SampleID::ID_Invalid;
        return -1;
    }
    // Kept without the patch's own volume, because internalPlaylistNext sends it through here
    // again and the patch's volume would otherwise be applied twice.
    m_base = event.value;
    // volumeRand is the other end of a range that starts at volume, not an amount added to it.
    // Volume 0.5, volumeRand 0.9, a Rand of 0.25 and an event value of 1 give 0.4 * 0.25 + 0.5 =
    // 0.6.
    const float volume = patch->volumeRand > 0
                             ? ((patch->volumeRand - patch->volume) * f->Rand() + patch->volume) * event.value
                             : patch->volume * event.value;
    if (sample->loops) {
        // A loopCountMax of -1 means a fixed count; otherwise the count is drawn anew at each
        // start, both ends included.
        int32_t count = sample->loopCount;
        if (sample->loopCountMax != -1)
            count = static_cast<int32_t>(f->RandRange(static_cast<uint32_t>(count), static_cast<uint32_t>(sample->loopCountMax)));
        m_device->ChannelSetLoop(&m_deviceChannel, m_destination, count, sample->loopStart, sample->loopEnd);
    } else {
        m_device->ChannelSetLoop(&m_deviceChannel, m_destination, 1, 0, -1);
    }
    // With -1 no rate is sent. A frequencyRand other than 0 is the upper end of the draw: 22050
    // and 24000 give any rate between the two.
    if (patch->frequency != -1) {
        int32_t frequency = patch->frequency;
        if (patch->frequencyRand != 0)
            frequency = static_cast<int32_t>(f->RandRange(static_cast<uint32_t>(patch->frequency),
                                                          static_cast<uint32_t>(patch->frequencyRand)));
        m_baseRate = static_cast<float>(frequency);
        m_device->ChannelSetRate(&m_deviceChannel, m_destination, frequency);
    }
    m_device->ChannelSetDistances(&m_deviceChannel, m_destination, patch->minDistance, patch->maxDistance);
    m_device->ChannelSetCone(&m_deviceChannel, m_destination, patch->coneInside, patch->coneOutside,
                             patch->coneOutsideVolume);
    m_pos[0] = event.x, m_pos[1] = event.y, m_pos[2] = event.z;
    m_squaredDistance = event.squaredDistance;
    m_device->ChannelSetPosition(&m_deviceChannel, m_destination, event.x, event.y, event.z, event.squaredDistance);
    m_device->ChannelSetReverb(&m_deviceChannel, m_destination, patch->reverb);
    // With a fade-in the device stays at 0 until the first FadeStep; without one the real volume
    // follows below, still before ChannelStart.
    m_device->ChannelSetVolume(&m_deviceChannel, m_destination, 0);
    if (event.time > 0) {
        m_current = 0;
        FadeTo(volume, event.time);
    } else {
        m_current = volume;
        m_target = volume;
        m_rate = 0;
        m_fadeTime = 0;
        m_device->ChannelSetVolume(&m_deviceChannel, m_destination, m_current);
    }
    m_device->ChannelSetEnvelope(&m_deviceChannel, m_destination, patch->envelope, SoundParams::kEnvelopePoints);
    if (patch->effects.EffectsAreValid())
        m_device->ChannelSetEffects(&m_deviceChannel, m_destination, patch->effects);
    if (patch->type3D == 2)
        m_device->ChannelSetCardiod(&m_deviceChannel, m_destination, patch->cardiodScale, patch->cardiodLowFreq,
                                    patch->cardiodHighFreq);
    m_device->ChannelSetDopplerFactor(&m_deviceChannel, m_destination, patch->dopplerFactor);
    m_playlistPos = event.group;
    const int32_t start = event.startAtLoop ? sample->loopStart : sample->startOffset;
    // Started last, so the sound begins with all its settings in place. On failure the instance
    // has not been counted yet, so there is nothing to lower.
    if (m_device->ChannelStart(&m_deviceChannel, m_destination, start) == -1) {
        m_device->ChannelReset(&m_deviceChannel, m_destination);
        Clear();
        return -1;
    }
    // A start beyond maxInstances plays but is not counted, which is why internalPlaylistNext
    // compares the count before and after.
    if (patch->playingInstances < patch->maxInstances)
        ++patch->playingInstances;
    patch->lastPlayTime = f->GetTime();
    // Computed unsigned: the serial fills bits 12-31.
    return static_cast<int32_t>((static_cast<uint32_t>(serial) << 12) | (static_cast<uint32_t>(m_index) << 5) |
                                static_cast<uint32_t>(m_destination));
}

void seInterface::Channel::internalChanStop(float fade, bool runToLoopEnd)
{
    SampleBase* sample = m_sample.get();
    if (runToLoopEnd && sample != nullptr && sample->loopEnd != -1) {
        // Jumping to the loop end lets what follows the loop play out. The state is Stopped
        // meanwhile, and Process releases the channel once the device has finished.
        m_device->ChannelSetSamplePosition(&m_deviceChannel, m_destination, sample->loopEnd);
        m_state = Stopped;
    } else if (fade > 0 && m_current != 0) {
        // m_current is not 0 here: if it were, the rate would be 0 and FadeStep would never report
        // the end of the fade. A channel that was faded into a pause has reached 0, so it takes
        // the immediate stop below.
        FadeTo(0, fade);
        m_state = Stopping;
    } else {
        m_target = m_rate = m_current = m_fadeTime = 0;
        m_device->ChannelStop(&m_deviceChannel, m_destination);
        m_state = Stopped;
    }
}

int seInterface::Channel::internalChanPause(float fade)
{
    if (m_pauseCount++ > 0)
        return 0;
    // The volume of this moment, even in the middle of a fade, is what Resume returns to unless
    // SetVolume replaces it meanwhile.
    m_saved = m_current;
    int result = 0;
    if (fade > 0 && m_current != 0)
        FadeTo(0, fade);
    else
        result = m_device->ChannelPause(&m_deviceChannel, m_destination);
    m_state = Paused;
    return result;
}

int seInterface::Channel::internalChanResume(float fade)
{
    // After two Pauses the first Resume takes the count from 2 to 1 and returns -1; the second
    // takes it from 1 to 0 and goes on.
    if (m_pauseCount-- != 1)
        return -1;
    m_target = m_saved;
    if (fade > 0) {
        // The fade-in starts from 0 even when the fade-out of the pause had not finished.
        m_current = 0;
        FadeTo(m_saved, fade);
    } else {
        m_current = m_saved;
        m_rate = 0;
        m_fadeTime = 0;
    }
    // Sent before the device resumes, or the sound would come back at the level the pause left.
    m_device->ChannelSetVolume(&m_deviceChannel, m_destination, m_current);
    const int result = m_device->ChannelResume(&m_deviceChannel, m_destination);
    m_state = Playing;
    return result;
}

int seInterface::Channel::internalChanSetVol(float volume, float fade)
{
    const PatchBase* patch = m_patch.get();
    // Clamped before the patch's volume is applied, so that volume is the upper limit: a request
    // of 1.5 with a patch volume of 0.8 gives 0.8.
    const float clamped = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    const float wanted = clamped * (patch != nullptr ? patch->volume : 1.0f);
    if (wanted == m_current)
        return 0;
    if (fade > 0) {
        FadeTo(wanted, fade);
    } else {
        m_current = m_target = wanted;
        m_rate = 0;
        m_fadeTime = 0;
        m_device->ChannelSetVolume(&m_deviceChannel, m_destination, m_current);
    }
    return 0;
}

void seInterface::Channel::internalChanUpdatePlaying()
{
    if (DeviceStatus() != 0) {
        FadeStep();
        return;
    }
    m_device->ChannelReset(&m_deviceChannel, m_destination);
    // Only -1 leaves the channel to be freed here. At the end of a plain playlist
    // internalPlaylistNext has freed it already and returns 0, so the instance is not lowered
    // twice.
    if (internalPlaylistNext() == -1) {
        LowerInstances();
        Clear();
        m_state = Free;
    }
}

// Counts the seconds given off the break. After a failed start the state stays Silent with
// m_silence at 0, so the next Update tries again, one position further.
int seInterface::Channel::internalChanUpdateSilent(float seconds)
{
    m_silence -= seconds;
    if (m_silence > 0)
        return 0;
    m_silence = 0;
    return internalPlaylistNext() == -1 ? -1 : 0;
}

// Moves a playlist on. Returns 1 when the next sample has started, 2 when a break has begun, 0
// when a plain playlist has ended and the channel is free, and -1 when the patch is no playlist or
// the start failed.
int seInterface::Channel::internalPlaylistNext()
{
    PatchBase* patch = m_patch.get();
    seInterface* engine = s_instance;
    if (patch == nullptr || engine == nullptr ||
        (patch->playMode != PM_LoopingPlaylist && patch->playMode != PM_Playlist &&
         patch->playMode != PM_RandomPlaylist))
        return -1;
    // The test for Silent keeps the end of one break from beginning another.
    if (patch->silenceBreak > 0 && m_state.load() != Silent) {
        m_silence = patch->silenceBreak;
        // silenceRandom is the other end of the range: a silenceBreak of 2, a silenceRandom of 6
        // and a Rand of 0.5 give 4 seconds.
        if (patch->silenceRandom > 0)
            m_silence += (patch->silenceRandom - patch->silenceBreak) * engine->Functions()->Rand();
        m_state = Silent;
        return 2;
    }
    // The position is used as a group number. With groups 0, 1 and 2, an invalid sample for
    // position 3 means the end: PM_Playlist stops there, while the other two modes go back to
    // group 0.
    int32_t position = m_playlistPos + 1;
    SampleID sample = engine->PatchSelectSample(m_patch, -1, position);
    if (!sample.isValid()) {
        if (patch->playMode == PM_Playlist) {
            LowerInstances();
            Clear();
            m_state = Free;
            return 0;
        }
        position = 0;
        sample = engine->PatchSelectSample(m_patch, -1, position);
    }
    m_playlistPos = position;
    EventData event;
    event.type = EventData::Play;
    event.patch = m_patch;
    event.sample = sample;
    event.value = m_base;
    // What is left of an unfinished fade becomes the fade-in time of the next sample, which starts
    // from 0.
    event.time = m_fadeTime;
    event.x = m_pos[0], event.y = m_pos[1], event.z = m_pos[2];
    event.squaredDistance = m_squaredDistance;
    event.group = position;
    // Saved because a failed start can clear m_handle.
    const int32_t handle = m_handle.load();
    const uint8_t before = patch->playingInstances.load();
    if (internalChanPlay(event) <= 0) {
        // A failed start may have cleared the channel: it keeps what it needs to try again.
        m_patch = event.patch;
        m_base = event.value;
        m_pos[0] = event.x, m_pos[1] = event.y, m_pos[2] = event.z;
        m_squaredDistance = event.squaredDistance;
        m_handle = handle;
        return -1;
    }
    // The start counted this channel again, unless the patch was at its limit: undo only what it
    // added, or a playlist at its limit would lose its own instance.
    if (patch->playingInstances.load() > before)
        LowerInstances();
    // The caller's handle follows the whole playlist.
    m_handle = handle;
    m_state = Playing;
    return 1;
}

// ---- direct members ------------------------------------------------------------------------------

void seInterface::Channel::SetPosition(float x, float y, float z, float squaredDistance)
{
    Hold hold(m_lock);
    // Kept as well as sent: the next sample of a playlist starts from this position, and
    // IsPatchCloser compares the distance.
    m_pos[0] = x, m_pos[1] = y, m_pos[2] = z;
    m_squaredDistance = squaredDistance;
    m_device->ChannelSetPosition(&m_deviceChannel, m_destination, x, y, z, squaredDistance);
}

void seInterface::Channel::SetVelocity(float x, float y, float z)
{
    Hold hold(m_lock);
    m_vel[0] = x, m_vel[1] = y, m_vel[2] = z;
    m_device->ChannelSetVelocity(&m_deviceChannel, m_destination, x, y, z);
}

void seInterface::Channel::SetHeading(float x, float y, float z)
{
    Hold hold(m_lock);
    m_heading[0] = x, m_heading[1] = y, m_heading[2] = z;
    m_device->ChannelSetOrientation(&m_deviceChannel, m_destination, x, y, z, 0, 0, 0);
}

void seInterface::Channel::SetReverb(float level)
{
    Hold hold(m_lock);
    m_device->ChannelSetReverb(&m_deviceChannel, m_destination, level);
}

int seInterface::Channel::GetMSPosition()
{
    Hold hold(m_lock);
    return m_device->ChannelGetMSPosition(&m_deviceChannel, m_destination);
}

int seInterface::Channel::GetMSLength()
{
    Hold hold(m_lock);
    return m_device->ChannelGetMSLength(&m_deviceChannel, m_destination);
}

// True when this channel plays the same patch from farther away than the given distance. Both are
// squares, so no root is needed; an equal distance does not count, nor does a channel in another
// state than Playing.
bool seInterface::Channel::IsPatchCloser(const PatchID& patch, float squaredDistance)
{
    Hold hold(m_lock);
    return m_patch == patch && m_state.load() == Playing && m_squaredDistance > squaredDistance;
}

// True for a limited number of loops as well, since only the sample's flag is looked at; a paused
// channel gives false.
bool seInterface::Channel::IsLooping() const
{
    if (m_state.load() != Playing)
        return false;
    const SampleBase* sample = m_sample.get();
    return sample != nullptr && sample->loops;
}
