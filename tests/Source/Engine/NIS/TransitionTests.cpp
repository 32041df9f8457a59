// Camera transitions on a stepped frame clock with a fixed game camera.
#include <memory>

#include <gtest/gtest.h>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/Volume.h"

namespace {

// Drives the ways into and out of a cinematic by hand-fed time steps and checks the camera and
// fade they give. The game camera stands at z = -100 with a field of view of 60, and the
// cinematic's eye is at the origin, so a blend's progress can be read from the eye's z alone. The
// camera points at the eye and target followers, and the global game camera points at a member
// here, so TearDown must clear it before the fixture goes.
class Transitions : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.position = vector3(0, 0, -100);
        game.target = vector3(0, 0, 0);
        game.fov = 60.0f;
        nisSetGameCameraForTests(&game);
        camera.setFocalLength(35.0f, 24.0f, 0.0f);
        camera.setEye(&eye);
        camera.setTarget(&target);
    }
    void TearDown() override { nisSetGameCameraForTests(nullptr); }

    NISGameCamera game;
    NIS nis;
    MotionFollower eye, target;
    MotionCamera camera;
};

}  // namespace

TEST_F(Transitions, DefaultCurveIsTheEasingBezier)
{
    auto curve = NISTransition::defaultCurve();
    // x(s) = s for these control points, so the value at x is (1-x)^2 x + 3 (1-x) x^2 + x^3; the
    // curve's cubic root finding on this nearly quadratic x(s) holds it to about 1e-3.
    for (float x : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        // At x = 0.25 this is 0.140625 + 0.140625 + 0.015625 = 0.296875, and at 0.5 it is 0.125 +
        // 0.375 + 0.125 = 0.625.
        const float expected = (1 - x) * (1 - x) * x + 3 * (1 - x) * x * x + x * x * x;
        EXPECT_NEAR(curve->evaluate(x), expected, 2e-3f) << x;
    }
}

TEST_F(Transitions, BlendInFollowsTheCurveAndEndsAfterItsDuration)
{
    NISTransitionIn& in = nis.transitionIn();
    in.setCameraBlendIn(&camera, 2.0f);
    in.cameraTransitionInSetup();
    ASSERT_TRUE(in.update(0.0f));
    auto* blend = dynamic_cast<TwoNodeBlendTransition*>(in.getBlend());
    ASSERT_NE(blend, nullptr);
    const float to = camera.getVerticalFOV();
    for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(in.renderTimeUpdate(0.25f));
    // Four frames of 0.25 are half of the 2 s blend. The checks below use the curve's own value,
    // not 0.625, because an error of 2e-3 would move the eye by 0.2, far beyond their tolerance.
    const float x = NISTransition::defaultCurve()->evaluate(0.5f);
    EXPECT_NEAR(x, 0.625f, 2e-3f);
    EXPECT_NEAR(blend->fov, 60.0f + (to - 60.0f) * x, 1e-3f);
    EXPECT_NEAR(blend->eye.z, -100.0f + 100.0f * x, 1e-3f);
    float fov = 0;
    matrix4 view;
    EXPECT_TRUE(in.getCameraTransition(fov, view));
    EXPECT_EQ(fov, blend->fov);
    // The view maps the blended eye to the origin.
    const vector3 atEye = blend->eye * view;
    EXPECT_NEAR(atEye.length(), 0.0f, 1e-3f);
    for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(in.renderTimeUpdate(0.25f));
    // Drawing alone never ends the way in: the game's clock does, whatever was drawn.
    EXPECT_TRUE(in.update(1.75f));
    // The game's clock reaches 1.75 + 0.25 = 2, exactly the duration, and reaching it is enough to
    // end the blend.
    EXPECT_FALSE(in.update(0.25f));
    EXPECT_FALSE(in.renderTimeUpdate(0.25f));
    EXPECT_NEAR(blend->fov, to, 1e-4f);
}

TEST_F(Transitions, FadeInRampsHoldsAndClears)
{
    NISTransitionIn& in = nis.transitionIn();
    in.setCameraFadeIn(&camera, 1.0f, 2.0f, 1.0f);
    EXPECT_EQ(in.getDuration(), 4.0f);
    in.cameraTransitionInSetup();
    // One row per 0.5 s: up over the first second, held for two, down over the last. The
    // transition camera appears at 2 s, the middle of the hold, while the screen is fully covered,
    // and is still given on the frame that ends the fade.
    struct Step {
        float fade;
        bool camera;  // a transition camera of its own
        bool running;
    } steps[] = {
        {0.5f, false, true}, {1.0f, false, true}, {1.0f, false, true}, {1.0f, true, true},
        {1.0f, true, true},  {1.0f, true, true},  {0.5f, true, true},  {0.0f, true, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Both clocks get the same step, the drawing one first, so the fade and the running state
        // compared below belong to the same moment.
        in.renderTimeUpdate(0.5f);
        const bool running = in.update(0.5f);  // the hold ends on the game's clock
        EXPECT_EQ(running, steps[i].running) << "frame " << i;
        EXPECT_NEAR(in.getFade(), steps[i].fade, 1e-5f) << "frame " << i;
        EXPECT_NEAR(MainUI::i()->getFade(), steps[i].fade, 1e-5f) << "frame " << i;
        float fov = 0;
        matrix4 view;
        EXPECT_EQ(in.getCameraTransition(fov, view), steps[i].camera) << "frame " << i;
        if (steps[i].camera) {
            EXPECT_EQ(fov, 60.0f);
        }
    }
}

TEST_F(Transitions, OutKindsStartAndEndAsConfigured)
{
    NISTransitionOut& out = nis.transitionOut();
    // With no kind configured, executing starts nothing.
    out.executeOutTransition(&camera);
    EXPECT_FALSE(out.isRunning());

    QV2_Point point("focus", vector3(1, 2, 3), false);
    Selection selection;
    selection.push_back(&point);
    out.setEndFocus(selection);
    EXPECT_EQ(out.getEndFocusSelection().count(), 1u);
    // A focus point replaces the focus selection set before it; the two are not kept together.
    out.setEndFocus(vector3(5, 6, 7));
    EXPECT_TRUE(out.getEndFocusSelection().empty());
    EXPECT_EQ(out.getEndFocusPoint(), vector3(5, 6, 7));
    EXPECT_EQ(out.getKind(), NISTransitionOut::kFocus);
    out.executeOutTransition(&camera);
    EXPECT_TRUE(out.isRunning());
    // A focus has no duration: it runs once executed, and the first drawn frame ends it however
    // short the step.
    EXPECT_FALSE(out.renderTimeUpdate(0.016f));
    EXPECT_TRUE(out.isDone());

    NIS other;
    NISTransitionOut& fade = other.transitionOut();
    fade.setCameraFadeOut(&camera, 0.5f, 0.5f, 0.5f);
    fade.executeOutTransition(&camera);
    float fov = 0;
    matrix4 view;
    EXPECT_FALSE(fade.getCameraTransition(fov, view));
    EXPECT_TRUE(fade.renderTimeUpdate(1.0f));
    // 1.0 + 0.5 reaches the 1.5 s total of the three phases. Unlike the way in, the way out ends
    // on the drawing clock, with no call to update.
    EXPECT_FALSE(fade.renderTimeUpdate(0.5f));

    NIS third;
    NISTransitionOut& blend = third.transitionOut();
    blend.setCameraBlendOut(nullptr, 1.0f);
    EXPECT_EQ(blend.getCamera(), nullptr);
    blend.setCameraBlendOut(&camera, 1.0f);
    blend.executeOutTransition(&camera);
    auto* two = dynamic_cast<TwoNodeBlendTransition*>(blend.getBlend());
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(blend.renderTimeUpdate(0.5f));
    const float x = NISTransition::defaultCurve()->evaluate(0.5f);
    // The way out runs from the cinematic's eye at z = 0 to the game's at -100, so half the time
    // gives about -62.5.
    EXPECT_NEAR(two->eye.z, -100.0f * x, 1e-3f);
    EXPECT_FALSE(blend.renderTimeUpdate(0.5f));
    EXPECT_NEAR(two->fov, 60.0f, 1e-4f);
}

TEST(OneNodeBlend, QuaternionRoundTripAndHalfWay)
{
    matrix3 a = matrix3::ident;
    matrix3 b;
    b.MakeRotateY(1.2f);
    OneNodeBlendTransition blend(vector3(0, 0, 0), a, vector3(10, 0, 0), b);
    blend.fovFrom = 30.0f;
    blend.fovTo = 50.0f;
    blend.update(1.0f);
    vector3 pos;
    matrix3 m;
    blend.getCamera(pos, m);
    EXPECT_EQ(pos, vector3(10, 0, 0));
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.m[i], b.m[i], 1e-5f) << i;
    blend.update(2.0f);  // clamped
    EXPECT_EQ(blend.fov, 50.0f);
    // The argument is an absolute position between the two ends, not a step, so the blend can go
    // back from its end.
    blend.update(0.5f);
    blend.getCamera(pos, m);
    matrix3 half;
    // This blend is linear: half way gives half the angle and a field of view of 40. The easing
    // curve's 0.625 would give 0.75 radians and 42.5.
    half.MakeRotateY(0.6f);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.m[i], half.m[i], 1e-5f) << i;
    EXPECT_EQ(blend.fov, 40.0f);
}
