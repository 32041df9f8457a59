// The game camera controller in a running world: focus sequences on moving ships (centre and
// framing distance each frame, worked from the focusing rules), the fall-backs of a focus that
// loses its objects, the fleet focus and its cull, panning, and keeping the eye out of ships.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/Player.h"
#include "Source/Render/Objects/LensFlare.h"
#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/Engine/CameraGameKit.h"

using namespace CameraKit;

using CameraTest::ExpectNear;

namespace {

Selection Of(std::initializer_list<Ent*> ents)
{
    Selection s;
    for (Ent* ent : ents)
        s.push_back(ent);
    return s;
}

}  // namespace

// Two ships 500 apart fly side by side at 10 units per second. The focus is the middle of the box
// around their centres, and the framing radius is half their distance (250) plus a ship's radius
// |(3, 4, 12)| = 13: at a 60-degree field of view the framing distance is 263 / sin 30 = 526.
TEST_F(CameraGame, AFocusOnMovingShipsFollowsTheirCentreAndFramesThem)
{
    KitShip* a = ship(0, vector3(0.0f, 0.0f, 0.0f), vector3(10.0f, 0.0f, 0.0f));
    KitShip* b = ship(0, vector3(300.0f, 0.0f, 400.0f), vector3(10.0f, 0.0f, 0.0f));
    tickAndDraw();
    camera().focus(Of({a, b}), false, true, false);
    ASSERT_TRUE(camera().focusedOnShips());
    FocalPoint* focus = camera().getFocus();
    EXPECT_FALSE(focus->m_unlocked) << "moving ships are followed, not dropped";
    EXPECT_NEAR(focus->m_params.distance, 526.0f, 0.01f);

    float lastX = a->getPosition().x;
    for (int frame = 1; frame <= 40; ++frame) {
        tickAndDraw();
        ASSERT_EQ(camera().getFocus(), focus) << "no new history entry while following";
        const vector3 pa = a->getPosition(), pb = b->getPosition();
        EXPECT_NEAR(pa.x - lastX, 0.5f, 1e-4f) << "the ships move 10 x 0.05 each tick";
        lastX = pa.x;
        ExpectNear(focus->m_params.target, vector3((pa.x + pb.x) * 0.5f, 0.0f, (pa.z + pb.z) * 0.5f), 1e-3f, "centre");
        EXPECT_NEAR(focus->m_params.target.z, 200.0f, 1e-3f);
        EXPECT_NEAR(focus->m_params.distance, 526.0f, 0.01f) << frame;
        EXPECT_NEAR(focus->m_params.target.x - focus->m_prevTarget.x, 0.5f, 1e-3f) << "the chase step's shift";
    }
    // The camera has caught up with the moving focus: its eye is the focal placement's eye.
    ExpectNear(camera().getCamera().getTarget(), focus->m_params.target, 2.0f, "camera target");
    EXPECT_NEAR(camera().getCamera().getDistance(), 526.0f, 5.0f);

    // One ship dies: the focus keeps the other. Its own framing (2 x 13 = 26) is nearer than the
    // distance the camera has, which therefore stays (the camera never comes closer than the
    // framing, but is not pulled in either).
    b->kill();
    tickAndDraw();
    ASSERT_EQ(focus->m_selection.count(), 1u);
    ExpectNear(focus->m_params.target, a->getPosition(), 1e-3f, "the survivor");
    EXPECT_NEAR(focus->m_params.distance, 526.0f, 0.01f);

    // The last one dies: the focus keeps its last target and frames nothing; the illegal-focus
    // timer runs (10000 s), the stuck-selection timer does not (the selection is empty).
    const vector3 last = focus->m_params.target;
    a->kill();
    tickAndDraw();
    tickAndDraw();
    EXPECT_TRUE(focus->m_selection.empty());
    ExpectNear(focus->m_params.target, last, 1e-3f, "the last target");
    EXPECT_EQ(camera().getFocus(), focus);
    EXPECT_FLOAT_EQ(camera().m_stuckSelectionTimer, 5.0f);
    EXPECT_LT(camera().m_illegalFocusTimer, 10000.0f);
}

// An enemy ship that drops off the render lists is no longer legal to focus on; five seconds
// later the camera returns to the local fleet.
TEST_F(CameraGame, AnIllegalFocusFallsBackToTheFleetAfterFiveSeconds)
{
    KitShip* mine = ship(0, vector3(0.0f, 0.0f, 0.0f));
    KitShip* enemy = ship(1, vector3(5000.0f, 0.0f, 0.0f));
    drawFrame(0.05f);
    ASSERT_TRUE(enemy->isInRenderList());
    camera().focus(enemy, false, true);
    ASSERT_TRUE(camera().getFocusSelection()->has(enemy));

    g_pViewer->removeFromRenderList(enemy);
    EXPECT_FALSE(enemy->isInRenderList());
    for (int frame = 1; frame <= 10; ++frame) {
        camera().taskFunction(0.5f);
        ASSERT_TRUE(camera().getFocusSelection()->has(enemy)) << "still within five seconds, frame " << frame;
    }
    EXPECT_EQ(camera().m_stuckSelectionTimer, 0.0f);
    camera().taskFunction(0.5f);
    Selection* now = camera().getFocusSelection();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->has(mine));
    EXPECT_FALSE(now->has(enemy));
    EXPECT_EQ(camera().getFocus()->m_params.distance, camera().getMaxDistance()) << "the fleet seen from afar";
    camera().taskFunction(0.5f);
    EXPECT_EQ(camera().m_stuckSelectionTimer, 5.0f) << "a legal focus resets the timers";
}

TEST_F(CameraGame, AFailedFallBackIsTriedAgainEveryFrame)
{
    // No fleet: the plain-point focus of the start is illegal; with the timer run out every
    // frame tries the fleet and fails, and the focus stays.
    camera().m_illegalFocusTimer = 0.1f;
    FocalPoint* start = camera().getFocus();
    camera().taskFunction(0.25f);
    EXPECT_LT(camera().m_illegalFocusTimer, 0.0f);
    EXPECT_EQ(camera().getFocus(), start);
    KitShip* mine = ship(0, vector3(100.0f, 0.0f, 0.0f));
    camera().taskFunction(0.25f);
    ASSERT_TRUE(camera().focusedOnShips());
    EXPECT_TRUE(camera().getFocusSelection()->has(mine));
    camera().taskFunction(0.25f);
    EXPECT_EQ(camera().m_illegalFocusTimer, 10000.0f) << "a legal focus resets the timer";

    // With collapse-on-timeout off the timer is held at 10000.
    camera().focusOnPoint(vector3(1.0f, 2.0f, 3.0f));
    camera().m_collapseOnTimeout = false;
    camera().taskFunction(0.25f);
    EXPECT_EQ(camera().m_illegalFocusTimer, 10000.0f);
    EXPECT_FALSE(camera().focusedOnShips());
}

// Bad input: null, empty, dead and removed objects.
TEST_F(CameraGame, FocusOnNothingDeadOrRemovedObjectsNeitherCrashesNorLosesTheFocus)
{
    FocalPoint* start = camera().getFocus();
    const uint32_t entries = camera().getHistory().count();
    camera().focus(static_cast<Ent*>(nullptr), true, false);
    camera().focus(Selection(), true, false, true);
    camera().focusOnSelection(Selection(), false, false);
    EXPECT_EQ(camera().getFocus(), start);
    EXPECT_EQ(camera().getHistory().count(), entries);

    // Dying (dead, not yet removed): it is the player's, so the focus takes it, and drops it
    // when it leaves the simulation at the end of the tick.
    KitShip* dying = ship(0, vector3(50.0f, 0.0f, 0.0f));
    KitShip* other = ship(0, vector3(-50.0f, 0.0f, 0.0f));
    drawFrame(0.05f);
    dying->kill();
    camera().focus(dying, false, true);
    ASSERT_TRUE(camera().getFocusSelection()->has(dying));
    tickAndDraw();
    EXPECT_TRUE(camera().getFocusSelection()->empty());
    EXPECT_TRUE(camera().getFocus()->m_onShips);

    // Removed (a zombie until the next tick deletes it).
    other->kill();
    world.tick();
    ASSERT_TRUE(other->isZombie());
    camera().focus(other, false, true);
    drawFrame(0.05f);
    world.tick();  // deleted now
    drawFrame(0.05f);
    drawFrame(0.05f);
    ASSERT_NE(camera().getFocusSelection(), nullptr);
    EXPECT_TRUE(camera().getFocusSelection()->empty());
    EXPECT_FALSE(camera().hasFocussed(nullptr));
}

// The fleet: a large group and a straggler (the mean lies near the group, the straggler goes),
// then two equal groups further apart than twice the cull radius (4000): the first ship with the
// most neighbours wins, with its neighbours.
TEST_F(CameraGame, TheFleetFocusCullsOutliers)
{
    struct Case {
        const char* name;
        std::vector<float> xs;
        std::vector<bool> kept;
        float centreX;
    };
    const Case cases[] = {
        {"group and straggler", {0.0f, 10.0f, 20.0f, 30.0f, 10000.0f}, {true, true, true, true, false}, 2012.0f},
        {"two groups", {0.0f, 100.0f, 9000.0f, 9100.0f}, {true, true, false, false}, 0.0f},
        {"two groups, the second larger", {0.0f, 50.0f, 20000.0f, 20100.0f, 20200.0f}, {false, false, true, true, true},
         20000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection fleet;
        for (float x : c.xs)
            fleet.push_back(ship(0, vector3(x, 0.0f, 0.0f)));
        Selection culled = fleet;
        vector3 centre;
        const uint32_t left = ccFocusCullRadiusMean(culled, 4000.0f * 4000.0f, &centre);
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(culled.has(fleet[static_cast<uint32_t>(i)]), c.kept[i]) << i;
        EXPECT_EQ(left, culled.count());
        EXPECT_NEAR(centre.x, c.centreX, 1e-3f);

        universe->getPlayer(0)->m_ownedShips.clear();
        universe->getPlayer(0)->m_ownedShips.append(fleet);
        ASSERT_TRUE(camera().focusOnFleet());
        EXPECT_TRUE(camera().getFocusSelection()->equalContents(culled));
        for (Ent* ent : fleet)
            ent->kill();
        world.tick();
    }
    // A pair 10000 apart: each has only itself within the radius; the first is kept.
    Selection pair = Of({ship(0, vector3(0.0f, 0.0f, 0.0f)), ship(0, vector3(10000.0f, 0.0f, 0.0f))});
    EXPECT_EQ(ccFocusCullRadiusMean(pair, 4000.0f * 4000.0f, nullptr), 1u);
    Selection none;
    EXPECT_EQ(ccFocusCullRadiusMean(none, 1.0f, nullptr), 0u);
}

TEST_F(CameraGame, TheFleetFocusIsRefusedWhileAScriptedMoveHoldsTheCamera)
{
    ship(0, vector3(0.0f, 0.0f, 0.0f));
    camera().focusOnPointGivenEye(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 900.0f), true, false);
    EXPECT_FALSE(camera().focusOnFleet());
    // The single-object focus is ignored too; the selection form is not.
    KitShip* s = ship(0, vector3(10.0f, 0.0f, 0.0f));
    camera().focus(s, false, false);
    EXPECT_FALSE(camera().focusedOnShips());
    camera().focus(Of({s}), false, false, false);
    EXPECT_TRUE(camera().focusedOnShips());
}

TEST_F(CameraGame, FocusingTwiceOnTheSameShipsAddsNoHistoryEntry)
{
    KitShip* a = ship(0, vector3(0.0f, 0.0f, 0.0f));
    drawFrame(0.05f);
    camera().focus(Of({a}), false, true, false);
    const uint32_t entries = camera().getHistory().count();
    FocalPoint* first = camera().getFocus();
    first->m_params.distance = 3000.0f;
    camera().focus(Of({a}), true, false, false);
    EXPECT_EQ(camera().getHistory().count(), entries);
    EXPECT_EQ(camera().getFocus(), first);
    EXPECT_NEAR(first->m_params.distance, 26.0f, 0.01f) << "keepIfSame recomputes the framing distance";
    camera().focus(Of({a}), false, false, false);
    EXPECT_EQ(camera().getHistory().count(), entries) << "an equal selection is not appended again";
    EXPECT_TRUE(camera().isFocussed(Of({a})));
    EXPECT_TRUE(camera().hasFocussed(a));
    EXPECT_FALSE(camera().isFocussed(Selection()));
}

// Panning: the input's edge cases and the consumption's sub-steps.
TEST_F(CameraGame, PanInput)
{
    // No input: the acceleration time runs back by dt x decel / accel (0.5), unclamped.
    camera().m_panTime = 0.1f;
    camera().m_pan = vector3(5.0f, 0.0f, 0.0f);
    camera().cameraPan(0.4f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera().m_panTime, 0.1f - 0.2f);
    EXPECT_EQ(camera().m_pan, vector3(5.0f, 0.0f, 0.0f));

    // Starting to pan while focused on a ship moves the focus to a point at its centre.
    KitShip* a = ship(0, vector3(300.0f, 0.0f, 0.0f));
    drawFrame(0.05f);
    camera().focus(Of({a}), false, true, false);
    const vector3 centre = camera().getFocus()->m_params.target;
    camera().cameraPan(0.05f, 1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(camera().focusedOnShips());
    vector3 at;
    ASSERT_TRUE(camera().getFocusLocation(at));
    EXPECT_EQ(at, centre);
    EXPECT_EQ(camera().m_panDirections, 1);
    // Restart: the time starts from distance / maximum x accel time, then grows by dt.
    const float expectedStart = camera().getCamera().getDistance() / 40000.0f * 1.0f;
    EXPECT_FLOAT_EQ(camera().m_panTime, expectedStart + 0.05f);
    EXPECT_GT(camera().m_pan.length(), 0.0f);

    // Reversing (no shared direction bit) restarts the acceleration.
    camera().m_pan = vector3(50.0f, 0.0f, 0.0f);
    camera().m_panTime = 0.9f;
    camera().cameraPan(0.05f, -1.0f, 0.0f, 0.0f);
    EXPECT_EQ(camera().m_panDirections, 2);
    EXPECT_FLOAT_EQ(camera().m_panTime, std::max(camera().getCamera().getDistance(), 1000.0f) / 40000.0f + 0.05f);

    // A pan time run below zero gives the minimum speed, not a power of a negative number.
    camera().m_pan = vector3(50.0f, 0.0f, 0.0f);
    camera().m_panDirections = 2;
    camera().m_panTime = -0.3f;
    camera().cameraPan(0.05f, -1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(camera().m_pan.x) && std::isfinite(camera().m_pan.z));
}

TEST_F(CameraGame, PanConsumptionTakesOneToSixtyFourStepsAndStopsAtTheWorldBound)
{
    // The same pending pan consumed with different frame times: below 1/240 s one step, above
    // 64/240 s sixty-four.
    auto consume = [&](float dt) {
        panVelocity = vector3::zero;
        camera().m_pan = vector3(400.0f, 0.0f, -300.0f);
        vector3 out;
        camera().calculatePan(dt, out);
        return out;
    };
    EXPECT_EQ(consume(0.001f), consume(1.0f / 240.0f));
    EXPECT_EQ(consume(0.3f), consume(2.0f));
    EXPECT_NE(consume(0.001f), consume(2.0f / 240.0f));
    EXPECT_GT(consume(2.0f).length(), consume(0.001f).length());
    // At most the threshold pending: nothing moves.
    panVelocity = vector3::zero;
    camera().m_pan = vector3(0.5f, 0.0f, -0.5f);
    vector3 out(1.0f, 1.0f, 1.0f);
    camera().calculatePan(0.05f, out);
    EXPECT_EQ(out, vector3::zero);
    EXPECT_EQ(camera().m_pan, vector3(0.5f, 0.0f, -0.5f));

    // Beyond the outer bound on x only: x stops at the bound, z moves on.
    const vector3 bound = universe->getWorldBoundsOuter();
    camera().getFocus()->m_point = vector3(bound.x - 10.0f, 0.0f, 0.0f);
    vector3 step(100.0f, 0.0f, 100.0f);
    camera().clampToWorldBounds(step);
    EXPECT_EQ(step, vector3(10.0f, 0.0f, 100.0f));
    camera().getFocus()->m_point = vector3(-bound.x + 5.0f, 0.0f, 0.0f);
    step = vector3(-100.0f, 0.0f, 0.0f);
    camera().clampToWorldBounds(step);
    EXPECT_EQ(step, vector3(-5.0f, 0.0f, 0.0f));

    // The per-frame run applies the pan to the focal point and sums its squared steps.
    camera().getFocus()->m_point = vector3::zero;
    camera().m_panned = 0.0f;
    camera().m_pan = vector3(400.0f, 0.0f, 0.0f);
    panVelocity = vector3::zero;
    drawFrame(0.05f);
    const float moved = camera().getFocus()->m_point.x;
    EXPECT_GT(moved, 0.0f);
    EXPECT_NEAR(camera().m_panned, moved * moved, moved * moved * 1e-5f);
    EXPECT_NEAR(camera().m_pan.x, 400.0f - moved, 1e-3f);
}

// A hull 600 units across (half extents 300) at the origin.
class ShipCollision : public CameraGame {
protected:
    ShipCollision()
    {
        SimKit::plainRecord(EntType::Ship, "kit_hull", 5000.0f, vector3(300.0f, 300.0f, 300.0f));
        hull = SimKit::spawnShip(1, vector3::zero, vector3::zero, nullptr, "kit_hull");
        drawFrame(0.05f);
    }
    // The camera's eye placed at (0, 0, eyeZ) looking at `target` on the z axis.
    void PlaceEye(float targetZ, float eyeZ)
    {
        FocalPoint* focus = camera().getFocus();
        focus->m_params.target = vector3(0.0f, 0.0f, targetZ);
        focus->m_params.orbit = 0.0f;
        focus->m_params.declination = 0.0f;
        focus->m_params.distance = eyeZ - targetZ;
        camera().getCamera().setParam(focus->m_params);
        camera().getCamera().update();
    }
    KitShip* hull = nullptr;
};

TEST_F(ShipCollision, AnEyeInsideAFocusedShipIsPushedOutBehindIt)
{
    camera().focus(Of({hull}), false, true, false);
    PlaceEye(0.0f, 250.0f);
    ASSERT_EQ(camera().getCollidingObject(camera().getCamera().getPosition()), hull);
    camera().collideWithShips();
    // The segment from behind the eye enters the box at z = 300; plus the near clip 3 and 10.
    EXPECT_NEAR(camera().getFocus()->m_params.distance, 313.0f, 1e-3f);
}

TEST_F(ShipCollision, AnEyeInsideAnotherShipWhileWheelingInIsPulledInFrontOfIt)
{
    camera().focusOnPoint(vector3(0.0f, 0.0f, -1000.0f));
    PlaceEye(-1000.0f, 50.0f);
    camera().getControl().m_lastAction = 2;
    camera().getControl().m_lastZoom = -5.0f;
    camera().collideWithShips();
    // From the far side the segment enters at z = -300: 700 from the target, less the margin 13.
    EXPECT_NEAR(camera().getFocus()->m_params.distance, 687.0f, 1e-3f);

    // Not wheeling in: pushed out behind the ship (z = 300, plus 13).
    PlaceEye(-1000.0f, 50.0f);
    camera().getControl().m_lastAction = 1;
    camera().collideWithShips();
    EXPECT_NEAR(camera().getFocus()->m_params.distance, 1313.0f, 1e-3f);

    // Outside every box nothing changes; with ship collision off the run leaves it alone.
    PlaceEye(-1000.0f, 500.0f);
    EXPECT_EQ(camera().getCollidingObject(camera().getCamera().getPosition()), nullptr);
    camera().collideWithShips();
    EXPECT_FLOAT_EQ(camera().getFocus()->m_params.distance, 1500.0f);
    EXPECT_TRUE(camera().useShipCollision(false));
    EXPECT_FALSE(camera().useShipCollision(true));
}

// The lens flares of a game: the in-game renderer's start-up gives them the world's collision
// service and the game camera's views. From 2000 units up the z axis, looking at the hull: the
// ray through the screen centre meets the hull's box, one near the screen's edge passes it, and a
// sun straight ahead behind the hull stays hidden while one off to the side shows.
TEST_F(ShipCollision, TheGamesLensFlaresAreHiddenBehindObjects)
{
    camera().focusOnPoint(vector3::zero);
    PlaceEye(0.0f, 2000.0f);
    drawFrame(0.05f);
    ASSERT_GT(Camera::m_primaryCam.globalIndex, 0) << "the frame's views";
    gameRenderStartupGame();
    LensFlareManager* flares = LensFlareManager::Instance();
    ASSERT_NE(flares, nullptr);
    EXPECT_TRUE(flares->checkOcclusion(0.5f, 0.5f));
    EXPECT_FALSE(flares->checkOcclusion(0.95f, 0.5f));
    EXPECT_FALSE(flares->checkOcclusion(0.5f, 0.05f));

    auto* look = new LensFlare;
    look->addSpot(nullptr, 1.0f, 1.0f, 0.0f, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    flares->addToMap("kit_sun", look);
    const LensFlareManager::ObjectId behind = flares->ObjectCreate("kit_sun", vector3(0.0f, 0.0f, -1.0f), true);
    const LensFlareManager::ObjectId aside = flares->ObjectCreate("kit_sun", vector3(0.4f, 0.0f, -1.0f), true);
    flares->Render(1.0f, 1.0f, true);
    EXPECT_FALSE(flares->ObjectGet(behind)->shown[0]);
    EXPECT_EQ(flares->ObjectGet(behind)->fadeA[0], 0.0f);
    EXPECT_TRUE(flares->ObjectGet(aside)->shown[0]);
    EXPECT_EQ(flares->ObjectGet(aside)->fadeA[0], 1.0f);
    gameRenderShutdownGame();
    EXPECT_EQ(LensFlareManager::Instance(), nullptr);
}

TEST_F(CameraGame, HistoryStepsNeedUserControlAndNeverLeaveTheControllerWithoutAFocus)
{
    // Only point entries: stepping forward deletes them all; the controller keeps looking where
    // it looked.
    camera().focusOnPoint(vector3(10.0f, 0.0f, 0.0f));
    const vector3 target = camera().getFocus()->m_params.target;
    camera().focusForward();
    ASSERT_NE(camera().getFocus(), nullptr);
    EXPECT_EQ(camera().getFocus()->m_params.target, target);
    camera().focusBack();
    ASSERT_NE(camera().getFocus(), nullptr);
    camera().taskFunction(0.05f);

    // Two ship entries: back and forth between them, orientation carried over.
    KitShip* a = ship(0, vector3(0.0f, 0.0f, 0.0f));
    KitShip* b = ship(0, vector3(2000.0f, 0.0f, 0.0f));
    camera().focus(Of({a}), false, true, false);
    camera().focus(Of({b}), false, true, false);
    camera().getFocus()->m_params.orbit = 77.0f;
    camera().focusBack();
    EXPECT_TRUE(camera().getFocusSelection()->has(a));
    EXPECT_EQ(camera().getFocus()->m_params.orbit, 77.0f);
    camera().focusForward();
    EXPECT_TRUE(camera().getFocusSelection()->has(b));
    // Held without user control: no step.
    camera().getFocus()->m_params.userControl = false;
    camera().focusBack();
    EXPECT_TRUE(camera().getFocusSelection()->has(b));
}

TEST_F(CameraGame, ASavedFocusIsRestored)
{
    KitShip* a = ship(0, vector3(0.0f, 0.0f, 0.0f));
    camera().focus(Of({a}), false, true, false);
    camera().focusSave();
    camera().focusOnPoint(vector3(500.0f, 0.0f, 0.0f));
    camera().focusRestore();
    EXPECT_TRUE(camera().getFocusSelection()->has(a));
    EXPECT_FALSE(camera().m_focusSaved);
    EXPECT_TRUE(camera().m_savedSelection.empty());

    // A point focus comes back from the saved target and eye.
    camera().focusOnPointGivenEye(vector3(1.0f, 2.0f, 3.0f), vector3(1.0f, 2.0f, 903.0f), false, true);
    drawFrame(0.05f);
    camera().focusSave();
    const vector3 eye = camera().m_savedEye;
    camera().focusOnPoint(vector3(-500.0f, 0.0f, 0.0f));
    camera().focusRestore();
    EXPECT_FALSE(camera().focusedOnShips());
    ExpectNear(camera().getFocus()->m_params.getEye(), eye, 1e-2f);
    camera().focusRestore();  // nothing saved: nothing happens
}
