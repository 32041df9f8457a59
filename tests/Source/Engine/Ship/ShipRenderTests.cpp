// The ship's drawing hooks over kit ships (box models of half extents 20, 10, 40 about their
// origin): the clip planes of the hyperspace window, of a held salvage-capture prize and of a
// carrier's door, worked by hand; the navigation lights' power through a jump; the frame record a
// transparent ship leaves alone; dots and highlights by the owner's relation to the current
// player; the engine glow sent to the shaders once per change. The renderer is a stand-in that
// records what it is asked to draw; the window's tuning is read from a file the test writes.
#include <gtest/gtest.h>

#include "Source/Render/FxGL/FXRecordStyle.h"
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTypes.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/VisualKit.h"
#include "Source/Camera/Camera.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// A yaw of 90 degrees: the ship's side is -z, its up y and its forward +x.
const matrix3 kYawed(0, 0, -1, 0, 1, 0, 1, 0, 0);

void ExpectPlane(const vector4& plane, const vector4& expected, const char* what)
{
    EXPECT_NEAR(plane.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(plane.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(plane.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(plane.w, expected.w, 1e-3f) << what;
}

class ShipRenderTest : public ::testing::Test, private SimKit::WithView {
protected:
    ShipRenderTest() : world(3) {}
    void SetUp() override
    {
        SensorsManager::setEnabled(false);
        MainUI::i()->setHighlighting(false);
        ASSERT_EQ(HyperspaceEffectSettings::Instance(), nullptr) << "the defaults serve";
    }
    void TearDown() override { MainUI::i()->setHighlighting(false); }

    // A ship of the player in a squadron of its own, drawn at the pose.
    Ship* Spawn(int32_t player, const vector3& at, const matrix3& orientation = matrix3::ident)
    {
        Ship* ship = SimKit::spawnShip(player, at);
        Place(ship, at, orientation);
        return ship;
    }
    static void Place(Ship* ship, const vector3& at, const matrix3& orientation)
    {
        ship->setTransform(at, orientation);
        ship->getInterpolData().resetTransform(at, orientation);
    }
    static ShipVis* Vis(Ship* ship) { return dynamic_cast<ShipVis*>(ship->getEntVis()); }
    // The size (width, height, length) and transform the ship's gate effect was given.
    static vector3 GateSize(Ship* ship)
    {
        const FXRecordObject* gate = FXManager::Instance()->find(Vis(ship)->hyperspace().gate);
        return gate != nullptr ? vector3(gate->scale, gate->height, gate->length) : vector3::zero;
    }
    static matrix4 GateTransform(Ship* ship)
    {
        const FXRecordObject* gate = FXManager::Instance()->find(Vis(ship)->hyperspace().gate);
        return gate != nullptr ? gate->transform : matrix4();
    }
    // The gate's offset along its length, as a fraction of that length (a real gate sweeps it).
    static void SetGateOffset(Ship* ship, float along)
    {
        FXManager::Instance()->ObjectSetOffset(Vis(ship)->hyperspace().gate, vector3(0.0f, 0.0f, along));
    }
    static const MeshRenderWorkspace& WS(const Ship* ship) { return ship->getRenderWorkspace(); }
    // A drawn frame: in view, at `distance` from the camera.
    MeshRenderProxy Proxy(const Ship* ship, float distance)
    {
        MeshRenderProxy proxy;
        proxy.frameCounter = ++frame;
        proxy.cameraPosition = const_cast<Ship*>(ship)->getInterpolData().getInterpolPosition() + vector3(0, 0, -distance);
        return proxy;
    }

    SimKit::Diagnostics diagnostics;
    SimKit::World world;
    uint32_t frame = 0;
};

// The hyperspace window: the box is the model box at half size ((dscl + 1) / 2 of the half
// extents 20, 10, 40 gives 10, 5, 20), the window 1.5 times it across and 1.7 times along; the
// plane faces forward leaving and backward entering, through the box centre, moved against its
// facing by the window's offset, a quarter of the window's length 68: 17; the fade is 1.5 + 0.0001.
// The window's transform is queued while the ships are drawn and applied by the frame's effect
// pass.
TEST_F(ShipRenderTest, TheHyperspaceWindowCutsTheShipByHand)
{
    struct Case {
        const char* what;
        vector3 at;
        matrix3 orientation;
        bool entering;
        vector4 plane;
    };
    const Case cases[] = {
        {"leaving at the origin", vector3(0, 0, 0), matrix3::ident, false, vector4(0, 0, 1, -17)},
        {"entering at the origin", vector3(0, 0, 0), matrix3::ident, true, vector4(0, 0, -1, 17)},
        {"leaving at z 500", vector3(0, 0, 500), matrix3::ident, false, vector4(0, 0, 1, -517)},
        {"entering at z 500", vector3(0, 0, 500), matrix3::ident, true, vector4(0, 0, -1, 517)},
        {"leaving yawed at x 200", vector3(200, 0, 0), kYawed, false, vector4(1, 0, 0, -217)},
        {"entering yawed at x 200", vector3(200, 0, 0), kYawed, true, vector4(-1, 0, 0, 217)},
        {"leaving off the axis", vector3(30, -40, 70), matrix3::ident, false, vector4(0, 0, 1, -87)},
    };
    Ship* ship = Spawn(0, vector3::zero);
    const Collision::OBB local = ship->getStatic()->model->GetLocalOBB();
    ASSERT_EQ(local.Center, vector3::zero);
    ASSERT_EQ(local.Extents, vector3(20, 10, 40));
    ASSERT_TRUE(SimKit::StartGate(Vis(ship)));
    SetGateOffset(ship, 0.25f);
    for (const Case& c : cases) {
        Place(ship, c.at, c.orientation);
        ship->getSquadron()->m_hyperspaceEntering = c.entering;
        ship->getSquadron()->m_hyperspaceProgress = 0.5f;
        const size_t queued = FXManager::DeferredCount();
        ship->renderUpdateWS_Clipping();
        EXPECT_EQ(FXManager::DeferredCount(), queued + 1) << c.what << ": the transform waits for the effect pass";
        ExpectPlane(WS(ship).clipPlane, c.plane, c.what);
        EXPECT_FLOAT_EQ(WS(ship).clipFade, 1.5001f) << c.what;
        const vector3 size = GateSize(ship);
        EXPECT_FLOAT_EQ(size.x, 30.0f) << c.what;
        EXPECT_FLOAT_EQ(size.y, 15.0f) << c.what;
        EXPECT_FLOAT_EQ(size.z, 68.0f) << c.what;
        FXManager::DeferUpdate();
        const matrix4 window = GateTransform(ship);
        EXPECT_EQ(window.GetRow(2), c.orientation.GetRow(2)) << c.what;
        EXPECT_EQ(window.GetRow(3), c.at) << c.what << ": the window sits at the box centre";
    }
    // A near-plane-of-interest scale of 1 doubles the box.
    Place(ship, vector3::zero, matrix3::ident);
    ship->setCurrentDscl(1.0f);
    ship->renderUpdateWS_Clipping();
    EXPECT_FLOAT_EQ(GateSize(ship).x, 60.0f);
    EXPECT_FLOAT_EQ(GateSize(ship).z, 136.0f);
}

// A salvage-capture ship holding its prize: the window grows round the prize's box (in the
// holder's axes) and both are cut alike; the prize latched to its holder copies its plane.
TEST_F(ShipRenderTest, AHeldPrizeGrowsTheWindowAndSharesThePlane)
{
    Ship* holder = Spawn(0, vector3::zero);
    Ship* prize = Spawn(1, vector3(0, 0, 100), kYawed);
    holder->setHeldSalCapShip(prize);
    prize->setLatched(holder->getEntID());
    EXPECT_EQ(prize->getHoldingSalCapShip(), holder);
    EXPECT_EQ(holder->getHoldingSalCapShip(), nullptr);

    // The holder's half box 10, 5, 20; the yawed prize's full box spans x ±40, y ±10, z 80..120
    // (its side along -z carries 20, its forward along x carries 40).
    vector3 min, max;
    holder->calculateHyperspaceBounds(min, max);
    EXPECT_EQ(min, vector3(-40, -10, -20));
    EXPECT_EQ(max, vector3(40, 10, 120));

    ASSERT_TRUE(SimKit::StartGate(Vis(holder)));
    SetGateOffset(holder, 0.25f);
    holder->getSquadron()->m_hyperspaceEntering = false;
    holder->renderUpdateWS_Clipping();
    // Centre z 50: d = -50, moved by a quarter of the window's length 238: -109.5.
    ExpectPlane(WS(holder).clipPlane, vector4(0, 0, 1, -109.5f), "holder");
    EXPECT_FLOAT_EQ(GateSize(holder).x, 120.0f);
    EXPECT_FLOAT_EQ(GateSize(holder).z, 238.0f);
    FXManager::DeferUpdate();
    EXPECT_EQ(GateTransform(holder).GetRow(3), vector3(0, 0, 50)) << "the window sits at the centre of both boxes";
    ExpectPlane(WS(prize).clipPlane, vector4(0, 0, 1, -109.5f), "prize, set by the holder");
    EXPECT_FLOAT_EQ(WS(prize).clipFade, 1.5001f);

    // The prize's own pass copies the holder's values whatever its own state.
    ASSERT_TRUE(SimKit::StartGate(Vis(prize)));
    SetGateOffset(prize, 0.25f);
    prize->renderUpdateWS_Clipping();
    ExpectPlane(WS(prize).clipPlane, vector4(0, 0, 1, -109.5f), "prize's own pass");
    // Released (no longer held), the prize gets its own window: its length 68 runs along x.
    holder->setHeldSalCapShip(nullptr);
    EXPECT_EQ(prize->getHoldingSalCapShip(), nullptr);
    prize->getSquadron()->m_hyperspaceEntering = false;
    prize->renderUpdateWS_Clipping();
    ExpectPlane(WS(prize).clipPlane, vector4(1, 0, 0, -17), "released prize");
}

TEST_F(ShipRenderTest, NothingCutsAShipWithoutWindowOrDoor)
{
    Ship* ship = Spawn(0, vector3(5, 5, 5));
    ship->renderUpdateWS_Clipping();
    ExpectPlane(WS(ship).clipPlane, vector4(0, 0, 0, 10000), "no window");
    EXPECT_EQ(WS(ship).clipFade, -1.0f);

    // A window that has ended: a ship still flagged as jumping out vanishes; full lights.
    ASSERT_TRUE(SimKit::StartGate(Vis(ship)));
    Vis(ship)->stopHyperspaceFX();
    ship->getNavLights()->setPower(0.25f);
    ship->getSquadron()->m_hyperspaceEntering = true;
    struct Case {
        bool flag, entering;
        float alpha;
    };
    const Case cases[] = {{true, true, 0.0f}, {false, true, 0.7f}, {true, false, 0.7f}};
    for (const Case& c : cases) {
        ship->setLocalFlag(Ent::LF_HyperspaceFX, c.flag);
        ship->getSquadron()->m_hyperspaceEntering = c.entering;
        ship->getRenderWorkspace().alpha = 0.7f;
        ship->renderUpdateWS_Clipping();
        EXPECT_EQ(WS(ship).alpha, c.alpha) << c.flag << c.entering;
        EXPECT_EQ(ship->getNavLights()->getPower(), 1.0f);
        ExpectPlane(WS(ship).clipPlane, vector4(0, 0, 0, 10000), "ended window");
    }
    // Without squadron nothing is cut, whatever the visual shows.
    Ship* alone = SimKit::file(new SimKit::KitShip("kit_ship", universe->getPlayer(0)), vector3(50, 0, 0));
    ASSERT_NE(alone, nullptr);
    ASSERT_EQ(alone->getSquadron(), nullptr);
    ASSERT_TRUE(SimKit::StartGate(Vis(alone)));
    alone->renderUpdateWS_Clipping();
    ExpectPlane(WS(alone).clipPlane, vector4(0, 0, 0, 10000), "no squadron");
    EXPECT_EQ(WS(alone).clipFade, -1.0f);
}

// A carrier's door: the plane through the marked point of the path, facing along the path to the
// next point (launching) or the previous one (docking, final stage only), in world space; fade 0.
TEST_F(ShipRenderTest, TheCarriersDoorCutsLaunchingAndDockingShips)
{
    // A carrier type whose hold has one path of three points along its forward axis.
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "door_carrier", 5000.0f, vector3(100, 50, 200)));
    auto* holdData = new ShipHoldStatic();
    DockPathStatic* info = DockPathStatic::create(PathType_Launch, false, "", false, false, false, 0, nullptr);
    for (float z : {0.0f, 100.0f, 200.0f})
        info->addPoint(DockPathPointStatic::create(vector3(0, 0, z), matrix3::ident, false, 100, 0, false, false));
    holdData->m_staticDockPaths.push_back(info);
    type->setShipHoldStatic(holdData);
    Ship* carrier = SimKit::file(new SimKit::KitShip("door_carrier", universe->getPlayer(1)), vector3(1000, 0, 0));
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->getShipHold(), nullptr);
    Ship* fighter = Spawn(0, vector3(1000, 0, 50));
    Squadron* squadron = fighter->getSquadron();

    struct Case {
        const char* what;
        bool launching;
        int32_t dockState;
        int32_t marker;
        bool skip;
        matrix3 carrierAxes;
        vector4 plane;
        float fade;
    };
    const vector4 none(0, 0, 0, 10000);
    const Case cases[] = {
        {"launching at point 1", true, 0, 1, false, matrix3::ident, vector4(0, 0, 1, -100), 0.0f},
        {"launching at point 0", true, 0, 0, false, matrix3::ident, vector4(0, 0, 1, 0), 0.0f},
        {"launching, no next point", true, 0, 2, false, matrix3::ident, none, -1.0f},
        {"launching, no point marked", true, 0, 3, false, matrix3::ident, none, -1.0f},
        {"launching, path not cut", true, 0, 1, true, matrix3::ident, none, -1.0f},
        {"launching from a yawed carrier", true, 0, 1, false, kYawed, vector4(1, 0, 0, -1100), 0.0f},
        {"docking, final stage", false, 12, 1, false, matrix3::ident, vector4(0, 0, -1, 100), 0.0f},
        {"docking, final stage at point 2", false, 12, 2, false, matrix3::ident, vector4(0, 0, -1, 200), 0.0f},
        {"docking, no previous point", false, 12, 0, false, matrix3::ident, none, -1.0f},
        {"docking, earlier stage", false, 11, 1, false, matrix3::ident, none, -1.0f},
        {"docking into a yawed carrier", false, 12, 1, false, kYawed, vector4(-1, 0, 0, 1100), 0.0f},
    };
    for (const Case& c : cases) {
        Place(carrier, vector3(1000, 0, 0), c.carrierAxes);
        info->m_markerIndex = c.marker;
        info->m_skipClipping = c.skip;
        if (c.launching) {
            auto* launch = new LaunchCommand(squadron, carrier->getEntID(), Command::CO_Order, false, 0.0f);
            launch->m_launchPathID = 0;
            squadron->setActiveCommand(launch);
        } else {
            auto* dock = new DockCommand(squadron, carrier->getEntID(), false, Command::CO_Order, false, false, false, 0);
            dock->m_dockPathID = 0;
            dock->m_dockState = c.dockState;
            squadron->setActiveCommand(dock);
        }
        fighter->renderUpdateWS_Clipping();
        ExpectPlane(WS(fighter).clipPlane, c.plane, c.what);
        EXPECT_EQ(WS(fighter).clipFade, c.fade) << c.what;
    }
    // A command without a path, or any other command, leaves the ship whole.
    auto* launch = new LaunchCommand(squadron, carrier->getEntID(), Command::CO_Order, false, 0.0f);
    squadron->setActiveCommand(launch);
    fighter->renderUpdateWS_Clipping();
    ExpectPlane(WS(fighter).clipPlane, none, "no launch path");
    launch->m_launchPathID = 7;
    fighter->renderUpdateWS_Clipping();
    ExpectPlane(WS(fighter).clipPlane, none, "a launch path the hold does not have");
    squadron->setActiveCommand(new SimKit::KitCommand(COMMAND_Move));
    fighter->renderUpdateWS_Clipping();
    ExpectPlane(WS(fighter).clipPlane, none, "moving");
    squadron->setActiveCommand(nullptr);
}

// Through a jump the lights follow the squadron's progress p: entering, 5p over the first fifth
// and then off; leaving, off until the last fifth and 5(p - 0.8) through it. The fitted
// subsystems' lights follow (none on a kit ship).
TEST_F(ShipRenderTest, NavigationLightsThroughAJump)
{
    Ship* ship = Spawn(0, vector3::zero);
    Squadron* squadron = ship->getSquadron();
    struct Case {
        bool entering;
        float progress;
        float power;
    };
    const Case cases[] = {
        {true, 0.0f, 0.0f},  {true, 0.04f, 0.2f}, {true, 0.1f, 0.5f},  {true, 0.19f, 0.95f},
        {true, 0.2f, 0.0f},  {true, 0.5f, 0.0f},  {true, 1.0f, 0.0f},  {false, 0.0f, 0.0f},
        {false, 0.5f, 0.0f}, {false, 0.8f, 0.0f}, {false, 0.9f, 0.5f}, {false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        squadron->m_hyperspaceEntering = c.entering;
        squadron->m_hyperspaceProgress = c.progress;
        ship->renderUpdateWS_Navlights(true);
        EXPECT_NEAR(ship->getNavLights()->getPower(), c.power, 1e-5f) << c.entering << " " << c.progress;
        ship->renderUpdateWS_Navlights(false);
        EXPECT_EQ(ship->getNavLights()->getPower(), 1.0f);
    }
    // Through the clipping pass: a ship entering its window a tenth of the way dims to half.
    ASSERT_TRUE(SimKit::StartGate(Vis(ship)));
    squadron->m_hyperspaceEntering = true;
    squadron->m_hyperspaceProgress = 0.1f;
    ship->renderUpdateWS_Clipping();
    EXPECT_NEAR(ship->getNavLights()->getPower(), 0.5f, 1e-6f);
}

TEST_F(ShipRenderTest, TheFrameRecordOfADrawnShip)
{
    Ship* ship = Spawn(0, vector3(0, 0, 0));
    ship->setViewMask(0x05000003u);
    MeshRenderProxy proxy = Proxy(ship, 3000.0f);
    const uint32_t drawnBefore = proxy.hierarchiesDrawn;
    const uint32_t lightUpdates = ship->getNavLights()->updateCount();
    ship->resetRenderedFlags();
    ship->renderUpdateWS(0.05f, proxy, 2);
    const MeshRenderWorkspace& ws = WS(ship);
    EXPECT_EQ(ws.cameraMask, 3u);
    EXPECT_EQ(ws.nearestCamera, 5u);
    EXPECT_FLOAT_EQ(ws.distance, 3000.0f);
    EXPECT_FLOAT_EQ(ship->getRenderedDistance(), 9.0e6f);
    EXPECT_EQ(ws.alpha, 1.0f);
    EXPECT_EQ(ws.sepAlpha, 1.0f);
    EXPECT_EQ(ws.dieRatio, 1.0f);
    EXPECT_EQ(ws.markers[0].index, -1);
    EXPECT_EQ(ws.cloakFade, 0.0f);
    EXPECT_EQ(ws.clipFade, -1.0f);
    EXPECT_EQ(ws.rootTxfm.GetRow(3), vector3::zero);
    EXPECT_EQ(proxy.hierarchiesDrawn, drawnBefore + 1);
    EXPECT_EQ(proxy.lastScars, Vis(ship)->getRenderModelScars());
    EXPECT_EQ(ship->getNavLights()->updateCount(), lightUpdates + 1);
    EXPECT_EQ(ws.shadowStrength, 1.0f) << "shadows at full strength up to 7500";
    // The mesh object's own drawing stays callable on a ship (beside the camera form, which is
    // fatal): a ship in view within its mesh limit draws its mesh.
    world.tick();
    ship->setDistanceToCamera(10.0f);
    MeshRenderProxy direct = Proxy(ship, 10.0f);
    EXPECT_EQ(ship->render(direct), EntWithMesh::Draw_Mesh);
    EXPECT_EQ(direct.hierarchiesDrawn, 1u);

    // Cloaked, the fade climbs by the frame time to 1 and the ship fades to 0.7; uncloaked it
    // falls back.
    ship->getVisibility().cloakByPlayer(1, 1.0f);
    const float expectedFade[] = {0.4f, 0.8f, 1.0f, 1.0f};
    for (float fade : expectedFade) {
        ship->renderUpdateWS(0.4f, proxy, 0);
        EXPECT_NEAR(WS(ship).cloakFade, fade, 1e-6f);
        EXPECT_NEAR(WS(ship).alpha, 1.0f - 0.3f * fade, 1e-6f);
    }
    ship->getVisibility().clearCloaking();
    ship->renderUpdateWS(0.5f, proxy, 0);
    EXPECT_NEAR(WS(ship).cloakFade, 0.5f, 1e-6f);
    ship->renderUpdateWS(0.6f, proxy, 0);
    EXPECT_EQ(WS(ship).cloakFade, 0.0f);
}

// A fully transparent ship leaves its clip plane, its shadows and the renderer alone.
TEST_F(ShipRenderTest, AFullyTransparentShipIsNeitherClippedShadowedNorDrawn)
{
    Ship* ship = Spawn(0, vector3::zero);
    ASSERT_TRUE(SimKit::StartGate(Vis(ship)));
    for (float visualAlpha : {0.0f, -0.5f}) {
        Vis(ship)->setBaseAlpha(visualAlpha);
        MeshRenderWorkspace& ws = ship->getRenderWorkspace();
        ws.clipPlane = vector4(1, 2, 3, 4);
        ws.clipFade = 7.0f;
        ws.shadowStrength = 0.25f;
        ws.shadowKinds[0] = ws.shadowKinds[1] = true;
        MeshRenderProxy proxy = Proxy(ship, 100.0f);
        const uint32_t lightUpdates = ship->getNavLights()->updateCount();
        ship->renderUpdateWS(0.05f, proxy, 2);
        EXPECT_LE(ws.alpha, 0.0f);
        EXPECT_EQ(ws.clipPlane, vector4(1, 2, 3, 4));
        EXPECT_EQ(ws.clipFade, 7.0f);
        EXPECT_EQ(ws.shadowStrength, 0.25f);
        EXPECT_TRUE(ws.shadowKinds[0]);
        EXPECT_EQ(proxy.hierarchiesDrawn, 0u);
        EXPECT_EQ(proxy.scarsHanded, 0u);
        EXPECT_EQ(ship->getNavLights()->updateCount(), lightUpdates);
        EXPECT_EQ(GateSize(ship), vector3(1, 1, 1)) << "the window is not sized";
    }
    // Visible again, it is.
    Vis(ship)->setBaseAlpha(1.0f);
    MeshRenderProxy proxy = Proxy(ship, 100.0f);
    ship->renderUpdateWS(0.05f, proxy, 2);
    EXPECT_EQ(proxy.hierarchiesDrawn, 1u);
    EXPECT_NE(WS(ship).clipFade, 7.0f);
}

// Too far for its mesh, a ship is a dot in its owner's overlay colour (players 0 and 1 are
// allies, 2 an enemy; player 0 is the current one); drawn, it takes the view's alpha, and while
// highlighting is on and it is beyond SMHighlightDistMin, the highlight fading in up to
// SMHighlightDistMax.
TEST_F(ShipRenderTest, DotsAndHighlightsByOwner)
{
    Ship* ships[3] = {Spawn(0, vector3::zero), Spawn(1, vector3(500, 0, 0)), Spawn(2, vector3(1000, 0, 0))};
    EntStatic* type = ships[0]->getStatic();
    type->meshRenderLimit = 100.0f;
    type->dotRenderLimit = 100000.0f;
    type->SMRepresentation = 2;  // SoftDot
    const vector4 colours[3] = {SensorsManager::DotInfo::friendlyPixelColour, SensorsManager::DotInfo::alliedPixelColour,
                                SensorsManager::DotInfo::enemyPixelColour};
    world.tick();  // no longer newborn
    for (int i = 0; i < 3; ++i) {
        ships[i]->setViewMask(1);
        ships[i]->setDistanceToCamera(5000.0f);
        const uint32_t dots = DotManager::i()->m_count;
        EXPECT_FALSE(ships[i]->renderThisFrame());
        ASSERT_EQ(DotManager::i()->m_count, dots + 1) << i;
        EXPECT_EQ(DotManager::i()->m_lastColour.x, colours[i].x) << i;
        EXPECT_EQ(DotManager::i()->m_lastColour.y, colours[i].y) << i;
        EXPECT_EQ(DotManager::i()->m_lastColour.z, colours[i].z) << i;
    }
    // Nothing to draw: no dot, no mesh.
    ships[0]->setViewMask(0);
    ships[0]->setDistanceToCamera(6000.0f);
    const uint32_t dots = DotManager::i()->m_count;
    EXPECT_FALSE(ships[0]->renderThisFrame());
    EXPECT_EQ(DotManager::i()->m_count, dots);

    // The mesh at 90 of a limit of 100: alpha 0.5.
    Ship* ship = ships[2];
    ShipVis* vis = Vis(ship);
    ship->setDistanceToCamera(90.0f);
    EXPECT_TRUE(ship->renderThisFrame());
    EXPECT_FLOAT_EQ(vis->getBaseAlpha(), 0.5f);
    EXPECT_FALSE(vis->additiveColourActive()) << "highlighting off";

    type->meshRenderLimit = 100000.0f;
    type->SMHighlightDistMin = 1000.0f;
    type->SMHighlightDistMax = 3000.0f;
    MainUI::i()->setHighlighting(true);
    struct Case {
        float distance, highlight;
    };
    // 0.3 × (d - 1000) / 2000 between the two, 0.3 beyond.
    const Case cases[] = {{500, 0}, {1000, 0}, {1500, 0.075f}, {2000, 0.15f}, {3000, 0.3f}, {9000, 0.3f}};
    for (const Case& c : cases) {
        // Two drawn frames end a highlight of one frame.
        vis->update(Camera(), 0.0f, 0.0f, 0);
        vis->update(Camera(), 0.0f, 0.0f, 0);
        ASSERT_FALSE(vis->additiveColourActive());
        ship->setDistanceToCamera(c.distance);
        EXPECT_TRUE(ship->renderThisFrame());
        if (c.highlight == 0.0f) {
            EXPECT_FALSE(vis->additiveColourActive()) << c.distance;
            continue;
        }
        ASSERT_TRUE(vis->additiveColourActive()) << c.distance;
        EXPECT_EQ(vis->additiveFramesLeft(), 1u) << c.distance;
        const vector4 expected = ship->getHighlightColour();
        EXPECT_EQ(vis->getAdditiveColour().x, expected.x);
        EXPECT_EQ(vis->getAdditiveColour().y, expected.y);
        EXPECT_EQ(vis->getAdditiveColour().z, expected.z);
        EXPECT_NEAR(vis->getAdditiveColour().w, c.highlight, 1e-6f) << c.distance;
    }
}

// The engine glow reaches the shaders once per change; a glow that is not a number every time.
TEST_F(ShipRenderTest, EngineGlowGoesToTheShadersOncePerChange)
{
    ASSERT_EQ(shipAdj_DataSet.size(), 1u);
    EXPECT_EQ(shipAdj_DataSet[0]->identifier, GFX_identGenStr("ENT_engine", true));
    EXPECT_EQ(shipAdj_DataSet[0]->size, 16);
    EXPECT_EQ(shipAdj_DataSet[0]->data, &shipAdjustWS);

    Ship* ship = Spawn(0, vector3::zero);
    EngineTrailSystem* trails = ship->getEngineTrails();
    ASSERT_NE(trails, nullptr);
    struct Case {
        float glow;
        bool sent;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The glow is the displayed thrust: a set thrust shows at the next trail-system update (a thrust
    // that is not a number sticks, so it comes last).
    const Case cases[] = {{0.0f, true}, {0.0f, false}, {0.75f, true}, {0.75f, false}, {0.25f, true}, {nan, true}, {nan, true}};
    float time = 0.0f;
    for (const Case& c : cases) {
        trails->setThrustStrength(c.glow);
        trails->update(time += 0.05f, 0.05f);
        if (!std::isnan(c.glow)) {
            ASSERT_EQ(trails->getGlow(), c.glow);
        }
        shipAdjustWS = vector4(-9, -9, -9, -9);
        ship->adjustShader();
        if (!c.sent) {
            EXPECT_EQ(shipAdjustWS.x, -9.0f) << c.glow;
            continue;
        }
        if (std::isnan(c.glow)) {
            EXPECT_TRUE(std::isnan(shipAdjustWS.x));
        }
        else
            EXPECT_EQ(shipAdjustWS.x, c.glow);
        EXPECT_EQ(shipAdjustWS.y, 0.0f);
        EXPECT_EQ(shipAdjustWS.w, 0.0f);
    }
}

// The window's tuning file: its values replace the defaults (1.5, 1.7, 1.25) key by key; no file,
// or no instance, leaves the defaults; the window is sized by what was read.
TEST_F(ShipRenderTest, TheWindowsTuningIsReadAtStartUp)
{
    QvTest::TempDir dir;
    ASSERT_EQ(mkdir((dir / "effect").c_str(), 0700), 0);
    SimKit::aliasFolder("data", dir.Path());
    {
        // Each fault is reported naming the file, and the defaults stay.
        QvTest::FatalReportsExpected fatal;
        ASSERT_TRUE(HyperspaceEffectSettings::Startup()) << "no file: the defaults";
        EXPECT_TRUE(diagnostics.contains(
            "Unable to load hyperspace effect settings (data:effect/hyperspaceeffecttweaks.lua)"));
        EXPECT_EQ(HyperspaceEffectSettings::Instance()->effectSize, 1.5f);
        EXPECT_EQ(HyperspaceEffectSettings::Instance()->clipSize, 1.25f);
        HyperspaceEffectSettings::Shutdown();
        std::ofstream(dir / "effect/hyperspaceeffecttweaks.lua") << "effectSize = 2\neffectLead = 3.5\nclipSize = 0\n";
        ASSERT_TRUE(HyperspaceEffectSettings::Startup());
        EXPECT_TRUE(diagnostics.contains("Don't use a clip size of zero in data:effect/hyperspaceeffecttweaks.lua"));
        EXPECT_EQ(HyperspaceEffectSettings::Current().clipSize, 1.25f) << "zero: the default";
        HyperspaceEffectSettings::Shutdown();
        std::ofstream(dir / "effect/hyperspaceeffecttweaks.lua") << "effectSize = 2\neffectLead = 3.5\nclipSize = 'big'\n";
        ASSERT_TRUE(HyperspaceEffectSettings::Startup());
        EXPECT_TRUE(diagnostics.contains("unable to get clip size in data:effect/hyperspaceeffecttweaks.lua"));
    }
    const HyperspaceEffectSettings& read = HyperspaceEffectSettings::Current();
    EXPECT_EQ(read.effectSize, 2.0f);
    EXPECT_EQ(read.effectLead, 3.5f);
    EXPECT_EQ(read.clipSize, 1.25f) << "not a number: the default";

    Ship* ship = Spawn(0, vector3::zero);
    ASSERT_TRUE(SimKit::StartGate(Vis(ship)));
    ship->renderUpdateWS_Clipping();
    EXPECT_FLOAT_EQ(GateSize(ship).x, 40.0f);
    EXPECT_FLOAT_EQ(GateSize(ship).z, 140.0f);
    EXPECT_FLOAT_EQ(WS(ship).clipFade, 2.0001f);
    HyperspaceEffectSettings::Shutdown();
    SimKit::removeAliasFolder("data", dir.Path());
    EXPECT_EQ(HyperspaceEffectSettings::Instance(), nullptr);
    EXPECT_EQ(HyperspaceEffectSettings::Current().effectSize, 1.5f);
}

}  // namespace
