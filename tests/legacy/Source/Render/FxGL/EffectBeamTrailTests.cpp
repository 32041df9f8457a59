// The legacy beams and trails without a device, over the recording renderer table: the beam type's
// properties and their limits, its clock and radius; its records from a fixed state of the effects'
// own generator (vertex counts, noise halving at each level in the order it is drawn, texture
// coordinates, the fade share, arcs, the line at the line distance, nothing for a zero length) and
// the state put back around them; the trails' ribbons and lines (counts, the end pulled back to
// u = 1, colours per blending, a billboard that turns back without twisting, sides by the bit-level
// inverse square root) and their state; both styles loaded from effect files and from the data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXLoad.h"
#include "Source/Render/FxGL/FXRandom.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/rglTable.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Render/FxGL/EffectDrawKit.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"

// Named, not anonymous: the suites of this program are compiled together.
namespace BeamTrailKit {

using FxDrawKit::ColourOf;
using FxDrawKit::Drawn;
using FxDrawKit::DrawnPrimitives;
using FxDrawKit::ExpectNear;
using FxDrawKit::PositionOf;

// What the recording table answers for the model-view matrix and the line width.
matrix4& ModelView()
{
    // Lives outside the fixture because the table's lambdas capture nothing and have to reach it
    // through a plain function. SetUp puts it back to the identity, so a matrix changed by one
    // test does not carry over.
    static matrix4 m = matrix4::ident;
    return m;
}

// A vertex is a flat run of floats here: u and v sit in slots 12 and 13, and slot 3 is the
// position's w, which the beam tests expect to be 1.
float UOf(const FatVertex& v) { return v.values[12]; }
float VOf(const FatVertex& v) { return v.values[13]; }

// Overload for colours beside the imported one for positions; the fourth component matters because
// fades show up in alpha.
void ExpectNear(const vector4& a, const vector4& b, const std::string& label)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << label;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << label;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << label;
    EXPECT_NEAR(a.w, b.w, 1e-5f) << label;
}

// The effects' generator as the beams draw from it: (U - 0.5) x 2, one draw.
float Jitter() { return (FXRandomUnit() - 0.5f) * 2.0f; }

// A beam laid along +x from `at`, its side (seen from the origin, looking down -z) along y.
matrix4 AlongX(const vector3& at)
{
    // Row 2 is the direction the beam runs in and row 3 its origin. Rows 0 and 1 complete a
    // right-handed frame, as (0, 0, -1) x (0, 1, 0) = (1, 0, 0).
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(0, vector3(0.0f, 0.0f, -1.0f));
    m.PutVector3InRow(1, vector3(0.0f, 1.0f, 0.0f));
    m.PutVector3InRow(2, vector3(1.0f, 0.0f, 0.0f));
    m.PutVector3InRow(3, at);
    return m;
}

// Gives each test a fresh effect manager, a recording renderer table and a fixed generator state.
// The manager, the table pointer and the generator are all global, so a test that skipped this
// set-up would depend on the one run before it.
class LegacyBeamsAndTrails : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shutting down first drops whatever an earlier test left, so type names such as "zap" can
        // be used again.
        FXManager::Shutdown();
        FXManager::Initialize();
        fx = FXManager::Instance();
        table = RglKit::MakeTable();
        RglKit::ResetAnswers();
        FxDrawKit::RecordPrimitives(table);
        table.getMatrix = [](matrix4& out) { out = ModelView(); };
        // Unlike the width of 1 that the renderers set, so a recorded 2.5 can only be the saved
        // value being put back.
        table.getLineWidth = []() { return 2.5f; };
        table.getDepthWrite = []() { return true; };
        ModelView() = matrix4::ident;
        // Points into this fixture object, so it is valid only until the fixture is destroyed;
        // TearDown clears it for that reason.
        FXGL::m_gl = &table;
        FXGL::m_view = matrix4::ident;
        FXRandomSeed(12345);
    }
    void TearDown() override
    {
        // The manager goes first, while the renderer table is still reachable through FXGL::m_gl.
        FXManager::Shutdown();
        FXGL::m_gl = nullptr;
    }

    // A beam type whose texture is not found: its binding draws untextured, with the full square's
    // corners (u 0 to 1, v 1 at the top edge, 0 at the bottom).
    FXBeam::Type* Beam(const std::string& name)
    {
        // Handed to the manager as a raw pointer. The tests keep using it to set fields but never
        // delete it.
        auto* type = new FXBeam::Type(name.c_str());
        type->texture = "art/fx/nowhere.tga";
        fx->TypeAdd(type);
        return type;
    }
    FXTrail::Type* Trail(const std::string& name)
    {
        auto* type = new FXTrail::Type(name.c_str());
        type->texture = "art/fx/nowhere.tga";
        fx->TypeAdd(type);
        return type;
    }
    template<class T>
    T* Obj(const FXManager::Handle& h)
    {
        // The cast gives null when the handle names an object of another kind. The const is
        // removed because the tests drive the object directly, through Update, SetScale and the
        // like.
        return const_cast<T*>(dynamic_cast<const T*>(fx->ObjectGet(h)));
    }
    // A beam of the type placed along +x at `at`, `length` long, updated once.
    FXBeam::Obj* LiveBeam(const std::string& type, const vector3& at, float length)
    {
        const FXManager::Handle h = fx->ObjectCreate(type.c_str(), nullptr, 2);
        // An EXPECT rather than an ASSERT, since gtest's fatal checks return without a value and
        // so cannot be used in a function that returns one.
        EXPECT_NE(h, FXManager::InvalidHandle) << type;
        fx->ObjectSetTransform(h, AlongX(at));
        fx->ObjectSetLength(h, length);
        FXBeam::Obj* beam = Obj<FXBeam::Obj>(h);
        // Comes last, so the beam already has its place and length when it is first advanced.
        beam->Update(0.5f);
        return beam;
    }
    // The beam's one record, built with the given segments, noise, fade share and arc.
    const FXBeam::Record& Record(FXBeam::Obj& beam, int segments, float noise, float fade = 1.0f,
                                 const vector3& arc = vector3(0.0f, 0.0f, 0.0f), float uOffset = 0.0f,
                                 float uRepeat = 1.0f)
    {
        FXBeam::Renderer* renderer = static_cast<const FXBeam::Type*>(beam.type)->GetRenderer();
        // Begin empties the list of records, which is why exactly one is expected however often
        // this helper is called. The width passed is 4, so vertices lie 2 to either side of the
        // axis, and the colour's alpha is 0.8; the tests rely on both numbers.
        renderer->Begin();
        renderer->Display(beam, 0.5f, vector4(0.2f, 0.4f, 0.6f, 0.8f), 4.0f, 1.0f, noise, segments, uOffset, uRepeat,
                          arc, vector3(0.0f, 0.0f, 0.0f), fade);
        EXPECT_EQ(renderer->Records().size(), 1u);
        // The reference points into the renderer's own list, so it must not be used after the next
        // call of this helper, which begins a new list.
        return renderer->Records().back();
    }
    std::vector<const Drawn*> DrawnAs(uint32_t primitive) const
    {
        // The pointers refer to entries of the shared recording and hold only until that list is
        // cleared or grows.
        std::vector<const Drawn*> out;
        for (const Drawn& d : DrawnPrimitives())
            if (d.primitive == primitive)
                out.push_back(&d);
        return out;
    }

    FXManager* fx = nullptr;
    rndTable table{};
};

// Beams ---------------------------------------------------------------------------------------------------

TEST_F(LegacyBeamsAndTrails, TheBeamTypeListsThisEditionsPropertiesAndRefusesValuesOutOfRange)
{
    FXBeam::Type* type = Beam("zap");
    std::list<FXManager::Type::Property> properties;
    type->PropertyList(properties);
    std::vector<std::string> names;
    for (const auto& p : properties)
        names.push_back(p.name);
    // Compares whole vectors, so the order of the properties is fixed as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Duration", "Loop", "Blending", "Texture", "SelfIlluminated", "Offset",
                                               "Length", "Noise", "Segments", "Texture_U_Offset", "Texture_U_Repeat",
                                               "Width", "Colour", "Arc", "LengthEpsilon", "WidthEpsilon",
                                               "LineDistance"}));
    EXPECT_EQ(type->duration, 5.0f);
    EXPECT_EQ(type->blending, 1);
    EXPECT_EQ(type->lineDistance, -1.0f);
    struct Case {
        const char* name;
        float value;
        bool taken;
    };
    // The cases run in order on one type. Duration takes its upper limit of 30 itself but not 0,
    // and LineDistance refuses -2 although its default is -1.
    for (const Case& c : std::vector<Case>{{"Duration", 0.0f, false},
                                           {"Duration", 30.0f, true},
                                           {"LineDistance", -2.0f, false},
                                           {"LineDistance", 100.0f, true},
                                           {"LengthEpsilon", 1.5f, false}}) {
        VarMulti v;
        v.SetFloat(c.value);
        EXPECT_EQ(type->PropertySet(c.name, v), c.taken) << c.name << " " << c.value;
    }
    // Accepted values stay and refused ones leave the field as it was: lineDistance keeps 100 from
    // the last accepted set, and lengthEpsilon is still 0 after 1.5 was refused.
    EXPECT_EQ(type->duration, 30.0f);
    EXPECT_EQ(type->lineDistance, 100.0f);
    EXPECT_EQ(type->lengthEpsilon, 0.0f);
    VarMulti segments;
    // The first key, 4, is within range; the second, 11, is enough to have the whole array
    // refused.
    segments.SetArrayTimeFloat({{0.0f, 4.0f}, {1.0f, 11.0f}});
    EXPECT_FALSE(type->PropertySet("Segments", segments)) << "a key above 10 segments";
    VarMulti unknown;
    EXPECT_FALSE(type->PropertyGet("CastLight", unknown)) << "no beam light in this edition";
}

TEST_F(LegacyBeamsAndTrails, ABeamHasTwoVerticesASegmentPlusTwoAndNoNoiseForOneSegment)
{
    Beam("zap");
    FXBeam::Obj* beam = LiveBeam("zap", vector3(-40.0f, 0.0f, -200.0f), 80.0f);
    // For n segments there are 2n + 2 vertices and 3(n - 1) draws, one draw per axis for each
    // inner pair. Four segments give 10 vertices and 9 draws; one segment has no inner pair and
    // draws nothing.
    struct Case {
        int segments;
        int vertices;
        int draws;  // of the generator with noise on: three per inner pair
    };
    for (const Case& c : std::vector<Case>{{1, 4, 0}, {2, 6, 3}, {4, 10, 9}, {10, 22, 27}}) {
        SCOPED_TRACE(c.segments);
        // The same seed before building and before the replay below makes the two sequences
        // comparable, so the next number matches only if the number of draws does.
        FXRandomSeed(777);
        const FXBeam::Record& r = Record(*beam, c.segments, 3.0f);
        EXPECT_FALSE(r.line);
        EXPECT_EQ(r.count, c.vertices);
        // The generator moved by exactly the draws the inner pairs took.
        const float next = FXRandomUnit();
        FXRandomSeed(777);
        for (int i = 0; i < c.draws; ++i)
            FXRandomUnit();
        EXPECT_EQ(next, FXRandomUnit());
        // Ends: the first pair at the origin, the last at the far end, each across by half the width.
        ExpectNear(PositionOf(r.vertices[0]), vector3(-40.0f, 2.0f, -200.0f), "first top");
        // The ends are exact although the noise is 3: only inner pairs are moved, so a beam still
        // meets the points it joins.
        ExpectNear(PositionOf(r.vertices[1]), vector3(-40.0f, -2.0f, -200.0f), "first bottom");
        ExpectNear(PositionOf(r.vertices[r.count - 2]), vector3(40.0f, 2.0f, -200.0f), "last top");
        ExpectNear(PositionOf(r.vertices[r.count - 1]), vector3(40.0f, -2.0f, -200.0f), "last bottom");
    }
}

TEST_F(LegacyBeamsAndTrails, NoiseHalvesAtEachLevelInTheOrderItIsDrawn)
{
    Beam("zap");
    FXBeam::Obj* beam = LiveBeam("zap", vector3(-40.0f, 0.0f, -200.0f), 80.0f);
    const float N = 6.0f;
    FXRandomSeed(4242);
    const FXBeam::Record& r = Record(*beam, 4, N);
    ASSERT_EQ(r.count, 10);
    // Pre-order: the middle (level 0, the full noise), then the lower quarter, then the upper, each
    // with half the noise, from the points their halves run between.
    FXRandomSeed(4242);
    const vector3 S(-40.0f, 0.0f, -200.0f), E(40.0f, 0.0f, -200.0f);
    // Repeats the subdivision step: take the middle of two points, then move x, y and z in that
    // order, one draw each. Separate statements keep the order of the draws fixed; swapping two
    // axes would give them each other's numbers.
    auto moved = [](const vector3& a, const vector3& b, float noise) {
        vector3 m = (a + b) * 0.5f;
        m.x += Jitter() * noise;
        m.y += Jitter() * noise;
        m.z += Jitter() * noise;
        return m;
    };
    // The order of these three calls is part of the check, since they share one sequence: the
    // middle takes draws 1 to 3, the lower quarter 4 to 6, the upper 7 to 9. The middle also has
    // to exist first, because both quarters start from its moved position.
    const vector3 M2 = moved(S, E, N);
    const vector3 M1 = moved(S, M2, N / 2.0f);
    const vector3 M3 = moved(M2, E, N / 2.0f);
    const vector3 expected[5] = {S, M1, M2, M3, E};
    for (int pair = 0; pair < 5; ++pair) {
        // The two vertices of a pair lie equally far on either side of the axis, so their mean
        // gives the axis point whatever direction the side has.
        const vector3 centre = (PositionOf(r.vertices[2 * pair]) + PositionOf(r.vertices[2 * pair + 1])) * 0.5f;
        ExpectNear(centre, expected[pair], "pair " + std::to_string(pair));
    }
    EXPECT_GT((M2 - (S + E) * 0.5f).length(), 0.01f) << "the generator's state moved the middle";
}

TEST_F(LegacyBeamsAndTrails, BeamTextureCoordinatesAlphasAndArcs)
{
    Beam("zap");
    FXBeam::Obj* beam = LiveBeam("zap", vector3(-40.0f, 0.0f, -200.0f), 80.0f);
    // With t running from 0 to 1 along the beam, u is t x repeat - offset: at t = 0.25, 0.25 x 2 -
    // 0.5 = 0. Alpha is full up to the fade share and then falls evenly to 0 at the end, so a
    // share of 0.5 gives half at t = 0.75. A share of 1 leaves even the last pair at full alpha.
    struct Case {
        const char* label;
        float fade;
        vector3 arc;
        float uOffset, uRepeat;
        float alphas[5];  // of the five pairs, times the colour's alpha
        float u[5];
        float bend[5];  // arc weight 1 - (2t - 1)^2
    };
    const Case cases[] = {
        {"plain", 1.0f, vector3(0, 0, 0), 0.0f, 1.0f, {1, 1, 1, 1, 1}, {0, 0.25f, 0.5f, 0.75f, 1}, {0, 0, 0, 0, 0}},
        {"fading from half way", 0.5f, vector3(0, 0, 0), 0.0f, 1.0f, {1, 1, 1, 0.5f, 0}, {0, 0.25f, 0.5f, 0.75f, 1},
         {0, 0, 0, 0, 0}},
        {"scrolled and repeated", 1.0f, vector3(0, 0, 0), 0.5f, 2.0f, {1, 1, 1, 1, 1}, {-0.5f, 0, 0.5f, 1, 1.5f},
         {0, 0, 0, 0, 0}},
        {"bent", 1.0f, vector3(0, 0, 12), 0.0f, 1.0f, {1, 1, 1, 1, 1}, {0, 0.25f, 0.5f, 0.75f, 1},
         {0, 0.75f, 1, 0.75f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Noise is 0 here, so positions can be checked against the straight axis plus the arc
        // alone.
        const FXBeam::Record& r = Record(*beam, 4, 0.0f, c.fade, c.arc, c.uOffset, c.uRepeat);
        ASSERT_EQ(r.count, 10);
        for (int pair = 0; pair < 5; ++pair) {
            const std::string at = "pair " + std::to_string(pair);
            for (int side = 0; side < 2; ++side) {
                const FatVertex& v = r.vertices[2 * pair + side];
                EXPECT_NEAR(UOf(v), c.u[pair], 1e-5f) << at;
                EXPECT_EQ(VOf(v), side == 0 ? 1.0f : 0.0f) << at;
                EXPECT_NEAR(ColourOf(v).w, 0.8f * c.alphas[pair], 1e-5f) << at;
                EXPECT_EQ(v.values[3], 1.0f) << at;
                // Four segments over a length of 80 put the pairs 20 apart. The arc is then added
                // in full at the middle, 12 x 1, at three quarters in the pairs beside it, 9, and
                // not at all at the ends.
                const vector3 straight(-40.0f + 20.0f * float(pair), side == 0 ? 2.0f : -2.0f, -200.0f);
                ExpectNear(PositionOf(v), straight + c.arc * c.bend[pair], at);
            }
        }
    }
}

TEST_F(LegacyBeamsAndTrails, ABeamAtTheLineDistanceIsALineOfWidthOneAndTheStateIsPutBack)
{
    FXBeam::Type* type = Beam("far");
    type->lineDistance = 100.0f;
    struct Case {
        float z;  // the beam runs from x -50 to 50 at this depth: its nearest point is |z| away
        bool line;
    };
    // The limit is inclusive: exactly 100 is already a line, 99.9 still a ribbon. The ends of the
    // middle case are about 111.7 away, so it is a ribbon only because the nearest point of the
    // beam is measured and not an end.
    for (const Case& c : std::vector<Case>{{-100.0f, true}, {-99.9f, false}, {-400.0f, true}}) {
        SCOPED_TRACE(c.z);
        // The beams and the recordings would otherwise pile up over the cases, and the counts
        // below are for one beam each.
        DrawnPrimitives().clear();
        RglKit::ResetAnswers();
        FXBeam::Obj* beam = LiveBeam("far", vector3(-50.0f, 0.0f, c.z), 100.0f);
        FXBeam::Renderer* renderer = type->GetRenderer();
        renderer->Begin();
        renderer->Display(*beam, 0.5f, vector4(1, 1, 1, 1), 4.0f, 1.0f, 0.0f, 4, 0.0f, 1.0f, vector3(0, 0, 0),
                          vector3(0, 0, 0), 1.0f);
        renderer->End();
        ASSERT_EQ(DrawnPrimitives().size(), 1u);
        const Drawn& d = DrawnPrimitives().front();
        EXPECT_EQ(d.format, 13u);
        EXPECT_EQ(d.primitive, c.line ? uint32_t(lineStripPrim) : uint32_t(triangleStripPrim));
        // Four segments have five points along the axis: one vertex each as a line, two each as a
        // ribbon.
        ASSERT_EQ(d.vertices.size(), c.line ? 5u : 10u);
        if (c.line) {
            for (int i = 0; i < 5; ++i) {
                // A line has no width to spread over, so its vertices sit on the axis itself, 100
                // / 4 = 25 apart, and v is fixed at the texture's middle.
                ExpectNear(PositionOf(d.vertices[i]), vector3(-50.0f + 25.0f * float(i), 0.0f, c.z), "on the axis");
                EXPECT_EQ(VOf(d.vertices[i]), 0.5f);
            }
        }
        // Depth writes off, line smoothing and smooth shading on, a line width of 1, and each put
        // back as the table answered (depth writes on, caps off, width 2.5).
        EXPECT_EQ(RglKit::CallsOf("setDepthWrite"), (std::vector<std::vector<double>>{{0}, {1}}));
        EXPECT_EQ(RglKit::CallsOf("setLineWidth"), (std::vector<std::vector<double>>{{1.0}, {2.5}}));
        const auto caps = RglKit::CallsOf("setCap");
        const std::vector<std::vector<double>> turned = {{16, 1}, {5, 1}};
        // Other cap changes may lie between setting and restoring, so only the first two and the
        // last two calls are compared. At least four calls are needed for those two ranges not to
        // overlap.
        ASSERT_GE(caps.size(), 4u);
        EXPECT_EQ(std::vector<std::vector<double>>(caps.begin(), caps.begin() + 2), turned);
        EXPECT_EQ(std::vector<std::vector<double>>(caps.end() - 2, caps.end()),
                  (std::vector<std::vector<double>>{{16, 0}, {5, 0}}));
    }
}

TEST_F(LegacyBeamsAndTrails, ABeamOfNoLengthOrScaleDrawsNothingAndAnEmptyFrameTouchesNoState)
{
    Beam("zap");
    struct Case {
        const char* label;
        float length, scale;
    };
    // Either zero alone has to be enough: the first case has a normal scale, the second a normal
    // length.
    for (const Case& c : std::vector<Case>{{"length 0", 0.0f, 1.0f}, {"scale 0", 80.0f, 0.0f}}) {
        RglKit::ResetAnswers();
        DrawnPrimitives().clear();
        FXBeam::Obj* beam = LiveBeam("zap", vector3(0.0f, 0.0f, -100.0f), c.length);
        beam->SetScale(c.scale);
        FXBeam::Renderer* renderer = static_cast<const FXBeam::Type*>(beam->type)->GetRenderer();
        renderer->Begin();
        // Goes through the object's own Display instead of the renderer's, so the length and scale
        // held by the beam decide whether a record is made.
        beam->Display(1.0f);
        EXPECT_TRUE(renderer->Records().empty()) << c.label;
        renderer->End();
        EXPECT_TRUE(DrawnPrimitives().empty()) << c.label;
        // End with no records must return before saving or setting any state; a single depth write
        // call would show that it did not.
        EXPECT_TRUE(RglKit::CallsOf("setDepthWrite").empty()) << c.label;
    }
}

TEST_F(LegacyBeamsAndTrails, BeamClockAndRadius)
{
    FXBeam::Type* looping = Beam("looping");
    looping->loop = true;
    looping->duration = 2.0f;
    FXBeam::Type* once = Beam("once");
    once->duration = 2.0f;
    {
        FXBeam::Obj* beam = Obj<FXBeam::Obj>(fx->ObjectCreate("looping", nullptr, 2));
        EXPECT_FALSE(beam->Update(1.5f));
        EXPECT_FALSE(beam->Update(1.0f)) << "a looping beam wraps";
        // 1.5 + 1.0 passes the duration of 2 and wraps to 0.5, keeping the remainder instead of
        // starting again from 0.
        EXPECT_NEAR(beam->elapsed, 0.5f, 1e-6f);
        beam->SetStop();
        EXPECT_TRUE(beam->Update(0.01f)) << "a stopped looping beam ends at its next update";
    }
    {
        FXBeam::Obj* beam = Obj<FXBeam::Obj>(fx->ObjectCreate("once", nullptr, 2));
        // If the rate counted, 1.5 s at rate 3 would make an age of 4.5, beyond the duration of 2,
        // and the first update would already end the beam.
        beam->SetRate(3.0f);
        EXPECT_FALSE(beam->Update(1.5f));
        EXPECT_NEAR(beam->elapsed, 1.5f, 1e-6f) << "the age runs at the update's step, not the rate";
        // 1.5 + 0.5 is exactly 2, so reaching the duration ends the beam; it need not be passed.
        EXPECT_TRUE(beam->Update(0.5f)) << "a beam ends at its duration";
    }
    // Radius sqrt(a^2 + d^2): a the object's length, times the present length above 1; d half the
    // scale, times the present width above 1.
    struct Case {
        // Factors below 1 do not shrink the radius. Length 10 at 0.5 still counts as 10, and half
        // the scale, 1, times width 4 is 4, giving sqrt(100 + 16). With length 0 and width 0.5,
        // only half the scale remains: 1.
        float objectLength, scale, length, width, radius;
    };
    for (const Case& c : std::vector<Case>{{10, 2, 1, 1, std::sqrt(101.0f)},
                                           {10, 2, 3, 1, std::sqrt(901.0f)},
                                           {10, 2, 0.5f, 4, std::sqrt(116.0f)},
                                           {0, 2, 3, 0.5f, 1.0f}}) {
        // Builds a separate name for each case, such as "sized101" and "sized54", because all four
        // types live in the same manager.
        FXBeam::Type* type = Beam("sized" + std::to_string(int(c.length * 10)) + std::to_string(int(c.width)));
        // Two equal keys keep the value constant over the beam's life, so the time passed to the
        // update does not affect the radius.
        type->lengthArray = {{0.0f, c.length}, {1.0f, c.length}};
        type->width = {{0.0f, c.width}, {1.0f, c.width}};
        const FXManager::Handle h = fx->ObjectCreate(type->GetName().c_str(), nullptr, 2);
        fx->ObjectSetScale(h, c.scale);
        fx->ObjectSetLength(h, c.objectLength);
        FXBeam::Obj* beam = Obj<FXBeam::Obj>(h);
        beam->Update(0.1f);
        EXPECT_NEAR(beam->GetCullingRadius(), c.radius, 1e-4f) << c.length << " " << c.width;
        EXPECT_NEAR(beam->GetCollisionRadius(), c.radius, 1e-4f);
    }
}

TEST_F(LegacyBeamsAndTrails, TheFrameDrawsEachBeamThroughItsBindingAndCountsIt)
{
    FXBeam::Type* type = Beam("zap");
    for (int i = 0; i < 3; ++i) {
        const FXManager::Handle h = fx->ObjectCreate("zap", nullptr, 2);
        fx->ObjectSetTransform(h, AlongX(vector3(-40.0f, 10.0f * float(i), -200.0f)));
        fx->ObjectSetLength(h, 80.0f);
    }
    // Unlike the tests above, this one takes the whole path through the manager: update, then
    // display with a frustum and a camera. All three beams have to lie in view to be counted.
    fx->Update(0, 0.1f);
    type->RenderStat();
    FxKit::ViewKit view;
    fx->Display(0, view.frustum, &view.camera);
    EXPECT_EQ(DrawnAs(triangleStripPrim).size(), 3u);
    EXPECT_EQ(FXBeam::Renderer::s_stat.beams, 3);
    EXPECT_EQ(FXBeam::Renderer::s_stat.segments, 3 * 2) << "one segment each, a ribbon counts two";
    // Three beams of one type share a single renderer, so this counts types drawn and not objects.
    EXPECT_EQ(FXBeam::Renderer::s_stat.renderers, 1);
}

// Trails ---------------------------------------------------------------------------------------------------

std::vector<FXTrail::Segment> Segments(const std::vector<std::pair<float, vector3>>& points, float halfWidth = 1.0f)
{
    // Points are given oldest first, with times that do not decrease, and the segments keep that
    // order; the builders then emit them newest first.
    std::vector<FXTrail::Segment> out;
    for (size_t i = 0; i < points.size(); ++i) {
        FXTrail::Segment s;
        s.time = points[i].first;
        s.position = points[i].second;
        s.side = vector3(0.0f, 1.0f, 0.0f);
        // The direction of travel is towards the next point. The last point has none and reuses
        // the step that led to it, and a lone point is given +x, so no index runs outside the
        // list.
        const vector3 travel = i + 1 < points.size() ? points[i + 1].second - points[i].second
                               : i > 0                ? points[i].second - points[i - 1].second
                                                      : vector3(1.0f, 0.0f, 0.0f);
        s.back = -MathHelp::FastNormalise(travel, vector3(0.0f, 1.0f, 0.0f));
        s.halfWidth = halfWidth;
        out.push_back(s);
    }
    return out;
}

TEST_F(LegacyBeamsAndTrails, OneSegmentDrawsNothingTwoARibbonOfFourVertices)
{
    FXTrail::Type* type = Trail("smoke");
    // Without billboarding the ribbon is spread along each segment's own side, which the helper
    // sets to +y, so the vertices can be written down by hand.
    type->billboard = false;
    // The object is created before the renderer is asked for, but its own segments play no part:
    // the test queues hand-made ones.
    const FXManager::Handle h = fx->ObjectCreate("smoke", nullptr, 2);
    ASSERT_NE(h, FXManager::InvalidHandle);
    FXTrail::Renderer* renderer = type->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    const auto one = Segments({{0.0f, vector3(0, 0, -50)}});
    const auto two = Segments({{0.0f, vector3(0, 0, -50)}, {0.5f, vector3(10, 0, -50)}});
    renderer->Begin();
    renderer->Queue(one, 1.0f);
    renderer->Queue(two, 1.0f);
    renderer->End();
    ASSERT_EQ(DrawnPrimitives().size(), 1u);
    const Drawn& d = DrawnPrimitives().front();
    EXPECT_EQ(d.primitive, uint32_t(triangleStripPrim));
    EXPECT_EQ(d.format, 13u);
    ASSERT_EQ(d.vertices.size(), 4u);
    // Newest first: the head at u 0, the tail at u 1; v 0 on the side's side.
    ExpectNear(PositionOf(d.vertices[0]), vector3(10, 1, -50), "head +side");
    ExpectNear(PositionOf(d.vertices[1]), vector3(10, -1, -50), "head -side");
    EXPECT_EQ(UOf(d.vertices[0]), 0.0f);
    // The trail is only 0.5 s old against a length of 1 s, yet its tail is at u 1 and not 0.5: a
    // trail shorter than its length is measured over its own time span, so the texture always
    // covers it whole.
    EXPECT_EQ(UOf(d.vertices[2]), 1.0f);
    EXPECT_EQ(VOf(d.vertices[0]), 0.0f);
    EXPECT_EQ(VOf(d.vertices[1]), 1.0f);
    // Depth writes off, culling off, line smoothing on, width 1; each put back.
    EXPECT_EQ(RglKit::CallsOf("setDepthWrite"), (std::vector<std::vector<double>>{{0}, {1}}));
    EXPECT_EQ(RglKit::CallsOf("setLineWidth"), (std::vector<std::vector<double>>{{1.0}, {2.5}}));
    const auto caps = RglKit::CallsOf("setCap");
    ASSERT_GE(caps.size(), 4u);
    EXPECT_EQ(std::vector<std::vector<double>>(caps.begin(), caps.begin() + 2),
              (std::vector<std::vector<double>>{{3, 0}, {16, 1}}));
    // The table answers caps as off, so putting cap 3 back looks the same as turning it off; only
    // cap 16 changes value between the two pairs.
    EXPECT_EQ(std::vector<std::vector<double>>(caps.end() - 2, caps.end()),
              (std::vector<std::vector<double>>{{3, 0}, {16, 0}}));
    // The trail of one segment is left out of the counts too.
    EXPECT_EQ(FXTrail::Renderer::m_stat.trails, 1);
    EXPECT_EQ(FXTrail::Renderer::m_stat.vertices, 4);
}

TEST_F(LegacyBeamsAndTrails, ATrailLongerThanItsLengthEndsExactlyAtUOne)
{
    FXTrail::Type* type = Trail("long");
    type->billboard = false;
    // Oldest first, 0.4 s apart; drawn over 1 s of trail: u 0, 0.4, 0.8, then 1.2 pulled back.
    const auto segments = Segments({{0.0f, vector3(-120, 0, 0)},
                                    {0.4f, vector3(-80, 0, 0)},
                                    {0.8f, vector3(-40, 0, 0)},
                                    {1.2f, vector3(0, 0, 0)}});
    std::vector<FatVertex> ribbon, line;
    FXTrail::Renderer::BuildRibbon(*type, segments, 1.0f, vector3(0, 0, 1), ribbon);
    FXTrail::Renderer::BuildLine(*type, segments, 1.0f, line);
    // Pulling the end back moves the oldest segment and drops none: four segments still give eight
    // vertices as a ribbon and four as a line.
    ASSERT_EQ(ribbon.size(), 8u);
    ASSERT_EQ(line.size(), 4u);
    const float u[4] = {0.0f, 0.4f, 0.8f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(UOf(ribbon[2 * i]), u[i], 1e-6f) << i;
        EXPECT_NEAR(UOf(line[i]), u[i], 1e-6f) << i;
    }
    EXPECT_EQ(UOf(ribbon[6]), 1.0f) << "exactly 1";
    // The oldest moved half way to the newer one: (1 - 0.8) / (1.2 - 0.8).
    ExpectNear(PositionOf(ribbon[6]), vector3(-100, 1, 0), "pulled back", 1e-3f);
    // Half way from x = -80 towards x = -120 is -80 + 0.5 x (-40) = -100. The side is not changed
    // by the move, so the pair stays 1 above and below.
    ExpectNear(PositionOf(ribbon[7]), vector3(-100, -1, 0), "pulled back", 1e-3f);
    ExpectNear(PositionOf(line[3]), vector3(-100, 0, 0), "pulled back", 1e-3f);
    // All at one time (a trail's first update): no span, u 0 throughout, never NaN.
    const auto still = Segments({{2.0f, vector3(0, 0, 0)}, {2.0f, vector3(0, 0, 0)}});
    // The same vector is passed again, so BuildRibbon has to replace its contents: with the
    // earlier vertices still in it, their u values above 0 would fail the loop.
    FXTrail::Renderer::BuildRibbon(*type, still, 1.0f, vector3(0, 0, 1), ribbon);
    for (const FatVertex& v : ribbon)
        EXPECT_EQ(UOf(v), 0.0f);
}

TEST_F(LegacyBeamsAndTrails, TrailColoursByBlending)
{
    const vector4 head(1.0f, 0.0f, 0.0f, 1.0f), tail(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case {
        int blending;
        bool line;
        bool grey;
    };
    // Blending 1 keeps the head and tail colours in both forms and 2 turns grey in both. Blending
    // 4 depends on the form: coloured as a ribbon, grey as a line.
    const Case cases[] = {{1, false, false}, {2, false, true}, {4, false, false},
                          {1, true, false},  {2, true, true},  {4, true, true}};
    // The three times span exactly the 1 s drawn, so u is 0, 0.5 and 1 and the middle segment lies
    // half way between the two colours.
    auto segments = Segments({{0.0f, vector3(-20, 0, 0)}, {0.5f, vector3(-10, 0, 0)}, {1.0f, vector3(0, 0, 0)}});
    for (FXTrail::Segment& s : segments)
        s.fade = 0.25f;
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.blending) + (c.line ? " line" : " ribbon");
        // The label goes into the name so that the six types do not collide in the manager.
        FXTrail::Type* type = Trail("colour" + label);
        type->blending = c.blending;
        type->colourHead = head;
        type->colourTail = tail;
        std::vector<FatVertex> out;
        if (c.line)
            FXTrail::Renderer::BuildLine(*type, segments, 1.0f, out);
        else
            FXTrail::Renderer::BuildRibbon(*type, segments, 1.0f, vector3(0, 0, 1), out);
        // A ribbon has two vertices for each segment and a line one, so this step reaches the
        // first vertex of segment i in either form.
        const size_t step = c.line ? 1 : 2;
        for (size_t i = 0; i < 3; ++i) {
            const float u = 0.5f * float(i);
            // A fade of 0.25 leaves an alpha of 1 - 0.25 = 0.75, and the middle segment is (0.5,
            // 0, 0.5, 0.75). In the grey cases the same 0.75 fills all four components and the
            // head and tail colours are not used.
            const vector4 lerp(head.x + (tail.x - head.x) * u, 0.0f, head.z + (tail.z - head.z) * u, 0.75f);
            const vector4 expected = c.grey ? vector4(0.75f, 0.75f, 0.75f, 0.75f) : lerp;
            ExpectNear(ColourOf(out[step * i]), expected, label + " segment " + std::to_string(i));
        }
    }
}

TEST_F(LegacyBeamsAndTrails, ABillboardTrailThatTurnsBackKeepsItsSide)
{
    FXTrail::Type* type = Trail("turn");
    type->billboard = true;
    // Out along +x, then back along -x a little higher: the direction of travel reverses, so the
    // side across it (facing the camera down z) would reverse too without the flip.
    const auto segments = Segments({{0.0f, vector3(0, 0, 0)},
                                    {0.1f, vector3(10, 0, 0)},
                                    {0.2f, vector3(20, 0, 0)},
                                    {0.3f, vector3(10, 5, 0)},
                                    {0.4f, vector3(0, 5, 0)}});
    std::vector<FatVertex> out;
    FXTrail::Renderer::BuildRibbon(*type, segments, 1.0f, vector3(0, 0, 1), out);
    ASSERT_EQ(out.size(), 10u);
    vector3 previous;
    for (size_t i = 0; i < 5; ++i) {
        // Half the difference between a pair's vertices is the side vector with its sign, which
        // the centre of the pair would not show. Its length is the half width of 1, within the
        // error of the approximate normalising.
        const vector3 side = (PositionOf(out[2 * i]) - PositionOf(out[2 * i + 1])) * 0.5f;
        EXPECT_NEAR(side.length(), 1.0f, 1e-3f) << i;
        if (i > 0) {
            // Neighbouring sides must point into the same half space. A side left unflipped at the
            // turn would go from about +y to about -y and make this product negative, crossing the
            // ribbon's edges.
            EXPECT_GT(dot(side, previous), 0.0f) << "the ribbon twists at segment " << i;
        }
        previous = side;
    }
}

TEST_F(LegacyBeamsAndTrails, BillboardSidesUseTheTwoStepInverseSquareRoot)
{
    FXTrail::Type* type = Trail("sides");
    type->billboard = true;
    const auto segments = Segments({{0.0f, vector3(0, 0, 0)}, {0.5f, vector3(3, 7, 0)}}, 2.5f);
    std::vector<FatVertex> out;
    // Normalised by the same helper the effects use and tilted off the z axis, so that all three
    // components of the side take part in the check.
    const vector3 back = MathHelp::FastNormalise(vector3(0.2f, 0.1f, 1.0f), vector3(0, 0, 1));
    FXTrail::Renderer::BuildRibbon(*type, segments, 1.0f, back, out);
    // The estimate 0x5F3759DF - (bits >> 1), refined twice by y (1.5 - 0.5 x y^2).
    const vector3 c = cross(back, -segments[1].back);
    const float x = c.x * c.x + c.y * c.y + c.z * c.z;
    // x is a sum of squares, so its sign bit is clear and shifting the signed integer right brings
    // in zeros. The memcpy reads the float's bits without breaking the aliasing rules.
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DF - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    // The two equal lines are two refinements, not a repetition: each brings y closer to 1 /
    // sqrt(x), and one more or one fewer would change the last bits.
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    const vector3 side = c * y * 2.5f;
    const vector3 head = segments[1].position;
    // Exact comparison, so the builder has to use the same steps in the same order. The newest
    // segment is used because it comes first in the ribbon and has no earlier side that could flip
    // it.
    EXPECT_EQ(PositionOf(out[0]).x, (head + side).x);
    EXPECT_EQ(PositionOf(out[0]).y, (head + side).y);
    EXPECT_EQ(PositionOf(out[0]).z, (head + side).z);
}

TEST_F(LegacyBeamsAndTrails, AFarTrailIsALineOfOneVertexASegment)
{
    FXTrail::Type* type = Trail("far");
    type->lineDistance = 50.0f;
    fx->ObjectCreate("far", nullptr, 2);
    FXTrail::Renderer* renderer = type->GetRenderer();
    // Both trails go through one Begin and End pass, and the form is chosen for each separately:
    // the nearest point of the first is 49 away, under the limit of 50, while the second lies
    // exactly at 50 and becomes a line.
    const auto nearby = Segments({{0.0f, vector3(-5, 0, -49)}, {0.5f, vector3(5, 0, -49)}, {1.0f, vector3(6, 0, -49)}});
    const auto away = Segments({{0.0f, vector3(-5, 0, -50)}, {0.5f, vector3(5, 0, -50)}, {1.0f, vector3(6, 0, -50)}});
    renderer->Begin();
    renderer->Queue(nearby, 1.0f);
    renderer->Queue(away, 1.0f);
    renderer->End();
    ASSERT_EQ(DrawnAs(triangleStripPrim).size(), 1u);
    ASSERT_EQ(DrawnAs(lineStripPrim).size(), 1u);
    EXPECT_EQ(DrawnAs(triangleStripPrim)[0]->vertices.size(), 6u);
    const Drawn& line = *DrawnAs(lineStripPrim)[0];
    // Checked before the vertices are read; the list starts with the newest segment, the last one
    // given.
    ASSERT_EQ(line.vertices.size(), 3u);
    for (const FatVertex& v : line.vertices)
        EXPECT_EQ(VOf(v), 0.5f);
    ExpectNear(PositionOf(line.vertices[0]), vector3(6, 0, -50), "newest first");
}

TEST_F(LegacyBeamsAndTrails, ATrailsRadiusReachesItsFarthestSegment)
{
    FXTrail::Type* type = Trail("moving");
    type->width = 3.0f;
    const FXManager::Handle h = fx->ObjectCreate("moving", nullptr, 2);
    FXTrail::Obj* trail = Obj<FXTrail::Obj>(h);
    matrix4 at = matrix4::ident;
    // Each step moves the object by (2, -5), ending at (10, -25), so older segments lie behind it
    // mainly in y.
    for (int i = 0; i < 6; ++i) {
        MathHelp::SetTranslation(at, vector3(2.0f * float(i), -5.0f * float(i), 0.0f));
        fx->ObjectSetTransform(h, at);
        trail->Update(0.15f);
    }
    ASSERT_GE(trail->segments.size(), 2u);
    // The present width is the least the radius can be. Beyond it the largest offset along one
    // axis counts, not the straight distance: a segment one step behind counts as 5, not sqrt(29),
    // about 5.39.
    float reach = trail->trailWidth;
    for (const FXTrail::Segment& s : trail->segments)
        reach = std::max(reach, std::fabs(s.position.y + 25.0f));
    EXPECT_EQ(trail->GetCullingRadius(), reach);
    // Makes sure the segments and not the width decided the radius in this run.
    EXPECT_GT(reach, trail->trailWidth);
}

// Effect files ---------------------------------------------------------------------------------------------

TEST_F(LegacyBeamsAndTrails, BeamAndTrailFilesMakeTheirTypesAndValuesOutOfRangeKeepTheDefaults)
{
    FxKit::EffectFolder folder;
    // A refused property does not spoil the rest of its file: the line distance of 300 is kept
    // beside the refused duration and segments.
    folder.Effect("zapfile", "STYLE_BEAM",
                  FxKit::Prop("Duration", "VARTYPE_FLOAT", "99") + FxKit::Prop("LineDistance", "VARTYPE_FLOAT", "300") +
                      FxKit::Prop("Segments", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 3, 1, 30 }"));
    folder.Effect("trailfile", "STYLE_TRAIL",
                  FxKit::Prop("Width", "VARTYPE_FLOAT", "4") + FxKit::Prop("Blending", "VARTYPE_INT", "9"));
    auto* beam = dynamic_cast<FXBeam::Type*>(fx->TypeGet("zapfile", true));
    ASSERT_NE(beam, nullptr) << "beams are made in this edition";
    EXPECT_EQ(beam->GetStyle(), FXManager::STYLE_Beam);
    EXPECT_EQ(beam->duration, 5.0f) << "99 s is beyond 30: the default stays";
    EXPECT_EQ(beam->lineDistance, 300.0f);
    // The first key, 3, would be allowed, but the array is taken or refused as a whole, so the
    // default of 1 stays.
    EXPECT_EQ(beam->segments.back().second, 1.0f) << "a key of 30 segments is refused";
    auto* trail = dynamic_cast<FXTrail::Type*>(fx->TypeGet("trailfile", true));
    ASSERT_NE(trail, nullptr) << "trails are made in this edition";
    EXPECT_EQ(trail->width, 4.0f);
    EXPECT_EQ(trail->blending, 1) << "blending 9 is beyond 4: the default stays";
    EXPECT_NE(fx->ObjectCreate("zapfile", nullptr, 2), FXManager::InvalidHandle);
    EXPECT_NE(fx->ObjectCreate("trailfile", nullptr, 2), FXManager::InvalidHandle);
}

// Needs no fixture: it calls FXLoad directly and never creates a type or an object, so neither the
// manager nor the renderer table is set up.
TEST(LegacyBeamTrailData, TheShippedBeamsAndTrailsLoadWithTheirTextures)
{
    LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
    struct Case {
        const char* name;
        FXManager::Style style;
    };
    for (const Case& c : std::vector<Case>{{"beam_ribbon", FXManager::STYLE_Beam},
                                           {"beam_line", FXManager::STYLE_Beam},
                                           {"trail_side", FXManager::STYLE_Trail},
                                           {"trail_billboard", FXManager::STYLE_Trail}}) {
        // Set again for each case to a style that none of them expects, so a match can only come
        // from what FXLoad wrote.
        FXManager::Style style = FXManager::STYLE_None;
        FXPropertyPairs pairs;
        ASSERT_TRUE(FXLoad(c.name, style, pairs)) << c.name;
        EXPECT_EQ(style, c.style) << c.name;
        std::string texture;
        for (const auto& pair : pairs)
            if (pair.first == "Texture")
                texture = pair.second.GetString();
        // Asserted first, so that an effect without a texture property is reported as such and not
        // as a file that could not be found.
        ASSERT_FALSE(texture.empty()) << c.name;
        EXPECT_TRUE(FilePath::FileExists(texture.c_str())) << c.name << " " << texture;
    }
}

}  // namespace BeamTrailKit
