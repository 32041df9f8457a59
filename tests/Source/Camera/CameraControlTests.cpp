// The player's camera input and the smooth camera moves: spring steps against hand-worked
// values, wheel zoom and spring sequences over fixed frame times, drags, angle limits and the
// 360-degree screenshot series.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Source/Camera/CameraControl.h"
#include "Source/Camera/CameraInterpolation.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "tests/Source/Camera/CameraTestSupport.h"

using CameraTest::ExpectNear;

namespace {

// Positions of a spring started at 0 with no velocity towards 1, step 0.05, worked by hand:
// D = 1 - pos, A = vel - 2D, B = 2D - 3 vel, pos += ((A t + B) t + vel) t, vel += (2B + 3A t) t.
const double kUnitSpring[] = {0.0, 0.00475, 0.0173630625, 0.035457835921875, 0.05728789553941016};
const double kUnitSpring64 = 0.8870970560080793;

TEST(EvalCubic, StepsAgainstHandWorkedValues)
{
    float pos = 0.0f, vel = 0.0f;
    for (int k = 1; k <= 4; ++k) {
        EvalCubic(pos, vel, 1.0f, 0.05f);
        EXPECT_NEAR(pos, kUnitSpring[k], 1e-7) << "step " << k;
    }
    // Step 1's velocity: (2B + 3At) t = (4 - 0.3) 0.05.
    float p = 0.0f, v = 0.0f;
    EvalCubic(p, v, 1.0f, 0.05f);
    EXPECT_NEAR(v, 0.185f, 1e-7f);
    // The spring is linear in its position, velocity and target together.
    float a = 0.0f, va = 0.0f;
    for (int k = 0; k < 4; ++k)
        EvalCubic(a, va, -250.0f, 0.05f);
    EXPECT_NEAR(a, -250.0 * kUnitSpring[4], 1e-4);
    // At its target with no velocity it stays.
    float still = 7.5f, stillVelocity = 0.0f;
    EvalCubic(still, stillVelocity, 7.5f, 0.05f);
    EXPECT_EQ(still, 7.5f);
    EXPECT_EQ(stillVelocity, 0.0f);
}

TEST(CameraSpringSteps, BoundsTheSubStepsOfAFrame)
{
    struct Case {
        float dt;
        int steps;
    };
    const Case cases[] = {
        {0.001f, 1}, {0.0f, 1}, {1.0f / 60.0f, 4}, {0.1f, 24}, {64.0f / 240.0f, 64}, {1.0f, 64}, {1e30f, 64},
        {-1.0f, 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CameraSpringSteps(240.0f, k.dt), k.steps) << k.dt;
}

TEST(WrapOrbit, WholeTurns)
{
    struct Case {
        float orbit, expected;
    };
    const Case cases[] = {
        {-10.0f, 350.0f}, {-360.0f, 360.0f}, {720.0f, 0.0f}, {360.0f, 360.0f}, {-370.0f, 350.0f},
        {725.0f, 5.0f},   {0.0f, 0.0f},      {180.0f, 180.0f}, {-1080.0f, 360.0f},
    };
    for (const Case& k : cases)
        EXPECT_EQ(WrapOrbit(k.orbit), k.expected) << k.orbit;
}

OrbitParameters AtDistance(float distance)
{
    OrbitParameters p;
    p.distance = distance;
    return p;
}

TEST(CameraControl, WheelStepZoomsThroughTheTracker)
{
    CameraControl control;
    ASSERT_FLOAT_EQ(control.m_zoomFactor, 1.5f * 1.0001f);
    OrbitParameters p = AtDistance(100.0f);
    const float goal = 100.0f / control.m_zoomFactor;
    control.zoom(true);
    float rotated = 0.0f;
    const float dt = 1.0f / 60.0f;
    control.execute(p, dt, false, false, rotated);
    EXPECT_NEAR(control.m_lastZoom, -33.340f, 1e-3f);
    EXPECT_EQ(control.m_lastAction, 2);
    EXPECT_EQ(rotated, 0.0f);
    // Four spring steps in the first frame.
    EXPECT_NEAR(p.distance, 100.0 + (goal - 100.0) * kUnitSpring[4], 1e-4);

    // Frame by frame the distance falls towards the goal without passing it, and settles once
    // what remains is below the threshold.
    float previous = p.distance;
    std::vector<float> distances;
    for (int frame = 2; frame <= 120; ++frame) {
        control.execute(p, dt, false, false, rotated);
        EXPECT_LE(p.distance, previous) << frame;
        EXPECT_GT(p.distance, goal - 0.001f) << frame;
        previous = p.distance;
        distances.push_back(p.distance);
    }
    EXPECT_NEAR(distances[58], goal, 0.01f) << "after one second";
    EXPECT_LT(std::fabs(control.m_wheelRemaining), control.cameraMouseWheelEvalThreshold);
    EXPECT_EQ(distances[118], distances[117]) << "settled";
}

TEST(CameraControl, FrameTimeDecidesTheSubSteps)
{
    struct Case {
        float dt;
        double unitProgress;
    };
    const Case cases[] = {{0.001f, kUnitSpring[1]}, {1.0f, kUnitSpring64}};
    for (const Case& k : cases) {
        CameraControl control;
        OrbitParameters p = AtDistance(1000.0f);
        control.zoom(false);
        control.mouseWheelZoom(p, k.dt);
        const double target = 1000.0 * std::pow(double(control.m_zoomFactor), 1.0) - 1000.0;
        EXPECT_NEAR(p.distance, 1000.0 + target * k.unitProgress, 1e-2) << k.dt;
    }
}

TEST(CameraControl, OppositeWheelStepDiscardsThePendingRemainder)
{
    CameraControl control;
    OrbitParameters p = AtDistance(100.0f);
    control.zoom(true);
    control.mouseWheelZoom(p, 1.0f / 60.0f);
    ASSERT_LT(control.m_wheelRemaining, -1.0f);
    const float before = p.distance;
    control.zoom(false);
    control.mouseWheelZoom(p, 1.0f / 60.0f);
    // What remains is only this step's zoom out, less what this frame applied: the pending zoom
    // in is gone.
    EXPECT_GT(control.m_wheelRemaining, 0.0f);
    EXPECT_NEAR(control.m_lastZoom, before * (control.m_zoomFactor - 1.0f), 1e-3f);
    // Two steps in the same direction add up.
    CameraControl twice;
    OrbitParameters q = AtDistance(100.0f);
    twice.zoom(2.0f);
    twice.mouseWheelZoom(q, 1.0f / 60.0f);
    EXPECT_NEAR(twice.m_lastZoom, 100.0f * (twice.m_zoomFactor * twice.m_zoomFactor - 1.0f), 1e-3f);
}

TEST(CameraControl, SmoothZoom)
{
    CameraControl control;
    OrbitParameters p = AtDistance(500.0f);
    p.held = true;
    control.zoomSmooth(0.5f);
    control.mouseWheelZoom(p, 0.1f);
    // delta = 0.5 * 4 * 0.1 * 500 = 100.
    EXPECT_FLOAT_EQ(p.distance, 400.0f);
    EXPECT_FLOAT_EQ(control.m_lastZoom, -100.0f);
    EXPECT_EQ(control.m_zoomSmooth, 0.0f);
    EXPECT_FALSE(p.held);
}

TEST(CameraControl, Drags)
{
    struct Case {
        float dx, dy;
        bool zoomDrag, drag;
        float orbit, declination, distance, rotated;
        int lastAction;
    };
    const Case cases[] = {
        {0.01f, 0.0f, false, true, 1.2f, 0.0f, 1000.0f, 1.2f, 1},
        {0.0f, 0.01f, true, true, 0.0f, 0.0f, 960.0f, 0.0f, 2},
        {0.02f, -0.05f, false, true, 2.4f, -6.0f, 1000.0f, -3.6f, 1},
        // Without the drag button nothing moves, and the movement is dropped.
        {0.02f, 0.05f, false, false, 0.0f, 0.0f, 1000.0f, 0.0f, 2},
        {0.02f, 0.05f, true, false, 0.0f, 0.0f, 1000.0f, 0.0f, 2},
    };
    for (const Case& k : cases) {
        CameraControl control;
        OrbitParameters p = AtDistance(1000.0f);
        control.mouseMoved(k.dx, k.dy);
        float rotated = 0.0f;
        control.execute(p, 1.0f / 60.0f, k.zoomDrag, k.drag, rotated);
        EXPECT_NEAR(p.orbit, k.orbit, 1e-4f);
        EXPECT_NEAR(p.declination, k.declination, 1e-4f);
        EXPECT_NEAR(p.distance, k.distance, 1e-3f);
        EXPECT_NEAR(rotated, k.rotated, 1e-4f);
        EXPECT_EQ(control.m_lastAction, k.lastAction);
        EXPECT_EQ(control.m_mouseDX, 0.0f);
        EXPECT_EQ(control.m_mouseDY, 0.0f);
    }
}

TEST(CameraControl, HeldWithoutUserControlKeepsTheMouseForLater)
{
    CameraControl control;
    OrbitParameters p = AtDistance(100.0f);
    p.held = true;
    p.userControl = false;
    control.mouseMoved(0.1f, 0.0f);
    control.zoom(true);
    float rotated = 0.0f;
    control.execute(p, 0.1f, false, true, rotated);
    EXPECT_EQ(p.orbit, 0.0f);
    EXPECT_EQ(p.distance, 100.0f);
    EXPECT_TRUE(p.held);
    EXPECT_EQ(control.m_mouseDX, 0.1f);
    // Rotation from other controls still applies.
    control.cameraMoved(0.5f, 0.25f);
    control.execute(p, 0.1f, false, true, rotated);
    EXPECT_FLOAT_EQ(p.orbit, 6.0f);
    EXPECT_FLOAT_EQ(p.declination, 3.0f);
    EXPECT_FLOAT_EQ(rotated, 9.0f);
    EXPECT_FALSE(p.held);
    EXPECT_EQ(control.m_moveDX, 0.0f);
}

TEST(CameraControl, AnglesAreClampedAndWrapped)
{
    struct Case {
        float orbit, declination, expectedOrbit, expectedDeclination;
    };
    const Case cases[] = {
        {-370.0f, 100.0f, 350.0f, 89.942696f},
        {725.0f, -100.0f, 5.0f, -89.942696f},
        {360.0f, 0.0f, 360.0f, 0.0f},
    };
    for (const Case& k : cases) {
        CameraControl control;
        OrbitParameters p = AtDistance(100.0f);
        p.orbit = k.orbit;
        p.declination = k.declination;
        float rotated = 0.0f;
        control.execute(p, 0.0f, false, false, rotated);
        EXPECT_EQ(p.orbit, k.expectedOrbit);
        EXPECT_EQ(p.declination, k.expectedDeclination);
    }
    // Clamped before the input too: a drag down from 100 starts at the limit.
    CameraControl control;
    OrbitParameters p = AtDistance(100.0f);
    p.declination = 100.0f;
    control.mouseMoved(0.0f, -0.1f);
    float rotated = 0.0f;
    control.execute(p, 0.0f, false, true, rotated);
    EXPECT_NEAR(p.declination, 89.942696f - 12.0f, 1e-4f);
}

TEST(CameraControl, ZoomFactorOption)
{
    CmdLine::Add("CameraZoomFactor", "2");
    CameraControl control;
    CmdLine::Remove("CameraZoomFactor");
    EXPECT_FLOAT_EQ(control.m_zoomFactor, 2.0002f);
}

TEST(Screenshot360, FourShotsAQuarterTurnApart)
{
    CmdLine::Add("Screen360_Shots", "4");
    // The clock readings around each request bracket the engine's own reading that paced it.
    std::vector<uint32_t> before{timeGetTime()};
    Start360Screenshot();
    std::vector<uint32_t> after{timeGetTime()};
    CmdLine::Remove("Screen360_Shots");
    ASSERT_TRUE(g_360Screenshot);
    ASSERT_TRUE(g_bTakeScreenshot);

    CameraControl control;
    OrbitParameters p = AtDistance(100.0f);
    std::vector<float> shots;
    float rotated = 0.0f;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((g_360Screenshot || g_bTakeScreenshot) && std::chrono::steady_clock::now() < deadline) {
        // The main loop takes the requested shot.
        if (g_bTakeScreenshot) {
            shots.push_back(p.orbit);
            g_bTakeScreenshot = false;
        }
        if (!g_360Screenshot)
            break;
        control.mouseMoved(0.3f, 0.3f);
        const uint32_t readBefore = timeGetTime();
        control.execute(p, 0.01f, false, true, rotated);
        if (g_bTakeScreenshot) {
            before.push_back(readBefore);
            after.push_back(timeGetTime());
        }
        EXPECT_EQ(p.declination, 0.0f) << "drags are not applied during the series";
    }
    ASSERT_EQ(shots, (std::vector<float>{0.0f, 90.0f, 180.0f, 270.0f}));
    // At least 150 ms apart on the millisecond clock that paces the series: the span from the
    // reading before one request to the reading after the next holds the engine's interval.
    ASSERT_EQ(before.size(), shots.size());
    for (size_t i = 1; i < before.size(); ++i)
        EXPECT_GE(after[i] - before[i - 1], 150u) << "shot " << i;
    EXPECT_FLOAT_EQ(rotated, 270.0f);
    EXPECT_FALSE(g_360Screenshot);
}

TEST(Screenshot360, NoShotsNoSeries)
{
    g_360Screenshot = false;
    g_bTakeScreenshot = false;
    for (const char* shots : {"0", "-3", "nan"}) {
        CmdLine::Add("Screen360_Shots", shots);
        Start360Screenshot();
        CmdLine::Remove("Screen360_Shots");
        EXPECT_FALSE(g_360Screenshot) << shots;
        EXPECT_FALSE(g_bTakeScreenshot) << shots;
    }
}

TEST(CubicLogUnsigned, SettlesAtTheBandAndStaysFinite)
{
    struct Case {
        float start;
        float settled;  // goal 0, band 0.2: outside the band the offset beyond it tracks the band
    };
    const Case cases[] = {{1000.0f, 0.4f}, {-500.0f, -0.4f}, {10.0f, 0.4f}, {0.1f, 0.0f}, {-0.1f, 0.0f}};
    for (const Case& k : cases) {
        float pos = k.start, vel = 0.0f;
        float previous = pos;
        for (int i = 0; i < 2000; ++i) {
            CubicLogUnsigned(pos, vel, 0.0f, 0.2f, 0.02f, 2.0f);
            ASSERT_TRUE(std::isfinite(pos));
            // It approaches from its own side and never passes the goal.
            EXPECT_LE(std::fabs(pos), std::fabs(previous) + 1e-5f) << k.start << " step " << i;
            EXPECT_GE(pos * k.start, 0.0f);
            previous = pos;
        }
        EXPECT_NEAR(pos, k.settled, 1e-3f) << k.start;
    }
    // At the goal it stays.
    float pos = 25.0f, vel = 0.0f;
    CubicLogUnsigned(pos, vel, 25.0f, 0.2f, 0.02f, 2.0f);
    EXPECT_NEAR(pos, 25.0f, 1e-5f);
    // An offset of exactly zero beyond the band, or a base without a logarithm, changes nothing
    // and stops the motion.
    pos = 24.25f;
    vel = 3.0f;
    CubicLogUnsigned(pos, vel, 24.0f, 0.25f, 0.02f, 2.0f);
    EXPECT_EQ(pos, 24.25f);
    EXPECT_EQ(vel, 0.0f);
    pos = 30.0f;
    vel = 0.0f;
    CubicLogUnsigned(pos, vel, 25.0f, 0.2f, 0.02f, 1.0f);
    EXPECT_EQ(pos, 30.0f);
    CubicLogUnsigned(pos, vel, 25.0f, 0.0f, 0.02f, 2.0f);
    EXPECT_EQ(pos, 30.0f);
}

void Place(CameraOrbitTarget& c, const vector3& target, float orbit, float declination, float distance)
{
    c.setTarget(target);
    c.setOrbit(orbit);
    c.setDeclination(declination);
    c.setDistance(distance);
    c.update();
}

TEST(CameraInterpolation, AtTheGoalNothingMoves)
{
    CameraOrbitTarget c;
    c.setMaxDistance(1e6f);
    Place(c, vector3(100.0f, 200.0f, -300.0f), 40.0f, 20.0f, 800.0f);
    CameraInterpolation interpolation;
    const OrbitParameters goal = c.getParam();
    for (int frame = 0; frame < 30; ++frame)
        interpolation.interpolate(c, goal, 1.0f / 60.0f);
    EXPECT_EQ(c.getOrbit(), 40.0f);
    EXPECT_EQ(c.getDeclination(), 20.0f);
    ExpectNear(c.getTarget(), goal.target, 1e-3f);
    EXPECT_NEAR(c.getDistance(), 800.0f, 1e-2f);
}

TEST(CameraInterpolation, OrbitTurnsTheShortWay)
{
    CameraOrbitTarget c;
    Place(c, vector3(0.0f, 0.0f, 0.0f), 350.0f, 0.0f, 100.0f);
    CameraInterpolation interpolation;
    OrbitParameters goal = c.getParam();
    goal.orbit = 10.0f;
    interpolation.interpolate(c, goal, 1.0f / 240.0f);
    const float first = c.getOrbit();
    EXPECT_TRUE(first > 350.0f || first < 10.0f) << first;
    for (int frame = 0; frame < 240; ++frame) {
        interpolation.interpolate(c, goal, 1.0f / 60.0f);
        const float o = c.getOrbit();
        EXPECT_TRUE(o >= 345.0f || o <= 15.0f) << "frame " << frame << ": " << o;
    }
    EXPECT_NEAR(c.getOrbit(), 10.0f, 0.05f);
}

TEST(CameraInterpolation, MovesTowardsAFarGoalFrameByFrame)
{
    CameraOrbitTarget c;
    c.setMinDistance(10.0f);
    c.setMaxDistance(50000.0f);
    Place(c, vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1000.0f);
    CameraInterpolation interpolation;
    OrbitParameters goal;
    goal.target = vector3(5000.0f, -2000.0f, 300.0f);
    goal.orbit = 90.0f;
    goal.declination = 30.0f;
    goal.distance = 2000.0f;
    float previousGap = (c.getTarget() - goal.target).length();
    for (int frame = 1; frame <= 180; ++frame) {
        interpolation.interpolate(c, goal, 1.0f / 60.0f);
        const float gap = (c.getTarget() - goal.target).length();
        ASSERT_TRUE(std::isfinite(gap));
        EXPECT_LE(gap, previousGap + 1e-3f) << frame;
        previousGap = gap;
        EXPECT_GE(c.getDistance(), 10.0f);
    }
    // Each coordinate comes to about twice its band from the goal.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(c.getTarget()[k], goal.target[k], 0.45f) << "axis " << k;
    EXPECT_NEAR(c.getOrbit(), 90.0f, 0.1f);
    EXPECT_NEAR(c.getDeclination(), 30.0f, 0.1f);
    EXPECT_NEAR(c.getDistance(), 2000.0f, 2.0f);
    // A goal beyond the camera's limit is limited.
    goal.distance = 1e9f;
    for (int frame = 0; frame < 600; ++frame)
        interpolation.interpolate(c, goal, 1.0f / 60.0f);
    EXPECT_LE(c.getDistance(), 50000.0f);
    EXPECT_GT(c.getDistance(), 40000.0f);
}

}  // namespace
