/*
 * Implements the device's calls by writing the state that the mixer and streamer threads read. A
 * channel handle is an index into the shared channel table, and Lookup turns it into a channel.
 * The usual order is ChannelCreate, ChannelSetData, the other setters, ChannelStart; ChannelStop
 * only asks for an end, which the mixer carries out. Sample data and envelopes stay in the
 * caller's memory, while a stream has its own ring and file. Besides channels there are multimedia
 * timers with a locked callback table and two routines that thin out PCM data.
 */
#include "src/Shared/PC/FDAudio/FDAudio.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"
#include "src/Shared/PC/FDAudio/FDAinternal.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace FDA {

// FdaEnd also calls this when a sample ends, so volume, loop, envelope and effects have to be set
// again for the next play, along with the data.
void Channel::reset()
{
    state = kIdle;
    channels = 1;
    blockBits = 1024;
    rate = 22050;
    volume = 1;
    pitch = 1;
    loop = false;
    loopsDone = 0;
    loopPasses = 1;
    loopStart = loopEnd = dataStart = dataEnd = cursor = nullptr;
    bytesPlayed = 0;
    for (int i = 0; i < 3; ++i)
        position[i] = velocity[i] = orientation[i] = 0;
    distance = 0;
    envelope = nullptr;
    envelopeCount = 0;
    for (float& gain : equalizer)
        gain = 1;
    for (int i = 0; i < 2; ++i)
        fqDelay(nullptr, 0, 0, delayLine[i], kDelayLine, &delayIndex[i]);
    effects = false;
    effect = fqEffect();
    cardioid = false;
    cardioidStrength = 1;
    cardioidLow = 0;
    cardioidHigh = 9;
    doppler = 0;
    dataLength = 0;
    cardioidAngle = 0;
    samplesPerBlock = 256;
    std::memset(widths, 0, sizeof widths);
}

// Leaves the ring, its pointers and the half size alone, since ChannelCreate and ChannelSetData
// set those. The file handle is only zeroed, so it must be closed before this call, as
// ChannelReset does.
void StreamChannel::reset()
{
    state = kIdle;
    stream = true;
    loop = true;
    loopPasses = 0;
    loopsDone = 0;
    cursor = nullptr;
    volume = 1;
    pitch = 1;
    for (int i = 0; i < 3; ++i)
        position[i] = velocity[i] = orientation[i] = 0;
    distance = 0;
    envelope = nullptr;
    envelopeCount = 0;
    for (float& gain : equalizer)
        gain = 1;
    for (int i = 0; i < 2; ++i)
        fqDelay(nullptr, 0, 0, delayLine[i], kDelayLine, &delayIndex[i]);
    effects = false;
    effect = fqEffect();
    cardioid = false;
    doppler = 0;
    bytesPlayed = 0;
    std::memset(widths, 0, sizeof widths);
    file = 0;
    wrapMark = nullptr;
    dataOffset = 0;
    loopFile = true;
    half[0] = 0;
    half[1] = 0;
    playingHalf = fillingHalf = 0;
    bytesLeft = 0;
}

}  // namespace FDA

namespace {

using FDA::s_mixerData;

// The timer table: callbacks of the multimedia timers by user value; -1 marks a free entry.
struct FdaTimer {
    void (*callback)(uint32_t) = nullptr;
    UINT timer = 0;
    // Wider than the 32-bit user values, so -1 can match none of them.
    int64_t user = -1;
};
constexpr int kFdaTimers = 46;
FdaTimer gFdaTimers[kFdaTimers];
CRITICAL_SECTION gFdaTimerLock;

void FdaTimerLock()
{
    // A static local is initialised once, even with several threads arriving together. This must
    // run before the first EnterCriticalSection; the timer callback can go without, as its timers
    // are made after this call in FdaAddTimer.
    static const bool made = [] {
        InitializeCriticalSection(&gFdaTimerLock);
        return true;
    }();
    (void)made;
}

// The callback runs with the lock held, so TimerRemove on another thread returns after a running
// callback has finished, and a slow callback delays the other timers. A critical section can be
// entered again by its owner, so a callback may add or remove timers.
void CALLBACK DoCBMMTimer(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    EnterCriticalSection(&gFdaTimerLock);
    for (FdaTimer& entry : gFdaTimers)
        if (entry.user == static_cast<int64_t>(user)) {
            if (entry.callback != nullptr)
                entry.callback(static_cast<uint32_t>(user));
            break;
        }
    LeaveCriticalSection(&gFdaTimerLock);
}

int32_t FdaAddTimer(void (*callback)(uint32_t), UINT milliseconds, uint32_t user)
{
    if (user == 0xFFFFFFFFu)
        return 0;
    FdaTimerLock();
    // The timer may tick before its entry is written; DoCBMMTimer then finds no match and does
    // nothing.
    const UINT timer = timeSetEvent(milliseconds, 0, &DoCBMMTimer, user, TIME_PERIODIC);
    if (timer == 0)
        return 0;
    EnterCriticalSection(&gFdaTimerLock);
    FdaTimer* slot = nullptr;
    // A user value that is already in the table gets its old entry again, because DoCBMMTimer
    // stops at the first match.
    for (FdaTimer& entry : gFdaTimers)
        if (entry.user == static_cast<int64_t>(user)) {
            slot = &entry;
            break;
        }
    if (slot == nullptr)
        for (FdaTimer& entry : gFdaTimers)
            if (entry.user == -1) {
                slot = &entry;
                break;
            }
    // A full table leaves the timer running with nothing to call.
    if (slot != nullptr) {
        slot->callback = callback;
        slot->user = user;
        slot->timer = timer;
    }
    LeaveCriticalSection(&gFdaTimerLock);
    return static_cast<int32_t>(timer);
}

bool FdaKind(int32_t kind) { return kind == FDA::kSampleType || kind == FDA::kStreamType; }

// Samples per block of a source rate: the block position of a sample offset.
int32_t FdaSamplesPerBlock(int32_t rate) { return rate > 22050 ? 512 : (rate == 22050 ? 256 : 128); }

void FdaRefuse(const char* file, const char* why)
{
    if (FDA::s_functions != nullptr)
        FDA::s_functions->DbgTrace("FDAudio: %s refused: %s\n", file != nullptr ? file : "(no file)", why);
}

uint32_t FdaReadU32(const uint8_t* p)
{
    // Little-endian at any alignment. The top byte is widened first, since shifting 128 or more by
    // 24 would overflow an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void FdaWriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// ---- Device object --------------------------------------------------------------------------------

FDAudioDevice::FDAudioDevice()
{
    FDA::internalResetMixer();
    FDA::s_device = this;
}

void FDAudioDevice::Release()
{
    // A newer device may have taken the place already and must keep it. While the pointer is null
    // the mixer uses zero gains, so channels run on silently.
    if (FDA::s_device == this)
        FDA::s_device = nullptr;
    delete this;
}

int FDAudioDevice::Open(int32_t window, const char*, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    for (float& gain : s_mixerData.masterEqualizer)
        gain = 1.0f;
    // ProviderCreate passes this window on to DirectSound, so Open has to come first.
    m_window = window;
    return 0;
}

int FDAudioDevice::Close() { return 0; }
int FDAudioDevice::SetMode() { return 1; }

int FDAudioDevice::DeviceMode(seModeInfo* mode)
{
    if (mode != nullptr) {
        auto* words = reinterpret_cast<int32_t*>(mode);
        words[1] = 4;
        words[2] = m_words[0];
    }
    return 1;
}

void FDAudioDevice::Update(float) {}

// Set this before creating channels: a stream's ring is allocated and freed through these
// functions when they are present, with new and delete[] otherwise, and both sides must agree.
void FDAudioDevice::FuncSetup(seInterfaceFunc* functions) { FDA::s_functions = functions; }

int32_t FDAudioDevice::TimerAddFreq(void (*callback)(uint32_t), uint32_t perSecond, uint32_t user)
{
    // Whole milliseconds, rounded down: 60 a second gives 1000 / 60 = 16 ms, and 0 a second is
    // taken as one tick per second.
    return FdaAddTimer(callback, perSecond == 0 ? 1000u : 1000u / perSecond, user);
}

int32_t FDAudioDevice::TimerAddPeriod(void (*callback)(uint32_t), float seconds, uint32_t user)
{
    return FdaAddTimer(callback, static_cast<UINT>(seconds * 1000.0f), user);
}

int FDAudioDevice::TimerStart(int32_t) { return 1; }
int FDAudioDevice::TimerStop(int32_t) { return 1; }

int FDAudioDevice::TimerRemove(int32_t timer)
{
    if (timer == -1)
        return 1;
    timeKillEvent(static_cast<UINT>(timer));
    FdaTimerLock();
    EnterCriticalSection(&gFdaTimerLock);
    for (FdaTimer& entry : gFdaTimers)
        if (entry.timer == static_cast<UINT>(timer) && entry.user != -1) {
            entry = FdaTimer();
            break;
        }
    LeaveCriticalSection(&gFdaTimerLock);
    return 1;
}

int32_t FDAudioDevice::GetSpeakerConfig() { return 0; }

bool FDAudioDevice::ProviderQuery(const char* name)
{
    return name != nullptr && (strcasecmp(name, "fdaudio") == 0 || strcasecmp(name, "fda streamer") == 0);
}

bool FDAudioDevice::ProviderSupported(const char* name) { return ProviderQuery(name); }

int32_t FDAudioDevice::ProviderCreate(const char* name, int32_t)
{
    // An unknown name answers 0 like a successful start; -1 means that the output could not be
    // opened.
    if (!ProviderQuery(name))
        return 0;
    return FDA::internalStartOutput(m_window);
}

void FDAudioDevice::ProviderRelease(int32_t) { FDA::internalStopOutput(); }

int32_t FDAudioDevice::FilterCreate(const char*) { return -1; }
void FDAudioDevice::SetEnvironmentType(int32_t, int32_t, int32_t) {}
int32_t FDAudioDevice::ListenerCreate(int32_t, int32_t) { return 0; }
void FDAudioDevice::ListenerRelease(int32_t) {}

void FDAudioDevice::ListenerSetPosition(int32_t, float x, float y, float z)
{
    m_listenerPosition[0] = x, m_listenerPosition[1] = y, m_listenerPosition[2] = z;
}

void FDAudioDevice::ListenerSetOrientation(int32_t, float fx, float fy, float fz, float ux, float uy, float uz)
{
    m_listenerFront[0] = fx, m_listenerFront[1] = fy, m_listenerFront[2] = fz;
    m_listenerUp[0] = ux, m_listenerUp[1] = uy, m_listenerUp[2] = uz;
}

void FDAudioDevice::ListenerSetVelocity(int32_t, float x, float y, float z)
{
    m_listenerVelocity[0] = x, m_listenerVelocity[1] = y, m_listenerVelocity[2] = z;
}

void FDAudioDevice::ListenerSetDistanceFactor(int32_t, float) {}
void FDAudioDevice::ListenerSetDopplerFactor(int32_t, float) {}
void FDAudioDevice::ListenerSetRolloffFactor(int32_t, float) {}

void FDAudioDevice::ListenerGetPosition(int32_t, float* x, float* y, float* z)
{
    if (x != nullptr)
        *x = m_listenerPosition[0];
    if (y != nullptr)
        *y = m_listenerPosition[1];
    if (z != nullptr)
        *z = m_listenerPosition[2];
}

void FDAudioDevice::ChannelAddEOSCallback(int32_t*, int32_t, int32_t, void (*)(uint32_t)) {}

FDA::Channel* FDAudioDevice::Lookup(const int32_t* handle) const
{
    // Released handles pass the range test and find a null slot, so callers need just one null
    // check.
    if (handle == nullptr || *handle == -1 || *handle < 0 || *handle >= s_mixerData.channelCount)
        return nullptr;
    return s_mixerData.channels[*handle];
}

int FDAudioDevice::ChannelCreate(int32_t* handle, int32_t kind, int32_t)
{
    if (handle == nullptr)
        return -1;
    *handle = -1;
    // Both counts only grow until internalResetMixer, and a released slot is not used again. An
    // old handle therefore finds nothing rather than another channel.
    if (s_mixerData.channelCount >= FDA::kMaxChannels)
        return -1;
    if (kind == FDA::kStreamType && s_mixerData.streamCount >= FDA::kMaxStreams)
        return -1;
    FDA::Channel* channel = nullptr;
    if (kind == FDA::kSampleType) {
        channel = new FDA::Channel();
        channel->reset();
    } else if (kind == FDA::kStreamType) {
        auto* stream = new FDA::StreamChannel();
        stream->reset();
        stream->streamIndex = s_mixerData.streamCount;
        // Three bytes past the ring stay readable (and zero) for the packet reader's look-ahead.
        const unsigned bytes = FDA::kRingBytes + 4;
        stream->ring = FDA::s_functions != nullptr ? static_cast<uint8_t*>(FDA::s_functions->MemAlloc(bytes))
                                                   : new uint8_t[bytes];
        std::memset(stream->ring, 0, bytes);
        stream->dataStart = stream->loopStart = stream->ring;
        stream->dataEnd = stream->loopEnd = stream->ringEnd = stream->ring + FDA::kRingBytes;
        stream->loop = true;
        s_mixerData.streams[s_mixerData.streamCount++] = stream;
        channel = stream;
    }
    *handle = s_mixerData.channelCount;
    s_mixerData.channels[s_mixerData.channelCount++] = channel;
    return 0;
}

void FDAudioDevice::ChannelRelease(int32_t* handle, int32_t)
{
    FDA::Channel* channel = Lookup(handle);
    // Channels that still play are left alone: after ChannelStop, wait until ChannelStatus gives
    // 0.
    if (channel == nullptr || channel->state.load() != FDA::kIdle)
        return;
    if (channel->stream) {
        auto* stream = static_cast<FDA::StreamChannel*>(channel);
        // Taken out of the table before the ring is freed, so that the streamer's next pass skips
        // it.
        for (FDA::StreamChannel*& entry : s_mixerData.streams)
            if (entry == stream)
                entry = nullptr;
        if (FDA::s_functions != nullptr)
            FDA::s_functions->MemFree(stream->ring);
        else
            delete[] stream->ring;
    }
    s_mixerData.channels[*handle] = nullptr;
    delete channel;
}

void FDAudioDevice::ChannelReset(int32_t* handle, int32_t)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !channel->stream)
        return;
    auto* stream = static_cast<FDA::StreamChannel*>(channel);
    // The handle must be closed before reset sets it to 0 and it is lost.
    if (stream->file != 0 && FDA::s_functions != nullptr)
        FDA::s_functions->FileClose(stream->file);
    stream->reset();
}

int FDAudioDevice::ChannelSetData(int32_t* handle, int32_t kind, void* data, int32_t bytes, const char* file, int,
                                  int channels, int32_t rate, int32_t blockBits, int32_t dataOffset)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !FdaKind(kind))
        return -1;
    // The codec's own data is checked before any of it is read: a packet of whole bytes, one or
    // two channels, and at least one whole block.
    if (blockBits <= 0 || blockBits % 8 != 0 || blockBits > 65535) {
        FdaRefuse(file, "the block size is no positive whole number of bytes");
        return -1;
    }
    if (channels < 1 || channels > 2 || rate <= 0) {
        FdaRefuse(file, "channels or rate out of range");
        return -1;
    }
    // A block holds one packet per channel: 1024 bits and two channels make 256 bytes. A trailing
    // part is cut off, so 1000 bytes give 3 blocks or 768 bytes.
    const int32_t block = blockBits / 8 * channels;
    const int32_t usable = bytes > 0 ? bytes / block * block : 0;
    if (usable <= 0) {
        FdaRefuse(file, "the blocks lie beyond the data");
        return -1;
    }
    if (kind == FDA::kStreamType) {
        if (!channel->stream || FDA::s_functions == nullptr || file == nullptr)
            return -1;
        auto* stream = static_cast<FDA::StreamChannel*>(channel);
        // Whole blocks again, because FdaMixChannel switches halves when the cursor exactly meets
        // the end of one.
        const int32_t half = FDA::kRingBytes / 2 / block * block;
        if (half <= 0) {
            FdaRefuse(file, "a block is larger than the stream's ring");
            return -1;
        }
        if (stream->file != 0)
            FDA::s_functions->FileClose(stream->file);
        stream->file = FDA::s_functions->FileOpen(file);
        if (stream->file == 0) {
            FdaRefuse(file, "the file cannot be opened");
            return -1;
        }
        stream->dataOffset = dataOffset;
        FDA::s_functions->FileSeek(stream->file, dataOffset, FSO_Start);
        stream->bytesLeft = usable;
        stream->halfSize = half;
        stream->ringEnd = stream->ring + 2 * half;
        stream->dataStart = stream->loopStart = stream->ring;
        stream->dataEnd = stream->loopEnd = stream->ringEnd;
        // Empty flags make the streamer fill from the first half once ChannelStart has set the
        // stream waiting.
        stream->half[0] = 0;
        stream->half[1] = 0;
        stream->playingHalf = stream->fillingHalf = 0;
        stream->wrapMark = nullptr;
    } else {
        if (data == nullptr)
            return -1;
        // The pointer is kept and nothing is copied, so the data must stay in place until the
        // sample has ended.
        channel->dataStart = static_cast<const uint8_t*>(data);
        channel->dataEnd = channel->dataStart + usable;
        channel->loopStart = channel->dataStart;
        channel->loopEnd = channel->dataEnd;
    }
    channel->blockBits = blockBits;
    channel->rate = rate;
    channel->channels = channels;
    channel->dataLength = usable;
    // 512 samples at 44100, 256 at 22050 and 128 at 11025 each last about 11.6 ms, the length of
    // one mixed block, so a channel uses up one block per mix at its own rate.
    channel->samplesPerBlock = FdaSamplesPerBlock(rate);
    return 0;
}

void FDAudioDevice::ChannelSetDistances(int32_t*, int32_t, float, float) {}
void FDAudioDevice::ChannelSetCone(int32_t*, int32_t, float, float, float) {}
void FDAudioDevice::ChannelSetReverb(int32_t*, int32_t, float) {}

// Works out the angle between the heading and the direction to the listener: 0 when the source
// faces the listener, 180 when it faces away. Both positions are read now, so set them first and
// call again after a move. The heading is expected at unit length.
void FDAudioDevice::ChannelSetOrientation(int32_t* handle, int32_t kind, float hx, float hy, float hz, float, float,
                                          float)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || kind != FDA::kSampleType)
        return;
    channel->orientation[0] = hx, channel->orientation[1] = hy, channel->orientation[2] = hz;
    float direction[3] = {m_listenerPosition[0] - channel->position[0], m_listenerPosition[1] - channel->position[1],
                          m_listenerPosition[2] - channel->position[2]};
    const float s = direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
    if (!(s > 0.0f) || !std::isfinite(s)) {
        // A sound at the listener has no direction: straight along z.
        direction[0] = direction[1] = 0;
        direction[2] = 1;
    } else {
        const float inverse = 1.0f / std::sqrt(s);
        direction[0] *= inverse, direction[1] *= inverse, direction[2] *= inverse;
    }
    float dot = direction[0] * hx + direction[1] * hy + direction[2] * hz;
    // Rounding can push the product just past 1, where acos gives NaN. A NaN product fails both
    // comparisons and dot == dot, and becomes 0, about 90 degrees.
    dot = dot > 1.0f ? 1.0f : (dot < -1.0f ? -1.0f : (dot == dot ? dot : 0.0f));
    const auto angle = static_cast<int32_t>(std::acos(dot) * 57.295776f);
    channel->cardioidAngle = angle < 0 ? 0 : (angle > 180 ? 180 : angle);
}

void FDAudioDevice::ChannelSetLoop(int32_t* handle, int32_t kind, int32_t mode, int32_t start, int32_t end)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return;
    if (kind == FDA::kStreamType && channel->stream) {
        auto* stream = static_cast<FDA::StreamChannel*>(channel);
        stream->loopFile = mode != 1;
        stream->loopPasses = 0;
        return;
    }
    if (kind != FDA::kSampleType || channel->dataStart == nullptr)
        return;
    const int32_t block = channel->BlockBytes();
    const int32_t blocks = static_cast<int32_t>((channel->dataEnd - channel->dataStart) / block);
    const int32_t spb = channel->samplesPerBlock;
    // Sample offsets are rounded down to block starts: with 256 samples a block, a start of 1000
    // gives block 3 and an end of 5000 block 19. An end of 0 or beyond the data means the end of
    // the data. This comes after ChannelSetData, which supplies the block size and resets both
    // loop points.
    int32_t first = start / spb;
    first = first < 0 ? 0 : (first > blocks - 1 ? blocks - 1 : first);
    const int32_t last = end > 0 ? end / spb : 0;
    channel->loopStart = channel->dataStart + static_cast<int64_t>(first) * block;
    channel->loopEnd = channel->dataStart + static_cast<int64_t>(last > 0 && last < blocks ? last : blocks) * block;
    // Mode 1 is a single play, a higher mode that number of passes, and 0 an endless loop.
    channel->loop = mode != 1;
    channel->loopPasses = mode;
    channel->loopsDone = 0;
}

void FDAudioDevice::ChannelSetPosition(int32_t* handle, int32_t kind, float x, float y, float z,
                                       float squaredDistance)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || kind != FDA::kSampleType)
        return;
    channel->position[0] = x, channel->position[1] = y, channel->position[2] = z;
    // The envelope works with this distance from the caller, while the position serves for pan and
    // angle. A negative or NaN square counts as 0.
    channel->distance = std::sqrt(squaredDistance > 0 ? squaredDistance : 0.0f);
}

void FDAudioDevice::ChannelSetVelocity(int32_t* handle, int32_t kind, float x, float y, float z)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || kind != FDA::kSampleType)
        return;
    channel->velocity[0] = x, channel->velocity[1] = y, channel->velocity[2] = z;
}

void FDAudioDevice::ChannelSetRate(int32_t* handle, int32_t kind, int32_t samplesPerSecond)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || kind != FDA::kSampleType || samplesPerSecond <= 0)
        return;
    // A source of 22050 asked to play at 44100 gets 0.5. The source rate comes from
    // ChannelSetData, so call this after it.
    channel->pitch = static_cast<float>(channel->rate) / static_cast<float>(samplesPerSecond);
}

void FDAudioDevice::ChannelSetVolume(int32_t* handle, int32_t kind, float volume)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel != nullptr && FdaKind(kind))
        channel->volume = volume;
}

void FDAudioDevice::ChannelSetSamplePosition(int32_t* handle, int32_t kind, int32_t offset)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || kind != FDA::kSampleType || offset < 0 || channel->dataStart == nullptr)
        return;
    // Rounded down to a block: with 256 samples a block, offset 600 gives block 2. The end of the
    // data is accepted and ends the sample at the next mix.
    const uint8_t* cursor =
        channel->dataStart + static_cast<int64_t>(offset / channel->samplesPerBlock) * channel->BlockBytes();
    if (cursor > channel->dataEnd)
        return;
    channel->cursor = cursor;
    // Past the loop's end the loop is dropped, or FdaBeforeBlock would jump straight back to its
    // start.
    if (channel->loop && cursor >= channel->loopEnd)
        channel->loop = false;
}

int FDAudioDevice::ChannelStart(int32_t* handle, int32_t kind, int32_t offset)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    if (!FdaKind(kind))
        return 0;
    if (channel->dataStart == nullptr)
        return -1;
    // A stream's start lies in its file position; its ring plays from the start.
    const int32_t blocks = channel->stream || offset <= 0 ? 0 : offset / channel->samplesPerBlock;
    // The cursor is set before the state, because the mixer may read it as soon as the state says
    // playing.
    channel->cursor = channel->dataStart + static_cast<int64_t>(blocks) * channel->BlockBytes();
    // A stream waits until FdaFillHalf has filled its first half and set it playing.
    channel->state = kind == FDA::kStreamType ? FDA::kStreamWaiting : FDA::kPlaying;
    return 0;
}

int FDAudioDevice::ChannelStatus(int32_t* handle, int32_t kind)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    if (!FdaKind(kind))
        return 1;
    return channel->state.load() != FDA::kIdle ? 1 : 0;
}

void FDAudioDevice::ChannelStop(int32_t* handle, int32_t kind)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !FdaKind(kind) || channel->state.load() == FDA::kIdle)
        return;
    // A request only: FdaBeforeBlock makes the channel idle while mixing. A sample ends at the
    // next block, a stream when its filled halves have played.
    channel->state = kind == FDA::kStreamType ? FDA::kStreamStopping : FDA::kSampleStopping;
}

int FDAudioDevice::ChannelGetMSPosition(int32_t* handle, int32_t kind)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    if (!FdaKind(kind))
        return 0;
    // Blocks played times the length of one. Repeats add up, so a looped sample can report more
    // than ChannelGetMSLength.
    return static_cast<int>(static_cast<float>(channel->bytesPlayed / channel->PacketBytes()) * FDA::kBlockMs);
}

int FDAudioDevice::ChannelGetBytePosition(int32_t* handle, int32_t kind)
{
    if (handle == nullptr || *handle == -1 || (*handle == -2 && kind == 0))
        return -1;
    return 0;
}

int FDAudioDevice::ChannelGetMSLength(int32_t* handle, int32_t kind)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !FdaKind(kind))
        return -1;
    return static_cast<int>(static_cast<float>(channel->dataLength / channel->BlockBytes()) * FDA::kBlockMs);
}

int FDAudioDevice::ChannelPause(int32_t* handle, int32_t kind)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    // The cursor is not touched, so ChannelResume continues at the same block.
    if (FdaKind(kind) && channel->state.load() > 2)
        channel->state = FDA::kPaused;
    return 0;
}

int FDAudioDevice::ChannelResume(int32_t* handle, int32_t kind)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr)
        return -1;
    if (FdaKind(kind) && channel->state.load() == FDA::kPaused)
        channel->state = FDA::kPlaying;
    return 0;
}

void FDAudioDevice::ChannelSetObstruction(int32_t*, int32_t, float) {}
float FDAudioDevice::ChannelGetObstruction(int32_t* handle, int32_t) { return Lookup(handle) != nullptr ? 0.0f : -1.0f; }
void FDAudioDevice::ChannelSetOcclusion(int32_t*, int32_t, float) {}
float FDAudioDevice::ChannelGetOcclusion(int32_t* handle, int32_t) { return Lookup(handle) != nullptr ? 0.0f : -1.0f; }
void FDAudioDevice::ChannelSetPan(int32_t*, int32_t, float) {}
void FDAudioDevice::ChannelSetUserData(int32_t*, int32_t, uint32_t, int32_t) {}
void FDAudioDevice::ChannelGetUserData(int32_t*, int32_t, uint32_t, int32_t*) {}

void FDAudioDevice::ChannelSetEnvelope(int32_t* handle, int32_t kind, const SoundParams::EnvelopePoint* points,
                                       int32_t count)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || kind != FDA::kSampleType)
        return;
    // The array is not copied and must outlive its use by the mixer. Its points have to be in
    // order of rising distance, as internalCalcVolume stops at the first one that is far enough.
    channel->envelope = points;
    channel->envelopeCount = points != nullptr && count > 0 ? count : 0;
}

void FDAudioDevice::ChannelSetEffects(int32_t* handle, int32_t kind, const SoundParams::EffectContainer& e)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !FdaKind(kind))
        return;
    // Starting from a fresh effect also restarts its counter. Frequencies become line numbers
    // here, so the mixer need not convert them for each block.
    fqEffect effect;
    effect.filterLow = fqFreqToLine(e.filterMinFreq);
    effect.filterHigh = fqFreqToLine(e.filterMaxFreq);
    effect.toneLow = fqFreqToLine(e.toneMinFreq);
    effect.toneHigh = fqFreqToLine(e.toneMaxFreq);
    effect.toneDuration = static_cast<uint32_t>(e.toneDuration);
    effect.toneMute = static_cast<uint32_t>(e.toneMute);
    effect.toneSteps = static_cast<uint32_t>(e.toneCount);
    effect.breakRate = static_cast<uint32_t>(e.breakMaxRate);
    effect.breakLength = static_cast<uint32_t>(e.breakMaxDur);
    effect.noiseRate = static_cast<uint32_t>(e.noiseMaxRate);
    effect.noiseLength = static_cast<uint32_t>(e.noiseMaxDur);
    effect.scaleLevel = e.scaleLevel;
    effect.noiseLevel = e.noiseLevel;
    effect.toneLevel = e.toneLevel;
    effect.limiterLevel = e.limiterLevel;
    effect.pitchShift = e.pitchShift;
    channel->effect = effect;
    channel->effects = true;
}

void FDAudioDevice::ChannelSetCardiod(int32_t* handle, int32_t kind, float strength, int32_t lowFrequency,
                                      int32_t highFrequency)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !FdaKind(kind))
        return;
    channel->cardioid = true;
    channel->cardioidStrength = strength;
    // Bands above 9 are clipped in internalCalcShipCardiod. The angle it uses comes from
    // ChannelSetOrientation, so that has to be called as well.
    channel->cardioidLow = static_cast<uint32_t>(fqFreqToEQBand(lowFrequency));
    channel->cardioidHigh = static_cast<uint32_t>(fqFreqToEQBand(highFrequency));
}

void FDAudioDevice::ChannelSetDopplerFactor(int32_t* handle, int32_t kind, float factor)
{
    FDA::Channel* channel = Lookup(handle);
    if (channel == nullptr || !(factor >= 0.0f && factor <= 2.0f))
        return;
    if (kind == FDA::kSampleType)
        channel->doppler = factor;
}

int32_t FDAudioDevice::ResampledPCMSize(int32_t targetRate, int32_t sourceRate, void* wave)
{
    const auto* image = static_cast<const uint8_t*>(wave);
    // A source rate below the target would make k 0 and the divisions below fail, so it is
    // refused.
    if (image == nullptr || std::memcmp(image + 8, "WAVE", 4) != 0 || targetRate <= 0 || sourceRate < targetRate)
        return -1;
    const int32_t k = sourceRate / targetRate;
    const uint32_t riff = FdaReadU32(image + 4);
    const uint32_t data = FdaReadU32(image + 40);
    // Rounded up to an even count, as samples are 16-bit words: 501 becomes 502.
    const uint32_t halved = (data / static_cast<uint32_t>(k) + 1) & ~1u;
    // The RIFF size leaves out the first 8 bytes. With data 1000, RIFF 1036 and a ratio of 2, the
    // result is 1036 + 500 - 1000 + 8 = 544: the 44-byte header and 500 bytes.
    const int64_t size = static_cast<int64_t>(riff) + halved - data + 8;
    return static_cast<int32_t>((size + 1) & ~int64_t(1));
}

// The destination must hold at least ResampledPCMSize bytes. Both methods expect the data size at
// offset 40 and the samples from 44, so the header must have the plain 44-byte form.
int FDAudioDevice::ResamplePCM(void* destination, int32_t targetRate, void* source, int32_t sourceRate)
{
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    if (out == nullptr || in == nullptr || std::memcmp(in + 8, "WAVE", 4) != 0 || targetRate <= 0 ||
        sourceRate < targetRate)
        return -1;
    const int32_t k = sourceRate / targetRate;
    const uint32_t riff = FdaReadU32(in + 4);
    const uint32_t data = FdaReadU32(in + 40);
    const uint32_t halved = (data / static_cast<uint32_t>(k) + 1) & ~1u;
    std::memcpy(out, in, 44);
    FdaWriteU32(out + 4, riff - data + halved);
    FdaWriteU32(out + 40, halved);
    // One word for every four source bytes: a halving whatever the ratio.
    uint32_t from = 0;
    for (uint32_t to = 0; to + 2 <= halved && from + 2 <= data; to += 2, from += 4)
        std::memcpy(out + 44 + to, in + 44 + from, 2);
    // Bytes of chunks behind the data: RIFF 1100 and data 1000 leave 64. The comparison keeps the
    // unsigned subtraction from wrapping.
    const uint32_t after = riff > data + 36 ? riff - data - 36 : 0;
    const uint32_t reached = from < data ? from : data;
    std::memcpy(out + 44 + halved, in + 44 + reached, after);
    return 0;
}

void* FDAudioDevice::PlayRawWAVE(const char*, int, int) { return nullptr; }
void FDAudioDevice::StopRawWAVE(void*) {}
int FDAudioDevice::GetPreference(void*, void*) { return -1; }
int FDAudioDevice::SetPreference(void*, void*) { return -1; }
