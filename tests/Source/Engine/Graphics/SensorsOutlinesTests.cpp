// The sensors view's cloud outlines without a device: circles cut where other circles cover them
// (checked against an independent oracle: a point of a circle is drawn exactly when no other
// circle holds it), ranges cut through 0, reference planes and the circles spheres give on them,
// the points a segment is drawn through, and when the outline sets are rebuilt in a kit world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Graphics/ArcArray.h"
#include "Source/Engine/Graphics/SensorsOutlines.h"
#include "Source/Engine/SensorsManager.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

constexpr float kPi = 3.14159265f;
// Angles are radians from the +x axis toward +z: the point at angle a of a circle lies at (x + r
// cos a, z + r sin a). A full circle runs from 0 to kTwoPi.
constexpr float kTwoPi = 6.2831855f;
const vector4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Whether the arc draws the point at `angle`: a visible segment with its start below its end holds
// it.
bool Drawn(const ArcArray::Arc& arc, float angle)
{
    // Both ends count as drawn, so an angle on the border of a visible segment gives true. A
    // segment whose start is not below its end draws nothing here, even if it is marked visible.
    for (const ArcArray::ArcSegment& s : arc.segments)
        if (s.visible && s.start < s.end && angle >= s.start && angle <= s.end)
            return true;
    return false;
}

using Ranges = std::vector<std::pair<float, float>>;

// The drawn ranges of an arc, merged, sampled every 0.1°.
Ranges DrawnRanges(const ArcArray::Arc& arc)
{
    // Walks once round the circle and watches for changes: a range opens at the first drawn sample
    // and closes at the first undrawn one after it. Either end can therefore lie up to one
    // sampling step late, and a gap narrower than a step can go unseen.
    Ranges ranges;
    bool inside = false;
    float from = 0.0f;
    // One step is 2 pi / 3600, about 0.00175 rad, which stays below the 0.005 that DrawsRanges
    // allows.
    const int steps = 3600;
    // The bound is inclusive so that the end of the circle is sampled as well as its start.
    for (int i = 0; i <= steps; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / steps;
        const bool drawn = Drawn(arc, a);
        if (drawn && !inside)
            from = a;
        if (!drawn && inside)
            ranges.push_back({from, a});
        inside = drawn;
    }
    // No undrawn sample follows a range that reaches the end of the circle, so it is closed here.
    // A drawn stretch across angle 0 thus comes out as two ranges, one starting at 0 and one
    // ending at kTwoPi.
    if (inside)
        ranges.push_back({from, kTwoPi});
    return ranges;
}

std::string Text(const Ranges& ranges)
{
    std::string text;
    for (const auto& r : ranges)
        text += "[" + std::to_string(r.first) + ", " + std::to_string(r.second) + "]";
    return text;
}

// Whether the arc draws the expected ranges, within the sampling step.
::testing::AssertionResult DrawsRanges(const ArcArray::Arc& arc, const Ranges& expected)
{
    const Ranges drawn = DrawnRanges(arc);
    // The counts are compared first, so the loop below never indexes past the shorter list. The
    // order matters too: ranges are matched one by one, and the expected ones must be given by
    // rising angle.
    bool same = drawn.size() == expected.size();
    for (size_t i = 0; same && i < drawn.size(); ++i)
        same = std::fabs(drawn[i].first - expected[i].first) < 0.005f &&
               std::fabs(drawn[i].second - expected[i].second) < 0.005f;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "drawn " << Text(drawn) << ", expected " << Text(expected);
}

// Finds an arc by its centre, because computeIntersections sorts the arcs and the order of adding
// no longer tells which is which. Height is ignored. The result points into the array, so it must
// not outlive it, and it is null when no centre matches.
const ArcArray::Arc* ArcAt(const ArcArray& array, float x, float z)
{
    for (const ArcArray::Arc& arc : array.arcs())
        if (std::fabs(arc.centre.x - x) < 1e-4f && std::fabs(arc.centre.z - z) < 1e-4f)
            return &arc;
    return nullptr;
}

// A circle in the horizontal plane; the tests add it at height 0.
struct Circle {
    float x, z, r;
};

// Overlapping circles (no two concentric, none touching): after the cuts, every point of every
// circle farther than `margin` from another circle's rim is drawn exactly when no other circle
// holds it.
TEST(ArcArrayCuts, OnlyTheOutlineOfTheUnionStaysDrawn)
{
    struct Case {
        const char* what;
        std::vector<Circle> circles;
    };
    const Case cases[] = {
        {"two equal circles 10 apart", {{0, 0, 10}, {10, 0, 10}}},
        {"the same pair given in the other order", {{10, 0, 10}, {0, 0, 10}}},
        {"a small circle across a large one's rim", {{0, 0, 20}, {18, 6, 5}}},
        {"a diagonal pair", {{-3, -4, 6}, {3, 4, 7}}},
        {"a chain of three", {{0, 0, 10}, {15, 0, 10}, {30, 0, 10}}},
        {"three round a point", {{0, 8, 10}, {7, -4, 10}, {-7, -4, 10}}},
        {"one inside another plus one across both", {{0, 0, 20}, {5, 0, 4}, {22, 3, 8}}},
        {"a circle that cuts through 0 of the other", {{0, 0, 10}, {12, 1, 6}}},
        {"a circle across the other's angle pi", {{0, 0, 10}, {-12, -1, 6}}},
    };
    for (const Case& c : cases) {
        ArcArray array;
        for (const Circle& circle : c.circles)
            array.addCircle(vector3(circle.x, 0.0f, circle.z), circle.r, kWhite);
        // Runs once all circles are in, since each one is cut against the others.
        array.computeIntersections();
        ASSERT_EQ(array.arcs().size(), c.circles.size()) << c.what;
        int checked = 0;
        for (const Circle& circle : c.circles) {
            const ArcArray::Arc* arc = ArcAt(array, circle.x, circle.z);
            ASSERT_NE(arc, nullptr) << c.what;
            for (int i = 0; i < 720; ++i) {
                // The half step puts the samples at 0.25°, 0.75° and so on, so none falls on angle
                // 0, where a segment may begin or end.
                const float a = kTwoPi * (static_cast<float>(i) + 0.5f) / 720.0f;
                const float px = circle.x + circle.r * std::cos(a);
                const float pz = circle.z + circle.r * std::sin(a);
                bool covered = false;
                bool nearRim = false;
                for (const Circle& other : c.circles) {
                    // Both loops walk the same vector by reference, so comparing addresses is
                    // enough to leave out the circle itself.
                    if (&other == &circle)
                        continue;
                    const float d = std::hypot(px - other.x, pz - other.z);
                    covered = covered || d < other.r;
                    // Close to another rim, rounding in the cut angles could decide either way, so
                    // points within 0.05 of one are not judged.
                    nearRim = nearRim || std::fabs(d - other.r) < 0.05f;
                }
                if (nearRim)
                    continue;
                // Counts the points really judged; the check after the loops keeps a case from
                // passing with every sample skipped.
                ++checked;
                EXPECT_EQ(Drawn(*arc, a), !covered)
                    << c.what << ": circle at (" << circle.x << ", " << circle.z << ") angle " << a << " drawn "
                    << Text(DrawnRanges(*arc));
            }
        }
        EXPECT_GT(checked, 0) << c.what;
    }
}

// With radius 10 and centres 10 apart, the rims cross halfway, at 5 from each centre along the
// joining line. The half angle is acos(5/10) = 60°, so each circle loses 120°.
TEST(ArcArrayCuts, TwoEqualCirclesEachLoseTheirThirdFacingTheOther)
{
    ArcArray array;
    // Added with the larger x first, so the order checked below comes from the sort and not from
    // the order of adding.
    array.addCircle(vector3(10, 0, 0), 10.0f, kWhite);
    array.addCircle(vector3(0, 0, 0), 10.0f, kWhite);
    array.computeIntersections();
    // Sorted by x: the circle at 0 first.
    ASSERT_EQ(array.arcs()[0].centre.x, 0.0f);
    // The cut runs through angle 0 and leaves one range, 60° to 300°. On the other circle it lies
    // round pi, so what is left spans angle 0 and shows as two ranges, 0° to 120° and 240° to
    // 360°.
    EXPECT_TRUE(DrawsRanges(array.arcs()[0], {{kPi / 3, 5 * kPi / 3}})) << "±60° round angle 0 (toward the other) cut";
    EXPECT_TRUE(DrawsRanges(array.arcs()[1], {{0.0f, 2 * kPi / 3}, {4 * kPi / 3, kTwoPi}})) << "±60° round pi cut";
}

// Circles that the cut leaves whole or empties: inside, concentric, touching, apart.
TEST(ArcArrayCuts, ContainedConcentricTouchingAndApartCircles)
{
    // An empty range list means that the circle is hidden completely. In "b inside a" the centres
    // are about 2.24 apart, and 2.24 + 3 is less than 10, so no point of b reaches a's rim.
    struct Case {
        const char* what;
        Circle a, b;
        Ranges drawnA;
        Ranges drawnB;
    };
    const Ranges whole = {{0.0f, kTwoPi}};
    const Case cases[] = {
        {"b inside a", {0, 0, 10}, {2, 1, 3}, whole, {}},
        {"a inside b", {0, 0, 3}, {1, 0, 10}, {}, whole},
        {"concentric, different radii", {0, 0, 10}, {0, 0, 4}, whole, whole},
        {"touching from outside", {0, 0, 5}, {10, 0, 5}, whole, whole},
        {"apart", {0, 0, 5}, {30, 0, 5}, whole, whole},
    };
    for (const Case& c : cases) {
        ArcArray array;
        array.addCircle(vector3(c.a.x, 0.0f, c.a.z), c.a.r, kWhite);
        array.addCircle(vector3(c.b.x, 0.0f, c.b.z), c.b.r, kWhite);
        array.computeIntersections();
        EXPECT_TRUE(DrawsRanges(*ArcAt(array, c.a.x, c.a.z), c.drawnA)) << c.what;
        EXPECT_TRUE(DrawsRanges(*ArcAt(array, c.b.x, c.b.z), c.drawnB)) << c.what;
    }
}

TEST(ArcArrayCuts, RangesCutOutOfAFullCircle)
{
    struct Case {
        const char* what;
        Ranges cuts;
        Ranges drawn;
    };
    // A cut whose start is greater than its end wraps through 0: 6.0 to 0.5 removes 6.0 to 2 pi
    // and 0 to 0.5. Overlapping cuts add up, so 1 to 2 and 1.5 to 2.5 together remove 1 to 2.5.
    const Case cases[] = {
        {"through 0: 6.0 to 0.5", {{6.0f, 0.5f}}, {{0.5f, 6.0f}}},
        {"inside: 1 to 2", {{1.0f, 2.0f}}, {{0.0f, 1.0f}, {2.0f, kTwoPi}}},
        {"two cuts", {{1.0f, 2.0f}, {3.0f, 4.0f}}, {{0.0f, 1.0f}, {2.0f, 3.0f}, {4.0f, kTwoPi}}},
        {"a cut over an earlier one's end", {{1.0f, 2.0f}, {1.5f, 2.5f}}, {{0.0f, 1.0f}, {2.5f, kTwoPi}}},
        {"the whole circle", {{0.0f, kTwoPi}}, {}},
    };
    for (const Case& c : cases) {
        ArcArray array;
        array.addCircle(vector3(0, 0, 0), 1.0f, kWhite);
        // A reference to the array's own arc, so the cuts change it in place. They are made
        // directly, without computeIntersections, to test removeSegment alone.
        ArcArray::Arc& arc = array.arcs()[0];
        for (const auto& cut : c.cuts)
            arc.removeSegment(cut.first, cut.second);
        EXPECT_TRUE(DrawsRanges(arc, c.drawn)) << c.what;
    }
}

TEST(ArcArrayPlanes, PlanesCloserThan100AreNotAdded)
{
    ArcArraySet set;
    set.addPlane(0.0f, 1.0f, kWhite);
    set.addPlane(50.0f, 1.0f, kWhite);
    EXPECT_EQ(set.planeCount(), 1u) << "50 lies within 100 of 0";
    // The distance counts on both sides of a plane: -99.5 is 99.5 below 0 and is refused, while
    // exactly 100 is accepted further down.
    set.addPlane(-99.5f, 1.0f, kWhite);
    EXPECT_EQ(set.planeCount(), 1u);
    set.addPlane(100.0f, 2.0f, vector4(1, 0, 0, 1));
    ASSERT_EQ(set.planeCount(), 2u) << "100 is far enough";
    EXPECT_EQ(set.plane(1).height, 100.0f);
    EXPECT_EQ(set.plane(1).scale, 2.0f);
    // A sphere on both planes: radius times each plane's scale, in its colour.
    set.addSphere(vector3(0, 100, 0), 10.0f);
    EXPECT_EQ(set.array(0).arcs().size(), 0u) << "the sphere (radius 10 at 100) misses the plane at 0";
    ASSERT_EQ(set.array(1).arcs().size(), 1u);
    // The plane at 100 passes through the sphere's centre, so the circle has the full radius 10,
    // and the plane's scale of 2 makes it 20.
    EXPECT_FLOAT_EQ(set.array(1).arcs()[0].radius, 20.0f);
    EXPECT_EQ(set.array(1).arcs()[0].colour.x, 1.0f);
    EXPECT_EQ(set.array(1).arcs()[0].colour.y, 0.0f);
    set.clear();
    EXPECT_EQ(set.array(1).arcs().size(), 0u);
    EXPECT_EQ(set.planeCount(), 2u) << "clearing keeps the planes";
}

TEST(ArcArrayPlanes, TheCircleASphereGivesOnAPlane)
{
    struct Case {
        float centreY, radius, height;
        bool circle;
        float circleRadius;
    };
    // The circle's radius is sqrt(radius² - distance²): a centre 3 from the plane with radius 5
    // gives 4, and 104 against a plane at 100 gives 3. A sphere that just touches the plane gives
    // no circle, nor does a zero or negative radius.
    const Case cases[] = {
        {5.0f, 5.0f, 0.0f, false, 0.0f},  {-5.0f, 5.0f, 0.0f, false, 0.0f}, {3.0f, 5.0f, 0.0f, true, 4.0f},
        {0.0f, 5.0f, 0.0f, true, 5.0f},   {104.0f, 5.0f, 100.0f, true, 3.0f}, {0.0f, 0.0f, 0.0f, false, 0.0f},
        {0.0f, -2.0f, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        ArcArray array;
        array.addSphere(vector3(7, c.centreY, -2), c.radius, kWhite, c.height);
        ASSERT_EQ(array.arcs().size(), c.circle ? 1u : 0u) << "centre y " << c.centreY << " radius " << c.radius;
        if (!c.circle)
            continue;
        const ArcArray::Arc& arc = array.arcs()[0];
        EXPECT_FLOAT_EQ(arc.radius, c.circleRadius);
        EXPECT_EQ(arc.centre.x, 7.0f);
        // The circle lies at the plane's height and not at the sphere's; only x and z come from
        // the sphere.
        EXPECT_EQ(arc.centre.y, c.height);
        EXPECT_EQ(arc.centre.z, -2.0f);
    }
}

TEST(ArcArrayDrawing, ASegmentIsDrawnThroughItsEndsAndTheTableAnglesBetween)
{
    struct Case {
        float start, end;
    };
    // The range 0 to 0.01 is shorter than one table step (pi/32, about 0.098) and must still give
    // at least its two ends. The others cover a full circle, ranges that start between table
    // angles, and one that stops at 2 pi.
    const Case cases[] = {{0.0f, kTwoPi}, {0.0f, 0.01f}, {1.0f, 2.0f}, {5.9f, kTwoPi}, {0.3f, 6.2f}};
    const vector3 centre(100, 7, -50);
    const float r = 30.0f;
    for (const Case& c : cases) {
        // The caller supplies the buffer, and segmentPoints returns how many entries it filled, at
        // most kMaxSegmentPoints.
        vector3 points[ArcArray::kMaxSegmentPoints];
        const int n = ArcArray::segmentPoints(centre, r, c.start, c.end, points);
        EXPECT_LE(n, ArcArray::kMaxSegmentPoints);
        EXPECT_GE(n, 2);
        EXPECT_NEAR(points[0].x, centre.x + r * std::cos(c.start), 1e-3f);
        EXPECT_NEAR(points[0].z, centre.z + r * std::sin(c.start), 1e-3f);
        EXPECT_NEAR(points[n - 1].x, centre.x + r * std::cos(c.end), 1e-3f);
        EXPECT_NEAR(points[n - 1].z, centre.z + r * std::sin(c.end), 1e-3f);
        // The points between lie on the circle, at table angles (multiples of pi/32) inside the
        // range, in increasing order.
        float previous = c.start;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(points[i].y, centre.y);
            EXPECT_NEAR(std::hypot(points[i].x - centre.x, points[i].z - centre.z), r, 1e-3f);
            // The ends follow the segment's exact angles, which need not be table angles, and were
            // checked above.
            if (i == 0 || i == n - 1)
                continue;
            float angle = std::atan2(points[i].z - centre.z, points[i].x - centre.x);
            // atan2 returns angles from -pi to pi, so the second half of the circle comes out
            // negative. At 5.989, for example, it gives -0.294, far below the previous angle, and
            // adding 2 pi restores it. Comparing with the previous angle instead of with 0 leaves
            // a tiny negative rounding error near angle 0 alone.
            if (angle < previous - kPi)
                angle += kTwoPi;
            const float steps = angle / (kPi / 32.0f);
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "point " << i;
            EXPECT_GE(angle + 1e-4f, previous) << "point " << i;
            EXPECT_LE(angle, c.end + 1e-4f) << "point " << i;
            previous = angle;
        }
    }
    vector3 points[ArcArray::kMaxSegmentPoints];
    // The two ends plus 64 points between them, as 2 pi holds 64 steps of pi/32.
    EXPECT_EQ(ArcArray::segmentPoints(centre, r, 0.0f, kTwoPi, points), 66) << "a full circle: 66 points";
}

// ---- The outline sets in a kit world --------------------------------------------------------------

class OutlineSets : public ::testing::Test {
protected:
    SimKit::World world;

    // Spawns the cloud first and sets its radius afterwards. The result can be null, so the tests
    // assert on it before use.
    Nebula* nebula(const vector3& at, float radius)
    {
        auto* cloud = static_cast<Nebula*>(SimKit::spawnOfType(EntType::Nebula, at));
        if (cloud != nullptr)
            cloud->setRadius(radius);
        return cloud;
    }
    DustCloud* dust(const vector3& at, float radius)
    {
        auto* cloud = static_cast<DustCloud*>(SimKit::spawnOfType(EntType::DustCloud, at));
        if (cloud != nullptr)
            cloud->setRadius(radius);
        return cloud;
    }
};

// Follows one SensorsOutlines through its life: both sets start dirty, Render rebuilds the dirty
// ones and clears their flags, and later frames reuse them. The rebuild counters show which set
// was built again, so each kind of cloud is seen to be tracked on its own.
TEST_F(OutlineSets, SetsAreRebuiltOnlyWhenCloudsJoinOrLeave)
{
    Nebula* first = nebula(vector3(0, 0, 0), 1000.0f);
    ASSERT_NE(first, nullptr);
    SensorsOutlines outlines;
    EXPECT_TRUE(outlines.isDirty(SensorsOutlines::Nebulae));
    EXPECT_TRUE(outlines.isDirty(SensorsOutlines::DustClouds));
    outlines.Render(world.u());
    EXPECT_EQ(outlines.rebuilds(SensorsOutlines::Nebulae), 1u);
    EXPECT_EQ(outlines.rebuilds(SensorsOutlines::DustClouds), 1u);
    ASSERT_EQ(outlines.set(SensorsOutlines::Nebulae).planeCount(), 1u) << "the default plane";
    EXPECT_EQ(outlines.set(SensorsOutlines::Nebulae).plane(0).height, 0.0f);
    EXPECT_EQ(outlines.set(SensorsOutlines::Nebulae).array(0).arcs().size(), 1u);
    // The cloud's centre lies on the default plane, so the circle has the sphere's full radius.
    // The expected value is read from the cloud's own sphere, the one the outlines are compared
    // against, rather than from the number passed in.
    EXPECT_FLOAT_EQ(outlines.set(SensorsOutlines::Nebulae).array(0).arcs()[0].radius, first->GetAOESphere().Radius);

    // Neither further frames nor simulation ticks may count as a change.
    for (int frame = 0; frame < 3; ++frame)
        outlines.Render(world.u());
    world.tick(2);
    outlines.Render(world.u());
    EXPECT_EQ(outlines.rebuilds(SensorsOutlines::Nebulae), 1u) << "nothing joined or left";
    EXPECT_EQ(outlines.rebuilds(SensorsOutlines::DustClouds), 1u);

    ASSERT_NE(nebula(vector3(500, 0, 0), 1000.0f), nullptr);
    // Dirty is checked before the next Render, which would clear it.
    EXPECT_TRUE(outlines.isDirty(SensorsOutlines::Nebulae)) << "a nebula joined";
    EXPECT_FALSE(outlines.isDirty(SensorsOutlines::DustClouds));
    outlines.Render(world.u());
    EXPECT_EQ(outlines.rebuilds(SensorsOutlines::Nebulae), 2u);
    // Overlapping clouds keep one arc each; the cut hides parts of them and does not merge them.
    EXPECT_EQ(outlines.set(SensorsOutlines::Nebulae).array(0).arcs().size(), 2u);

    DustCloud* haze = dust(vector3(0, 0, 5000), 800.0f);
    ASSERT_NE(haze, nullptr);
    EXPECT_TRUE(outlines.isDirty(SensorsOutlines::DustClouds)) << "a dust cloud joined";
    outlines.Render(world.u());
    EXPECT_EQ(outlines.rebuilds(SensorsOutlines::DustClouds), 2u);
    EXPECT_EQ(outlines.rebuilds(SensorsOutlines::Nebulae), 2u);

    world.u().addToZombieList(haze);
    // The ticks let the simulation take the listed cloud out of the world. The pointer haze is not
    // used after this.
    world.tick(2);
    EXPECT_TRUE(outlines.isDirty(SensorsOutlines::DustClouds)) << "a dust cloud left";
    outlines.Render(world.u());
    // The rebuilt set keeps its plane, so array(0) still exists and is merely empty.
    EXPECT_EQ(outlines.set(SensorsOutlines::DustClouds).array(0).arcs().size(), 0u);
}

TEST_F(OutlineSets, LevelPlanesReplaceTheDefaultAndScaleTheSpheres)
{
    Nebula* cloud = nebula(vector3(0, 100, 0), 1000.0f);
    ASSERT_NE(cloud, nullptr);
    SensorsOutlines outlines;
    // Height 100 is the cloud's centre height, so the circle has the full radius times 0.5. The
    // second plane is 2100 away, beyond the cloud's radius.
    outlines.addPlane(100.0f, 0.5f, vector4(0, 1, 0, 1));
    outlines.addPlane(-2000.0f, 1.0f, vector4(0, 0, 1, 1));
    outlines.Render(world.u());
    const ArcArraySet& set = outlines.set(SensorsOutlines::Nebulae);
    ASSERT_EQ(set.planeCount(), 2u) << "no default plane beside the level's";
    ASSERT_EQ(set.array(0).arcs().size(), 1u);
    EXPECT_FLOAT_EQ(set.array(0).arcs()[0].radius, 0.5f * cloud->GetAOESphere().Radius) << "through the centre, scaled";
    EXPECT_EQ(set.array(1).arcs().size(), 0u) << "the plane at -2000 misses the cloud";
    EXPECT_EQ(set.array(0).arcs()[0].colour.y, 1.0f);
}

// Drives the outlines through SensorsManager's static functions. The rebuild counter stands in for
// drawing: a new set is dirty, so the first Render raises the counter, and a count of 0 means that
// drawOutlines never reached it.
TEST_F(OutlineSets, TheViewDrawsItsOutlinesOnlyWhileOn)
{
    ASSERT_NE(nebula(vector3(0, 0, 0), 1000.0f), nullptr);
    SensorsManager::createOutlines();
    SensorsOutlines* outlines = SensorsManager::getOutlines();
    ASSERT_NE(outlines, nullptr);
    SensorsManager::addOutlinePlane(0.0f, 2.0f, kWhite);
    // Set explicitly, since the flag is static and does not depend on this fixture.
    SensorsManager::setEnabled(false);
    SensorsManager::drawOutlines(0.1f);
    EXPECT_EQ(outlines->rebuilds(SensorsOutlines::Nebulae), 0u) << "the view is off";
    SensorsManager::setEnabled(true);
    SensorsManager::drawOutlines(0.1f);
    EXPECT_EQ(outlines->rebuilds(SensorsOutlines::Nebulae), 1u);
    EXPECT_EQ(outlines->set(SensorsOutlines::Nebulae).plane(0).scale, 2.0f);
    // The flag and the outlines outlive the test's own objects, so both are put back before the
    // next test runs.
    SensorsManager::setEnabled(false);
    SensorsManager::destroyOutlines();
    EXPECT_EQ(SensorsManager::getOutlines(), nullptr);
}

}  // namespace
