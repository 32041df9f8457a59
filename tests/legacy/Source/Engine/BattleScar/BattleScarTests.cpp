// The legacy battle scars without a device: the point types' textures from their definition
// files, the manager's drawing pass over the recording renderer table (its state, batches,
// requests and the effects that follow them, over recording effects), cutting point scars on a
// plate-shaped reference mesh made by the project's model writer, and the full save of the
// manager, its objects and the models' handle lists and statistics read back in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarPoint.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/GameFrameSteps.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"
#include "tests/legacy/Source/Engine/BattleScar/BattleScarKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace {

using Handle = BattleScarManager::Handle;
using Decal = BattleScarManager::Object::Decal;

// The definition has no heavyDamageTextures, so both entries count as normal ones. Texture index 0
// is burnA and index 1 is burnB, which are the indices MakeScar is given.
constexpr const char* kTwoTextures =
    "type = \"POINT\"\nversion = 2\nradius = 1\nscarProbability = 1\n"
    "textures = {{\"burnA.tga\", 0.5}, {\"burnB.tga\", 0.5}}\n";

// Fixture that runs the real scar manager, effect manager and mesh registry over a table of
// recorded render calls. Each test starts from a fresh manager, one "burn" type on disk and two
// loaded plates.
class LegacyBattleScars : public LegacyTextureKit::LegacyTextureTest {
protected:
    // The order matters. The registry is restarted before the plates load, since loading registers
    // them, and scars are enabled before the manager starts. The burn type is not loaded here: its
    // files are just written, and the first typeGet("burn") reads them.
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        mSavedGl = gl;
        gl = LegacyTextureKit::RecordingTable();
        // The recording slot is replaced so that the capability list itself can be compared. The
        // list is copied up to its kCapListEnd mark, and a call named "ensureCaps" is still logged
        // so that tests can count it and check its place among the other calls.
        gl.ensureCaps = [](const BooleanCap* caps, CapChanges*) -> bool {
            EnsuredCaps().clear();
            for (const BooleanCap* c = caps; c != nullptr && *c != kCapListEnd; ++c)
                EnsuredCaps().push_back(*c);
            RglKit::Calls().push_back(RglKit::Call{"ensureCaps", {}});
            return true;
        };
        FXManager::Shutdown();
        FXManager::Initialize();
        FXManager::Instance()->TypeAdd(new FxKit::StepType("scarfx", 1000.0f, 1.0f));
        DecalRefMeshRegistry::Shutdown();
        DecalRefMeshRegistry::Startup();
        BattleScarManager::shutdown();
        BattleScarOption::SetEnable(true);
        ASSERT_TRUE(BattleScarManager::startup());
        Write("Art/BattleScar/burnA.tga", ImageFixtures::SolidTga(8, 8, 200, 100, 50, 255));
        Write("Art/BattleScar/burnB.tga", ImageFixtures::SolidTga(8, 8, 50, 100, 200, 255));
        WriteText("Art/BattleScar/burn.lua", kTwoTextures);
        ASSERT_TRUE(ScarKit::LoadMesh(mPlate, ScarKit::PlateForm("plate", 1.0f)));
        // The normals of this plate point down -z, so a scar projected onto the +z side finds it
        // facing away.
        ASSERT_TRUE(ScarKit::LoadMesh(mUnder, ScarKit::PlateForm("under", -1.0f)));
    }
    // The manager goes down while the plates, which are members, still exist, because its decals
    // point at them. The saved render table returns before the base fixture cleans up.
    void TearDown() override
    {
        BattleScarManager::shutdown();
        FXManager::Shutdown();
        FXGL::m_gl = nullptr;
        gl = mSavedGl;
        LegacyTextureTest::TearDown();
    }
    void WriteText(const std::string& relative, const std::string& text)
    {
        Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // A function-local static, because the ensureCaps replacement captures nothing and so cannot
    // reach a member of the fixture. It holds the list of the latest call, as each call clears it
    // first.
    static std::vector<BooleanCap>& EnsuredCaps()
    {
        static std::vector<BooleanCap> caps;
        return caps;
    }
    static BattleScarManager& Scars() { return *BattleScarManager::instance(); }
    // The cast is unchecked and relies on the definition saying "POINT". A null from typeGet stays
    // null, so tests that use the type directly assert on it first.
    BattleScarPoint::Type* Burn() { return static_cast<BattleScarPoint::Type*>(Scars().typeGet("burn")); }

    // An object of the burn type with one decal (a triangle of the plate) of the texture index,
    // an effect at the origin and the object drawn with the fade.
    Handle MakeScar(int texture, float alpha, const matrix4& transform)
    {
        // A new object starts out requested, so the next pass draws it without a call to
        // addToRender. Several tests rely on that.
        const Handle handle = Scars().objectCreate(Burn());
        BattleScarManager::Object* object = BattleScarManager::objectGet(handle);
        Decal* decal = object->createDecal();
        decal->decal = Scars().getDecalManager()->DecalNew();
        std::vector<FatVertex> vertices = {BattleScarUtil::makeVertex(vector3(0, 0, 0), vector3(0, 0, 1)),
                                           BattleScarUtil::makeVertex(vector3(1, 0, 0), vector3(0, 0, 1)),
                                           BattleScarUtil::makeVertex(vector3(1, 1, 0), vector3(0, 0, 1))};
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return a handle.
        EXPECT_TRUE(decal->decal->SetMesh(&mPlate, vertices, {0, 1, 2}, {0}));
        decal->decal->setTextureIndex(texture);
        // One sphere per decal. The save tests count on this: the sphere's 16 bytes (three floats
        // of centre and one of radius) set the offsets they patch.
        decal->samples.push_back({vector3(0.5f, 0.5f, 0.0f), 1.0f});
        object->setTransform(transform);
        // The identity local matrix puts the effect exactly at the object's transform, so a scar
        // made with Moved(2) has its effect at x = 2.
        BattleScarUtil::createFX(object, decal, "scarfx", 2.0f, matrix4::ident);
        object->renderAlpha = alpha;
        return handle;
    }
    static bool EffectShown(const Handle& handle)
    {
        // Looks at the first decal's first effect, so both lists must hold something. The handle
        // is looked up anew on each call, and an effect that has died counts as not shown.
        const Decal* decal = BattleScarManager::objectGet(handle)->getDecalList().front();
        const FXManager::Object* effect = FXManager::Instance()->ObjectGet(decal->effects.front().handle);
        return effect != nullptr && effect->IsVisible();
    }
    // Elements 12 to 14 of the matrix hold the translation, so this moves along x alone and tests
    // can tell scars apart by reading m[12].
    static matrix4 Moved(float x)
    {
        matrix4 m = matrix4::ident;
        m.m[12] = x;
        return m;
    }

    // The table that was in force before SetUp, put back by TearDown so that later suites don't
    // draw into the recording one.
    rndTable mSavedGl{};
    DecalRefMesh mPlate;
    DecalRefMesh mUnder;
};

// ---- Point types: textures ---------------------------------------------------------------------

TEST_F(LegacyBattleScars, PointTypesReadTheirTexturesByVersion)
{
    struct Case {
        const char* name;
        const char* body;
        // The sizes expected after loading, one for each texture that was found: the normal ones
        // first, then the heavy ones.
        std::vector<float> sizes;
        int normal, heavy;
    };
    // A missing file leaves no gap. In v1 three names give two textures, and version 1 carries no
    // sizes, so both are 0. In v2 the heavy entry of size 5 is missing, which leaves 30 and 12
    // with one texture of each kind.
    const Case cases[] = {
        {"v1", "type = \"POINT\"\nversion = 1\ntextures = {\"burnA.tga\", \"missing.tga\", \"burnB.tga\"}\n",
         {0.0f, 0.0f}, 2, 0},
        {"v2", "type = \"POINT\"\nversion = 2\ntextures = {{\"burnA.tga\", 30}}\n"
               "heavyDamageTextures = {{\"missing.tga\", 5}, {\"burnB.tga\", 12}}\n",
         {30.0f, 12.0f}, 1, 1},
        {"none", "type = \"POINT\"\nversion = 1\ntextures = {\"missing.tga\"}\n", {}, 0, 0},
    };
    QvTest::FatalReportsExpected reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(std::string("Art/BattleScar/") + c.name + ".lua", c.body);
        // Cleared for each case, so that a report left by an earlier type can't satisfy the check
        // below.
        LegacyTextureKit::Reports().clear();
        auto* type = static_cast<BattleScarPoint::Type*>(Scars().typeGet(c.name));
        ASSERT_NE(type, nullptr) << "a type without textures still loads";
        EXPECT_EQ(type->textureSizes, c.sizes);
        EXPECT_EQ(type->textures.size(), c.sizes.size());
        EXPECT_EQ(type->kindCount[0], c.normal);
        EXPECT_EQ(type->kindCount[1], c.heavy);
        // Both kinds share one array, so the heavy ones begin where the normal ones end: at index
        // 2 in v1 and at index 1 in v2.
        EXPECT_EQ(type->kindFirst[1], c.normal);
        const std::string report = std::string("Invalid battle scar type (") + c.name +
                                   ").  Cannot have scar type with no texture.";
        // The report is expected exactly when no texture loaded. The first two cases also have a
        // missing file and must stay without it.
        EXPECT_EQ(LegacyTextureKit::Reported(report), c.sizes.empty());
    }
}

// Loads the definitions that ship with the game rather than the fixture's own, so a change to
// those data files shows up here.
TEST_F(LegacyBattleScars, TheShippedPointTypesLoadWithTheirTextures)
{
    struct Case {
        const char* name;
        std::vector<float> sizes;
        int normal, heavy;
    };
    // "default": what the fleet's fire leaves, its records naming no kind of their own.
    const Case cases[] = {{"burn", {4.0f, 6.0f}, 1, 1}, {"burn_plain", {0.0f, 0.0f}, 2, 0},
                          {"default", {0.4f, 0.6f}, 1, 1}};
    const std::string shipped = std::string(LEGACY_DATA_FOLDER) + "/art/BattleScar/";
    // This replaces the burn.lua that SetUp wrote, and must come before the first typeGet("burn"),
    // which would otherwise load the fixture's version. The images pass through std::string
    // unharmed because it carries its length and may hold zero bytes.
    for (const char* file : {"burn.lua", "burn_plain.lua", "default.lua", "burn.tga", "burn_ring.tga"})
        WriteText(std::string("Art/BattleScar/") + file, QvTest::ReadFile(shipped + file));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* type = static_cast<BattleScarPoint::Type*>(Scars().typeGet(c.name));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->textureSizes, c.sizes);
        EXPECT_EQ(type->kindCount[0], c.normal);
        EXPECT_EQ(type->kindCount[1], c.heavy);
        for (Texture* texture : type->textures)
            EXPECT_NE(texture, nullptr);
    }
}

// Checks the pixels as they were uploaded, after the loader has worked on them. The source image
// is one solid opaque colour, so any difference between texels comes from the loader.
TEST_F(LegacyBattleScars, ScarTexturesLoadWithTheirBorderClearedAndClampedToTheEdge)
{
    LegacyTextureKit::Uploads().clear();
    RglKit::Calls().clear();
    // This first request for the type is what loads the textures, which is why the uploads and
    // calls are cleared just before it.
    ASSERT_NE(Burn(), nullptr);
    ASSERT_FALSE(LegacyTextureKit::Uploads().empty());
    const LegacyTextureKit::Upload& first = LegacyTextureKit::Uploads().front();
    ASSERT_EQ(first.width, 8);
    ASSERT_EQ(first.bytes.size(), 8u * 8u * 4u);
    // Four bytes a texel, rows of eight: texel (7, 3) starts at byte (3 * 8 + 7) * 4 = 124, and
    // its alpha is the last of the four.
    const auto texel = [&](int x, int y) { return std::vector<uint8_t>(&first.bytes[(y * 8 + x) * 4], &first.bytes[(y * 8 + x) * 4 + 4]); };
    // The border turns transparent and keeps its colour; the inside is kept.
    for (const auto& edge : {std::pair{0, 0}, std::pair{7, 3}, std::pair{4, 7}, std::pair{0, 5}})
        EXPECT_EQ(texel(edge.first, edge.second)[3], 0) << edge.first << "," << edge.second;
    std::vector<uint8_t> corner = texel(0, 0), inside = texel(3, 3);
    // Dropping the last byte of each leaves the three colour bytes to compare, since the alpha is
    // meant to differ.
    corner.pop_back();
    inside.pop_back();
    EXPECT_EQ(corner, inside) << "no texel changes colour";
    EXPECT_EQ(texel(3, 3)[3], 255) << "the inside is kept";
    // The type's reference is the single one, even though Burn() has been called more than once by
    // now.
    EXPECT_EQ(TextureRegistry::instance()->countOf(Burn()->textures[0]), 1);
    size_t clamped = 0;
    for (const std::vector<double>& wrap : RglKit::CallsOf("setTextureWrap"))
        clamped += wrap == std::vector<double>{0x702, 0x702, 0x702} ? 1 : 0;
    EXPECT_EQ(clamped, 2u) << "each texture clamped to its edge";
}

// ---- Drawing -----------------------------------------------------------------------------------

TEST_F(LegacyBattleScars, WithTheRenderSwitchOffThePassChangesNothing)
{
    // The scar is already requested on creation, so a pass that did run would both draw it and
    // consume the request.
    const Handle a = MakeScar(0, 1.0f, matrix4::ident);
    Scars().enableRender(false);
    RglKit::Calls().clear();
    for (int frame = 0; frame < 2; ++frame)
        Scars().render(nullptr);
    EXPECT_TRUE(RglKit::Calls().empty());
    EXPECT_TRUE(BattleScarManager::objectGet(a)->renderRequested) << "the request waits";
    // With the request withdrawn, a drawing pass would hide the effects. With the switch off the
    // pass must leave them as they are.
    BattleScarManager::objectGet(a)->renderRequested = false;
    Scars().render(nullptr);
    EXPECT_TRUE(EffectShown(a)) << "an unrequested scar keeps its effects while nothing draws";
    EXPECT_TRUE(BattleScarManager::objectGet(a)->effectsVisible);
}

// Pins down the render state of one pass: what is set, in which order, and that everything set is
// undone again.
TEST_F(LegacyBattleScars, ThePassSetsItsStateUnderTheCameraAndPutsItBack)
{
    Camera camera;
    camera.update();
    for (bool clip : {false, true}) {
        SCOPED_TRACE(clip ? "clip plane 0" : "no clip plane");
        // A fresh scar for each round, since the pass uses up the request of the one it draws. It
        // is destroyed at the end of the round, so the table holds a single object each time.
        MakeScar(0, 1.0f, matrix4::ident);
        Scars().setClipPlane0(clip);
        RglKit::Calls().clear();
        Scars().render(&camera);
        // The comparison is by order as well as content, so adding or moving a capability in the
        // pass changes the expected list.
        EXPECT_EQ(EnsuredCaps(), (std::vector<BooleanCap>{8, 6, 29, 1, 20}));
        EXPECT_EQ(RglKit::CallsOf("ensureCaps").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("restoreCaps").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("setPolygonOffset"), (std::vector<std::vector<double>>{{-1.0, 0.5}}));
        // Alpha blending, then the factors read before (the recording table answers 0).
        EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{0x304}, {0}}));
        EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{0x305}, {0}}));
        // With the clip switch on, capability 53 is turned on and then off again. With it off, the
        // pass makes no setCap call at all.
        const std::vector<std::vector<double>> clipCalls =
            clip ? std::vector<std::vector<double>>{{53, 1}, {53, 0}} : std::vector<std::vector<double>>{};
        EXPECT_EQ(RglKit::CallsOf("setCap"), clipCalls);
        const matrix4& view = camera.getViewMatrix();
        // The view matrix is loaded once for the whole pass. The scars' own transforms are
        // multiplied onto it between a push and a pop, which is why those two counts must match.
        ASSERT_EQ(RglKit::CallsOf("setMatrix").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("setMatrix")[0], std::vector<double>(std::begin(view.m), std::end(view.m)));
        EXPECT_EQ(RglKit::CallsOf("pushMatrix").size(), RglKit::CallsOf("popMatrix").size());
        // The last call puts the capabilities back.
        EXPECT_EQ(RglKit::Calls().back().slot, "restoreCaps");
        Scars().objectDestroy(Scars().objectAt(0));
    }
}

// Calls the two frame steps through their plain function pointers, as a frame would, instead of
// calling the manager's render directly.
TEST_F(LegacyBattleScars, TheFramesScarStepRunsThePassAndTheHyperspaceStepLeavesTheClipSwitchOff)
{
    struct Case {
        const char* name;
        void (*step)(const Camera*);
        size_t passes;
    };
    // The hyperspace step draws only the scars of ships crossing a hyperspace plane: none here.
    const Case cases[] = {{"renderBattleScars", &renderBattleScars, 1}, {"renderBattleScarsHS", &renderBattleScarsHS, 0}};
    Camera camera;
    camera.update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scar is there and requested in both cases, so the zero expected of the hyperspace
        // step does not come from an empty table.
        const Handle a = MakeScar(0, 1.0f, matrix4::ident);
        RglKit::Calls().clear();
        c.step(&camera);
        // The pass sets the polygon offset once each time it runs, so the number of these calls is
        // the number of passes.
        EXPECT_EQ(RglKit::CallsOf("setPolygonOffset").size(), c.passes);
        EXPECT_TRUE(RglKit::CallsOf("setCap").empty()) << "no clip plane outside the hyperspacing ships";
        EXPECT_FALSE(Scars().getClipPlane0());
        Scars().objectDestroy(a);
    }
}

TEST_F(LegacyBattleScars, DecalsDrawByTextureIndexAscendingThenInTheOrderTheyCame)
{
    // The fade and the x position mark each scar. They are made as texture 1, 0, 1 at x = 1, 2, 3,
    // and must come out as x = 2, 1, 3: texture 0 first, then the two of texture 1 in the order
    // they were made.
    MakeScar(1, 0.5f, Moved(1.0f));
    MakeScar(0, 0.25f, Moved(2.0f));
    MakeScar(1, 1.0f, Moved(3.0f));
    RglKit::Calls().clear();
    Scars().render(nullptr);
    std::vector<std::vector<double>> colours = RglKit::CallsOf("setVertexColour");
    ASSERT_EQ(colours.size(), 4u) << "three decals, then the colour put back";
    // The last colour call resets the state and belongs to no decal. In the others the fade fills
    // all four channels, so 0.25 gives (0.25, 0.25, 0.25, 0.25).
    colours.pop_back();
    EXPECT_EQ(colours, (std::vector<std::vector<double>>{{0.25, 0.25, 0.25, 0.25}, {0.5, 0.5, 0.5, 0.5}, {1, 1, 1, 1}}));
    std::vector<double> placed;
    for (const std::vector<double>& m : RglKit::CallsOf("multMatrix"))
        placed.push_back(m[12]);
    EXPECT_EQ(placed, (std::vector<double>{2.0, 1.0, 3.0}));
    // One bind per texture index: the second texture after the first.
    const auto binds = RglKit::CallsOf("bindTexture");
    // Three decals need two binds, because neighbours with the same texture share one. This is
    // what sorting by texture index gains.
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_LT(binds[0][0], binds[1][0]);
}

TEST_F(LegacyBattleScars, AScarNotRequestedHidesItsEffectsUntilItIsRequestedAgain)
{
    const Handle a = MakeScar(0, 1.0f, matrix4::ident);
    std::vector<Handle> list = {a};
    struct Frame {
        bool requested;
        bool shown;
    };
    // A frame without a request hides the effects, a second such frame keeps them hidden, and the
    // next request shows them again in the same pass.
    const Frame frames[] = {{true, true}, {false, false}, {false, false}, {true, true}, {true, true}};
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(n++);
        // A request lasts for one pass and carries the fade with it, so a visible scar has to be
        // requested again each frame.
        if (f.requested)
            Scars().addToRender(list, 0.75f);
        Scars().render(nullptr);
        EXPECT_EQ(EffectShown(a), f.shown);
        EXPECT_EQ(BattleScarManager::objectGet(a)->effectsVisible, f.shown);
        EXPECT_FALSE(BattleScarManager::objectGet(a)->renderRequested) << "the pass consumes the request";
    }
    EXPECT_FLOAT_EQ(BattleScarManager::objectGet(a)->renderAlpha, 0.75f);
}

TEST_F(LegacyBattleScars, EffectsFollowTheirObjectAndDeadOnesLeave)
{
    const Handle a = MakeScar(0, 1.0f, matrix4::ident);
    BattleScarManager::Object* object = BattleScarManager::objectGet(a);
    Decal* decal = object->getDecalList().front();
    matrix4 local = matrix4::ident;
    // The second effect sits 5 along y from the object, so object and local offsets can be told
    // apart: with the object at x = 4 it must land at (4, 5).
    local.m[13] = 5.0f;
    BattleScarUtil::createFX(object, decal, "scarfx", 1.0f, local);
    ASSERT_EQ(decal->effects.size(), 2u);
    std::vector<Handle> list = {a};
    Scars().setTransform(list, Moved(4.0f));
    matrix4 placed;
    ASSERT_TRUE(FXManager::Instance()->ObjectGetTransform(decal->effects[1].handle, placed));
    EXPECT_FLOAT_EQ(placed.m[12], 4.0f);
    EXPECT_FLOAT_EQ(placed.m[13], 5.0f) << "object x local";
    // The effect is destroyed behind the scar's back, as when it runs out by itself. The decal
    // still lists its handle until the next setTransform finds it dead and drops it.
    FXManager::Instance()->ObjectDestroy(decal->effects[0].handle);
    Scars().setTransform(list, Moved(1.0f));
    EXPECT_EQ(decal->effects.size(), 1u) << "a dead effect leaves the list";
    Scars().removeFX(list);
    EXPECT_TRUE(decal->effects.empty());
}

// ---- Cutting point scars ------------------------------------------------------------------------

TEST_F(LegacyBattleScars, APointScarCutsTheFacingTrianglesAndOneFacingAwayMakesNone)
{
    BattleScarPoint::Type* type = Burn();
    ASSERT_NE(type, nullptr);
    BattleScarStats stats;
    // 1000 over 500 triangles makes 2 damage per triangle.
    stats.setup(1000.0f, 500);
    BattleScarManager::DamageInfo info;
    // A point in the plate's middle, inside the quad from (0, 0) to (1, 1), so the cut stays well
    // away from the plate's edge. The direction runs against the normal, as for a shot coming
    // straight down.
    info.position = vector3(0.1f, 0.2f, 0.0f);
    info.direction = vector3(0, 0, -1);
    info.normal = vector3(0, 0, 1);
    info.damage = 10.0f;
    std::vector<Handle> up, under;
    // Each target points at the list that receives its handles, so a list has to outlive the
    // onDamage calls made with its target.
    BattleScarManager::DamageTarget facing{&mPlate, &up, matrix4::ident};
    BattleScarManager::DamageTarget away{&mUnder, &under, matrix4::ident};
    // Opens one hit that is then offered to both meshes. The 7 is the time that the new scar takes
    // as its birth time, checked below.
    type->damageBegin(info, 7.0f, 500, 1, stats);
    ASSERT_TRUE(type->onDamage(facing));
    ASSERT_EQ(up.size(), 1u);
    const BattleScarManager::Object* scar = BattleScarManager::objectGet(up[0]);
    ASSERT_NE(scar, nullptr);
    EXPECT_EQ(scar->getDecalList().size(), 1u);
    EXPECT_GT(scar->getDecalList()[0]->decal->GetNumTriangles(), 0);
    EXPECT_FLOAT_EQ(scar->birthTime, 7.0f);
    EXPECT_EQ(scar->getDecalList()[0]->decal->getTextureIndex(), type->getEvent().texture);
    EXPECT_EQ(type->objects.size(), 1u);
    // The plate underneath faces away from the scar's projection: nothing is made of it.
    EXPECT_FALSE(type->onDamage(away));
    EXPECT_TRUE(under.empty());
    EXPECT_EQ(Scars().objectCount(), 1u);
    type->damageEnd();
    // Read after damageEnd has closed the hit. The mesh that refused the scar adds nothing to the
    // count.
    EXPECT_EQ(stats.getScarCount(), 1);
}

// ---- Saving --------------------------------------------------------------------------------------

class LegacyBattleScarSaves : public LegacyBattleScars {
protected:
    // The manager, the lists and the statistics in one save, written to `name` in the test folder.
    std::string Save(const std::vector<std::vector<Handle>>& lists, SaveType type, const char* name)
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(type);
        EXPECT_TRUE(BattleScarManager::saveSingleton(&data, type));
        // Lists and statistics go into full saves alone, and Load skips them under the same
        // condition. Writing them regardless would leave data in the stream that nothing reads.
        if (type == SaveType_Full) {
            for (const std::vector<Handle>& list : lists)
                EXPECT_TRUE(Scars().save(&data, list));
            EXPECT_TRUE(mStats.save(&data));
        }
        data.endSaving();
        const std::string path = std::string("saves:") + name;
        EXPECT_TRUE(data.writeToDisk(path.c_str()));
        return path;
    }
    // Reads the save back as a load does: a new manager, then the lists and their post-restore.
    bool Load(const std::string& path, std::vector<std::vector<Handle>>& lists, size_t count, std::string& refusal)
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        // The manager comes first, because a saved handle is an index into its object table and
        // the lists can't be resolved without it.
        bool ok = BattleScarManager::restoreSingleton(&data);
        // This helper's saves don't record how many lists follow, so the caller passes the same
        // number it saved.
        lists.assign(count, {});
        if (!data.isDeterministic()) {
            // The reads mirror the order in Save: lists, then statistics. Once one fails, the
            // short circuit keeps the later ones from reading at a wrong position.
            for (std::vector<Handle>& list : lists)
                ok = ok && Scars().restore(&data, list);
            ok = ok && mLoadedStats.restore(&data);
        }
        // Runs after all the reading is done, and also after a failed read. This step drops
        // handles whose objects could not be rebuilt.
        for (std::vector<Handle>& list : lists)
            Scars().postRestore(list);
        const bool stopped = data.stopped();
        refusal = data.refusal();
        return ok && !stopped;
    }
    // The stream a save under "saves:" holds.
    std::string Text(const std::string& path) const
    {
        SaveStream stream(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        // Built with an explicit length, because the stream holds binary values and a zero byte
        // would otherwise cut the text short.
        return std::string(reinterpret_cast<const char*>(stream.buffer()), stream.length());
    }
    void SetUp() override
    {
        LegacyBattleScars::SetUp();
        QvTest::MakeFolders(mDir / "saves");
        std::string windows = mDir / "saves";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        // One alias to write through and one to read through, both on the same folder, so "saves:"
        // works for Save and Load alike. TearDown removes both.
        ASSERT_TRUE(FilePath::AddAlias("saves", "test saves", 100, FilePathHD::Create(windows.c_str(), SM_Write)));
        ASSERT_TRUE(FilePath::AddAlias("saves", "test saves read", 90, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    void TearDown() override
    {
        FilePath::RemoveAlias("saves", "test saves");
        FilePath::RemoveAlias("saves", "test saves read");
        LegacyBattleScars::TearDown();
    }
    // Saving uses the first and loading fills the second, so a check on the loaded one can't pass
    // on values left over from before the save.
    BattleScarStats mStats, mLoadedStats;
};

TEST_F(LegacyBattleScarSaves, AFullSaveGivesBackEveryListObjectDecalSphereAndEffect)
{
    // Each scar has its own x, so the loaded ones can be recognised without relying on their
    // handles.
    const Handle a = MakeScar(0, 1.0f, Moved(1.0f)), b = MakeScar(1, 1.0f, Moved(2.0f)),
                 c = MakeScar(1, 1.0f, Moved(3.0f));
    BattleScarManager::objectGet(b)->setEffectsVisible(false);
    BattleScarManager::objectGet(c)->birthTime = 12.5f;
    mStats.setup(900.0f, 300);
    mStats.addScar(a);
    // The first list is {c, a}, the reverse of the order of creation. A load that filled lists in
    // table order would put a first and fail the birth time check.
    const std::string first = Save({{c, a}, {b}}, SaveType_Full, "first.sav");
    std::vector<std::vector<Handle>> lists;
    std::string refusal;
    ASSERT_TRUE(Load(first, lists, 2, refusal)) << refusal;
    ASSERT_EQ(Scars().objectCount(), 3u);
    ASSERT_EQ(lists[0].size(), 2u);
    ASSERT_EQ(lists[1].size(), 1u);
    const BattleScarManager::Object* lc = BattleScarManager::objectGet(lists[0][0]);
    const BattleScarManager::Object* la = BattleScarManager::objectGet(lists[0][1]);
    const BattleScarManager::Object* lb = BattleScarManager::objectGet(lists[1][0]);
    ASSERT_TRUE(lc != nullptr && la != nullptr && lb != nullptr);
    EXPECT_FLOAT_EQ(lc->birthTime, 12.5f) << "the lists name the same objects in order";
    EXPECT_FLOAT_EQ(la->jointTransform.m[12], 1.0f);
    EXPECT_EQ(lb->getDecalList()[0]->decal->getTextureIndex(), 1);
    EXPECT_EQ(la->getDecalList()[0]->samples.size(), 1u);
    EXPECT_FLOAT_EQ(la->getDecalList()[0]->samples[0].centre.x, 0.5f);
    ASSERT_EQ(lb->getDecalList()[0]->effects.size(), 1u);
    matrix4 placed;
    ASSERT_TRUE(FXManager::Instance()->ObjectGetTransform(lb->getDecalList()[0]->effects[0].handle, placed));
    EXPECT_FLOAT_EQ(placed.m[12], 2.0f) << "the effect at object x local";
    EXPECT_FALSE(EffectShown(lists[1][0])) << "hidden as saved";
    EXPECT_TRUE(EffectShown(lists[0][1]));
    EXPECT_EQ(mLoadedStats.getScarCount(), 1);
    // 900 over 300 triangles gives 3.
    EXPECT_FLOAT_EQ(mLoadedStats.getDamagePerTriangle(), 3.0f);
    // Saved again, the same bytes.
    mStats = mLoadedStats;
    EXPECT_EQ(Text(Save(lists, SaveType_Full, "second.sav")), Text(first));
}

// The full save is the control: it shows that the searched name does appear when the chunk is
// written, so its absence from the other save means something.
TEST_F(LegacyBattleScarSaves, ADeterministicSaveHoldsNoScarChunkAndItsRestoreReadsNone)
{
    MakeScar(0, 1.0f, matrix4::ident);
    const std::string full = Save({}, SaveType_Full, "full.sav");
    const std::string determ = Save({}, SaveType_Deterministic, "determ.sav");
    EXPECT_NE(Text(full).find("BattleScarManager"), std::string::npos);
    EXPECT_EQ(Text(determ).find("BattleScarManager"), std::string::npos);
    std::vector<std::vector<Handle>> lists;
    std::string refusal;
    EXPECT_TRUE(Load(determ, lists, 0, refusal)) << refusal;
    // The scar made at the start is gone as well, since restoring starts from a new manager even
    // when the save holds no scars.
    EXPECT_EQ(Scars().objectCount(), 0u);
}

TEST_F(LegacyBattleScarSaves, ADecalWhoseMeshIsGoneLeavesAndSoDoesAnObjectWithoutDecals)
{
    // On the heap rather than a fixture member, so that it can go away between the save and the
    // load.
    DecalRefMesh* gone = new DecalRefMesh();
    ASSERT_TRUE(ScarKit::LoadMesh(*gone, ScarKit::PlateForm("gone", 1.0f)));
    const Handle a = MakeScar(0, 1.0f, matrix4::ident), b = MakeScar(0, 1.0f, matrix4::ident);
    // b's decal moves onto the mesh that goes before the load.
    Decal* decal = BattleScarManager::objectGet(b)->getDecalList().front();
    // Three equal vertices are enough here. What the test needs is a decal that belongs to this
    // mesh, not one with any area.
    std::vector<FatVertex> vertices(3, BattleScarUtil::makeVertex(vector3(0, 0, 0), vector3(0, 0, 1)));
    ASSERT_TRUE(decal->decal->SetMesh(gone, vertices, {0, 1, 2}, {0}));
    const std::string path = Save({{a, b}}, SaveType_Full, "gone.sav");
    delete gone;
    std::vector<std::vector<Handle>> lists;
    std::string refusal;
    ASSERT_TRUE(Load(path, lists, 1, refusal)) << refusal;
    EXPECT_EQ(Scars().objectCount(), 2u) << "the object stays in the table";
    ASSERT_EQ(lists[0].size(), 1u);
    // Entry 1 is b, the second object made. It keeps its place in the table but is marked invalid
    // and has left the list.
    EXPECT_FALSE(BattleScarManager::objectGet(Scars().objectAt(1))->valid);
    EXPECT_TRUE(BattleScarManager::objectGet(Scars().objectAt(1))->getDecalList().empty());
}

TEST_F(LegacyBattleScarSaves, AStaleHandleIsReportedAndLeftOutOfItsList)
{
    const Handle a = MakeScar(0, 1.0f, matrix4::ident), b = MakeScar(0, 1.0f, matrix4::ident);
    // The list saved below still holds this handle, so it names an object that no longer exists.
    Scars().objectDestroy(a);
    LegacyTextureKit::Reports().clear();
    QvTest::FatalReportsExpected reports;
    const std::string path = Save({{a, b}}, SaveType_Full, "stale.sav");
    EXPECT_TRUE(LegacyTextureKit::Reported("Invalid battle scar handle found during saving"));
    std::vector<std::vector<Handle>> lists;
    std::string refusal;
    ASSERT_TRUE(Load(path, lists, 1, refusal)) << refusal;
    ASSERT_EQ(lists[0].size(), 1u) << "the count matches the indices written";
    // With a destroyed, b is the one object left, and therefore entry 0 of the loaded table.
    EXPECT_EQ(lists[0][0], Scars().objectAt(0));
}

TEST_F(LegacyBattleScarSaves, AnObjectThatCannotBeRebuiltDropsEveryScarOfTheGameAndTheLoadGoesOn)
{
    const Handle a = MakeScar(0, 1.0f, matrix4::ident), b = MakeScar(0, 1.0f, matrix4::ident);
    mStats.setup(100.0f, 10);
    const std::string path = Save({{a}, {b}}, SaveType_Full, "unknown.sav");
    // The type's definition is gone by the time the game loads.
    std::remove((mDir / "data/Art/BattleScar/burn.lua").c_str());
    std::vector<std::vector<Handle>> lists;
    std::string refusal;
    ASSERT_TRUE(Load(path, lists, 2, refusal)) << refusal;
    EXPECT_EQ(Scars().objectCount(), 0u);
    EXPECT_TRUE(lists[0].empty() && lists[1].empty());
    // 100 over 10 triangles gives 10. The statistics come last in the stream, so a right value
    // here shows that the dropped objects and lists were still read to their full length.
    EXPECT_FLOAT_EQ(mLoadedStats.getDamagePerTriangle(), 10.0f) << "what follows reads on";
}

TEST_F(LegacyBattleScarSaves, CountsBeyondTheStreamAndIndicesBeyondTheTableAreRefusedNamingTheSave)
{
    const Handle a = MakeScar(0, 1.0f, matrix4::ident);
    const std::string path = Save({{a}}, SaveType_Full, "good.sav");
    // The saved file is gzip: rewrite it from a patched copy of the stream.
    SaveStream stream(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    const std::string body(reinterpret_cast<const char*>(stream.buffer()), stream.length());
    // Each case puts a value at `offset` bytes from the start of the anchor text.
    struct Case {
        const char* name;
        const char* anchor;
        // Signed, because some counts are found by stepping back from the text that follows them.
        long offset;
        uint32_t value;
        const char* reason;
    };
    // The length of each anchor, so that an offset can start just past the token instead of at its
    // first letter.
    const long m = long(std::strlen("m_pimpl:")), o = long(std::strlen("obj:")), h = long(std::strlen("hList:"));
    // 0x10000000 is 268435456, far more than the stream could hold. For the spheres, 24 bytes back
    // from the effect's name is 4 for the sphere count, 16 for the one sphere and 4 for the effect
    // count. The last case has a valid count but an index of 7 where the table has one object.
    const Case cases[] = {
        {"objects", "m_pimpl:", m + 4, 0x10000000u, "battle scar objects counts 268435456"},
        {"decals", "obj:", o + 5 + 149, 0x10000000u, "battle scar decals counts 268435456"},
        // The one sphere (16 bytes) and the effect count come before the effect's name.
        {"spheres", "scarfx", -24, 0x10000000u, "battle scar spheres counts 268435456"},
        {"effects", "scarfx", -4, 0x10000000u, "battle scar effects counts 268435456"},
        {"handles", "hList:", h, 0x10000000u, "battle scar handles counts 268435456"},
        {"handle index", "hList:", h + 4, 7u, "a battle scar handle names object 7 of 1"},
    };
    QvTest::FatalReportsExpected reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case patches its own copy, so one refusal can't be caused by the damage of another.
        std::string patched = body;
        const size_t at = patched.find(c.anchor);
        ASSERT_NE(at, std::string::npos);
        // Copied bytewise, since a value inside the stream need not be aligned for a 32-bit write.
        std::memcpy(&patched[size_t(long(at) + c.offset)], &c.value, 4);
        const std::string bad = std::string("saves:") + c.name + ".sav";
        {
            SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
            data.getStream()->write(patched.data(), static_cast<uint32_t>(patched.size()), true);
            ASSERT_TRUE(data.writeToDisk(bad.c_str()));
        }
        std::vector<std::vector<Handle>> lists;
        std::string refusal;
        EXPECT_FALSE(Load(bad, lists, 1, refusal));
        // rfind with position 0 can match at the very start alone, so this checks that the message
        // begins with the save's name.
        EXPECT_EQ(refusal.rfind(std::string("saves:") + c.name + ".sav: load refused", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    }
}

}  // namespace
