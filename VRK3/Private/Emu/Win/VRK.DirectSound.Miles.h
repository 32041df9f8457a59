// DirectSound over the sound library (Compat/Miles): the device, sound buffers and position
// notifications.
//
// Ownership: the device owns the driver and the bank of sample handles; a buffer owns its sample
// block and its notification list, and borrows one bank handle while it is bound (from its first
// starting Play until it is destroyed, or until another buffer takes over a handle whose one-shot
// playback has ended). The registry points at live buffers without owning them. A buffer holds the
// initial reference of its notifier, which it gives up when it is destroyed; the 3D part and the
// listener are described in VRK.DirectSound3D.h.
//
// Threads: no lock. The sound engine's mixer thread calls GetCurrentPosition, Lock and Unlock on
// its buffer while other threads create, play and stop buffers; the library calls the
// notification callbacks on its mixer thread. Callers do not create or destroy buffers while
// other threads use them, and do not change a notification list while its buffer plays.
#pragma once

#include <atomic>
#include <vector>

#include "Compat/Miles/mss.h"
#include "VRK3/Private/Emu/Win/VRK.Unknown.h"
#include "VRK3/Public/Emu/Win/VRK.DSound.h"

class IDirectSound3DBuffer_Mac;
class IDirectSound3DListener_Mac;
class IDirectSoundBuffer_Mac;
class IDirectSoundNotify_Mac;

// Multiplies the gain of every buffer without a 3D part (1.0; nothing sets another value).
extern float gAmbientVolumeLimit;

class IDirectSound_Mac : public IDirectSound, public IUnknown_Mac {
public:
    IDirectSound_Mac();

    HRESULT QueryInterface(REFIID interfaceId, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) override;
    HRESULT GetCaps(LPDSCAPS caps) override;
    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER source, LPDIRECTSOUNDBUFFER* out) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT Compact() override;
    HRESULT GetSpeakerConfig(LPDWORD config) override;
    HRESULT SetSpeakerConfig(DWORD config) override;
    HRESULT Initialize(const GUID* device) override;
    ~IDirectSound_Mac() override;

    // The listener, built on the first call; no reference is added.
    IDirectSound3DListener_Mac* MacGet3DListener();
    // Called by a listener that is being deleted.
    void MacForgetListener(IDirectSound3DListener_Mac* listener);
    static int MacGetSoundBufferMaxCount() { return kMaxBuffers; }
    static IDirectSoundBuffer_Mac* MacGetSoundBuffer(int index);
    // Bank handles that are free to take (status done).
    static DWORD MacGetNumFreeSndChannels();

    static constexpr int kMaxBuffers = 256;
    static HDIGDRIVER s_DigitalDriver;
    static std::vector<HSAMPLE> s_SampleHandleBank;
    static IDirectSoundBuffer_Mac* s_SoundBuffers[kMaxBuffers];
    static float s_MasterVolumeMultiplier;

private:
    // The registry holds 256 buffers: a request beyond that is refused with DSERR_OUTOFMEMORY.
    static bool HasFreeEntry();
    // Enters a buffer in the first free registry entry; false when all are taken.
    static bool Register(IDirectSoundBuffer_Mac* buffer);

    IDirectSound3DListener_Mac* mListener = nullptr;
};

// The one device; null when none exists.
extern IDirectSound_Mac* s_IDirectSound_Mac;

class IDirectSoundBuffer_Mac : public IDirectSoundBuffer8, public IUnknown_Mac {
public:
    enum Kind : int32_t { kPrimary = 1, kStatic = 2, kStreaming = 3 };

    // Builds a buffer from a description's byte count, flags and format. A secondary buffer of 0
    // bytes, without a format, or with a format that is not playable PCM ends the program
    // through the fatal alert.
    IDirectSoundBuffer_Mac(DWORD bytes, DWORD flags, LPCWAVEFORMATEX format);
    // A copy of a static buffer: its own block with the source's bytes and settings.
    explicit IDirectSoundBuffer_Mac(const IDirectSoundBuffer_Mac* source);

    HRESULT QueryInterface(REFIID interfaceId, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCaps(LPDSBCAPS caps) override;
    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override;
    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override;
    HRESULT GetVolume(LPLONG volume) override;
    HRESULT GetPan(LPLONG pan) override;
    HRESULT GetFrequency(LPDWORD frequency) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Initialize(LPDIRECTSOUND device, LPCDSBUFFERDESC desc) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, LPDWORD bytes1, LPVOID* ptr2, LPDWORD bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2) override;
    HRESULT Restore() override;
    HRESULT SetFX(DWORD count, LPDSEFFECTDESC effects, LPDWORD results) override;
    HRESULT AcquireResources(DWORD flags, DWORD count, LPDWORD results) override;
    HRESULT GetObjectInPath(REFGUID object, DWORD index, REFGUID interfaceId, LPVOID* out) override;
    ~IDirectSoundBuffer_Mac() override;

    IDirectSound3DBuffer_Mac* MacCreate3DBuffer();
    IDirectSound3DBuffer_Mac* MacGet3DBuffer() const { return m3DBuffer; }
    // Called by a 3D part that is being deleted.
    void MacForget3DBuffer(IDirectSound3DBuffer_Mac* part);
    // Called by a notifier that is being deleted.
    void MacForgetNotifier(IDirectSoundNotify_Mac* notifier);
    static IDirectSound_Mac* MacGetDirectSound();
    void MacSetPanVolumeMultipliers(float left, float right, float distance);
    void MacSetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions);
    void MacStop(bool release);

    // The bound sample handle (null while none is bound).
    HSAMPLE MacSample() const { return mSample.load(); }
    // Lets go of a handle that another buffer takes over, or that the device releases.
    void MacUnbind(HSAMPLE sample);
    Kind MacKind() const { return mKind; }
    DWORD MacWriteAhead() const { return mWriteAhead; }
    const uint8_t* MacData() const { return mData; }
    float MacLeftMultiplier() const { return mLeftMultiplier; }
    float MacRightMultiplier() const { return mRightMultiplier; }
    float MacDistanceMultiplier() const { return mDistanceMultiplier; }

private:
    void MacInitSoundInfo();
    void MacApplyVolumeAndPan();
    void MacSetupNotifications();
    static void MacMilesEOSCallback(HSAMPLE sample);
    static void MacMilesENTCallback(HSAMPLE sample);
    DWORD WriteCursor(DWORD play) const;

    std::atomic<HSAMPLE> mSample{nullptr};
    Kind mKind = kPrimary;
    LONG mVolume = 0;
    DWORD mFrequency = 0;
    LONG mPan = 0;
    float mLeftMultiplier = 1.0f;
    float mRightMultiplier = 1.0f;
    float mDistanceMultiplier = 1.0f;
    bool mLooping = false;
    uint8_t* mData = nullptr;
    DWORD mLength = 0;
    WAVEFORMATEX mFormat{};
    DWORD mWriteAhead = 0;
    bool mStopped = false;
    HANDLE mStopEvent = nullptr;
    std::vector<DSBPOSITIONNOTIFY> mNotifications;
    DWORD mBlockStep = 0;
    IDirectSound3DBuffer_Mac* m3DBuffer = nullptr;
    IDirectSoundNotify_Mac* mNotifier = nullptr;
};

class IDirectSoundNotify_Mac : public IDirectSoundNotify, public IUnknown_Mac {
public:
    explicit IDirectSoundNotify_Mac(IDirectSoundBuffer_Mac* owner) : mOwner(owner) {}

    HRESULT QueryInterface(REFIID interfaceId, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override;
    ~IDirectSoundNotify_Mac() override;

    IDirectSoundBuffer_Mac* MacOwner() const { return mOwner; }
    void MacClearOwner() { mOwner = nullptr; }

private:
    IDirectSoundBuffer_Mac* mOwner;
};
