// DirectSound 8: the wave format, the buffer and 3D records, the interfaces the sound engine and
// the movie player call, and the two creation entry points. The interfaces are abstract classes
// with the Windows operations in their Windows order.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"

// ---- Wave format -------------------------------------------------------------------------------

#pragma pack(push, 1)
struct WAVEFORMATEX {
    // The fields add up to 18 bytes. The one-byte packing is what keeps that size, as the DWORDs'
    // 4-byte alignment would otherwise round the struct up to 20.
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    // For PCM this is nSamplesPerSec * nBlockAlign: 44100 Hz stereo at 16 bits gives 44100 * 4 =
    // 176400.
    DWORD nAvgBytesPerSec;
    // For PCM this is nChannels * wBitsPerSample / 8, so 2 * 16 / 8 = 4 bytes for one stereo
    // frame. Offsets and sizes in a buffer should be multiples of it, or channels and sample
    // halves get swapped.
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Counts extra format bytes that follow the struct, not the struct's own size; plain PCM has
    // none.
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;
#define WAVE_FORMAT_PCM 1

// ---- Results and flags -------------------------------------------------------------------------

#define DS_OK ((HRESULT)0)
#define DSERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DSERR_OUTOFMEMORY ((HRESULT)0x8007000E)
#ifndef E_NOTIMPL
// Guarded because another header may already define the name.
#define E_NOTIMPL ((HRESULT)0x80004001)
#endif

#define DSSCL_NORMAL 1
#define DSSCL_PRIORITY 2

#define DSCAPS_PRIMARYMONO 0x00000001
#define DSCAPS_PRIMARYSTEREO 0x00000002
#define DSCAPS_PRIMARY8BIT 0x00000004
#define DSCAPS_PRIMARY16BIT 0x00000008
#define DSCAPS_CONTINUOUSRATE 0x00000010
#define DSCAPS_EMULDRIVER 0x00000020
#define DSCAPS_CERTIFIED 0x00000040
// The secondary bits are the primary ones shifted left by 8: DSCAPS_PRIMARY16BIT 0x008 becomes
// DSCAPS_SECONDARY16BIT 0x800.
#define DSCAPS_SECONDARYMONO 0x00000100
#define DSCAPS_SECONDARYSTEREO 0x00000200
#define DSCAPS_SECONDARY8BIT 0x00000400
#define DSCAPS_SECONDARY16BIT 0x00000800

#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_LOCHARDWARE 0x00000004
#define DSBCAPS_LOCSOFTWARE 0x00000008
#define DSBCAPS_CTRL3D 0x00000010
// The control flags are chosen when the buffer is created; a buffer made without the matching flag
// refuses SetFrequency, SetPan or SetVolume later.
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000

#define DSBPLAY_LOOPING 0x00000001
// With this flag Lock ignores its offset argument, and with DSBLOCK_ENTIREBUFFER it ignores its
// byte count.
#define DSBLOCK_FROMWRITECURSOR 0x00000001
#define DSBLOCK_ENTIREBUFFER 0x00000002
// The status is a set of bits: a looping buffer that plays reports 0x1 | 0x4 = 0x5, so test with a
// mask and not with equality.
#define DSBSTATUS_PLAYING 0x00000001
#define DSBSTATUS_BUFFERLOST 0x00000002
#define DSBSTATUS_LOOPING 0x00000004
// Stands in dwOffset for "when the buffer stops" and is no byte position, so a range check on
// offsets must let it through.
#define DSBPN_OFFSETSTOP 0xFFFFFFFF

// Volume is in hundredths of a decibel and can only attenuate: 0 is full level, and -600 is -6 dB,
// about half the amplitude. A linear volume must go through a logarithm first.
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
// Pan uses the same unit and attenuates the opposite side: a negative value lowers the right
// channel, a positive one the left.
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000

#define DS3D_IMMEDIATE 0x00000000
// Stores a 3D change without applying it, so that several changes take effect together at
// CommitDeferredSettings.
#define DS3D_DEFERRED 0x00000001
#define DS3DMODE_NORMAL 0x00000000
#define DS3DMODE_HEADRELATIVE 0x00000001
#define DS3DMODE_DISABLE 0x00000002

// ---- Records -----------------------------------------------------------------------------------

struct DSCAPS {
    // The caller sets this to the struct's size before GetCaps, as the callee uses it to recognize
    // the record.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMinSecondarySampleRate;
    DWORD dwMaxSecondarySampleRate;
    DWORD dwPrimaryBuffers;
    DWORD dwMaxHwMixingAllBuffers;
    DWORD dwMaxHwMixingStaticBuffers;
    DWORD dwMaxHwMixingStreamingBuffers;
    DWORD dwFreeHwMixingAllBuffers;
    DWORD dwFreeHwMixingStaticBuffers;
    DWORD dwFreeHwMixingStreamingBuffers;
    DWORD dwMaxHw3DAllBuffers;
    DWORD dwMaxHw3DStaticBuffers;
    DWORD dwMaxHw3DStreamingBuffers;
    DWORD dwFreeHw3DAllBuffers;
    DWORD dwFreeHw3DStaticBuffers;
    DWORD dwFreeHw3DStreamingBuffers;
    DWORD dwTotalHwMemBytes;
    DWORD dwFreeHwMemBytes;
    DWORD dwMaxContigFreeHwMemBytes;
    DWORD dwUnlockTransferRateHwBuffers;
    DWORD dwPlayCpuOverheadSwBuffers;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
static_assert(sizeof(DSCAPS) == 96, "DSCAPS is 96 bytes");
typedef DSCAPS* LPDSCAPS;

struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};
static_assert(sizeof(DSBCAPS) == 20, "DSBCAPS is 20 bytes");
typedef DSBCAPS* LPDSBCAPS;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    // Null for a primary buffer, whose dwBufferBytes is 0 too; its format is set afterwards with
    // SetFormat.
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct DSBPOSITIONNOTIFY {
    DWORD dwOffset;
    HANDLE hEventNotify;
};
typedef DSBPOSITIONNOTIFY* LPDSBPOSITIONNOTIFY;
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

struct DSEFFECTDESC {
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidDSFXClass;
    // Pointer-sized, so this record grows in a 64-bit build.
    DWORD_PTR dwReserved1;
    DWORD_PTR dwReserved2;
};
typedef DSEFFECTDESC* LPDSEFFECTDESC;

struct D3DVECTOR {
    float x;
    float y;
    float z;
};
typedef D3DVECTOR* LPD3DVECTOR;

struct DS3DBUFFER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    DWORD dwInsideConeAngle;
    DWORD dwOutsideConeAngle;
    D3DVECTOR vConeOrientation;
    LONG lConeOutsideVolume;
    float flMinDistance;
    float flMaxDistance;
    DWORD dwMode;
};
// The listener record is 64 bytes as well, so dwSize can't tell the two apart; passing the right
// type is up to the caller.
static_assert(sizeof(DS3DBUFFER) == 64, "DS3DBUFFER is 64 bytes");
typedef DS3DBUFFER* LPDS3DBUFFER;
typedef const DS3DBUFFER* LPCDS3DBUFFER;

struct DS3DLISTENER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    D3DVECTOR vOrientFront;
    D3DVECTOR vOrientTop;
    float flDistanceFactor;
    float flRolloffFactor;
    float flDopplerFactor;
};
static_assert(sizeof(DS3DLISTENER) == 64, "DS3DLISTENER is 64 bytes");
typedef DS3DLISTENER* LPDS3DLISTENER;
typedef const DS3DLISTENER* LPCDS3DLISTENER;

// ---- Interface identifiers ---------------------------------------------------------------------

extern const IID IID_IDirectSound;
extern const IID IID_IDirectSound8;
extern const IID IID_IDirectSoundBuffer;
extern const IID IID_IDirectSoundBuffer8;
extern const IID IID_IDirectSoundNotify;
extern const IID IID_IDirectSound3DBuffer;
extern const IID IID_IDirectSound3DListener;

// ---- Interfaces --------------------------------------------------------------------------------

struct IDirectSoundBuffer;
// Named before the interface's definition because IDirectSound's methods take and return buffer
// pointers.
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound {
    // The three reference operations are declared in each root interface instead of coming from a
    // shared base. The interfaces are unrelated C++ types, so QueryInterface is the way from a
    // buffer to its 3D or notification interface; a cast would pick the wrong method table.
    virtual HRESULT QueryInterface(REFIID interfaceId, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) = 0;
    virtual HRESULT GetCaps(LPDSCAPS caps) = 0;
    virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER source, LPDIRECTSOUNDBUFFER* out) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT Compact() = 0;
    virtual HRESULT GetSpeakerConfig(LPDWORD config) = 0;
    virtual HRESULT SetSpeakerConfig(DWORD config) = 0;
    virtual HRESULT Initialize(const GUID* device) = 0;

protected:
    // Protected, so a delete through the interface doesn't compile and Release stays the way to
    // give an object up.
    virtual ~IDirectSound() = default;
};
// Only another name for the same type, unlike IDirectSoundBuffer8, which is a derived interface
// with added operations.
typedef IDirectSound IDirectSound8;
typedef IDirectSound* LPDIRECTSOUND;
typedef IDirectSound8* LPDIRECTSOUND8;

struct IDirectSoundBuffer {
    virtual HRESULT QueryInterface(REFIID interfaceId, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetCaps(LPDSBCAPS caps) = 0;
    virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
    virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) = 0;
    virtual HRESULT GetVolume(LPLONG volume) = 0;
    virtual HRESULT GetPan(LPLONG pan) = 0;
    virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    virtual HRESULT Initialize(LPDIRECTSOUND device, LPCDSBUFFERDESC desc) = 0;
    // A range that runs past the end wraps and comes back in two parts: with 1000 bytes, offset
    // 800 and length 400 give 200 bytes at ptr1 and 200 at ptr2, from the buffer's start. A range
    // that doesn't wrap leaves ptr2 null and bytes2 zero.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, LPDWORD bytes1, LPVOID* ptr2, LPDWORD bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT Stop() = 0;
    // Takes the pointers that Lock returned, with the byte counts really written to each part.
    virtual HRESULT Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2) = 0;
    // Brings back the memory of a lost buffer but not its sound, so the samples must be written
    // again.
    virtual HRESULT Restore() = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

struct IDirectSoundBuffer8 : IDirectSoundBuffer {
    // CreateSoundBuffer returns the base interface, so a caller needs QueryInterface with
    // IID_IDirectSoundBuffer8 to reach this.
    virtual HRESULT SetFX(DWORD count, LPDSEFFECTDESC effects, LPDWORD results) = 0;
    virtual HRESULT AcquireResources(DWORD flags, DWORD count, LPDWORD results) = 0;
    virtual HRESULT GetObjectInPath(REFGUID object, DWORD index, REFGUID interfaceId, LPVOID* out) = 0;

protected:
    ~IDirectSoundBuffer8() override = default;
};
typedef IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;

struct IDirectSoundNotify {
    virtual HRESULT QueryInterface(REFIID interfaceId, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Replaces the whole set of positions and has to be called while the buffer is stopped.
    virtual HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;

protected:
    virtual ~IDirectSoundNotify() = default;
};
typedef IDirectSoundNotify* LPDIRECTSOUNDNOTIFY;

struct IDirectSound3DBuffer {
    virtual HRESULT QueryInterface(REFIID interfaceId, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetAllParameters(LPDS3DBUFFER params) = 0;
    virtual HRESULT GetConeAngles(LPDWORD inside, LPDWORD outside) = 0;
    virtual HRESULT GetConeOrientation(D3DVECTOR* orientation) = 0;
    virtual HRESULT GetConeOutsideVolume(LPLONG volume) = 0;
    virtual HRESULT GetMaxDistance(float* distance) = 0;
    virtual HRESULT GetMinDistance(float* distance) = 0;
    virtual HRESULT GetMode(LPDWORD mode) = 0;
    virtual HRESULT GetPosition(D3DVECTOR* position) = 0;
    virtual HRESULT GetVelocity(D3DVECTOR* velocity) = 0;
    // Here and in the other setters, apply takes DS3D_IMMEDIATE or DS3D_DEFERRED.
    virtual HRESULT SetAllParameters(LPCDS3DBUFFER params, DWORD apply) = 0;
    virtual HRESULT SetConeAngles(DWORD inside, DWORD outside, DWORD apply) = 0;
    virtual HRESULT SetConeOrientation(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT SetConeOutsideVolume(LONG volume, DWORD apply) = 0;
    virtual HRESULT SetMaxDistance(float distance, DWORD apply) = 0;
    virtual HRESULT SetMinDistance(float distance, DWORD apply) = 0;
    virtual HRESULT SetMode(DWORD mode, DWORD apply) = 0;
    virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT SetVelocity(float x, float y, float z, DWORD apply) = 0;

protected:
    virtual ~IDirectSound3DBuffer() = default;
};
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;

struct IDirectSound3DListener {
    virtual HRESULT QueryInterface(REFIID interfaceId, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetAllParameters(LPDS3DLISTENER params) = 0;
    virtual HRESULT GetDistanceFactor(float* factor) = 0;
    virtual HRESULT GetDopplerFactor(float* factor) = 0;
    virtual HRESULT GetOrientation(D3DVECTOR* front, D3DVECTOR* top) = 0;
    virtual HRESULT GetPosition(D3DVECTOR* position) = 0;
    virtual HRESULT GetRolloffFactor(float* factor) = 0;
    virtual HRESULT GetVelocity(D3DVECTOR* velocity) = 0;
    virtual HRESULT SetAllParameters(LPCDS3DLISTENER params, DWORD apply) = 0;
    virtual HRESULT SetDistanceFactor(float factor, DWORD apply) = 0;
    virtual HRESULT SetDopplerFactor(float factor, DWORD apply) = 0;
    // The front and top vectors are given together because they define one rotation and should be
    // at right angles to each other.
    virtual HRESULT SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ,
                                   DWORD apply) = 0;
    virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT SetRolloffFactor(float factor, DWORD apply) = 0;
    virtual HRESULT SetVelocity(float x, float y, float z, DWORD apply) = 0;
    // Applies the deferred settings of the listener and of the 3D buffers in one step, which
    // spares a recalculation for each change.
    virtual HRESULT CommitDeferredSettings() = 0;

protected:
    virtual ~IDirectSound3DListener() = default;
};
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;

// ---- Entry points ------------------------------------------------------------------------------

// The one device of the process: built by the first call, an added reference afterwards.
HRESULT DirectSoundCreate(const GUID* device, LPDIRECTSOUND* out, LPUNKNOWN outer = nullptr);
// Returns the same pointer type as DirectSoundCreate, as IDirectSound8 is a typedef. Each
// successful call hands out a reference, so each needs its own Release.
HRESULT DirectSoundCreate8(const GUID* device, LPDIRECTSOUND8* out, LPUNKNOWN outer = nullptr);
