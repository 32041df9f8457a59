/*
 * Implements the sound device over a software mixer: its calls mostly write channel and listener
 * state into shared mixer data, and the starting and stopping of output is handed to the mixer. A
 * channel is created, given data, optionally looped and placed, then started; it can be released
 * only once its state is idle. Handles are indexes into the shared channel table. Memory channels
 * play straight from the caller's data, while stream channels own a ring buffer and read from a
 * file through the installed function table. Gains turns a channel's distance and direction into
 * left and right volumes.
 */
#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace DXA {

// Puts back the defaults of a channel that plays nothing. A stream keeps its data pointers,
// because they describe its ring, which lives as long as the channel; a memory channel drops its
// own, since they point into the caller's data.
void Channel::ResetIdle()
{
    state = kIdle;
    channels = 1;
    bitsPerSecond = 1024;
    rate = 44100;
    volume = 1;
    rampGain = 1;
    rampStep = 0;
    rampTarget = 1;
    rampSteps = 0;
    rateRatio = 1;
    looping = false;
    loopsDone = 0;
    loopCount = 1;
    if (!isStream) {
        dataStart = dataEnd = loopStart = loopEnd = read = nullptr;
    }
    bytePosition = 0;
    for (int i = 0; i < 3; ++i)
        position[i] = velocity[i] = heading[i] = 0;
    distance = 0;
    headingAngle = 0;
    envelope = nullptr;
    envelopeCount = 0;
    effects = cardioid = false;
    cardioidScale = 0;
    doppler = 0;
    length = 0;
    framePhase = 0;
}

}  // namespace DXA

namespace {

using DXA::s_mixerData;

// The timer table: callbacks of the multimedia timers by user value; -1 marks a free entry.
struct TimerEntry {
    void (*callback)(uint32_t) = nullptr;
    UINT timer = 0;
    // Held in 64 bits so that the free mark -1 cannot equal a user value, which is an unsigned
    // 32-bit number.
    int64_t user = -1;
};
constexpr int kTimers = 46;
TimerEntry gTimers[kTimers];
CRITICAL_SECTION gTimerLock;
bool gTimerLockMade = false;

void EnsureTimerLock()
{
    // The initialiser of a function-local static runs exactly once, even when several threads
    // arrive together, so the critical section is not set up twice.
    static const bool made = [] {
        InitializeCriticalSection(&gTimerLock);
        return true;
    }();
    gTimerLockMade = made;
}

void CALLBACK CommonTimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    // The callback runs with the lock held, so a TimerRemove on another thread waits for it to
    // return. A critical section may be entered again by its own thread, so a callback can itself
    // add or remove timers, but a slow one holds up all the others.
    EnterCriticalSection(&gTimerLock);
    for (TimerEntry& entry : gTimers) {
        if (entry.user == static_cast<int64_t>(user)) {
            if (entry.callback != nullptr)
                entry.callback(static_cast<uint32_t>(user));
            break;
        }
    }
    LeaveCriticalSection(&gTimerLock);
}

int32_t AddTimer(void (*callback)(uint32_t), UINT milliseconds, uint32_t user)
{
    // Returns the multimedia timer's id, or 0 if there is none: either this value was refused or
    // timeSetEvent failed.
    if (user == 0xFFFFFFFFu)
        return 0;
    EnsureTimerLock();
    EnterCriticalSection(&gTimerLock);
    TimerEntry* slot = nullptr;
    // An entry with the same user value is taken over before a free one is sought, so
    // CommonTimerProc, which looks up by that value, meets only one.
    for (TimerEntry& entry : gTimers)
        if (entry.user == static_cast<int64_t>(user)) {
            slot = &entry;
            break;
        }
    if (slot == nullptr)
        for (TimerEntry& entry : gTimers)
            if (entry.user == -1) {
                slot = &entry;
                break;
            }
    // The callback is entered before the timer starts, so that the first tick finds it; the
    // timer's id is known only afterwards and is stored in a second step.
    if (slot != nullptr) {
        slot->callback = callback;
        slot->user = user;
    }
    LeaveCriticalSection(&gTimerLock);
    // A full table leaves the timer running with nothing to call.
    const UINT timer = timeSetEvent(milliseconds, 0, &CommonTimerProc, user, TIME_PERIODIC);
    if (slot != nullptr) {
        EnterCriticalSection(&gTimerLock);
        slot->timer = timer;
        LeaveCriticalSection(&gTimerLock);
    }
    return static_cast<int32_t>(timer);
}

// Kind 1 is a channel that plays from memory and kind 0 a stream read from a file. Calls guarded
// by IsMemoryKind leave streams unchanged.
bool IsMemoryKind(int32_t kind) { return kind == 1; }
bool IsChannelKind(int32_t kind) { return kind == 0 || kind == 1; }

float Length3(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

// ---- Device object --------------------------------------------------------------------------------

DXAudioDevice::DXAudioDevice()
{
    // The mixer's state and the cone table are ready before the device is published in s_device.
    DXA::ResetMixerState();
    DXA::BuildConeTable();
    DXA::s_device = this;
}

// The object deletes itself, so it must come from new, as in DXA_CreateDevice, and must not be
// used afterwards. s_device is cleared only if it still names this device, which leaves a newer
// one registered.
void DXAudioDevice::Release()
{
    if (DXA::s_device == this)
        DXA::s_device = nullptr;
    delete this;
}

int DXAudioDevice::Open(int32_t window, const char*, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    // Kept for ProviderCreate, which passes it to the mixer's output, so Open has to come first.
    m_window = window;
    return 0;
}

int DXAudioDevice::Close() { return 0; }
int DXAudioDevice::SetMode() { return 1; }

int DXAudioDevice::DeviceMode(seModeInfo* mode)
{
    if (mode != nullptr) {
        // Clears the second and third 32-bit words of the structure and leaves the first as it
        // was.
        auto* words = reinterpret_cast<int32_t*>(mode);
        words[1] = 0;
        words[2] = 0;
    }
    return 1;
}

void DXAudioDevice::Update(float) {}

// Only the pointer is kept, so the table must outlive its use. Streams pick their allocator by
// whether a table is installed, both when they are created and when they are released, so that
// must not change while a stream exists.
void DXAudioDevice::FuncSetup(seInterfaceFunc* functions) { DXA::s_functions = functions; }

int32_t DXAudioDevice::TimerAddFreq(void (*callback)(uint32_t), uint32_t perSecond, uint32_t user)
{
    // Whole milliseconds, rounded down: 60 calls a second gives a period of 16 ms. A frequency of
    // 0 becomes one call a second instead of a division by zero.
    return AddTimer(callback, perSecond == 0 ? 1000u : 1000u / perSecond, user);
}

int32_t DXAudioDevice::TimerAddPeriod(void (*callback)(uint32_t), float seconds, uint32_t user)
{
    return AddTimer(callback, static_cast<UINT>(seconds * 1000.0f), user);
}

// Timers run from the moment they are added until TimerRemove; starting and stopping change
// nothing and report success.
int DXAudioDevice::TimerStart(int32_t) { return 1; }
int DXAudioDevice::TimerStop(int32_t) { return 1; }

int DXAudioDevice::TimerRemove(int32_t timer)
{
    timeKillEvent(static_cast<UINT>(timer));
    EnsureTimerLock();
    EnterCriticalSection(&gTimerLock);
    // Free entries also carry timer id 0, so the test on the user value keeps them from matching.
    for (TimerEntry& entry : gTimers)
        if (entry.timer == static_cast<UINT>(timer) && entry.user != -1) {
            entry = TimerEntry();
            break;
        }
    LeaveCriticalSection(&gTimerLock);
    return 1;
}

int32_t DXAudioDevice::GetSpeakerConfig() { return 0; }

bool DXAudioDevice::ProviderQuery(const char* name)
{
    return name != nullptr && (strcasecmp(name, "dxaudio") == 0 || strcasecmp(name, "dxa streamer") == 0);
}

bool DXAudioDevice::ProviderSupported(const char* name) { return ProviderQuery(name); }

// Returns 0 for a name ProviderQuery does not know; otherwise the result is that of the mixer's
// output start.
int32_t DXAudioDevice::ProviderCreate(const char* name, int32_t)
{
    if (!ProviderQuery(name))
        return 0;
    return DXA::StartOutput(m_window);
}

void DXAudioDevice::ProviderRelease(int32_t) { DXA::StopOutput(); }

int32_t DXAudioDevice::FilterCreate(const char*) { return -1; }
void DXAudioDevice::SetEnvironmentType(int32_t, int32_t, int32_t) {}
// There is a single listener, numbered 0; the listener calls ignore the number they are given.
int32_t DXAudioDevice::ListenerCreate(int32_t, int32_t) { return 0; }
void DXAudioDevice::ListenerRelease(int32_t) {}

void DXAudioDevice::ListenerSetPosition(int32_t, float x, float y, float z)
{
    m_listenerPosition[0] = x;
    m_listenerPosition[1] = y;
    m_listenerPosition[2] = z;
}

void DXAudioDevice::ListenerSetOrientation(int32_t, float fx, float fy, float fz, float ux, float uy, float uz)
{
    // The vectors need not have unit length or be at right angles to each other: PanAngle corrects
    // both when it uses them.
    m_listenerFacing[0] = fx;
    m_listenerFacing[1] = fy;
    m_listenerFacing[2] = fz;
    m_listenerUp[0] = ux;
    m_listenerUp[1] = uy;
    m_listenerUp[2] = uz;
}

void DXAudioDevice::ListenerSetVelocity(int32_t, float x, float y, float z)
{
    m_listenerVelocity[0] = x;
    m_listenerVelocity[1] = y;
    m_listenerVelocity[2] = z;
}

void DXAudioDevice::ListenerSetDistanceFactor(int32_t, float) {}
void DXAudioDevice::ListenerSetDopplerFactor(int32_t, float) {}
void DXAudioDevice::ListenerSetRolloffFactor(int32_t, float) {}

void DXAudioDevice::ListenerGetPosition(int32_t, float* x, float* y, float* z)
{
    if (x != nullptr)
        *x = m_listenerPosition[0];
    if (y != nullptr)
        *y = m_listenerPosition[1];
    if (z != nullptr)
        *z = m_listenerPosition[2];
}

void DXAudioDevice::ChannelAddEOSCallback(int32_t*, int32_t, int32_t, void (*)(uint32_t)) {}

DXA::Channel* DXAudioDevice::Lookup(const int32_t* handle) const
{
    // Null, negative and too large handles all give nullptr, and so does a released channel, whose
    // slot holds null. No lock is taken here; ChannelRelease calls this with listLock already
    // held.
    if (handle == nullptr || *handle < 0 || *handle >= s_mixerData.channelCount)
        return nullptr;
    return s_mixerData.channels[*handle];
}

int DXAudioDevice::ChannelCreate(int32_t* handle, int32_t kind, int32_t)
{
    if (handle == nullptr)
        return -1;
    *handle = -1;
    // The lock covers the limit checks as well as the insertion, so two callers cannot both take
    // the last slot.
    std::lock_guard<std::mutex> guard(s_mixerData.listLock);
    if (s_mixerData.channelCount >= DXA::kMaxChannels)
        return -1;
    if (kind == 0 && s_mixerData.streamCount >= DXA::kMaxStreams)
        return -1;
    DXA::Channel* channel = nullptr;
    if (kind == 1) {
        channel = new DXA::Channel();
    } else if (kind == 0) {
        auto* stream = new DXA::StreamChannel();
        stream->isStream = true;
        stream->streamIndex = s_mixerData.streamCount;
        stream->ring = DXA::s_functions != nullptr
                           ? static_cast<uint8_t*>(DXA::s_functions->MemAlloc(DXA::kRingBytes))
                           : new uint8_t[DXA::kRingBytes];
        std::memset(stream->ring, 0, DXA::kRingBytes);
        // The whole ring is set as both data and loop range with looping on, so it can be played
        // round and round while new file data replaces what was used.
        stream->dataStart = stream->loopStart = stream->read = stream->ring;
        stream->dataEnd = stream->loopEnd = stream->ring + DXA::kRingBytes;
        stream->looping = true;
        stream->loopCount = 0;
        s_mixerData.streams[s_mixerData.streamCount++] = stream;
        channel = stream;
    }
    *handle = s_mixerData.channelCount;
    // The handle is the slot's index. ChannelRelease empties a slot without lowering channelCount,
    // so the handles of other channels keep their meaning.
    s_mixerData.channels[s_mixerData.channelCount++] = channel;
    return 0;
}

void DXAudioDevice::ChannelRelease(int32_t* handle, int32_t)
{
    std::lock_guard<std::mutex> guard(s_mixerData.listLock);
    DXA::Channel* channel = Lookup(handle);
    // A channel that is not idle is left alone without any sign to the caller. ChannelStop only
    // asks for a stop, so the state has to reach kIdle before this call has an effect.
    if (channel == nullptr || channel->state.load() != DXA::kIdle)
        return;
    if (channel->isStream) {
        auto* stream = static_cast<DXA::StreamChannel*>(channel);
        for (int i = 0; i < s_mixerData.streamCount; ++i)
            if (s_mixerData.streams[i] == stream) {
                // The stream list is kept without gaps: removing B from A, B, C moves C down and
                // leaves A, C and null with a count of 2.
                for (int j = i + 1; j < s_mixerData.streamCount; ++j)
                    s_mixerData.streams[j - 1] = s_mixerData.streams[j];
                s_mixerData.streams[--s_mixerData.streamCount] = nullptr;
                break;
            }
        // The ring goes back through the same kind of allocator that ChannelCreate took it from.
        if (DXA::s_functions != nullptr)
            DXA::s_functions->MemFree(stream->ring);
        else
            delete[] stream->ring;
    }
    s_mixerData.channels[*handle] = nullptr;
    delete channel;
}

// Returns a stream to its state after creation, and is the call that closes its file, so it
// belongs between two files on the same channel. Memory channels are not touched.
void DXAudioDevice::ChannelReset(int32_t* handle, int32_t)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !channel->isStream)
        return;
    auto* stream = static_cast<DXA::StreamChannel*>(channel);
    stream->state = DXA::kIdle;
    if (stream->file != 0 && DXA::s_functions != nullptr)
        DXA::s_functions->FileClose(stream->file);
    stream->file = 0;
    for (std::atomic<int32_t>& flag : stream->slotFlag)
        flag = 0;
    stream->fillSlot = stream->readSlot = 0;
    stream->bytesLeft = 0;
    stream->read = stream->ring;
    stream->ResetIdle();
    // ResetIdle has just turned looping off and set the loop count to 1, so the ring's own looping
    // has to be restored after it.
    stream->looping = true;
    stream->loopCount = 0;
    DXA::ResetStreamLoop(*stream);
}

int DXAudioDevice::ChannelSetData(int32_t* handle, int32_t kind, void* data, int32_t bytes, const char* file,
                                  int bits, int channels, int32_t rate, int32_t, int32_t dataOffset)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    if (kind == 1) {
        if (data == nullptr)
            return -1;
        // The samples are not copied: the caller's memory must stay valid as long as the channel
        // may play it. dataEnd points just past the last byte.
        channel->dataStart = static_cast<const uint8_t*>(data);
        channel->dataEnd = channel->dataStart + bytes;
    } else if (kind == 0 && channel->isStream) {
        auto* stream = static_cast<DXA::StreamChannel*>(channel);
        if (DXA::s_functions == nullptr)
            return -1;
        stream->file = DXA::s_functions->FileOpen(file);
        if (stream->file == 0)
            return -1;
        stream->dataOffset = dataOffset;
        // Reading starts at the offset, past whatever precedes the samples in the file, and
        // bytesLeft counts from there.
        DXA::s_functions->FileSeek(stream->file, dataOffset, FSO_Start);
        stream->bytesLeft = bytes;
        for (std::atomic<int32_t>& flag : stream->slotFlag)
            flag = 0;
        stream->fillSlot = stream->readSlot = 0;
        stream->read = stream->ring;
    } else {
        return -1;
    }
    // The format is stored only after the data or file was accepted. 16 bits in stereo at 44100 Hz
    // make 1411200 bits a second, which the position and length calls divide by 8.
    channel->bitsPerSecond = bits * channels * rate;
    channel->rate = rate;
    channel->length = bytes;
    channel->channels = channels;
    return 0;
}

void DXAudioDevice::ChannelSetDistances(int32_t*, int32_t, float, float) {}
void DXAudioDevice::ChannelSetCone(int32_t*, int32_t, float, float, float) {}
void DXAudioDevice::ChannelSetReverb(int32_t*, int32_t, float) {}

void DXAudioDevice::ChannelSetOrientation(int32_t* handle, int32_t kind, float hx, float hy, float hz, float, float,
                                          float)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsMemoryKind(kind))
        return;
    channel->heading[0] = hx;
    channel->heading[1] = hy;
    channel->heading[2] = hz;
    // The angle is taken from the two positions as they are now, so the channel's and the
    // listener's must be set first; moving either later does not update it.
    float toListener[3];
    for (int i = 0; i < 3; ++i)
        toListener[i] = m_listenerPosition[i] - channel->position[i];
    const float a = Length3(channel->heading);
    const float b = Length3(toListener);
    // Without a heading, or with the listener at the sound's own position, there is no angle, and
    // the division below would be by zero.
    if (a <= 0 || b <= 0) {
        channel->headingAngle = 0;
        return;
    }
    float c = (hx * toListener[0] + hy * toListener[1] + hz * toListener[2]) / (a * b);
    // Rounding can push the cosine slightly past 1, for which acos gives NaN. A heading of (1, 0,
    // 0) and a listener offset of (3, 4, 0) give 0.6 and so 53 degrees.
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    channel->headingAngle = static_cast<int32_t>(std::acos(c) * 57.295776f);
}

void DXAudioDevice::ChannelSetLoop(int32_t* handle, int32_t kind, int32_t count, int32_t start, int32_t end)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return;
    if (kind == 0 && channel->isStream) {
        // A stream's count only decides whether the file repeats; the loop fields describe its
        // ring and must stay as they are.
        static_cast<DXA::StreamChannel*>(channel)->streamLoops = count != 1;
    } else if (kind == 1) {
        // Start and end are byte offsets from dataStart, so ChannelSetData has to come first. An
        // end of 0 or less means the end of the data, and a count of 1 means no looping.
        channel->loopStart = channel->dataStart + start;
        channel->loopEnd = end > 0 ? channel->dataStart + end : channel->dataEnd;
        channel->looping = count != 1;
        channel->loopCount = count;
        channel->loopsDone = 0;
    }
}

void DXAudioDevice::ChannelSetPosition(int32_t* handle, int32_t kind, float x, float y, float z,
                                       float squaredDistance)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsMemoryKind(kind))
        return;
    channel->position[0] = x;
    channel->position[1] = y;
    channel->position[2] = z;
    // The caller passes the distance already squared: 25 is stored as 5. Gains looks this value up
    // in the envelope and does not work it out from the positions.
    channel->distance = std::sqrt(squaredDistance > 0 ? squaredDistance : 0.0f);
}

void DXAudioDevice::ChannelSetVelocity(int32_t* handle, int32_t kind, float x, float y, float z)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsMemoryKind(kind))
        return;
    channel->velocity[0] = x;
    channel->velocity[1] = y;
    channel->velocity[2] = z;
}

void DXAudioDevice::ChannelSetRate(int32_t* handle, int32_t kind, int32_t samplesPerSecond)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsMemoryKind(kind) || samplesPerSecond == 0)
        return;
    // The data's own rate over the wanted one: 22050 Hz data asked for at 44100 gives 0.5. The
    // rate comes from ChannelSetData, so a later change of data needs this call again.
    channel->rateRatio = static_cast<float>(channel->rate) / static_cast<float>(samplesPerSecond);
}

void DXAudioDevice::ChannelSetVolume(int32_t* handle, int32_t kind, float volume)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel != nullptr && IsChannelKind(kind))
        channel->volume = volume;
}

void DXAudioDevice::ChannelSetSamplePosition(int32_t* handle, int32_t kind, int32_t byteOffset)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsMemoryKind(kind))
        return;
    // An offset equal to the data's length is allowed and leaves nothing to read.
    if (byteOffset < 0 || channel->dataStart + byteOffset > channel->dataEnd)
        return;
    channel->read = channel->dataStart + byteOffset;
    // A position at or beyond the loop's end could no longer meet that end, so looping is turned
    // off.
    if (channel->looping && channel->read >= channel->loopEnd)
        channel->looping = false;
}

int DXAudioDevice::ChannelStart(int32_t* handle, int32_t kind, int32_t startByteOffset)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    if (!IsChannelKind(kind))
        return 0;
    if (channel->isStream) {
        // A stream's offset is already in its file position; its ring plays from the start.
        channel->read = channel->dataStart;
        channel->state = DXA::kStreamWaiting;
    } else {
        // The read pointer is written before the atomic state, so a thread that sees the channel
        // playing also sees where to begin.
        channel->read = channel->dataStart + startByteOffset;
        channel->state = DXA::kPlaying;
    }
    return 0;
}

int DXAudioDevice::ChannelStatus(int32_t* handle, int32_t kind)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    // Three kinds of answer share one int: -1 for a bad handle, 1 for an unknown kind, otherwise
    // the number of the channel's state.
    return IsChannelKind(kind) ? channel->state.load() : 1;
}

void DXAudioDevice::ChannelStop(int32_t* handle, int32_t kind)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsChannelKind(kind))
        return;
    // This only requests the stop; the state set differs for streams and memory channels, and
    // neither request makes the channel idle here.
    channel->state = channel->isStream ? DXA::kStopStream : DXA::kStopMemory;
}

int DXAudioDevice::ChannelGetMSPosition(int32_t* handle, int32_t kind)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    // Below 8 bits a second the divisor would become 0.
    if (!IsChannelKind(kind) || channel->bitsPerSecond < 8)
        return 0;
    // 88200 bytes at 1411200 bits a second are 88200 * 1000 / 176400 = 500 ms. The 64-bit product
    // matters, because a 32-bit one would overflow after about 2 MB.
    return static_cast<int>(static_cast<int64_t>(channel->bytePosition) * 1000 / (channel->bitsPerSecond / 8));
}

int DXAudioDevice::ChannelGetBytePosition(int32_t* handle, int32_t kind)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    return IsChannelKind(kind) ? channel->bytePosition : 0;
}

int DXAudioDevice::ChannelGetMSLength(int32_t* handle, int32_t kind)
{
    DXA::Channel* channel = Lookup(handle);
    // Unlike the position call, this one also answers -1 for an unknown kind or a rate that is too
    // low.
    if (channel == nullptr || !IsChannelKind(kind) || channel->bitsPerSecond < 8)
        return -1;
    return static_cast<int>(static_cast<int64_t>(channel->length) * 1000 / (channel->bitsPerSecond / 8));
}

int DXAudioDevice::ChannelPause(int32_t* handle, int32_t kind)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    // The test depends on the numeric order of the states, so renumbering them changes which ones
    // can be paused.
    if (IsChannelKind(kind) && channel->state.load() > 2)
        channel->state = DXA::kPaused;
    return 0;
}

int DXAudioDevice::ChannelResume(int32_t* handle, int32_t kind)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    // Only a paused channel is set playing, so one that was stopped in the meantime stays stopped.
    if (IsChannelKind(kind) && channel->state.load() == DXA::kPaused)
        channel->state = DXA::kPlaying;
    return 0;
}

void DXAudioDevice::ChannelSetObstruction(int32_t*, int32_t, float) {}
float DXAudioDevice::ChannelGetObstruction(int32_t*, int32_t) { return 0; }
void DXAudioDevice::ChannelSetOcclusion(int32_t*, int32_t, float) {}
float DXAudioDevice::ChannelGetOcclusion(int32_t*, int32_t) { return 0; }
void DXAudioDevice::ChannelSetPan(int32_t*, int32_t, float) {}
void DXAudioDevice::ChannelSetUserData(int32_t*, int32_t, uint32_t, int32_t) {}
void DXAudioDevice::ChannelGetUserData(int32_t*, int32_t, uint32_t, int32_t*) {}

void DXAudioDevice::ChannelSetEnvelope(int32_t* handle, int32_t kind, const SoundParams::EnvelopePoint* points,
                                       int32_t count)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsMemoryKind(kind))
        return;
    // The points are borrowed and must outlive their use by the channel. A null pointer or a count
    // of 0 or less is stored as no envelope, for which Gains applies the plain volume on both
    // sides.
    channel->envelope = points;
    channel->envelopeCount = points != nullptr && count > 0 ? count : 0;
}

void DXAudioDevice::ChannelSetEffects(int32_t* handle, int32_t kind, const SoundParams::EffectContainer&)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel != nullptr && IsChannelKind(kind))
        channel->effects = true;
}

void DXAudioDevice::ChannelSetCardiod(int32_t* handle, int32_t kind, float scale, int32_t, int32_t)
{
    DXA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !IsChannelKind(kind))
        return;
    channel->cardioid = true;
    channel->cardioidScale = scale;
}

void DXAudioDevice::ChannelSetDopplerFactor(int32_t* handle, int32_t kind, float factor)
{
    DXA::Channel* channel = Lookup(handle);
    // A factor outside 0 to 2 is ignored and the earlier one stays in force.
    if (channel == nullptr || factor < 0 || factor > 2)
        return;
    if (IsMemoryKind(kind))
        channel->doppler = factor;
}

namespace {

// Assembles a little-endian value byte by byte, so the address need not be aligned. The cast on
// the last byte keeps its shift out of the sign bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Reads 12 bytes of the image. The resampling calls that use it go on to fixed offsets of a
// 44-byte header, with the data size at 40.
bool IsWave(const uint8_t* image) { return image != nullptr && std::memcmp(image + 8, "WAVE", 4) == 0; }

// The data size of a 44-byte-header image at `targetRate`, rounded up to even.
uint32_t ResampledDataSize(uint32_t dataSize, int32_t targetRate, int32_t sourceRate)
{
    // From 44100 to 22050 the ratio is 2, so 1003 bytes become 501 and are then rounded up to 502.
    const double ratio = static_cast<double>(sourceRate) / static_cast<double>(targetRate);
    uint32_t size = static_cast<uint32_t>(static_cast<double>(dataSize) / ratio);
    return (size + 1) & ~1u;
}

}  // namespace

int32_t DXAudioDevice::ResampledPCMSize(int32_t targetRate, int32_t sourceRate, void* wave)
{
    const auto* image = static_cast<const uint8_t*>(wave);
    if (!IsWave(image) || targetRate <= 0 || sourceRate <= 0)
        return -1;
    const uint32_t riff = ReadU32(image + 4);
    const uint32_t data = ReadU32(image + 40);
    const uint32_t resampled = static_cast<uint32_t>(static_cast<double>(data) /
                                                     (static_cast<double>(sourceRate) / targetRate));
    // The RIFF size leaves out its own first 8 bytes, hence the 8. With a RIFF size of 1036 and
    // 1000 data bytes, halving the rate gives 1036 + 500 - 1000 + 8 = 544: the 44-byte header and
    // 500 bytes of sound.
    const int64_t size = static_cast<int64_t>(riff) + resampled - data + 8;
    return static_cast<int32_t>((size + 1) & ~int64_t(1));
}

// The destination needs room for the header, the resampled data and whatever follows the data in
// the source, and must not overlap the source, since the parts are copied with memcpy.
int DXAudioDevice::ResamplePCM(void* destination, int32_t targetRate, void* source, int32_t sourceRate)
{
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    if (out == nullptr || !IsWave(in) || targetRate <= 0 || sourceRate <= 0)
        return -1;
    const uint32_t data = ReadU32(in + 40);
    const uint32_t resampled = ResampledDataSize(data, targetRate, sourceRate);
    std::memcpy(out, in, 44);
    WriteU32(out + 40, resampled);
    // Unsigned arithmetic makes the order harmless even when the data shrinks: 1036 + 500 - 1000
    // is 536.
    WriteU32(out + 4, ReadU32(in + 4) + resampled - data);
    // Whole frames are kept: every other frame of a stereo image, every other sample of a mono one.
    const uint32_t channels = in[22] | (in[23] << 8);
    const uint32_t frame = channels >= 2 ? 4u : 2u;
    const uint32_t step = frame * 2;
    uint32_t written = 0;
    // Halving 16 bytes of stereo data copies the frames at offsets 0 and 8 to 0 and 4, which fills
    // the 8 bytes wanted. Both conditions ask for a whole frame, so neither buffer is read or
    // written past its data.
    for (uint32_t offset = 0; offset + frame <= data && written + frame <= resampled; offset += step) {
        std::memcpy(out + 44 + written, in + 44 + offset, frame);
        written += frame;
    }
    if (written < resampled)
        std::memset(out + 44 + written, 0, resampled - written);
    const uint32_t riff = ReadU32(in + 4);
    // Chunks behind the sound data are carried along. The comparison comes before the subtraction,
    // which would wrap to a huge size if the header claimed less than the data needs.
    const uint32_t after = riff + 8 > 44 + data ? riff + 8 - 44 - data : 0;
    std::memcpy(out + 44 + resampled, in + 44 + data, after);
    return 0;
}

void* DXAudioDevice::PlayRawWAVE(const char*, int, int) { return nullptr; }
void DXAudioDevice::StopRawWAVE(void*) {}
int DXAudioDevice::GetPreference(void*, void*) { return -1; }
int DXAudioDevice::SetPreference(void*, void*) { return -1; }

// Gives the sound's direction in whole degrees in the listener's horizontal plane: 0 straight
// ahead, positive on the side where Gains favours the right output, negative on the other, and
// close to 180 either way behind.
int32_t DXAudioDevice::PanAngle(const float position[3]) const
{
    const float* f0 = m_listenerFacing;
    const float fl = Length3(f0);
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = position[i] - m_listenerPosition[i];
    // A listener never given an orientation, or a sound at the listener, has no direction.
    if (fl <= 0 || Length3(m_listenerUp) <= 0 || Length3(r) <= 0)
        return 0;
    const float f[3] = {f0[0] / fl, f0[1] / fl, f0[2] / fl};
    // Takes the part along the facing out of the up vector, so that the side vector below has unit
    // length. An up vector parallel to the facing leaves nothing, and the sound then counts as
    // ahead.
    const float ud = m_listenerUp[0] * f[0] + m_listenerUp[1] * f[1] + m_listenerUp[2] * f[2];
    float u[3];
    for (int i = 0; i < 3; ++i)
        u[i] = m_listenerUp[i] - ud * f[i];
    const float ul = Length3(u);
    if (ul <= 0)
        return 0;
    for (float& c : u)
        c /= ul;
    const float s[3] = {f[1] * u[2] - f[2] * u[1], f[2] * u[0] - f[0] * u[2], f[0] * u[1] - f[1] * u[0]};
    const float rf = r[0] * f[0] + r[1] * f[1] + r[2] * f[2];
    const float rs = r[0] * s[0] + r[1] * s[1] + r[2] * s[2];
    float angle = std::atan2(-rf, rs) * 57.295776f + 90.0f;
    // The sum above lies between -90 and 270, so directions behind on one side are folded back:
    // 200 becomes -160.
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return static_cast<int32_t>(angle);
}

// The envelope must be ordered by rising distance, since the search stops at the first point not
// nearer than the sound. Without an envelope both sides get the channel's volume times its ramp
// gain.
void DXAudioDevice::Gains(const DXA::Channel& channel, float& left, float& right) const
{
    left = right = channel.volume * channel.rampGain;
    const int n = channel.envelopeCount;
    if (n <= 0 || channel.envelope == nullptr)
        return;
    const SoundParams::EnvelopePoint* p = channel.envelope;
    const float d = channel.distance;
    int angle = 0;
    // Up to the second point's distance the angle stays 0, so a near sound is centred and the
    // direction need not be worked out.
    if (n >= 2 && d > p[1].distance)
        angle = PanAngle(channel.position);
    int i = 1;
    while (i < n && p[i].distance < d)
        ++i;
    // Beyond the last point the sound is silent.
    if (i >= n) {
        left = right = 0;
        return;
    }
    const float span = p[i].distance - p[i - 1].distance;
    // t is 1 at the nearer point and 0 at the farther one. With volumes 1 at distance 10 and 0.5
    // at 20, a sound at 15 has t = 0.5 and a gain of 0.75. Two points at the same distance would
    // divide by zero, so t is then 1.
    const float t = span != 0 ? (p[i].distance - d) / span : 1.0f;
    const float gain = ((p[i - 1].volume - p[i].volume) * t + p[i].volume) * left;
    left = right = gain;
    float a = static_cast<float>(angle);
    // Between the second and third points the panning fades in, so it does not jump at the second.
    // For a sound in front at 60 degrees and t = 0.5 the angle is 30, which scales the left side
    // by 60 / 90 and leaves the right side whole.
    if (i == 2)
        a = (a >= -90 && a <= 90) ? a - a * t : a + a * t;
    if (a < 0)
        right *= (a + 90.0f) / 90.0f;
    else if (a > 0)
        left *= (90.0f - a) / 90.0f;
}

// ---- Library entries ------------------------------------------------------------------------------

seDeviceInfo* DXA_InspectDLL(int* version, int* kind)
{
    // Built on the first call and shared by all later ones; the returned pointer stays valid and
    // is not the caller's to free.
    static seDeviceInfo info = [] {
        seDeviceInfo made;
        std::snprintf(made.name, sizeof made.name, "%s", "DXAUDIO");
        std::snprintf(made.description, sizeof made.description, "%s", "PCM software mixer");
        return made;
    }();
    if (version != nullptr)
        *version = 1;
    if (kind != nullptr)
        *kind = 1;
    return &info;
}

// The caller ends the device with Release, which deletes it.
seDevice* DXA_CreateDevice() { return new DXAudioDevice(); }

void* DXA_LibraryLookup(const char* entry)
{
    if (entry == nullptr)
        return nullptr;
    // The entries come back as plain pointers, so the caller must cast each to its exact signature
    // before calling it. Names are matched with their case, and an unknown one gives null.
    if (std::strcmp(entry, "InspectDLL") == 0)
        return reinterpret_cast<void*>(&DXA_InspectDLL);
    if (std::strcmp(entry, "CreateDevice") == 0)
        return reinterpret_cast<void*>(&DXA_CreateDevice);
    return nullptr;
}

// Makes the two entries above reachable by name through the sound interface's device lookup.
void DXA_Install() { seSetDeviceLookup(1, &DXA_LibraryLookup); }
