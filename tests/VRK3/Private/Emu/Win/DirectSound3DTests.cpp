// DirectSound 3D: the gains a source position gives its buffer (a table worked out by hand for the
// default and for turned listeners), deferred and immediate settings, the parameter records, and
// the lifetimes of 3D parts and listeners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "VRK3/Private/Emu/Win/VRK.DirectSound3D.h"
#include "tests/VRK3/Private/Emu/Win/DirectSoundTestSupport.h"

namespace {

class DirectSound3D : public QvTest::DirectSoundFixture {
protected:
    // A playing looping buffer and its 3D part.
    IDirectSound3DBuffer* MakeSource(IDirectSoundBuffer8** bufferOut = nullptr)
    {
        IDirectSoundBuffer8* buffer = Make(4096, 0x92);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        void* out = nullptr;
        EXPECT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, &out), DS_OK);
        if (bufferOut != nullptr)
            *bufferOut = buffer;
        return static_cast<IDirectSound3DBuffer*>(out);
    }
    IDirectSound3DListener* Listener()
    {
        return static_cast<IDirectSound_Mac*>(static_cast<IDirectSound*>(mDevice))->MacGet3DListener();
    }
    static void ExpectMultipliers(IDirectSoundBuffer8* buffer, float left, float right, float distance,
                                  const std::string& what)
    {
        EXPECT_NEAR(Mac(buffer)->MacLeftMultiplier(), left, 1e-5) << what;
        EXPECT_NEAR(Mac(buffer)->MacRightMultiplier(), right, 1e-5) << what;
        EXPECT_NEAR(Mac(buffer)->MacDistanceMultiplier(), distance, 1e-5) << what;
    }
};

// Left, right and distance gains of sources around a listener, worked out by hand from the
// sector table (left, right): ahead-right (0.4, 1.0), ahead-left (1.0, 1.0), behind-left
// (1.0, 0.4), behind-right (0.3, 0.3), interpolated by the angle across each quarter and kept
// within 0.4..1.0 off the axes; on the axes fixed values; distance gain min / distance.
TEST_F(DirectSound3D, GainsOfSourcePositions)
{
    struct Case {
        float x, y, z;
        D3DVECTOR front;  // listener's front orientation
        float minDistance, maxDistance;
        float left, right, distance;
    };
    const D3DVECTOR none{0, 0, 0};
    const Case cases[] = {
        {0, 0, 0, none, 1, 1e9f, 1.0f, 1.0f, 1.0f},
        {0, 0, -5, none, 1, 1e9f, 0.3f, 0.3f, 0.2f},
        {0, 0, 5, none, 1, 1e9f, 1.0f, 1.0f, 0.2f},
        {-3, 0, 0, none, 1, 1e9f, 1.0f, 0.4f, 1.0f / 3},
        {3, 0, 0, none, 1, 1e9f, 0.4f, 1.0f, 1.0f / 3},
        {0, 10, 0, none, 1, 1e9f, 1.0f, 1.0f, 0.1f},
        {1, 0, 1, none, 1, 1e9f, 0.7f, 1.0f, 0.707107f},
        {-1, 0, 1, none, 1, 1e9f, 1.0f, 0.7f, 0.707107f},
        {1, 0, -1, none, 1, 1e9f, 0.4f, 0.65f, 0.707107f},
        {-1, 0, -1, none, 1, 1e9f, 0.65f, 0.4f, 0.707107f},
        {2, 0, 1, none, 1, 1e9f, 0.5771f, 1.0f, 0.447214f},
        // Inside the minimum distance: full level; beyond the maximum: minimum / maximum.
        {3, 0, 0, none, 10, 1e9f, 0.4f, 1.0f, 1.0f},
        {-8, 0, 0, none, 1, 4, 1.0f, 0.4f, 0.25f},
        // Turned listeners.
        {1, 0, 2, {1, 0, 1}, 1, 1e9f, 0.856617f, 0.4f, 0.447214f},
        {-2, 0, 1, {1, 0, 1}, 1, 1e9f, 0.4f, 0.443383f, 0.447214f},
        {1, 0, -3, {-1, 0, -1}, 1, 1e9f, 0.506617f, 0.4f, 0.316228f},
        {4, 2, -1, {1, 0, -1}, 1, 1e9f, 0.759171f, 0.4f, 0.218218f},
        {-1, 0, -2, {-1, 0, 1}, 1, 1e9f, 0.4f, 0.443383f, 0.447214f},
    };
    IDirectSoundBuffer8* buffer = nullptr;
    IDirectSound3DBuffer* source = MakeSource(&buffer);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) +
                                 " facing " + std::to_string(c.front.x) + "," + std::to_string(c.front.z);
        Listener()->SetOrientation(c.front.x, c.front.y, c.front.z, 0, 1, 0, DS3D_IMMEDIATE);
        source->SetMinDistance(c.minDistance, DS3D_DEFERRED);
        source->SetMaxDistance(c.maxDistance, DS3D_DEFERRED);
        ASSERT_EQ(source->SetPosition(c.x, c.y, c.z, DS3D_IMMEDIATE), DS_OK);
        ExpectMultipliers(buffer, c.left, c.right, c.distance, what);
        // And the library gets them multiplied together.
        const auto [left, right] = Levels(buffer);
        EXPECT_NEAR(left, c.left * c.distance, 1e-5) << what;
        EXPECT_NEAR(right, c.right * c.distance, 1e-5) << what;
    }
}

TEST_F(DirectSound3D, VolumeAndDistanceMultiply)
{
    IDirectSoundBuffer8* buffer = nullptr;
    IDirectSound3DBuffer* source = MakeSource(&buffer);
    buffer->SetVolume(-1000);
    source->SetPosition(-4, 0, 0, DS3D_IMMEDIATE);
    const auto [left, right] = Levels(buffer);
    EXPECT_NEAR(left, 0.5f * 1.0f * 0.25f, 1e-6);
    EXPECT_NEAR(right, 0.5f * 0.4f * 0.25f, 1e-6);
    // A 3D buffer's pan is overwritten by its position.
    buffer->SetPan(-10000);
    source->SetPosition(4, 0, 0, DS3D_IMMEDIATE);
    EXPECT_NEAR(Mac(buffer)->MacLeftMultiplier(), 0.4f, 1e-6);
}

TEST_F(DirectSound3D, FreshRecordsAndRefusedArguments)
{
    IDirectSound3DBuffer* source = MakeSource();
    DS3DBUFFER params;
    std::memset(&params, 0xEE, sizeof(params));
    params.dwSize = 60;
    EXPECT_EQ(source->GetAllParameters(&params), DSERR_INVALIDPARAM);
    EXPECT_EQ(params.dwMode, 0xEEEEEEEEu) << "nothing written";
    params.dwSize = sizeof(DS3DBUFFER);
    ASSERT_EQ(source->GetAllParameters(&params), DS_OK);
    EXPECT_EQ(params.flMinDistance, 1.0f);
    EXPECT_EQ(params.flMaxDistance, 1000000000.0f);
    EXPECT_EQ(params.dwMode, 0u);
    EXPECT_EQ(params.dwInsideConeAngle, 0u);
    EXPECT_EQ(params.dwOutsideConeAngle, 0u);

    EXPECT_EQ(source->SetMinDistance(2.0f, 2), DSERR_INVALIDPARAM);
    float distance = 0;
    source->GetMinDistance(&distance);
    EXPECT_EQ(distance, 1.0f);
    EXPECT_EQ(source->SetAllParameters(nullptr, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    params.dwSize = 63;
    EXPECT_EQ(source->SetAllParameters(&params, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(source->GetPosition(nullptr), DSERR_INVALIDPARAM);
    DWORD inside = 0;
    EXPECT_EQ(source->GetConeAngles(&inside, nullptr), DSERR_INVALIDPARAM);
    void* out = this;
    EXPECT_EQ(source->QueryInterface(IID_IDirectSound3DBuffer, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // Every setter stores what it is given.
    source->SetConeAngles(30, 60, DS3D_DEFERRED);
    source->SetConeOrientation(0, 0, 1, DS3D_DEFERRED);
    source->SetConeOutsideVolume(-500, DS3D_DEFERRED);
    source->SetMode(DS3DMODE_HEADRELATIVE, DS3D_DEFERRED);
    source->SetVelocity(1, 2, 3, DS3D_DEFERRED);
    DWORD outside = 0;
    source->GetConeAngles(&inside, &outside);
    EXPECT_EQ(inside, 30u);
    EXPECT_EQ(outside, 60u);
    LONG volume = 0;
    source->GetConeOutsideVolume(&volume);
    EXPECT_EQ(volume, -500);
    D3DVECTOR velocity{};
    source->GetVelocity(&velocity);
    EXPECT_EQ(velocity.z, 3.0f);

    DS3DLISTENER listener;
    std::memset(&listener, 0, sizeof(listener));
    listener.dwSize = 60;
    EXPECT_EQ(Listener()->GetAllParameters(&listener), DSERR_INVALIDPARAM);
    listener.dwSize = sizeof(DS3DLISTENER);
    ASSERT_EQ(Listener()->GetAllParameters(&listener), DS_OK);
    EXPECT_EQ(listener.flDistanceFactor, 1.0f);
    EXPECT_EQ(listener.flRolloffFactor, 0.0f);
    EXPECT_EQ(Listener()->SetPosition(0, 0, 0, 5), DSERR_INVALIDPARAM);
    D3DVECTOR front{};
    EXPECT_EQ(Listener()->GetOrientation(&front, nullptr), DSERR_INVALIDPARAM);
    Listener()->SetDopplerFactor(2.0f, DS3D_DEFERRED);
    float factor = 0;
    Listener()->GetDopplerFactor(&factor);
    EXPECT_EQ(factor, 2.0f);
}

TEST_F(DirectSound3D, DeferredSettingsWaitForACommit)
{
    IDirectSoundBuffer8* a = nullptr;
    IDirectSoundBuffer8* b = nullptr;
    IDirectSound3DBuffer* first = MakeSource(&a);
    IDirectSound3DBuffer* second = MakeSource(&b);
    first->SetPosition(1, 2, 3, DS3D_DEFERRED);
    ExpectMultipliers(a, 1.0f, 1.0f, 1.0f, "deferred: nothing yet");
    // An immediate setter on any part commits every flagged part.
    second->SetPosition(-3, 0, 0, DS3D_IMMEDIATE);
    ExpectMultipliers(b, 1.0f, 0.4f, 1.0f / 3, "immediate");
    EXPECT_LT(Mac(a)->MacDistanceMultiplier(), 1.0f) << "the deferred part came along";

    first->SetPosition(0, 0, -5, DS3D_DEFERRED);
    ASSERT_EQ(Listener()->CommitDeferredSettings(), DS_OK);
    ExpectMultipliers(a, 0.3f, 0.3f, 0.2f, "listener commit");

    // Settings that are only stored flag nothing for position.
    for (int i = 0; i < 3; ++i) {
        AIL_set_sample_volume_levels(Mac(a)->MacSample(), 0.123f, 0.123f);
        if (i == 0)
            first->SetVelocity(5, 5, 5, DS3D_IMMEDIATE);
        if (i == 1)
            first->SetConeAngles(90, 180, DS3D_IMMEDIATE);
        if (i == 2)
            first->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE);
        EXPECT_EQ(Levels(a).first, 0.123f) << "setter " << i;
    }
}

TEST_F(DirectSound3D, TurningTheListenerWaitsForTheNextCommit)
{
    IDirectSoundBuffer8* buffer = nullptr;
    IDirectSound3DBuffer* source = MakeSource(&buffer);
    source->SetPosition(1, 0, 2, DS3D_IMMEDIATE);
    const float before = Mac(buffer)->MacLeftMultiplier();
    EXPECT_NEAR(before, 0.8229f, 1e-4);
    Listener()->SetOrientation(1, 0, 1, 0, 1, 0, DS3D_IMMEDIATE);
    EXPECT_EQ(Mac(buffer)->MacLeftMultiplier(), before) << "the matrix is rebuilt, nothing applied";
    Listener()->CommitDeferredSettings();
    EXPECT_NEAR(Mac(buffer)->MacLeftMultiplier(), 0.856617f, 1e-5);
    // The listener's position moves nothing: the matrix's translation meets a direction.
    Listener()->SetPosition(100, 0, 100, DS3D_IMMEDIATE);
    const matrix44& m = static_cast<IDirectSound3DListener_Mac*>(Listener())->MacMatrix();
    EXPECT_EQ(m.m[12], -100.0f);
    EXPECT_EQ(m.m[14], -100.0f);
    Listener()->CommitDeferredSettings();
    EXPECT_NEAR(Mac(buffer)->MacLeftMultiplier(), 0.856617f, 1e-5);
    // A deferred turn is taken up by the commit.
    Listener()->SetOrientation(0, 0, 1, 0, 1, 0, DS3D_DEFERRED);
    Listener()->CommitDeferredSettings();
    EXPECT_NEAR(Mac(buffer)->MacLeftMultiplier(), 0.8229f, 1e-4);
}

TEST_F(DirectSound3D, AmbientLimitIsResetByThreeDimensionalBuffers)
{
    gAmbientVolumeLimit = 0.5f;
    IDirectSoundBuffer8* ambient = Make(4096);
    ambient->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Levels(ambient), std::make_pair(0.5f, 0.5f)) << "the limit applies to buffers without a 3D part";
    IDirectSoundBuffer8* spatial = nullptr;
    IDirectSound3DBuffer* part = MakeSource(&spatial);
    EXPECT_EQ(gAmbientVolumeLimit, 1.0f) << "asking for a 3D part resets it";
    gAmbientVolumeLimit = 0.25f;
    Forget(spatial);
    spatial->Release();
    EXPECT_EQ(gAmbientVolumeLimit, 1.0f) << "the last buffer with a 3D part is gone";
    part->Release();  // the part outlived its buffer; the test's count goes with it
}

TEST_F(DirectSound3D, PartsAndListenersOutliveOrLeaveTheirOwners)
{
    IDirectSoundBuffer8* buffer = nullptr;
    IDirectSound3DBuffer* source = MakeSource(&buffer);
    void* again = nullptr;
    buffer->QueryInterface(IID_IDirectSound3DBuffer, &again);
    EXPECT_EQ(again, source) << "one part per buffer, no reference added";
    // The caller's release deletes the part; the buffer forgets it.
    EXPECT_EQ(source->Release(), 0u);
    EXPECT_EQ(Mac(buffer)->MacGet3DBuffer(), nullptr);
    Listener()->CommitDeferredSettings();

    // A part whose buffer is destroyed stays usable without an owner.
    IDirectSoundBuffer8* other = nullptr;
    IDirectSound3DBuffer* orphan = MakeSource(&other);
    Forget(other);
    other->Release();
    EXPECT_EQ(orphan->SetPosition(1, 1, 1, DS3D_IMMEDIATE), DS_OK);
    D3DVECTOR position{};
    orphan->GetPosition(&position);
    EXPECT_EQ(position.y, 1.0f);
    EXPECT_EQ(orphan->Release(), 0u);

    // A released listener is not handed out again: the device makes a new one.
    IDirectSound3DListener* listener = Listener();
    listener->SetDistanceFactor(3.0f, DS3D_DEFERRED);
    EXPECT_EQ(listener->Release(), 0u);
    float factor = 0;
    Listener()->GetDistanceFactor(&factor);
    EXPECT_EQ(factor, 1.0f);
    // A listener kept past its device commits nothing.
    IDirectSound3DListener* kept = Listener();
    kept->AddRef();
    CloseDevice();
    EXPECT_EQ(kept->CommitDeferredSettings(), DS_OK);
    EXPECT_EQ(kept->Release(), 1u);
    EXPECT_EQ(kept->Release(), 0u);
}

TEST(MatrixRoutines, XZAngleAndTheListenerRotation)
{
    EXPECT_NEAR(mtxlib::GetXZAngle({1, 0, 1}), std::atan(1.0) + 3.141592654, 1e-6);
    EXPECT_EQ(mtxlib::GetXZAngle({0, 0, 1}), 0.0f);
    EXPECT_EQ(mtxlib::GetXZAngle({5, 0, 0}), 0.0f);
    EXPECT_EQ(mtxlib::GetXZAngle({0, 0, 0}), 0.0f);
    // Quarter by quarter: the angle of (-x, -z) from +x towards +z.
    EXPECT_NEAR(mtxlib::GetXZAngle({-1, 0, -1}), 0.785398f, 1e-6);
    EXPECT_NEAR(mtxlib::GetXZAngle({1, 0, -1}), 2.356194f, 1e-6);
    EXPECT_NEAR(mtxlib::GetXZAngle({-1, 0, 1}), 5.497787f, 1e-6);
    mtxlib::vector3 v{3, 0, 4};
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    mtxlib::vector3 zero{0, 0, 0};
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    const matrix44 m = RotateRadMatrix44('y', 0.5f);
    const mtxlib::vector4 r = m * mtxlib::vector4{1, 0, 0, 0};
    EXPECT_NEAR(r.x, std::cos(0.5), 1e-6);
    EXPECT_NEAR(r.z, -std::sin(0.5), 1e-6);
}

}  // namespace
