// Pebbles drawn, without a device: whether a pebble's mesh is drawn this frame (culling, the soft
// dot's ranges and the sensors view), what its render update leaves in its workspace and hands to
// the proxy (transform, distance, level of detail, shadows of the second kind), which lights it
// takes, and the ship pass drawing exactly the pebbles whose mesh is in range.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Render/Objects/LightManager.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::World;

namespace {

// A pebble type drawn as a mesh up to 1000 units and as a dot up to 5000, with two levels of
// detail switching at 300.
EntStatic* PebbleType()
{
    EntStatic* type = SimKit::plainRecord(EntType::Pebble, "kit_pebble", 1.0f, vector3(2, 2, 2));
    type->meshRenderLimit = 1000.0f;
    type->dotRenderLimit = 5000.0f;
    type->upLOD = {300.0f};
    type->downLOD = {250.0f};
    return type;
}

// The sensors view for the guard's life.
struct SensorsView {
    explicit SensorsView(bool on) { SensorsManager::setEnabled(on); }
    ~SensorsView() { SensorsManager::setEnabled(false); }
};

}  // namespace

TEST(PebbleDrawing, TheMeshIsDrawnOnlyUnculledAndInItsRangeAndTheDotBeyondIt)
{
    World world;
    PebbleType();
    Pebble* pebble = SpawnPebble("kit_pebble", vector3(10, 20, 30));
    ASSERT_NE(pebble, nullptr);
    struct Case {
        bool culled;
        bool sensors;
        float distance;
        bool mesh;
        bool dot;
    };
    const Case cases[] = {
        {false, false, 400.0f, true, false},   // in the mesh range: the mesh, no dot
        {false, false, 3000.0f, false, true},  // between the ranges: the dot alone
        {false, false, 6000.0f, false, false}, // beyond both: nothing
        {true, false, 400.0f, false, false},   // culled: nothing at all
        {false, true, 400.0f, false, true},    // sensors view: a dot, never the mesh
    };
    for (const Case& c : cases) {
        SensorsView sensors(c.sensors);
        pebble->setLocalFlag(Ent::LF_OutOfView, c.culled);
        pebble->setDistanceToCamera(c.distance);
        const uint32_t dots = DotManager::i()->m_count;
        EXPECT_EQ(pebble->renderThisFrame(), c.mesh) << c.distance << " culled " << c.culled << " sensors " << c.sensors;
        EXPECT_EQ(DotManager::i()->m_count != dots, c.dot) << c.distance << " culled " << c.culled;
        if (c.dot) {
            // The pebble's own colour, at its position.
            EXPECT_EQ(DotManager::i()->m_lastPosition, vector4(10, 20, 30, 1));
            EXPECT_EQ(DotManager::i()->m_lastColour.x, pebble->getUniquePixelColour().x);
            EXPECT_EQ(DotManager::i()->m_lastColour.z, pebble->getUniquePixelColour().z);
        }
    }
}

TEST(PebbleDrawing, TheRenderUpdateFillsTheWorkspaceAndHandsTheTypesMeshAtTheTransform)
{
    World world;
    PebbleType();
    Pebble* pebble = SpawnPebble("kit_pebble", vector3(100, -50, 7));
    ASSERT_NE(pebble, nullptr);
    pebble->setViewMask(0x05000003u);  // sub-views 0 and 1, nearest camera 5
    struct Case {
        float distance;
        int slots;
        uint32_t lod;
        bool secondSlotCasts;
    };
    const Case cases[] = {
        {200.0f, 2, 0, true},    // near: full detail, the second kind casts
        {400.0f, 1, 1, true},    // past the switch: the lower detail; one slot still casts the second kind
        {400.0f, 0, 1, false},   // no slots in use: no shadow
        {11000.0f, 2, 1, false}, // shadows faded out by distance
    };
    for (const Case& c : cases) {
        pebble->setDistanceToCamera(c.distance);
        MeshRenderProxy proxy;
        proxy.frameCounter = 77;
        const uint32_t before = proxy.hierarchiesDrawn;
        pebble->renderUpdateWS(0.1f, proxy, c.slots);
        const MeshRenderWorkspace& ws = pebble->getRenderWorkspace();
        EXPECT_EQ(proxy.hierarchiesDrawn, before + 1) << c.distance;
        EXPECT_EQ(proxy.lastRoot.GetRow(3), vector3(100, -50, 7)) << "the transform's row 3 is the position";
        EXPECT_EQ(proxy.lastRoot.GetRow(0), vector3(1, 0, 0)) << "unturned";
        EXPECT_EQ(proxy.lastLod, c.lod) << c.distance;
        EXPECT_EQ(ws.lod, c.lod) << c.distance;
        EXPECT_EQ(proxy.currentWorkspace, &ws);
        EXPECT_EQ(ws.alpha, 1.0f);
        EXPECT_EQ(ws.fade, 1.0f);
        EXPECT_EQ(ws.markers[0].index, -1) << "no highlight";
        EXPECT_EQ(ws.depth, c.distance);
        EXPECT_EQ(ws.distance, c.distance);
        EXPECT_EQ(ws.subviewMask, 3u);
        EXPECT_EQ(ws.nearestCamera, 5);
        EXPECT_EQ(ws.shadows[0].on(), false) << "pebbles never cast the first kind";
        EXPECT_EQ(ws.shadows[1].on(), c.secondSlotCasts) << c.distance << " slots " << c.slots;
        EXPECT_EQ(pebble->getLastRenderedFrame(), 77u);
    }
    // render(camera, proxy) adds nothing.
    MeshRenderProxy proxy;
    pebble->render(nullptr, proxy);
    EXPECT_EQ(proxy.hierarchiesDrawn, 0u);
}

TEST(PebbleDrawing, LightsOfTheKindsSecondThirdAndRestFromTheFirstEightActive)
{
    World world;
    PebbleType();
    Pebble* pebble = SpawnPebble("kit_pebble", vector3(0, 0, 0));
    ASSERT_NE(pebble, nullptr);
    ASSERT_TRUE(LightManager::startup());
    struct Case {
        int lights;
        int taken;
    };
    // The best light (the first active one) is never a pebble's; the second and third are, and
    // the fourth to the eighth (eight caps the positions taken, not the lights kept).
    const Case cases[] = {{0, 0}, {1, 0}, {3, 2}, {5, 4}, {8, 7}, {9, 7}, {14, 7}};
    for (const Case& c : cases) {
        LightManager::i()->resetLights();
        for (int i = 0; i < c.lights; ++i)
            LightManager::i()->createPointLight("kit_light");
        pebble->renderUpdateWS_Lights(nullptr, 0);
        EXPECT_EQ(pebble->getRenderWorkspace().lightCount, c.taken) << c.lights << " lights";
        EXPECT_EQ(pebble->getRenderWorkspace().beamCount, 0);
    }
    // A beam (start, direction, colour, end and width) through the pebble is gathered; one far off
    // is not.
    LightManager::i()->resetLights();
    const vector4 beams[8] = {
        vector4(-50, 0, 0, 100), vector4(1, 0, 0, 0.1f), vector4(1, 0.5f, 0, 1), vector4(50, 0, 0, 10),
        vector4(-50, 900, 0, 100), vector4(1, 0, 0, 0.1f), vector4(1, 0.5f, 0, 1), vector4(50, 900, 0, 10),
    };
    pebble->renderUpdateWS_Lights(const_cast<vector4*>(beams), 2);
    EXPECT_EQ(pebble->getRenderWorkspace().beamCount, 1);
    LightManager::shutdown();
}

TEST(PebbleDrawing, TheShipPassDrawsThePebblesWhoseMeshIsInRange)
{
    World world;
    PebbleType();
    Viewer* previous = g_pViewer;
    Viewer viewer;
    g_pViewer = &viewer;
    Selection& list = viewer.getRenderListType(EntType::Pebble);
    struct Case {
        float distance;
        bool culled;
        bool drawn;
    };
    const Case cases[] = {{300.0f, false, true}, {700.0f, false, true}, {3000.0f, false, false}, {300.0f, true, false}};
    std::vector<Pebble*> pebbles;
    for (const Case& c : cases) {
        Pebble* pebble = SpawnPebble("kit_pebble", vector3(c.distance, 0, 0));
        ASSERT_NE(pebble, nullptr);
        pebble->setDistanceToCamera(c.distance);
        pebble->setLocalFlag(Ent::LF_OutOfView, c.culled);
        pebble->setViewMask(c.culled ? 0u : 1u);
        pebble->setLastRenderedFrame(0xFFFFFFFFu);
        list.push_back(pebble);
        pebbles.push_back(pebble);
    }
    renderShips();
    EXPECT_EQ(renderShipsStats().pebbles, 2);
    for (size_t i = 0; i < pebbles.size(); ++i)
        EXPECT_EQ(pebbles[i]->getLastRenderedFrame() == renderShipsProxy().frameCounter, cases[i].drawn)
            << cases[i].distance << " culled " << cases[i].culled;
    list.clear();
    g_pViewer = previous;
}
