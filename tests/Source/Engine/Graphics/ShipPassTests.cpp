// The ship pass without a device: how the proxy files triangle groups by alpha and material flags,
// the sort orders, the shadow maths, the clustering into atlas tiles and the atlas itself, and
// "entParams" sent on change only.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

// A mesh of `groups` triangle groups, group i on surface i, boxed from (-1, -1, -1) to (1, 1, 1),
// and an instance whose surface records carry the flags given.
struct TestMesh {
    BasicMesh* mesh = BasicMesh::create();
    MeshInstance* instance = MeshInstance::create();

    TestMesh(const std::vector<uint32_t>& flags)
    {
        mesh->groups.resize(flags.size());
        for (size_t i = 0; i < flags.size(); ++i) {
            mesh->groups[i].surfaceIndex = static_cast<int32_t>(i);
            instance->addSurfaceInstance(dynHandle());
            instance->setSurfaceRecord(static_cast<int>(i), flags[i], static_cast<uint32_t>(10 - i));
        }
        mesh->boxMin = vector3(-1, -1, -1);
        mesh->boxMax = vector3(1, 1, 1);
        mesh->hasBox = true;
    }
    ~TestMesh()
    {
        instance->release();
        delete mesh;
    }
};

struct AlphaCase {
    float alpha;
    float fade;
    uint32_t flags;
    int opaque;
    int translucent;
    int klass;  // of the one record, -1 when skipped
};

TEST(ShipProxy, AlphaAndMaterialFlagsChooseTheList)
{
    const AlphaCase cases[] = {
        {1.0f, 1.0f, 0, 1, 0, 0},       // exactly 1: opaque
        {0.5f, 1.0f, 0, 0, 1, 1},       // translucent
        {0.01f, 1.0f, 0, 0, 0, -1},     // 0.01 or less: skipped
        {0.1f, 0.05f, 0, 0, 0, -1},     // alpha x fade
        {0.2f, 0.5f, 0x200, 0, 1, 1},   // alpha ignored, the fade still counts
        {0.2f, 1.0f, 0x200, 1, 0, 0},   // alpha ignored: opaque
        {1.0f, 1.0f, 0x2, 0, 1, 2},     // depth-only class
        {1.0f, 1.0f, 0x3, 0, 1, 3},     // 0x1 wins over 0x2
        {2.0f, 1.0f, 0, 1, 0, 0},       // above 1 is 1
    };
    for (const AlphaCase& c : cases) {
        TestMesh mesh({c.flags});
        ShipRenderProxy proxy;
        proxy.startProxy();
        MeshRenderWorkspace ws;
        ws.alpha = c.alpha;
        ws.fade = c.fade;
        ws.depth = 42.0f;
        proxy.setWorkspace(&ws);
        proxy.Render(mesh.mesh, matrix4::ident, mesh.instance);
        EXPECT_EQ(static_cast<int>(proxy.opaque().size()), c.opaque) << c.alpha << " " << c.flags;
        EXPECT_EQ(static_cast<int>(proxy.translucent().size()), c.translucent) << c.alpha << " " << c.flags;
        const MeshRenderInstance* record =
            !proxy.opaque().empty() ? proxy.opaque()[0] : (!proxy.translucent().empty() ? proxy.translucent()[0] : nullptr);
        EXPECT_EQ(record != nullptr ? record->klass : -1, c.klass) << c.alpha << " " << c.flags;
        if (record != nullptr) {
            EXPECT_EQ(record->depth, 42.0f);
            EXPECT_LE(record->alpha, 1.0f);
        }
        EXPECT_TRUE(proxy.shadows().empty()) << "no slot on";
    }
}

TEST(ShipProxy, AMeshWithoutSurfacesIsSkipped)
{
    TestMesh mesh({});
    mesh.mesh->groups.resize(2);
    ShipRenderProxy proxy;
    proxy.startProxy();
    MeshRenderWorkspace ws;
    ws.alpha = 1.0f;
    proxy.setWorkspace(&ws);
    proxy.Render(mesh.mesh, matrix4::ident, mesh.instance);
    proxy.Render(mesh.mesh, matrix4::ident, nullptr);
    EXPECT_TRUE(proxy.opaque().empty());
    EXPECT_TRUE(proxy.translucent().empty());
}

TEST(ShipProxy, CastersFileShadowRecordsAndWidenTheirSlots)
{
    TestMesh mesh({0, 0x1});
    ShipRenderProxy proxy;
    proxy.startProxy();
    MeshRenderWorkspace ws;
    ws.alpha = 1.0f;
    ws.shadows[0].tile = ShadowRenderWorkspace::kCasting;
    proxy.setWorkspace(&ws);
    matrix4 world = matrix4::ident;
    world.PutVector3InRow(3, vector3(10, 20, 30));
    proxy.Render(mesh.mesh, world, mesh.instance);
    EXPECT_EQ(proxy.shadows().size(), 1u) << "class 3 casts nothing";
    // The key light's matrix is the identity here: the slot holds the moved box.
    EXPECT_EQ(ws.shadows[0].boundsMin.x, 9.0f);
    EXPECT_EQ(ws.shadows[0].boundsMax.z, 31.0f);
    EXPECT_GT(ws.shadows[1].boundsMin.x, ws.shadows[1].boundsMax.x) << "the slot that is off keeps empty bounds";
}

TEST(ShipSorts, OpaqueBySurfaceTranslucentBackToFrontShadowsByClass)
{
    MeshRenderWorkspace a, b;
    a.drawOrder = 1;
    b.drawOrder = 0;
    std::vector<MeshRenderInstance> records(5);
    records[0] = {&a, matrix4::ident, vector3(), 10.0f, 1.0f, 1, 7};
    records[1] = {&b, matrix4::ident, vector3(), 10.0f, 1.0f, 0, 7};
    records[2] = {&a, matrix4::ident, vector3(), 30.0f, 1.0f, 3, 2};
    records[3] = {&b, matrix4::ident, vector3(), 20.0f, 1.0f, 2, 9};
    records[4] = {&a, matrix4::ident, vector3(), 10.0f, 1.0f, 1, 2};
    std::vector<MeshRenderInstance*> list;
    for (MeshRenderInstance& r : records)
        list.push_back(&r);
    std::vector<MeshRenderInstance*> bySurface = list;
    VRK::StdLib::Sort::sort(bySurface.begin(), bySurface.end(), MRI_SurfSort);
    EXPECT_EQ(bySurface, (std::vector<MeshRenderInstance*>{&records[2], &records[4], &records[1], &records[0], &records[3]}));
    std::vector<MeshRenderInstance*> byDepth = list;
    VRK::StdLib::Sort::sort(byDepth.begin(), byDepth.end(), MRI_DepthSort);
    EXPECT_EQ(byDepth[0], &records[2]);
    EXPECT_EQ(byDepth[1], &records[3]);
    EXPECT_EQ(byDepth[2], &records[1]) << "equal depths: the lower class first";
    std::vector<MeshRenderInstance*> byClass = list;
    VRK::StdLib::Sort::sort(byClass.begin(), byClass.end(), MRI_EnumSort);
    for (size_t i = 1; i < byClass.size(); ++i)
        EXPECT_LE(byClass[i - 1]->klass, byClass[i]->klass);
}

struct ShadowCase {
    float factor;
    bool casts;
    float strength;
};

TEST(ShipShadows, TheShadowFactorFadesTheStrength)
{
    const ShadowCase cases[] = {{0.01f, false, -1.0f}, {0.02f, true, 0.1875f}, {0.0525f, true, 1.0f}, {0.5f, true, 1.0f}};
    for (const ShadowCase& c : cases) {
        ShipRenderProxy proxy;
        proxy.startProxy();
        MeshRenderInstance record;
        proxy.pushShadow(&record);
        MeshRenderWorkspace ws;
        ws.shadowFactor = c.factor;
        ws.shadows[0].tile = ShadowRenderWorkspace::kCasting;
        ws.shadows[0].strength = 1.0f;
        ws.shadows[0].boundsMin = vector3(-12.0f, 51.0f, 0.0f);
        ws.shadows[0].boundsMax = vector3(49.0f, 99.0f, 5.0f);
        proxy.pushShadow(&record);
        EXPECT_EQ(HELP_ShadowMaths(ws, proxy, 1), c.casts) << c.factor;
        EXPECT_NEAR(ws.shadows[0].strength, c.strength, 1e-5f) << c.factor;
        if (!c.casts) {
            EXPECT_EQ(proxy.shadows().size(), 1u) << "the object's own records go, the earlier stay";
            EXPECT_EQ(ws.shadows[0].tile, ShadowRenderWorkspace::kOff);
            continue;
        }
        EXPECT_EQ(ws.shadows[0].boundsMin.x, -50.0f);
        EXPECT_EQ(ws.shadows[0].boundsMin.y, 50.0f);
        EXPECT_EQ(ws.shadows[0].boundsMax.x, 50.0f);
        EXPECT_EQ(ws.shadows[0].boundsMax.y, 100.0f);
        EXPECT_EQ(ws.shadows[0].area, 100.0f * 50.0f);
    }
}

// Slots at x = 100 * i, 50 wide (apart unless `overlap`).
std::vector<ShadowRenderWorkspace> Slots(int count, bool overlap = false)
{
    std::vector<ShadowRenderWorkspace> slots(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ShadowRenderWorkspace& s = slots[static_cast<size_t>(i)];
        s.tile = ShadowRenderWorkspace::kCasting;
        const float x = overlap ? 10.0f * static_cast<float>(i) : 100.0f * static_cast<float>(i);
        s.boundsMin = vector3(x, 0.0f, 0.0f);
        s.boundsMax = vector3(x + 50.0f, 50.0f, 10.0f);
    }
    return slots;
}

int Cluster(std::vector<ShadowRenderWorkspace>& slots)
{
    std::vector<ShadowRenderWorkspace*> pointers;
    for (ShadowRenderWorkspace& s : slots)
        pointers.push_back(&s);
    int count = 0;
    HELP_RDC_Shadows(pointers.data(), 0, static_cast<int>(pointers.size()), static_cast<int>(pointers.size()), 0, count);
    return count;
}

struct AtlasCase {
    int tiles;
    int columns;
    int rows;
    float tileHeight;
};

TEST(ShipShadows, TheAtlasHasAtLeastThreeColumnsAndRowsOfAThirdBelowThree)
{
    const AtlasCase cases[] = {{1, 3, 1, 1.0f / 3.0f}, {9, 3, 3, 1.0f / 3.0f}, {10, 3, 4, 0.25f}, {16, 4, 4, 0.25f}};
    for (const AtlasCase& c : cases) {
        std::vector<ShadowRenderWorkspace> slots = Slots(c.tiles);
        ASSERT_EQ(Cluster(slots), c.tiles) << "apart: a tile each";
        const ShadowAtlas atlas = HELP_ShadowAtlas(c.tiles);
        EXPECT_EQ(atlas.columns, c.columns) << c.tiles;
        EXPECT_EQ(atlas.rows, c.rows) << c.tiles;
        EXPECT_FLOAT_EQ(atlas.tileHeight, c.tileHeight) << c.tiles;
    }
}

TEST(ShipShadows, OverlappingCastersShareATileWithTheirUnion)
{
    std::vector<ShadowRenderWorkspace> slots = Slots(2, true);
    EXPECT_EQ(Cluster(slots), 1);
    EXPECT_EQ(slots[0].tile, 0);
    EXPECT_EQ(slots[1].tile, 0);
    EXPECT_EQ(slots[0].boundsMax.x, 60.0f);
    EXPECT_EQ(slots[1].boundsMin.x, 0.0f);
    // The tile's place: column 0, row 0 of a 3 x 3 atlas.
    const ShadowAtlas atlas = HELP_ShadowAtlas(1);
    HELP_ShadowPlace(slots[0], atlas);
    EXPECT_FLOAT_EQ(slots[0].scale.x, (1.0f / 3.0f) / 60.0f);
    EXPECT_FLOAT_EQ(slots[0].offset.x, 0.0f);
    EXPECT_FLOAT_EQ(slots[0].scale.z, 0.1f);
}

TEST(ShipShadows, ALoneCasterMarkedDroppedCastsNothing)
{
    std::vector<ShadowRenderWorkspace> slots = Slots(2);
    slots[1].tile = ShadowRenderWorkspace::kAloneDropped;
    EXPECT_EQ(Cluster(slots), 1);
    EXPECT_EQ(slots[0].tile, 0);
    EXPECT_EQ(slots[1].tile, ShadowRenderWorkspace::kOff);
    // Sharing a tile, the same mark takes part.
    std::vector<ShadowRenderWorkspace> shared = Slots(2, true);
    shared[1].tile = ShadowRenderWorkspace::kAloneDropped;
    EXPECT_EQ(Cluster(shared), 1);
    EXPECT_EQ(shared[1].tile, 0);
}

TEST(ShipShadows, ASmallerClusterSplitsOnTheOtherAxis)
{
    // Two slots overlapping in x but apart in y, and a third apart in x: the pair is clustered
    // again on y and splits, so three tiles.
    std::vector<ShadowRenderWorkspace> slots = Slots(3, true);
    slots[1].boundsMin.y = 200.0f;
    slots[1].boundsMax.y = 250.0f;
    slots[2].boundsMin.x = 300.0f;
    slots[2].boundsMax.x = 350.0f;
    EXPECT_EQ(Cluster(slots), 3);
    EXPECT_NE(slots[0].tile, slots[1].tile);
}

TEST(ShipPass, EntParamsAreSentOnlyWhenTheyChange)
{
    EntParamsCache cache;
    const float a[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    const float b[4] = {0.5f, 0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(cache.update(a));
    EXPECT_FALSE(cache.update(a));
    EXPECT_TRUE(cache.update(b));
    cache.forget();
    EXPECT_TRUE(cache.update(b));
    EXPECT_EQ(cache.sends(), 3u);
}

// The light's space for each way a light may travel, the poles and a zero direction among them:
// z is the distance towards the light, x and y do not change along the light, and a shadow keeps
// its size (x and y of unit length, square to each other).
TEST(ShipShadows, TheLightSpaceFollowsTheLightWhicheverWayItTravels)
{
    struct Case {
        vector3 direction;
        vector3 unit;  // the direction the space is made for
        const char* what;
    };
    const float r = 1.0f / std::sqrt(3.0f);
    const Case cases[] = {
        {vector3(0.0f, 0.0f, 1.0f), vector3(0.0f, 0.0f, 1.0f), "along z"},
        {vector3(-2.0f, -2.0f, -2.0f), vector3(-r, -r, -r), "slanted, not of unit length"},
        {vector3(0.6f, -0.8f, 0.0f), vector3(0.6f, -0.8f, 0.0f), "down and across"},
        {vector3(0.0f, -1.0f, 0.0f), vector3(0.0f, -1.0f, 0.0f), "straight down"},
        {vector3(0.0f, 1.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f), "straight up"},
        {vector3(0.001f, -1.0f, 0.0f), vector3(0.001f, -1.0f, 0.0f) * (1.0f / std::sqrt(1.000001f)), "nearly down"},
        {vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f), "none"},
    };
    const vector3 points[] = {vector3(0.0f, 0.0f, 0.0f), vector3(100.0f, -40.0f, 25.0f), vector3(-300.0f, 80.0f, 500.0f)};
    for (const Case& c : cases) {
        const matrix4 m = ShadowLightMatrix(c.direction);
        for (const vector3& p : points) {
            const vector3 at = p * m;
            EXPECT_NEAR(at.z, -dot(p, c.unit), 1e-3f) << c.what;
            // Moving along the light changes the distance only.
            const vector3 along = (p + c.unit * 50.0f) * m;
            EXPECT_NEAR(along.x, at.x, 1e-3f) << c.what;
            EXPECT_NEAR(along.y, at.y, 1e-3f) << c.what;
            EXPECT_NEAR(along.z, at.z - 50.0f, 1e-3f) << c.what;
        }
        // Across the light, distances keep their size whichever way it travels: x and y are of
        // unit length and square to each other.
        const vector3 x(m.m[0], m.m[4], m.m[8]);
        const vector3 y(m.m[1], m.m[5], m.m[9]);
        EXPECT_NEAR(x.length(), 1.0f, 1e-4f) << c.what;
        EXPECT_NEAR(y.length(), 1.0f, 1e-4f) << c.what;
        EXPECT_NEAR(dot(x, y), 0.0f, 1e-4f) << c.what;
    }
}

}  // namespace
