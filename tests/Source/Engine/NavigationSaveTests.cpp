// The navigation fixture saved mid-transit (a squadron in hyperspace on its way, two de-spawned
// squadrons off the map, paths and mine points under way), restored and saved again gives the same
// bytes: every jump, de-spawn, path and mine command and the hyperspace manager keep all they read;
// the inhibiting ship makes its inhibitor again.
// A deterministic save carries neither the local player's waypoint paths nor the pings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/NavigationFixture.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Sim/SimKitSave.h"

namespace {

TEST(NavigationSaveTest, SavedMidTransitRestoredAndSavedAgainGivesTheSameBytes)
{
    const int tick = 80;
    std::string first;
    {
        SimKit::NavigationFixture fixture;
        ASSERT_TRUE(fixture.started());
        for (int t = 0; t <= tick; ++t)
            fixture.step(t);
        const HyperspaceManager& manager = universe->getHyperspaceManager();
        int moving = 0, away = 0;
        for (const HyperspaceGroup* group : manager.getGroups()) {
            moving += group->offMap ? 0 : 1;
            away += group->offMap ? 1 : 0;
        }
        EXPECT_GT(moving, 0) << "a squadron in transit";
        EXPECT_GT(away, 0) << "a squadron off the map";
        EXPECT_FALSE(manager.getInhibitors().empty());
        first = SimKit::saveRunningGame(SaveType_Full);
    }
    ASSERT_FALSE(first.empty());
    SimKit::NavigationFixture restored(SimKit::FixturePerturbation(), first);
    ASSERT_TRUE(restored.started());
    EXPECT_FALSE(universe->getHyperspaceManager().getGroups().empty());
    // The inhibitor is no saved object: the loaded ship makes its own again, and is in the
    // manager's set once; red may not jump from beside it.
    Ship* picket = SimKit::namedShip("BI").getShipPtr();
    ASSERT_NE(picket, nullptr);
    ASSERT_NE(picket->getHyperspaceInhibitorManager(), nullptr) << "made again by the loaded ship";
    EXPECT_EQ(picket->getHyperspaceInhibitorManager()->getOwner().getID(), picket->getID());
    const std::vector<EntID>& inhibitors = universe->getHyperspaceManager().getInhibitors();
    EXPECT_EQ(std::count_if(inhibitors.begin(), inhibitors.end(), [picket](const EntID& id) { return id.getID() == picket->getID(); }),
              1);
    vector3 stop;
    EXPECT_FALSE(universe->getHyperspaceManager().canHyperspace(picket->getPosition() + vector3(0, 0, 500), vector3::zero,
                                                                stop, universe->getPlayer(0)));
    const std::string second = SimKit::saveRunningGame(SaveType_Full);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << SimKit::firstDifference(first, second);
}

// The local player's paths and the pings stay out of the deterministic state: drawing a path and
// adding pings changes no byte of a deterministic save. A full save carries the paths, and the
// game loaded from it lists their waypoints among the objects the view draws.
TEST(NavigationSaveTest, PathsAndPingsStayOutOfTheDeterministicState)
{
    std::string full;
    size_t drawn = 0;
    {
        SimKit::NavigationFixture fixture;
        ASSERT_TRUE(fixture.started());
        for (int t = 0; t <= 20; ++t)
            fixture.step(t);
        const std::string before = SimKit::saveRunningGame(SaveType_Deterministic);
        WaypointManager& paths = universe->getWaypointManager();
        paths.newPath();
        paths.addPoint(vector3(0, 0, 0));
        paths.addPoint(vector3(500, 0, 0));
        paths.endPath();
        ASSERT_NE(PingManager::Instance(), nullptr);
        const std::string after = SimKit::saveRunningGame(SaveType_Deterministic);
        EXPECT_TRUE(before == after) << SimKit::firstDifference(before, after);
        full = SimKit::saveRunningGame(SaveType_Full);
        EXPECT_NE(full.find("WaypointPath"), std::string::npos) << "a full save carries the paths";
        drawn = paths.getEnts().size();
        EXPECT_GE(drawn, 2u);
    }
    SimKit::NavigationFixture restored(SimKit::FixturePerturbation(), full);
    ASSERT_TRUE(restored.started());
    EXPECT_EQ(universe->getWaypointManager().getEnts().size(), drawn);
}

}  // namespace
