// The render lists: placement in the sub-views (tables of inside, straddling, behind the camera
// and two sub-views), the per-type and removed lists, the off-screen flag, fog of war, camera
// distances, the camera dump, and saving with the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Camera/Camera.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

using namespace CameraKit;

namespace {

// Two views 1000 from the origin, A looking down -z from (0, 0, 1000), B up +z from (0, 0, -1000),
// each seeing 30 degrees to every side: at z = 0 both frustums reach x = +-577.35. Ships have the
// radius 13 and no near-plane scale.
struct Placement {
    const char* name;
    vector3 at;
    int views;  // 1: A only, 2: A and B
    uint32_t mask;
    uint32_t nearest;
    bool offScreen;
};

const Placement kPlacements[] = {
    {"centre, one view", {0.0f, 0.0f, 0.0f}, 1, 1, 0, false},
    {"in front, one view", {0.0f, 0.0f, -500.0f}, 1, 1, 0, false},
    {"behind the camera", {0.0f, 0.0f, 1500.0f}, 1, 0, 0, true},
    {"straddling the right edge", {587.0f, 0.0f, 0.0f}, 1, 1, 0, false},
    {"just beyond the right edge", {600.0f, 0.0f, 0.0f}, 1, 0, 0, true},
    {"above the top edge", {0.0f, 600.0f, 0.0f}, 1, 0, 0, true},
    {"centre, two views (a tie goes to the first)", {0.0f, 0.0f, 0.0f}, 2, 3, 0, false},
    {"nearer A", {0.0f, 0.0f, 500.0f}, 2, 3, 0, false},
    {"nearer B", {0.0f, 0.0f, -500.0f}, 2, 3, 1, false},
    {"behind A, seen by B", {0.0f, 0.0f, 1500.0f}, 2, 2, 0, false},
    {"behind B, seen by A", {0.0f, 0.0f, -1500.0f}, 2, 1, 1, false},
    {"straddling both edges", {587.0f, 0.0f, 0.0f}, 2, 3, 0, false},
    {"outside both", {600.0f, 0.0f, 0.0f}, 2, 0, 0, true},
};

}  // namespace

TEST_F(CameraGame, PlacementInTheSubviews)
{
    const CameraInfo a = RecordLookingAtOrigin(0.0f, 1000.0f);
    const CameraInfo b = RecordLookingAtOrigin(180.0f, 1000.0f);
    int offScreen = 0, onScreen = 0;
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        if (p.views == 1)
            SetSubviews({a});
        else
            SetSubviews({a, b});
        KitShip* s = ship(1, p.at);
        s->setLocalFlag(Ent::LF_OutOfView, !p.offScreen);
        Viewer::placeInSubviews(s, true);
        EXPECT_EQ(s->getViewMask() & 0xFFFFFFu, p.mask);
        EXPECT_EQ(s->getViewMask() >> 24, p.nearest);
        EXPECT_EQ(s->isLocalFlagSet(Ent::LF_OutOfView), p.offScreen);
        EXPECT_EQ(s->getCurrentDscl(), 0.0f);
        (p.offScreen ? offScreen : onScreen) += 1;
    }
    EXPECT_GT(offScreen, 3);
    EXPECT_GT(onScreen, 6);
}

// The near-plane-of-interest scale comes from the object's type and its distance to the camera:
// the type's near factor up to its near range, its far factor beyond its far range, linear
// between, times the depth in front of the nearest view (never below 0). The view A of the table
// above looks down -z from (0, 0, 1000); the type scales by 0.001 up to 1000, by 0.0005 beyond
// 3000. The frustums test the sphere grown by the scale.
TEST_F(CameraGame, TheScaleComesFromTheMeshObject)
{
    EntStatic* type = SimKit::plainRecord(EntType::Ship, "kit_scaled_ship", 600.0f, vector3(3.0f, 4.0f, 12.0f));
    type->dscl = 0.001f;
    type->dsclRange = 1000.0f;
    type->dsclFar = 0.0005f;
    type->dsclFarRange = 3000.0f;
    SetSubviews({RecordLookingAtOrigin(0.0f, 1000.0f)});
    struct Case {
        const char* name;
        vector3 at;
        float distance;  // to the camera's eye
        float dscl;      // worked by hand: factor × depth
        uint32_t mask;
    };
    const Case cases[] = {
        {"near: the near factor", {0.0f, 0.0f, 500.0f}, 500.0f, 0.001f * 500.0f, 1},
        {"at the near range", {0.0f, 0.0f, 0.0f}, 1000.0f, 0.001f * 1000.0f, 1},
        {"half way: half of each factor", {0.0f, 0.0f, -1000.0f}, 2000.0f, 0.00075f * 2000.0f, 1},
        {"far: the far factor", {0.0f, 0.0f, -3000.0f}, 4000.0f, 0.0005f * 4000.0f, 1},
        {"behind the eye: no scale", {0.0f, 0.0f, 1500.0f}, 500.0f, 0.0f, 0},
        // 19.6 beyond the right edge: its radius 13 misses, doubled to 26 it reaches in.
        {"just beyond the edge, drawn at twice its size", {600.0f, 0.0f, 0.0f}, 1000.0f, 1.0f, 1},
    };
    std::vector<KitShip*> ships;
    for (const Case& c : cases) {
        KitShip* s = SimKit::file(new KitShip("kit_scaled_ship", universe->getPlayer(1)), c.at);
        ASSERT_NE(s, nullptr);
        s->setDistanceToCamera(c.distance);
        ships.push_back(s);
    }
    g_pViewer->taskFunction(0.05f);
    int scaled = 0;
    for (size_t i = 0; i < ships.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(ships[i]->getCurrentDscl(), cases[i].dscl, 1e-4f);
        EXPECT_EQ(ships[i]->getViewMask() & 0xFFFFFFu, cases[i].mask);
        scaled += ships[i]->getCurrentDscl() > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(scaled, 5);
    // The option off: no object is scaled.
    g_bUseNLips = false;
    g_pViewer->taskFunction(0.05f);
    g_bUseNLips = true;
    for (KitShip* s : ships)
        EXPECT_EQ(s->getCurrentDscl(), 0.0f);
    EXPECT_EQ(ships.back()->getViewMask() & 0xFFFFFFu, 0u) << "at its own size it is off screen";
}

// Under fog of war an object out of sight stays drawn while its model fades out (its visual's
// alpha above 0), and goes once the fade has ended; one in sight is drawn whatever its alpha.
TEST_F(CameraGame, AnObjectOutOfSightIsDrawnWhileItFades)
{
    ASSERT_TRUE(FogOfWarVis::Startup());
    FogOfWarVis::Instance()->m_enabled = true;
    SimKit::plainRecord(EntType::Asteroid, "kit_asteroid", 300.0f, vector3(30.0f, 30.0f, 30.0f));
    SetSubviews({RecordLookingAtOrigin(0.0f, 1000.0f)});
    struct Case {
        const char* name;
        EntType type;
        int level;  // the local player's
        float alpha;
        bool drawn;
    };
    const Case cases[] = {
        {"ship in sight, faded out", EntType::Ship, 2, 0.0f, true},
        {"ship out of sight, fading", EntType::Ship, 0, 0.25f, true},
        {"ship out of sight, faded out", EntType::Ship, 0, 0.0f, false},
        {"asteroid out of sight, fading", EntType::Asteroid, 0, 0.5f, true},
        {"asteroid out of sight, faded out", EntType::Asteroid, 0, 0.0f, false},
    };
    std::vector<Ent*> made;
    for (const Case& c : cases) {
        Ent* ent = c.type == EntType::Ship ? static_cast<Ent*>(ship(1, vector3::zero))
                                           : SimKit::spawnOfType(EntType::Asteroid, vector3(0.0f, 0.0f, -200.0f));
        ASSERT_NE(ent, nullptr) << c.name;
        ent->getVisibility().inherentlyVisible(0, static_cast<VisibilityLevel>(c.level));
        auto* visual = dynamic_cast<RenderModelVis*>(ent->getEntVis());
        ASSERT_NE(visual, nullptr) << c.name;
        // Faded in while fully seen, then the level drops (the visual has not yet seen it) and
        // the renderer's base alpha gives the case's alpha.
        ent->getVisibility().inherentlyVisible(0, VisFull);
        visual->update(Camera(), 0.0f, 2.0f, 0);
        ASSERT_EQ(visual->getAlpha(), 1.0f) << c.name;
        ent->getVisibility().inherentlyVisible(0, static_cast<VisibilityLevel>(c.level));
        visual->setBaseAlpha(c.alpha);
        made.push_back(ent);
    }
    g_pViewer->taskFunction(0.05f);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->isInRenderList(), cases[i].drawn) << cases[i].name;
    // The fade ends: the ship that was fading leaves the lists and is listed as removed.
    dynamic_cast<RenderModelVis*>(made[1]->getEntVis())->setBaseAlpha(0.0f);
    g_pViewer->taskFunction(0.05f);
    EXPECT_FALSE(made[1]->isInRenderList());
    EXPECT_TRUE(g_pViewer->m_removedFromRenderList.has(made[1]));
    FogOfWarVis::Shutdown();
}

// With fog-of-war visuals off every object is drawn and only the frustums decide what is off
// screen; kinds that are never drawn stay off the lists; leaving the lists is listed once.
TEST_F(CameraGame, TheListsPerTypeAndTheRemovedList)
{
    SimKit::plainRecord(EntType::Asteroid, "kit_asteroid", 300.0f, vector3(30.0f, 30.0f, 30.0f));
    SetSubviews({RecordLookingAtOrigin(0.0f, 1000.0f)});
    KitShip* seen = ship(1, vector3(0.0f, 0.0f, 0.0f));
    KitShip* dying = ship(1, vector3(50.0f, 0.0f, 0.0f));
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(0.0f, 0.0f, -200.0f));
    Ent* volume = SimKit::spawnOfType(EntType::Volume, vector3::zero);
    Ent* weapon = SimKit::spawnOfType(EntType::Weapon, vector3::zero);
    // The viewer's own run, on the records above (no sub-view update in between).
    g_pViewer->taskFunction(0.05f);
    Viewer& v = *g_pViewer;
    EXPECT_EQ(v.numAddedToRenderList, 3);
    EXPECT_EQ(v.renderlist.count(), 3u);
    EXPECT_TRUE(v.getRenderListType(EntType::Ship).has(seen));
    EXPECT_TRUE(v.getRenderListType(EntType::Ship).has(dying));
    EXPECT_TRUE(v.getRenderListType(EntType::Asteroid).has(rock));
    EXPECT_FALSE(volume->isInRenderList());
    EXPECT_FALSE(weapon->isInRenderList());
    EXPECT_TRUE(v.renderlist.isFlagSet(SF_Marked));
    for (Ent* ent : v.renderlist)
        EXPECT_FALSE(ent->isLocalFlagSet(Ent::LF_OutOfView));

    // A steady scene changes nothing.
    g_pViewer->taskFunction(0.05f);
    EXPECT_EQ(v.numAddedToRenderList, 0);
    EXPECT_EQ(v.numRemovedFromRenderList, 0);
    EXPECT_EQ(v.renderlist.count(), 3u);

    // Withdrawn between runs: off the lists, counted nowhere, not listed as removed; the next
    // run puts it back.
    v.removeFromRenderList(seen);
    EXPECT_FALSE(seen->isInRenderList());
    EXPECT_FALSE(v.renderlist.has(seen));
    EXPECT_TRUE(v.m_removedFromRenderList.empty());
    g_pViewer->taskFunction(0.05f);
    EXPECT_EQ(v.numAddedToRenderList, 1);
    EXPECT_TRUE(v.getRenderListType(EntType::Ship).has(seen));

    // A ship that dies becomes a zombie: it drops from the lists with its flag, is drawn from the
    // zombie list while it waits, never appears as removed, and is gone with its deletion.
    dying->kill();
    world.tick();
    ASSERT_TRUE(dying->isZombie());
    EXPECT_FALSE(dying->isInRenderList()) << "flag and lists agree";
    g_pViewer->taskFunction(0.05f);
    EXPECT_TRUE(v.renderlist.has(dying));
    EXPECT_TRUE(v.m_removedFromRenderList.empty());
    world.tick();
    g_pViewer->taskFunction(0.05f);
    EXPECT_EQ(v.renderlist.count(), 2u);
    for (Ent* ent : v.renderlist)
        EXPECT_TRUE(ent->isInRenderList());
}

TEST_F(CameraGame, FogOfWarDecidesWhatIsDrawn)
{
    ASSERT_TRUE(FogOfWarVis::Startup());
    FogOfWarVis::Instance()->m_enabled = true;
    SimKit::plainRecord(EntType::WeaponFire, "kit_fire", 1.0f, vector3(1.0f, 1.0f, 1.0f));
    EntStatic* sensed = SimKit::plainRecord(EntType::WeaponFire, "kit_sensed_fire", 1.0f, vector3(1.0f, 1.0f, 1.0f));
    sensed->visibleInSecondary = true;
    EntStatic* always = SimKit::plainRecord(EntType::WeaponFire, "kit_always_fire", 1.0f, vector3(1.0f, 1.0f, 1.0f));
    always->alwaysInRenderList = true;
    struct Case {
        const char* name;
        const char* type;
        int level;  // the local player's level, -1: left as made
        bool drawn;
    };
    const Case cases[] = {
        {"seen", "kit_fire", 2, true},
        {"sensors only", "kit_fire", 1, false},
        {"sensors only, sensor-visible type", "kit_sensed_fire", 1, true},
        {"unseen", "kit_fire", 0, false},
        {"unseen, always drawn", "kit_always_fire", 0, true},
    };
    std::vector<Ent*> made;
    for (const Case& c : cases) {
        Ent* fire = SimKit::file(new SimKit::KitWeaponFire(c.type, 0, 1), vector3::zero);
        // Weapon fire starts seen by every player: each case sets the local player's level alone.
        fire->getVisibility().clearAll();
        if (c.level >= 0)
            fire->getVisibility().inherentlyVisible(0, static_cast<VisibilityLevel>(c.level));
        made.push_back(fire);
    }
    // A drawn weapon fire has its detail value worked out (0 for these types, which give no detail).
    for (Ent* fire : made)
        fire->setCurrentDscl(-1.0f);
    g_pViewer->taskFunction(0.05f);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->isInRenderList(), cases[i].drawn) << cases[i].name;
        EXPECT_EQ(made[i]->getCurrentDscl(), cases[i].drawn ? 0.0f : -1.0f) << cases[i].name;
    }

    // Fog visuals off: everything is drawn.
    FogOfWarVis::Instance()->m_enabled = false;
    g_pViewer->taskFunction(0.05f);
    for (Ent* fire : made)
        EXPECT_TRUE(fire->isInRenderList());
    FogOfWarVis::Shutdown();
}

TEST_F(CameraGame, CameraDistancesAreTakenFromTheEye)
{
    KitShip* at = ship(1, vector3(0.0f, 0.0f, 0.0f));
    KitShip* off = ship(1, vector3(300.0f, 0.0f, 600.0f));
    camera().focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 1000.0f), false, true);
    camera().getCamera().update();
    g_pCameraDistanceTask->taskFunction(0.05f);
    EXPECT_NEAR(at->getDistanceToCamera(), 1000.0f, 1e-2f);
    EXPECT_NEAR(off->getDistanceToCamera(), 500.0f, 1e-2f);
}

TEST_F(CameraGame, TheCameraDumpIsWrittenOnceOnRequest)
{
    // (The test program gives the next test back its working folder.)
    QvTest::TempDir folder;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    ship(1, vector3::zero);
    camera().focusOnPointGivenEye(vector3(1.0f, 2.0f, 3.0f), vector3(1.0f, 2.0f, 1003.0f), false, true);
    camera().getCamera().update();
    g_bOutputCameraInformation = true;
    g_pViewer->taskFunction(0.05f);
    EXPECT_FALSE(g_bOutputCameraInformation);
    std::ifstream in("QV2_CameraPos.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "-Camera_Eye=1.000000,2.000000,1003.000000\n-Camera_Target=1.000000,2.000000,3.000000\n");
    std::remove("QV2_CameraPos.txt");
    g_pViewer->taskFunction(0.05f);
    EXPECT_FALSE(std::ifstream("QV2_CameraPos.txt").good()) << "once per request";
}

// The render lists are saved with the game (full saves only) and come back with every object's
// flag agreeing with them.
TEST(ViewerSaveTest, TheListsRoundTripThroughASavedGame)
{
    SimKit::Diagnostics diagnostics;
    SimKit::GameApp app(2);
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_NE(g_pViewer, nullptr);
    ASSERT_NE(g_pCameraCommand, nullptr);
    SimKit::plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(3.0f, 4.0f, 12.0f));
    SimKit::spawnShip(0, vector3(0.0f, 0.0f, 0.0f));
    SimKit::spawnShip(1, vector3(100.0f, 0.0f, 0.0f));
    SimKit::spawnShip(1, vector3(200.0f, 0.0f, 0.0f));
    app.frame();
    g_pViewer->taskFunction(0.05f);
    std::vector<uint32_t> ids;
    for (Ent* ent : g_pViewer->renderlist)
        ids.push_back(ent->getID());
    ASSERT_EQ(ids.size(), 3u);
    const int32_t added = g_pViewer->numAddedToRenderList;

    SaveGameData deterministic(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    ASSERT_TRUE(viewSave(&deterministic, SaveType_Deterministic));
    EXPECT_EQ(deterministic.getStream()->length(), 0u);

    const std::string save = SimKit::saveRunningGame(SaveType_Full);
    ASSERT_FALSE(save.empty());
    EXPECT_NE(save.find("renderListType"), std::string::npos);
    GameObj::Instance()->requestExit();
    GameObj::Instance()->ExitGame();
    EXPECT_EQ(g_pViewer, nullptr);
    EXPECT_EQ(g_pCameraCommand, nullptr);

    ASSERT_TRUE(SimKit::loadGame(save));
    ASSERT_NE(g_pViewer, nullptr);
    ASSERT_NE(g_pCameraDistanceTask, nullptr);
    EXPECT_EQ(g_pViewer->m_camera, g_pCameraCommand->getOrbitCamera());
    std::vector<uint32_t> back;
    for (Ent* ent : g_pViewer->renderlist) {
        back.push_back(ent->getID());
        EXPECT_TRUE(ent->isInRenderList());
    }
    EXPECT_EQ(back, ids);
    EXPECT_EQ(g_pViewer->getRenderListType(EntType::Ship).count(), 3u);
    EXPECT_EQ(g_pViewer->numAddedToRenderList, added);
    GameObj::Instance()->requestExit();
    GameObj::Instance()->ExitGame();

    // A save cut inside the viewer's chunks (its checksum made to match) does not load, and leaves
    // no game behind.
    diagnostics.clear();
    const size_t cut = save.find("renderListType");
    ASSERT_NE(cut, std::string::npos);
    QvTest::FatalReportsExpected expected;
    EXPECT_FALSE(SimKit::loadGame(SimKit::resealed(save.substr(0, cut + 20))));
    EXPECT_EQ(universe, nullptr);
    EXPECT_EQ(g_pViewer, nullptr);
}

// A ship another player has taken (captured or salvaged) leaves the render lists and the local
// selection; the other selected ship stays selected and drawn.
TEST_F(CameraGame, ATakenShipLeavesTheRenderListsAndTheSelection)
{
    KitShip* taken = ship(1, vector3(0.0f, 0.0f, 0.0f));
    KitShip* kept = ship(1, vector3(50.0f, 0.0f, 0.0f));
    drawFrame(0.05f);
    ASSERT_TRUE(taken->isInRenderList());
    ASSERT_TRUE(kept->isInRenderList());
    MainUIImpl& ui = *MainUIImpl::i();
    ui.reset();
    ui.m_selector.addToSelected(taken);
    ui.m_selector.addToSelected(kept);

    SimHooks::interface().shipTaken(taken);
    EXPECT_FALSE(taken->isInRenderList());
    EXPECT_FALSE(g_pViewer->renderlist.has(taken));
    EXPECT_FALSE(g_pViewer->getRenderListType(EntType::Ship).has(taken));
    EXPECT_FALSE(ui.m_selector.getSelected().has(taken));
    EXPECT_TRUE(ui.m_selector.getSelected().has(kept));
    EXPECT_TRUE(kept->isInRenderList());

    // Told again (already out of both), nothing changes.
    SimHooks::interface().shipTaken(taken);
    EXPECT_EQ(ui.m_selector.getSelected().count(), 1u);
    EXPECT_TRUE(g_pViewer->renderlist.has(kept));
    ui.reset();
}
