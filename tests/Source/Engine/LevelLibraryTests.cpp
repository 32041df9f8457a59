// The level script library: every function bound under "lualoadlevel", squadrons placed and turned
// (degrees, negated), beyond the outer bounds unselectable, command-line spawns along a path,
// volumes, paths and groups, world bounds with their checks, attributes that persist between
// levels, and a level whose function gets the wrong arguments reported with the level's name.
#include <gtest/gtest.h>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Volume.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/FxGL/FXDynamicsNewton.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

// gtest builds a new fixture for each test, so no test sees another's world or Lua globals. What
// does carry over is static state, which the destructor or the test itself has to clear.
class LevelLibraryTest : public ::testing::Test, private SimKit::WithView {
protected:
    LevelLibraryTest() : config("level")
    {
        // The library is installed first, because the next call asks for it by name.
        LuaLoadLevelLib::Install();
        config.RegisterLibrary("lualoadlevel");
        // The scripts name these records as the types to spawn, so they must exist before a test
        // runs its first script.
        SimKit::plainRecord(EntType::Ship, "lvl_ship", 500.0f, vector3(10, 10, 10));
        SimKit::plainRecord(EntType::Asteroid, "lvl_rock", 100.0f, vector3(5, 5, 5));
        SimKit::plainRecord(EntType::Salvage, "lvl_scrap", 100.0f, vector3(5, 5, 5));
    }
    // setObjectAttributes writes to statics that outlive both the world and the Lua state. Without
    // this reset, the flags 8 and parameter 3 of one test would mark the objects spawned by the
    // next.
    ~LevelLibraryTest() override
    {
        DtmLoad::s_attributes = 0;
        DtmLoad::s_attributesParam = 0;
    }
    // Runs a script in the fixture's own Lua state. A failed ASSERT here returns from Run only, so
    // the calling test goes on to its next line. Scripts with refused arguments are run through
    // here as well, which means RunString is expected to return true for them.
    void Run(const std::string& text)
    {
        SimKit::KitDefinitionsScope definitions;
        ASSERT_TRUE(config.RunString(text.c_str(), false)) << text;
    }
    // Scans the whole ID map and compares names exactly, so several squadrons may share a name.
    // The result keeps the map's order and is empty when nothing matches.
    std::vector<Squadron*> Named(const std::string& name)
    {
        std::vector<Squadron*> found;
        for (const auto& entry : universe->getSquadronIDMap()) {
            if (entry.second->m_name == name)
                found.push_back(entry.second);
        }
        return found;
    }

    // Declared before config, so it is built first and destroyed last: the Lua state is gone
    // before the world its functions act on.
    World world{3};
    LuaConfig config;
};

TEST_F(LevelLibraryTest, EveryFunctionIsBound)
{
    const char* names[] = {"addSquadron", "addMissile", "createENTGroup", "addToENTGroup", "addResourcePatch",
                           "setObjectAttributes", "addAsteroid", "addSalvage", "addDustCloud",
                           "addDustCloudWithResources", "addNebula", "addNebulaWithResources", "addPoint", "addSphere",
                           "addAxisAlignBox", "addPath", "addTendrils", "addCamera", "loadBackground",
                           "setMaxCameraDistance", "setSensorsThreshold", "setSensorsManagerCameraDistances",
                           "addSensorsPlane", "setWorldBoundsInner", "setWorldBoundsOuter", "addPebble", "addCloud",
                           "addAmbientSound", "addReactiveFleetSlot", "addReactiveFleetResourceSlot",
                           "addReactiveFleetResourceSlotDustCloud", "addReactiveFleetResourceSlotSalvage",
                           "setDustCloudAmbient", "setNebulaAmbient", "setFXWind"};
    lua_State* L = config.GetState();
    for (const char* name : names) {
        // Pushes one value, a nil if the global is missing. The pop at the end of each round keeps
        // the stack level through the loop.
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_isfunction(L, -1)) << name;
        lua_pop(L, 1);
    }
    // Deregistering has to take the globals away again; three names stand in for the full list.
    config.DeRegisterLibrary("lualoadlevel");
    for (const char* name : {"addSquadron", "addPath", "addTendrils"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_isnil(L, -1)) << name << " cleared";
        lua_pop(L, 1);
    }
}

TEST_F(LevelLibraryTest, SquadronsArePlacedTurnedWokenAndBeyondTheBoundsUnselectable)
{
    // Set before the script runs, so that the bounds are in place when the squadrons are added.
    // The outer bounds follow from the inner ones without a call of their own.
    universe->setWorldBoundsInner(vector3::zero, vector3(1000, 1000, 1000));
    // The number after the position is the owner's index, the table after it the rotation in
    // degrees. Alpha's closing 0 leaves its ship awake.
    Run("addSquadron('Alpha', 'lvl_ship', {100, 20, 30}, 1, {0, 90, 0}, 1, 0)\n"
        "addSquadron('Far', 'lvl_ship', {0, 0, 1300}, 2, {0, 0, 0}, 1, 1)\n");
    const std::vector<Squadron*> alpha = Named("Alpha");
    ASSERT_EQ(alpha.size(), 1u);
    Ship* ship = alpha[0]->getLeadShip();
    EXPECT_EQ(ship->getPosition(), vector3(100, 20, 30));
    matrix3 expected;
    // The script's 90 degrees become 90 × 0.017453292 = 1.5708 radians, with the sign turned. The
    // elements are compared with a tolerance, as the sine and cosine of a float angle are not
    // exact.
    expected.MakeRotateXYZ(0.0f, -90.0f * 0.017453292f, 0.0f);
    const matrix3 actual = ship->getCoordSys();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f);
    EXPECT_FALSE(ship->isSleeping());
    EXPECT_EQ(ship->getPlayerOwner()->m_playerIndex, 1);
    EXPECT_EQ(alpha[0]->m_lastHomeLoc, vector3(100, 20, 30));
    EXPECT_FALSE(ship->isLocalFlagSet(Ent::LF_NotSelectable));
    // The outer bounds are 1.2 × 1000: 1300 away is beyond them.
    const std::vector<Squadron*> far = Named("Far");
    ASSERT_EQ(far.size(), 1u);
    EXPECT_TRUE(far[0]->getLeadShip()->isLocalFlagSet(Ent::LF_NotSelectable));
}

TEST_F(LevelLibraryTest, CommandLineSpawnsFollowTheirPathOption)
{
    SimKit::CallRecorder recorder;
    CmdLine::Add("Spawn_Ship_0", "lvl_ship");
    // A count, then the step between ships: 3 ships, each 100 further along x. Entry 1 below has
    // the count 0.
    CmdLine::Add("Spawn_Path_0", "3,100,0,0");
    CmdLine::Add("Spawn_Team_0", "2");
    CmdLine::Add("Spawn_Ship_1", "lvl_ship");
    CmdLine::Add("Spawn_Squad_1", "Skipped");
    CmdLine::Add("Spawn_Path_1", "0,1,1,1");
    // The ship type is valid here, so it is the name alone that keeps anything from spawning.
    Run("addSquadron('FROM_CMD_Y', 'lvl_ship', {0, 0, 0}, 0, {0, 0, 0}, 1, 0)\n");
    EXPECT_TRUE(universe->getSquadronIDMap().empty()) << "only X spawns";
    // The name matches in lower case too. The type 'ignored' and the owner 0 are not used: type
    // and owner come from the Spawn_Ship_0 and Spawn_Team_0 options.
    Run("addSquadron('from_cmd_x', 'ignored', {0, 0, 0}, 0, {0, 0, 0}, 1, 0)\n");
    // The options are not part of the fixture, so they are removed before the first ASSERT that
    // could leave the test early and let them reach later tests.
    CmdLine::Remove("Spawn_Ship_0");
    CmdLine::Remove("Spawn_Path_0");
    CmdLine::Remove("Spawn_Team_0");
    CmdLine::Remove("Spawn_Ship_1");
    CmdLine::Remove("Spawn_Squad_1");
    CmdLine::Remove("Spawn_Path_1");
    // Entry 0 gives no Spawn_Squad option, so its squadrons carry the ship type as their name.
    const std::vector<Squadron*> made = Named("lvl_ship");
    ASSERT_EQ(made.size(), 3u);
    std::vector<float> xs;
    for (Squadron* s : made) {
        xs.push_back(s->getLeadShip()->getPosition().x);
        EXPECT_EQ(s->getLeadShip()->getPlayerOwner()->m_playerIndex, 2);
    }
    // The first ship already stands one step out: 0 + 1 × 100, then 200 and 300. Comparing whole
    // vectors also checks the order.
    EXPECT_EQ(xs, (std::vector<float>{100, 200, 300}));
    EXPECT_TRUE(Named("Skipped").empty()) << "a count below 1 skips the entry";
}

TEST_F(LevelLibraryTest, VolumesPathsAndGroups)
{
    // The route names its volumes in another order than they were made, and includes one that does
    // not exist. The second createENTGroup and the unknown squadron 'Nobody' must both do no harm.
    Run("addAxisAlignBox('box', {10, 0, 0}, {200, 100, 50})\n"
        "addSphere('ball', {0, 500, 0}, 25)\n"
        "addPoint('spot', {7, 8, 9}, {0, 0, 0})\n"
        "addPath('route', 'spot', 'nowhere', 'ball')\n"
        "addSquadron('Beta', 'lvl_ship', {0, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
        "createENTGroup('wing') createENTGroup('wing')\n"
        "addToENTGroup('Beta', 'wing') addToENTGroup('Nobody', 'wing')\n");
    Selection& volumes = universe->getAwakeEntsOfType(EntType::Volume);
    ASSERT_EQ(volumes.count(), 3u);
    // Volumes are listed in the order the script made them, so index 0 is the box and the cast
    // holds.
    auto* box = static_cast<AxisAlignBox*>(volumes[0]);
    // The script gives a centre and full sizes, so each face lies half a size away: 10 - 200/2 =
    // -90 and 10 + 200/2 = 110 on x, 0 - 100/2 = -50 on y, 0 + 50/2 = 25 on z.
    EXPECT_EQ(box->m_x0, -90.0f);
    EXPECT_EQ(box->m_x1, 110.0f);
    EXPECT_EQ(box->m_y0, -50.0f);
    EXPECT_EQ(box->m_z1, 25.0f);
    WaypointPath* route = universe->getPathList().getPathByName("route");
    ASSERT_NE(route, nullptr);
    const std::vector<vector3>& points = route->getPathPoints();
    ASSERT_EQ(points.size(), 2u) << "names without a volume are skipped";
    // Points follow the order of the names in addPath: 'spot' comes first although 'ball' was made
    // before it.
    EXPECT_EQ(points[0], vector3(7, 8, 9));
    EXPECT_EQ(points[1], vector3(0, 500, 0));
    EXPECT_EQ(route->getWaypoints()[0]->pPath, route);
    for (Waypoint* waypoint : route->getWaypoints())
        EXPECT_TRUE(universe->getAwakeEntsOfType(EntType::Waypoint).has(waypoint)) << "made by the object factory";
    // The players' own ship groups and the one the level made twice.
    EXPECT_EQ(universe->getENTGroupManager().groupCount(), universe->getPlayerCount() + 1u);
    const ENTGroup* wing = universe->getENTGroupManager().findENTGroup("wing");
    ASSERT_NE(wing, nullptr);
    // Equal to the list of Beta squadrons, so the call for 'Nobody' added no entry, not even an
    // empty one.
    EXPECT_EQ(std::vector<Squadron*>(wing->getSquadrons().begin(), wing->getSquadrons().end()), Named("Beta"));
    {
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        Run("addPath(12)\n");
        EXPECT_TRUE(diagnostics.contains("DtmLoad::addPath : Incorrect type for parameter"));
    }
    // Only 'route' is left: the refused call added no path.
    EXPECT_EQ(universe->getPathList().pathCount(), 1u);
}

TEST_F(LevelLibraryTest, WorldBoundsTakeAbsoluteExtentsAndRefuseNonFiniteOnes)
{
    // Signs are dropped from the extents alone, -500 becoming 500; the centre is kept as given.
    Run("setWorldBoundsInner({1, 2, 3}, {-500, 200, -600})\n");
    EXPECT_EQ(universe->getWorldBoundsInner(), vector3(500, 200, 600));
    EXPECT_EQ(universe->getWorldBoundsOrigin(), vector3(1, 2, 3));
    Run("setWorldBoundsOuter({9, 9, 9}, {-900, 300, 900})\n");
    EXPECT_EQ(universe->getWorldBoundsOuter(), vector3(900, 300, 900));
    {
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        // In Lua 1/0 is infinity and 0/0 is not a number, so one call fails on its extent and the
        // other on its centre. Both messages are expected, which shows that the script runs on
        // after the first refusal.
        Run("setWorldBoundsInner({1, 2, 3}, {1/0, 5, 5})\n"
            "setWorldBoundsOuter({0/0, 0, 0}, {5, 5, 5})\n");
        EXPECT_TRUE(diagnostics.contains("setWorldBoundsInner: Invalid inner value, check .level file"));
        EXPECT_TRUE(diagnostics.contains("setWorldBoundsOuter: Invalid centre value, check .level file"));
    }
    // A refused call changes nothing at all: the valid 5s beside the infinity are not taken
    // either.
    EXPECT_EQ(universe->getWorldBoundsInner(), vector3(500, 200, 600)) << "not applied";
    EXPECT_EQ(universe->getWorldBoundsOuter(), vector3(900, 300, 900)) << "not applied";
}

TEST_F(LevelLibraryTest, AttributesMarkResourcesAndLastIntoLaterLevels)
{
    // Needed before the scripts, since addReactiveFleetResourceSlot stores its slot in this
    // instance.
    ReactiveFleet::initialise();
    Run("setObjectAttributes(4, 7)\n"
        "addAsteroid('lvl_rock', {0, 0, 0}, 100, 0, 0, 0, 1)\n"
        "setMaxCameraDistance(5)\n"
        "setFXWind({1, 2, 3})\n");
    // A second config has a Lua state of its own, so the attributes can only reach it through the
    // statics. It also needs its own registration, and Run cannot be used because it always takes
    // the fixture's config.
    LuaConfig later("later level");
    later.RegisterLibrary("lualoadlevel");
    {
        SimKit::KitDefinitionsScope definitions;
        ASSERT_TRUE(later.RunString("addSalvage('lvl_scrap', {50, 0, 0}, 10, 0, 0, 0, 0)\n"
                                    "addReactiveFleetResourceSlot('lvl_rock', {0, 0, 0}, 1, 2, 3)\n",
                                    false));
    }
    Selection& rocks = universe->getAwakeEntsOfType(EntType::Asteroid);
    Selection& scrap = universe->getAwakeEntsOfType(EntType::Salvage);
    ASSERT_EQ(rocks.count(), 1u);
    ASSERT_EQ(scrap.count(), 1u);
    EXPECT_TRUE(rocks[0]->isScriptFlagSet(4));
    EXPECT_TRUE(scrap[0]->isScriptFlagSet(4));
    EXPECT_EQ(DtmLoad::s_attributesParam, 7u);
    // The reactive fleet's slot takes the attributes too.
    ASSERT_EQ(ReactiveFleet::instance()->resourceSlots().size(), 1u);
    // The reference points into the fleet instance, so every check on the slot comes before
    // shutdown. Its type was found from the record name 'lvl_rock'.
    const ReactiveFleetResourceSlot& slot = *ReactiveFleet::instance()->resourceSlots()[0];
    EXPECT_EQ(slot.type, EntType::Asteroid);
    EXPECT_EQ(slot.flags, 4u);
    EXPECT_EQ(slot.attribute, 7u);
    ReactiveFleet::shutdown();
    EXPECT_EQ(FXDynamicsNewton::GetWind(), vector3(1, 2, 3));
    // The asteroid's resource units: the amount × the "resources" setting, truncated.
    ASSERT_FALSE(resourceSpawnCalls().empty());
    // The salvage was spawned after the asteroid, so the asteroid's call is the last but one. Its
    // 100 units come through unchanged, unlike the salvage's 10.
    EXPECT_EQ(resourceSpawnCalls()[resourceSpawnCalls().size() - 2].amount, 100);
    EXPECT_TRUE(resourceSpawnCalls()[resourceSpawnCalls().size() - 2].flag1);
}

TEST_F(LevelLibraryTest, AttributesMarkDustCloudsAndNebulaeAndTheTendrilChainLinksNearPoints)
{
    // Both managers must be running before the script adds clouds and nebulae to named groups, and
    // are shut down only after the last check.
    DustCloudGroupManager::startup();
    NebulaGroupManager::startup();
    for (EntType type : {EntType::DustCloud, EntType::Nebula, EntType::Cloud, EntType::Pebble})
        SimKit::plainRecord(type, (std::string("lvl_") + entTypeName(type)).c_str(), 1.0f);
    // The chain's points: the first two within 10 of a nebula (squared below 100), the third 20
    // away from one, so the chain runs a → b only.
    Run("setObjectAttributes(8, 3)\n"
        "addDustCloud('haze', 'lvl_DustCloud', {0, 0, 0}, {1, 1, 1, 1}, 0, 500)\n"
        "addDustCloudWithResources('haze', 'lvl_DustCloud', {900, 0, 0}, 10, {1, 1, 1, 1}, 0, 500, 1)\n"
        "addNebula('veil', 'lvl_Nebula', {0, 0, 3000}, {1, 1, 1, 1}, 0, 500)\n"
        "addNebulaWithResources('veil', 'lvl_Nebula', {800, 0, 3000}, 50, {1, 1, 1, 1}, 0, 500, 1)\n"
        "addNebula('veil', 'lvl_Nebula', {1600, 0, 3000}, {1, 1, 1, 1}, 0, 500)\n"
        "addTendrils({3, 0, 3004}, {800, 0, 3009}, {1620, 0, 3000})\n"
        "addCloud('c', 'lvl_Cloud', {0, 500, 0}, {1, 1, 1, 1}, 0, 100)\n"
        "addPebble('lvl_Pebble', {0, 600, 0}, 0, 0, 0)\n");
    Selection& clouds = universe->getAwakeEntsOfType(EntType::DustCloud);
    Selection& nebulae = universe->getAwakeEntsOfType(EntType::Nebula);
    ASSERT_EQ(clouds.count(), 2u);
    ASSERT_EQ(nebulae.count(), 3u);
    for (Selection* list : {&clouds, &nebulae}) {
        for (uint32_t i = 0; i < list->count(); ++i)
            EXPECT_TRUE((*list)[i]->isScriptFlagSet(8)) << (*list)[i]->getEntName();
    }
    // Two calls with the name 'haze' share one group, whether or not the cloud has resources.
    EXPECT_EQ(DustCloudGroupManager::instance()->findGroup("haze")->clouds().count(), 2u);
    auto* a = static_cast<Nebula*>(nebulae[0]);
    auto* b = static_cast<Nebula*>(nebulae[1]);
    auto* c = static_cast<Nebula*>(nebulae[2]);
    // Squared distances: {3, 0, 3004} lies 9 + 16 = 25 from a, {800, 0, 3009} lies 81 from b, both
    // below 100. {1620, 0, 3000} lies 400 from c, so c stays unlinked on both sides.
    EXPECT_EQ(a->getTendrilNext(), b);
    EXPECT_EQ(b->getTendrilNext(), nullptr);
    EXPECT_EQ(c->getTendrilPrevious(), nullptr);
    EXPECT_TRUE(a->isLocalFlagSet(Ent::LF_NotSelectable)) << "without resources";
    EXPECT_FALSE(b->isLocalFlagSet(Ent::LF_NotSelectable)) << "spawned with resources";
    // The display-only objects are made, and left unmarked.
    ASSERT_EQ(universe->getAwakeEntsOfType(EntType::Cloud).count(), 1u);
    ASSERT_EQ(universe->getAwakeEntsOfType(EntType::Pebble).count(), 1u);
    EXPECT_FALSE(universe->getAwakeEntsOfType(EntType::Pebble)[0]->isScriptFlagSet(8));
    DustCloudGroupManager::shutdown();
    NebulaGroupManager::shutdown();
}

TEST_F(LevelLibraryTest, AWrongArgumentIsReportedWithTheFunctionAndTheLevel)
{
    // A number stands where addSphere wants a position table, and a string where it wants the
    // radius. The text and its bytes are static, so the pointer given to the level stays valid
    // after the test returns.
    static const std::string script = "maxPlayers = 2\n"
                                      "function NonDetermChunk() addSphere('a', 5, 'x') end\n"
                                      "function DetermChunk() end\n";
    static const std::vector<char> bytes(script.begin(), script.end());
    LevelDesc level = SimKit::levelInMemory("Broken", "kit:broken.level", 2, &bytes);
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    // Loading still succeeds: a bad call in the script is reported but does not fail the level.
    EXPECT_TRUE(LevelManager::LoadLevel(&level, true));
    // Both texts must stand in the same line, so a report that names the function without its
    // level does not count.
    bool named = false;
    for (const std::string& line : diagnostics.lines())
        named = named || (line.find("kit:broken.level") != std::string::npos &&
                          line.find("addSphere(name, position, radius)") != std::string::npos);
    EXPECT_TRUE(named);
    // No sphere is made with default values in place of the wrong ones.
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Volume).count(), 0u);
}

}  // namespace
