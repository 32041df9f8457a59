// Timed camera moves sampled at fixed frame times: the eye/target glide and the timed distance
// change, their holds, pauses with the script timers, cancellation and zero-length moves.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/Engine/CameraGameKit.h"

using namespace CameraKit;
using CameraTest::ExpectNear;

// A glide of 2 s from looking at the origin from (0, 0, 1000) to looking at (1000, 0, 0) from
// (1000, 500, 1000), sampled every 0.25 s. The ease g = (1 - cos(pi t)) / 2 at t = elapsed / 2:
// 0.0380602 at 0.25 s, 0.1464466 at 0.5 s, 0.5 at 1 s, 0.8535534 at 1.5 s.
TEST_F(CameraGame, AnEyeTargetGlideSampledAtFixedFrameTimes)
{
    const vector3 startTarget(0.0f, 0.0f, 0.0f), startEye(0.0f, 0.0f, 1000.0f);
    const vector3 endTarget(1000.0f, 0.0f, 0.0f), endEye(1000.0f, 500.0f, 1000.0f);
    camera().interpolate(startTarget, startEye, endTarget, endEye, 2.0f);
    EXPECT_TRUE(camera().m_manualOverride);
    EXPECT_TRUE(camera().getFocus()->m_params.held);
    EXPECT_FALSE(camera().getFocus()->m_params.userControl);
    ExpectNear(camera().getFocus()->m_params.getEye(), startEye, 1e-2f, "placed at the start");

    struct Sample {
        float elapsed;
        double g;
    };
    const Sample samples[] = {{0.25f, 0.0380602}, {0.5f, 0.1464466}, {0.75f, 0.3086583}, {1.0f, 0.5},
                              {1.5f, 0.8535534}, {1.75f, 0.9619398}};
    float elapsed = 0.0f;
    for (const Sample& sample : samples) {
        while (elapsed < sample.elapsed) {
            drawFrame(0.25f);
            elapsed += 0.25f;
        }
        SCOPED_TRACE(sample.elapsed);
        const float g = static_cast<float>(sample.g);
        FocalPoint* focus = camera().getFocus();
        ExpectNear(focus->m_params.target, vector3(1000.0f * g, 0.0f, 0.0f), 0.05f, "target");
        ExpectNear(focus->m_params.getEye(), vector3(1000.0f * g, 500.0f * g, 1000.0f), 0.05f, "eye");
        EXPECT_TRUE(focus->m_params.held);
        EXPECT_FALSE(focus->m_params.userControl);
        EXPECT_TRUE(camera().isInterpolating());
    }

    // The script timers pause: the glide holds where it is.
    const vector3 held = camera().getFocus()->m_params.target;
    drawFrame(0.25f, false);
    drawFrame(0.25f, false);
    EXPECT_EQ(camera().getFocus()->m_params.target, held);
    EXPECT_TRUE(camera().isInterpolating());

    // Resumed, it reaches its end at 2 s and lets the player have the camera again.
    drawFrame(0.25f);
    EXPECT_FALSE(camera().isInterpolating());
    EXPECT_FALSE(camera().m_manualOverride);
    ExpectNear(camera().getFocus()->m_params.target, endTarget, 1e-3f, "end target");
    ExpectNear(camera().getFocus()->m_params.getEye(), endEye, 0.05f, "end eye");
    EXPECT_FALSE(camera().getFocus()->m_params.held);
    EXPECT_TRUE(camera().getFocus()->m_params.userControl);
    // One history entry per frame of the glide: the history holds its last 20.
    EXPECT_EQ(camera().getHistory().count(), 10u);
}

TEST_F(CameraGame, AZeroLengthGlideEndsOnItsFirstFrame)
{
    camera().interpolate(vector3::zero, vector3(0.0f, 0.0f, 500.0f), vector3(10.0f, 0.0f, 0.0f),
                         vector3(10.0f, 0.0f, 700.0f), 0.0f);
    drawFrame(0.05f);
    EXPECT_FALSE(camera().isInterpolating());
    ExpectNear(camera().getFocus()->m_params.getEye(), vector3(10.0f, 0.0f, 700.0f), 1e-2f);
    camera().interpolate(vector3::zero, vector3(0.0f, 0.0f, 500.0f), vector3(10.0f, 0.0f, 0.0f),
                         vector3(10.0f, 0.0f, 700.0f), -3.0f);
    drawFrame(0.05f);
    EXPECT_FALSE(camera().isInterpolating());
}

// A timed distance change from an eye at 5000 on the z axis to 1000, over 2 s, sampled every
// 0.5 s: the distance still to go is 4000 x (1 - cos(pi x remaining / 2000)) / 2, so the eye
// stands at z = 1000 + 2000 k: 4414.21 (1500 ms left), 3000 (1000), 1585.79 (500), then 1000.
TEST_F(CameraGame, ATimedDistanceChangeSampledAtFixedFrameTimes)
{
    camera().focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 5000.0f), false, true);
    drawFrame(0.05f);
    ExpectNear(camera().getCamera().getPosition(), vector3(0.0f, 0.0f, 5000.0f), 0.5f, "the eye at the start");
    camera().getCamera().setFloatEnabled(true);
    camera().setFocusDistance(vector3::zero, 1000.0f, 10.0f, 2.0f, EntID(), false);
    ASSERT_NE(camera().getDistanceMove(), nullptr);
    EXPECT_NEAR(camera().getDistanceMove()->moveLength, 4000.0f, 0.5f);
    EXPECT_EQ(camera().getDistanceMove()->durationMs, 2000.0f);
    EXPECT_TRUE(camera().getFocus()->m_params.held);
    EXPECT_FALSE(camera().getCamera().isFloatEnabled());

    const float expected[] = {4414.21f, 3000.0f, 1585.79f};
    for (float z : expected) {
        drawFrame(0.5f);
        SCOPED_TRACE(z);
        ASSERT_NE(camera().getDistanceMove(), nullptr);
        ExpectNear(camera().getFocus()->m_params.getEye(), vector3(0.0f, 0.0f, z), 2.0f, "eye");
        EXPECT_TRUE(camera().getFocus()->m_params.held);
    }
    // Paused timers freeze it.
    const vector3 frozen = camera().getFocus()->m_params.getEye();
    drawFrame(0.5f, false);
    ExpectNear(camera().getFocus()->m_params.getEye(), frozen, 1e-3f, "paused");
    drawFrame(0.5f);
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    ExpectNear(camera().getFocus()->m_params.getEye(), vector3(0.0f, 0.0f, 1000.0f), 1e-2f, "at the end");
    EXPECT_FALSE(camera().getFocus()->m_params.held);
    EXPECT_TRUE(camera().getFocus()->m_params.userControl);
    EXPECT_TRUE(camera().getCamera().isFloatEnabled()) << "the float comes back";
}

TEST_F(CameraGame, ANewFocusCancelsATimedDistanceChange)
{
    camera().focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 5000.0f), false, true);
    drawFrame(0.05f);
    camera().setFocusDistance(vector3::zero, 1000.0f, 10.0f, 2.0f, EntID(), true);
    drawFrame(0.5f);
    ASSERT_NE(camera().getDistanceMove(), nullptr);
    camera().focusOnPoint(vector3(300.0f, 0.0f, 0.0f));
    drawFrame(0.05f);
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    EXPECT_TRUE(camera().getCamera().isFloatEnabled());
    EXPECT_TRUE(camera().getFocus()->m_params.userControl);
}

// Immediate placements: time 0 uses the distance unclamped; a move no longer than minMove uses
// it clamped; the object becomes the focus.
TEST_F(CameraGame, ShortAndZeroLengthDistanceMovesPlaceTheCameraAtOnce)
{
    KitShip* target = ship(0, vector3(0.0f, 0.0f, 0.0f));
    drawFrame(0.05f);
    camera().focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 5000.0f), false, true);
    drawFrame(0.05f);
    camera().setFocusDistance(vector3::zero, 50.0f, 0.0f, 0.0f, target->getEntID(), false);
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    EXPECT_NEAR(camera().getFocus()->m_params.distance, 200.0f, 1e-3f) << "the placement clamps into the limits";
    EXPECT_TRUE(camera().focusedOnShips());
    EXPECT_TRUE(camera().getFocusSelection()->has(target));
    EXPECT_FALSE(camera().m_chasePrimed);

    // Already within minMove of the final eye: the speed form gives time 0.
    camera().focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 1000.0f), false, true);
    drawFrame(0.05f);
    camera().focusToDistanceWithSpeed(1000.0f, 50.0f, 100.0f, *target, true);
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    EXPECT_TRUE(camera().getFocusSelection()->has(target));
    // A zero speed is a move of no time rather than one that never ends.
    camera().focusToDistanceWithSpeed(3000.0f, 0.0f, 0.0f, *target, true);
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    EXPECT_NEAR(camera().getFocus()->m_params.distance, 3000.0f, 1e-2f);

    // A moving object: the move bends toward it and ends focused on it.
    target->setVelocity(vector3(100.0f, 0.0f, 0.0f));
    camera().focusToDistanceWithTime(2000.0f, 0.0f, 1.0f, *target);
    ASSERT_NE(camera().getDistanceMove(), nullptr);
    for (int i = 0; i < 20; ++i)
        tickAndDraw();
    for (int i = 0; i < 5 && camera().getDistanceMove() != nullptr; ++i)
        tickAndDraw();
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    EXPECT_TRUE(camera().getFocusSelection()->has(target));
    EXPECT_GT(camera().getFocus()->m_params.target.x, 50.0f);

    // The object dies during a move: the move keeps its last target.
    camera().focusToDistanceWithTime(800.0f, 0.0f, 1.0f, *target);
    tickAndDraw();
    target->kill();
    for (int i = 0; i < 25; ++i)
        tickAndDraw();
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    EXPECT_FALSE(camera().focusedOnShips());
}

// The focus-distance flag (cleared while a cinematic holds the camera): with it clear a request
// neither starts a timed distance change nor places the camera, and a change already running ends
// on the next frame, giving back the float and the player's control; set again, requests work.
TEST_F(CameraGame, TheFocusDistanceFlagKeepsTimedDistanceChangesOff)
{
    camera().focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 5000.0f), false, true);
    drawFrame(0.05f);
    ASSERT_TRUE(camera().m_useFocusDistance) << "set for a new controller";
    camera().getCamera().setFloatEnabled(true);

    struct Row {
        const char* request;
        float time;
    };
    const Row rows[] = {{"a timed change", 2.0f}, {"an immediate placement", 0.0f}};
    camera().m_useFocusDistance = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        const FocalPoint* before = camera().getFocus();
        camera().setFocusDistance(vector3::zero, 1000.0f, 10.0f, row.time, EntID(), false);
        EXPECT_EQ(camera().getDistanceMove(), nullptr);
        EXPECT_EQ(camera().getFocus(), before);
        drawFrame(0.5f);
        ExpectNear(camera().getFocus()->m_params.getEye(), vector3(0.0f, 0.0f, 5000.0f), 0.5f, "the eye stays");
    }

    // A change running when the flag is cleared ends on the next frame where it stands.
    camera().m_useFocusDistance = true;
    camera().setFocusDistance(vector3::zero, 1000.0f, 10.0f, 2.0f, EntID(), false);
    ASSERT_NE(camera().getDistanceMove(), nullptr);
    drawFrame(0.5f);
    const vector3 reached = camera().getFocus()->m_params.getEye();
    EXPECT_LT(reached.z, 5000.0f - 1.0f) << "it has begun";
    camera().m_useFocusDistance = false;
    drawFrame(0.5f);
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    ExpectNear(camera().getFocus()->m_params.getEye(), reached, 0.5f, "stopped where it stood");
    EXPECT_TRUE(camera().getFocus()->m_params.userControl);
    EXPECT_FALSE(camera().getFocus()->m_params.held);
    EXPECT_TRUE(camera().getCamera().isFloatEnabled()) << "the float comes back";

    // Set again: the same request runs to its end.
    camera().m_useFocusDistance = true;
    camera().setFocusDistance(vector3::zero, 1000.0f, 10.0f, 1.0f, EntID(), false);
    ASSERT_NE(camera().getDistanceMove(), nullptr);
    for (int i = 0; i < 4 && camera().getDistanceMove() != nullptr; ++i)
        drawFrame(0.5f);
    EXPECT_EQ(camera().getDistanceMove(), nullptr);
    ExpectNear(camera().getFocus()->m_params.getEye(), vector3(0.0f, 0.0f, 1000.0f), 1e-2f, "at the end");
}
