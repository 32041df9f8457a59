// The legacy level-script library through level files the tests write and run as a game runs them:
// the functions it binds and those it leaves out, the chunks a new and a restored game run, level
// squadrons placed whole with their orientation in degrees, the command line's FROM_CMD_ squadrons,
// ships beyond the outer bounds made unselectable, roused and despawning squadrons, the resources
// multiplier, the environment objects each function makes (the group name first for the clouds),
// the ambient colours, the named paths through volumes, the reactive fleet's slots, and what the
// players see of a level's ships as the tick runs (their own at once, an enemy's from the first fog
// pass that reaches it). The ships, resources and clouds are the program's own types, read from
// legacy/data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The tests write small level scripts, load them into a two-player world and read the outcome back
// from the universe, the made objects, the reactive fleet or the diagnostics. The fixture rebuilds
// the world, the fleet and the command line around each test. Tests that walk a table do the same
// by hand between rows, so one row's objects cannot satisfy the next row's checks. Expected turns
// are written in radians with the sign the engine stores, which for most script angles is the
// opposite of the sign in the level.
constexpr float kDegrees = 0.017453292f;

// The list is a function static, so it outlives the fixture and is shared by the sink and the
// tests. Whatever one test leaves in it is still there for the next until SetUp clears it.
std::vector<std::string>& StandInCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The despawn orders among the stand-ins' reports.
void KeepStandIn(const char* call, uint32_t)
{
    if (std::string(call).find("orderDespawnCommand") != std::string::npos)
        StandInCalls().push_back(call);
}

// Takes radians and applies no sign change: a caller expecting a script's 90 degrees passes -90 *
// kDegrees itself, about -1.5708.
matrix3 Rotation(float x, float y, float z)
{
    matrix3 m;
    m.MakeRotateXYZ(x, y, z);
    return m;
}

// Compares element by element with a tolerance, since the engine and the test reach the same angle
// through different float steps. The checks are not fatal, so one failure still shows which of the
// other elements differ.
void ExpectMatrix(const matrix3& got, const matrix3& want)
{
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(got.GetRow(row).x, want.GetRow(row).x, 1e-5f) << "row " << row;
        EXPECT_NEAR(got.GetRow(row).y, want.GetRow(row).y, 1e-5f) << "row " << row;
        EXPECT_NEAR(got.GetRow(row).z, want.GetRow(row).z, 1e-5f) << "row " << row;
    }
}

// Members are built in the order they are declared: m_saves must stay above m_services, whose
// initialiser reads its path. Members go in reverse order, so the directory outlasts the services
// that were given it.
class LegacyLevelLibrary : public ::testing::Test {
protected:
    // Also called from test bodies after TearDown. It starts with an empty command line, so a test
    // that needs options must set them after this call, not before.
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        CommandLine({});
        m_world = std::make_unique<SimKit::World>(2);
        ReactiveFleet::initialise();
        resourceSpawnCalls().clear();
        StandInCalls().clear();
        StandIn::setSink(KeepStandIn);
    }
    // Undoes SetUp in reverse: the fleet is shut down while the world still exists. A table test
    // pairs up evenly: with 6 rows there are 7 SetUp calls (the framework's and one per row) and 7
    // TearDown calls (one per row and the framework's).
    void TearDown() override
    {
        StandIn::setSink(nullptr);
        ReactiveFleet::shutdown();
        m_world.reset();
        CmdLine::Shutdown();
    }
    // Replaces the whole command line, so options from an earlier call do not add up. The strings
    // and the pointer array are members because the pointers handed to Setup refer to them after
    // this method has returned.
    void CommandLine(const std::vector<std::string>& options)
    {
        CmdLine::Shutdown();
        m_arguments = {"level_test"};
        m_arguments.insert(m_arguments.end(), options.begin(), options.end());
        // The pointers are taken only once m_arguments has its final size. Adding a string later
        // could move the stored strings and leave these pointers dangling.
        m_argv.clear();
        for (std::string& argument : m_arguments)
            m_argv.push_back(&argument[0]);
        // The closing null follows the C convention for argv and is not counted: with no options
        // Setup gets a count of 1 and an array of two entries.
        m_argv.push_back(nullptr);
        CmdLine::Setup(static_cast<int>(m_arguments.size()), m_argv.data());
    }
    // Writes a level whose chunks hold `determ` and `nonDeterm` and runs it as a game does.
    bool Run(const std::string& determ, const std::string& nonDeterm = "", bool deterministic = true)
    {
        // The counter is never reset, so a second Run in the same test writes level1.level instead
        // of overwriting level0.level. SetUp by hand does not reset it either.
        const std::string name = "level" + std::to_string(m_levels++) + ".level";
        // Each chunk's text is set between line breaks, so it may be empty or hold several calls.
        // maxPlayers agrees with the two players the world is built with.
        QvTest::WriteFile(m_saves.Path() + "/" + name, "maxPlayers = 2\n"
                                                       "function NonDetermChunk()\n" +
                                                           nonDeterm + "\nend\nfunction DetermChunk()\n" + determ +
                                                           "\nend\n");
        // The false return of a failed load is passed on, which is why callers wrap Run in
        // ASSERT_TRUE. Loading does not clear the world: squadrons and paths of an earlier Run in
        // the same test remain.
        return LevelManager::LoadLevel(("save:" + name).c_str(), deterministic);
    }
    // Walks the whole map and returns the first match, or null when there is none; tests use the
    // null to prove that a squadron was not made. The world owns the result, so it must not be
    // kept past TearDown.
    static Squadron* Named(const std::string& name)
    {
        for (const auto& entry : universe->getSquadronIDMap())
            if (entry.second->m_name == name)
                return entry.second;
        return nullptr;
    }
    static size_t SquadronCount() { return universe->getSquadronIDMap().size(); }

    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    SimKit::Diagnostics m_diagnostics;
    std::unique_ptr<SimKit::World> m_world;
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_levels = 0;
};

TEST_F(LegacyLevelLibrary, ItBindsTheRaceNumbersAndItsFunctionsAndLeavesTheCurrentEditionsExtrasOut)
{
    LuaConfig state("level");
    LuaLoadLevelLib::EnsureRegistered();
    ASSERT_TRUE(state.RegisterLibrary("lualoadlevel"));
    // Starts at a value neither race has. When the second race is read it still holds 1, so a read
    // that succeeds without writing would fail that check too.
    int race = 0;
    EXPECT_TRUE(state.GetInt("Race_Aldessan", race));
    EXPECT_EQ(race, 1);
    EXPECT_TRUE(state.GetInt("Race_Morth", race));
    EXPECT_EQ(race, 2);
    const char* const bound[] = {
        "addSquadron",     "addMissile",           "createENTGroup",       "addToENTGroup",
        "addResourcePatch", "addAsteroid",         "addCamera",            "addSalvage",
        "addDustCloud",    "addNebula",            "addPoint",             "addSphere",
        "addAxisAlignBox", "addPath",              "loadBackground",       "setMaxCameraDistance",
        "setSensorsThreshold", "setSensorsManagerCameraDistances", "setWorldBoundsInner", "setWorldBoundsOuter",
        "addPebble",       "addCloud",             "addAmbientSound",      "addReactiveFleetSlot",
        "addReactiveFleetResourceSlot", "setDustCloudAmbient", "setNebulaAmbient", "setFXWind",
    };
    // Guards the table itself: the loops below check only the names listed, so a name dropped from
    // the list by mistake would otherwise go unnoticed.
    EXPECT_EQ(std::size(bound), 28u);
    for (const char* name : bound)
        EXPECT_EQ(state.GetType(name), LuaConfig::LT_Function) << name;
    for (const char* name : {"setObjectAttributes", "addDustCloudWithResources", "addNebulaWithResources", "addTendrils",
                             "addSensorsPlane", "addReactiveFleetResourceSlotDustCloud",
                             "addReactiveFleetResourceSlotSalvage"})
        EXPECT_EQ(state.GetType(name), LuaConfig::LT_Nil) << name;
    // The same names must turn to nil again, which shows that removal takes back the functions
    // that registration put into this state.
    ASSERT_TRUE(state.DeRegisterLibrary("lualoadlevel"));
    for (const char* name : bound)
        EXPECT_EQ(state.GetType(name), LuaConfig::LT_Nil) << name;
}

TEST_F(LegacyLevelLibrary, ANewGameRunsBothChunksAndARestoredOneOnlyThePresentationChunk)
{
    const std::string determ = "addSquadron(\"Alpha\", \"Lancer\", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)";
    const std::string nonDeterm = "setWorldBoundsOuter({10, 20, 30}, {-5000, 4000, 3000})";
    // With the last argument false only the presentation chunk should run, so the bounds must
    // arrive while the squadron must not.
    ASSERT_TRUE(Run(determ, nonDeterm, false)) << m_diagnostics.lines().size();
    EXPECT_EQ(SquadronCount(), 0u);
    // The level gives the centre first and the extents second. The -5000 for x comes back as 5000,
    // so later code can rely on extents that are not negative.
    EXPECT_EQ(universe->getWorldBoundsOuter(), vector3(5000.0f, 4000.0f, 3000.0f)) << "extents kept positive";
    EXPECT_EQ(universe->getWorldBoundsCentre(), vector3(10.0f, 20.0f, 30.0f));
    ASSERT_TRUE(Run(determ, nonDeterm, true));
    EXPECT_NE(Named("Alpha"), nullptr);
    // Both loads went into the same world, so a count of 1 also confirms that the first load left
    // no squadron behind.
    EXPECT_EQ(SquadronCount(), 1u);
}

TEST_F(LegacyLevelLibrary, ALevelSquadronIsPlacedTurnedByItsDegreesRousedAndOrderedToDespawnWhenAsked)
{
    // After the rotation come the ship count and the despawn flag. Alpha asks for two ships and a
    // despawn as player 1; Bravo gives 0 for both, to show the default size.
    ASSERT_TRUE(Run("addSquadron(\"Alpha\", \"Lancer\", {100, 50, -200}, 1, {0, 90, 0}, 2, 1)\n"
                    "addSquadron(\"Bravo\", \"Lancer\", {0, 0, 0}, 0, {30, 0, 0}, 0, 0)"));
    Squadron* alpha = Named("Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->getShips().size(), 2u);
    ASSERT_FALSE(alpha->getFormations().empty());
    const Formation* formation = alpha->getFormations().front();
    // A loose bound for the lead ship of a two-ship formation. The command line test checks the
    // place to within 1 unit, with a single ship.
    EXPECT_LT((formation->getLeadShipPosition() - vector3(100.0f, 50.0f, -200.0f)).length(), 1000.0f);
    // The script's 90 degrees about y is stored as about -1.5708 radians: level angles are
    // converted and negated.
    ExpectMatrix(formation->getCoordSys(), Rotation(0.0f, -90.0f * kDegrees, 0.0f));
    for (const Ship* ship : alpha->getShips()) {
        EXPECT_FALSE(ship->isSleeping());
        EXPECT_EQ(ship->getPlayerOwner()->getPlayerIndex(), 1);
    }
    // The despawn flag shows up as the squadron's active command straight after the load, before
    // any tick has run.
    const Command* despawn = alpha->getActiveCommand();
    ASSERT_NE(despawn, nullptr);
    EXPECT_EQ(despawn->getCommandType(), LCOMMAND_Despawn);
    EXPECT_EQ(despawn->getCommandOrigin(), Command::CO_Internal);
    EXPECT_TRUE(StandInCalls().empty()) << "the de-spawn is a command of its own";
    Squadron* bravo = Named("Bravo");
    ASSERT_NE(bravo, nullptr);
    EXPECT_GE(bravo->getShips().size(), 1u) << "count 0 takes the type's size";
    ExpectMatrix(bravo->getFormations().front()->getCoordSys(), Rotation(-30.0f * kDegrees, 0.0f, 0.0f));
}

TEST_F(LegacyLevelLibrary, CommandLineSquadronsTakeTheirNameTypePositionAndRadiansFromTheOptions)
{
    // The script's own position and rotation serve as fallbacks here. The part after FROM_CMD_ is
    // the key that ends each option's name, so this call looks for options ending in _Alpha.
    const std::string level = "addSquadron(\"FROM_CMD_Alpha\", \"Lancer\", {5, 6, 7}, 0, {0, 90, 0}, 1, 0)";
    // The squadron name option decides whether anything is made; a type alone makes nothing. A
    // position of "1,2" has too few numbers, so the script's {5, 6, 7} stays. A rotation option is
    // read in radians but still negated: 0.5 becomes -0.5. A name that itself starts with the
    // prefix makes nothing without a type option; with one, the name is kept as it stands.
    const struct {
        const char* name;
        std::vector<std::string> options;
        const char* squadron;  // null: nothing made
        vector3 position;
        matrix3 orientation;
    } cases[] = {
        {"no squadron option", {"-Spawn_Ship_Alpha=Lancer"}, nullptr, vector3(), matrix3::ident},
        {"the script's type and position",
         {"-Spawn_Squad_Alpha=Picked", "-Spawn_Pos_Alpha=1,2"},
         "Picked",
         vector3(5.0f, 6.0f, 7.0f),
         Rotation(0.0f, -90.0f * kDegrees, 0.0f)},
        {"position and radians",
         {"-Spawn_Squad_Alpha=Moved", "-Spawn_Ship_Alpha=Lancer", "-Spawn_Pos_Alpha=100,200,300",
          "-Spawn_Rot_Alpha=0.5,0,0"},
         "Moved",
         vector3(100.0f, 200.0f, 300.0f),
         Rotation(-0.5f, 0.0f, 0.0f)},
        {"a name asking the command line again, without a type",
         {"-Spawn_Squad_Alpha=FROM_CMD_Beta"},
         nullptr,
         vector3(),
         matrix3::ident},
        {"a name asking the command line again, with a type",
         {"-Spawn_Squad_Alpha=from_cmd_Beta", "-Spawn_Ship_Alpha=Lancer"},
         "from_cmd_Beta",
         vector3(5.0f, 6.0f, 7.0f),
         Rotation(0.0f, -90.0f * kDegrees, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Must follow SetUp, which empties the command line, and come before Run, during which the
        // options are read.
        CommandLine(c.options);
        ASSERT_TRUE(Run(level));
        if (c.squadron == nullptr) {
            EXPECT_EQ(SquadronCount(), 0u);
            continue;
        }
        ASSERT_EQ(SquadronCount(), 1u);
        Squadron* squadron = Named(c.squadron);
        ASSERT_NE(squadron, nullptr);
        EXPECT_EQ(squadron->getShips().size(), 1u);
        const Ship* ship = squadron->getShips().front();
        // One ship is asked for, so the ship itself can be held against the position, with 1 unit
        // of slack.
        EXPECT_LT((ship->getPosition() - c.position).length(), 1.0f);
        ExpectMatrix(squadron->getFormations().front()->getCoordSys(), c.orientation);
    }
}

TEST_F(LegacyLevelLibrary, ShipsBeyondTheOuterBoundsSlabOrEllipseAreUnselectable)
{
    // With centre {0, 100, 0} and extents {1000, 500, 1000} the slab runs from y = -400 to y =
    // 600, so 610 and -410 fall outside. In the x-z plane the test is (x/1000)^2 + (z/1000)^2
    // against 1: x = 1000 gives exactly 1 and still counts as inside, -1010 gives about 1.02 and
    // is outside, and {1800, 800} gives 3.24 + 0.64 = 3.88.
    const struct {
        const char* name;
        vector3 at;
        bool unselectable;
    } cases[] = {
        {"Centre", vector3(1000.0f, 0.0f, 0.0f), false},       {"Above", vector3(1000.0f, 610.0f, 0.0f), true},
        {"Below", vector3(1000.0f, -410.0f, 0.0f), true},      {"EdgeOfX", vector3(990.0f, 100.0f, 0.0f), false},
        {"Corner", vector3(1800.0f, 0.0f, 800.0f), true},      {"PastX", vector3(-1010.0f, 0.0f, 0.0f), true},
    };
    std::string determ;
    // All six squadrons go into one level, one call per line, so a single load judges them against
    // the same bounds.
    for (const auto& c : cases)
        determ += std::string("addSquadron(\"") + c.name + "\", \"Lancer\", {" + std::to_string(c.at.x) + ", " +
                  std::to_string(c.at.y) + ", " + std::to_string(c.at.z) + "}, 0, {0, 0, 0}, 1, 0)\n";
    // The ships come from one chunk and the bounds from the other, so the flag must be settled
    // with both known.
    ASSERT_TRUE(Run(determ, "setWorldBoundsOuter({0, 100, 0}, {1000, 500, 1000})\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* squadron = Named(c.name);
        ASSERT_NE(squadron, nullptr);
        for (const Ship* ship : squadron->getShips())
            EXPECT_EQ(ship->isLocalFlagSet(Ent::LF_NotSelectable), c.unselectable);
    }
}

// The one object of that kind the level made (null, and a failure, when it made none or more).
template <class T>
T* OnlyOne(EntType kind)
{
    // A wrong count is recorded as a failure and gives null. Null also comes back when the single
    // object is not a T, so callers must check the pointer before using it.
    const std::vector<Ent*>& made = universe->getAwakeEntsOfType(kind);
    EXPECT_EQ(made.size(), 1u);
    return made.size() == 1 ? dynamic_cast<T*>(made.front()) : nullptr;
}

TEST_F(LegacyLevelLibrary, EachEnvironmentFunctionMakesItsObjectOfTheNamedTypeWhereTheLevelSays)
{
    // Each row fills one chunk and leaves the other empty: asteroids, salvage, dust clouds and
    // nebulae belong to the deterministic chunk, pebbles and clouds to the presentation chunk. The
    // coordinates run from 1 to 18 without repeating, so swapped axes cannot pass.
    const struct {
        const char* name;
        const char* determ;
        const char* nonDeterm;
        EntType kind;
        const char* type;
        vector3 position;
    } cases[] = {
        {"asteroid", "addAsteroid(\"Rock\", {1, 2, 3}, 100, 0, 0, 0, 0)", "", EntType::Asteroid, "Rock",
         vector3(1.0f, 2.0f, 3.0f)},
        {"salvage", "addSalvage(\"Scrap\", {4, 5, 6}, 100, 0, 0, 0, 0)", "", EntType::Salvage, "Scrap",
         vector3(4.0f, 5.0f, 6.0f)},
        {"dust cloud", "addDustCloud(\"Group\", \"Haze\", {7, 8, 9}, {1, 1, 1, 1}, 0, 600)", "", EntType::DustCloud,
         "Haze", vector3(7.0f, 8.0f, 9.0f)},
        {"nebula", "addNebula(\"Fog\", \"Veil\", {10, 11, 12}, {1, 1, 1, 1}, 0, 900)", "", EntType::Nebula, "Veil",
         vector3(10.0f, 11.0f, 12.0f)},
        {"pebble", "", "addPebble(\"Grit\", {13, 14, 15}, 0, 0, 0)", EntType::Pebble, "Grit",
         vector3(13.0f, 14.0f, 15.0f)},
        {"cloud", "", "addCloud(\"Grit\", \"Wisp\", {16, 17, 18}, {1, 1, 1, 1}, 0, 300)", EntType::Cloud, "Wisp",
         vector3(16.0f, 17.0f, 18.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Run(c.determ, c.nonDeterm));
        // The common base is enough, because the name, the type data and the position are all read
        // through Ent.
        Ent* made = OnlyOne<Ent>(c.kind);
        ASSERT_NE(made, nullptr);
        // For the clouds this also settles the argument order: the call with "Grit" and then
        // "Wisp" must give a Wisp, although Grit is a type name as well.
        EXPECT_EQ(made->getEntName(), c.type);
        EXPECT_NE(made->getStatic(), nullptr) << "the object reads its type's data";
        EXPECT_LT((made->getPosition() - c.position).length(), 1e-3f);
        // The other kinds must stay empty, so a function that made its object and an extra one of
        // another kind would fail.
        for (const auto& other : cases) {
            if (other.kind != c.kind) {
                EXPECT_TRUE(universe->getAwakeEntsOfType(other.kind).empty()) << other.name;
            }
        }
    }
}

TEST_F(LegacyLevelLibrary, AsteroidsTakeTheResourcesMultiplierCutToAWholePercentAndSalvageDoesNot)
{
    // For asteroids the amount is multiplied by the setting and then cut to a whole percent: 75 x
    // 0.5 = 37.5 becomes 37, and 37 percent of 1000 is 370. With 1 x 0.5 the percent is cut to 0
    // and nothing is left. Salvage ignores the setting, but its result is cut to whole units: 75
    // percent of 50 is 37.5, giving 37.
    const struct {
        const char* setting;  // null: no "resources" setting
        float amount;
        int32_t asteroidUnits;  // Rock holds 1000 at 100 percent
        int32_t salvageUnits;   // Scrap holds 50
    } cases[] = {
        {nullptr, 75.0f, 750, 37}, {"1", 60.9f, 600, 30}, {"0.5", 75.0f, 370, 37},
        {"2", 30.0f, 600, 15},     {"0.5", 1.0f, 0, 0},   {"0", 100.0f, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting != nullptr ? c.setting : "none") + " x " + std::to_string(c.amount));
        TearDown();
        SetUp();
        // The settings object is a singleton outside the fixture, so the row without a setting has
        // to clear it rather than assume it is absent. It must be in place before Run, as the
        // multiplier acts when the level makes the asteroid.
        if (c.setting != nullptr)
            GameSettings::Instance()->setGameSetting("resources", c.setting);
        else
            GameSettings::Instance()->clearGameSetting("resources");
        const std::string amount = std::to_string(c.amount);
        ASSERT_TRUE(Run("addAsteroid(\"Rock\", {0, 0, 0}, " + amount + ", 0, 0, 0, 0)\n" +
                        "addSalvage(\"Scrap\", {0, 0, 500}, " + amount + ", 0, 0, 0, 0)"));
        const Asteroid* rock = OnlyOne<Asteroid>(EntType::Asteroid);
        const Salvage* scrap = OnlyOne<Salvage>(EntType::Salvage);
        ASSERT_NE(rock, nullptr);
        ASSERT_NE(scrap, nullptr);
        // Raw counts 1024 steps to the unit, so 750 units read as 768000. Comparing raw values
        // keeps the check exact, with no float rounding.
        EXPECT_EQ(rock->getResourceValue().Raw(), c.asteroidUnits * 1024);
        EXPECT_EQ(scrap->getResourceValue().Raw(), c.salvageUnits * 1024);
    }
    // Later tests would otherwise inherit the last row's multiplier of 0 and get asteroids without
    // resources.
    GameSettings::Instance()->clearGameSetting("resources");
}

TEST_F(LegacyLevelLibrary, ResourcesAreTurnedByTheirNegatedDegreesSpinAtRandomAndKeepTheBoostableFlag)
{
    // The three numbers after the amount are the turns in degrees about x, y and z, and the last
    // is the boostable flag. The two calls differ in axis and flag, so a mix-up between them
    // shows.
    ASSERT_TRUE(Run("addAsteroid(\"Rock\", {0, 0, 0}, 100, 0, 90, 0, 1)\n"
                    "addSalvage(\"Scrap\", {0, 0, 500}, 100, 30, 0, 0, 0)"));
    const Asteroid* rock = OnlyOne<Asteroid>(EntType::Asteroid);
    const Salvage* scrap = OnlyOne<Salvage>(EntType::Salvage);
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(scrap, nullptr);
    ExpectMatrix(rock->getCoordSys(), Rotation(0.0f, -90.0f * kDegrees, 0.0f));
    ExpectMatrix(scrap->getCoordSys(), Rotation(-30.0f * kDegrees, 0.0f, 0.0f));
    EXPECT_TRUE(rock->canBeToppedUpByReactiveFleet());
    EXPECT_FALSE(scrap->canBeToppedUpByReactiveFleet());
    // Rock turns at most 0.1 about each axis; it starts turning, where a plain spawn rests.
    const vector3 spin = rock->getAngularVelocity();
    // The spin is drawn at random, so only its limits can be checked: not zero, and at most 0.1
    // about each axis, with a little slack for float rounding.
    EXPECT_GT(spin.length(), 0.0f);
    for (float axis : {spin.x, spin.y, spin.z})
        EXPECT_LE(std::fabs(axis), 0.1f + 1e-6f);
    // The random start is a turn only; neither object may drift from where the level put it.
    EXPECT_EQ(scrap->getVelocity(), vector3::zero);
    EXPECT_EQ(rock->getVelocity(), vector3::zero);
}

TEST_F(LegacyLevelLibrary, CloudsTakeTheirGroupFirstTheirColourRadiusAndNegatedTurn)
{
    // The last two deterministic calls repeat the first two with group and type swapped. Dusty and
    // Fog are group names, not types, so those calls make nothing and one object of each kind
    // remains. Had the function read the type first, the first call of each pair would have failed
    // instead, and the group checks would show it.
    ASSERT_TRUE(Run("addDustCloud(\"Dusty\", \"Haze\", {7, 8, 9}, {0.1, 0.2, 0.3, 0.4}, 5, 600)\n"
                    "addNebula(\"Fog\", \"Veil\", {10, 11, 12}, {0.5, 0.6, 0.7, 0.8}, 10, 900)\n"
                    "addDustCloud(\"Haze\", \"Dusty\", {0, 0, 0}, {1, 1, 1, 1}, 0, 100)\n"
                    "addNebula(\"Veil\", \"Fog\", {0, 0, 0}, {1, 1, 1, 1}, 0, 100)",
                    "addCloud(\"Named\", \"Wisp\", {2, 2, 2}, {1, 0, 0, 0.5}, 20, 300)"));
    DustCloud* dust = OnlyOne<DustCloud>(EntType::DustCloud);
    Nebula* nebula = OnlyOne<Nebula>(EntType::Nebula);
    Cloud* cloud = OnlyOne<Cloud>(EntType::Cloud);
    ASSERT_NE(dust, nullptr);
    ASSERT_NE(nebula, nullptr);
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(dust->getGroup(), nullptr);
    EXPECT_EQ(dust->getGroup()->getName(), "Dusty");
    EXPECT_EQ(dust->getOwnColour(), vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(dust->getRadius(), 600.0f);
    // 5 degrees in the level becomes about -0.0873 radians on the billboard, the same negation
    // that squadrons and resources get.
    EXPECT_NEAR(dust->billboard().m_rotation, -5.0f * kDegrees, 1e-6f);
    ASSERT_NE(nebula->getGroup(), nullptr);
    EXPECT_EQ(nebula->getGroup()->getName(), "Fog");
    EXPECT_EQ(nebula->getColour(), vector4(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_FLOAT_EQ(nebula->getRadius(), 900.0f);
    EXPECT_NEAR(nebula->billboard().m_rotation, -10.0f * kDegrees, 1e-6f);
    EXPECT_EQ(cloud->getColour(), vector4(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(cloud->getRadius(), 300.0f);
}

TEST_F(LegacyLevelLibrary, TheAmbientColoursOverrideTheCloudsAndNebulaeOnlyWhenTheLevelSetsThem)
{
    // The overrides are static to their classes and outlive the world, so they are switched off
    // before the test as well as after it.
    DustCloud::SetAmbientOverride(false, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    Nebula::SetAmbientOverride(false, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    vector4 colour;
    ASSERT_TRUE(Run("", "setDustCloudAmbient({0.1, 0.2, 0.3, 1})"));
    EXPECT_TRUE(DustCloud::GetAmbientOverride(colour));
    EXPECT_EQ(colour, vector4(0.1f, 0.2f, 0.3f, 1.0f));
    // Setting the dust colour must not switch on the nebula's: the two overrides are independent.
    EXPECT_FALSE(Nebula::GetAmbientOverride(colour));
    ASSERT_TRUE(Run("", "setNebulaAmbient({0.4, 0.5, 0.6, 0.7})"));
    EXPECT_TRUE(Nebula::GetAmbientOverride(colour));
    EXPECT_EQ(colour, vector4(0.4f, 0.5f, 0.6f, 0.7f));
    // Left on, the overrides would still apply to clouds and nebulae in later tests, since
    // TearDown does not touch them.
    DustCloud::SetAmbientOverride(false, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    Nebula::SetAmbientOverride(false, vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(LegacyLevelLibrary, ARestoredGamesCloudsLeaveTheDisplayStreamsWhereTheSaveLeftThem)
{
    ASSERT_NE(randomStreams, nullptr);
    // Copies the stream's five parameters, so two snapshots are equal only if nothing was drawn
    // from or reseeded in between.
    const auto state = [](int32_t index) {
        std::vector<uint32_t> w(5);
        randomStreams->stream(index).parametersGet(&w[0], &w[1], &w[2], &w[3], &w[4]);
        return w;
    };
    const auto all = [&] {
        std::vector<std::vector<uint32_t>> states;
        for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i)
            states.push_back(state(i));
        return states;
    };
    const std::string clouds = "addCloud(\"A\", \"Wisp\", {0, 0, 0}, {1, 1, 1, 1}, 0, 300)\n"
                               "addCloud(\"B\", \"Wisp\", {0, 0, 900}, {1, 1, 1, 1}, 0, 300)";
    // One snapshot serves both halves: once the restore is shown to have moved nothing, it is also
    // the starting point for the new game's load.
    const auto before = all();
    ASSERT_TRUE(Run("", clouds, false));
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Cloud).size(), 2u);
    EXPECT_EQ(all(), before) << "a restore's presentation chunk moves no stream";
    ASSERT_TRUE(Run("", clouds, true));
    const auto after = all();
    bool displayMoved = false;
    // Deterministic streams feed the simulation, so the clouds may not move them. Of the display
    // streams only one has to move, because the test does not fix which stream the looks come
    // from.
    for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i) {
        if (randomStreams->stream(i).isDeterministic())
            EXPECT_EQ(after[i], before[i]) << "stream " << i << ": the clouds' looks are display only";
        else
            displayMoved = displayMoved || after[i] != before[i];
    }
    EXPECT_TRUE(displayMoved) << "a new game's clouds draw their looks";
    for (const Ent* cloud : universe->getAwakeEntsOfType(EntType::Cloud))
        EXPECT_FALSE(cloud->isSaveable()) << "the presentation chunk makes them again on a load";
}

TEST_F(LegacyLevelLibrary, UnknownEnvironmentTypesMakeNothingAndTheLevelGoesOn)
{
    // In both chunks the unknown types come first and a valid call comes last. The effect of that
    // last call proves the chunk ran to its end instead of stopping at a bad name.
    ASSERT_TRUE(Run("addAsteroid(\"NoRock\", {0, 0, 0}, 100, 0, 0, 0, 0)\n"
                    "addSalvage(\"NoScrap\", {0, 0, 0}, 100, 0, 0, 0, 0)\n"
                    "addDustCloud(\"Group\", \"NoHaze\", {0, 0, 0}, {1, 1, 1, 1}, 0, 100)\n"
                    "addNebula(\"Fog\", \"NoVeil\", {0, 0, 0}, {1, 1, 1, 1}, 0, 100)\n"
                    "addSquadron(\"Alpha\", \"Lancer\", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)",
                    "addPebble(\"NoGrit\", {0, 0, 0}, 0, 0, 0)\n"
                    "addCloud(\"Named\", \"NoWisp\", {0, 0, 0}, {1, 1, 1, 1}, 0, 100)\n"
                    "setWorldBoundsOuter({0, 0, 0}, {9000, 3000, 9000})"));
    for (EntType kind : {EntType::Asteroid, EntType::Salvage, EntType::DustCloud, EntType::Nebula, EntType::Pebble,
                         EntType::Cloud})
        EXPECT_TRUE(universe->getAwakeEntsOfType(kind).empty()) << static_cast<int>(kind);
    EXPECT_NE(Named("Alpha"), nullptr);
    EXPECT_EQ(universe->getWorldBoundsOuter(), vector3(9000.0f, 3000.0f, 9000.0f));
}

TEST_F(LegacyLevelLibrary, TheReactiveFleetsSlotsKeepTheLevelsPlacesAndTheResourceSlotsRadians)
{
    // A fleet slot takes its turn in degrees, a resource slot in radians. The third call names a
    // type that does not exist, to show what happens to its slot.
    ASSERT_TRUE(Run("", "addReactiveFleetSlot(\"Wing\", 1, 1, {1, 2, 3}, 0, 90, 0, \"Lancer\")\n"
                        "addReactiveFleetResourceSlot(\"Asteroid_3\", {4, 5, 6}, 0.5, 0, 0)\n"
                        "addReactiveFleetResourceSlot(\"NoSuchRock\", {7, 8, 9}, 0, 0, 0)"));
    ReactiveFleet* fleet = ReactiveFleet::instance();
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->slots().size(), 1u);
    const ReactiveFleetSlot& slot = *fleet->slots()[0];
    EXPECT_EQ(slot.groupName, "Wing");
    EXPECT_EQ(slot.player, 1);
    EXPECT_TRUE(slot.despawn);
    EXPECT_EQ(slot.position, vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(slot.types, "Lancer");
    ASSERT_EQ(fleet->resourceSlots().size(), 2u);
    const ReactiveFleetResourceSlot& rock = *fleet->resourceSlots()[0];
    // Loading only records the place; the slot is not marked as filled by it.
    EXPECT_FALSE(rock.placed);
    EXPECT_EQ(rock.position, vector3(4.0f, 5.0f, 6.0f));
    // The 0.5 is used as given, neither converted nor negated, unlike the angles of addAsteroid.
    ExpectMatrix(rock.orientation, Rotation(0.5f, 0.0f, 0.0f));
    // An unknown type still takes up a slot, with a null type, so code that walks the resource
    // slots must check for null.
    EXPECT_EQ(fleet->resourceSlots()[1]->asteroidType, nullptr);
}

TEST_F(LegacyLevelLibrary, BadCallsInAChunkAreReportedAndTheLevelStillLoads)
{
    // Has to be alive while the level runs, because the bad call raises its report then.
    QvTest::FatalReportsExpected expected;
    // The bad call comes first, so finding Alpha afterwards shows that the chunk carried on past
    // it.
    ASSERT_TRUE(Run("addSquadron(\"NoType\", \"NoSuchShip\", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
                    "addSquadron(\"Alpha\", \"Lancer\", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)"));
    EXPECT_EQ(Named("NoType"), nullptr);
    EXPECT_NE(Named("Alpha"), nullptr);
    EXPECT_TRUE(m_diagnostics.contains("could not find ship type (NoSuchShip)"));
}

// A named path runs through the volumes it names, in order, skipping names without a volume; its
// waypoints are the universe's objects and know their path; a path without a name is refused and
// adds nothing.
TEST_F(LegacyLevelLibrary, APathRunsThroughTheVolumesItNamesAndAPathWithoutANameAddsNothing)
{
    // Four names are given but "nowhere" has no volume, so three points are expected. The last
    // call names a path but no volumes.
    ASSERT_TRUE(Run("addPoint(\"spot\", {7, 8, 9}, {0, 0, 0})\n"
                    "addSphere(\"ball\", {0, 500, 0}, 25)\n"
                    "addPath(\"route\", \"spot\", \"nowhere\", \"ball\", \"spot\")\n"
                    "addPath(\"empty\")"));
    WaypointPath* route = universe->getPathList().getPathByName("route");
    ASSERT_NE(route, nullptr);
    const std::vector<vector3>& points = route->getPathPoints();
    ASSERT_EQ(points.size(), 3u) << "names without a volume are skipped";
    EXPECT_EQ(points[0], vector3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(points[1], vector3(0.0f, 500.0f, 0.0f));
    EXPECT_EQ(points[2], vector3(7.0f, 8.0f, 9.0f)) << "a volume named twice is passed twice";
    const std::vector<Ent*>& waypoints = universe->getAwakeEntsOfType(EntType::Waypoint);
    // Each waypoint must point back to its path and appear exactly once among the universe's awake
    // waypoints, so none is owned by the path alone or entered twice.
    for (Waypoint* waypoint : route->getWaypoints()) {
        EXPECT_EQ(waypoint->pPath, route);
        EXPECT_EQ(std::count(waypoints.begin(), waypoints.end(), waypoint), 1) << "made by the object factory";
        EXPECT_FALSE(waypoint->isDeterministic());
    }
    // A path without volumes is still created under its name with size 0, so finding a path does
    // not mean it has points.
    ASSERT_NE(universe->getPathList().getPathByName("empty"), nullptr);
    EXPECT_EQ(universe->getPathList().getPathByName("empty")->size(), 0u);
    {
        QvTest::FatalReportsExpected expected;
        // The name given is the number 12. Lua would readily turn it into a string, but the
        // function insists on a real string and refuses the call.
        ASSERT_TRUE(Run("addPath(12, \"spot\")\naddSquadron(\"Alpha\", \"Lancer\", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)"));
        EXPECT_TRUE(m_diagnostics.contains("DtmLoad::addPath : Incorrect type for parameter"));
    }
    // The two are "route" and "empty" from the first load, which the second load keeps; the
    // refused path adds no third.
    EXPECT_EQ(universe->getPathList().pathCount(), 2u);
    EXPECT_NE(Named("Alpha"), nullptr) << "the level goes on";
}

// The squadrons each player was told it spotted, in order.
struct SpottedLog : GameEventSys::Listener {
    // Events of other types are ignored. An event without a player is logged as -1, so it would
    // show up as a mismatch rather than be lost.
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (const auto* spotted = dynamic_cast<const GameEvent_SquadronSpotted*>(&event))
            seen.emplace_back(event.m_player != nullptr ? event.m_player->getPlayerIndex() : -1, spotted->m_squadron);
    }
    // Holds plain pointers to squadrons the world owns, so names must be read from it before the
    // world is torn down.
    std::vector<std::pair<int32_t, const Squadron*>> seen;
};

TEST_F(LegacyLevelLibrary, ALevelsShipsAreSeenByTheirOwnersAtOnceAndByAnEnemyFromItsFirstFogPassInRange)
{
    // Red's ship sees 1500 far and senses blips to 4000; Blue's two lie within sight and beyond it
    // within the blips' reach; a third beyond both.
    ASSERT_TRUE(Run("addSquadron(\"Red\", \"Lancer\", {0, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
                    "addSquadron(\"Near\", \"Lancer\", {1000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
                    "addSquadron(\"Blip\", \"Lancer\", {3000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
                    "addSquadron(\"Away\", \"Lancer\", {9000, 0, 0}, 1, {0, 0, 0}, 1, 0)"));
    // The ranges are set on the type, which the four ships share, after the load but before the
    // first tick, so the first fog pass already uses them. With 1500 for sight and 4000 for blips,
    // Near at 1000 is seen in full, Blip at 3000 only as a blip and Away at 9000 not at all.
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
    ASSERT_NE(type, nullptr);
    type->visualRange = 1500.0f;
    // The primary sensors are switched off, so anything beyond sight can be picked up by the
    // secondary range only.
    type->prmSensorRange = 0.0f;
    type->secSensorRange = 4000.0f;
    struct Case {
        const char* squadron;
        int32_t owner;
        // What each player sees of it once its fog pass has run.
        VisibilityLevel byRed, byBlue;
    };
    const Case cases[] = {
        {"Red", 0, VisFull, VisFull},
        {"Near", 1, VisFull, VisFull},
        {"Blip", 1, VisSecondary, VisFull},
        {"Away", 1, VisNone, VisFull},
    };
    std::vector<Ship*> ships;
    // Fills ships in the same order as cases; the tick loop below relies on that when it uses one
    // index for both.
    for (const Case& c : cases) {
        const Squadron* squadron = Named(c.squadron);
        ASSERT_NE(squadron, nullptr) << c.squadron;
        ASSERT_EQ(squadron->getShips().size(), 1u) << c.squadron;
        ships.push_back(squadron->getShips().front());
        ASSERT_EQ(ships.back()->getPlayerOwner()->getPlayerIndex(), c.owner) << c.squadron;
        // Seen by its owner from the load on, before any fog pass; by nobody else.
        EXPECT_EQ(ships.back()->getVisibility().getVisibility(static_cast<uint32_t>(c.owner)), VisFull) << c.squadron;
        // With two players, 1 - owner is the other one: 0 for Blue's ships and 1 for Red's.
        EXPECT_EQ(ships.back()->getVisibility().getVisibility(static_cast<uint32_t>(1 - c.owner)), VisNone) << c.squadron;
    }
    SpottedLog log;
    // Registered after the load, so the log holds only what is announced while the ticks run.
    GameEventSys::Instance()->RegisterClient(&log);
    // Of two players, Red's pass runs on frames 8, 16 ..., Blue's on 4, 12 ....
    int redPasses = 0, bluePasses = 0;
    while (universe->m_frameCount < 20) {
        const uint32_t before = universe->m_frameCount;
        m_world->period();
        // A period does not have to complete a frame. Without this check the same frame could be
        // counted as a pass twice.
        if (universe->m_frameCount == before)
            continue;
        // Counted before the checks below, because a pass on frame 8 must already show in what is
        // seen at frame 8.
        redPasses += universe->m_frameCount % 8 == 0 ? 1 : 0;
        bluePasses += universe->m_frameCount % 8 == 4 ? 1 : 0;
        for (size_t i = 0; i < ships.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].squadron) + " at frame " + std::to_string(universe->m_frameCount));
            Visibility& vis = ships[i]->getVisibility();
            // The condition as a whole picks between the two values: an owner sees its ship from
            // the start, the other player only after its own first pass. Red sees nothing of Near
            // up to frame 7 and all of it from frame 8; Blue sees Red's ship from frame 4.
            EXPECT_EQ(vis.getVisibility(0), redPasses > 0 || cases[i].owner == 0 ? cases[i].byRed : VisNone);
            EXPECT_EQ(vis.getVisibility(1), bluePasses > 0 || cases[i].owner == 1 ? cases[i].byBlue : VisNone);
        }
    }
    // The log is a local object, so it must be taken off the event system before it goes out of
    // scope.
    GameEventSys::Instance()->UnregisterClient(&log);
    // Frames 8 and 16 fall within the 20 that run. This makes sure the loop really covered the
    // time both before and after a pass.
    EXPECT_EQ(redPasses, 2);
    // Each player hears once of each squadron it saw fully: its own at the first tick, the enemy's
    // after its first pass.
    std::vector<std::pair<int32_t, std::string>> heard;
    for (const auto& [player, squadron] : log.seen)
        heard.emplace_back(player, squadron->m_name);
    // Blue's first pass on frame 4 comes before Red's on frame 8, so Blue hears of Red before Red
    // hears of Near. Red never hears of Blip, which it has only as a blip, nor of Away. Later
    // passes add no repeats.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {0, "Red"}, {1, "Near"}, {1, "Blip"}, {1, "Away"}, {1, "Red"}, {0, "Near"}};
    EXPECT_EQ(heard, expected);
}

}  // namespace
