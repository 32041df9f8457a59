// The legacy universe library called from a mission script: its names and command numbers,
// alliances over three players, pause and slow motion by kind of game, skips and command switches
// through the view's hooks, event pointers on volumes, groups and subsystems, the script random
// stream, and the move disc's lock to a volume.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/SagaHooks.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// What the view's hooks were asked.
struct HookLog {
    // Raised on each call of the fixture's fadeBack hook, which answers true.
    int fadeBacks = 0;
    // The switch value and command number of each enableCommand call, in call order, so a test can
    // check both the content and the sequence.
    std::vector<std::pair<bool, unsigned>> commands;
    // Raised by the movePadLock hook, which the fixture leaves out of its table; the move disc
    // test adds it and sets this back to 0 before each row.
    int locks = 0;
};
// The hook lambdas capture nothing, so they reach the running test's log through this pointer. It
// has to be set before a hook can be called and stay set until the hooks are uninstalled, since
// they dereference it without a check.
HookLog* g_hooks = nullptr;

// A world of three players (none allied) with a sphere "Gate", a point "Mark", a group "Wing" of one squadron of
// two hulls, a group "Empty", and a host whose script is `text`.
class LegacyUniverseLibrary : public ::testing::Test {
protected:
    // Builds everything the scripts refer to by name, then installs the recording hooks. The host
    // is left to start(), so a test can still change the hooks or the world before the script is
    // loaded.
    LegacyUniverseLibrary()
    {
        // Three players of three teams, made as a game makes them (with the universe's pointers).
        GameSettings& settings = *GameSettings::Instance();
        // The player limit and the slots are filled in before the players are allocated below.
        // Valid player indices in these tests are therefore 0 to 2, and 3 is the first one out of
        // range.
        settings.setMaxPlayers(3);
        // The loop index goes into the slot as the team, so each player has a team of its own and
        // no pair starts out allied.
        for (uint32_t i = 0; i < 3; ++i)
            settings.slot(i) = {GameSettings::PST_Computer, 1, static_cast<int32_t>(i), 0, 0, L"Player"};
        // EXPECT and not ASSERT: a fatal gtest assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(universeAllocateAndAddPlayers());
        // The mesh is registered under this name before the hulls below are made with the same
        // name.
        SimKit::kitMeshStatic(EntType::Salvage, "universe_hull");
        SimKit::file(new Sphere("Gate", vector3(0.0f, 0.0f, 0.0f), 50.0f, true), vector3(300.0f, 0.0f, 0.0f));
        // A point serves as a volume for the event pointers but not for the move disc's lock,
        // which reports it as not found. Both tests rely on this difference from the sphere.
        SimKit::file(new QV2_Point("Mark", vector3(0.0f, 0.0f, 0.0f), true), vector3(0.0f, 0.0f, 40.0f));
        // Two hulls of player 0, at x = 0 and x = 100. They are plain kit hulls and not ships,
        // which is why the group yields no event pointer later.
        Selection wing;
        for (int i = 0; i < 2; ++i)
            wing.push_back(SimKit::file(new SimKit::KitHull(EntType::Salvage, "universe_hull", world.u().getPlayer(0)),
                                        vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f)));
        world.u().getENTGroupManager().addENTGroup("Wing")->addSquadronToENTGroup(SimKit::fileSquadron(wing, 4));
        // Gets no squadron, so that a group that exists but is empty can be told from one that is
        // unknown; the two have different traces.
        world.u().getENTGroupManager().addENTGroup("Empty");
        // Set before the install below, so that no installed hook can run with a null log.
        g_hooks = &hooks;
        SagaHooks::Table table;
        table.fadeBack = [] {
            ++g_hooks->fadeBacks;
            return true;
        };
        table.enableCommand = [](bool on, unsigned command) { g_hooks->commands.emplace_back(on, command); };
        SagaHooks::install(table);
    }
    // Takes things down in the reverse order of use: the host first, while hooks and log still
    // work, then the hooks, and the log pointer last. Clearing the pointer earlier would leave
    // installed hooks dereferencing null.
    ~LegacyUniverseLibrary() override
    {
        host.reset();
        SagaHooks::uninstall();
        g_hooks = nullptr;
    }
    // Makes the host and loads an empty mission script, after which run() can call the library.
    // The ASSERT leaves only this function when it fails; the calling test carries on with its
    // next line.
    void start()
    {
        host = std::make_unique<SagaKit::Host>();
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    // Runs a piece of script and returns false when it ends in an error, such as a wrong argument
    // type. Globals it assigns stay for later calls, so one run can use what an earlier one
    // stored.
    bool run(const std::string& text) { return host->run(text.c_str()); }
    // Reads a script global. The tests get at a function's result by assigning it to a global
    // first, as in "r = AreAllied(0, 1)".
    double number(const char* name) { return host->number(name); }
    // Gives the manager's own map and not a copy, so references and iterators taken from it see
    // later changes. Being a std::map, it keeps them valid when other pointers are added, but not
    // when their own entry is removed.
    const std::map<uint32_t, EventPointerManager::Pointer>& pointers()
    {
        return world.u().getEventPointerManager()->pointers();
    }

    // Declared first, so it is built before the other members and destroyed after them; the script
    // host never outlives the world it works on.
    SimKit::World world{0};
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
    // The log g_hooks points at. As the last member it is the first to be destroyed, after the
    // destructor body has cleared that pointer.
    HookLog hooks;
};

TEST_F(LegacyUniverseLibrary, BindsThisEditionsNamesAndCommandNumbers)
{
    start();
    for (const char* name :
         {"Universe_GameTime", "Universe_CurrentPlayer", "Universe_PlayerCount", "Universe_Pause", "Universe_SlowDown",
          "Universe_SetAvoidance", "Universe_EnableSkip", "Universe_NebulaDelete", "Universe_AllowPlayerOrders",
          "Universe_Fade", "Universe_EnableCmd", "Universe_IsMovePadActive", "Universe_AllowSelect",
          "Universe_MoveRestrictToVolume", "Universe_GetCurrentMoveHeight", "Universe_AllowClicks", "AreAllied",
          "SetAlliance", "BreakAlliance", "Wait_Start", "Wait_End", "FOW_ForceUpdate", "EventPointer_AddVolume",
          "EventPointer_AddEntGroup", "EventPointer_AddSubSystemFromEntGroup", "EventPointer_Remove", "RandomRange",
          "RandomIntMax", "GetResearchId", "GetShipId", "GetSubSystemId", "GetReactiveFleetSizeInRU",
          "GetReactiveFleetExtraRU", "GetActualPlayerFleetSizeInRU", "GetActualPlayerFleetExtraRU",
          "GetMultiplierForExtraShips", "GetMultiplierForExtraRU", "Preload_Ship", "SetStartFleetSuffix",
          "Volume_AddSphere", "Volume_AddCube", "Volume_Delete", "Universe_GetWorldBounds",
          "Universe_ClipToWorldBounds"})
        EXPECT_TRUE(host->lua().DoesExist(name)) << name;
    // The current edition's own additions are not there.
    for (const char* name : {"Universe_FadeColour", "Universe_RulesFormat", "Volume_GetPoint", "Volume_GetPosition",
                             "Universe_GetWorldResources", "getCurrentLevelName", "RULEFORMAT_SKIRMISH"})
        EXPECT_FALSE(host->lua().DoesExist(name)) << name;
    // A sample of the command constants. Mission scripts may pass the bare number in place of the
    // name, as tests below do with 41 and 40, so the values themselves must not move.
    EXPECT_EQ(number("MUI_CancelCommand"), 0);
    EXPECT_EQ(number("MUI_ZoomCommand"), 21);
    EXPECT_EQ(number("MUI_TempWaypointCommand"), 41);
    EXPECT_EQ(number("MUI_SetRallyObject"), 30);
}

TEST_F(LegacyUniverseLibrary, AlliancesAreOneSidedUntilBothAskAndBadIndicesAreTraced)
{
    start();
    struct Case {
        const char* call;
        double result;
        const char* trace;  // "" for none
    };
    // The rows run in order on one world and build on each other. After SetAlliance(0, 1) the
    // answer is still 0, since player 1 has not asked; SetAlliance(1, 0) makes it 1, the refused
    // call with -2 leaves it at 1, and one side breaking it brings it back to 0.
    const Case cases[] = {
        {"r = AreAllied(-1, 0)", 0, "\nAreAllied: Invalid player id, player0:-1, player1:0"},
        {"r = AreAllied(0, 3)", 0, "\nAreAllied: Invalid player id, player0:0, player1:3"},
        {"r = AreAllied(2, 2)", 1, ""},
        {"SetAlliance(0, 1) r = AreAllied(0, 1)", 0, ""},
        {"r = AreAllied(1, 0)", 0, ""},
        {"SetAlliance(1, 0) r = AreAllied(0, 1)", 1, ""},
        {"SetAlliance(0, -2) r = AreAllied(0, 1)", 1, "\nSetAlliance: Invalid player id, player0:0, player1:-2"},
        {"BreakAlliance(1, 0) r = AreAllied(0, 1)", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Made anew for each row, so that a trace from an earlier row is not taken for this one's.
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(run(c.call));
        EXPECT_EQ(number("r"), c.result);
        // A row without a trace looks for the words both messages share, so a complaint from
        // either AreAllied or SetAlliance would fail it.
        if (c.trace[0] != '\0')
            EXPECT_TRUE(diagnostics.contains(c.trace)) << ::testing::PrintToString(diagnostics.lines());
        else
            EXPECT_FALSE(diagnostics.contains("Invalid player id"));
    }
    // The shared vision followed the alliance both ways, and went with it.
    EXPECT_FALSE(Alliance::instance()->getSharedVision(0, 1));
    EXPECT_FALSE(Alliance::instance()->getSharedVision(1, 0));
}

TEST_F(LegacyUniverseLibrary, PauseAndSlowMotionActOutsideMultiplayerOnly)
{
    start();
    struct Case {
        GameSettings::GameRubric rubric;
        const char* call;
        float speed;
    };
    // The speed is the factor on game time: a pause gives 0 and its release 1. A slow-down of 0.5
    // is kept as it is, while 0.05 ends as a full stop. In a multiplayer game both calls leave the
    // speed at the 1 set before the row.
    const Case cases[] = {
        {GameSettings::GR_SKIRMISH, "Universe_Pause(1, 0)", 0.0f},
        {GameSettings::GR_SKIRMISH, "Universe_Pause(0, 0)", 1.0f},
        {GameSettings::GR_CAMPAIGN, "Universe_SlowDown(0.5, 0)", 0.5f},
        {GameSettings::GR_CAMPAIGN, "Universe_SlowDown(0.05, 0)", 0.0f},
        {GameSettings::GR_MULTIPLAYER, "Universe_Pause(1, 0)", 1.0f},
        {GameSettings::GR_MULTIPLAYER, "Universe_SlowDown(0.5, 0)", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Puts the speed back to normal before each row. Without it the first multiplayer row
        // would find the 0 left by the slow-down to 0.05 and fail, although its own call did
        // nothing.
        world.u().SetSlowDownSpeed(1.0f, 0.0f);
        GameSettings::Instance()->setGameRubric(c.rubric);
        ASSERT_TRUE(run(c.call));
        EXPECT_FLOAT_EQ(world.u().getSlowDownSpeed(), c.speed);
    }
}

TEST_F(LegacyUniverseLibrary, SkipsFadeBackAlwaysAndTheCancelCommandStays)
{
    start();
    // Set by hand so that the call below can be seen to end a skip under way, besides allowing
    // skips.
    world.u().setSkipping(true);
    ASSERT_TRUE(run("Universe_EnableSkip(1)"));
    EXPECT_TRUE(world.u().canSkip());
    EXPECT_FALSE(world.u().isSkipping());
    ASSERT_TRUE(run("Universe_EnableSkip(0)"));
    EXPECT_FALSE(world.u().canSkip());
    EXPECT_EQ(hooks.fadeBacks, 2) << "a fade back is asked whatever the flag";

    // Command 0 is the cancel command. Asking to switch it on is met with the same trace as asking
    // to switch it off, and neither request reaches the hook.
    for (const char* call : {"Universe_EnableCmd(1, 0)", "Universe_EnableCmd(0, 0)"}) {
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(run(call));
        EXPECT_TRUE(diagnostics.contains("Universe_EnableCmd: Cannot disable CancelCommand")) << call;
    }
    EXPECT_TRUE(hooks.commands.empty());
    // One call by constant and one by number: the hook receives 7 for the attack command and 41
    // unchanged, in the order the script made the calls.
    ASSERT_TRUE(run("Universe_EnableCmd(0, MUI_AttackCommand) Universe_EnableCmd(1, 41)"));
    ASSERT_EQ(hooks.commands.size(), 2u);
    EXPECT_EQ(hooks.commands[0], std::make_pair(false, 7u));
    EXPECT_EQ(hooks.commands[1], std::make_pair(true, 41u));
}

TEST_F(LegacyUniverseLibrary, EventPointersTheirNumbersRadiiColoursAndBadInput)
{
    start();
    {
        SagaKit::Diagnostics diagnostics;
        // The colour is a number of the form 0xRRGGBB: 16744448 is 0xFF8000, so red 255, green 128
        // and blue 0, stored as 1, 128/255 and 0 with full alpha. The negative radius is traced
        // and taken as 0, and the pointer is made all the same.
        ASSERT_TRUE(run("g = EventPointer_AddVolume('Gate', 16744448, -5)"));
        EXPECT_TRUE(diagnostics.contains("EventPointer_AddVolume: invalid radius (-5)"))
            << ::testing::PrintToString(diagnostics.lines());
    }
    // The script hands numbers back as doubles; the pointer map is keyed by the unsigned id.
    const uint32_t gate = static_cast<uint32_t>(number("g"));
    ASSERT_EQ(pointers().count(gate), 1u) << "the volume's id numbers the pointer";
    const EventPointerManager::Pointer& onGate = pointers().at(gate);
    EXPECT_EQ(onGate.size, 0.0f);
    EXPECT_FLOAT_EQ(onGate.colour.x, 1.0f);
    EXPECT_FLOAT_EQ(onGate.colour.y, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(onGate.colour.z, 0.0f);
    EXPECT_FLOAT_EQ(onGate.colour.w, 1.0f);
    {
        // The group form traces a negative radius with the same text before it looks for the lead ship
        // (the kit's hulls are no ships: no pointer).
        SagaKit::Diagnostics diagnostics;
        // The message shows the radius as a whole number cut towards zero, so -2.5 reads as -2.
        // The result 0 stands for no pointer.
        ASSERT_TRUE(run("w = EventPointer_AddEntGroup('Wing', 0, -2.5)"));
        EXPECT_TRUE(diagnostics.contains("EventPointer_AddVolume: invalid radius (-2)"))
            << ::testing::PrintToString(diagnostics.lines());
        EXPECT_EQ(number("w"), 0);
    }

    // The second call asks for another colour and a smaller size on a volume that already has a
    // pointer. It gets the existing number back, and the size stays at 30 and not 10.
    ASSERT_TRUE(run("v1 = EventPointer_AddVolume('Mark', 255, 30) v2 = EventPointer_AddVolume('Mark', 65280, 10)"));
    EXPECT_NE(number("v1"), 0);
    EXPECT_EQ(number("v1"), number("v2")) << "a second pointer for the volume is the first";
    const auto mark = pointers().find(static_cast<uint32_t>(number("v1")));
    ASSERT_NE(mark, pointers().end());
    EXPECT_EQ(mark->second.size, 30.0f) << "the second call changed nothing";
    // One for the sphere and one for the point; the call on the group of hulls added nothing.
    EXPECT_EQ(pointers().size(), 2u);

    struct Case {
        const char* call;
        const char* trace;
    };
    // Each failure has its own trace, returns 0 and leaves the map alone, which the count after
    // the loop confirms. The subsystem form looks for the group before the subsystem, so an
    // unknown group is reported first.
    const Case cases[] = {
        {"r = EventPointer_AddEntGroup('Nobody', 0, 0)", "EventPointer_AddEntGroup: could not find entgroup (Nobody)"},
        {"r = EventPointer_AddEntGroup('Empty', 0, 0)", "EventPointer_AddEntGroup: entgroup is empty (Empty)"},
        {"r = EventPointer_AddVolume('Nowhere', 0, 0)", "EventPointer_AddVolume: could not find volume (Nowhere)"},
        {"r = EventPointer_AddSubSystemFromEntGroup('Hangar', 'Nobody', 0, 0)",
         "EventPointer_AddSubSystemFromEntGroup: could not find entgroup (Nobody)"},
        {"r = EventPointer_AddSubSystemFromEntGroup('Hangar', 'Wing', 0, 0)",
         "EventPointer_AddSubSystemFromEntGroup: could not find subsystem (Hangar) on entgroup (Wing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(run(c.call));
        EXPECT_EQ(number("r"), 0);
        EXPECT_TRUE(diagnostics.contains(c.trace)) << ::testing::PrintToString(diagnostics.lines());
    }
    EXPECT_EQ(pointers().size(), 2u);
    // The script still holds the sphere's number in g from the first run. The reference onGate
    // ends with the entry removed here and must not be read afterwards.
    ASSERT_TRUE(run("EventPointer_Remove(g)"));
    EXPECT_EQ(pointers().count(gate), 0u);
}

TEST_F(LegacyUniverseLibrary, RandomNumbersComeFromTheScriptStream)
{
    start();
    // Copies the five state words of stream 10, the one the script functions draw from. Comparing
    // two copies shows whether a draw took place without making one.
    auto state = [] {
        std::array<uint32_t, 5> words{};
        randomStreams->stream(10).parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
        return words;
    };
    const auto before = state();
    ASSERT_TRUE(run("a = RandomIntMax(0)"));
    EXPECT_EQ(number("a"), 0);
    EXPECT_EQ(state(), before) << "no draw for 0";
    // The result is 0 here as for an argument of 0, because any number modulo 1 is 0. Only the
    // stream's state tells the two calls apart, and it matters: a draw skipped or added shifts
    // every later number of the stream.
    ASSERT_TRUE(run("b = RandomIntMax(1)"));
    EXPECT_EQ(number("b"), 0);
    EXPECT_NE(state(), before) << "1 draws";

    // The same seed gives the same numbers: the stream alone decides.
    randomStreams->stream(10).seedSet(77);
    // Two draws after the seed: c takes the first one, and d comes after it.
    ASSERT_TRUE(run("c = RandomIntMax(1000) d = RandomRange(2, 4)"));
    // Seeding again replays the sequence, so the value drawn directly here is the one
    // RandomIntMax(1000) used; c must be its remainder modulo 1000, which lies between 0 and 999.
    randomStreams->stream(10).seedSet(77);
    const uint32_t first = randomStreams->stream(10).hashRandom();
    EXPECT_EQ(number("c"), first % 1000u);
    EXPECT_GE(number("d"), 2.0);
    // The upper bound is left out: RandomRange(2, 4) may give 2 but not 4.
    EXPECT_LT(number("d"), 4.0);
}

TEST_F(LegacyUniverseLibrary, TheMoveDiscLocksOnlyToAVolumeThatIsThere)
{
    start();
    struct Case {
        const char* call;
        const char* trace;  // "" for none
        bool locks;
    };
    // An unknown name is traced and the hook is not asked. The point is traced with the same text,
    // yet the lock goes ahead and the call returns 1. The sphere locks without a trace.
    const Case cases[] = {
        {"r = Universe_MoveRestrictToVolume(1, 'nothing')", "Universe_LockXZ: could not find volume (nothing)", false},
        {"r = Universe_MoveRestrictToVolume(1, 'Mark')", "Universe_LockXZ: could not find volume (Mark)", true},
        {"r = Universe_MoveRestrictToVolume(1, 'Gate')", "", true},
    };
    // Starts from the table the fixture installed and adds one entry, so the fade and command
    // hooks stay in place.
    SagaHooks::Table table = SagaHooks::get();
    table.movePadLock = [](bool, float, float) {
        ++g_hooks->locks;
        return true;
    };
    SagaHooks::install(table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SagaKit::Diagnostics diagnostics;
        hooks.locks = 0;
        ASSERT_TRUE(run(c.call));
        EXPECT_EQ(number("r"), c.locks ? 1 : 0);
        EXPECT_EQ(hooks.locks, c.locks ? 1 : 0);
        if (c.trace[0] != '\0')
            EXPECT_TRUE(diagnostics.contains(c.trace)) << ::testing::PrintToString(diagnostics.lines());
        else
            EXPECT_FALSE(diagnostics.contains("Universe_LockXZ"));
    }
    // Without a move disc nothing is locked.
    table.movePadLock = nullptr;
    // With no lock hook the same call that succeeded on the sphere above returns 0.
    SagaHooks::install(table);
    ASSERT_TRUE(run("r = Universe_MoveRestrictToVolume(1, 'Gate')"));
    EXPECT_EQ(number("r"), 0);
}

TEST_F(LegacyUniverseLibrary, WrongArgumentTypesAreTheBindingsErrorsAndTheScriptGoesOn)
{
    start();
    SagaKit::Diagnostics diagnostics;
    // A table where a player index is expected fails in the binding, and run() reports it as
    // false. The next run on the same host must still work, so one bad call does not end the
    // mission script.
    EXPECT_FALSE(run("AreAllied({}, 0)"));
    EXPECT_TRUE(run("after = 1"));
    EXPECT_EQ(number("after"), 1);
}

// The view's hooks hand the interface calls on to the running main interface: its command set,
// input switches, cursor and fade as each call leaves them (the cancel command never changes);
// without an interface the calls change nothing and make none.
TEST_F(LegacyUniverseLibrary, TheViewsHooksSwitchTheRunningInterface)
{
    // From here the view's own hooks take the calls in place of the fixture's recording ones, so
    // this test looks at the interface itself and not at the log.
    SagaViewHooks::install();
    start();
    using Check = std::function<void(const MainUI&, const MainUIImpl&)>;
    struct Case {
        const char* call;
        // A std::function, because some of the checks capture allOn and a plain function pointer
        // could not hold them.
        Check check;
    };
    const auto allOn = [](const MainUIImpl& impl) {
        for (unsigned command = 0; command < MainUI::kCommandCount; ++command)
            EXPECT_TRUE(impl.isCommandEnabled(command)) << command;
    };
    // The expectations name commands by number: 14 is the dock command, and 13 is its neighbour,
    // checked to show that only the one asked for was switched. A row with several calls checks
    // the state after the last of them.
    const Case cases[] = {
        {"Universe_EnableCmd(0, MUI_DockCommand)",
         [](const MainUI& ui, const MainUIImpl& impl) {
             EXPECT_FALSE(impl.isCommandEnabled(14));
             EXPECT_TRUE(impl.isCommandEnabled(13));
             EXPECT_FALSE(ui.areAllCommandsDisabled());
         }},
        {"Universe_EnableCmd(0, MUI_CancelCommand)",
         [&](const MainUI&, const MainUIImpl& impl) { allOn(impl); }},
        {"Universe_AllowPlayerOrders(0)",
         [](const MainUI& ui, const MainUIImpl& impl) {
             EXPECT_TRUE(impl.isCommandEnabled(0)) << "the player can always back out";
             // Starts at 1 because command 0, the cancel command, stays enabled.
             for (unsigned command = 1; command < MainUI::kCommandCount; ++command)
                 EXPECT_FALSE(impl.isCommandEnabled(command)) << command;
             EXPECT_TRUE(ui.areAllCommandsDisabled());
             EXPECT_FALSE(impl.m_switches.panning);
             EXPECT_FALSE(impl.m_switches.mouseSelection);
             EXPECT_FALSE(impl.m_switches.mouseOver);
             EXPECT_EQ(ui.getCursorHideCount(), 1);
         }},
        {"Universe_AllowPlayerOrders(0) Universe_AllowPlayerOrders(1) Universe_EnableCmd(1, 40)",
         [&](const MainUI& ui, const MainUIImpl& impl) {
             allOn(impl);
             EXPECT_FALSE(ui.areAllCommandsDisabled());
             EXPECT_TRUE(impl.m_switches.panning && impl.m_switches.mouseSelection && impl.m_switches.mouseOver);
             // Forbidding orders raised the count to 1 and allowing them again lowered it, so the
             // two calls must come in pairs for the cursor to return.
             EXPECT_EQ(ui.getCursorHideCount(), 0);
         }},
        {"Universe_AllowClicks(0)",
         [](const MainUI&, const MainUIImpl& impl) {
             EXPECT_FALSE(impl.m_switches.clickLeft || impl.m_switches.clickMiddle || impl.m_switches.clickRight);
             EXPECT_EQ(impl.m_enabledModes, 0u);
             EXPECT_TRUE(impl.m_switches.mouseSelection) << "selecting is another switch";
         }},
        {"Universe_AllowClicks(0) Universe_AllowClicks(1)",
         [](const MainUI&, const MainUIImpl& impl) {
             EXPECT_TRUE(impl.m_switches.clickLeft && impl.m_switches.clickMiddle && impl.m_switches.clickRight);
             // One bit for each command mode, all of them set: with 3 modes, for example, (1 << 3)
             // - 1 is 7.
             EXPECT_EQ(impl.m_enabledModes, (1u << MainUI::kCommandModes) - 1u);
         }},
        {"Universe_AllowSelect(0)",
         [](const MainUI&, const MainUIImpl& impl) {
             EXPECT_FALSE(impl.m_switches.mouseSelection);
             // These three commands go off together with mouse selection, while command 13 and the
             // left click are left on.
             for (unsigned command : {11u, 12u, 24u})
                 EXPECT_FALSE(impl.isCommandEnabled(command)) << command;
             EXPECT_TRUE(impl.isCommandEnabled(13));
             EXPECT_TRUE(impl.m_switches.clickLeft);
         }},
        {"Universe_Fade(1, 2)",
         [](const MainUI&, const MainUIImpl& impl) {
             EXPECT_EQ(impl.m_fadeState, MainUIImpl::FadeFading);
             EXPECT_EQ(impl.m_fadeTarget, 1.0f);
             // The rate is the distance to fade divided by the time: 1 over 2 seconds gives 0.5.
             EXPECT_FLOAT_EQ(impl.m_fadeRate, 0.5f);
         }},
        {"Universe_Fade(1, -3)",
         [](const MainUI&, const MainUIImpl& impl) {
             EXPECT_EQ(impl.m_fadeState, MainUIImpl::FadeFading);
             EXPECT_GT(impl.m_fadeRate, 1e30f) << "a negative time is no time: the next frame is faded";
         }},
        {"Universe_Fade(1, 2) Universe_EnableSkip(0)",
         [](const MainUI&, const MainUIImpl& impl) {
             EXPECT_EQ(impl.m_fadeState, MainUIImpl::FadeFading) << "fading back to clear";
             // Changing the skip switch asks for a fade back, so the target set to 1 by the first
             // call returns to 0. The row after this one makes the same switch with nothing faded,
             // and no fade starts.
             EXPECT_EQ(impl.m_fadeTarget, 0.0f);
         }},
        {"Universe_EnableSkip(0)",
         [](const MainUI&, const MainUIImpl& impl) { EXPECT_EQ(impl.m_fadeState, MainUIImpl::FadeNone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Makes a new interface, since none exists at this point of the loop; each row therefore
        // starts with its switches as a fresh one has them.
        MainUI* ui = MainUI::i();
        ASSERT_TRUE(run(c.call));
        c.check(*ui, ui->impl());
        // Drops the row's changes with the interface. After the last row this also leaves none
        // running, which the calls below the loop depend on.
        MainUI::release();
    }
    // Without a running interface: nothing switched and none made; the moves ask no disc.
    ASSERT_TRUE(run("Universe_EnableCmd(0, MUI_DockCommand) Universe_AllowPlayerOrders(0) Universe_AllowClicks(1)"
                    " Universe_AllowSelect(0) Universe_Fade(1, 2) Universe_EnableSkip(0)"
                    " h = Universe_GetCurrentMoveHeight() m = Universe_IsMovePadActive()"
                    " l = Universe_MoveRestrictToVolume(1, 'Gate')"));
    // Asks isCreated() and not i(), which would itself make the interface whose absence is being
    // checked.
    EXPECT_FALSE(MainUI::isCreated());
    EXPECT_EQ(number("h"), 0);
    EXPECT_EQ(number("m"), 0);
    EXPECT_EQ(number("l"), 0);
    // The host goes before the hooks its script calls through, as in the fixture's destructor,
    // which then finds the host already gone.
    host.reset();
    SagaViewHooks::uninstall();
}

// Ships of the program's own types in a world made as a game makes it (with its pointers): "Five",
// five Lancers of player 0, and "Pair", two Pilots of player 2 behind them in "Both".
class LegacyUniversePointersOnShips : public legacy_selection_kit::LegacySelectionWorld {
protected:
    // Replaces the world of the base class with one whose players are allocated as in a game, then
    // lets the base class set up its part on it. The squadrons, the groups and the host come last,
    // each needing the ones before.
    void SetUp() override
    {
        // Destroyed on a line of its own: a plain assignment would build the new world while the
        // old one still existed.
        m_world.reset();
        m_world = std::make_unique<SimKit::World>(0);
        GameSettings& settings = *GameSettings::Instance();
        settings.setMaxPlayers(3);
        for (uint32_t i = 0; i < 3; ++i)
            settings.slot(i) = {GameSettings::PST_Computer, 1, static_cast<int32_t>(i), 0, 0, L"Player"};
        ASSERT_TRUE(universeAllocateAndAddPlayers());
        ASSERT_NE(universe->getEventPointerManager(), nullptr);
        universe->setCurrentPlayerIndex(legacy_selection_kit::kOwn);
        LegacySelectionWorld::SetUp();
        // A fatal assertion inside the base class's SetUp returns only from that function, so the
        // failure has to be looked for here before going on.
        if (HasFatalFailure())
            return;
        // Raised to match the five ships asked for in the next line.
        ShipType("Lancer")->SquadronSize = 5;
        five = MakeSquadron("Lancer", legacy_selection_kit::kOwn, 5);
        pair = MakeSquadron("Pilot", legacy_selection_kit::kEnemy, 2);
        ASSERT_TRUE(five != nullptr && pair != nullptr);
        ENTGroupManager& groups = universe->getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        ENTGroup* both = groups.addENTGroup("Both");
        // The order matters: a group's pointer goes to the lead ship of its first squadron, so the
        // pilots must be added before the Lancers for the group to point at player 2's ship.
        both->addSquadronToENTGroup(pair);
        both->addSquadronToENTGroup(five);
        host = std::make_unique<SagaKit::Host>();
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    // The host has to go while the world still stands, since the base class's TearDown comes after
    // it.
    void TearDown() override
    {
        host.reset();
        LegacySelectionWorld::TearDown();
    }
    const std::map<uint32_t, EventPointerManager::Pointer>& pointers()
    {
        return universe->getEventPointerManager()->pointers();
    }

    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
    ::Squadron* five = nullptr;
    ::Squadron* pair = nullptr;
};

TEST_F(LegacyUniversePointersOnShips, AGroupsPointerIsOnTheLeadShipOfItsFirstSquadron)
{
    struct Row {
        const char* call;
        const ::Squadron* on;  // whose lead ship carries the pointer
        float size;
        float red, green, blue;
        const char* trace;  // "" for none
    };
    // The rows depend on their order. The first gives the Lancers' lead ship an orange pointer of
    // size 0, the second puts a blue one (255 is 0x0000FF) on the pilots' lead ship, and the third
    // asks for green and size 10 but finds the first row's pointer unchanged.
    const Row rows[] = {
        {"r = EventPointer_AddEntGroup('Five', 16744448, -5)", five, 0.0f, 1.0f, 128.0f / 255.0f, 0.0f,
         "EventPointer_AddVolume: invalid radius (-5)"},
        {"r = EventPointer_AddEntGroup('Both', 255, 40)", pair, 40.0f, 0.0f, 0.0f, 1.0f, ""},
        // The first squadron's lead ship has its pointer already: the same number, nothing changed.
        {"r = EventPointer_AddEntGroup('Five', 65280, 10)", five, 0.0f, 1.0f, 128.0f / 255.0f, 0.0f, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(host->run(row.call));
        const uint32_t number = static_cast<uint32_t>(host->number("r"));
        // The number returned is the entity id of the lead ship, which is also the key in the
        // pointer map.
        EXPECT_EQ(number, row.on->getLeadShip()->getEntID().getID());
        ASSERT_EQ(pointers().count(number), 1u);
        const EventPointerManager::Pointer& pointer = pointers().at(number);
        EXPECT_EQ(pointer.size, row.size);
        EXPECT_FLOAT_EQ(pointer.colour.x, row.red);
        EXPECT_FLOAT_EQ(pointer.colour.y, row.green);
        EXPECT_FLOAT_EQ(pointer.colour.z, row.blue);
        EXPECT_FLOAT_EQ(pointer.colour.w, 1.0f);
        if (row.trace[0] != '\0') {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << ::testing::PrintToString(diagnostics.lines());
        }
    }
    // Three calls but two pointers, as the first and third share a ship.
    EXPECT_EQ(pointers().size(), 2u);
    // Ships without subsystems: nothing to point at, on any ship of the group.
    {
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(host->run("s = EventPointer_AddSubSystemFromEntGroup('Hangar', 'Both', 0, 0)"));
        EXPECT_EQ(host->number("s"), 0);
        EXPECT_TRUE(diagnostics.contains("EventPointer_AddSubSystemFromEntGroup: could not find subsystem (Hangar) on "
                                         "entgroup (Both)"))
            << ::testing::PrintToString(diagnostics.lines());
    }
    // Adding to a group whose lead ship already has a pointer returns the existing number, so the
    // removal takes away the second row's pointer and leaves the Lancers' one.
    ASSERT_TRUE(host->run("EventPointer_Remove(EventPointer_AddEntGroup('Both', 0, 0))"));
    EXPECT_EQ(pointers().count(pair->getLeadShip()->getEntID().getID()), 0u);
    EXPECT_EQ(pointers().size(), 1u);
}

// The view's hooks answer the presentation questions from the interface of the running game: its
// selection, its hot-key groups (whose numbers the ships show) and its move disc; without one,
// nothing is selected and there is no disc.
TEST_F(LegacyUniversePointersOnShips, TheViewsHooksAnswerFromTheRunningInterface)
{
    SagaViewHooks::install();
    // Makes sure no interface is running, so that the first round of questions is put without one.
    MainUI::release();
    const char* const questions = "sel = EntGroup_Selected('Five') hot = EntGroup_AssignedToGroup('Five', 3)"
                                  " ctl = EntGroup_IsInControlGroup(3, 'Five') pad = Universe_IsMovePadActive()"
                                  " both = EntGroup_Selected('Both')";
    struct Answers {
        double selected, assigned, control, both;
    };
    // Runs the whole set of questions again and compares four of the answers. The move disc's
    // answer is checked by the callers, since what it should be depends on the interface.
    const auto ask = [&](const Answers& want) {
        ASSERT_TRUE(host->run(questions));
        EXPECT_EQ(host->number("sel"), want.selected);
        EXPECT_EQ(host->number("hot"), want.assigned);
        EXPECT_EQ(host->number("ctl"), want.control);
        EXPECT_EQ(host->number("both"), want.both);
    };
    {
        SCOPED_TRACE("no interface");
        ask({0, 0, 0, 0});
        EXPECT_EQ(host->number("pad"), 0);
        EXPECT_FALSE(MainUI::isCreated()) << "a question made no interface";
    }
    MainUI* ui = MainUI::i();
    Selector& selector = ui->selector();
    // The ships are put straight into the selection and, below, into hot-key group 3, with no
    // input events involved.
    for (Ent* ship : five->m_Ships)
        selector.getSelected().push_back(ship);
    for (Ent* ship : five->m_Ships)
        selector.addToHotKeyGroup(3, ship);
    {
        SCOPED_TRACE("Five selected and in group 3");
        // "Both" stays 0 although its five Lancers are selected, because its two pilots are not: a
        // group counts as selected only as a whole.
        ask({1, 1, 1, 0});
        // Compared with the disc's own state, so the test does not depend on how a new interface
        // starts.
        EXPECT_EQ(host->number("pad"), ui->movepad().isOn() ? 1 : 0);
    }
    // One ship of Five moved on to group 4: no longer all of Five in 3.
    selector.addToHotKeyGroup(4, five->m_Ships[2]);
    {
        SCOPED_TRACE("a ship in group 4");
        // The selection has not changed, so that answer stays 1. The assigned answer follows
        // whether group 3 still lists the moved ship, which the expected value reads from the
        // selector. The control group answer is 0 in either case, as one of the five now belongs
        // to group 4.
        ask({1, selector.getHotKeyGroup(3)->has(five->m_Ships[2]) ? 1.0 : 0.0, 0, 0});
    }
    // The interface is released before the hooks are uninstalled; the host itself is left to
    // TearDown.
    MainUI::release();
    SagaViewHooks::uninstall();
}

}  // namespace
