/*
 * Turns the positions of 3D sounds into left, right and distance gains for the buffers that own
 * the 3D parts. Setters store their value at once; a gain changes only in a commit run by the
 * listener. An immediate set on a buffer part starts that commit itself, a deferred one waits for
 * the next. The commit rebuilds the listener's matrix if needed, then walks the device's buffer
 * registry and applies each part whose position flag is up.
 */
#include "VRK3/Private/Emu/Win/VRK.DirectSound3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"

// Left and right gain at the start of each quarter turn; entry i belongs to kSectorBase[i], so
// both arrays must keep the same order. MacApplyPosition interpolates between neighbours, and the
// last quarter runs back to entry 0.
const PanTableEntry gPanTable[4] = {
    {0.4f, 1.0f},
    {1.0f, 1.0f},
    {1.0f, 0.4f},
    {0.3f, 0.3f},
};

namespace {

// The start of each quarter of the circle, as the nearest floats to 0, pi/2, pi and 3 pi/2.
const float kSectorBase[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};

// The listener of the current device, built if needed; null without a device.
IDirectSound3DListener_Mac* CurrentListener()
{
    IDirectSound_Mac* device = IDirectSoundBuffer_Mac::MacGetDirectSound();
    return device != nullptr ? device->MacGet3DListener() : nullptr;
}

}  // namespace

// ---- 3D part of a buffer -----------------------------------------------------------------------

IDirectSound3DBuffer_Mac::IDirectSound3DBuffer_Mac()
{
    std::memset(&mParams, 0, sizeof(mParams));
    // GetAllParameters copies the whole struct out, so dwSize has to be right from the start.
    mParams.dwSize = sizeof(DS3DBUFFER);
    mParams.flMinDistance = 1.0f;
    mParams.flMaxDistance = 1000000000.0f;
}

IDirectSound3DBuffer_Mac::~IDirectSound3DBuffer_Mac()
{
    // The listener's loops reach this part through the owner's plain pointer, so the owner must be
    // told before the memory goes.
    if (mOwner != nullptr)
        mOwner->MacForget3DBuffer(this);
}

HRESULT IDirectSound3DBuffer_Mac::QueryInterface(REFIID, void** out)
{
    if (out != nullptr)
        *out = nullptr;
    return E_NOINTERFACE;
}

ULONG IDirectSound3DBuffer_Mac::AddRef() { return ++mRefCount; }

ULONG IDirectSound3DBuffer_Mac::Release()
{
    // Kept in a local because no member may be read after the object has deleted itself.
    const ULONG count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT IDirectSound3DBuffer_Mac::GetAllParameters(LPDS3DBUFFER params)
{
    // The caller must fill in dwSize before the call. The copy can include deferred values that
    // are not committed yet, as the setters write straight into mParams.
    if (params == nullptr || params->dwSize != sizeof(DS3DBUFFER))
        return DSERR_INVALIDPARAM;
    std::memcpy(params, &mParams, sizeof(DS3DBUFFER));
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetConeAngles(LPDWORD inside, LPDWORD outside)
{
    if (inside == nullptr || outside == nullptr)
        return DSERR_INVALIDPARAM;
    *inside = mParams.dwInsideConeAngle;
    *outside = mParams.dwOutsideConeAngle;
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetConeOrientation(D3DVECTOR* orientation)
{
    if (orientation == nullptr)
        return DSERR_INVALIDPARAM;
    *orientation = mParams.vConeOrientation;
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetConeOutsideVolume(LPLONG volume)
{
    if (volume == nullptr)
        return DSERR_INVALIDPARAM;
    *volume = mParams.lConeOutsideVolume;
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetMaxDistance(float* distance)
{
    if (distance == nullptr)
        return DSERR_INVALIDPARAM;
    *distance = mParams.flMaxDistance;
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetMinDistance(float* distance)
{
    if (distance == nullptr)
        return DSERR_INVALIDPARAM;
    *distance = mParams.flMinDistance;
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetMode(LPDWORD mode)
{
    if (mode == nullptr)
        return DSERR_INVALIDPARAM;
    *mode = mParams.dwMode;
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetPosition(D3DVECTOR* position)
{
    if (position == nullptr)
        return DSERR_INVALIDPARAM;
    *position = mParams.vPosition;
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::GetVelocity(D3DVECTOR* velocity)
{
    if (velocity == nullptr)
        return DSERR_INVALIDPARAM;
    *velocity = mParams.vVelocity;
    return DS_OK;
}

void IDirectSound3DBuffer_Mac::AfterSet(DWORD apply)
{
    if (apply != DS3D_IMMEDIATE)
        return;
    // The commit is not limited to this part: it also applies a pending listener matrix and the
    // pending positions of the other registered buffers. Without a device the position flag stays
    // up.
    if (IDirectSound3DListener_Mac* listener = CurrentListener())
        listener->MacCommitDeferredBufferSettings(this);
}

HRESULT IDirectSound3DBuffer_Mac::SetAllParameters(LPCDS3DBUFFER params, DWORD apply)
{
    // apply is unsigned, so one comparison admits just DS3D_IMMEDIATE (0) and DS3D_DEFERRED (1). A
    // refused call leaves the stored settings untouched.
    if (params == nullptr || apply > DS3D_DEFERRED || params->dwSize != sizeof(DS3DBUFFER))
        return DSERR_INVALIDPARAM;
    std::memcpy(&mParams, params, sizeof(DS3DBUFFER));
    // Old and new values are not compared, so every group counts as changed.
    mPositionChanged = mVelocityChanged = mConeAnglesChanged = true;
    mConeOrientationChanged = mConeOutsideVolumeChanged = mModeChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetConeAngles(DWORD inside, DWORD outside, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.dwInsideConeAngle = inside;
    mParams.dwOutsideConeAngle = outside;
    mConeAnglesChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetConeOrientation(float x, float y, float z, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.vConeOrientation = {x, y, z};
    mConeOrientationChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetConeOutsideVolume(LONG volume, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.lConeOutsideVolume = volume;
    mConeOutsideVolumeChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetMaxDistance(float distance, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.flMaxDistance = distance;
    // The maximum distance shares the position flag because it enters the distance gain, which
    // MacApplyPosition recomputes only when that flag is up. The minimum distance does the same.
    mPositionChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetMinDistance(float distance, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.flMinDistance = distance;
    mPositionChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetMode(DWORD mode, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.dwMode = mode;
    mModeChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetPosition(float x, float y, float z, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.vPosition = {x, y, z};
    mPositionChanged = true;
    AfterSet(apply);
    return DS_OK;
}

HRESULT IDirectSound3DBuffer_Mac::SetVelocity(float x, float y, float z, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.vVelocity = {x, y, z};
    mVelocityChanged = true;
    AfterSet(apply);
    return DS_OK;
}

// Works from the stored position, the two distances and the listener's matrix; cone, velocity and
// mode settings do not enter the gains. The matrix must be up to date before the call.
void IDirectSound3DBuffer_Mac::MacApplyPosition()
{
    if (!mPositionChanged)
        return;
    const float x = mParams.vPosition.x;
    const float y = mParams.vPosition.y;
    const float z = mParams.vPosition.z;
    float left;
    float right;
    // The axis cases compare the stored position exactly with 0, before the matrix is applied. At
    // the origin there is no direction, so both sides get full gain.
    if (x == 0.0f && z == 0.0f) {
        left = right = 1.0f;
    } else if (x == 0.0f) {
        // (0, 0, -5) gives 0.3 on both sides and (0, 0, 5) gives 1.0. The 0.4 floor further down
        // does not reach this branch.
        left = right = z < 0.0f ? 0.3f : 1.0f;
    } else if (z == 0.0f) {
        left = x < 0.0f ? 1.0f : 0.4f;
        right = x < 0.0f ? 0.4f : 1.0f;
    } else {
        // Off both axes: the direction in the listener's frame picks a quarter of the circle and
        // the gains are interpolated across it.
        IDirectSound3DListener_Mac* listener = CurrentListener();
        static const matrix44 kIdentity = RotateRadMatrix44('i', 0.0f);
        const matrix44& m = listener != nullptr ? listener->MacMatrix() : kIdentity;
        // The 0 in w makes this a direction: the offsets in entries 12 to 14 of the matrix do not
        // affect the resulting x, y and z.
        const mtxlib::vector4 r4 = m * mtxlib::vector4{x, y, z, 0.0f};
        int quadrant;
        // The signs pick the quarter, with exactly 0 counted on the negative side. Quarter 4
        // becomes sector 0 so that it can index the tables: x = -2, z = 3 gives quadrant 4, sector
        // 0.
        if (r4.x > 0.0f)
            quadrant = r4.z > 0.0f ? 3 : 2;
        else
            quadrant = r4.z > 0.0f ? 4 : 1;
        const int sector = quadrant == 4 ? 0 : quadrant;
        // The added quarter turn moves the angle to the zero point of kSectorBase. The loop only
        // brings values down: 7.0 becomes about 0.717.
        float a = static_cast<float>(mtxlib::GetXZAngle(mtxlib::vector3{r4.x, r4.y, r4.z}) + 1.570796327);
        while (static_cast<double>(a) > 6.283185308)
            a = static_cast<float>(a - 6.283185308);
        const int next = (sector + 1) % 4;
        // The share of the quarter already passed. In sector 2, a = 3.927 gives f = 0.5, so left =
        // (0.3 - 1.0) * 0.5 + 1.0 = 0.65 and right = (0.3 - 0.4) * 0.5 + 0.4 = 0.35.
        const float f = static_cast<float>(static_cast<double>(a - kSectorBase[sector]) / 1.570796327);
        left = (gPanTable[next].left - gPanTable[sector].left) * f + gPanTable[sector].left;
        right = (gPanTable[next].right - gPanTable[sector].right) * f + gPanTable[sector].right;
        // The floor lifts that 0.35 to 0.4. The clamp also holds the gains in range when rounding
        // at a quarter's edge puts f slightly outside 0 to 1.
        left = std::min(std::max(left, 0.4f), 1.0f);
        right = std::min(std::max(right, 0.4f), 1.0f);
    }
    const float d = std::sqrt(x * x + y * y + z * z);
    float distance = 1.0f;
    // Full gain up to the minimum distance, then minimum / distance with the distance capped at
    // the maximum: minimum 1 and d = 4 give 0.25, or 0.5 if the maximum is 2.
    if (!(mParams.flMinDistance >= d))
        distance = 1.0f / (std::min(mParams.flMaxDistance, d) / mParams.flMinDistance);
    distance = std::max(distance, 0.0f);
    // The argument order matters for a NaN, which arises when minimum and maximum are both 0 and d
    // is not: std::min then returns its first argument, 1. A maximum below the minimum can give a
    // gain above 1, which is cut here too.
    distance = std::min(1.0f, distance);
    if (mOwner != nullptr)
        mOwner->MacSetPanVolumeMultipliers(left, right, distance);
    // Cleared even without an owner; the gains are then dropped.
    mPositionChanged = false;
}

// ---- Listener ----------------------------------------------------------------------------------

IDirectSound3DListener_Mac::IDirectSound3DListener_Mac()
{
    std::memset(&mParams, 0, sizeof(mParams));
    mParams.dwSize = sizeof(DS3DLISTENER);
    mParams.flDistanceFactor = 1.0f;
    std::memset(&mMatrix, 0, sizeof(mMatrix));
    // Must follow the filling of mParams, since the matrix is built from its front vector and
    // position.
    MacCreateListenerMatrix();
}

IDirectSound3DListener_Mac::~IDirectSound3DListener_Mac()
{
    // The device must not hand out a deleted listener.
    if (mDevice != nullptr)
        mDevice->MacForgetListener(this);
}

HRESULT IDirectSound3DListener_Mac::QueryInterface(REFIID, void** out)
{
    if (out != nullptr)
        *out = nullptr;
    return E_NOINTERFACE;
}

ULONG IDirectSound3DListener_Mac::AddRef() { return ++mRefCount; }

ULONG IDirectSound3DListener_Mac::Release()
{
    const ULONG count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT IDirectSound3DListener_Mac::GetAllParameters(LPDS3DLISTENER params)
{
    if (params == nullptr || params->dwSize != sizeof(DS3DLISTENER))
        return DSERR_INVALIDPARAM;
    std::memcpy(params, &mParams, sizeof(DS3DLISTENER));
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::GetDistanceFactor(float* factor)
{
    if (factor == nullptr)
        return DSERR_INVALIDPARAM;
    *factor = mParams.flDistanceFactor;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::GetDopplerFactor(float* factor)
{
    if (factor == nullptr)
        return DSERR_INVALIDPARAM;
    *factor = mParams.flDopplerFactor;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::GetOrientation(D3DVECTOR* front, D3DVECTOR* top)
{
    if (front == nullptr || top == nullptr)
        return DSERR_INVALIDPARAM;
    *front = mParams.vOrientFront;
    *top = mParams.vOrientTop;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::GetPosition(D3DVECTOR* position)
{
    if (position == nullptr)
        return DSERR_INVALIDPARAM;
    *position = mParams.vPosition;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::GetRolloffFactor(float* factor)
{
    if (factor == nullptr)
        return DSERR_INVALIDPARAM;
    *factor = mParams.flRolloffFactor;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::GetVelocity(D3DVECTOR* velocity)
{
    if (velocity == nullptr)
        return DSERR_INVALIDPARAM;
    *velocity = mParams.vVelocity;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::SetAllParameters(LPCDS3DLISTENER params, DWORD apply)
{
    if (params == nullptr || apply > DS3D_DEFERRED || params->dwSize != sizeof(DS3DLISTENER))
        return DSERR_INVALIDPARAM;
    std::memcpy(&mParams, params, sizeof(DS3DLISTENER));
    mDistanceFactorChanged = mDopplerFactorChanged = mMatrixChanged = true;
    mRolloffFactorChanged = mVelocityChanged = true;
    // Unlike an immediate SetPosition or SetOrientation, this runs a full commit, so the buffers'
    // gains are updated before the call returns.
    if (apply == DS3D_IMMEDIATE)
        CommitDeferredSettings();
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::SetDistanceFactor(float factor, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.flDistanceFactor = factor;
    // The factor is stored at once in both modes; apply decides only the flag. Deferred (1) raises
    // it until the next commit, and immediate (0) clears it, even if an earlier deferred call had
    // raised it.
    mDistanceFactorChanged = apply != 0;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::SetDopplerFactor(float factor, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.flDopplerFactor = factor;
    mDopplerFactorChanged = apply != 0;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::SetRolloffFactor(float factor, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.flRolloffFactor = factor;
    mRolloffFactorChanged = apply != 0;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::SetVelocity(float x, float y, float z, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.vVelocity = {x, y, z};
    mVelocityChanged = apply != 0;
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::SetPosition(float x, float y, float z, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.vPosition = {x, y, z};
    mMatrixChanged = true;
    // Rebuilding the matrix marks the 3D parts as changed but does not recompute their gains. That
    // happens in the next commit, through CommitDeferredSettings or an immediate set on a buffer
    // part.
    if (apply == DS3D_IMMEDIATE)
        MacCreateListenerMatrix();
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                                   float topZ, DWORD apply)
{
    if (apply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    mParams.vOrientFront = {frontX, frontY, frontZ};
    mParams.vOrientTop = {topX, topY, topZ};
    mMatrixChanged = true;
    if (apply == DS3D_IMMEDIATE)
        MacCreateListenerMatrix();
    return DS_OK;
}

HRESULT IDirectSound3DListener_Mac::CommitDeferredSettings()
{
    MacCommitDeferredBufferSettings(nullptr);
    return DS_OK;
}

void IDirectSound3DListener_Mac::MacCreateListenerMatrix()
{
    const mtxlib::vector3 front{mParams.vOrientFront.x, mParams.vOrientFront.y, mParams.vOrientFront.z};
    // The angle comes from the front vector alone; the top vector is stored but does not enter the
    // matrix.
    const float angle = mtxlib::GetXZAngle(front);
    const float theta = static_cast<float>(angle - 1.570796327);
    // This assignment replaces the whole matrix, so the offsets have to be written after it.
    mMatrix = RotateRadMatrix44('y', theta);
    mMatrix.m[12] = -mParams.vPosition.x;
    mMatrix.m[13] = -mParams.vPosition.y;
    mMatrix.m[14] = -mParams.vPosition.z;
    if (mDevice != nullptr) {
        for (int i = 0; i < IDirectSound_Mac::MacGetSoundBufferMaxCount(); ++i) {
            IDirectSoundBuffer_Mac* buffer = IDirectSound_Mac::MacGetSoundBuffer(i);
            // Gains depend on the matrix, so a part needs new ones even if its own position has
            // not moved. Registry entries can be null, and a buffer need not have a 3D part.
            if (buffer != nullptr && buffer->MacGet3DBuffer() != nullptr)
                buffer->MacGet3DBuffer()->MacMarkPositionChanged();
        }
    }
    mMatrixChanged = false;
}

// The argument is ignored: a commit started by one part handles every registered part whose
// position flag is up.
void IDirectSound3DListener_Mac::MacProcess3DBuffers(IDirectSound3DBuffer_Mac*)
{
    if (mDevice == nullptr)
        return;  // the device has gone: no buffer is reached any more
    for (int i = 0; i < IDirectSound_Mac::MacGetSoundBufferMaxCount(); ++i) {
        IDirectSoundBuffer_Mac* buffer = IDirectSound_Mac::MacGetSoundBuffer(i);
        if (buffer != nullptr && buffer->MacGet3DBuffer() != nullptr && buffer->MacGet3DBuffer()->MacPositionChanged())
            buffer->MacGet3DBuffer()->MacApplyPosition();
    }
}

void IDirectSound3DListener_Mac::MacCommitDeferredBufferSettings(IDirectSound3DBuffer_Mac* buffer)
{
    // Has to come before the buffers are processed: it flags their parts, and MacApplyPosition
    // reads the new matrix. In the other order the gains would follow the old matrix until the
    // next commit.
    if (mMatrixChanged)
        MacCreateListenerMatrix();
    // The setters have already stored these values, so committing them only means clearing their
    // flags.
    mVelocityChanged = false;
    mDistanceFactorChanged = false;
    mDopplerFactorChanged = false;
    mRolloffFactorChanged = false;
    MacProcess3DBuffers(buffer);
}
