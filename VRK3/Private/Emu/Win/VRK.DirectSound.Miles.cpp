#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound3D.h"
#include "VRK3/Private/VRK.Error.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

const IID IID_IDirectSound = {0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSound8 = {0xC50A7E93, 0xF395, 0x4834, {0x9E, 0xF6, 0x7F, 0xA9, 0x9D, 0xE5, 0x09, 0x66}};
const IID IID_IDirectSoundBuffer = {0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSoundBuffer8 = {0x6825A449, 0x7524, 0x4D82, {0x92, 0x0F, 0x50, 0xE3, 0x6A, 0xB3, 0xAB, 0x1E}};
const IID IID_IDirectSoundNotify = {0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};
const IID IID_IDirectSound3DBuffer = {0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSound3DListener = {0x279AFA84, 0x4981, 0x11CE,
                                        {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

float gAmbientVolumeLimit = 1.0f;
IDirectSound_Mac* s_IDirectSound_Mac = nullptr;

HDIGDRIVER IDirectSound_Mac::s_DigitalDriver = nullptr;
std::vector<HSAMPLE> IDirectSound_Mac::s_SampleHandleBank;
IDirectSoundBuffer_Mac* IDirectSound_Mac::s_SoundBuffers[IDirectSound_Mac::kMaxBuffers] = {};
float IDirectSound_Mac::s_MasterVolumeMultiplier = 1.0f;

namespace {

constexpr const char* kFatalKey = "kErrFatalErrorNotCaught";

// The stored gain multiplier of a pan value, computed in double as the value is linear.
float PanGain(LONG towards) { return static_cast<float>((10000.0 - std::fabs(static_cast<double>(towards))) / 10000.0); }

bool AnyRegisteredBufferHas3DPart()
{
    for (IDirectSoundBuffer_Mac* buffer : IDirectSound_Mac::s_SoundBuffers) {
        if (buffer != nullptr && buffer->MacGet3DBuffer() != nullptr)
            return true;
    }
    return false;
}

}  // namespace

// ---- Entry points ------------------------------------------------------------------------------

HRESULT DirectSoundCreate(const GUID*, LPDIRECTSOUND* out, LPUNKNOWN)
{
    if (s_IDirectSound_Mac != nullptr) {
        s_IDirectSound_Mac->AddRef();
    } else {
        s_IDirectSound_Mac = new IDirectSound_Mac();
    }
    if (out != nullptr)
        *out = s_IDirectSound_Mac;
    return DS_OK;
}

HRESULT DirectSoundCreate8(const GUID* device, LPDIRECTSOUND8* out, LPUNKNOWN outer)
{
    DirectSoundCreate(device, out, outer);
    return DS_OK;
}

// ---- Device ------------------------------------------------------------------------------------

IDirectSound_Mac::IDirectSound_Mac()
{
    static std::once_flag started;
    std::call_once(started, [] { AIL_startup(); });
    s_DigitalDriver = AIL_open_generic_digital_driver(44100, 16, 2, 0, nullptr);
    if (s_DigitalDriver == nullptr) {
        // Not reported: the bank stays empty and every Play says so.
        AIL_last_error();
        return;
    }
    while (static_cast<S32>(s_SampleHandleBank.size()) < AIL_get_preference(DIG_SAMPLE_HANDLES)) {
        HSAMPLE sample = AIL_allocate_sample_handle(s_DigitalDriver);
        if (sample == nullptr)
            break;
        s_SampleHandleBank.push_back(sample);
    }
}

IDirectSound_Mac::~IDirectSound_Mac()
{
    // Buffers that outlive the device let go of their handles first: a released handle must not
    // be reached through an old buffer.
    for (IDirectSoundBuffer_Mac* buffer : s_SoundBuffers) {
        if (buffer != nullptr && buffer->MacSample() != nullptr) {
            AIL_end_sample(buffer->MacSample());
            buffer->MacUnbind(buffer->MacSample());
        }
    }
    for (HSAMPLE sample : s_SampleHandleBank)
        AIL_release_sample_handle(sample);
    s_SampleHandleBank.clear();
    AIL_close_digital_driver(s_DigitalDriver);
    s_DigitalDriver = nullptr;
    if (mListener != nullptr)
        mListener->MacSetDirectSound(nullptr);
    mListener = nullptr;
    if (s_IDirectSound_Mac == this)
        s_IDirectSound_Mac = nullptr;
}

HRESULT IDirectSound_Mac::QueryInterface(REFIID, void** out)
{
    if (out != nullptr)
        *out = nullptr;
    return E_NOINTERFACE;
}

ULONG IDirectSound_Mac::AddRef() { return IUnknown_Mac::AddRef(); }
ULONG IDirectSound_Mac::Release() { return IUnknown_Mac::Release(); }

bool IDirectSound_Mac::HasFreeEntry()
{
    for (IDirectSoundBuffer_Mac* entry : s_SoundBuffers) {
        if (entry == nullptr)
            return true;
    }
    return false;
}

bool IDirectSound_Mac::Register(IDirectSoundBuffer_Mac* buffer)
{
    for (IDirectSoundBuffer_Mac*& entry : s_SoundBuffers) {
        if (entry == nullptr) {
            entry = buffer;
            return true;
        }
    }
    return false;
}

HRESULT IDirectSound_Mac::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN)
{
    if (desc == nullptr || out == nullptr)
        return DSERR_INVALIDPARAM;
    // A full registry refuses before anything is built.
    if (!HasFreeEntry()) {
        *out = nullptr;
        return DSERR_OUTOFMEMORY;
    }
    IDirectSoundBuffer_Mac* buffer = new IDirectSoundBuffer_Mac(desc->dwBufferBytes, desc->dwFlags, desc->lpwfxFormat);
    Register(buffer);
    *out = buffer;
    return DS_OK;
}

HRESULT IDirectSound_Mac::GetCaps(LPDSCAPS caps)
{
    if (caps == nullptr)
        return DSERR_INVALIDPARAM;
    const DWORD size = caps->dwSize;
    std::memset(caps, 0, sizeof(DSCAPS));
    caps->dwSize = size;
    caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT | DSCAPS_PRIMARY16BIT |
                    DSCAPS_CONTINUOUSRATE | DSCAPS_EMULDRIVER | DSCAPS_CERTIFIED | DSCAPS_SECONDARYMONO |
                    DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
    caps->dwMinSecondarySampleRate = 8000;
    caps->dwMaxSecondarySampleRate = 48000;
    caps->dwPrimaryBuffers = 1;
    const DWORD handles = static_cast<DWORD>(s_SampleHandleBank.size());
    caps->dwMaxHwMixingAllBuffers = handles;
    caps->dwMaxHwMixingStaticBuffers = handles;
    caps->dwMaxHwMixingStreamingBuffers = handles;
    const DWORD free = MacGetNumFreeSndChannels();
    caps->dwFreeHwMixingAllBuffers = free;
    caps->dwFreeHwMixingStaticBuffers = free;
    caps->dwFreeHwMixingStreamingBuffers = free;
    return DS_OK;
}

HRESULT IDirectSound_Mac::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER source, LPDIRECTSOUNDBUFFER* out)
{
    auto* original = static_cast<IDirectSoundBuffer_Mac*>(static_cast<IDirectSoundBuffer8*>(source));
    if (source == nullptr || out == nullptr || original->MacKind() != IDirectSoundBuffer_Mac::kStatic)
        return DSERR_INVALIDPARAM;
    if (!HasFreeEntry()) {
        *out = nullptr;
        return DSERR_OUTOFMEMORY;
    }
    IDirectSoundBuffer_Mac* copy = new IDirectSoundBuffer_Mac(original);
    Register(copy);
    *out = copy;
    copy->AddRef();
    original->AddRef();
    return DS_OK;
}

HRESULT IDirectSound_Mac::SetCooperativeLevel(HWND, DWORD) { return DS_OK; }
HRESULT IDirectSound_Mac::Compact() { return DS_OK; }
HRESULT IDirectSound_Mac::GetSpeakerConfig(LPDWORD) { return DS_OK; }
HRESULT IDirectSound_Mac::SetSpeakerConfig(DWORD) { return DS_OK; }
HRESULT IDirectSound_Mac::Initialize(const GUID*) { return DS_OK; }

IDirectSound3DListener_Mac* IDirectSound_Mac::MacGet3DListener()
{
    if (mListener == nullptr) {
        mListener = new IDirectSound3DListener_Mac();
        mListener->MacSetDirectSound(this);
    }
    return mListener;
}

void IDirectSound_Mac::MacForgetListener(IDirectSound3DListener_Mac* listener)
{
    if (mListener == listener)
        mListener = nullptr;
}

IDirectSoundBuffer_Mac* IDirectSound_Mac::MacGetSoundBuffer(int index)
{
    return index >= 0 && index < kMaxBuffers ? s_SoundBuffers[index] : nullptr;
}

DWORD IDirectSound_Mac::MacGetNumFreeSndChannels()
{
    DWORD free = 0;
    for (HSAMPLE sample : s_SampleHandleBank) {
        if (AIL_sample_status(sample) == SMP_DONE)
            ++free;
    }
    return free;
}

// ---- Buffer ------------------------------------------------------------------------------------

IDirectSoundBuffer_Mac::IDirectSoundBuffer_Mac(DWORD bytes, DWORD flags, LPCWAVEFORMATEX format)
{
    if (flags & DSBCAPS_PRIMARYBUFFER) {
        mKind = kPrimary;
        return;
    }
    if (bytes == 0)
        VRK::ErrorDie(kFatalKey, "IDirectSoundBuffer_Mac: zero inBufferSize");
    if (format == nullptr)
        VRK::ErrorDie(kFatalKey, "IDirectSoundBuffer_Mac: NULL inWaveFormat");
    mLength = bytes;
    const size_t rounded = (static_cast<size_t>(bytes) + 1) & ~size_t(1);
    mData = new uint8_t[rounded]();
    std::memcpy(&mFormat, format, sizeof(WAVEFORMATEX));
    MacInitSoundInfo();
    mKind = (flags & DSBCAPS_STATIC) ? kStatic : kStreaming;
}

IDirectSoundBuffer_Mac::IDirectSoundBuffer_Mac(const IDirectSoundBuffer_Mac* source)
{
    if (source == nullptr)
        VRK::ErrorDie(kFatalKey, "NULL inIDirectSoundBuffer_Mac");
    const size_t rounded = (static_cast<size_t>(source->mLength) + 1) & ~size_t(1);
    mData = new uint8_t[rounded]();
    if (source->mData != nullptr)
        std::memcpy(mData, source->mData, source->mLength);
    mLength = source->mLength;
    mKind = source->mKind;
    mWriteAhead = source->mWriteAhead;
    mVolume = source->mVolume;
    mFrequency = source->mFrequency;
    mPan = source->mPan;
    mLeftMultiplier = source->mLeftMultiplier;
    mRightMultiplier = source->mRightMultiplier;
    mDistanceMultiplier = source->mDistanceMultiplier;
    mFormat = source->mFormat;
    mLooping = source->mLooping;
}

void IDirectSoundBuffer_Mac::MacInitSoundInfo()
{
    // Below 8 bits the write-ahead below would divide by zero; such data is not playable anyway.
    if (mFormat.wFormatTag != WAVE_FORMAT_PCM || mFormat.wBitsPerSample < 8)
        VRK::ErrorDie(kFatalKey, "Invalid wave format");
    mFrequency = mFormat.nSamplesPerSec;
    const DWORD bytesPerSample = mFormat.wBitsPerSample / 8u;
    mWriteAhead = ((mFormat.nSamplesPerSec / bytesPerSample) * mFormat.nChannels / 1000u) * 20u;
}

IDirectSoundBuffer_Mac::~IDirectSoundBuffer_Mac()
{
    for (IDirectSoundBuffer_Mac*& entry : IDirectSound_Mac::s_SoundBuffers) {
        if (entry == this) {
            entry = nullptr;
            break;
        }
    }
    if (!AnyRegisteredBufferHas3DPart())
        gAmbientVolumeLimit = 1.0f;
    if (mKind != kPrimary) {
        MacStop(true);
        delete[] mData;
        mData = nullptr;
    }
    if (mNotifier != nullptr) {
        IDirectSoundNotify_Mac* notifier = mNotifier;
        notifier->MacClearOwner();
        mNotifier = nullptr;
        notifier->Release();  // the buffer's hold, taken when it made the notifier
    }
    if (m3DBuffer != nullptr)
        m3DBuffer->MacSetBuffer(nullptr);
    m3DBuffer = nullptr;
}

HRESULT IDirectSoundBuffer_Mac::QueryInterface(REFIID interfaceId, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (IsEqualGUID(interfaceId, IID_IDirectSound3DBuffer)) {
        *out = static_cast<IDirectSound3DBuffer*>(MacCreate3DBuffer());
        gAmbientVolumeLimit = 1.0f;
        return DS_OK;
    }
    if (IsEqualGUID(interfaceId, IID_IDirectSound3DListener)) {
        IDirectSound_Mac* device = MacGetDirectSound();
        *out = device != nullptr ? static_cast<IDirectSound3DListener*>(device->MacGet3DListener()) : nullptr;
        return device != nullptr ? DS_OK : E_NOINTERFACE;
    }
    if (IsEqualGUID(interfaceId, IID_IDirectSoundNotify)) {
        if (mNotifier == nullptr)
            mNotifier = new IDirectSoundNotify_Mac(this);
        mNotifier->AddRef();
        *out = static_cast<IDirectSoundNotify*>(mNotifier);
        return DS_OK;
    }
    if (IsEqualGUID(interfaceId, IID_IDirectSoundBuffer8)) {
        AddRef();
        *out = static_cast<IDirectSoundBuffer8*>(this);
        return DS_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG IDirectSoundBuffer_Mac::AddRef() { return IUnknown_Mac::AddRef(); }
ULONG IDirectSoundBuffer_Mac::Release() { return IUnknown_Mac::Release(); }

HRESULT IDirectSoundBuffer_Mac::GetCaps(LPDSBCAPS caps)
{
    if (caps == nullptr)
        return DSERR_INVALIDPARAM;
    caps->dwSize = sizeof(DSBCAPS);
    caps->dwFlags = 0;
    caps->dwBufferBytes = mLength;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

DWORD IDirectSoundBuffer_Mac::WriteCursor(DWORD play) const
{
    // A buffer without a block (a primary buffer) has both cursors at 0.
    if (mLength == 0)
        return 0;
    return static_cast<DWORD>((static_cast<uint64_t>(play) + mWriteAhead) % mLength);
}

HRESULT IDirectSoundBuffer_Mac::GetCurrentPosition(LPDWORD play, LPDWORD write)
{
    HSAMPLE sample = mSample.load();
    const DWORD position = sample != nullptr ? AIL_sample_position(sample) : 0;
    if (play != nullptr)
        *play = position;
    if (write != nullptr)
        *write = WriteCursor(position);
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD)
{
    if (format == nullptr || size != sizeof(WAVEFORMATEX))
        return DSERR_INVALIDPARAM;
    std::memcpy(format, &mFormat, sizeof(WAVEFORMATEX));
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::GetVolume(LPLONG volume)
{
    if (volume == nullptr)
        return DSERR_INVALIDPARAM;
    *volume = mVolume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::GetPan(LPLONG pan)
{
    if (pan == nullptr)
        return DSERR_INVALIDPARAM;
    *pan = mPan;
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::GetFrequency(LPDWORD frequency)
{
    if (frequency == nullptr)
        return DSERR_INVALIDPARAM;
    *frequency = mFrequency;
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::GetStatus(LPDWORD status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    DWORD result = 0;
    HSAMPLE sample = mSample.load();
    if (!mStopped && sample != nullptr && AIL_sample_status(sample) == SMP_PLAYING) {
        result |= DSBSTATUS_PLAYING;
        if (mLooping)
            result |= DSBSTATUS_LOOPING;
    }
    if (mData == nullptr)
        result |= DSBSTATUS_BUFFERLOST;
    *status = result;
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) { return DS_OK; }

HRESULT IDirectSoundBuffer_Mac::Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, LPDWORD bytes1, LPVOID* ptr2,
                                     LPDWORD bytes2, DWORD flags)
{
    if (bytes > mLength)
        return DSERR_INVALIDPARAM;
    if (!mLooping && offset > mLength)
        return DSERR_INVALIDPARAM;
    if (ptr1 == nullptr || bytes1 == nullptr)
        return DSERR_INVALIDPARAM;
    if (ptr2 != nullptr)
        *ptr2 = nullptr;
    if (bytes2 != nullptr)
        *bytes2 = 0;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        *ptr1 = mData;
        *bytes1 = mLength;
        return DS_OK;
    }
    if (flags & DSBLOCK_FROMWRITECURSOR)
        GetCurrentPosition(nullptr, &offset);
    if (offset > mLength) {
        // One wrap brings an offset below twice the length into the block; a larger one (which
        // the single wrap would leave outside it) is taken modulo the length.
        offset -= mLength;
        if (offset > mLength)
            offset %= mLength;
    }
    *ptr1 = mData + offset;
    const DWORD room = mLength - offset;
    if (bytes <= room) {
        *bytes1 = bytes;
    } else {
        *bytes1 = room;
        if (ptr2 != nullptr)
            *ptr2 = mData;
        if (bytes2 != nullptr)
            *bytes2 = bytes - room;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2)
{
    // A game in the background writes silence.
    if (Corvask::Corvask_AppMac::Inst().IsInactive()) {
        if (ptr1 != nullptr && bytes1 != 0)
            std::memset(ptr1, 0, bytes1);
        if (ptr2 != nullptr && bytes2 != 0)
            std::memset(ptr2, 0, bytes2);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::Play(DWORD, DWORD, DWORD flags)
{
    if (HSAMPLE bound = mSample.load()) {
        AIL_resume_sample(bound);
        return DS_OK;
    }
    mStopped = false;
    if (mKind == kPrimary)
        return DS_OK;
    HSAMPLE sample = nullptr;
    for (HSAMPLE candidate : IDirectSound_Mac::s_SampleHandleBank) {
        if (AIL_sample_status(candidate) == SMP_DONE) {
            sample = candidate;
            break;
        }
    }
    if (sample == nullptr)
        return DSERR_OUTOFMEMORY;
    // A handle whose one-shot playback has ended may still be bound to the buffer that played
    // it: that buffer lets go, so that it cannot resume, move or end this buffer's playback.
    auto* previous = static_cast<IDirectSoundBuffer_Mac*>(AIL_sample_user_data(sample, 0));
    if (previous != nullptr && previous != this) {
        for (IDirectSoundBuffer_Mac* entry : IDirectSound_Mac::s_SoundBuffers) {
            if (entry == previous) {
                previous->MacUnbind(sample);
                break;
            }
        }
    }
    mSample.store(sample);
    S32 format = DIG_F_MONO_8;
    if (mFormat.nChannels == 2 && mFormat.wBitsPerSample == 8)
        format = DIG_F_STEREO_8;
    else if (mFormat.nChannels == 2 && mFormat.wBitsPerSample == 16)
        format = DIG_F_STEREO_16;
    else if (mFormat.nChannels == 1 && mFormat.wBitsPerSample == 16)
        format = DIG_F_MONO_16;
    if (AIL_init_sample(sample, format) == 0) {
        AIL_last_error();
        return E_NOTIMPL;
    }
    AIL_set_sample_user_data(sample, 0, this);
    MacSetupNotifications();
    AIL_set_sample_playback_rate(sample, static_cast<S32>(mFormat.nSamplesPerSec));
    AIL_set_sample_address(sample, mData, mLength);
    if (AIL_sample_status(sample) == SMP_PLAYING)
        return DS_OK;
    mLooping = (flags & DSBPLAY_LOOPING) != 0;
    AIL_set_sample_loop_count(sample, mLooping ? 0 : 1);
    MacApplyVolumeAndPan();
    AIL_start_sample(sample);
    return DS_OK;
}

void IDirectSoundBuffer_Mac::MacUnbind(HSAMPLE sample)
{
    HSAMPLE expected = sample;
    mSample.compare_exchange_strong(expected, nullptr);
}

HRESULT IDirectSoundBuffer_Mac::SetCurrentPosition(DWORD position)
{
    if (HSAMPLE sample = mSample.load())
        AIL_set_sample_position(sample, position);
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::SetFormat(LPCWAVEFORMATEX format)
{
    if (format == nullptr)
        return DSERR_INVALIDPARAM;
    std::memcpy(&mFormat, format, sizeof(WAVEFORMATEX));
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::SetVolume(LONG volume)
{
    if (volume != mVolume) {
        mVolume = volume;
        MacApplyVolumeAndPan();
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::SetPan(LONG pan)
{
    if (pan == mPan)
        return DS_OK;
    mPan = pan;
    if (pan < 0) {
        mLeftMultiplier = 1.0f;
        mRightMultiplier = PanGain(pan);
    } else {
        mLeftMultiplier = PanGain(pan);
        mRightMultiplier = 1.0f;
    }
    MacApplyVolumeAndPan();
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::SetFrequency(DWORD frequency)
{
    if (HSAMPLE sample = mSample.load())
        AIL_set_sample_playback_rate(sample, static_cast<S32>(std::min<DWORD>(frequency, 0x7FFFFFFF)));
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::Stop()
{
    if (HSAMPLE sample = mSample.load())
        AIL_stop_sample(sample);
    return DS_OK;
}

HRESULT IDirectSoundBuffer_Mac::Restore() { return DS_OK; }
HRESULT IDirectSoundBuffer_Mac::SetFX(DWORD, LPDSEFFECTDESC, LPDWORD) { return DS_OK; }
HRESULT IDirectSoundBuffer_Mac::AcquireResources(DWORD, DWORD, LPDWORD) { return DS_OK; }
HRESULT IDirectSoundBuffer_Mac::GetObjectInPath(REFGUID, DWORD, REFGUID, LPVOID*) { return DS_OK; }

IDirectSound3DBuffer_Mac* IDirectSoundBuffer_Mac::MacCreate3DBuffer()
{
    if (m3DBuffer == nullptr) {
        m3DBuffer = new IDirectSound3DBuffer_Mac();
        m3DBuffer->MacSetBuffer(this);
        if (IDirectSound_Mac* device = MacGetDirectSound())
            device->MacGet3DListener();
    }
    return m3DBuffer;
}

void IDirectSoundBuffer_Mac::MacForget3DBuffer(IDirectSound3DBuffer_Mac* part)
{
    if (m3DBuffer == part)
        m3DBuffer = nullptr;
}

void IDirectSoundBuffer_Mac::MacForgetNotifier(IDirectSoundNotify_Mac* notifier)
{
    if (mNotifier == notifier)
        mNotifier = nullptr;
}

IDirectSound_Mac* IDirectSoundBuffer_Mac::MacGetDirectSound() { return s_IDirectSound_Mac; }

void IDirectSoundBuffer_Mac::MacSetPanVolumeMultipliers(float left, float right, float distance)
{
    mLeftMultiplier = left;
    mRightMultiplier = right;
    mDistanceMultiplier = distance;
    MacApplyVolumeAndPan();
}

void IDirectSoundBuffer_Mac::MacApplyVolumeAndPan()
{
    HSAMPLE sample = mSample.load();
    if (sample == nullptr)
        return;
    // 2^(volume / 1000): every -1000 (-10 dB) halves the gain.
    float g = 0.0f;
    if (mVolume >= -9899)
        g = static_cast<float>(1.0 / std::pow(10.0, (mVolume / -1000.0) * 0.3010299956639812));
    if (m3DBuffer == nullptr)
        g *= gAmbientVolumeLimit;
    g *= mDistanceMultiplier;
    const float left = IDirectSound_Mac::s_MasterVolumeMultiplier * mLeftMultiplier * g;
    const float right = IDirectSound_Mac::s_MasterVolumeMultiplier * mRightMultiplier * g;
    AIL_set_sample_volume_levels(sample, left, right);
}

void IDirectSoundBuffer_Mac::MacSetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions)
{
    mNotifications.clear();
    mStopEvent = nullptr;
    for (DWORD i = 0; positions != nullptr && i < count; ++i) {
        if (positions[i].dwOffset == DSBPN_OFFSETSTOP) {
            mStopEvent = positions[i].hEventNotify;
            break;
        }
        mNotifications.push_back(positions[i]);
    }
    if (mSample.load() != nullptr)
        MacSetupNotifications();
}

void IDirectSoundBuffer_Mac::MacSetupNotifications()
{
    HSAMPLE sample = mSample.load();
    if (sample == nullptr)
        return;
    if (mStopEvent != nullptr)
        AIL_register_EOB_callback(sample, MacMilesEOSCallback);
    else
        AIL_register_EOS_callback(sample, nullptr);
    if (!mNotifications.empty()) {
        AIL_register_ENT_callback(sample, MacMilesENTCallback);
        mBlockStep = 0;
    } else {
        AIL_register_ENT_callback(sample, nullptr);
    }
}

void IDirectSoundBuffer_Mac::MacMilesEOSCallback(HSAMPLE sample)
{
    auto* buffer = static_cast<IDirectSoundBuffer_Mac*>(AIL_sample_user_data(sample, 0));
    if (buffer != nullptr && buffer->mStopEvent != nullptr && !buffer->mLooping)
        SetEvent(buffer->mStopEvent);
}

void IDirectSoundBuffer_Mac::MacMilesENTCallback(HSAMPLE sample)
{
    auto* buffer = static_cast<IDirectSoundBuffer_Mac*>(AIL_sample_user_data(sample, 0));
    if (buffer == nullptr)
        return;
    const DWORD pos = AIL_sample_position(sample);
    if (pos != 0 && buffer->mBlockStep == 0)
        buffer->mBlockStep = pos;
    for (const DSBPOSITIONNOTIFY& entry : buffer->mNotifications) {
        if (entry.dwOffset < pos && pos - entry.dwOffset <= buffer->mBlockStep) {
            SetEvent(entry.hEventNotify);
            break;
        }
    }
}

void IDirectSoundBuffer_Mac::MacStop(bool release)
{
    HSAMPLE sample = mSample.load();
    if (!release) {
        if (sample != nullptr)
            AIL_stop_sample(sample);
        return;
    }
    if (!mStopped && sample != nullptr && AIL_sample_status(sample) == SMP_PLAYING)
        mLooping = false;
    mStopped = true;
    if (mStopEvent != nullptr)
        SetEvent(mStopEvent);
    if (sample != nullptr) {
        AIL_end_sample(sample);
        // The handle goes back to the bank: nothing of this buffer may be reached through it.
        if (AIL_sample_user_data(sample, 0) == this)
            AIL_set_sample_user_data(sample, 0, nullptr);
        mSample.store(nullptr);
    }
}

// ---- Notifier ----------------------------------------------------------------------------------

HRESULT IDirectSoundNotify_Mac::QueryInterface(REFIID interfaceId, void** out)
{
    if (out != nullptr && IsEqualGUID(interfaceId, IID_IDirectSoundNotify)) {
        AddRef();
        *out = static_cast<IDirectSoundNotify*>(this);
        return DS_OK;
    }
    return IUnknown_Mac::QueryInterface(interfaceId, out);
}

ULONG IDirectSoundNotify_Mac::AddRef() { return IUnknown_Mac::AddRef(); }
ULONG IDirectSoundNotify_Mac::Release() { return IUnknown_Mac::Release(); }

HRESULT IDirectSoundNotify_Mac::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions)
{
    if (mOwner == nullptr)
        return DSERR_INVALIDPARAM;
    mOwner->MacSetNotificationPositions(count, positions);
    return DS_OK;
}

IDirectSoundNotify_Mac::~IDirectSoundNotify_Mac()
{
    if (mOwner != nullptr)
        mOwner->MacForgetNotifier(this);
}
