// The legacy rings, sprays and combos without a device: the rings' elements (transforms, radius,
// offsets), their drawing through the recording renderer table (batches of 64, points with their
// fades, meshes with their blending and the state put back), their reach beyond the farthest point
// distance and their spawned effects; the sprays' counts, positions and velocities from a fixed
// state of the effects' own generator; combos' children; and that generator leaving the thread's
// rand_wincompatible (which Lua's `random` reads inside the tick) alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Render/FxGL/FXCombo.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Render/FxGL/EffectDrawKit.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"

namespace {

using FxDrawKit::ColourOf;
using FxDrawKit::Drawn;
using FxDrawKit::DrawnPrimitives;
using FxDrawKit::ExpectNear;
using FxDrawKit::PositionOf;

// Every test starts from a fresh effects manager, a recording renderer table, a fixed view and a
// fixed random seed, so none depends on what an earlier one left behind. The helpers add types to
// that manager, create objects by type name and read back what was drawn. Most tests call an
// object's own Update and Display to check one step alone; the frame test goes through the manager
// instead.
class LegacyEffectStyles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shutdown comes first so that types, objects and point distances from earlier use of the
        // shared manager cannot leak into this test.
        FXManager::Shutdown();
        FXManager::Initialize();
        fx = FXManager::Instance();
        table = RglKit::MakeTable();
        // The answers are shared state outside the table object, so a new table alone would not
        // clear what an earlier test set.
        RglKit::ResetAnswers();
        FxDrawKit::RecordPrimitives(table);
        // The renderer holds a plain pointer to the fixture's member, so the table has to stay
        // alive until TearDown clears the pointer.
        FXGL::m_gl = &table;
        // With an identity view at the origin looking along +z, an object's z coordinate is its
        // depth. The distance tests rely on this: a ring placed at z 75 is 75 deep.
        FXGL::m_view = matrix4::ident;
        FXGL::m_position = vector3(0.0f, 0.0f, 0.0f);
        FXGL::m_forward = vector3(0.0f, 0.0f, 1.0f);
        // A fixed seed makes the sprays' random draws repeat from run to run.
        FXRandomSeed(12345);
    }
    void TearDown() override
    {
        // The manager goes down while the table is still installed, and the pointer is cleared
        // last because the table dies with the fixture.
        FXManager::Shutdown();
        FXGL::m_gl = nullptr;
    }

    // A textureless ring type (its binding untextured) added to the manager.
    FXRing::Type* Ring(const std::string& name)
    {
        // The type is handed to the manager and never deleted here. The returned pointer stays in
        // use, so tests can change a type after adding it, and even after creating objects from
        // it.
        auto* type = new FXRing::Type(name.c_str());
        type->texture.clear();
        fx->TypeAdd(type);
        return type;
    }
    FXSpray::Type* Spray(const std::string& name, float rate, const char* particle)
    {
        auto* type = new FXSpray::Type(name.c_str());
        // Equal keys at both ends hold the rate constant, so the number due in a step is simply
        // rate times seconds. The 30 second duration outlasts the steps the tests take.
        type->rate = {{0.0f, rate}, {1.0f, rate}};
        type->duration = 30.0f;
        type->particleFx = particle;
        type->particleDynamics = 0;
        fx->TypeAdd(type);
        return type;
    }
    template<class T>
    T* Obj(const FXManager::Handle& h)
    {
        // The manager hands out const objects; the const is dropped so that tests can call Update
        // and set fields directly. The result is null when the object is of another class.
        return const_cast<T*>(dynamic_cast<const T*>(fx->ObjectGet(h)));
    }
    // A ring of the type, updated once so that it has a radius and colour.
    FXRing::Obj* LiveRing(const std::string& type, const matrix4& at = matrix4::ident)
    {
        const FXManager::Handle h = fx->ObjectCreate(type.c_str(), nullptr, 2);
        EXPECT_NE(h, FXManager::InvalidHandle) << type;
        FXRing::Obj* ring = Obj<FXRing::Obj>(h);
        // The transform goes in before the update because the radius depends on the ring's
        // distance from the view. Updating first would measure it from the wrong place.
        fx->ObjectSetTransform(h, at);
        // One second along the default radius keys, 0 to 5 over 5 seconds, gives a radius of 1,
        // which the expected corners and reaches below assume.
        ring->Update(1.0f);
        return ring;
    }
    // The pointers refer to entries of the shared list of drawn primitives, so they must not be
    // used after that list is cleared.
    std::vector<const Drawn*> DrawnAs(uint32_t primitive) const
    {
        std::vector<const Drawn*> out;
        for (const Drawn& d : DrawnPrimitives())
            if (d.primitive == primitive)
                out.push_back(&d);
        return out;
    }

    // Borrowed from the manager's singleton and not deleted by the fixture.
    FXManager* fx = nullptr;
    rndTable table{};
};

// A pure translation: the axes stay those of the identity, so any turn or scale found later comes
// from the effect itself.
matrix4 At(const vector3& p)
{
    matrix4 m = matrix4::ident;
    MathHelp::SetTranslation(m, p);
    return m;
}

// Rings ---------------------------------------------------------------------------------------------------

TEST_F(LegacyEffectStyles, TheRingTypeHasNoBeamStretchAndKeepsPointDistancesFromMinusOne)
{
    FXRing::Type* type = Ring("plain");
    VarMulti value;
    EXPECT_FALSE(type->PropertyGet("BeamScale", value)) << "no beam stretch in this edition";
    std::list<FXManager::Type::Property> properties;
    type->PropertyList(properties);
    // Only the two ends of the list are pinned, which catches a property put before Radius or
    // after PointDistance.
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(std::string(properties.front().name), "Radius");
    EXPECT_EQ(std::string(properties.back().name), "PointDistance");
    EXPECT_EQ(type->pointDistance, -1.0f);
    struct Case {
        float value;
        bool taken;
    };
    // The order matters: 250 is stored, -2 is refused and must leave 250 in place, and then -1,
    // the lowest value tried that is taken, replaces it.
    for (const Case& c : std::vector<Case>{{250.0f, true}, {-2.0f, false}, {-1.0f, true}}) {
        VarMulti v;
        v.SetFloat(c.value);
        EXPECT_EQ(type->PropertySet("PointDistance", v), c.taken) << c.value;
        EXPECT_EQ(type->pointDistance, c.taken ? c.value : 250.0f) << c.value;
    }
}

TEST_F(LegacyEffectStyles, RingElementTransforms)
{
    // Ring radius after one second of the default keys (0 to 5 over 5 s): 1.
    struct Case {
        const char* label;
        bool billboard;
        float scale;
        vector3 offset;
        float depthOffset;
        vector3 spin;
        vector3 centre;  // expected
        vector3 x, y;    // expected axes
    };
    // The sine and cosine of an eighth turn, about 0.7071.
    const float h = std::sqrt(0.5f);
    // Each row changes few inputs. The offset is multiplied by the length: (0, 1, 0) times 3 moves
    // the centre from (10, 0, 0) to (10, 3, 0). Billboards start from the axes (-1, 0, 0) and (0,
    // 1, 0); a quarter turn makes them (0, -1, 0) and (-1, 0, 0), and scale 2 doubles both. A
    // depth offset of 4 moves the centre 4 along the view's forward, +z.
    const std::vector<Case> cases = {
        {"oriented, unscaled", false, 1.0f, {0, 0, 0}, 0.0f, {0, 0, 0}, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"oriented, scale 2", false, 2.0f, {0, 0, 0}, 0.0f, {0, 0, 0}, {10, 0, 0}, {2, 0, 0}, {0, 2, 0}},
        {"offset by the length", false, 1.0f, {0, 1, 0}, 0.0f, {0, 0, 0}, {10, 3, 0}, {1, 0, 0}, {0, 1, 0}},
        {"a quarter turn about z", false, 1.0f, {0, 0, 0}, 0.0f, {0, 0, 1.5707964f}, {10, 0, 0}, {0, -1, 0},
         {1, 0, 0}},
        {"an eighth about x", false, 1.0f, {0, 0, 0}, 0.0f, {0.7853982f, 0, 0}, {10, 0, 0}, {1, 0, 0}, {0, h, -h}},
        {"billboard turned a quarter", true, 2.0f, {0, 0, 0}, 0.0f, {0, 0, 1.5707964f}, {10, 0, 0}, {0, -2, 0},
         {-2, 0, 0}},
        {"billboard faces the view", true, 1.0f, {0, 0, 0}, 0.0f, {0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
        {"billboard moved along the view", true, 1.0f, {0, 0, 0}, 4.0f, {0, 0, 0}, {10, 0, 4}, {-1, 0, 0},
         {0, 1, 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new type for each case keeps one case's offset and billboard settings away from the
        // next.
        FXRing::Type* type = Ring("shape" + std::to_string(n++));
        type->billboard = c.billboard;
        type->depthOffset = c.depthOffset;
        type->offset = {{0.0f, c.offset}, {1.0f, c.offset}};
        FXRing::Obj* ring = LiveRing(type->GetName(), At(vector3(10, 0, 0)));
        // Scale, length and spin are set after the helper's update, so the expected transforms
        // hold only if Display reads them at drawing time.
        ring->scale = c.scale;
        ring->length = 3.0f;
        ring->spin = c.spin;
        FXRing::Renderer* renderer = type->GetRenderer();
        ASSERT_NE(renderer, nullptr) << c.label;
        renderer->Begin();
        ring->Display(1.0f);
        // The collected elements have to be read between Begin and End, since End draws and then
        // empties them.
        ASSERT_EQ(renderer->Collected().size(), 1u) << c.label;
        const matrix4& m = renderer->Collected()[0].transform;
        // The rows of the matrix are the ring's axes, with the scale in their lengths, and the
        // translation is its centre.
        ExpectNear(MathHelp::GetTranslation(m), c.centre, std::string(c.label) + ": centre");
        ExpectNear(m.GetRow(0), c.x, std::string(c.label) + ": x axis");
        ExpectNear(m.GetRow(1), c.y, std::string(c.label) + ": y axis");
        renderer->End();
    }
}

TEST_F(LegacyEffectStyles, ARingOfNoSizeAddsNothing)
{
    FXRing::Type* type = Ring("none");
    // Zero and negative scales are both refused at Display, before an element is collected, so a
    // negative scale does not give a mirrored quad.
    for (float scale : {0.0f, -1.0f}) {
        FXRing::Obj* ring = LiveRing("none");
        ring->scale = scale;
        type->GetRenderer()->Begin();
        ring->Display(1.0f);
        EXPECT_TRUE(type->GetRenderer()->Collected().empty()) << scale;
        type->GetRenderer()->End();
    }
    EXPECT_TRUE(DrawnPrimitives().empty()) << "an empty list draws nothing";
}

TEST_F(LegacyEffectStyles, SixtyFiveRingsDrawInTwoBatches)
{
    FXRing::Type* type = Ring("many");
    type->colour = {{0.0f, vector4(0.25f, 0.5f, 0.75f, 1.0f)}, {1.0f, vector4(0.25f, 0.5f, 0.75f, 1.0f)}};
    std::vector<FXRing::Obj*> rings;
    for (int i = 0; i < 65; ++i)
        rings.push_back(LiveRing("many", At(vector3(float(i), 0, 0))));
    type->GetRenderer()->Begin();
    // Elements are drawn in the order they were displayed, which is why the 65th ring is the one
    // alone in the second batch.
    for (FXRing::Obj* ring : rings)
        ring->Display(1.0f);
    type->GetRenderer()->End();
    const auto batches = DrawnAs(trianglePrim);
    ASSERT_EQ(batches.size(), 2u);
    // Each quad is two triangles of three vertices with none shared, so a full batch is 64 times
    // 6, or 384 vertices, and the ring left over gives 6.
    EXPECT_EQ(batches[0]->vertices.size(), 64u * 6u);
    EXPECT_EQ(batches[1]->vertices.size(), 6u);
    EXPECT_EQ(batches[0]->format, 13u) << "position, colour and texture coordinates";
    // The last ring's quad: two triangles about its centre, its colour, w 1.
    const std::vector<FatVertex>& q = batches[1]->vertices;
    // The last ring has i = 64, so its centre is (64, 0, 0), and radius 1 puts its corners at x 63
    // and 65 and y -1 and 1. The two triangles share the diagonal from (65, -1) to (63, 1).
    const vector3 expected[6] = {{63, -1, 0}, {63, 1, 0}, {65, -1, 0}, {65, -1, 0}, {63, 1, 0}, {65, 1, 0}};
    for (int v = 0; v < 6; ++v) {
        ExpectNear(PositionOf(q[v]), expected[v], "corner " + std::to_string(v));
        EXPECT_EQ(q[v].values[3], 1.0f);
        EXPECT_EQ(ColourOf(q[v]), vector4(0.25f, 0.5f, 0.75f, 1.0f));
    }
    EXPECT_TRUE(DrawnAs(pointPrim).empty());
    EXPECT_TRUE(type->GetRenderer()->Collected().empty()) << "the elements are emptied";
}

TEST_F(LegacyEffectStyles, TheManagersDisplayDrawsRingsInViewInBatches)
{
    // Through the frame: 70 rings ahead of the camera (down -z) and 30 behind it; only those ahead
    // are drawn, 64 and 6 to a batch, each run of the type begun and ended once.
    // A radius of 2 at 60 units: large enough on screen not to fade out.
    Ring("framed")->radius = {{0.0f, 2.0f}, {1.0f, 2.0f}};
    FxKit::ViewKit view;
    // The grid runs from -15 to 12 across and from -5 to 4 up. The first 70 indices are at z -60,
    // in front of this camera, and the last 30 at +60.
    for (int i = 0; i < 100; ++i) {
        const FXManager::Handle h = fx->ObjectCreate("framed", nullptr, 2);
        fx->ObjectSetTransform(h, At(vector3(float(i % 10) * 3.0f - 15.0f, float(i / 10) - 5.0f, i < 70 ? -60.0f : 60.0f)));
    }
    // The manager's update has to come before its display, as the rings get their radius and
    // colour from it.
    fx->Update(0, 0.1f);
    fx->Display(0, view.frustum, &view.camera);
    const auto batches = DrawnAs(trianglePrim);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0]->vertices.size(), 64u * 6u);
    // 70 less 64 leaves 6 quads. If the 30 rings behind the camera were drawn too, this batch
    // would hold 36.
    EXPECT_EQ(batches[1]->vertices.size(), 6u * 6u);
}

TEST_F(LegacyEffectStyles, WithoutAPointDistanceAFarRingIsStillAQuad)
{
    // The type keeps its point distance of -1, which turns points off for it. The manager's limits
    // of 50 and 100 then do not apply, even to a ring 1000 deep.
    FXRing::Type* type = Ring("nopoints");
    fx->SetMaxPointDistance(100.0f);
    fx->SetFadePointDistance(50.0f);
    FXRing::Obj* ring = LiveRing("nopoints", At(vector3(0, 0, 1000)));
    EXPECT_GT(ring->GetCullingRadius(), 0.0f) << "no distance empties its radius";
    type->GetRenderer()->Begin();
    ring->Display(1.0f);
    type->GetRenderer()->End();
    EXPECT_EQ(DrawnAs(trianglePrim).size(), 1u);
    EXPECT_TRUE(DrawnAs(pointPrim).empty());
}

TEST_F(LegacyEffectStyles, PointFade)
{
    struct Case {
        float depth, fade, max, expected;
    };
    // The fade is 1 up to the fade distance and then falls in a straight line to 0 at the maximum:
    // at depth 75 it is (100 - 75) / (100 - 50) = 0.5. The last case has an almost empty range,
    // where the bare formula would give a huge negative number, so the result has to be held at 0.
    const std::vector<Case> cases = {
        {40, 50, 100, 1.0f}, {50, 50, 100, 1.0f}, {75, 50, 100, 0.5f}, {100, 50, 100, 0.0f},
        {101, 50, 100, 0.0f}, {60, 50, 50.00001f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FXRing::Renderer::PointFade(c.depth, c.fade, c.max), c.expected, 1e-5f)
            << c.depth << " " << c.fade << " " << c.max;
}

TEST_F(LegacyEffectStyles, FarRingsBecomeDimmerOrMoreTransparentPoints)
{
    fx->SetFadePointDistance(50.0f);
    fx->SetMaxPointDistance(100.0f);
    struct Case {
        int blending;
        vector4 expected;
    };
    const vector4 c0(0.8f, 0.6f, 0.4f, 1.0f);
    // At depth 75 the fade is 0.5. Additive blending ignores alpha, so the colour is halved
    // instead, 0.8 to 0.4, and alpha stays 1. Modes 1, 3 and 4 halve the alpha and keep the
    // colour. Mode 0 leaves both as they were.
    const std::vector<Case> cases = {
        {2, vector4(0.4f, 0.3f, 0.2f, 1.0f)},   // additive: dimmer
        {1, vector4(0.8f, 0.6f, 0.4f, 0.5f)},   // alpha: more transparent
        {4, vector4(0.8f, 0.6f, 0.4f, 0.5f)},
        {3, vector4(0.8f, 0.6f, 0.4f, 0.5f)},
        {0, c0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The recorded primitives are cleared here and the recorded calls at the end of the loop,
        // so the counts below belong to one case.
        DrawnPrimitives().clear();
        const std::string name = "far" + std::to_string(n++);
        FXRing::Type* type = Ring(name);
        type->blending = c.blending;
        // With points starting at 20, the ring at depth 10 stays a quad and the one at 75 becomes
        // a point.
        type->pointDistance = 20.0f;
        type->colour = {{0.0f, c0}, {1.0f, c0}};
        FXRing::Obj* nearRing = LiveRing(name, At(vector3(0, 0, 10)));
        FXRing::Obj* farRing = LiveRing(name, At(vector3(3, 0, 75)));
        // Both rings go through the same Begin and End, so one run has to sort them into quads and
        // points.
        type->GetRenderer()->Begin();
        nearRing->Display(1.0f);
        farRing->Display(1.0f);
        type->GetRenderer()->End();
        ASSERT_EQ(DrawnAs(trianglePrim).size(), 1u) << c.blending;
        EXPECT_EQ(DrawnAs(trianglePrim)[0]->vertices.size(), 6u) << "the near ring only, as a quad";
        const auto points = DrawnAs(pointPrim);
        ASSERT_EQ(points.size(), 1u) << c.blending;
        EXPECT_EQ(points[0]->format, 5u);
        ASSERT_EQ(points[0]->vertices.size(), 1u);
        ExpectNear(PositionOf(points[0]->vertices[0]), vector3(3, 0, 75), "the point at the centre");
        const vector4 got = ColourOf(points[0]->vertices[0]);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "blending " << c.blending << " channel " << i;
        // Texturing off around the points, back on after; point size 2 then 1.
        const auto sizes = RglKit::CallsOf("setPointSize");
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_EQ(sizes[0][0], 2.0);
        EXPECT_EQ(sizes[1][0], 1.0);
        RglKit::Calls().clear();
    }
}

TEST_F(LegacyEffectStyles, BeyondTheFarthestPointDistanceARingHasNoRadius)
{
    fx->SetFadePointDistance(50.0f);
    fx->SetMaxPointDistance(100.0f);
    FXRing::Type* type = Ring("fading");
    type->pointDistance = 20.0f;
    struct Case {
        float depth;
        bool drawn;
    };
    // The limit itself counts as out of reach: 99 still has a radius, 100 has none. This agrees
    // with the point fade, which reaches 0 at exactly the maximum.
    for (const Case& c : std::vector<Case>{{10, true}, {99, true}, {100, false}, {500, false}}) {
        FXRing::Obj* ring = LiveRing("fading", At(vector3(0, 0, c.depth)));
        EXPECT_EQ(ring->GetCullingRadius() > 0.0f, c.drawn) << c.depth;
        // A ring without a culling radius still reports a collision radius of 0.01, not zero.
        EXPECT_EQ(ring->GetCollisionRadius(), c.drawn ? ring->GetCullingRadius() : 0.01f) << "collides alike";
    }
    // Billboards reach no further than their radius; oriented rings add their offset.
    FXRing::Type* reach = Ring("reach");
    reach->offset = {{0.0f, vector3(0, 2, 0)}, {1.0f, vector3(0, 2, 0)}};
    FXRing::Obj* oriented = LiveRing("reach");
    // The radius of 1 plus an offset 2 long gives a reach of 3.
    EXPECT_NEAR(oriented->GetCullingRadius(), 3.0f, 1e-5f);
    reach->billboard = true;
    // A step of zero seconds works the reach out again without ageing the ring, so the radius
    // stays 1 and only the billboard flag makes the difference.
    oriented->Update(0.0f);
    EXPECT_NEAR(oriented->GetCullingRadius(), 1.0f, 1e-5f);
}

TEST_F(LegacyEffectStyles, DrawingPutsTheRendererStateBack)
{
    FXRing::Type* type = Ring("state");
    // The alternate field of view makes End replace the projection and put it back, which accounts
    // for the matrix calls checked below.
    type->alternateFOV = true;
    FXRing::Obj* ring = LiveRing("state");
    type->GetRenderer()->Begin();
    ring->Display(1.0f);
    // Clearing after Begin and Display leaves only the calls made by End, where the state is set,
    // used and put back.
    RglKit::Calls().clear();
    type->GetRenderer()->End();
    const auto depthWrites = RglKit::CallsOf("setDepthWrite");
    // The value put back is 0, the same as the value set, so it is the count of two that shows the
    // restore took place.
    ASSERT_EQ(depthWrites.size(), 2u);
    EXPECT_EQ(depthWrites[0][0], 0.0) << "UseDepthTest off";
    EXPECT_EQ(depthWrites[1][0], 0.0) << "as the table answered";
    const auto modes = RglKit::CallsOf("setMatrixMode");
    // The projection is set twice, and each time the mode goes to projection and then back to
    // modelview, so later matrix calls do not land on the projection.
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0][0], double(projectionMatrix));
    EXPECT_EQ(modes[1][0], double(modelviewMatrix));
    EXPECT_EQ(RglKit::CallsOf("setMatrix").size(), 2u) << "the alternate projection, then the frame's";
    const auto caps = RglKit::CallsOf("setCap");
    ASSERT_GE(caps.size(), 2u);
    EXPECT_EQ(caps.front(), (std::vector<double>{3, 0})) << "face culling off for textured rings";
    EXPECT_EQ(caps.back(), (std::vector<double>{3, 0})) << "and back as it was";
}

TEST_F(LegacyEffectStyles, MeshRingBlending)
{
    struct Case {
        int blending;
        BlendFunc source, destination;
    };
    // Source and destination factors for each mode: 0 replaces what is there, 1 mixes by alpha, 2
    // adds the colours, 3 multiplies the source by the destination, and 4 adds the source weighted
    // by its alpha.
    const std::vector<Case> cases = {
        {0, oneBlend, zeroBlend},         {1, srcalphaBlend, invsrcalphaBlend},
        {2, oneBlend, oneBlend},          {3, destcolourBlend, zeroBlend},
        {4, srcalphaBlend, oneBlend},
    };
    int n = 0;
    for (const Case& c : cases) {
        FXRing::Type* type = Ring("mesh" + std::to_string(n++));
        type->useMesh = true;
        type->mesh.clear();
        type->blending = c.blending;
        FXRing::Obj* ring = LiveRing(type->GetName());
        // A mesh instance without its mesh: the state is set and put back, nothing is drawn.
        MeshInstance* instance = MeshInstance::create();
        type->GetRenderer()->Begin();
        // DisplayRing is called directly so that the test can pass its own mesh instance; the type
        // names no mesh to make one from.
        type->GetRenderer()->DisplayRing(*ring, 0.0f, vector4(1, 1, 1, 1), 1.0f, vector3(0, 0, 0),
                                         vector3(0, 0, 0), 255, instance);
        // DisplayRing only queues the ring. The state calls come from End, so the record is
        // cleared just before it.
        RglKit::Calls().clear();
        type->GetRenderer()->End();
        // The test's reference is given up only after End, because the queued ring is not
        // processed until then.
        instance->release();
        // The whole list is compared, so the blend factors must be set exactly once in End. The
        // depth function, by contrast, is set and then put back.
        EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{double(c.source)}}))
            << c.blending;
        EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{double(c.destination)}}))
            << c.blending;
        EXPECT_EQ(RglKit::CallsOf("setDepthFunc").size(), 2u) << "less, then as it was";
        EXPECT_EQ(RglKit::CallsOf("setTextureUnitMode").front(), std::vector<double>{double(modulateMode)});
        EXPECT_TRUE(DrawnPrimitives().empty());
    }
}

TEST_F(LegacyEffectStyles, RingsSpawnByNameWithoutABudget)
{
    fx->DefineType("birth", 100.0f);
    fx->DefineType("death", 100.0f);
    FXRing::Type* type = Ring("spawner");
    type->birthSpawnFx = "birth";
    type->spawnFx = "death";
    const FXManager::Handle h = fx->ObjectCreate("spawner", nullptr, 2);
    // Scale and transform are set before the first update, so that the birth effect can be checked
    // against both.
    fx->ObjectSetScale(h, 2.0f);
    fx->ObjectSetTransform(h, At(vector3(1, 2, 3)));
    FXRing::Obj* ring = Obj<FXRing::Obj>(h);
    EXPECT_FALSE(ring->Update(1.0f));
    ASSERT_EQ(fx->ObjectChildren(h).size(), 1u) << "born with its birth effect";
    const FXManager::Handle birth = fx->ObjectChildren(h)[0];
    EXPECT_EQ(fx->ObjectGet(birth)->scale, 2.0f);
    matrix4 m;
    ASSERT_TRUE(fx->ObjectGetTransform(birth, m));
    ExpectNear(MathHelp::GetTranslation(m), vector3(1, 2, 3), "the birth effect at the ring");
    // This brings the ring's age to 6 seconds, past the 5 of its default keys, so Update returns
    // true to report that it has ended. The first update, at age 1, returned false.
    EXPECT_TRUE(ring->Update(5.0f));
    EXPECT_EQ(fx->ObjectChildren(h).size(), 2u) << "and its death effect when it dies";
}

// Sprays --------------------------------------------------------------------------------------------------

TEST_F(LegacyEffectStyles, SprayCounts)
{
    fx->DefineType("p", 1000.0f);
    struct Case {
        const char* label;
        float rate;
        bool forceFirst;
        std::vector<size_t> perStep;
    };
    // At 2.5 a second, the first step makes 2 and carries 0.5, the second has 3.0 due and makes 3,
    // and the pattern repeats. Force-first makes exactly one particle in the first step whatever
    // is due and carries nothing, so the second step starts from 2.5 again: 1, 2, 3, 2.
    const std::vector<Case> cases = {
        {"2.5 a second carries its fraction", 2.5f, false, {2, 3, 2, 3}},
        {"force-first with nothing due", 0.0f, true, {1, 0, 0}},
        {"force-first drops the fraction", 2.5f, true, {1, 2, 3, 2}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "spray" + std::to_string(n++);
        FXSpray::Type* type = Spray(name, c.rate, "p");
        type->forceFirst = c.forceFirst;
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        std::vector<size_t> got;
        size_t before = 0;
        for (size_t i = 0; i < c.perStep.size(); ++i) {
            Obj<FXSpray::Obj>(h)->Update(1.0f);
            // The child list keeps growing, so the difference from the last count is what this
            // step made.
            got.push_back(fx->ObjectChildren(h).size() - before);
            before = fx->ObjectChildren(h).size();
        }
        EXPECT_EQ(got, c.perStep) << c.label;
    }
}

TEST_F(LegacyEffectStyles, AZeroVolumeSpreadsParticlesEvenlyAlongTheEmittersPath)
{
    fx->DefineType("p", 1000.0f);
    Spray("path", 4.0f, "p");
    const FXManager::Handle h = fx->ObjectCreate("path", nullptr, 2);
    auto* spray = Obj<FXSpray::Obj>(h);
    // Only 0.0004 of a particle is due in this step, so none is made, but the emitter records its
    // starting position.
    spray->Update(0.0001f);  // starts at the origin
    ASSERT_TRUE(fx->ObjectChildren(h).empty());
    fx->ObjectSetTransform(h, At(vector3(8, 0, 0)));
    spray->Update(1.0f);
    const std::vector<FXManager::Handle> children = fx->ObjectChildren(h);
    ASSERT_EQ(children.size(), 4u);
    for (size_t i = 0; i < children.size(); ++i) {
        matrix4 m;
        ASSERT_TRUE(fx->ObjectGetTransform(children[i], m));
        // The four particles divide the path from the last emission to the present place: 8 times
        // i / 4 gives x 0, 2, 4 and 6. The start is included and the end is not.
        ExpectNear(MathHelp::GetTranslation(m), vector3(2.0f * float(i), 0, 0), "particle " + std::to_string(i));
    }
    // The next path begins where the emitter now stands, not at the last particle, which is at 6.
    EXPECT_EQ(spray->lastEmission, vector3(8, 0, 0));
}

TEST_F(LegacyEffectStyles, ParticleSpeedsStayInsideTheCone)
{
    fx->DefineType("p", 1000.0f);
    struct Case {
        int direction;
        vector3 axis;
    };
    int n = 0;
    // Direction 0 sprays along +z, 1 along +y and 2 along -y.
    for (const Case& c : std::vector<Case>{{0, {0, 0, 1}}, {1, {0, 1, 0}}, {2, {0, -1, 0}}}) {
        const std::string name = "cone" + std::to_string(n++);
        FXSpray::Type* type = Spray(name, 20.0f, "p");
        type->direction = c.direction;
        type->speed = {{0.0f, 5.0f}, {1.0f, 5.0f}};
        // The deviation is the full angle of the cone in degrees, so a particle may lean at most
        // 30 degrees from the axis. That is the 0.5236 radians below, with a cosine of about
        // 0.866.
        type->deviation = {{0.0f, 60.0f}, {1.0f, 60.0f}};
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        Obj<FXSpray::Obj>(h)->Update(1.0f);
        const auto children = fx->ObjectChildren(h);
        ASSERT_EQ(children.size(), 20u);
        for (const FXManager::Handle& child : children) {
            matrix4 m;
            ASSERT_TRUE(fx->ObjectGetTransform(child, m));
            // A moving particle is turned so that its z axis points along its velocity, so this
            // row gives the direction of travel without reading the velocity.
            const vector3 along = m.GetRow(2);
            EXPECT_GE(dot(along, c.axis), std::cos(0.5236f) - 1e-4f) << "direction " << c.direction;
        }
    }
}

TEST_F(LegacyEffectStyles, WithoutItsDynamicsAParticleHasNoVelocity)
{
    fx->DefineType("p", 1000.0f);
    // Slot 9 is emptied explicitly, so the spray names dynamics that cannot be found. The
    // particles are still made, 3 at 3 a second, but without a velocity they are not turned
    // either.
    fx->DynamicsSet(nullptr, 9);
    ASSERT_EQ(fx->DynamicsGet(9), nullptr);
    FXSpray::Type* type = Spray("still", 3.0f, "p");
    type->particleDynamics = 9;
    const int before = rand_wincompatible();
    (void)before;
    const FXManager::Handle h = fx->ObjectCreate("still", nullptr, 2);
    Obj<FXSpray::Obj>(h)->Update(1.0f);
    const auto children = fx->ObjectChildren(h);
    ASSERT_EQ(children.size(), 3u);
    for (const FXManager::Handle& child : children) {
        EXPECT_EQ(fx->ObjectGet(child)->velocity, vector3(0, 0, 0));
        matrix4 m;
        ASSERT_TRUE(fx->ObjectGetTransform(child, m));
        ExpectNear(m.GetRow(2), vector3(0, 0, 1), "the particle keeps the unrotated frame");
    }
}

TEST_F(LegacyEffectStyles, AMissingParticleTypeMakesNoParticleWithoutTheFallBack)
{
    Spray("orphan", 3.0f, "nosuchparticle");
    const FXManager::Handle h = fx->ObjectCreate("orphan", nullptr, 2);
    // Failing to make particles does not end the spray: Update still returns false.
    EXPECT_FALSE(Obj<FXSpray::Obj>(h)->Update(1.0f));
    EXPECT_TRUE(fx->ObjectChildren(h).empty());
    // Three were due in this step. Were failed particles kept for later, the remainder would be 3
    // and the attempts would pile up with each step.
    EXPECT_EQ(Obj<FXSpray::Obj>(h)->remainder, 0.0f) << "the count is spent all the same";
}

TEST_F(LegacyEffectStyles, AMissingParticleTypeMakesBadfxParticles)
{
    // The folder object stays in scope for the whole test, so badfx can still be found when the
    // spray asks for its particle type.
    FxKit::EffectFolder folder;
    folder.Effect("badfx", "STYLE_RING", FxKit::Prop("Texture", "VARTYPE_STRING", "\"\""));
    Spray("fallback", 2.0f, "nosuchspark");
    const FXManager::Handle h = fx->ObjectCreate("fallback", nullptr, 2);
    Obj<FXSpray::Obj>(h)->Update(1.0f);
    const auto children = fx->ObjectChildren(h);
    ASSERT_EQ(children.size(), 2u);
    for (const FXManager::Handle& child : children) {
        // The class shows which effect was really loaded, a ring from badfx, while the name shows
        // which was asked for. Both checks are needed to prove the substitution.
        ASSERT_NE(dynamic_cast<const FXRing::Obj*>(fx->ObjectGet(child)), nullptr);
        EXPECT_EQ(std::string(fx->ObjectGet(child)->type->GetName()), "nosuchspark") << "badfx under its name";
    }
}

// Combos --------------------------------------------------------------------------------------------------

TEST_F(LegacyEffectStyles, ComboChildren)
{
    FxKit::EffectFolder folder;
    folder.Effect("badfx", "STYLE_RING", FxKit::Prop("Texture", "VARTYPE_STRING", "\"\""));
    fx->DefineType("spark", 10.0f);
    struct Case {
        const char* label;
        std::vector<std::string> names;
        std::vector<std::string> children;
    };
    // Empty names are skipped without leaving a gap, and the children keep the order of the slots:
    // a missing type, an empty name and a spark give two children in that order.
    const std::vector<Case> cases = {
        {"eight empty names", {"", "", "", "", "", "", "", ""}, {}},
        {"a missing type starts badfx under its name", {"nosuchfx", "", "spark"}, {"nosuchfx", "spark"}},
        {"all eight", {"spark", "spark", "spark", "spark", "spark", "spark", "spark", "spark"},
         {"spark", "spark", "spark", "spark", "spark", "spark", "spark", "spark"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* type = new FXCombo::Type(("combo" + std::to_string(n++)).c_str());
        // Only the slots a case lists are filled, and this is done before the type is added and an
        // object made from it.
        for (size_t i = 0; i < c.names.size(); ++i)
            type->fx[i] = c.names[i];
        fx->TypeAdd(type);
        const FXManager::Handle h = fx->ObjectCreate(type->GetName().c_str(), nullptr, 2);
        ASSERT_NE(h, FXManager::InvalidHandle) << c.label;
        std::vector<std::string> got;
        // The children are read straight after creation with no update between, so a combo must
        // start them as it is created.
        for (const FXManager::Handle& child : fx->ObjectChildren(h))
            got.push_back(fx->ObjectGet(child)->type->GetName());
        EXPECT_EQ(got, c.children) << c.label;
    }
}

// The generator -------------------------------------------------------------------------------------------

TEST_F(LegacyEffectStyles, TheEffectsGeneratorLeavesTheThreadsAlone)
{
    // Its own values: the algorithm and range of rand_wincompatible.
    srand_wincompatible(77);
    std::vector<int> thread;
    for (int i = 0; i < 8; ++i)
        thread.push_back(rand_wincompatible());
    FXRandomSeed(77);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(FXRandomUnit(), static_cast<float>(thread[i] / 32767.0)) << i;
    // Effects drawing between two of the thread's draws do not move it.
    srand_wincompatible(5);
    const int first = rand_wincompatible();
    const int second = rand_wincompatible();
    srand_wincompatible(5);
    // This check also takes the first number, leaving the thread's generator ready to give the
    // second.
    EXPECT_EQ(rand_wincompatible(), first);
    fx->DefineType("p", 1000.0f);
    FXSpray::Type* type = Spray("busy", 50.0f, "p");
    // A volume for the spray and a radius epsilon for the ring give both a reason to draw random
    // numbers; without them the check could pass with nothing drawn.
    type->volume = {{0.0f, vector3(1, 1, 1)}, {1.0f, vector3(1, 1, 1)}};
    Ring("busyring")->radiusEpsilon = 1.0f;
    const FXManager::Handle h = fx->ObjectCreate("busy", nullptr, 2);
    Obj<FXSpray::Obj>(h)->Update(1.0f);
    LiveRing("busyring");
    // Had any of the 50 particles or the ring drawn from the thread's generator, it would have
    // moved on and this would no longer be the second number.
    EXPECT_EQ(rand_wincompatible(), second);
}

}  // namespace
