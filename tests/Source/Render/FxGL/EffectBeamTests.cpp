// Beams and lens flares without a device. Beams: the random factors and the jitter against an
// independent copy of the MSVC-compatible generator, the segment counts and vertex counts, the
// parameters of the halving, the bend, the fade along the beam, the light record and its refusals,
// the culling sphere, the clock with stops and loops, and the view side of the strip. Lens flares:
// the calls they make on the lens-flare manager (placement, infinite direction, fade from the
// colour's alpha only, scale, visibility) and a flare file that cannot load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/FxGL/FXLensFlare.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/Objects/LensFlare.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Source/Render/FxGL/FxFiles.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

// Absolute tolerance for positions, clock values and radii, which go through several float
// operations. The drawn random factors are held to a tighter 1e-6, and values that must repeat bit
// for bit are compared with EXPECT_EQ.
constexpr float kTol = 1e-4f;

// The generator written out again: state × 214013 + 2531011, the top 15 bits.
class Oracle {
public:
    // Must get the same seed as srand_wincompatible, or the two sequences have nothing in common.
    explicit Oracle(uint32_t seed) : m_state(seed) {}
    float Unit()
    {
        // The unsigned multiplication wraps modulo 2^32, which is part of the generator. From seed
        // 0 the state becomes 2531011, whose bits from 16 up give 38, so Unit returns 38 / 32767,
        // about 0.00116. Both 0 and 1 can be returned.
        m_state = m_state * 214013u + 2531011u;
        return static_cast<float>(((m_state >> 16) & 0x7FFFu) / 32767.0);
    }
    // Each call uses up one number, so the order of calls in a test has to match the order of
    // draws in the tested code.
    float Signed() { return 2.0f * Unit() - 1.0f; }

private:
    uint32_t m_state;
};

// The centre of vertex pair i of a strip (the two vertices lie on either side of it).
vector3 PairCentre(const FXBeam::Strip& s, int i)
{
    // The first three floats of a vertex are its position. Pair i is made of vertices 2i and 2i +
    // 1, so averaging them cancels the width and leaves the point on the beam's centre line.
    const float* a = s.vertices[2 * i];
    const float* b = s.vertices[2 * i + 1];
    return vector3((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2);
}

void ExpectNear(const vector3& got, const vector3& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, kTol) << what;
    EXPECT_NEAR(got.y, want.y, kTol) << what;
    EXPECT_NEAR(got.z, want.z, kTol) << what;
}

// A straight beam of `segments` from the origin along `axis`, length 8, width 2, white.
FXBeam::Parms Straight(int segments, const vector3& axis = vector3(0, 0, 1))
{
    // The world length is the product of the two length values, 8 × 1, and scale is left at its
    // default. Tests change single fields of the returned copy.
    FXBeam::Parms p;
    p.axis = axis;
    p.baseLength = 8.0f;
    p.state.length = 1.0f;
    p.state.width = 2.0f;
    p.state.segments = static_cast<uint16_t>(segments);
    p.state.colour = vector4(1, 1, 1, 1);
    return p;
}

// Level with the middle of an 8 long beam along z and off to its side, so the view direction is
// never parallel to that beam and the strip gets a proper width along y.
const vector3 kSideEye(10.0f, 0.0f, 4.0f);

class EffectBeams : public ::testing::Test {
protected:
    // Each test begins with a fresh manager, so type names can be reused between tests and the
    // static population counts start over.
    void SetUp() override { fx = FxTest::FreshManager(); }
    void TearDown() override { FxTest::Finish(); }

    // The returned pointer stays in use after TypeAdd: tests set the type's fields through it,
    // some of them after an object of the type exists. The tests never delete it.
    FXBeam::Type* Beam(const char* name)
    {
        auto* type = new FXBeam::Type(name);
        fx->TypeAdd(type);
        return type;
    }
    // Gives null if the object is not a beam. The const is cast away because ObjectGet hands out a
    // read-only object while the tests must drive it. EXPECT is used since ASSERT cannot return
    // from a function with a result.
    FXBeam::Obj* Make(const char* name)
    {
        const FXManager::Handle h = fx->ObjectCreate(name, nullptr, 2);
        EXPECT_TRUE(h.isValid()) << name;
        return const_cast<FXBeam::Obj*>(dynamic_cast<const FXBeam::Obj*>(fx->ObjectGet(h)));
    }

    FXManager* fx = nullptr;
};

TEST_F(EffectBeams, RandomFactorsAreDrawnLengthThenWidthAtCreation)
{
    FXBeam::Type* type = Beam("zap");
    type->lengthEpsilon = 0.5f;
    type->widthEpsilon = 0.25f;
    // Seeding comes right before creation, so the first two numbers drawn are the ones Make uses.
    srand_wincompatible(77);
    Oracle oracle(77);
    const FXBeam::Obj* beam = Make("zap");
    ASSERT_NE(beam, nullptr);
    // A draw of 0 gives +0.5, a draw of 1 gives -0.5: the factor falls as the random number rises,
    // the opposite sign to Oracle::Signed. If the two draws were swapped, both comparisons below
    // would miss.
    const float length = 0.5f * (1.0f - 2.0f * oracle.Unit());
    const float width = 0.25f * (1.0f - 2.0f * oracle.Unit());
    EXPECT_NEAR(beam->lengthFactor, length, 1e-6f);
    EXPECT_NEAR(beam->widthFactor, width, 1e-6f);
    EXPECT_EQ(beam->elapsed, 0.0f);
    EXPECT_EQ(beam->fadePosition, 1.0f);
    EXPECT_EQ(FXManager::popCounts[3], 1) << "counted in the beams' budget class";
    EXPECT_EQ(type->LiveCount(), 1);
}

TEST_F(EffectBeams, SegmentCountsAndVertexCounts)
{
    struct Case {
        float value;
        int segments;
    };
    // Fractions are cut off, not rounded (3.7 gives 3), and the result is held between 1 and 15.
    // Zero, negative values and NaN all end at 1, so a strip always has at least one segment.
    const Case cases[] = {{0.0f, 1}, {0.5f, 1}, {1.0f, 1}, {3.7f, 3}, {10.0f, 10}, {15.0f, 15}, {16.0f, 15},
                          {1000.0f, 15}, {-2.0f, 1}, {NAN, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FXBeam::Obj::SegmentCount(c.value), c.segments) << c.value;
        FXBeam::Strip strip;
        ASSERT_TRUE(FXBeam::BuildStrip(Straight(c.segments), FXBeam::Look(), kSideEye, strip));
        // n segments have n + 1 pairs of vertices: 1 segment gives 4 vertices and the limit of 15
        // gives 32.
        EXPECT_EQ(strip.count, 2 * c.segments + 2) << c.value;
    }
}

TEST_F(EffectBeams, InnerPairsTakeTheParametersOfTheHalving)
{
    // u = U0 + repeat × t × span: with U0 0, repeat 1 and span 1 the u of a pair is its t.
    struct Case {
        int segments;
        std::vector<float> t;
    };
    // An odd count gives the smaller share to the lower half. Five segments split at 0.5 into 2
    // below and 3 above; the 2 split at 0.25, the 3 split at 0.75 into 1 and 2, and those 2 split
    // at 0.875. Pairs are evenly spaced only when the count is a power of two.
    const Case cases[] = {{1, {0, 1}},
                          {2, {0, 0.5f, 1}},
                          {3, {0, 0.5f, 0.75f, 1}},
                          {4, {0, 0.25f, 0.5f, 0.75f, 1}},
                          {5, {0, 0.25f, 0.5f, 0.75f, 0.875f, 1}}};
    FXBeam::Look look;
    look.u0 = 0.0f;
    look.span = 1.0f;
    for (const Case& c : cases) {
        FXBeam::Strip strip;
        ASSERT_TRUE(FXBeam::BuildStrip(Straight(c.segments), look, kSideEye, strip));
        for (size_t i = 0; i < c.t.size(); ++i) {
            // Float 8 of a vertex is its u, and both vertices of a pair must share it, or the
            // texture would shear across the beam.
            EXPECT_FLOAT_EQ(strip.vertices[2 * i][8], c.t[i]) << c.segments << " segments, pair " << i;
            EXPECT_FLOAT_EQ(strip.vertices[2 * i + 1][8], c.t[i]) << c.segments << " segments, pair " << i;
            // Without noise every pair lies on the line at its own parameter.
            ExpectNear(PairCentre(strip, static_cast<int>(i)), vector3(0, 0, 8 * c.t[i]),
                       std::to_string(c.segments) + " segments, pair " + std::to_string(i));
        }
    }
}

TEST_F(EffectBeams, TheJitterHalvesPerLevelWithDrawsInPreOrder)
{
    const float A = 2.0f;
    // Four segments are the smallest count with two levels of halving: three inner points with
    // three components each, so nine draws.
    FXBeam::Parms p = Straight(4);
    p.noiseAmplitude = A;
    srand_wincompatible(4242);
    FXBeam::Strip strip;
    ASSERT_TRUE(FXBeam::BuildStrip(p, FXBeam::Look(), kSideEye, strip));
    Oracle o(4242);
    const vector3 O(0, 0, 0), E(0, 0, 8);
    // The middle first (amplitude A), then its lower half, then its upper half (A / 2 each).
    vector3 mid = (O + E) * 0.5f;
    // Separate statements fix the order x, y, z; within a single expression the compiler could
    // draw them in another order.
    mid.x += o.Signed() * A;
    mid.y += o.Signed() * A;
    mid.z += o.Signed() * A;
    // The lower half is split between the start and the already displaced middle, not on the
    // straight line, so the jitter of one level carries into the next.
    vector3 low = (O + mid) * 0.5f;
    low.x += o.Signed() * A / 2;
    low.y += o.Signed() * A / 2;
    low.z += o.Signed() * A / 2;
    vector3 high = (mid + E) * 0.5f;
    high.x += o.Signed() * A / 2;
    high.y += o.Signed() * A / 2;
    high.z += o.Signed() * A / 2;
    // The end points get no jitter, which keeps the beam attached at both ends whatever the
    // amplitude.
    ExpectNear(PairCentre(strip, 0), O, "start");
    ExpectNear(PairCentre(strip, 1), low, "t 0.25");
    ExpectNear(PairCentre(strip, 2), mid, "t 0.5");
    ExpectNear(PairCentre(strip, 3), high, "t 0.75");
    ExpectNear(PairCentre(strip, 4), E, "end");
    // The same sequence gives the same beam.
    srand_wincompatible(4242);
    // The generator is the only source of variation, so the repeat is compared exactly, over every
    // float of every vertex.
    FXBeam::Strip again;
    ASSERT_TRUE(FXBeam::BuildStrip(p, FXBeam::Look(), kSideEye, again));
    for (int v = 0; v < strip.count; ++v)
        for (int k = 0; k < FXBeam::Strip::kVertexFloats; ++k)
            EXPECT_EQ(strip.vertices[v][k], again.vertices[v][k]);
    // Without noise no number is drawn.
    srand_wincompatible(9);
    ASSERT_TRUE(FXBeam::BuildStrip(Straight(15), FXBeam::Look(), kSideEye, strip));
    Oracle untouched(9);
    // Turns the oracle's fraction back into the integer it came from; adding 0.5 before the cast
    // guards against a float just below the whole number. Had BuildStrip drawn anything,
    // rand_wincompatible would already be further along the sequence.
    EXPECT_EQ(rand_wincompatible(), static_cast<int>(untouched.Unit() * 32767.0 + 0.5));
}

TEST_F(EffectBeams, TheArcIsAWorldParabolaFullAtTheMiddle)
{
    struct Case {
        int segments;
        vector3 axis;
        std::vector<float> lift;  // per pair, along world y
    };
    // The lifts fit 4t(1 - t) × arc: at t = 0.25 that is 0.75 × 10 = 7.5, at the middle 10, and
    // zero at both ends. The first two rows turn the beam from z to x and keep the same lift, so
    // the arc is not rotated with the axis.
    const Case cases[] = {{2, vector3(0, 0, 1), {0, 10, 0}},
                          {2, vector3(1, 0, 0), {0, 10, 0}},
                          {4, vector3(0, 0, 1), {0, 7.5f, 10, 7.5f, 0}}};
    for (const Case& c : cases) {
        FXBeam::Parms p = Straight(c.segments, c.axis);
        p.state.arc = vector3(0, 10, 0);
        FXBeam::Strip strip;
        ASSERT_TRUE(FXBeam::BuildStrip(p, FXBeam::Look(), vector3(0, -50, 0), strip));
        const int n = c.segments + 1;
        for (int i = 0; i < n; ++i) {
            // Placing pair i at i / segments is right only because the cases use 2 and 4 segments.
            // With 3 or 5 the halving spaces the pairs unevenly.
            const vector3 onLine = p.axis * (8.0f * static_cast<float>(i) / static_cast<float>(c.segments));
            ExpectNear(PairCentre(strip, i), onLine + vector3(0, c.lift[static_cast<size_t>(i)], 0),
                       std::to_string(c.segments) + " segments, pair " + std::to_string(i));
        }
    }
}

TEST_F(EffectBeams, TheFadePositionFadesTheFarPart)
{
    struct Case {
        float fade;
        std::vector<float> alpha;
    };
    // Up to the fade position alpha stays 1, then it falls in a straight line to 0 at the end.
    // With 0.5, the pair at t = 0.75 gets (1 - 0.75) / (1 - 0.5) = 0.5. With 1 no far part
    // remains, so even the last pair keeps 1.
    const Case cases[] = {{1.0f, {1, 1, 1, 1, 1}}, {0.5f, {1, 1, 1, 0.5f, 0}}, {0.0f, {1, 0.75f, 0.5f, 0.25f, 0}}};
    for (const Case& c : cases) {
        FXBeam::Parms p = Straight(4);
        p.fadePosition = c.fade;
        FXBeam::Strip strip;
        ASSERT_TRUE(FXBeam::BuildStrip(p, FXBeam::Look(), kSideEye, strip));
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(strip.vertices[2 * i][7], c.alpha[static_cast<size_t>(i)]) << c.fade << ", pair " << i;
            EXPECT_FLOAT_EQ(strip.vertices[2 * i + 1][7], c.alpha[static_cast<size_t>(i)]) << c.fade << ", pair " << i;
        }
    }
}

TEST_F(EffectBeams, VerticesCarryWidthTextureAndBlendFlags)
{
    FXBeam::Parms p = Straight(1);
    p.scale = 1.5f;
    // Over one segment t runs from 0 to 1, so u goes from 0.25 to 0.25 + 2 × 1 × 1 = 2.25.
    p.state.uRepeat = 2.0f;
    FXBeam::Look look;
    look.u0 = 0.25f;  // the first corner's u less the U offset
    look.span = 1.0f;
    look.vA = 1.0f;
    look.vB = 0.0f;
    look.alphaSource = 1.0f;
    look.destination = 0.0f;
    FXBeam::Strip strip;
    ASSERT_TRUE(FXBeam::BuildStrip(p, look, kSideEye, strip));
    struct Row {
        int vertex;
        float u, v;
    };
    // Even vertices take vA and odd ones vB, so v runs across the beam while u runs along it.
    // Floats 10 and 11 repeat the look's alphaSource and destination in each vertex.
    for (const Row& r : {Row{0, 0.25f, 1.0f}, Row{1, 0.25f, 0.0f}, Row{2, 2.25f, 1.0f}, Row{3, 2.25f, 0.0f}}) {
        const float* f = strip.vertices[r.vertex];
        EXPECT_FLOAT_EQ(f[3], 3.0f) << "w is width × scale";
        EXPECT_FLOAT_EQ(f[8], r.u) << r.vertex;
        EXPECT_FLOAT_EQ(f[9], r.v) << r.vertex;
        EXPECT_FLOAT_EQ(f[10], 1.0f);
        EXPECT_FLOAT_EQ(f[11], 0.0f);
    }
    // Seen from +x, the beam along z spreads along y, half the full width to each side.
    EXPECT_NEAR(std::fabs(strip.vertices[0][1] - strip.vertices[1][1]), 3.0f, kTol);
    EXPECT_NEAR(strip.vertices[0][0], strip.vertices[1][0], kTol);
}

TEST_F(EffectBeams, TheSideFallsBackWhenTheViewIsDegenerate)
{
    struct Case {
        const char* what;
        vector3 axis;
        vector3 eye;
        vector3 side;  // of the first vertex, from the start
    };
    // From the eye at the origin the view direction is (0, 0, 1); a beam along it has no side:
    // (0, 0, half width).
    const Case cases[] = {{"eye at the start, beam along x", vector3(1, 0, 0), vector3(0, 0, 0), vector3(0, -1, 0)},
                          {"beam along the view", vector3(0, 0, 1), vector3(0, 0, -5), vector3(0, 0, 1)}};
    for (const Case& c : cases) {
        FXBeam::Strip strip;
        ASSERT_TRUE(FXBeam::BuildStrip(Straight(1, c.axis), FXBeam::Look(), c.eye, strip));
        ExpectNear(vector3(strip.vertices[0][0], strip.vertices[0][1], strip.vertices[0][2]), c.side, c.what);
    }
    // Each zero is tried alone on a fresh set of parameters, so one refusal cannot hide behind the
    // other.
    FXBeam::Parms none = Straight(1);
    none.scale = 0.0f;
    FXBeam::Strip strip;
    EXPECT_FALSE(FXBeam::BuildStrip(none, FXBeam::Look(), kSideEye, strip)) << "scale 0";
    none = Straight(1);
    none.baseLength = 0.0f;
    EXPECT_FALSE(FXBeam::BuildStrip(none, FXBeam::Look(), kSideEye, strip)) << "base length 0";
}

TEST_F(EffectBeams, UpdateRunsToTheDurationAndLoopsEndOnlyWhenStopped)
{
    FXBeam::Type* once = Beam("once");
    FXBeam::Type* looped = Beam("looped");
    looped->loop = true;
    looped->duration = 2.0f;
    FXBeam::Obj* a = Make("once");
    // The stop is set before the first update, so it has every chance to cut the beam short.
    a->SetStop();
    EXPECT_FALSE(a->Update(4.9f)) << "a beam that does not loop ignores the stop";
    // Update returns true once the clock reaches the duration, not only after passing it: 4.9 +
    // 0.1 meets the default of 5.
    EXPECT_TRUE(a->Update(0.1f)) << "Duration 5";
    (void)once;
    FXBeam::Obj* b = Make("looped");
    // 4.5 seconds in a loop of 2 leave 0.5, so a long step that spans more than one round has to
    // drop all the whole rounds.
    EXPECT_FALSE(b->Update(4.5f));
    EXPECT_NEAR(b->elapsed, 0.5f, kTol) << "the clock wraps";
    b->SetRate(2.0f);
    // Half a second at rate 2 adds 1 to the clock, 0.5 + 1 = 1.5, still inside the loop of 2.
    EXPECT_FALSE(b->Update(0.5f));
    EXPECT_NEAR(b->elapsed, 1.5f, kTol) << "the rate speeds the clock";
    b->SetStop();
    EXPECT_TRUE(b->Update(0.01f)) << "a looping beam ends at the update after a stop";
}

TEST_F(EffectBeams, TheDefaultBeamGrowsRedToGreen)
{
    Beam("plain");
    FXBeam::Obj* beam = Make("plain");
    // Half the default duration of 5, so the age is 0.5 and both length and colour are read
    // halfway between their end keys.
    EXPECT_FALSE(beam->Update(2.5f));
    const FXBeam::State s = beam->Evaluate();
    EXPECT_FLOAT_EQ(s.length, 0.5f);
    EXPECT_EQ(s.segments, 1);
    EXPECT_FLOAT_EQ(s.uOffset, 2.5f);
    EXPECT_FLOAT_EQ(s.uRepeat, 3.0f);
    EXPECT_FLOAT_EQ(s.colour.x, 0.5f);
    EXPECT_FLOAT_EQ(s.colour.y, 0.5f);
    EXPECT_EQ(s.lightCurve, 0.0f) << "no light without CastLight";
    vector4 colour;
    EXPECT_TRUE(beam->GetColour(colour));
    EXPECT_FLOAT_EQ(colour.x, 0.5f);
}

TEST_F(EffectBeams, TheCullingSphereCoversBeamAndWidth)
{
    FXBeam::Type* type = Beam("wide");
    // Both keys of each curve hold the same value, so the expected sphere does not depend on the
    // age at which it is read.
    type->lengthArray = {{0.0f, 2.0f}, {1.0f, 2.0f}};
    type->width = {{0.0f, 3.0f}, {1.0f, 3.0f}};
    type->lightWidth = {{0.0f, 0.5f}, {1.0f, 0.5f}};
    FXBeam::Obj* beam = Make("wide");
    beam->SetLength(10.0f);
    beam->SetScale(2.0f);
    matrix4 m = matrix4::ident;
    MathHelp::SetTranslation(m, vector3(5, 0, 0));
    beam->SetTransform(m);
    // With length 20 and width 3 the sphere's radius is half the diagonal, 0.5 × √409, about
    // 10.11. Its centre lies 10 along z from the transform's position.
    ASSERT_FALSE(beam->Update(1.0f));
    // L = 10 × 2; W = 2 × 0.5 × 3 (light width 0.5 is not above 1).
    EXPECT_NEAR(beam->GetCullingRadius(), 0.5f * std::sqrt(3.0f * 3.0f + 20.0f * 20.0f), kTol);
    ExpectNear(beam->GetCullingCenter(), vector3(5, 0, 10), "halfway along the beam");
    // A new transform moves the centre at once.
    MathHelp::SetTranslation(m, vector3(0, 7, 0));
    beam->SetTransform(m);
    // No Update runs between the new transform and this check, so the centre may not wait for the
    // next tick.
    ExpectNear(beam->GetCullingCenter(), vector3(0, 7, 10), "after SetTransform");
}

TEST_F(EffectBeams, ExposedLightRecordsAndRefusals)
{
    FXBeam::Type* type = Beam("lamp");
    type->castLight = true;
    type->lightTrim = 2.7f;
    type->light = {{0.0f, vector4(1, 0.5f, 0.25f, 0.5f)}, {1.0f, vector4(1, 0.5f, 0.25f, 0.5f)}};
    type->lightBoost = {{0.0f, 2.0f}, {1.0f, 2.0f}};
    type->lengthArray = {{0.0f, 1.0f}, {1.0f, 1.0f}};
    type->width = {{0.0f, 2.0f}, {1.0f, 2.0f}};
    type->lightWidth = {{0.0f, 1.5f}, {1.0f, 1.5f}};
    FXBeam::Obj* beam = Make("lamp");
    beam->SetLength(10.0f);
    vector4 out[4];
    // A beam that has never been updated gives no light, so an Update has to come before the first
    // record.
    EXPECT_FALSE(beam->ExposeBeam(out)) << "age 0";
    ASSERT_FALSE(beam->Update(1.0f));
    ASSERT_TRUE(beam->ExposeBeam(out));
    // b = 2 × 1.5 × 1; c = 10; the lit part starts 2 (2.7 rounded down) along.
    const float want[16] = {0, 0, 2, 8, 0, 0, 1, 1.0f / 3.0f, 1, 0.5f, 0.25f, 2.5f, 0, 0, 10, 3};
    // The 16 numbers are read as four rows of four: the lit start and its length 10 - 2 = 8, the
    // direction and 1 / b, the colour with its strength, and the far end with b = 3. Element 7 is
    // therefore out[1].w.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((&out[0].x)[i], want[i], kTol) << "element " << i;
    // NonVisible hides the strip, not the light.
    type->nonVisible = true;
    EXPECT_TRUE(beam->ExposeBeam(out)) << "NonVisible";
    type->nonVisible = false;

    struct Case {
        const char* what;
        void (*change)(FXBeam::Type&, FXBeam::Obj&);
    };
    // Trimming 10 from a beam of length 10 leaves nothing to light, so a trim equal to the length
    // is refused too. The lambdas capture nothing, which lets them convert to the plain function
    // pointer in Case.
    const Case refusals[] = {
        {"hidden", [](FXBeam::Type&, FXBeam::Obj& b) { b.SetVisible(false); }},
        {"zero width", [](FXBeam::Type& t, FXBeam::Obj&) { t.width = {{0.0f, 0.0f}, {1.0f, 0.0f}}; }},
        {"CastLight off", [](FXBeam::Type& t, FXBeam::Obj&) { t.castLight = false; }},
        {"trim past the end", [](FXBeam::Type& t, FXBeam::Obj&) { t.lightTrim = 10.0f; }},
        {"scale 0", [](FXBeam::Type&, FXBeam::Obj& b) { b.SetScale(0.0f); }},
    };
    // Every row gets its own type and object, since the changes are not undone and would otherwise
    // cause the next row's refusal. Checking that the beam is lit first proves the change itself
    // turns the light off.
    for (const Case& c : refusals) {
        const std::string name = std::string("lit ") + c.what;
        FXBeam::Type* lit = Beam(name.c_str());
        lit->castLight = true;
        lit->lengthArray = {{0.0f, 1.0f}, {1.0f, 1.0f}};
        FXBeam::Obj* b = Make(lit->GetName().c_str());
        b->SetLength(10.0f);
        ASSERT_FALSE(b->Update(1.0f)) << c.what;
        ASSERT_TRUE(b->ExposeBeam(out)) << c.what << ": lit before the change";
        c.change(*lit, *b);
        EXPECT_FALSE(b->ExposeBeam(out)) << c.what;
    }
}

// The setter picks the kind as well as the value, and bindings check both, so Float(1.0f) and
// Int(1) are not interchangeable.
VarMulti Float(float v)
{
    VarMulti m;
    m.SetFloat(v);
    return m;
}

VarMulti Int(int v)
{
    VarMulti m;
    m.SetInt(v);
    return m;
}

// Keys sit at times 0 and 1, the ends of an effect's age.
VarMulti Keys(float a, float b)
{
    VarMulti m;
    m.SetArrayTimeFloat({{0.0f, a}, {1.0f, b}});
    return m;
}

// A value as text, time arrays of floats key by key.
std::string Text(const VarMulti& v)
{
    // The float array getter goes first because it fails on any other kind, which then falls
    // through to AsString. Numbers are printed with six decimals, so smaller differences do not
    // show.
    std::vector<TimeFloat> keys;
    if (v.GetArrayTimeFloat(keys)) {
        std::string out;
        for (const TimeFloat& k : keys)
            out += std::to_string(k.first) + ":" + std::to_string(k.second) + " ";
        return out;
    }
    std::string text;
    v.AsString(text);
    return text;
}

TEST_F(EffectBeams, BindingsRefuseValuesOutsideTheirLimits)
{
    FXBeam::Type* type = Beam("strict");
    struct Case {
        const char* name;
        VarMulti value;
    };
    // Some values are out of range and some are of the wrong kind: Float(1.0f) for Blending is
    // refused although Int(1) would be within the limits. For Segments one key above 10 is enough
    // to reject the whole array.
    const Case refused[] = {
        {"Duration", Float(31.0f)},      {"Duration", Float(0.0f)},         {"Blending", Int(5)},
        {"Blending", Float(1.0f)},       {"Segments", Keys(1.0f, 11.0f)},   {"LightCurve", Keys(0.0f, 1.0f)},
        {"LengthEpsilon", Float(1.5f)},  {"LineDistance", Float(-2.0f)},    {"Noise", Keys(0.0f, 1.5f)},
    };
    for (const Case& c : refused) {
        // Reading the value first keeps the defaults out of this table; the test only asks that a
        // refused set changes nothing.
        VarMulti before;
        ASSERT_TRUE(type->PropertyGet(c.name, before)) << c.name;
        EXPECT_FALSE(type->PropertySet(c.name, c.value)) << c.name;
        VarMulti after;
        ASSERT_TRUE(type->PropertyGet(c.name, after));
        EXPECT_EQ(Text(before), Text(after)) << c.name << ": the old value stays";
    }
    EXPECT_TRUE(type->PropertySet("LineDistance", Float(500.0f)));
    EXPECT_FLOAT_EQ(type->lineDistance, 500.0f);
    EXPECT_TRUE(type->PropertySet("Segments", Keys(1.0f, 10.0f)));
    std::list<FXManager::Type::Property> list;
    type->PropertyList(list);
    // The count and the two ends pin the listing order, so adding or moving a property shows up
    // here.
    ASSERT_EQ(list.size(), 23u);
    EXPECT_EQ(list.front().name, "Duration");
    EXPECT_EQ(list.back().name, "LineDistance");
}

TEST_F(EffectBeams, ABeamEffectFileMakesABeamType)
{
    // No type is added by hand in this test, so TypeGet can find "filed" only by loading the file
    // written here.
    FxTest::EffectFolder folder;
    folder.Effect("filed", "STYLE_BEAM", FxTest::Prop("CastLight", "VARTYPE_BOOL", "1"));
    const FXManager::Type* type = fx->TypeGet("filed", false);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetStyle(), FXManager::STYLE_Beam);
    EXPECT_EQ(type->GetBudget(), 3);
    EXPECT_TRUE(static_cast<const FXBeam::Type*>(type)->castLight);
}

// Lens flares ----------------------------------------------------------------------------------------------------

class EffectLensFlares : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx = FxTest::FreshManager();
        // Remembers whether this fixture started the manager. TearDown shuts it down only in that
        // case, so a manager that was already running survives the test.
        ownsFlares = LensFlareManager::Startup();
        flares = LensFlareManager::Instance();
        // Registered under a name in advance, so flares called "sun" need no file on disk.
        flares->addToMap("sun", new LensFlare);
    }
    void TearDown() override
    {
        // Effects go first: destroying one removes its flare from the lens-flare manager, which
        // therefore has to exist until Finish has run.
        FxTest::Finish();
        if (ownsFlares)
            LensFlareManager::Shutdown();
    }
    FXLensFlare::Type* Flare(const char* name, const char* file, bool infinite)
    {
        auto* type = new FXLensFlare::Type(name);
        type->lensFlare = file;
        type->infinite = infinite;
        fx->TypeAdd(type);
        return type;
    }
    // The handle is passed back only on request, for tests that destroy the effect themselves.
    FXLensFlare::Obj* Make(const char* name, FXManager::Handle* handle = nullptr)
    {
        const FXManager::Handle h = fx->ObjectCreate(name, nullptr, 2);
        EXPECT_TRUE(h.isValid()) << name;
        if (handle != nullptr)
            *handle = h;
        return const_cast<FXLensFlare::Obj*>(dynamic_cast<const FXLensFlare::Obj*>(fx->ObjectGet(h)));
    }
    // Looks the flare up again on every call, so a check sees the manager's current state and not
    // a stored copy.
    const LensFlareManager::Object* Placed(const FXLensFlare::Obj* o) const { return flares->ObjectGet(o->flare); }

    FXManager* fx = nullptr;
    LensFlareManager* flares = nullptr;
    bool ownsFlares = false;
};

matrix4 At(const vector3& p)
{
    matrix4 m = matrix4::ident;
    MathHelp::SetTranslation(m, p);
    return m;
}

TEST_F(EffectLensFlares, AnInfiniteFlareTakesItsFirstDirectionForGood)
{
    Flare("sky", "sun", true);
    FXLensFlare::Obj* o = Make("sky");
    ASSERT_NE(Placed(o), nullptr);
    EXPECT_TRUE(Placed(o)->atInfinity);
    o->SetTransform(At(vector3(0, 0, 100)));
    // The position (0, 0, 100) is reduced to unit length. Had the later move to (50, 0, 0) been
    // followed, the direction would have become (1, 0, 0).
    ExpectNear(Placed(o)->position, vector3(0, 0, 1), "the direction of the first place");
    o->SetTransform(At(vector3(50, 0, 0)));
    ASSERT_FALSE(o->Update(0.5f));
    ExpectNear(Placed(o)->position, vector3(0, 0, 1), "never moved after");
    // A first place at the origin looks along +z.
    FXLensFlare::Obj* zero = Make("sky");
    zero->SetTransform(matrix4::ident);
    ExpectNear(Placed(zero)->position, vector3(0, 0, 1), "zero translation");
}

TEST_F(EffectLensFlares, APlainFlareFollowsTheEffectAtEveryUpdate)
{
    Flare("spot", "sun", false);
    FXLensFlare::Obj* o = Make("spot");
    // The origin comes last on purpose: a plain flare takes a zero position as it is, while an
    // infinite one replaces it by a direction.
    for (const vector3& p : {vector3(1, 2, 3), vector3(-4, 0, 9), vector3(0, 0, 0)}) {
        o->SetTransform(At(p));
        ASSERT_FALSE(o->Update(0.1f));
        ExpectNear(Placed(o)->position, p, "follows");
    }
}

TEST_F(EffectLensFlares, FadeIsTheColourAlphaAndScaleIsRadiusTimesScale)
{
    FXLensFlare::Type* type = Flare("tint", "sun", false);
    struct Case {
        float age;
        float alpha;
        float scale;
    };
    type->colour = {{0.0f, vector4(1, 0, 0, 1)}, {1.0f, vector4(0, 1, 0, 0)}};
    type->radius = {{0.0f, 2.0f}, {1.0f, 2.0f}};
    FXLensFlare::Obj* o = Make("tint");
    o->SetScale(3.0f);
    // The first number is the step handed to Update, not the age reached. The clock stands at 1,
    // 2.5 and 4.5 of 5 seconds, so alpha falling from 1 to 0 reads 0.8, 0.5 and 0.1. Scale stays
    // at radius 2 × 3 = 6.
    for (const Case& c : {Case{1.0f, 0.8f, 6.0f}, Case{1.5f, 0.5f, 6.0f}, Case{2.0f, 0.1f, 6.0f}}) {
        ASSERT_FALSE(o->Update(c.age));
        EXPECT_NEAR(Placed(o)->fade, c.alpha, kTol) << "at " << o->age;
        EXPECT_FLOAT_EQ(Placed(o)->scale, c.scale);
    }
    // The default colours keep alpha 1 from red to green.
    Flare("default", "sun", false);
    FXLensFlare::Obj* d = Make("default");
    ASSERT_FALSE(d->Update(2.5f));
    // Red and green are half mixed at this age, yet fade stays 1, so the colour channels have no
    // part in it.
    EXPECT_FLOAT_EQ(Placed(d)->fade, 1.0f);
}

TEST_F(EffectLensFlares, StopsDoNotShortenItAndVisibilityIsPassedOn)
{
    Flare("spot", "sun", false);
    FXManager::Handle h;
    FXLensFlare::Obj* o = Make("spot", &h);
    o->SetStop();
    EXPECT_FALSE(o->Update(4.9f)) << "SetStop does not shorten it";
    o->SetVisible(false);
    // Visibility reaches the flare at once, without an Update in between.
    EXPECT_FALSE(Placed(o)->visible);
    o->SetVisible(true);
    EXPECT_TRUE(Placed(o)->visible);
    EXPECT_TRUE(o->Update(0.1f)) << "Duration 5";
    // Counted after Update has already reported the end: the flare is still there then and leaves
    // only when the effect is destroyed.
    const size_t before = flares->objectCount();
    fx->ObjectDestroy(h);
    EXPECT_EQ(flares->objectCount(), before - 1) << "the flare goes with its effect";
}

TEST_F(EffectLensFlares, AFlareFileThatCannotLoadGivesNoFlareYetTheEffectAges)
{
    Flare("lost", "no-such-flare", false);
    const size_t before = flares->objectCount();
    FXLensFlare::Obj* o = Make("lost");
    ASSERT_NE(o, nullptr);
    // Zero stands for no flare. Moving, hiding and updating the effect must all cope with it, and
    // the clock still ends at 1 + 4 = 5 seconds.
    EXPECT_EQ(o->flare, 0u);
    o->SetTransform(At(vector3(1, 1, 1)));
    o->SetVisible(false);
    EXPECT_FALSE(o->Update(1.0f));
    EXPECT_TRUE(o->Update(4.0f)) << "it still ends";
    EXPECT_EQ(flares->objectCount(), before);
}

}  // namespace
