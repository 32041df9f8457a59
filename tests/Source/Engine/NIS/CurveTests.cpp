// NURBS curves against closed forms, and Kochanek-Bartels channels against Catmull-Rom.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/SplineCurve.h"

namespace {

// Builds small curves whose shape is known on paper and compares what the curve code returns with
// the formula. NURBS curves are made here by setting the degree, adding control points and knots,
// and calling precompute last, before anything is evaluated. The tests then set the two
// evaluators, the derivative routines and the arc-length search against each other and against
// closed forms. The key-framed channels further down are checked the same way, with a Catmull-Rom
// and a Hermite polynomial written out as the reference.
std::unique_ptr<NURBSCurve> makeCurve(int degree, const std::vector<vector4>& cvs, const std::vector<float>& knots)
{
    auto curve = std::make_unique<NURBSCurve>();
    curve->setDegree(degree);
    for (const vector4& cv : cvs) curve->addCV(cv.x, cv.y, cv.z, cv.w);
    for (float k : knots) curve->addKnot(k);
    curve->precompute();
    return curve;
}

// The file's knots with the loader's repeated ends.
std::vector<float> withEnds(std::vector<float> knots)
{
    // A curve needs as many knots as control points plus degree plus one. Three points of degree 1
    // need five, so {0, 1, 2} becomes {0, 0, 1, 2, 2}. The list must not be empty, since its first
    // and last values are read.
    knots.insert(knots.begin(), knots.front());
    knots.push_back(knots.back());
    return knots;
}

// Quadratic Bezier (0,0,0), (1,2,0), (2,0,0): B(t) = (2t, 4t(1-t), 0).
std::unique_ptr<NURBSCurve> quadratic()
{
    return makeCurve(2, {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, 0, 0, 1}}, withEnds({0, 0, 1, 1}));
}

}  // namespace

TEST(NURBSCurve, FileKnotsWithRepeatedEndsMakeThePolylineOfADegreeOneCurve)
{
    auto curve = makeCurve(1, {{0, 0, 0, 1}, {4, 0, 0, 1}, {4, 6, 0, 1}}, withEnds({0, 1, 2}));
    EXPECT_EQ(curve->knots(), (std::vector<float>{0, 0, 1, 2, 2}));
    EXPECT_EQ(curve->firstKnot(), 0.0f);
    EXPECT_EQ(curve->lastKnot(), 2.0f);
    // Each segment spans one unit of u, so u = 1.75 is three quarters of the way up the second
    // one: 0.75 * 6 = 4.5.
    struct Row {
        float u;
        vector3 expected;
    } rows[] = {{0.0f, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {1.0f, {4, 0, 0}}, {1.5f, {4, 3, 0}}, {1.75f, {4, 4.5f, 0}}};
    for (const Row& row : rows) {
        vector3 direct, standard;
        ASSERT_TRUE(curve->evaluate(row.u, &direct, nullptr));
        ASSERT_TRUE(curve->evaluate2(row.u, &standard, nullptr));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(direct[i], row.expected[i], 1e-5f) << "evaluate at " << row.u;
            EXPECT_NEAR(standard[i], row.expected[i], 1e-5f) << "evaluate2 at " << row.u;
        }
    }
    // The two straight pieces measure 4 and 6.
    EXPECT_NEAR(curve->totalLength(), 10.0f, 1e-3f);
}

TEST(NURBSCurve, QuadraticBezierAgreesWithItsClosedForms)
{
    auto curve = quadratic();
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 0.99f}) {
        vector3 a, b, tangent;
        ASSERT_TRUE(curve->evaluate(t, &a, nullptr));
        ASSERT_TRUE(curve->evaluate2(t, &b, &tangent));
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(b.x, 2 * t, 1e-5f);
        EXPECT_NEAR(b.y, 4 * t * (1 - t), 1e-5f);
        // evaluate2's tangent is the first derivative (2, 4 - 8t, 0), not normalised.
        EXPECT_NEAR(tangent.x, 2.0f, 1e-4f);
        EXPECT_NEAR(tangent.y, 4 - 8 * t, 1e-4f);
        vector3 second;
        // The second derivative of 4t(1 - t) is -8 everywhere, and that of 2t is 0.
        curve->derive3D(t, 2, second);
        EXPECT_NEAR(second.x, 0.0f, 1e-3f);
        EXPECT_NEAR(second.y, -8.0f, 1e-3f);
    }
    // The length of (2, 4 - 8t) over [0, 1]: (1/8) [v/2 sqrt(4 + v^2) + 2 ln(v + sqrt(4 + v^2))] from -4 to 4.
    auto F = [](double v) { return v / 2 * std::sqrt(4 + v * v) + 2 * std::log(v + std::sqrt(4 + v * v)); };
    // F(4) is about 13.218 and F(-4) about -10.445, which gives a length of about 2.958.
    const double closed = (F(4) - F(-4)) / 8;
    EXPECT_NEAR(curve->totalLength(), closed, 1e-3);
    // The parabola is symmetric about t = 0.5, so the first half of the parameter range holds half
    // the length.
    EXPECT_NEAR(curve->lengthIn(0.0f, 0.5f, 0.001f, 100), closed / 2, 1e-3);
}

TEST(NURBSCurve, WeightsLeavePositionsAloneButShapeTheArcLength)
{
    // A quarter circle as a rational quadratic, in homogeneous control points (w x, w y, w z, w).
    const float w = std::sqrt(0.5f);
    // The middle point is the corner (1, 1) multiplied by its weight w = 0.7071. The length comes
    // out as that of the true quarter circle, pi / 2, so the weights do count there.
    auto curve = makeCurve(2, {{1, 0, 0, 1}, {w, w, 0, w}, {0, 1, 0, 1}}, withEnds({0, 0, 1, 1}));
    EXPECT_NEAR(curve->totalLength(), 3.14159265f / 2, 1e-3f);
    // Positions sum x, y, z without the weights.
    vector3 p;
    ASSERT_TRUE(curve->evaluate2(0.5f, &p, nullptr));
    // At 0.5 the basis values are 1/4, 1/2 and 1/4, so x is 0.25 + 0.5 * 0.7071 = 0.6036. Dividing
    // by the summed weight 0.8536 would give the circle's 0.7071; the evaluator leaves that
    // division out, and this pins it.
    EXPECT_NEAR(p.x, 0.25f + 0.5f * w, 1e-5f);
    EXPECT_NEAR(p.y, 0.25f + 0.5f * w, 1e-5f);
}

TEST(NURBSCurve, DerivativesAgreeWhenAllWeightsAreOne)
{
    // Five points of degree 3 need nine knots: the seven here and the two repeated ends. The
    // interior knot at 0.4 is also one of the sampled parameters, so the change of span is
    // covered.
    auto curve = makeCurve(3, {{0, 0, 0, 1}, {1, 3, 0, 1}, {3, -1, 2, 1}, {5, 2, 1, 1}, {6, 0, 0, 1}},
                           withEnds({0, 0, 0, 0.4f, 1, 1, 1}));
    for (float u : {0.0f, 0.2f, 0.4f, 0.7f, 0.95f}) {
        vector3 d;
        curve->derive3D(u, 1, d);
        const vector3 dn = curve->firstDn(u, curve->findSpan(u));
        std::vector<vector3> ck;
        curve->deriveAt(u, 1, ck);
        for (int i = 0; i < 3; ++i) {
            // These two must match to the last bit, while the route through the basis derivatives
            // is allowed rounding. Entry 1 of ck is the first derivative.
            EXPECT_EQ(d[i], dn[i]) << "at " << u;
            EXPECT_NEAR(ck[1][i], dn[i], 1e-3f) << "basis derivatives at " << u;
        }
    }
}

TEST(NURBSCurve, EndsAndOutsideTheKnotsGiveTheEndPointsWithDifferenceTangents)
{
    auto curve = quadratic();
    struct Row {
        float u;
        vector3 position;
        vector3 tangentFrom;  // the 0.01 difference, before normalising
    } rows[] = {
        {-1.0f, {0, 0, 0}, vector3(2 * 0.01f, 4 * 0.01f * 0.99f, 0)},
        {1.0f, {2, 0, 0}, vector3(2, 0, 0) - vector3(2 * 0.99f, 4 * 0.99f * 0.01f, 0)},
        {3.0f, {2, 0, 0}, vector3(2, 0, 0) - vector3(2 * 0.99f, 4 * 0.99f * 0.01f, 0)},
    };
    for (const Row& row : rows) {
        vector3 p, t;
        ASSERT_TRUE(curve->evaluate(row.u, &p, &t));
        vector3 expected = row.tangentFrom;
        // evaluate returns a unit tangent here, unlike evaluate2, so the expected step is
        // normalised: the first row becomes about (0.451, 0.893, 0).
        expected.normalize();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i], row.position[i], 1e-6f) << row.u;
            EXPECT_NEAR(t[i], expected[i], 1e-4f) << row.u;
        }
    }
    // A curve with no control points reports failure and must leave the caller's vector as it was.
    NURBSCurve empty;
    vector3 untouched(7, 7, 7);
    EXPECT_FALSE(empty.evaluate(0.5f, &untouched, nullptr));
    EXPECT_EQ(untouched, vector3(7, 7, 7));
}

TEST(NURBSCurve, ArcLengthParameterHitsTheEndsAndEvenDistances)
{
    auto curve = quadratic();
    // Exact equality is meant: a distance of zero or less gives the first knot itself, and the
    // full length the last knot itself, not a value close to it.
    EXPECT_EQ(curve->arcLenParam2(0.0f), curve->firstKnot());
    EXPECT_EQ(curve->arcLenParam2(-5.0f), curve->firstKnot());
    EXPECT_EQ(curve->arcLenParam2(curve->totalLength()), curve->lastKnot());

    // A straight line with uneven control points: samples at even distances land at those distances.
    auto line = makeCurve(3, {{0, 0, 0, 1}, {0.5f, 0, 0, 1}, {5, 0, 0, 1}, {6, 0, 0, 1}}, withEnds({0, 0, 0, 1, 1, 1}));
    // The points sit at 0, 0.5, 5 and 6, so speed along the line varies with the parameter. A
    // parameter proportional to distance would miss, and the search has to correct it.
    EXPECT_NEAR(line->totalLength(), 6.0f, 1e-3f);
    for (float s = 0.5f; s < 6.0f; s += 0.5f) {
        vector3 p;
        line->evaluate2(line->arcLenParam2(s), &p, nullptr);
        EXPECT_NEAR(p.x, s, 0.02f) << "distance " << s;
    }
}

TEST(NURBSCurve, ParametersOfNoNumberStayInsideTheControlPoints)
{
    // Interior knots, so that a search over the spans has somewhere to go astray.
    auto curve = makeCurve(2, {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, 0, 0, 1}, {3, 1, 0, 1}, {4, 0, 0, 1}},
                           withEnds({0, 0, 1, 2, 3, 3}));
    // With the repeated ends the knots are {0, 0, 0, 1, 2, 3, 3, 3}, and the usable spans for five
    // points of degree 2 are 2 to 4.
    const float nan = std::nanf("");
    const float inf = HUGE_VALF;
    struct Row {
        float u;
        int span;
    } rows[] = {{nan, 2}, {-inf, 2}, {-1.0f, 2}, {0.0f, 2}, {0.5f, 2}, {1.0f, 3}, {2.5f, 4}, {3.0f, 4}, {inf, 4}};
    // A parameter on an interior knot belongs to the span that begins there, so 1.0 gives 3. The
    // last knot and anything above stay in span 4, and anything below, or no number at all, falls
    // to span 2.
    for (const Row& row : rows) EXPECT_EQ(curve->findSpan(row.u), row.span) << "at " << row.u;

    // A control point out of range with no weight, as damaged cinematic files carry: the length
    // is no number, and a distance along it takes the first knot instead of reading before the
    // first control point.
    auto broken = makeCurve(3, {{-800, 600, 1800, 1}, {-300, 500, 1400, 1}, {300, 450, 1300, 1}, {900, inf, 1500, 0}},
                            withEnds({0, 0, 0, 1, 1, 1}));
    ASSERT_TRUE(broken->isValid());
    // The cases below depend on the length really being no number; half of it is then no number
    // either, and comparisons with it are false.
    ASSERT_TRUE(std::isnan(broken->totalLength()));
    EXPECT_EQ(broken->arcLenParam2(0.5f * broken->totalLength()), broken->firstKnot());
    EXPECT_EQ(broken->arcLenParam2(nan), broken->firstKnot());
    vector3 p, t;
    // Only the return value is checked; with such a parameter the position has no expected value.
    EXPECT_TRUE(broken->evaluate2(nan, &p, &t));
}

TEST(NURBSCurve, UniformStraightLineNeedsNoNewtonStep)
{
    // Evenly spaced points give x = 3u, a constant speed, so the parameter is simply the share of
    // the length: s = 1.1 gives 0.3667.
    auto line = makeCurve(3, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}, withEnds({0, 0, 0, 1, 1, 1}));
    // The counters are static and shared by the curves, so they are cleared after the curve is
    // built and just before the calls to be counted.
    NURBSCurve::resetStats();
    for (float s : {0.3f, 1.1f, 2.9f}) {
        const float u = line->arcLenParam2(s);
        EXPECT_NEAR(u, s / 3.0f, 1e-3f);
    }
    EXPECT_EQ(NURBSCurve::m_stats.newtonSteps, 0u);
    EXPECT_EQ(NURBSCurve::m_stats.arcLenCalls, 3u);
}

TEST(NURBSCurve, EachCounterIsReadByItsIndexAndOtherIndicesReadZero)
{
    auto line = makeCurve(3, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}, withEnds({0, 0, 0, 1, 1, 1}));
    NURBSCurve::resetStats();
    vector3 p, t, d;
    line->evaluate(0.5f, &p, &t);
    line->evaluate2(0.25f, &p, &t);
    line->derive3D(0.5f, 1, d);
    line->arcLenParam2(1.0f);
    const NURBSCurve::Stats& stats = NURBSCurve::m_stats;
    // The order of this list is the index order getStat must keep.
    const uint64_t byIndex[] = {stats.evaluations, stats.integrations, stats.derivations, stats.newtonSteps,
                                stats.arcLenCalls};
    // Lower bounds, because one routine may call another and add to its count; the arc-length
    // calls are counted exactly.
    EXPECT_GE(stats.evaluations, 2u);
    EXPECT_GE(stats.derivations, 1u);
    EXPECT_EQ(stats.arcLenCalls, 1u);
    for (unsigned long i = 0; i < 5; ++i)
        EXPECT_EQ(NURBSCurve::getStat(i), byIndex[i]) << i;
    // 5 is the first index past the counters, so it checks the edge as well as the far values.
    for (unsigned long i : {5ul, 6ul, 1000ul})
        EXPECT_EQ(NURBSCurve::getStat(i), 0u) << i;
}

TEST(NURBSCurve, PolylineIsCachedBySampleCount)
{
    auto curve = quadratic();
    curve->draw(1.0f);
    // Asking for one sample makes no polyline.
    EXPECT_EQ(curve->sampleCount(), 0u);
    curve->draw(4.0f);
    ASSERT_EQ(curve->sampleCount(), 4u);
    // Four samples step by a quarter of the range, so sample 2 lies at t = 0.5, where x = 2t = 1.
    EXPECT_NEAR(curve->samples()[2].x, 1.0f, 1e-5f);
    EXPECT_EQ(curve->samples()[2].w, 1.0f);
}

namespace {

// Catmull-Rom between p1 and p2 at u (unit key spacing).
float catmullRom(float p0, float p1, float p2, float p3, float u)
{
    // Gives p1 at u = 0 and p2 at u = 1. It is a plain cubic, so it may also be used outside that
    // range, as the row before key 1 does with u = -0.5.
    return 0.5f * (2 * p1 + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u);
}

float hermite(float p0, float p1, float t0, float t1, float u)
{
    // h2 is the weight of p1 and rises from 0 to 1. The tangents t0 and t1 must already be scaled
    // to the length of the segment.
    const float h2 = 3 * u * u - 2 * u * u * u;
    return (1 - h2) * p0 + h2 * p1 + (u * u * u - 2 * u * u + u) * t0 + (u * u * u - u * u) * t1;
}

// Five keys one time unit apart with zero shape values. The arrays are members declared before the
// curve and live as long as it does, since the curve is started with raw pointers into them.
struct Channel {
    std::vector<float> values{0, 1, 4, 2, 3};
    std::vector<float> times{0, 1, 2, 3, 4};
    std::vector<tcb> shape = std::vector<tcb>(5, tcb{0, 0, 0});
    splinecurve curve;
    Channel() { bsCurveStartPrealloced(&curve, 5, values.data(), times.data(), shape.data()); }
};

}  // namespace

TEST(SplineCurve, ZeroTensionContinuityAndBiasIsCatmullRom)
{
    Channel c;
    const float* P = c.values.data();
    struct Row {
        float t;
        float expected;
    } rows[] = {
        {1.0f, P[1]},
        {1.25f, catmullRom(P[0], P[1], P[2], P[3], 0.25f)},
        {1.5f, catmullRom(P[0], P[1], P[2], P[3], 0.5f)},
        {2.0f, P[2]},
        {2.75f, catmullRom(P[1], P[2], P[3], P[4], 0.75f)},
        // Before key 1: the polynomial of the segment from key 1 to key 2.
        {0.5f, catmullRom(P[0], P[1], P[2], P[3], -0.5f)},
        // The last segment: the missing key after the last repeats it.
        {3.5f, hermite(P[3], P[4], (P[4] - P[2]) / 2, P[4] - P[3], 0.5f)},
    };
    // With the values 0, 1, 4, 2, 3 the row at 1.5 expects 2.6875, the one at 0.5 expects 1.5625
    // and the one at 3.5 expects 2.3125.
    for (const Row& row : rows) EXPECT_NEAR(bsCurveEvaluate(&c.curve, row.t), row.expected, 1e-5f) << "t " << row.t;
}

TEST(SplineCurve, PastTheLastKeyTheChannelEndsUntilAnEarlierTimeRestartsIt)
{
    Channel c;
    EXPECT_NEAR(bsCurveEvaluate(&c.curve, 3.0f), 2.0f, 1e-6f);
    // The largest finite float marks the end of the channel. It is returned at the last key's own
    // time already, not the key's value 3.
    EXPECT_EQ(bsCurveEvaluate(&c.curve, 4.0f), 3.4028235e38f);
    // The 0.5 is a step forward, not a time: as a time it would lie earlier and restart the
    // channel. Once ended, the channel stays ended when it is stepped.
    EXPECT_EQ(bsCurveUpdate(&c.curve, 0.5f), 3.4028235e38f);
    EXPECT_EQ(bsCurveEvaluate(&c.curve, 6.0f), 3.4028235e38f);
    EXPECT_NEAR(bsCurveEvaluate(&c.curve, 1.5f), catmullRom(0, 1, 4, 2, 0.5f), 1e-5f);
    // The index names the key that starts the current segment; after the restart at 1.5 that is
    // key 1.
    EXPECT_EQ(c.curve.index, 1);
}

TEST(SplineCurve, TensionBiasAndUnevenTimesShapeTheTangents)
{
    Channel c;
    c.times = {0, 1, 3, 4, 6};
    c.shape[1] = tcb{0.5f, 0.0f, 0.0f};
    c.shape[2] = tcb{0.0f, 0.0f, 1.0f};
    // Started again because the times and shapes were changed after the constructor had started
    // the curve.
    bsCurveStartPrealloced(&c.curve, 5, c.values.data(), c.times.data(), c.shape.data());
    const float* P = c.values.data();
    // Key 1 with tension 0.5; key 2 biased fully toward its incoming side.
    const float to = (0.5f * (P[1] - P[0]) + 0.5f * (P[2] - P[1])) * (3 - 1) / (3 - 0);
    // The bias of 1 gives the incoming difference the factor 2 and the outgoing one 0. Each
    // tangent is then scaled by its segment's time over the time between the neighbouring keys: to
    // = 2 * 2/3 = 1.333 and ti = 6 * 2/3 = 4.
    const float ti = (2.0f * (P[2] - P[1]) + 0.0f * (P[3] - P[2])) * (3 - 1) / (4 - 1);
    // Time 2 is halfway between the keys at 1 and 3, so u = 0.5 and the value is 2.5 + 0.1667 -
    // 0.5 = 2.1667.
    EXPECT_NEAR(bsCurveEvaluate(&c.curve, 2.0f), hermite(P[1], P[2], to, ti, 0.5f), 1e-5f);
}
