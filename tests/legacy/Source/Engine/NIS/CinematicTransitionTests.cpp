// The legacy camera transition on a stepped clock in the sim kit's world: the fades' levels and
// when the cinematic camera takes the view, the blend's eased camera and field of view against
// the closed form of its easing curve, the cut of a blend of no time, the hold of the cinematic
// clock on the game clock, and the ways out (back to a focus, leaving along the last eye).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Source/Engine/Ent.h"
#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"

namespace {

// A power of two, so that the stepped times add up exactly.
constexpr float kFrame = 0.0625f;

void expectNear(const vector3& a, const vector3& b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A point through a view matrix (row vectors, as the camera matrix is built).
vector3 throughView(const matrix4& view, const vector3& p)
{
    return vector3(p.x * view(0, 0) + p.y * view(1, 0) + p.z * view(2, 0) + view(3, 0),
                   p.x * view(0, 1) + p.y * view(1, 1) + p.z * view(2, 1) + view(3, 1),
                   p.x * view(0, 2) + p.y * view(1, 2) + p.z * view(2, 2) + view(3, 2));
}

// The easing: out of the first key with tangent (1, 1), into the last with (1, 0).
float eased(float x)
{
    static AnimCurve curve = [] {
        AnimCurve c;
        c.setWeighted(true);
        addWeightedKey(c, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        addWeightedKey(c, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
        return c;
    }();
    return curve.evaluate(x);
}

class LegacyCinematicTransition : public CinematicKit::World {
protected:
    void SetUp() override
    {
        CinematicKit::World::SetUp();
        m_game.position = vector3(0.0f, 0.0f, -500.0f);
        m_game.target = vector3(0.0f, 0.0f, 0.0f);
        m_game.fov = 60.0f;
        nisSetGameCameraForTests(&m_game);
        m_camera.setEye(&m_eye);
        m_camera.setFocalLength(35.0f, 24.0f, 1.0f);
        m_eye.start();
    }
    void TearDown() override
    {
        if (m_target.getEnt() != nullptr)
            m_target.stop();
        m_eye.stop();
        nisSetGameCameraForTests(nullptr);
        CinematicKit::World::TearDown();
    }
    void withTarget(const vector3& at)
    {
        m_camera.setTarget(&m_target);
        m_target.start();
        m_target.getEnt()->setTransform(at, matrix3::ident);
        m_target.getEnt()->getInterpolData().update(true, 1.0f);
    }
    void placeEye(const vector3& at, const matrix3& orientation)
    {
        m_eye.getEnt()->setTransform(at, orientation);
        m_eye.getEnt()->getInterpolData().update(true, 1.0f);
    }

    NISGameCamera m_game;
    MotionFollower m_eye, m_target;
    MotionCamera m_camera;
};

TEST_F(LegacyCinematicTransition, AFadeGoesBlackHoldsAndClearsWithTheCinematicCameraFromHalfTheHold)
{
    matrix3 turned;
    turned.MakeRotateY(0.5f);
    placeEye(vector3(100.0f, 20.0f, 30.0f), turned);
    NISTransition transition(nullptr);
    transition.setCameraFadeIn(&m_camera, 1.0f, 2.0f, 1.0f);
    EXPECT_EQ(transition.getKind(), NISTransition::kFade);
    EXPECT_FLOAT_EQ(transition.getDuration(), 4.0f);
    transition.cameraTransitionInSetup();

    const struct {
        float time, fade;
        bool cinematicView;
    } rows[] = {{0.5f, 0.5f, false},    {1.0f, 1.0f, false}, {1.9375f, 1.0f, false}, {2.0f, 1.0f, true},
                {3.0f, 1.0f, true},     {3.5f, 0.5f, true},  {3.9375f, 0.0625f, true}};
    float time = 0.0f;
    for (const auto& row : rows) {
        while (time + kFrame * 0.5f < row.time) {
            time += kFrame;
            transition.renderTimeUpdate(kFrame);
            EXPECT_TRUE(transition.update(kFrame)) << time;
        }
        EXPECT_NEAR(transition.getFade(), row.fade, 1e-3f) << row.time;
        float fov = -1.0f;
        matrix4 view = matrix4::ident;
        EXPECT_EQ(transition.getCameraTransition(fov, view), row.cinematicView) << row.time;
        if (row.cinematicView) {
            // The cinematic eye sits at the view's origin; a fade writes no field of view.
            expectNear(throughView(view, vector3(100.0f, 20.0f, 30.0f)), vector3::zero, 1e-2f, "eye");
            EXPECT_EQ(fov, -1.0f);
        }
    }
    // Clear at 4 s, and the clock held until then.
    transition.renderTimeUpdate(kFrame);
    EXPECT_FALSE(transition.update(kFrame));
    EXPECT_FALSE(transition.isRunning());
    EXPECT_FLOAT_EQ(transition.getFade(), 0.0f);
}

TEST_F(LegacyCinematicTransition, TheDefaultFadeOfNoTimeEndsOnTheFirstFrameClear)
{
    NISTransition transition(nullptr);
    EXPECT_EQ(transition.getKind(), NISTransition::kFade);
    transition.cameraTransitionInSetup();
    EXPECT_TRUE(transition.isRunning());
    float fov = 0.0f;
    matrix4 view;
    // Without a camera the game camera keeps the view: nothing was set up to blend or cut to.
    EXPECT_EQ(transition.getBlend(), nullptr);
    EXPECT_FALSE(transition.getCameraTransition(fov, view));
    // The game step may come before any frame: the fade still ends clear.
    EXPECT_FALSE(transition.update(kFrame));
    EXPECT_FALSE(transition.isRunning());
    EXPECT_FLOAT_EQ(transition.getFade(), 0.0f);
    EXPECT_FALSE(transition.renderTimeUpdate(kFrame));
}

TEST_F(LegacyCinematicTransition, BlendsFollowTheirEasingFromTheGameCameraToTheCinematicOne)
{
    const struct {
        const char* what;
        float duration;
        bool target;
    } cases[] = {{"a cut", 0.0f, false}, {"one node", 2.0f, false}, {"two nodes", 2.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.target)
            withTarget(vector3(0.0f, 0.0f, 400.0f));
        NISTransition transition(nullptr);
        transition.setCameraBlendIn(&m_camera, c.duration);
        EXPECT_EQ(transition.getKind(), NISTransition::kBlend);
        transition.cameraTransitionInSetup();
        // The set-up brought the eye up to date: the blend's end is where it is now.
        vector3 eye;
        m_camera.getEyePosition(eye);
        const float cinematicFov = m_camera.getVerticalFOV();
        const int frames = c.duration > 0.0f ? static_cast<int>(std::lround(c.duration / kFrame)) : 1;
        for (int f = 1; f <= frames; ++f) {
            transition.renderTimeUpdate(kFrame);
            const float x = c.duration > 0.0f ? eased(static_cast<float>(f) * kFrame / c.duration) : 1.0f;
            float fov = 0.0f;
            matrix4 view;
            ASSERT_TRUE(transition.getCameraTransition(fov, view)) << f;
            EXPECT_NEAR(fov, m_game.fov + x * (cinematicFov - m_game.fov), 1e-2f) << f;
            const vector3 at = m_game.position + x * (eye - m_game.position);
            expectNear(throughView(view, at), vector3::zero, 0.05f, "frame " + std::to_string(f));
            const bool holding = transition.update(kFrame);
            EXPECT_EQ(holding, f < frames) << f;
        }
        EXPECT_FALSE(transition.isRunning());
    }
}

TEST_F(LegacyCinematicTransition, TheCinematicClockIsHeldOnTheGameClockNotTheFrames)
{
    NISTransition transition(nullptr);
    transition.setCameraFadeIn(&m_camera, 0.5f, 0.5f, 0.5f);
    transition.cameraTransitionInSetup();
    // Many more frames than the fade lasts: the game clock alone ends it.
    for (int f = 0; f < 100; ++f)
        EXPECT_TRUE(transition.renderTimeUpdate(kFrame));
    EXPECT_TRUE(transition.update(1.0f));
    EXPECT_TRUE(transition.isRunning());
    EXPECT_FALSE(transition.update(0.5f));
    EXPECT_FALSE(transition.renderTimeUpdate(kFrame));
}

TEST_F(LegacyCinematicTransition, TheWaysOutAimAtTheFocusOrAlongTheLastEye)
{
    matrix3 turned;
    turned.MakeRotateX(0.3f);
    placeEye(vector3(10.0f, 0.0f, 0.0f), turned);
    matrix3 frame;
    m_camera.getEyeCoordSys(frame);

    NISTransition transition(nullptr);
    // No camera at the end: nothing is aimed.
    transition.setCameraLeave();
    transition.executeOutTransition(nullptr);
    expectNear(transition.getOutFocus(), vector3::zero, 1e-4f, "no camera");

    // Leaving without a target looks 1000 ahead along the eye's third row, backwards.
    transition.executeOutTransition(&m_camera);
    expectNear(transition.getOutEye(), vector3(10.0f, 0.0f, 0.0f), 1e-3f, "leave eye");
    expectNear(transition.getOutFocus(), vector3(10.0f, 0.0f, 0.0f) - 1000.0f * frame.GetRow(2), 1e-2f,
               "leave without a target");

    // With a target it looks at the target.
    withTarget(vector3(0.0f, 50.0f, 0.0f));
    transition.executeOutTransition(&m_camera);
    expectNear(transition.getOutFocus(), vector3(0.0f, 50.0f, 0.0f), 1e-3f, "leave with a target");

    // A focus point set afterwards ends the leave: back to that point.
    transition.setEndFocus(vector3(7.0f, 8.0f, 9.0f));
    EXPECT_FALSE(transition.isLeaving());
    transition.executeOutTransition(&m_camera);
    expectNear(transition.getOutFocus(), vector3(7.0f, 8.0f, 9.0f), 1e-4f, "end focus point");
    transition.setEndFocus(Selection());
    expectNear(transition.getEndFocusPoint(), vector3::zero, 1e-6f, "a selection clears the point");
}

TEST_F(LegacyCinematicTransition, ANullCameraIsRefusedAndThePreviousKept)
{
    NISTransition transition(nullptr);
    transition.setCameraBlendIn(&m_camera, 1.0f);
    transition.setCameraFadeIn(nullptr, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(transition.getCamera(), &m_camera);
    EXPECT_EQ(transition.getKind(), NISTransition::kFade);
    EXPECT_FLOAT_EQ(transition.getDuration(), 3.0f);
}

}  // namespace
