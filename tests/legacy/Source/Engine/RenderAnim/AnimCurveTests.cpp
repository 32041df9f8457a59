// The legacy animation curve's evaluation: no keys, one key, the end values and infinities, the
// step after a key whose out-tangent is (0, 0), Hermite and Bezier segments worked by hand, the key
// cache walking forward and back, and the Bezier segment's straight-timed flag and its pulling in
// of control times that would run backwards.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Engine/RenderAnim/AnimCurve.h"

namespace legacy_anim_curve {
namespace {

AnimCurve Curve(std::initializer_list<AnimKey> keys, bool bezier = false)
{
    AnimCurve curve;
    for (const AnimKey& k : keys)
        curve.addKey(k.time, k.value, k.inTanX, k.inTanY, k.outTanX, k.outTanY);
    curve.setWeighted(bezier);
    return curve;
}

TEST(LegacyAnimCurve, ValuesAtTheKeysTheEndsAndWithoutKeys)
{
    struct Case {
        const char* what;
        AnimCurve curve;
        float t;
        float value;
    };
    Case cases[] = {
        {"no keys", Curve({}), 3.0f, 0.0f},
        {"one key, before", Curve({{2.0f, 7.0f, 1.0f, 1.0f, 1.0f, 1.0f}}), -100.0f, 7.0f},
        {"one key, on it", Curve({{2.0f, 7.0f, 1.0f, 1.0f, 1.0f, 1.0f}}), 2.0f, 7.0f},
        {"one key, after", Curve({{2.0f, 7.0f, 1.0f, 1.0f, 1.0f, 1.0f}}), 1e6f, 7.0f},
        {"two keys, before the first", Curve({{0.0f, 1.0f, 1, 1, 1, 1}, {4.0f, 9.0f, 1, 1, 1, 1}}), -1.0f, 1.0f},
        {"two keys, after the last", Curve({{0.0f, 1.0f, 1, 1, 1, 1}, {4.0f, 9.0f, 1, 1, 1, 1}}), 5.0f, 9.0f},
        {"on the second key", Curve({{0.0f, 1.0f, 1, 1, 1, 1}, {4.0f, 9.0f, 1, 1, 1, 1}}), 4.0f, 9.0f},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.curve.evaluate(c.t), c.value);
    }
}

TEST(LegacyAnimCurve, AnOutTangentOfZeroHoldsTheKeysValueUntilTheNextKey)
{
    for (bool bezier : {false, true}) {
        SCOPED_TRACE(bezier ? "bezier" : "hermite");
        AnimCurve curve = Curve({{0.0f, 2.0f, 1.0f, 1.0f, 0.0f, 0.0f}, {10.0f, 8.0f, 1.0f, 1.0f, 1.0f, 1.0f}}, bezier);
        for (float t : {0.5f, 5.0f, 9.999f})
            EXPECT_EQ(curve.evaluate(t), 2.0f) << t;
        EXPECT_TRUE(curve.segmentIsStep());
        EXPECT_EQ(curve.evaluate(10.0f), 8.0f);
        // Only both components at zero make a step.
        AnimCurve sloped = Curve({{0.0f, 2.0f, 1.0f, 1.0f, 0.0f, 3.0f}, {10.0f, 8.0f, 1.0f, 1.0f, 1.0f, 1.0f}}, bezier);
        EXPECT_NE(sloped.evaluate(5.0f), 2.0f);
        EXPECT_FALSE(sloped.segmentIsStep());
    }
}

// A segment from (0, 0) to (3, 3) whose tangents are those of the straight line: the controls sit
// at thirds of the line, so both kinds give the line.
TEST(LegacyAnimCurve, ASegmentAlongItsTangentsIsTheStraightLineInBothKinds)
{
    for (bool bezier : {false, true}) {
        SCOPED_TRACE(bezier ? "bezier" : "hermite");
        AnimCurve curve = Curve({{0.0f, 0.0f, 3.0f, 3.0f, 3.0f, 3.0f}, {3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f}}, bezier);
        for (float t : {0.25f, 1.0f, 1.5f, 2.9f})
            EXPECT_NEAR(curve.evaluate(t), t, 1e-5f) << t;
    }
}

// Worked by hand: keys (0, 0) out-tangent (1, 0) and (2, 4) in-tangent (1, 0). Hermite control
// points (0, 0), (1/3, 0), (5/3, 4), (2, 4): both end slopes 0, so with s = t the value is
// -dy/dx³·2·s³ + 3dy/dx²·s² = -s³ + 3s².
TEST(LegacyAnimCurve, AHermiteSegmentWithFlatEndsIsTheCubicWorkedByHand)
{
    AnimCurve curve = Curve({{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}, {2.0f, 4.0f, 1.0f, 0.0f, 1.0f, 0.0f}});
    for (float s : {0.5f, 1.0f, 1.5f})
        EXPECT_NEAR(curve.evaluate(s), -s * s * s + 3.0f * s * s, 1e-5f) << s;
}

TEST(LegacyAnimCurve, TheKeyCacheWalksForwardAndBackWithoutLosingTheSegment)
{
    AnimCurve curve = Curve({{0.0f, 0.0f, 1, 1, 1, 1}, {1.0f, 1.0f, 1, 1, 1, 1}, {2.0f, 2.0f, 1, 1, 1, 1},
                             {3.0f, 3.0f, 1, 1, 1, 1}, {4.0f, 4.0f, 1, 1, 1, 1}});
    EXPECT_EQ(curve.lastKeyUsed(), -1);
    struct Step {
        float t;
        int key;      // the key cached afterwards
        int segment;  // the first key of the current segment afterwards
    };
    const Step steps[] = {
        {0.5f, 1, 0}, {1.0f, 1, 0}, {1.5f, 2, 1}, {2.0f, 2, 1}, {2.5f, 3, 2}, {3.5f, 4, 3},
        // Back: the key before the cached one first.
        {3.2f, 4, 3}, {3.0f, 3, 3}, {2.2f, 3, 2}, {0.1f, 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.t);
        EXPECT_NEAR(curve.evaluate(step.t), step.t, 1e-5f);
        EXPECT_EQ(curve.lastKeyUsed(), step.key);
        EXPECT_EQ(curve.segmentKey(), step.segment);
    }
    curve.startEvaluation();
    EXPECT_EQ(curve.lastKeyUsed(), -1);
    EXPECT_NEAR(curve.evaluate(2.5f), 2.5f, 1e-5f) << "found again";
}

TEST(LegacyAnimCurve, BezierInnerControlsAtExactThirdsSetTheLinearFlagAndAreNotAdjusted)
{
    struct Case {
        const char* what;
        float x[4], y[4];
        bool linear;
        float x1, x2;  // the inner control times afterwards
    };
    const Case cases[] = {
        {"at thirds", {0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 5.0f, -5.0f, 1.0f}, true, 1.0f, 2.0f},
        {"near thirds", {0.0f, 1.01f, 2.0f, 3.0f}, {0.0f, 5.0f, -5.0f, 1.0f}, false, 1.01f, 2.0f},
        {"inside the span", {0.0f, 0.5f, 2.5f, 3.0f}, {0.0f, 1.0f, 2.0f, 3.0f}, false, 0.5f, 2.5f},
        // The first control past the end: pulled in to the limit of four thirds.
        {"first control far out", {0.0f, 6.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 2.0f, 3.0f}, false, 4.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimCurve curve;
        float x[4] = {c.x[0], c.x[1], c.x[2], c.x[3]};
        float y[4] = {c.y[0], c.y[1], c.y[2], c.y[3]};
        curve.bezierCreate(x, y);
        EXPECT_EQ(curve.isLinear(), c.linear);
        EXPECT_NEAR(x[1], c.x1, 1e-5f);
        EXPECT_NEAR(x[2], c.x2, 1e-5f);
        EXPECT_EQ(x[0], c.x[0]);
        EXPECT_EQ(x[3], c.x[3]);
        if (c.linear) {
            EXPECT_EQ(y[1], c.y[1]) << "unadjusted";
            // Straight timing: the value cubic at s = t / 3.
            const float s = 0.25f;
            const float r = 1.0f - s;
            const float want = r * r * r * y[0] + 3.0f * r * r * s * y[1] + 3.0f * r * s * s * y[2] + s * s * s * y[3];
            EXPECT_NEAR(curve.bezierEvaluate(0.75f), want, 1e-5f);
        }
    }
}

TEST(LegacyAnimCurve, ABezierSegmentMeetsItsKeysAndRisesMonotonicallyInTime)
{
    // Curved timing (controls at 0.1 and 0.5 of the span) and a rising value.
    AnimCurve curve = Curve({{0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 3.0f}, {2.0f, 10.0f, 4.5f, 3.0f, 1.0f, 1.0f}}, true);
    EXPECT_EQ(curve.evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.evaluate(2.0f), 10.0f);
    float last = 0.0f;
    for (int i = 1; i < 20; ++i) {
        const float v = curve.evaluate(0.1f * static_cast<float>(i));
        EXPECT_GE(v, last) << i;
        last = v;
    }
    EXPECT_FALSE(curve.isLinear());
    // A zero span changes nothing.
    AnimCurve flat;
    float x[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float y[4] = {0.0f, 1.0f, 2.0f, 3.0f};
    flat.bezierCreate(x, y);
    EXPECT_FALSE(flat.isLinear());
    EXPECT_EQ(y[1], 1.0f);
}

TEST(LegacyAnimCurve, InfinityModesContinueTheCurveBeyondItsKeys)
{
    AnimCurve curve = Curve({{0.0f, 0.0f, 1.0f, 2.0f, 1.0f, 2.0f}, {1.0f, 2.0f, 1.0f, 2.0f, 1.0f, 2.0f}});
    curve.setPreInfinity(kInfinityLinear);
    curve.setPostInfinity(kInfinityCycleRelative);
    EXPECT_NEAR(curve.evaluate(-1.0f), -2.0f, 1e-5f) << "along the first in-tangent";
    EXPECT_NEAR(curve.evaluate(1.5f), 1.0f + 2.0f, 1e-4f) << "the cycle one rise up";
}

}  // namespace
}  // namespace legacy_anim_curve
