// The legacy trail scars without a device: their definition files and textures, the border
// callbacks on small images, the dash mask's coordinates, and scripted events of hits on plates
// made by the project's model writer: new trails, dashes, stretched dashes, separate trails, the
// pending change of every touched object and events undone as a whole; the drawing of dots and
// dashes over the recording renderer table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarTextureLoad.h"
#include "Source/Engine/BattleScar/BattleScarTrail.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "tests/legacy/Source/Engine/BattleScar/BattleScarKit.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace {

using Handle = BattleScarManager::Handle;
using Decal = BattleScarManager::Object::Decal;
using BattleScarTrail::Obj;
using BattleScarTrail::TextureTransform;

// Radius 0.5 on plates of 0.5-unit quads; extended within 1.5 of a trail's end, ignored within 0.1.
constexpr const char* kTrail =
    "type = \"TRAIL\"\nradius = 0.5\nshallowAngleDeg = 90\nminScarDist = 0\nminExtendDist = 0.1\n"
    "maxExtendDist = 1.5\nbatchRender = 1\ndashOverDot = 0\n"
    "dotTextures = {\"dot.tga\"}\ndashTextures = {\"dash.tga\"}\nfxs = {}\ntransitionFXs = {}\n";

// Starts each test from newly started managers, a recording GL table, two plate meshes and a small
// set of art files on disk. A definition is read when a test first asks for its type, so a test
// may still replace or add files in its own body before calling Trail().
class LegacyTrailScars : public LegacyTextureKit::LegacyTextureTest {
protected:
    // The base class comes first because the files below are written through it. The real table is
    // saved before the recording one replaces it, and the three singletons are shut down before
    // they start, so that state left by an earlier test does not carry over.
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        mSavedGl = gl;
        gl = LegacyTextureKit::RecordingTable();
        FXManager::Shutdown();
        FXManager::Initialize();
        FXManager::Instance()->TypeAdd(new FxKit::StepType("sparks", 1000.0f, 1.0f));
        DecalRefMeshRegistry::Shutdown();
        DecalRefMeshRegistry::Startup();
        BattleScarManager::shutdown();
        BattleScarOption::SetEnable(true);
        ASSERT_TRUE(BattleScarManager::startup());
        // The sizes matter to the tests: dash.tga is 16 by 8 and gives an aspect of 8 / 16 = 0.5,
        // while square.tga gives 1.0 and so disagrees with it. The solid alpha of 255 makes a
        // cleared border stand out from the rest of the image.
        Write("Art/BattleScar/dot.tga", ImageFixtures::SolidTga(8, 8, 200, 100, 50, 255));
        Write("Art/BattleScar/dash.tga", ImageFixtures::SolidTga(16, 8, 50, 100, 200, 255));
        Write("Art/BattleScar/square.tga", ImageFixtures::SolidTga(8, 8, 50, 100, 200, 255));
        Write("Art/BattleScar/dashMask.tga", ImageFixtures::SolidTga(8, 4, 255, 255, 255, 255));
        WriteText("Art/BattleScar/trail.lua", kTrail);
        ASSERT_TRUE(ScarKit::LoadMesh(mPlate, ScarKit::PlateForm("plate", 1.0f, 8)));
        ASSERT_TRUE(ScarKit::LoadMesh(mOther, ScarKit::PlateForm("other", 1.0f, 8)));
        mStats.setup(1000.0f, 5000);
    }
    // The managers go down while the recording table is still installed, so GL calls made during
    // their shutdown do not reach the saved table. The base class is torn down last, the reverse
    // of SetUp.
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
    static BattleScarManager& Scars() { return *BattleScarManager::instance(); }
    // Null means either that no type came back for the name or that it is not a trail type, so
    // callers check the result before using it.
    BattleScarTrail::Type* Trail(const char* name = "trail")
    {
        return dynamic_cast<BattleScarTrail::Type*>(Scars().typeGet(name));
    }
    // The shot travels along -z onto a surface facing +z, the straightest possible hit on a plate
    // lying in z = 0, so the angle of impact plays no part in these tests.
    static BattleScarManager::DamageInfo Hit(float x, float y, float damage = 10.0f)
    {
        BattleScarManager::DamageInfo info;
        info.position = vector3(x, y, 0.0f);
        info.direction = vector3(0, 0, -1);
        info.normal = vector3(0, 0, 1);
        info.damage = damage;
        return info;
    }
    // The cast is unchecked: use it just for handles that a trail type put into a scar list.
    static Obj* ObjectOf(const Handle& handle) { return static_cast<Obj*>(BattleScarManager::objectGet(handle)); }
    // The order is that of the object's decal list, so the result shows both which decals exist
    // and how they follow one another.
    static std::vector<int32_t> Kinds(const Obj* object)
    {
        std::vector<int32_t> kinds;
        for (const Decal* decal : object->getDecalList())
            kinds.push_back(decal->kind);
        return kinds;
    }
    // Element 12 is the x translation of this matrix layout; the rest stays the identity.
    static matrix4 Moved(float x)
    {
        matrix4 m = matrix4::ident;
        m.m[12] = x;
        return m;
    }

    rndTable mSavedGl{};
    DecalRefMesh mPlate;
    DecalRefMesh mOther;
    BattleScarStats mStats;
    // The lists stand for the scars belonging to the two plates. Damage targets hold their
    // addresses, so what one event adds is there for the next event to extend.
    std::vector<Handle> mScars;
    std::vector<Handle> mOtherScars;
};

// ---- Definitions and textures --------------------------------------------------------------------

TEST_F(LegacyTrailScars, DefinitionsLoadTheirKeysTexturesAndMaskOrStopWithTheirReport)
{
    // A row whose type does not load is checked for its null result and its report; the loop moves
    // on before the fields from batch to dashAspect are compared, so their values there have no
    // effect.
    struct Case {
        const char* name;
        const char* body;
        bool loads;
        bool batch, dashOverDot;
        int dots, dashes;
        float dashAspect;
        const char* report;  // "" for none
    };
    // In batch2 a batchRender of 2 reads as false, the dot file that does not exist is left out of
    // the count, and the aspects 0.5 and 1.0 clash. That clash is reported but does not stop the
    // load, and the first dash's 0.5 stays. Lacking every dot or every dash does stop it.
    const Case cases[] = {
        {"full", kTrail, true, true, false, 1, 1, 0.5f, ""},
        {"batch2", "type = \"TRAIL\"\nradius = 1\nbatchRender = 2\ndashOverDot = 1\n"
                   "dotTextures = {\"dot.tga\", \"gone.tga\"}\ndashTextures = {\"dash.tga\", \"square.tga\"}\n",
         true, false, true, 1, 2, 0.5f, "Inconsistent dash texture aspect ratios for trail scar (batch2) and texture (2)"},
        {"nodash", "type = \"TRAIL\"\ndotTextures = {\"dot.tga\"}\n", false, true, false, 1, 0, 1.0f,
         "Invalid battle scar type (nodash).  Cannot have scar type with no dash texture."},
        {"nodot", "type = \"TRAIL\"\ndashTextures = {\"dash.tga\"}\n", false, true, false, 0, 1, 0.5f,
         "Invalid battle scar type (nodot).  Cannot have scar type with no dot texture."},
    };
    // Stays alive to the end of the test, as three of the four rows expect a report.
    QvTest::FatalReportsExpected reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is named after the type, and each row has a name of its own, so each lookup
        // loads a new definition. Clearing the reports next ties the one found to this row.
        WriteText(std::string("Art/BattleScar/") + c.name + ".lua", c.body);
        LegacyTextureKit::Reports().clear();
        BattleScarTrail::Type* type = Trail(c.name);
        EXPECT_EQ(type != nullptr, c.loads);
        if (c.report[0] != '\0') {
            EXPECT_TRUE(LegacyTextureKit::Reported(c.report));
        }
        if (type == nullptr)
            continue;
        EXPECT_EQ(type->batchRender, c.batch);
        EXPECT_EQ(type->dashOverDot, c.dashOverDot);
        EXPECT_EQ(type->dotCount, c.dots);
        EXPECT_EQ(type->dashCount, c.dashes);
        EXPECT_FLOAT_EQ(type->dashAspect, c.dashAspect);
        EXPECT_NE(type->dashMask, nullptr);
        // Must hold before the loop indexes the flags. Dots fill the first places and dashes
        // follow: batch2, with one dot and two dashes, gives false, true, true.
        ASSERT_EQ(type->dashFlags.size(), size_t(c.dots + c.dashes));
        for (int i = 0; i < c.dots + c.dashes; ++i)
            EXPECT_EQ(type->dashFlags[size_t(i)], i >= c.dots) << i;
    }
    BattleScarTrail::Type* full = Trail("full");
    ASSERT_NE(full, nullptr);
    EXPECT_FLOAT_EQ(full->radius, 0.5f);
    // Distances are kept squared and the angle as a cosine: 0.1 becomes 0.01, 1.5 becomes 2.25 and
    // 90 degrees becomes 0. The lateral tolerance has no key in the definition; for the radius of
    // 0.5 it comes to 0.25, which the sideways hits further down depend on.
    EXPECT_FLOAT_EQ(full->minExtendDistSquared, 0.01f);
    EXPECT_FLOAT_EQ(full->maxExtendDistSquared, 2.25f);
    EXPECT_NEAR(full->shallowAngleCos, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(full->lateralTolerance, 0.25f);
    // batch2 leaves out shallowAngleDeg and maxExtendDist, so these two values show what a type
    // holds when its file says nothing.
    BattleScarTrail::Type* partial = Trail("batch2");
    ASSERT_NE(partial, nullptr);
    EXPECT_FLOAT_EQ(partial->shallowAngleCos, 1.0f) << "a missing key keeps the value before loading";
    EXPECT_FLOAT_EQ(partial->maxExtendDistSquared, 0.0f);
}

// Copies the shipped files over the fixture's own trail.lua and dashMask.tga before the type is
// first asked for. The fixture's definition would not pass the reach check below: its 2.25 is more
// than 4 * 0.5 * 0.5 = 1.
TEST_F(LegacyTrailScars, TheShippedTrailTypeLoadsWithItsDotDashAndMask)
{
    const std::string shipped = std::string(LEGACY_DATA_FOLDER) + "/art/BattleScar/";
    for (const char* file : {"trail.lua", "trail_dot.tga", "trail_dash.tga", "dashMask.tga"})
        WriteText(std::string("Art/BattleScar/") + file, QvTest::ReadFile(shipped + file));
    LegacyTextureKit::Reports().clear();
    BattleScarTrail::Type* type = Trail();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->dotCount, 1);
    EXPECT_EQ(type->dashCount, 1);
    EXPECT_NE(type->dashMask, nullptr);
    EXPECT_TRUE(type->batchRender);
    EXPECT_TRUE(type->dashOverDot);
    EXPECT_FLOAT_EQ(type->dashAspect, 1.0f);
    // Dashes join hits no further apart than a dot's width, so that a dash's cut reaches its start.
    EXPECT_LE(type->maxExtendDistSquared, 4.0f * type->radius * type->radius);
    EXPECT_TRUE(LegacyTextureKit::Reports().empty());
}

TEST_F(LegacyTrailScars, EachTextureKindLosesItsOwnBordersAsItLoads)
{
    // Cleared just before the type's first load, so that the list holds the uploads of this load
    // and their order can be relied on.
    LegacyTextureKit::Uploads().clear();
    ASSERT_NE(Trail(), nullptr);
    // The mask loads with the type, then the dot, then the dash (level 0 of each first).
    std::vector<const LegacyTextureKit::Upload*> firsts;
    // Smaller mip levels and uploads without texels are passed over. The pointers lead into the
    // recorder's own list, so nothing may be uploaded or cleared while they are in use.
    for (const LegacyTextureKit::Upload& upload : LegacyTextureKit::Uploads())
        if (upload.level == 0 && upload.texels)
            firsts.push_back(&upload);
    ASSERT_EQ(firsts.size(), 3u);
    struct Case {
        const char* name;
        const LegacyTextureKit::Upload* upload;
        int width, height;
        std::vector<std::pair<int, int>> cleared, kept;
    };
    // Points are (x, y). The corners tell the three kinds apart: the mask and the dash both lose
    // (0, 0), but the mask keeps (3, 0) in its top row and the dash keeps (0, 3) in its left
    // column.
    const Case cases[] = {
        {"mask: left and right columns", firsts[0], 8, 4, {{0, 1}, {7, 2}, {0, 0}, {7, 3}}, {{3, 0}, {4, 3}, {3, 1}}},
        {"dot: every border", firsts[1], 8, 8, {{0, 3}, {7, 3}, {3, 0}, {3, 7}}, {{3, 3}, {1, 6}}},
        {"dash: top and bottom rows", firsts[2], 16, 8, {{5, 0}, {5, 7}, {0, 0}}, {{0, 3}, {15, 4}, {8, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.upload->width, c.width);
        ASSERT_EQ(c.upload->height, c.height);
        // Four bytes a pixel with alpha last: in the mask, 8 wide, point (7, 2) is pixel 23 and
        // its alpha is byte 23 * 4 + 3 = 95.
        const auto alpha = [&](int x, int y) { return c.upload->bytes[size_t((y * c.width + x) * 4 + 3)]; };
        for (const auto& [x, y] : c.cleared)
            EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
        for (const auto& [x, y] : c.kept)
            EXPECT_EQ(alpha(x, y), 255) << x << "," << y;
    }
}

TEST_F(LegacyTrailScars, BorderCallbacksClearOnlyTheAlphaOfRgbaLevels)
{
    using Callback = void (*)(TextureFormat, int, int, int, void*);
    struct Case {
        const char* name;
        Callback callback;
        TextureFormat format;
        int width, height;
        // Pixels are numbered row by row, y * width + x. In a 3 by 3 image the top row is 0 to 2
        // and the bottom row 6 to 8, leaving 3 to 5 untouched. In an image one pixel high or wide
        // the same row or column is both borders.
        std::vector<int> clearedAlpha;  // pixel numbers whose alpha becomes 0
    };
    const Case cases[] = {
        {"top/bottom 3x3", &BattleScarTrail::clearTopBotBorderCB, rgba32, 3, 3, {0, 1, 2, 6, 7, 8}},
        {"top/bottom 2x1", &BattleScarTrail::clearTopBotBorderCB, rgba32, 2, 1, {0, 1}},
        {"left/right 3x2", &BattleScarTrail::clearLeftRightBorderCB, rgba32, 3, 2, {0, 2, 3, 5}},
        {"left/right 1x2", &BattleScarTrail::clearLeftRightBorderCB, rgba32, 1, 2, {0, 1}},
        {"top/bottom rgb24", &BattleScarTrail::clearTopBotBorderCB, rgb24, 3, 3, {}},
        {"left/right rgb24", &BattleScarTrail::clearLeftRightBorderCB, rgb24, 3, 3, {}},
        {"every border 3x3", &BattleScarUtil::clearBorderCB, rgba32, 3, 3, {0, 1, 2, 3, 5, 6, 7, 8}},
        {"every border 4x2", &BattleScarUtil::clearBorderCB, rgba32, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"every border 1x1", &BattleScarUtil::clearBorderCB, rgba32, 1, 1, {0}},
        {"every border rgb24", &BattleScarUtil::clearBorderCB, rgb24, 3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int pixels = c.width * c.height;
        // Four bytes a pixel are set aside even for the rgb24 rows, so a callback that ignored the
        // format would write inside the buffer and be caught by the comparison instead of running
        // past its end.
        std::vector<uint8_t> texels(size_t(pixels) * 4, 0x80);
        const std::vector<uint8_t> before = texels;
        c.callback(c.format, 0, c.width, c.height, texels.data());
        for (int i = 0; i < pixels; ++i) {
            const bool cleared = std::find(c.clearedAlpha.begin(), c.clearedAlpha.end(), i) != c.clearedAlpha.end();
            EXPECT_EQ(texels[size_t(i) * 4 + 3], cleared ? 0 : 0x80) << i;
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(texels[size_t(i) * 4 + size_t(channel)], 0x80) << "colour kept, pixel " << i;
        }
    }
    // No texels: nothing happens.
    BattleScarTrail::clearTopBotBorderCB(rgba32, 0, 4, 4, nullptr);
    // These two calls have nothing to compare; the test passes if they return.
    BattleScarTrail::clearLeftRightBorderCB(rgba32, 0, 4, 4, nullptr);
}

// ---- Geometry ------------------------------------------------------------------------------------

TEST_F(LegacyTrailScars, MaskCoordinatesRunAQuarterToThreeQuartersBetweenTheEndsAndHalfOnTheLine)
{
    // The ends a and b below lie 2 apart along U. A vertex's U is 0.25 plus half its share of that
    // length measured from a, so x = 2, one unit before a, gives 0.25 - 0.25 = 0, and x = -3, four
    // units past it, gives 0.25 + 1 = 1.25.
    TextureTransform t;
    t.u = vector3(-1, 0, 0);  // from the new end back to the start
    t.v = vector3(0, 1, 0);
    t.vScale = 2.0f;
    const vector3 a(1, 0, 0), b(-1, 0, 0);
    struct Case {
        vector3 point;
        float u, v;
    };
    // V starts from 0.5 on the line: a height of 0.25 at scale 2 adds 0.5 and gives 1, and -0.5
    // takes away 1 and gives -0.5.
    const Case cases[] = {
        {a, 0.25f, 0.5f},
        {b, 0.75f, 0.5f},
        {vector3(0, 0, 0), 0.5f, 0.5f},
        {vector3(2, 0.25f, 0), 0.0f, 1.0f},   // beyond the new end, a quarter radius up at v scale 2
        {vector3(-3, -0.5f, 4), 1.25f, -0.5f},  // the normal's part does not count
    };
    std::vector<FatVertex> vertices;
    for (const Case& c : cases)
        vertices.push_back(BattleScarUtil::makeVertex(c.point, vector3(0, 0, 1)));
    BattleScarTrail::Type::projectMaskUVs(a, b, t, 0.5f, vertices);
    for (size_t i = 0; i < vertices.size(); ++i) {
        SCOPED_TRACE(i);
        // The mask's coordinates are the second pair after kFatUV; the first pair belongs to the
        // dash texture and must come through unchanged.
        EXPECT_FLOAT_EQ(vertices[i].values[kFatUV + 2], cases[i].u);
        EXPECT_FLOAT_EQ(vertices[i].values[kFatUV + 3], cases[i].v);
        EXPECT_EQ(vertices[i].values[kFatUV], 0.0f) << "set 0 untouched";
    }
    // A dash of no length along U keeps every vertex at the start of the mask.
    std::vector<FatVertex> one = {BattleScarUtil::makeVertex(vector3(5, 0, 0), vector3(0, 0, 1))};
    // The ends differ by (0, 3, 0), which has no part along U, so the length to divide by is 0.
    // The vertex at x = 5 must still get the 0.25 of the start rather than an infinite or
    // undefined value.
    BattleScarTrail::Type::projectMaskUVs(a, vector3(1, 3, 0), t, 0.5f, one);
    EXPECT_FLOAT_EQ(one[0].values[kFatUV + 2], 0.25f);
    EXPECT_TRUE(std::isfinite(one[0].values[kFatUV + 3]));
}

TEST_F(LegacyTrailScars, MergedBoundsCoverBothSpheres)
{
    struct Case {
        Collision::Sphere a, b;
        vector3 centre;
        float radius;
    };
    // In the first row the spheres reach from x = -1 to 5, hence centre 2 and radius 3. In the
    // second they reach from y = -2 to 3, hence centre 0.5 and radius 2.5.
    const Case cases[] = {
        {{vector3(0, 0, 0), 1.0f}, {vector3(4, 0, 0), 1.0f}, vector3(2, 0, 0), 3.0f},
        {{vector3(0, 0, 0), 2.0f}, {vector3(0, 2, 0), 1.0f}, vector3(0, 0.5f, 0), 2.5f},
        {{vector3(1, 1, 1), 1.0f}, {vector3(1, 1, 1), 3.0f}, vector3(1, 1, 2), 2.0f},  // same centre: +z
    };
    for (const Case& c : cases) {
        const Collision::Sphere m = BattleScarTrail::Type::mergeBoundSphere(c.a, c.b);
        EXPECT_FLOAT_EQ(m.Radius, c.radius);
        EXPECT_FLOAT_EQ(m.Center.x, c.centre.x);
        EXPECT_FLOAT_EQ(m.Center.y, c.centre.y);
        EXPECT_FLOAT_EQ(m.Center.z, c.centre.z);
    }
}

TEST_F(LegacyTrailScars, AFreshTriangleListKeepsTheMeshsCornersAndSkipsFacesBeyondIt)
{
    // Begins with one vertex to show that the call appends: two valid faces of three corners make
    // 1 + 6 = 7. Face 60000 adds neither corners nor an entry in the kept list.
    std::vector<FatVertex> vertices(1);
    std::vector<unsigned short> kept;
    BattleScarUtil::getTrianglesVertices({0, 1, 60000}, &mPlate, vertices, kept);
    EXPECT_EQ(kept, (std::vector<unsigned short>{0, 1}));
    ASSERT_EQ(vertices.size(), 7u) << "appended after what was there";
    std::vector<FatVertex> cut;
    std::vector<unsigned short> indices, faces;
    // A small sphere near the plate's corner makes the ordinary cut start with face 0, whose three
    // corners are then compared with those appended above. The offset of 1 in the loop steps over
    // the vertex that was there before.
    ASSERT_GT(BattleScarUtil::findIntersectGeom(vector3(-1.9f, -1.9f, 0), 0.1f, &mPlate, cut, indices, faces), 0);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(vertices[size_t(1 + i)].values[k], cut[size_t(i)].values[k]) << "as the cut makes them";
}

// ---- Events ----------------------------------------------------------------------------------------

// One event: a hit on the plate (joint transform identity) and, optionally, on the other plate
// moved 3 along x (for hits at x from 1 to 2 its geometry lies far beyond the event's projection,
// which leaves no textured triangle and aborts the event).
struct Step {
    // The rows of a test share the plate, so a step's outcome depends on the scars, times and
    // sources of the steps before it.
    const char* name;
    float x, y, time;
    long source;
    bool abortingSecondTarget;
    // After onDamage on the plate: its result and the pending change of the object it touched.
    bool placed;
    int32_t pending;
    // After damageEnd: trail objects on the plate, and the kinds of the last object's decals.
    size_t objects;
    // In these lists 1 is the dot that starts a trail, 8 a dash and 4 the dot at a dash's end.
    std::vector<int32_t> kinds;
    // A new dash has one sphere and a stretch adds another, which tells a stretched dash from a
    // new one when the kinds are the same.
    size_t lastDashSpheres;  // of the last object's last dash (0 without one)
};

// Drives the type directly instead of through the manager's weapon hit, because the pending change
// of an object can be seen just between onDamage and damageEnd.
class LegacyTrailEvents : public LegacyTrailScars {
protected:
    // Runs one event through the type; the handle touched (or none).
    void Run(const Step& s)
    {
        // An ASSERT that fails in here ends this function but not the test that called it, so
        // later steps still run and may fail as a consequence.
        BattleScarTrail::Type* type = Trail();
        ASSERT_NE(type, nullptr);
        BattleScarManager::DamageTarget plate{&mPlate, &mScars, matrix4::ident};
        BattleScarManager::DamageTarget other{&mOther, &mOtherScars, Moved(3.0f)};
        // Begin, one onDamage for each target, then end: the targets change the objects
        // provisionally, and damageEnd either commits all the changes or undoes them.
        type->damageBegin(Hit(s.x, s.y), s.time, 5000, s.source, mStats);
        EXPECT_EQ(type->onDamage(plate), s.placed);
        // Has to be read before damageEnd, which sets the pending change back to none. The object
        // just touched is the last one in the event's list.
        if (s.placed) {
            ASSERT_FALSE(type->getEvent().scars.empty());
            EXPECT_EQ(ObjectOf(type->getEvent().scars.back())->pending, s.pending);
        }
        // The first target has succeeded by now, so the failure of the second shows that one bad
        // target cancels the whole event, including the changes already made on the plate.
        if (s.abortingSecondTarget) {
            EXPECT_FALSE(type->onDamage(other));
            EXPECT_TRUE(type->getEvent().abort);
        }
        type->damageEnd();
        Scars().validate(mScars);
        EXPECT_EQ(mScars.size(), s.objects);
        EXPECT_TRUE(mOtherScars.empty());
        if (mScars.empty())
            return;
        const Obj* last = ObjectOf(mScars.back());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->pending, Obj::Pending_None) << "every change committed or undone";
        EXPECT_EQ(Kinds(last), s.kinds);
        size_t spheres = 0;
        // The count is overwritten at each dash, so the last dash's remains. Dot textures come
        // before dash textures in the type, so an index of dotCount or more means a dash texture.
        for (const Decal* decal : last->getDecalList()) {
            const bool dash = decal->kind == BattleScarTrail::Kind_Dash;
            EXPECT_EQ(decal->decal->getTextureIndex() >= type->dotCount, dash) << "dots and dashes keep their textures";
            EXPECT_GT(decal->decal->GetNumTriangles(), 0);
            if (dash)
                spheres = decal->samples.size();
        }
        EXPECT_EQ(spheres, s.lastDashSpheres);
    }
};

TEST_F(LegacyTrailEvents, HitsStartExtendStretchAndSeparateTrails)
{
    using K = std::vector<int32_t>;
    // Distances and times pick the outcome. The second hit is 0.5 from the first, between 0.1 and
    // 1.5, and makes a dash. The third is 0.1 off the line, within the tolerance of 0.25, and
    // stretches it; the fourth is 0.3 off and begins another. The sixth comes 3.0 - 1.4 = 1.6
    // seconds after the trail's last hit and starts anew.
    const Step steps[] = {
        {"first hit: a start dot", -1.0f, 0.0f, 0.0f, 1, false, true, Obj::Pending_One, 1, K{1}, 0},
        {"near the end: a dash and a dot", -0.5f, 0.0f, 0.5f, 1, false, true, Obj::Pending_Two, 1, K{1, 8, 4}, 1},
        {"on the dash line: the dash stretches", 0.0f, 0.1f, 0.8f, 1, false, true, Obj::Pending_Replace, 1,
         K{1, 8, 4}, 2},
        {"sideways beyond a quarter radius: a new dash at the last dot", 0.5f, 0.3f, 1.2f, 1, false, true,
         Obj::Pending_Two, 1, K{1, 8, 4, 8, 4}, 1},
        {"another weapon at the end: a new trail", 0.6f, 0.3f, 1.4f, 2, false, true, Obj::Pending_One, 2, K{1}, 0},
        {"over a second later at the end: a new trail", 1.0f, 0.4f, 3.0f, 2, false, true, Obj::Pending_One, 3,
         K{1}, 0},
        {"an aborted new trail leaves nothing", 1.5f, -1.5f, 3.2f, 3, true, true, Obj::Pending_One, 3, K{1}, 0},
        {"an aborted dash leaves the start dot", 1.4f, 0.4f, 3.5f, 2, true, true, Obj::Pending_Two, 3, K{1}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Run(s);
    }
    // The three trails come from the first, fifth and sixth steps; dashes, stretches and the
    // aborted trail add no entry.
    EXPECT_EQ(mStats.getScarCount(), 3) << "one statistics entry per committed trail";
}

TEST_F(LegacyTrailEvents, AnAbortedStretchPutsTheOldDashAndDotBack)
{
    using K = std::vector<int32_t>;
    // Starts further right than the other tests, so that the stretch at x = 1.5 falls where the
    // second plate makes the event abort.
    Run({"start", 0.5f, 0.0f, 0.0f, 1, false, true, Obj::Pending_One, 1, K{1}, 0});
    Run({"dash", 1.0f, 0.0f, 0.2f, 1, false, true, Obj::Pending_Two, 1, K{1, 8, 4}, 1});
    // Copies the pointers, not the decals, so equality after the abort proves that the same
    // objects returned and not rebuilt ones.
    const std::vector<Decal*> before = ObjectOf(mScars[0])->getDecalList();
    const int triangles = before[1]->decal->GetNumTriangles();
    Run({"stretch, then abort", 1.5f, 0.0f, 0.4f, 1, true, true, Obj::Pending_Replace, 1, K{1, 8, 4}, 1});
    EXPECT_EQ(ObjectOf(mScars[0])->getDecalList(), before) << "the very decals, in their order";
    EXPECT_EQ(before[1]->decal->GetNumTriangles(), triangles);
    Run({"stretch", 1.5f, 0.0f, 0.6f, 1, false, true, Obj::Pending_Replace, 1, K{1, 8, 4}, 2});
    // The list is fetched again because this stretch is committed and replaces decals; the old
    // pointers are not used past this point, and the triangle count was saved as a plain number.
    EXPECT_GT(ObjectOf(mScars[0])->getDecalList()[1]->decal->GetNumTriangles(), triangles)
        << "the dash takes the new dot's triangles";
}

TEST_F(LegacyTrailEvents, ATurnOfTheSurfaceOrAChangeOfTextureScaleStartsASeparateTrail)
{
    using K = std::vector<int32_t>;
    struct Case {
        const char* name;
        // The limits lie between the tested pairs: a turn between 59 and 61 degrees, a scale
        // between 1.2 and 1.3 upward and between 0.75 and 0.85 downward.
        float degrees;  // the trail's normal tilted about x
        float uScale;   // the trail's U scale (the plate's is 1)
        bool separate;
    };
    const Case cases[] = {
        {"flat", 0.0f, 1.0f, false},      {"59 degrees", 59.0f, 1.0f, false}, {"61 degrees", 61.0f, 1.0f, true},
        {"scale 1.2", 0.0f, 1.2f, false}, {"scale 1.3", 0.0f, 1.3f, true},    {"scale 0.85", 0.0f, 0.85f, false},
        {"scale 0.75", 0.0f, 0.75f, true},
    };
    float time = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run expects exactly one trail after the start, so the trails of the previous case are
        // destroyed and their handles dropped. The clock also moves on by 10 with each case.
        for (const Handle& h : mScars)
            Scars().objectDestroy(h);
        mScars.clear();
        Run({"start", -1.0f, 0.0f, time, 1, false, true, Obj::Pending_One, 1, K{1}, 0});
        Run({"dash", -0.5f, 0.0f, time + 0.1f, 1, false, true, Obj::Pending_Two, 1, K{1, 8, 4}, 1});
        Obj* trail = ObjectOf(mScars[0]);
        const float a = c.degrees * 0.017453292f;
        // This is (0, 0, 1) turned by the angle about x. Changing the stored transform stands in
        // for a bent surface or another texture scale, while the plate itself stays flat.
        trail->textureTransform.normal = vector3(0.0f, -std::sin(a), std::cos(a));
        trail->textureTransform.uScale = c.uScale;
        BattleScarTrail::Type* type = Trail();
        BattleScarManager::DamageTarget plate{&mPlate, &mScars, matrix4::ident};
        type->damageBegin(Hit(0.0f, 0.0f), time + 0.2f, 5000, 1, mStats);
        // Asked after damageBegin, so that the event is set up, and before onDamage, which changes
        // the trail.
        EXPECT_EQ(type->needNewTexTransform(trail, vector3(0, 0, 0), plate), c.separate);
        ASSERT_TRUE(type->onDamage(plate));
        type->damageEnd();
        EXPECT_EQ(mScars.size(), c.separate ? 2u : 1u);
        // Holds in both outcomes: a separate trail leaves the old one alone, and a stretch swaps
        // its dash and end dot for new ones, which also makes three. The number of trails above is
        // what tells them apart.
        EXPECT_EQ(Kinds(ObjectOf(mScars[0])).size(), 3u) << "the old trail is left as it was";
        time += 10.0f;
    }
}

TEST_F(LegacyTrailEvents, TheManagerIgnoresHitsRightAtARecentEndAndTakesTheRest)
{
    BattleScarTrail::Type* type = Trail();
    ASSERT_NE(type, nullptr);
    std::vector<BattleScarManager::DamageTarget> targets = {{&mPlate, &mScars, matrix4::ident}};
    struct Case {
        float x, time;
        BattleScarManager::DamageResult result;
        size_t decals;
    };
    // The second hit is 0.05 from the end, under the minimum of 0.1, and is dropped. The fourth
    // lands exactly on the end, but 1.8 seconds after it was made, so it is not ignored; the first
    // trail keeps its three decals and a second one begins.
    const Case cases[] = {
        {-1.0f, 0.0f, BattleScarManager::Result_Scarred, 1},
        {-0.95f, 0.1f, BattleScarManager::Result_Ignored, 1},  // within minExtendDist of the end
        {-0.5f, 0.2f, BattleScarManager::Result_Scarred, 3},
        {-0.5f, 2.0f, BattleScarManager::Result_Scarred, 3},  // long after: a new trail beside it
    };
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        // Reset for each row, so that a scarred result must come from this call and not from the
        // one before.
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        Scars().onWeaponHit("trail", Hit(c.x, 0.0f), c.time, 1, 5000, 1000.0f, 0.0f, mStats, targets, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ObjectOf(mScars.front())->getDecalList().size(), c.decals);
    }
    EXPECT_EQ(mScars.size(), 2u);
}

// ---- Drawing -----------------------------------------------------------------------------------

TEST_F(LegacyTrailEvents, DashesDrawThroughTheMaskOnTheSecondUnitAndPutItBack)
{
    using K = std::vector<int32_t>;
    Run({"start", -1.0f, 0.0f, 0.0f, 1, false, true, Obj::Pending_One, 1, K{1}, 0});
    Run({"dash", -0.5f, 0.0f, 0.2f, 1, false, true, Obj::Pending_Two, 1, K{1, 8, 4}, 1});
    struct Case {
        const char* name;
        bool batch, dashOverDot;
        size_t decalsBeforeDash;  // decals drawn before the dash (its vertex colour comes after)
    };
    // Batched: by texture index (both dots share the dot texture); in order: the start dot, then the
    // dash; dashes over dots: both dots first.
    const Case cases[] = {{"batched", true, false, 2}, {"in order", false, false, 1}, {"dashes over dots", false, true, 2}};
    // The same trail is drawn three times. The two flags are set on the loaded type itself, so no
    // further definitions are needed to change the drawing order.
    BattleScarTrail::Type* type = Trail();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type->batchRender = c.batch;
        type->dashOverDot = c.dashOverDot;
        ObjectOf(mScars[0])->renderAlpha = 0.5f;
        // Set again for each drawing, together with the fade. The recorded calls are cleared after
        // the trail was built, leaving just those of the render to be counted.
        ObjectOf(mScars[0])->renderRequested = true;
        RglKit::Calls().clear();
        Scars().render(nullptr);
        // One dash: modulate on unit 1 while it draws, replace after; unit 1's texturing on, then back.
        EXPECT_EQ(RglKit::CallsOf("setTextureUnitMode"), (std::vector<std::vector<double>>{{0x501}, {0x500}}));
        EXPECT_EQ(RglKit::CallsOf("setCap"), (std::vector<std::vector<double>>{{9, 1}, {9, 0}}));
        // Counts the colour calls of the object's fade, 0.5 in all four channels, and notes how
        // many had come when unit 1 switched to modulate. As the dash sets its own colour after
        // that switch, the number noted is that of the decals drawn before it.
        size_t colours = 0, before = 0;
        for (const RglKit::Call& call : RglKit::Calls()) {
            if (call.slot == "setTextureUnitMode" && call.args == std::vector<double>{0x501})
                before = colours;
            if (call.slot == "setVertexColour" && call.args == std::vector<double>{0.5, 0.5, 0.5, 0.5})
                ++colours;
        }
        EXPECT_EQ(colours, 3u) << "every decal in its object's fade";
        EXPECT_EQ(before, c.decalsBeforeDash);
        // One matrix for each of the three decals, and as many pops as pushes, so the drawing
        // leaves the matrix stack as deep as it found it.
        EXPECT_EQ(RglKit::CallsOf("multMatrix").size(), 3u);
        EXPECT_EQ(RglKit::CallsOf("pushMatrix").size(), RglKit::CallsOf("popMatrix").size());
    }
}

}  // namespace
