// DirectSound 3D: the 3D part of a sound buffer and the device's listener. Both keep the whole
// DirectSound 3D parameter records, but only the source position with its minimum and maximum
// distance, and the listener's position and front orientation, change what is heard: each source
// becomes a left, a right and a distance gain handed to its buffer.
//
// Lifetimes: a 3D part is made by its buffer's first IID_IDirectSound3DBuffer query and handed out
// without an added reference; the buffer points at it without a reference and never deletes it.
// When the part is deleted (its count reaching 0) it clears its owner's pointer; when the buffer
// is destroyed it clears the part's owner, and the part lives on unreached by the listener. The
// listener is made on the first request and handed out without a reference; the device points at
// it without one. When the listener is deleted it clears the device's pointer (the next request
// makes a new one); when the device goes, the listener forgets the device and its commits reach
// no buffer.
//
// Threads: no lock; callers serialise 3D calls with the creation and destruction of buffers.
#pragma once

#include "VRK3/Private/External/mtxlib/mtxlib.h"
#include "VRK3/Public/Emu/Win/VRK.DSound.h"

class IDirectSound_Mac;
class IDirectSoundBuffer_Mac;

// Left and right gains by sector of the listener's x-z plane.
struct PanTableEntry {
    float left;
    float right;
};
extern const PanTableEntry gPanTable[4];

class IDirectSound3DBuffer_Mac : public IDirectSound3DBuffer {
public:
    IDirectSound3DBuffer_Mac();

    HRESULT QueryInterface(REFIID interfaceId, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetAllParameters(LPDS3DBUFFER params) override;
    HRESULT GetConeAngles(LPDWORD inside, LPDWORD outside) override;
    HRESULT GetConeOrientation(D3DVECTOR* orientation) override;
    HRESULT GetConeOutsideVolume(LPLONG volume) override;
    HRESULT GetMaxDistance(float* distance) override;
    HRESULT GetMinDistance(float* distance) override;
    HRESULT GetMode(LPDWORD mode) override;
    HRESULT GetPosition(D3DVECTOR* position) override;
    HRESULT GetVelocity(D3DVECTOR* velocity) override;
    HRESULT SetAllParameters(LPCDS3DBUFFER params, DWORD apply) override;
    HRESULT SetConeAngles(DWORD inside, DWORD outside, DWORD apply) override;
    HRESULT SetConeOrientation(float x, float y, float z, DWORD apply) override;
    HRESULT SetConeOutsideVolume(LONG volume, DWORD apply) override;
    HRESULT SetMaxDistance(float distance, DWORD apply) override;
    HRESULT SetMinDistance(float distance, DWORD apply) override;
    HRESULT SetMode(DWORD mode, DWORD apply) override;
    HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
    HRESULT SetVelocity(float x, float y, float z, DWORD apply) override;
    ~IDirectSound3DBuffer_Mac() override;

    // Recomputes the owner's three gains when the position flag is set, and clears it.
    void MacApplyPosition();
    void MacSetBuffer(IDirectSoundBuffer_Mac* buffer) { mOwner = buffer; }
    IDirectSoundBuffer_Mac* MacOwner() const { return mOwner; }
    bool MacPositionChanged() const { return mPositionChanged; }
    void MacMarkPositionChanged() { mPositionChanged = true; }

private:
    // After a successful set: with DS3D_IMMEDIATE, the listener commits every flagged source.
    void AfterSet(DWORD apply);

    uint32_t mRefCount = 1;
    DS3DBUFFER mParams;
    IDirectSoundBuffer_Mac* mOwner = nullptr;
    bool mPositionChanged = false;
    bool mVelocityChanged = false;
    bool mConeAnglesChanged = false;
    bool mConeOrientationChanged = false;
    bool mConeOutsideVolumeChanged = false;
    bool mModeChanged = false;
};

class IDirectSound3DListener_Mac : public IDirectSound3DListener {
public:
    IDirectSound3DListener_Mac();

    HRESULT QueryInterface(REFIID interfaceId, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetAllParameters(LPDS3DLISTENER params) override;
    HRESULT GetDistanceFactor(float* factor) override;
    HRESULT GetDopplerFactor(float* factor) override;
    HRESULT GetOrientation(D3DVECTOR* front, D3DVECTOR* top) override;
    HRESULT GetPosition(D3DVECTOR* position) override;
    HRESULT GetRolloffFactor(float* factor) override;
    HRESULT GetVelocity(D3DVECTOR* velocity) override;
    HRESULT SetAllParameters(LPCDS3DLISTENER params, DWORD apply) override;
    HRESULT SetDistanceFactor(float factor, DWORD apply) override;
    HRESULT SetDopplerFactor(float factor, DWORD apply) override;
    HRESULT SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ,
                           DWORD apply) override;
    HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
    HRESULT SetRolloffFactor(float factor, DWORD apply) override;
    HRESULT SetVelocity(float x, float y, float z, DWORD apply) override;
    HRESULT CommitDeferredSettings() override;
    ~IDirectSound3DListener_Mac() override;

    // Rebuilds the matrix from the front orientation and the position, and flags every
    // registered 3D part for recomputation.
    void MacCreateListenerMatrix();
    // Applies every flagged 3D part of the registry.
    void MacProcess3DBuffers(IDirectSound3DBuffer_Mac* buffer);
    void MacCommitDeferredBufferSettings(IDirectSound3DBuffer_Mac* buffer);
    void MacSetDirectSound(IDirectSound_Mac* device) { mDevice = device; }
    IDirectSound_Mac* MacDirectSound() const { return mDevice; }
    const matrix44& MacMatrix() const { return mMatrix; }

private:
    uint32_t mRefCount = 1;
    DS3DLISTENER mParams;
    IDirectSound_Mac* mDevice = nullptr;
    // Built from the starting parameters when the listener is made, so that sources placed before
    // the listener is first moved are heard as from a listener at the origin.
    matrix44 mMatrix;
    bool mDistanceFactorChanged = false;
    bool mDopplerFactorChanged = false;
    bool mMatrixChanged = false;
    bool mRolloffFactorChanged = false;
    bool mVelocityChanged = false;
};
