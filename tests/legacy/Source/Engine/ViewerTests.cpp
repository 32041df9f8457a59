// The legacy viewer's render lists over a universe of the legacy simulation kit, seen by one orbit
// camera looking at the origin: with the fog of war off every object is listed and only the
// frustum decides the culled flag; with it on an object is listed as the local player sees it, a
// fading one stays, a subsystem follows its ship; a deleted object leaves the lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_viewer {
namespace {

using SimKit::KitBody;
using SimKit::KitHull;

// The camera's eye lies 1000 from the origin; a point this far beyond the eye, away from the
// origin, lies behind it.
constexpr float kBehind = 5000.0f;

// A universe of two players (the local one is player 0), a ship type CARRIER with one system
// hardpoint fitted with a POD, the kit's statics, an orbit camera on the origin and the viewer
// over it, with the camera's hooks installed and the fog of war's switch made.
class LegacyViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        staticClose();
        ASSERT_TRUE(m_definitions.ready() && GameEventSys::Initialize() && Qv2Identify::Initialize());
        SubSystemModelKit::SubSystemType(m_definitions, "POD", "s.maxhealth = 100 s.type = \"System\" s.visible = 1");
        SubSystemModelKit::CarrierType(m_definitions, "CARRIER", "\"System\", \"Generic\", \"Damageable\", \"Pod\"");
        m_world = std::make_unique<SimKit::World>(2);
        m_world->u().setCurrentPlayerIndex(0);
        SimKit::kitMeshStatic(EntType::Asteroid, "rock");
        SimKit::kitMeshStatic(EntType::Ship, "hull");
        SimKit::kitStatic(EntType::Asteroid, "grit");
        SimKit::kitStatic(EntType::Pebble, "pebble");
        SimKit::kitStatic(EntType::Asteroid, "beacon")->alwaysInRenderList = true;

        m_camera.setMinDistance(1.0f);
        m_camera.setMaxDistance(100000.0f);
        m_camera.setTarget(vector3::zero);
        m_camera.setDistance(1000.0f);
        m_camera.setDeclination(30.0f);
        m_camera.update();
        installCameraHooks();
        ASSERT_TRUE(FogOfWarVis::Startup());
        ASSERT_TRUE(viewStartup());
        g_pViewer->m_camera = &m_camera;
        g_pViewer->m_player = m_world->u().getPlayer(0);
        g_pCameraDistanceTask->m_camera = &m_camera;
    }
    void TearDown() override
    {
        delete m_ship;
        viewShutdown();
        FogOfWarVis::Shutdown();
        SimHooks::camera() = SimHooks::Camera();
        m_world.reset();
        staticClose();
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    // Filed awake at the point.
    template <class T>
    T* add(T* ent, const vector3& at)
    {
        return SimKit::file(ent, at);
    }
    // A point behind the camera's eye.
    vector3 behindTheEye() const
    {
        const vector3 eye = m_camera.getPosition();
        return eye + eye * (kBehind / eye.length());
    }
    // A CARRIER of player 0 at the origin, awake, with its POD filed awake too (the hardpoint
    // owns and deletes the pod).
    SubSystem* addCarrier()
    {
        m_ship = new Ship("CARRIER", m_world->u().getPlayer(0));
        m_ship->entVisInit();
        add(m_ship, vector3::zero);
        const std::vector<HardPoint*>& points = m_ship->getHardPointManager().getHardPoints();
        SubSystem* pod = points.empty() ? nullptr : points[0]->getSubSystem();
        if (pod != nullptr)
            m_world->u().addAwakeEnt(pod);
        return pod;
    }
    static void Sees(Ent* ent, uint8_t level) { ent->getVisibility().setLevel(0, level); }
    static bool Culled(const Ent* ent) { return ent->isLocalFlagSet(Ent::LF_OutOfView); }
    static bool Listed(const Ent* ent)
    {
        const bool flag = ent->isInRenderList();
        // The flag, the overall list and the type's list agree.
        EXPECT_EQ(g_pViewer->renderlist.has(ent), flag);
        EXPECT_EQ(g_pViewer->getRenderListType(ent->getEntType()).has(ent), flag);
        return flag;
    }
    void run() { g_pViewer->taskFunction(0.1f); }
    void fog(bool on) { FogOfWarVis::Instance()->m_enabled = on; }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    std::unique_ptr<SimKit::World> m_world;
    // The game camera, as the camera command drives it: its update builds its frustum.
    CameraQV m_camera;
    Ship* m_ship = nullptr;
};

TEST_F(LegacyViewer, WithTheFogOfWarOffEveryObjectIsListedAndOnlyTheFrustumCullsIt)
{
    fog(false);
    struct Case {
        const char* what;
        Ent* ent;
        bool behind;
    };
    KitHull* faded = add(new KitHull(EntType::Asteroid, "rock", nullptr), vector3::zero);
    faded->setMeshAlpha(0.0f);
    const Case cases[] = {
        {"a mesh object at the target", add(new KitHull(EntType::Asteroid, "rock", nullptr), vector3::zero), false},
        {"a mesh object behind the eye", add(new KitHull(EntType::Asteroid, "rock", nullptr), behindTheEye()), true},
        {"a faded-out mesh object", faded, false},
        {"an unseen ship", add(new KitHull(EntType::Ship, "hull", nullptr), vector3(50.0f, 0.0f, 0.0f)), false},
        {"an object without a mesh behind the eye", add(new KitBody(EntType::Asteroid, "grit"), behindTheEye()), true},
        {"a pebble", add(new KitBody(EntType::Pebble, "pebble"), vector3(0.0f, 0.0f, 30.0f)), false},
    };
    // Nobody sees anything: the fog being off, it does not matter.
    run();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Listed(c.ent));
        EXPECT_EQ(Culled(c.ent), c.behind);
    }
    uint32_t added = 0, removed = 0;
    g_pViewer->getUpdateStats(&added, &removed);
    EXPECT_EQ(added, 6u);
    EXPECT_EQ(removed, 0u);
    EXPECT_EQ(g_pViewer->renderlist.count(), 6u);

    // Moved across the frustum's edge, the flag follows both ways; listed already, none is added.
    cases[0].ent->setPosition(behindTheEye());
    cases[1].ent->setPosition(vector3::zero);
    for (const Case& c : cases)
        c.ent->UpdateBoundingVolumes();
    run();
    EXPECT_TRUE(Culled(cases[0].ent));
    EXPECT_FALSE(Culled(cases[1].ent));
    g_pViewer->getUpdateStats(&added, &removed);
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(removed, 0u);
}

TEST_F(LegacyViewer, AnObjectsScaleForDistanceGrowsTheSphereTheFrustumTests)
{
    fog(false);
    // Scaled by 0.1 of its camera distance at any distance: 5000 behind the eye, its sphere of 20
    // grows to 20 x 501, which reaches past the eye into the view.
    EntStatic* big = SimKit::kitMeshStatic(EntType::Asteroid, "big");
    big->dscl = 0.1f;
    big->dsclRange = 1.0e6f;
    big->dsclFarRange = 2.0e6f;
    KitHull* plain = add(new KitHull(EntType::Asteroid, "rock", nullptr), behindTheEye());
    KitHull* grown = add(new KitHull(EntType::Asteroid, "big", nullptr), behindTheEye());
    g_pCameraDistanceTask->taskFunction(0.1f);
    EXPECT_NEAR(grown->getDistanceToCamera(), kBehind, 1.0f);
    run();
    EXPECT_NEAR(grown->getCurrentDscl(), 0.1f * kBehind, 0.1f);
    EXPECT_EQ(plain->getCurrentDscl(), 0.0f);
    EXPECT_TRUE(Culled(plain));
    EXPECT_FALSE(Culled(grown));
}

TEST_F(LegacyViewer, WithTheFogOfWarOnAnObjectIsListedAsTheLocalPlayerSeesIt)
{
    fog(true);
    EntStatic* grit = SimKit::kitStatic(EntType::Asteroid, "grit");
    struct Case {
        const char* what;
        uint8_t level;
        bool shownWhenDetected;
        const char* type;
        bool listed;
    };
    const Case cases[] = {
        {"unseen", 0, false, "grit", false},
        {"detected, its type not shown so", 1, false, "grit", false},
        {"detected, its type shown so", 1, true, "grit", true},
        {"seen", 2, false, "grit", true},
        {"unseen, its type always drawn", 0, false, "beacon", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grit->visibleInSecondary = c.shownWhenDetected;
        KitBody* rock = add(new KitBody(EntType::Asteroid, c.type), vector3::zero);
        Sees(rock, c.level);
        run();
        EXPECT_EQ(Listed(rock), c.listed);
        // Another player's sight does not count.
        Sees(rock, 0);
        rock->getVisibility().setLevel(1, 2);
        run();
        EXPECT_EQ(Listed(rock), std::string(c.type) == "beacon");
        delete rock;
    }
}

TEST_F(LegacyViewer, AFadingShipStaysListedUntilItHasFadedOut)
{
    fog(true);
    KitHull* ship = add(new KitHull(EntType::Ship, "hull", m_world->u().getPlayer(1)), vector3::zero);
    struct Step {
        uint8_t level;
        float alpha;
        bool listed;
        uint32_t added, removed;
        const char* what;
    };
    const Step steps[] = {
        {2, 1.0f, true, 1, 0, "seen"},
        {0, 0.6f, true, 0, 0, "out of sight, fading"},
        {0, 0.01f, true, 0, 0, "nearly gone"},
        {0, 0.0f, false, 0, 1, "faded out"},
        {0, 0.0f, false, 0, 0, "still out of sight"},
        {0, 0.3f, true, 1, 0, "fading in"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Sees(ship, s.level);
        ship->setMeshAlpha(s.alpha);
        run();
        EXPECT_EQ(Listed(ship), s.listed);
        uint32_t added = 0, removed = 0;
        g_pViewer->getUpdateStats(&added, &removed);
        EXPECT_EQ(added, s.added);
        EXPECT_EQ(removed, s.removed);
        EXPECT_EQ(g_pViewer->m_removedFromRenderList.has(ship), s.removed == 1) << "left in this run";
    }
}

TEST_F(LegacyViewer, ASubSystemThePlayerCannotSeeIsListedWhileItsShipIs)
{
    fog(true);
    SubSystem* pod = addCarrier();
    ASSERT_NE(pod, nullptr);
    ASSERT_EQ(pod->getShip(), m_ship);
    // Faded out itself, the pod is drawn only through its ship; what the player sees of it is its
    // ship's record.
    pod->setMeshAlpha(0.0f);
    struct Step {
        uint8_t level;
        float shipAlpha;
        bool listed;
        const char* what;
    };
    const Step steps[] = {
        {2, 1.0f, true, "the ship seen"},
        {0, 0.5f, true, "the ship out of sight, fading"},
        {0, 0.0f, false, "the ship faded out"},
        {0, 0.2f, true, "the ship fading in"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Sees(m_ship, s.level);
        EXPECT_EQ(pod->getVisibility().getLevel(0), s.level);
        m_ship->setMeshAlpha(s.shipAlpha);
        run();
        EXPECT_EQ(Listed(m_ship), s.listed);
        EXPECT_EQ(Listed(pod), s.listed);
    }
}

TEST_F(LegacyViewer, ADeletedObjectLeavesTheListsAndTheObjectsThatLeftThem)
{
    fog(true);
    KitHull* kept = add(new KitHull(EntType::Asteroid, "rock", nullptr), vector3::zero);
    KitHull* shown = add(new KitHull(EntType::Asteroid, "rock", nullptr), vector3::zero);
    KitHull* gone = add(new KitHull(EntType::Asteroid, "rock", nullptr), vector3::zero);
    run();
    ASSERT_EQ(g_pViewer->renderlist.count(), 3u);
    gone->setMeshAlpha(0.0f);
    run();
    ASSERT_TRUE(g_pViewer->m_removedFromRenderList.has(gone));
    delete gone;
    delete shown;
    EXPECT_EQ(g_pViewer->renderlist.count(), 1u);
    EXPECT_TRUE(g_pViewer->renderlist.has(kept));
    EXPECT_EQ(g_pViewer->getRenderListType(EntType::Asteroid).count(), 1u);
    EXPECT_TRUE(g_pViewer->m_removedFromRenderList.empty());
    run();
    EXPECT_TRUE(Listed(kept));
}

TEST_F(LegacyViewer, WithoutACameraNothingIsListedAndTheCountsStartAtZero)
{
    fog(false);
    KitHull* rock = add(new KitHull(EntType::Asteroid, "rock", nullptr), vector3::zero);
    g_pViewer->m_camera = nullptr;
    run();
    EXPECT_FALSE(Listed(rock));
    uint32_t added = 1, removed = 1;
    g_pViewer->getUpdateStats(&added, &removed);
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(removed, 0u);
}

}  // namespace
}  // namespace legacy_viewer
