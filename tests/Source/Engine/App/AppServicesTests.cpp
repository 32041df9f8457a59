// The application's small services: its Lua state and rules, the key bindings it loads, the font
// map it chooses, the key-binder, the request rules of the application object between passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Task.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "src/Shared/Cross/Assist/fixedstring.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// ---- Rules ----

// A state with a rule system, and a log the rule functions write into through "note".
class RuleTest : public AppTest::Fixture {
protected:
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        // The log is static and so carries over from the test before; without this a test could
        // find notes it did not write.
        s_notes.clear();
        m_state.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        // A lambda without captures converts to the plain function pointer Lua takes, which is why
        // it writes to a static log and not to a member. A string or number is logged as text, any
        // other argument as "?". The 0 returned tells Lua that the function has no results.
        m_state.RegisterCFunc("note", [](lua_State* L) {
            s_notes.push_back(lua_isstring(L, 1) ? lua_tostring(L, 1) : "?");
            return 0;
        });
        // Comes after the libraries and "note"; from here on scripts in m_state can call the Rule_
        // functions.
        m_rules.Init(&m_state);
    }
    void TearDown() override
    {
        // The rule system works on m_state, so it is shut down while that state still exists, and
        // before the base fixture takes its own set-up away.
        m_rules.Shutdown();
        AppTest::Fixture::TearDown();
    }
    // ASSERT_TRUE leaves only this helper when the script fails: the failure is recorded, but the
    // calling test goes on with its next line.
    void Lua(const char* text) { ASSERT_TRUE(m_state.RunString(text, false)) << text << AllReports(); }
    // The passes (1-based) on which `note` recorded `text` in `passes` runs of `dt`.
    std::vector<int> PassesOf(const std::string& text, int passes, float dt)
    {
        // The numbering starts at 1 on each call, while time already gathered by the rules carries
        // over from the runs before. A pass on which the text was noted twice is listed twice, so
        // {1, 1} means two runs of a function in the first pass.
        std::vector<int> seen;
        for (int pass = 1; pass <= passes; ++pass) {
            // Emptied before each run, so that what the loop below finds belongs to this pass
            // alone. After the call the log holds just the notes of the last pass.
            s_notes.clear();
            m_rules.RunRules(dt);
            for (const std::string& note : s_notes)
                if (note == text)
                    seen.push_back(pass);
        }
        return seen;
    }

    static std::vector<std::string> s_notes;
    // Declared before m_rules and therefore destroyed after it, since members go in reverse order;
    // the rule system keeps working on this state until its end.
    LuaConfig m_state{"rules"};
    LuaRuleSystem m_rules;
};
std::vector<std::string> RuleTest::s_notes;

TEST_F(RuleTest, IntervalsAreReachedOnTheExpectedStep)
{
    // Steps of 0.05 s: an interval of 1 every 20th step, of 0.05 every step; a plain rule always.
    Lua("function every() note('every') end  function second() note('second') end  function tick() note('tick') end");
    Lua("Rule_AddInterval('second', 1)  Rule_AddInterval('every', 0.05)  Rule_Add('tick')");
    // 45 steps of 0.05 make 2.25 seconds, enough for the interval of 1 to come round at steps 20
    // and 40 but not at 60.
    EXPECT_EQ(PassesOf("second", 45, 0.05f), (std::vector<int>{20, 40}));
    // A fresh start of the rule system on the same state drops the rules but keeps the Lua
    // functions, so the next script adds rules without defining them again. A 'tick' left over
    // from before would show up twice a pass below.
    m_rules.Shutdown();
    m_rules.Init(&m_state);
    Lua("Rule_AddInterval('every', 0.05)  Rule_Add('tick')");
    EXPECT_EQ(PassesOf("every", 4, 0.05f), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(PassesOf("tick", 2, 0.05f), (std::vector<int>{1, 2}));
    // The same rule that ran on both passes just above stays silent when the step is 0.
    EXPECT_TRUE(PassesOf("tick", 2, 0.0f).empty()) << "a plain rule needs time to pass";
}

TEST_F(RuleTest, TheApplicationsHalfSecondRuleRunsOnEveryFifthPass)
{
    // The application steps its rules by 0.1 s a pass; the interval's margin of 0.0001 makes five
    // float steps of 0.1 reach 0.5.
    Lua("function half() note('half') end  Rule_AddInterval('half', 0.5)");
    // 13 passes reach the interval twice, at 5 and 10; the third time would be pass 15. A sum of
    // float steps that fell just short of 0.5 without the margin would push the first run to pass
    // 6.
    EXPECT_EQ(PassesOf("half", 13, 0.1f), (std::vector<int>{5, 10}));
}

TEST_F(RuleTest, RemovalMarksAndTheNextRunFrees)
{
    Lua("function twice() note('twice') end  Rule_Add('twice')  Rule_Add('twice')");
    EXPECT_EQ(PassesOf("twice", 1, 0.1f), (std::vector<int>{1, 1})) << "the same function added twice runs twice";
    // The results are compared with numbers because 0 counts as true in Lua: a bare
    // assert(Rule_Exists('twice')) would pass even for 0. The rule still exists here because only
    // one of its two entries has been marked.
    Lua("assert(Rule_Remove('twice') == 1)  assert(Rule_Exists('twice') == 1)");
    // Both entries are still counted: the marked one keeps its place until the next RunRules.
    EXPECT_EQ(m_rules.GetRuleCount(), 2u);
    s_notes.clear();
    m_rules.RunRules(0.1f);
    EXPECT_EQ(s_notes, (std::vector<std::string>{"twice"})) << "one Rule_Remove stops one of the two";
    EXPECT_EQ(m_rules.GetRuleCount(), 1u);
    // The first call marks the last live entry. The second finds only an entry already marked and
    // returns 0, although nothing has been freed in between.
    Lua("assert(Rule_Remove('twice') == 1)  assert(Rule_Remove('twice') == 0)");
    // This run frees the marked entry and so leaves no trace of 'twice' for the check below.
    m_rules.RunRules(0.1f);
    Lua("assert(Rule_Exists('twice') == 0)");
}

TEST_F(RuleTest, ARuleMayReplaceItselfDuringARun)
{
    // The rule marks itself as removed and appends another while RunRules is still walking the
    // rules. The walk therefore has to stand a list that grows under it and may not free the
    // running entry at once.
    Lua("function first() note('first') Rule_Remove('first') Rule_Add('second') end "
        "function second() note('second') end  Rule_Add('first')");
    m_rules.RunRules(0.1f);
    EXPECT_EQ(s_notes, (std::vector<std::string>{"first", "second"})) << "the new rule runs in the same run";
    s_notes.clear();
    m_rules.RunRules(0.1f);
    // By the second run 'first' is gone, and 'second', added once, runs once.
    EXPECT_EQ(s_notes, (std::vector<std::string>{"second"}));
}

TEST_F(RuleTest, ParametersMakeRulesOfTheirOwn)
{
    // A rule with a parameter is known by its function and its parameter together, so 'p' with 'a'
    // and 'p' with 'b' are two rules, run in the order they were added.
    Lua("function p(x) note('p ' .. x) end  Rule_AddParam('p', 'a')  Rule_AddParam('p', 'b')");
    m_rules.RunRules(0.1f);
    EXPECT_EQ(s_notes, (std::vector<std::string>{"p a", "p b"}));
    // An unknown parameter does not match, and neither does the plain name: Rule_Exists('p') looks
    // for a rule without a parameter and finds none.
    Lua("assert(Rule_ExistsParam('p', 'c') == 0)  assert(Rule_Exists('p') == 0)  assert(Rule_ExistsParam('p', 'b') == 1)");
}

TEST_F(RuleTest, BadNamesAndMissingFunctionsChangeNothing)
{
    // Three attempts, one rule: the empty name and the one of 257 characters are turned away,
    // while 'nowhere' is accepted because the function is not required to exist when the rule is
    // added.
    Lua("Rule_Add('')  Rule_Add('nowhere')  Rule_Add(strrep('x', 257))");
    EXPECT_EQ(m_rules.GetRuleCount(), 1u) << "an empty or over-long name is not added";
    m_rules.RunRules(0.1f);
    EXPECT_EQ(m_rules.GetRuleCount(), 1u) << "a rule without a function stays";
}

// ---- The application's Lua state ----

TEST_F(RuleTest, TheApplicationStateHasItsLibrariesAndRules)
{
    // A bare state of its own, not m_state, so that everything the checks find was put there by
    // AppLua::Initialize.
    LuaConfig state("");
    ASSERT_TRUE(AppLua::Initialize(state));
    EXPECT_TRUE(state.RunString("assert(GetVersionInfo() == 'Version: 2.1 (Quorvane Nexform August 2015)  Net: 131073.')", false))
        << AllReports();
    EXPECT_TRUE(state.RunString("assert(type(Rule_Add) == 'function' and type(movieRecorderStart) == 'function')", false));
    EXPECT_TRUE(state.RunString("assert(strlen('abc') == 3 and floor(2.5) == 2)", false)) << "string and math";
    EXPECT_TRUE(state.RunString("assert(openfile == nil)", false)) << "no io library";
    for (const char* name : {"screenshot", "ssSteamOnly", "ssSetSuperSample", "ssSetPosterRes", "ssSetCompression",
                             "ssSetMode", "ssTGA", "ssJPG", "ssUI", "ssNoSteam", "movieFileType", "movieOverExpose",
                             "movieOutputDirectory", "movieRecorderStop", "AppQuit",
                             // The interface's library, there before any screen was loaded.
                             "UI_ShowScreen", "UI_SetElementVisible"})
        EXPECT_TRUE(state.RunString((std::string("assert(type(") + name + ") == 'function')").c_str(), false)) << name;
    // Shutdown takes the application's functions out again but leaves the state usable. The next
    // script can still run, and reads the removed names as nil.
    ASSERT_TRUE(AppLua::Shutdown(state));
    EXPECT_TRUE(state.RunString("assert(GetVersionInfo == nil and Rule_Add == nil)", false)) << AllReports();
}

// The game's libraries give its scripts the effect tables' switches: full detail on and off (a
// number as the switch, anything else refused) and the tables forgotten so that they are read
// again; both quiet without the tables; gone with the game's libraries.
TEST_F(RuleTest, TheGameStateSwitchesTheEffectDetailTables)
{
    // GameLua::Initialize takes no state: its functions turn up in the application's global one.
    // The test has to work on that state and not on the fixture's m_state.
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    ASSERT_TRUE(AppLua::Initialize(state));
    EXPECT_TRUE(state.RunString("assert(FX_FlushLod == nil and LODFX_ForceFull == nil)", false))
        << "the game's functions, not the application's";
    // The application's part comes first and the game's on top of it; the end of the test undoes
    // them in the opposite order.
    ASSERT_TRUE(GameLua::Initialize());
    ASSERT_TRUE(LodFX::Startup());
    LodFX* lod = LodFX::Instance();
    ASSERT_NE(lod, nullptr);
    EXPECT_NE(lod->GetFXAtDistance("kit_flash", 10.0f), nullptr);  // no file: a table of the effect alone
    // Asking for the effect made its table. That gives FX_FlushLod something to forget further
    // down, where the count has to drop from 1 to 0.
    EXPECT_EQ(lod->tableCount(), 1u);
    EXPECT_TRUE(state.RunString("LODFX_ForceFull(1)", false)) << AllReports();
    EXPECT_TRUE(lod->isForceFull());
    EXPECT_TRUE(state.RunString("LODFX_ForceFull(0)", false));
    EXPECT_FALSE(lod->isForceFull());
    // No argument, a string and a table each raise a Lua error, which RunString returns as false.
    // The switch was set to off just before, so a call that took effect in spite of its error
    // would show as full detail.
    for (const char* bad : {"LODFX_ForceFull()", "LODFX_ForceFull('on')", "LODFX_ForceFull({})"}) {
        EXPECT_FALSE(state.RunString(bad, false)) << bad;
        EXPECT_FALSE(lod->isForceFull()) << bad;
    }
    // Neither switching full detail nor the refused calls dropped a table; only the flush below
    // does.
    EXPECT_EQ(lod->tableCount(), 1u);
    EXPECT_TRUE(state.RunString("FX_FlushLod()", false));
    EXPECT_EQ(lod->tableCount(), 0u);
    LodFX::Shutdown();
    // The functions stay registered until GameLua::Shutdown, so a script may call them at a time
    // when LodFX has already ended.
    EXPECT_TRUE(state.RunString("FX_FlushLod()  LODFX_ForceFull(1)", false)) << "quiet without the tables";
    ASSERT_TRUE(GameLua::Shutdown());
    EXPECT_TRUE(state.RunString("assert(FX_FlushLod == nil and LODFX_ForceFull == nil)", false));
    AppLua::Shutdown(state);
}

// The game's libraries give the pebbles' hidden arrangement: any value but the guard leaves the
// level's places; after the guard, 98 awake pebbles see exactly 97 of them moved to the picture.
// The universe and group query libraries come with them.
TEST_F(RuleTest, TheGameStateArrangesThePebblesOnlyAfterTheGuardValue)
{
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    ASSERT_TRUE(AppLua::Initialize(state));
    ASSERT_TRUE(GameLua::Initialize());
    // The world comes after both Lua parts and is needed by SpawnPebble, which also wants the
    // record of "kit_pebble" made on the next line.
    SimKit::World world;
    SimKit::plainRecord(EntType::Pebble, "kit_pebble", 1.0f);
    // 98 is one more than the arrangement moves. They stand at x from 1000 to 1097 and at y 7, a
    // height that marks a pebble as not yet moved.
    for (int i = 0; i < 98; ++i)
        ASSERT_NE(SpawnPebble("kit_pebble", vector3(1000.0f + i, 7.0f, 0.0f)), nullptr);
    // Counts the pebbles whose y is exactly 0. They were all spawned at y 7, so a pebble at 0 has
    // been placed by the arrangement.
    auto moved = [] {
        Selection& pebbles = universe->getAwakeEntsOfType(EntType::Pebble);
        int count = 0;
        for (uint32_t i = 0; i < pebbles.count(); ++i)
            count += pebbles[i]->getPosition().y == 0.0f ? 1 : 0;
        return count;
    };
    // One below the guard value: Pebble_Distribute may be called but changes nothing, and all 98
    // pebbles keep y 7.
    EXPECT_TRUE(state.RunString("Enable_Pebble_Distribution(4095)  Pebble_Distribute()", false)) << AllReports();
    EXPECT_EQ(moved(), 0);
    EXPECT_TRUE(state.RunString("Enable_Pebble_Distribution(4096)  Pebble_Distribute()", false)) << AllReports();
    // One of the 98 is left where it was spawned, so the arrangement stops at its own number of
    // places and not at the end of the selection.
    EXPECT_EQ(moved(), 97);
    // Index 96 is the 97th pebble of the selection, still inside the range that is moved.
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Pebble)[96]->getPosition(), vector3(480, 0, 0));
    EXPECT_TRUE(state.RunString("assert(GetReactiveFleetSizeInRU() == 0 and "
                                "type(EntGroup_AreAnySquadronsInsideNebula) == 'function')",
                                false))
        << "the universe and group query libraries come with the game's" << AllReports();
    ASSERT_TRUE(GameLua::Shutdown());
    EXPECT_TRUE(state.RunString("assert(Pebble_Distribute == nil)", false));
    AppLua::Shutdown(state);
}

TEST_F(RuleTest, ThePausedSchedulerStopsTheApplicationRulesButNotTheTransitions)
{
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    ASSERT_TRUE(AppLua::Initialize(state));
    // The fixture registered "note" in m_state only. The application's state needs its own,
    // writing into the same log.
    state.RegisterCFunc("note", [](lua_State* L) {
        s_notes.push_back(lua_tostring(L, 1));
        return 0;
    });
    ASSERT_TRUE(state.RunString("function pass() note('pass') end  Rule_Add('pass')", false));
    // Placed before the paused update so that a single Update shows both halves: the rule does not
    // run, yet the request is taken.
    AppObj::Instance()->Request(AppObj::Request_Restart);
    l_bPaused = true;
    AppObj::Instance()->Update();
    // The flag is global. It is put back before the checks, and the next Update then runs the rule
    // once.
    l_bPaused = false;
    EXPECT_TRUE(s_notes.empty());
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << "the restart was taken";
    AppObj::Instance()->Update();
    EXPECT_EQ(s_notes, std::vector<std::string>{"pass"});
    AppLua::Shutdown(state);
}

// ---- Transitions between passes ----

class TransitionTest : public AppTest::Fixture {
protected:
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        // The command line is shared by the whole test program, so it is emptied before the test
        // and again in TearDown, where arguments added in between would otherwise reach the next
        // test.
        CmdLine::Shutdown();
    }
    void TearDown() override
    {
        CmdLine::Shutdown();
        AppTest::Fixture::TearDown();
    }
    // One pass's update, with the calls it made.
    std::vector<std::string> Pass()
    {
        // The record of calls is shared and grows, so it is cleared first to hold just this
        // update's calls. The result is returned as a copy, which keeps an earlier pass's list
        // intact when the next pass clears the record.
        AppTest::Calls().clear();
        AppObj::Instance()->Update();
        return AppTest::Calls();
    }
    // One pass's update, with the calls it made to start and leave the front end and to show and
    // hide the loading screen (a game's start and end make many more).
    std::vector<std::string> FrontEndPass()
    {
        std::vector<std::string> calls;
        for (const std::string& call : Pass()) {
            for (const char* prefix : {"SpaghettiFrontEnd::StartupFrontend(", "SpaghettiFrontEnd::ShutdownFrontend(",
                                       "SpaghettiFrontEnd::ShowLoadingScreen(", "LoadingScreenRenderer::HideScreen("}) {
                // rfind with position 0 can match only at the very start, which makes it a test
                // for a prefix. The prefix ends at the opening bracket, so the id behind it may be
                // anything and stays in the text that is compared.
                if (call.rfind(prefix, 0) == 0)
                    calls.push_back(call);
            }
        }
        return calls;
    }
};

TEST_F(TransitionTest, StatesMoveOnRequestsBetweenPasses)
{
    AppObj& app = *AppObj::Instance();
    app.Request(AppObj::Request_AppStart);
    // The move to the front end at the start of the application makes no recorded call. The calls
    // seen from here on belong to the later transitions.
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
    EXPECT_TRUE(Reported("CmdLine:"));

    // A game start with nothing set up (no data, no level chosen): refused with its message at the
    // first entry that needs what is missing (the sensors blobs' file), back to the front end.
    app.Request(AppObj::Request_StartGame);
    EXPECT_EQ(FrontEndPass(), (std::vector<std::string>{"SpaghettiFrontEnd::ShutdownFrontend(1)",
                                                         "SpaghettiFrontEnd::ShowLoadingScreen(0)",
                                                         "LoadingScreenRenderer::HideScreen(0)",
                                                         "SpaghettiFrontEnd::StartupFrontend(1)"}));
    // The failed start ends where it began. The outcome is left in the game result for whoever
    // asks, here GR_FailedToStart.
    EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_TRUE(Reported("Error starting up Blobs.")) << AllReports();
    EXPECT_EQ(app.GetGameResult().resultCode, GameResult::GR_FailedToStart);

    // A game set up starts and runs (its loading screen named after its level's file: the call's
    // id 1 says a picture was given); a second start ends it first.
    SimKit::GameApp game(1);
    app.Request(AppObj::Request_StartGame);
    EXPECT_EQ(FrontEndPass(), (std::vector<std::string>{"SpaghettiFrontEnd::ShutdownFrontend(1)",
                                                         "SpaghettiFrontEnd::ShowLoadingScreen(1)",
                                                         "LoadingScreenRenderer::HideScreen(0)"}));
    EXPECT_EQ(app.GetState(), AppObj::State_InGame);
    ASSERT_TRUE(GameObj::IsRunning());
    app.Request(AppObj::Request_StartGame);
    // The whole list is taken and not just the front end's part, because the order to be checked
    // involves a call of the game's own shutdown.
    const std::vector<std::string> again = Pass();
    // (The last of the game's modules to report its end.)
    const auto ended = std::find(again.begin(), again.end(), "NebulaGroupManager::shutdown(0)");
    const auto shown = std::find(again.begin(), again.end(), "SpaghettiFrontEnd::ShowLoadingScreen(1)");
    // If the end of the game was never recorded, `ended` is again.end(), which lies before
    // nothing, and the check fails as it should.
    EXPECT_TRUE(ended < shown) << "the running game ends before the next one loads";
    EXPECT_EQ(app.GetState(), AppObj::State_InGame);
    EXPECT_TRUE(GameObj::IsRunning());

    // Back to the front end.
    app.Request(AppObj::Request_ExitToFrontEnd);
    // Leaving a game shows no loading screen: starting the front end is the only one of the four
    // watched calls.
    EXPECT_EQ(FrontEndPass(), std::vector<std::string>{"SpaghettiFrontEnd::StartupFrontend(1)"});
    EXPECT_FALSE(GameObj::IsRunning());
    EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
}

TEST_F(TransitionTest, TheLastRequestOfAPassWinsAndValueThreeDoesNothing)
{
    AppObj& app = *AppObj::Instance();
    app.Request(AppObj::Request_AppStart);
    Pass();
    // Both requests come before the same pass. There is room for one pending request, so the
    // second replaces the first, and the start of a game leaves no call behind.
    app.Request(AppObj::Request_StartGame);
    app.Request(AppObj::Request_ExitToFrontEnd);
    EXPECT_EQ(Pass(), std::vector<std::string>{"SpaghettiFrontEnd::StartupFrontend(1)"}) << "no game to end, none started";
    // A request value used through a cast: it is taken like any other and cleared, but makes no
    // call and leaves the state alone.
    app.Request(static_cast<AppObj::RequestType>(3));
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(app.GetPendingRequest(), AppObj::Request_None) << "consumed";
    EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
}

TEST_F(TransitionTest, ALoadRequestNeedsTheSavedGameAndItsFailureIsReported)
{
    AppObj& app = *AppObj::Instance();
    app.Request(AppObj::Request_AppStart);
    Pass();
    // The path is checked when the request is made, not when the pass handles it, so nothing
    // becomes pending.
    app.Request(AppObj::Request_LoadGame, "/nowhere/at/all.sav");
    EXPECT_EQ(app.GetPendingRequest(), AppObj::Request_None) << "a path that does not exist changes nothing";

    // Saved games are named by their alias paths.
    QvTest::TempDir dir;
    const std::string save = dir / "quick.sav";
    // Five bytes of plain text: enough for the check that the file exists, not for a save that can
    // be read.
    QvTest::WriteFile(save, "saved");
    std::string folder = dir.Path();
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    FilePath::RemoveAllAliases();
    ASSERT_TRUE(FilePath::AddAlias("saves", "test", 100, FilePathHD::Create(folder.c_str(), SM_Read), false));
    // Cleared so that the GR_LoadFailed found at the end must come from this load.
    app.GetGameResult().resultCode = 0;
    app.Request(AppObj::Request_LoadGame, "saves:nothere.sav");
    EXPECT_EQ(app.GetPendingRequest(), AppObj::Request_None);
    // Request looks only for the file. The content is read in the next pass, so a damaged file
    // still gets as far as being pending.
    app.Request(AppObj::Request_LoadGame, "saves:quick.sav");
    EXPECT_EQ(app.GetPendingRequest(), AppObj::Request_LoadGame);
    // The file is no save: the container reports the damage on the way.
    ExpectFatal();
    const QvTest::FatalReportsExpected damaged;
    // A load from the front end leaves it and shows the loading screen before the refusal, then
    // comes back. With a game running the same refusal makes none of these calls, as the next test
    // shows.
    EXPECT_EQ(Pass(), (std::vector<std::string>{"SpaghettiFrontEnd::ShutdownFrontend(1)",
                                                 "SpaghettiFrontEnd::ShowLoadingScreen(0)",
                                                 "LoadingScreenRenderer::HideScreen(0)",
                                                 "SpaghettiFrontEnd::StartupFrontend(1)"}));
    EXPECT_EQ(app.GetGameResult().resultCode, GameResult::GR_LoadFailed);
    EXPECT_EQ(app.GetState(), AppObj::State_FrontEnd);
    EXPECT_TRUE(Reported("saves:quick.sav: load refused")) << "the refusal names the file";
    EXPECT_EQ(GameObj::Instance(), nullptr) << "no game";
    EXPECT_TRUE(QvTest::Exists(save)) << "nothing is deleted";
    // The alias table is shared and this alias points into the temporary folder, so it is removed
    // before the folder goes at the end of the test.
    FilePath::RemoveAllAliases();
}

// A file that is no whole save, asked for during a game (the quick load of a damaged quick save):
// refused before the game would end for the load, so the game goes on as it was. The refusal is
// one line naming the file, and a refusal the load handles makes no fatal report.
TEST_F(TransitionTest, ALoadRefusedDuringAGameLeavesTheGameRunning)
{
    AppObj& app = *AppObj::Instance();
    app.Request(AppObj::Request_AppStart);
    Pass();
    SimKit::GameApp game(1);
    app.Request(AppObj::Request_StartGame);
    Pass();
    ASSERT_EQ(app.GetState(), AppObj::State_InGame);
    ASSERT_TRUE(GameObj::IsRunning());
    // Kept to compare by address after each refused load; a game that was ended and started again
    // would be running too, but need not be this one.
    const GameObj* running = GameObj::Instance();

    QvTest::TempDir dir;
    std::string folder = dir.Path();
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    FilePath::RemoveAllAliases();
    ASSERT_TRUE(FilePath::AddAlias("saves", "test", 100, FilePathHD::Create(folder.c_str(), SM_Read), false));
    // The bytes are a std::string because it carries its own length: the last case holds 4096 zero
    // characters, which a plain C string would end at the first.
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"empty.sav", ""}, {"words.sav", "saved"}, {"zeros.sav", std::string(4096, '\0')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::WriteFile(dir / c.name, c.bytes);
        // The three cases share one result object, so without this the code left by the first
        // refusal would satisfy the check in the later ones.
        app.GetGameResult().resultCode = 0;
        app.Request(AppObj::Request_LoadGame, std::string("saves:") + c.name);
        ASSERT_EQ(app.GetPendingRequest(), AppObj::Request_LoadGame);
        const std::vector<AppTest::Report>& reports = AppTest::Reports();
        // The reports pile up over the cases. Only those from this index on belong to the current
        // load, and `reports` is a reference, so it sees the new ones arrive.
        const size_t before = reports.size();
        EXPECT_TRUE(FrontEndPass().empty()) << "neither the front end nor the loading screen";
        size_t refusals = 0;
        for (size_t i = before; i < reports.size(); ++i) {
            EXPECT_FALSE(reports[i].fatal) << reports[i].text;
            refusals += reports[i].text.find("load refused") != std::string::npos ? 1 : 0;
        }
        // Exactly one refusal line for each file: neither silence nor the same refusal told at
        // several levels.
        EXPECT_EQ(refusals, 1u) << AllReports();
        EXPECT_EQ(app.GetGameResult().resultCode, GameResult::GR_LoadFailed);
        EXPECT_EQ(app.GetState(), AppObj::State_InGame);
        EXPECT_TRUE(GameObj::IsRunning());
        EXPECT_EQ(GameObj::Instance(), running) << "the same game goes on";
        EXPECT_TRUE(Reported(std::string("saves:") + c.name + ": load refused")) << AllReports();
    }
    FilePath::RemoveAllAliases();
}

// ---- Key bindings, the key-binder and the font map ----

// A locale folder for the language, served as "locale:".
class LocaleTest : public AppTest::Fixture {
protected:
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        // An alias left by an earlier test could otherwise answer for "locale:" in place of this
        // folder.
        FilePath::RemoveAllAliases();
        // Made here so that tests can write scripts/keybindings.lua straight away.
        QvTest::MakeFolders(m_dir / "scripts");
        std::string folder = m_dir.Path();
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("locale", "test", 100, FilePathHD::Create(folder.c_str(), SM_Read), false));
        // Started after the alias is in place, and shut down in TearDown before the aliases are
        // removed.
        Localizer::Initialize();
    }
    void TearDown() override
    {
        Localizer::Shutdown();
        FilePath::RemoveAllAliases();
        AppTest::Fixture::TearDown();
    }
    // A member, so the folder outlasts TearDown and is still there while the Localizer shuts down.
    QvTest::TempDir m_dir;
};

// Copies the keys into a vector of int, which can be compared with the expected lists and printed
// when they differ.
std::vector<int> Keys(const KeyBinding& binding) { return std::vector<int>(binding.keys.begin(), binding.keys.end()); }

TEST_F(LocaleTest, KeyBindingsLoadWithTheirNamesAndRemaps)
{
    // Each row holds id, command, event, value, name and key list, by position. A nil keeps its
    // place, so the row with a nil name still has its keys in the sixth field. A command may be a
    // number or a piece of script. Of the 11 rows, three are incomplete in a way that leaves them
    // out, which gives the 8 expected below.
    QvTest::WriteFile(m_dir / "scripts/keybindings.lua",
                      "keys = {\n"
                      "  { 1, eFocus, INKE_KeyDown, 0, 'Focus', { FKEY } },\n"
                      "  { 2, eExit, INKE_KeyDown, 0, 'Quit', { ALTKEY, F4KEY } },\n"
                      "  { 3, 'print(1)', INKE_KeyUp, 0, 'Script', { HOMEKEY } },\n"
                      "  { 4, 99, 7, 5, 'Clipped', { NUMPAD0 } },\n"
                      "  { 5, eChat, INKE_KeyDown, 0, 'Keyless', {} },\n"
                      "  { 8, eChat, INKE_KeyDown, 0, 'No key table' },\n"
                      "  { 6, ePause, INKE_KeyDown, 0, 'Paused', { PAUSEKEY } },\n"
                      "  { 7, eCancel, INKE_KeyDown, 0, 'Scroll', { SCROLLKEY } },\n"
                      "  { nil, eMove, INKE_KeyDown, 0, 'No id', { MKEY } },\n"
                      "  { 9, eMove, INKE_KeyDown, 0, nil, { NKEY } },\n"
                      "  { 10, ePreviousFocus, INKE_KeyDown, 0, 'Page', { PAGEDOWNKEY } },\n"
                      "}\n");
    // The module is found by its place in the list, so an entry inserted before it would make this
    // test start another module.
    ASSERT_NE(AppInit::GetModuleList()[14].startup, nullptr);
    ASSERT_TRUE(AppInit::GetModuleList()[14].startup()) << AllReports();  // "KeyBindings"
    // References to the application's own lists, not copies; the size read after the second start
    // at the end is therefore that of the reloaded list.
    const KeyBindingList& defaults = AppObj::Instance()->GetDefaultKeyBindingList();
    const KeyBindingList& current = AppObj::Instance()->GetKeyBindingList();
    // Left out: the entry without its key table, the one without a localizer id, the one without an id.
    ASSERT_EQ(defaults.size(), 8u) << AllReports();
    EXPECT_EQ(current.size(), defaults.size()) << "the current list starts as a copy";

    struct Expect {
        int32_t id;
        int32_t command;
        int32_t event;
        std::vector<int> keys;
    };
    const Expect expected[] = {
        {1, 13, 0, {70}},
        {2, 74, 0, {91, 81}},       // Alt+F4 answers Command+Q here
        {3, 0, 1, {189}},           // Home moves to minus
        {4, 87, 3, {186}},          // clipped command and event; keypad 0 moves to semicolon
        {5, 43, 0, {}},             // no keys: listed, never installed
        {6, 44, 0, {80}},           // Pause to P
        {7, 1, 0, {}},              // Scroll Lock loses its key
        {10, 17, 0, {16, 188}},     // Page Down to Shift and comma
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.id);
        const KeyBinding* binding = current.findBindId(e.id);
        // An assertion and not an expectation, as the lines below go through the pointer.
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->commandId, e.command);
        EXPECT_EQ(binding->event, e.event);
        EXPECT_EQ(Keys(*binding), e.keys);
    }
    // A command written as a string is kept as text, and its command number is 0, as the row for
    // id 3 expects.
    EXPECT_EQ(current.findBindId(3)->command, "print(1)");
    // Only command and event are clipped in this row: 99 becomes 87 and 7 becomes 3, while the
    // value 5 stays as written.
    EXPECT_EQ(current.findBindId(4)->value, 5);
    // The row with a nil id was not stored under 0 either.
    EXPECT_EQ(current.findBindId(0), nullptr);
    EXPECT_EQ(current.findBindId(8), nullptr) << "an entry without its key table is left out";
    EXPECT_TRUE(Reported("Keybinding: warning key was found without a localizer Id"));
    // The message names the binding by its fifth field and counts the fields from 1, so '2' is the
    // command and '3' the event.
    EXPECT_TRUE(Reported("keybinding Clipped field '2' is out of bounds, clipping to valid range"));
    EXPECT_TRUE(Reported("keybinding Clipped field '3' is out of bounds, clipping to valid range"));
    EXPECT_TRUE(Reported("Keybinding: warning key was found without a unique id"));

    // A restart reads the defaults again without doubling them.
    ASSERT_TRUE(AppInit::GetModuleList()[14].startup());
    EXPECT_EQ(defaults.size(), 8u);
}

TEST_F(LocaleTest, AKeyBindingFileThatDoesNotLoadIsReportedAndAddsNothing)
{
    // The outer table lacks its closing brace, so the script does not compile. The row inside is
    // complete, yet nothing of it may reach the list.
    QvTest::WriteFile(m_dir / "scripts/keybindings.lua", "keys = { { 1, eFocus, 0, 0, 'Focus', { FKEY } }\n");
    KeyBindingList list;
    list.load("locale:scripts/keybindings.lua", "keys");
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(Reported("KeyBinding: Could not find or error loading key bind file (locale:scripts/keybindings.lua)"))
        << AllReports();
}

TEST_F(LocaleTest, TheKeyBinderFormatsTheTextOfABindingsKeys)
{
    QvTest::WriteFile(m_dir / "scripts/keybindings.lua", "keys = { { 12, eFocus, INKE_KeyDown, 0, 'Focus', { FKEY } } }\n");
    ASSERT_TRUE(AppInit::GetModuleList()[14].startup());
    KeyBinding* binding = AppObj::Instance()->GetKeyBindingList().findBindId(12);
    // The entry has to exist because the next line writes into it: findBindId returns the list's
    // own entry, and the key-binder later reads the text from there.
    ASSERT_NE(binding, nullptr);
    binding->keyComboText = L"F";  // the key names of core input, which is not running here
    ASSERT_EQ(UI::InterfaceElement::ms_keybinder, &AppObj::KeyBinderCallBack);
    wchar_t out[64];
    // The format is written for the Windows run-time: %s there is a wide string.
    UI::InterfaceElement::ms_keybinder(12, L"Press %s to focus", out, 64);
    EXPECT_STREQ(out, L"Press F to focus");
    UI::InterfaceElement::ms_keybinder(99, L"[%s]", out, 64);
    EXPECT_STREQ(out, L"[ ]") << "no binding: a blank";
    // The full text, "a long text F", has 13 characters. A buffer of 8 leaves room for 7 of them
    // and the terminator.
    UI::InterfaceElement::ms_keybinder(12, L"a long text %s", out, 8);
    EXPECT_EQ(std::wcslen(out), 7u) << "cut to the buffer";
    // A text from an interface file that asks for more than the key's name, or for something else,
    // is shown as it stands (with its string directives in this run-time's spelling).
    const struct {
        const wchar_t* format;
        const wchar_t* shown;
    } bad[] = {{L"%s then %s", L"%S then %S"}, {L"Press %d", L"Press %d"}, {L"%n%s", L"%n%S"}};
    // Only the key's name is there to be filled in: a second %s would read an argument nobody
    // passed, and %d would take the text for a number. Such a format is copied out, not carried
    // out, with %s turned into %S.
    for (const auto& c : bad) {
        UI::InterfaceElement::ms_keybinder(12, c.format, out, 64);
        EXPECT_STREQ(out, c.shown);
    }
}

TEST_F(LocaleTest, TheFontMapSuitsTheWindow)
{
    QvTest::WriteFile(m_dir / "fontmap.lua",
                      "FontMap1024 = { default = 'd1024.tgf' }\n"
                      "FontMap768 = { default = 'd768.tgf', title = 't768.tgf' }\n"
                      "FontMap1440 = { default = 'd1440.tgf' }\n"
                      "FontMapping = { default = 'not a map' }\n"
                      "FontMap2000 = 'not a table'\n");
    struct Case {
        uint32_t size;  // the smaller of the width and 4/3 of the height
        const char* font;
    };
    // The table with the largest number that does not exceed the size is wanted: 1439 is one short
    // of FontMap1440 and falls back to 1024. 5000 would reach FontMap2000, but that is a string
    // and no table, so 1440 is taken.
    const Case cases[] = {
        {960, "d768.tgf"},    // 1280 x 720
        {1024, "d1024.tgf"},  // 1024 x 768
        {1439, "d1024.tgf"},
        {5000, "d1440.tgf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The maps are loaded anew for each size, and the font map read below is the one this call
        // put in place.
        ASSERT_TRUE(gameRendererLoadFontMap(c.size));
        const FontSystem::FontNameMap* map = FontSystem::instance()->getFontNameMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->at("default"), c.font);
    }
    // When every map exceeds the size, the last one the walk of the file's tables meets is taken.
    LuaConfig walk("");
    // The order in which a Lua table is walked is not the order of the file, so the expected name
    // cannot be written down. The test walks the same file itself and remembers the last table
    // that qualifies.
    ASSERT_TRUE(walk.LoadFile("locale:fontmap.lua"));
    std::string last;
    LuaConfig::Iterator entry;
    while (walk.NextEntry(entry))
        if (entry.type == LuaConfig::LT_Table && entry.name.compare(0, 7, "FontMap") == 0 && entry.name != "FontMapping")
            last = entry.name;
    ASSERT_FALSE(last.empty());
    ASSERT_TRUE(gameRendererLoadFontMap(100));
    // The first 7 characters are "FontMap", so what is left is the number: FontMap768 gives
    // "d768.tgf", the default font of that table.
    EXPECT_EQ(FontSystem::instance()->getFontNameMap()->at("default"), "d" + last.substr(7) + ".tgf");

    QvTest::WriteFile(m_dir / "fontmap.lua", "Fonts = {}\n");
    ASSERT_TRUE(gameRendererLoadFontMap(1024));
    // The load still succeeds, and the fonts of the map chosen before are gone. Only a file that
    // cannot be loaded makes the function return false.
    EXPECT_TRUE(FontSystem::instance()->getFontNameMap()->empty()) << "no map at all";
}

TEST_F(LocaleTest, AMissingFontMapIsFatal)
{
    ExpectFatal();
    // The folder of this test holds no fontmap.lua at all, unlike the case above where the file is
    // there but has no map in it.
    EXPECT_FALSE(gameRendererLoadFontMap(1024));
    EXPECT_TRUE(Reported("Could not load locale:fontmap.lua"));
}

// ---- The lobby's invitation and the entries' hooks ----

std::string gExecPath;
std::vector<std::string> gExecArgs;
// Stands in for the exec call and keeps copies of what it was given, since the strings belong to
// the caller. The argument list ends with a null pointer, as it does for exec.
int CaptureExec(const char* path, char* const* args)
{
    gExecPath = path;
    gExecArgs.clear();
    for (char* const* arg = args; *arg != nullptr; ++arg)
        gExecArgs.emplace_back(*arg);
    return -1;  // as a failed exec: the program goes on
}

class PlatformUpTest : public AppTest::Fixture {
protected:
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        CmdLine::Shutdown();
        // Comes after the base fixture and the emptied command line; TearDown goes the opposite
        // way.
        gPlatSpawn();
    }
    void TearDown() override
    {
        gPlatDestroy();
        CmdLine::Shutdown();
        AppTest::Fixture::TearDown();
    }
};

TEST_F(PlatformUpTest, AnAcceptedInvitationRestartsTheProgramToJoinTheLobby)
{
    AppObj& app = *AppObj::Instance();
    const AppObj::ExecFunction previous = AppObj::s_exec;
    // With the real function in place a join would replace the running test program. The previous
    // one is put back as soon as the calls are made, before an assertion could leave the test
    // early.
    AppObj::s_exec = CaptureExec;
    // An option from the present command line that must not survive the restart, next to
    // "windowed", which must.
    CmdLine::Add("mod", "old.big");
    CmdLine::Add("windowed", "");
    gExecPath.clear();
    app.OnLobbyDataUpdated(77);
    EXPECT_TRUE(gExecPath.empty()) << "lobby data without an invitation changes nothing";

    // The id lies above the largest signed 64-bit number, so it appears correctly in the arguments
    // only if it is written as unsigned.
    app.OnLobbyJoinRequested(18446744073709551557ull);
    app.OnLobbyDataUpdated(18446744073709551557ull);
    AppObj::s_exec = previous;
    char exe[1024] = "";
    ASSERT_TRUE(SysUtilInterface::i()->getExeFilename(exe, sizeof(exe)));
    EXPECT_EQ(gExecPath, exe);
    // Guards the next lines: they read the first argument and start a range one past the
    // beginning, which an empty list does not allow.
    ASSERT_FALSE(gExecArgs.empty());
    EXPECT_EQ(gExecArgs[0], exe);
    const std::vector<std::string> rest(gExecArgs.begin() + 1, gExecArgs.end());
    EXPECT_NE(std::find(rest.begin(), rest.end(), "18446744073709551557"), rest.end()) << "the lobby id in decimal";
    EXPECT_EQ(std::find(rest.begin(), rest.end(), "old.big"), rest.end()) << "a lobby without mods: no mod option";
    EXPECT_NE(std::find(rest.begin(), rest.end(), "-windowed"), rest.end());
    // A real exec would not return. Here the program goes on with the flag set by the restart, so
    // the test clears it for those that follow.
    EXPECT_TRUE(SpaghettiFrontEnd::g_skipIntroMovie);
    SpaghettiFrontEnd::g_skipIntroMovie = false;
}

// A Steam client whose lobbies carry mod files; it records the lobby data asked for.
class InvitingSteam : public SteamBackend {
public:
    bool Init() override { return true; }
    bool RequestLobbyData(CSteamID lobby) override
    {
        // Only notes the question and says that it was sent. The answer does not come by itself:
        // the test posts it as a LobbyDataUpdate_t when it wants it to arrive.
        asked.push_back(lobby.ConvertToUint64());
        return true;
    }
    const char* GetLobbyData(CSteamID lobby, const char* key) override
    {
        auto values = data.find(lobby.ConvertToUint64());
        // An unknown lobby or key gives an empty string. The count comes first because operator[]
        // would add the missing key to the map. The pointer returned below stays good as long as
        // that entry is not changed.
        if (values == data.end() || values->second.count(key) == 0)
            return "";
        return values->second[key].c_str();
    }
    std::vector<uint64_t> asked;
    std::map<uint64_t, std::map<std::string, std::string>> data;
};

TEST_F(PlatformUpTest, TheApplicationTakesItsThreeSteamCallbacks)
{
    InvitingSteam steam;
    // Installed before Startup, which needs it, and taken out again at the end of the test because
    // `steam` is a local object.
    SteamStandIn::InstallBackend(&steam);
    ASSERT_TRUE(NetworkFuncs::Startup());
    AppObj& app = *AppObj::Instance();
    // The registrations come with the application's record, made on its first use (the first
    // pass of Run at the latest).
    (void)app.GetState();
    const AppObj::ExecFunction previous = AppObj::s_exec;
    AppObj::s_exec = CaptureExec;
    gExecPath.clear();
    gExecArgs.clear();
    const uint64_t invited = 109775240917991425ull;
    const uint64_t chatRoom = 109775240917991426ull;
    // Both lobbies carry a mod, so the arguments of the restart show whose data was used.
    steam.data[invited] = {{"modfile0", "first.big"}, {"modfile1", "second.big"}};
    steam.data[chatRoom] = {{"modfile0", "elsewhere.big"}};

    s_bTakeSteamScreenshot = false;
    // PostCallback only queues the event; it reaches the application when SteamAPI_RunCallbacks is
    // called.
    SteamStandIn::PostCallback(ScreenshotRequested_t());
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(s_bTakeSteamScreenshot) << "the Steam screenshot key asks for a screenshot";
    s_bTakeSteamScreenshot = false;

    GameLobbyJoinRequested_t request;
    request.m_steamIDLobby = CSteamID(invited);
    request.m_steamIDFriend = CSteamID(76561197960265730ull);
    SteamStandIn::PostCallback(request);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(steam.asked, std::vector<uint64_t>{invited}) << "an accepted invitation asks for the lobby's data";
    // The invitation alone does not restart the program: the mods for the new command line are
    // known only once the lobby's data has come.
    EXPECT_TRUE(gExecPath.empty());

    // A successful update in all respects but the lobby, whose id differs from the invited one by
    // 1.
    LobbyDataUpdate_t other;
    other.m_ulSteamIDLobby = chatRoom;
    other.m_ulSteamIDMember = chatRoom;
    other.m_bSuccess = 1;
    SteamStandIn::PostCallback(other);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(gExecPath.empty()) << "another lobby's data does not continue the join";

    // A copy that keeps the success flag, so the lobby's id is all that differs from the update
    // ignored above.
    LobbyDataUpdate_t arrived = other;
    arrived.m_ulSteamIDLobby = arrived.m_ulSteamIDMember = invited;
    SteamStandIn::PostCallback(arrived);
    SteamAPI_RunCallbacks();
    AppObj::s_exec = previous;
    EXPECT_FALSE(gExecPath.empty()) << "the invited lobby's data restarts the program";
    // The check before this one does not stop the test, so that the clean-up below is reached; the
    // list may then be empty, and nothing may be skipped in it.
    const std::vector<std::string> rest(gExecArgs.begin() + (gExecArgs.empty() ? 0 : 1), gExecArgs.end());
    EXPECT_NE(std::find(rest.begin(), rest.end(), "first.big,second.big"), rest.end()) << "the lobby's mods, joined";
    EXPECT_NE(std::find(rest.begin(), rest.end(), std::to_string(invited)), rest.end());
    EXPECT_EQ(std::find(rest.begin(), rest.end(), "elsewhere.big"), rest.end());
    SpaghettiFrontEnd::g_skipIntroMovie = false;
    NetworkFuncs::Shutdown();
    // With the backend gone, the same Startup that succeeded at the top of the test has to fail.
    SteamStandIn::InstallBackend(nullptr);
    EXPECT_FALSE(NetworkFuncs::IsSteamworksInitialized()) << "the shut-down ends the start";
    EXPECT_FALSE(NetworkFuncs::Startup()) << "a start without Steam";
}

TEST_F(PlatformUpTest, LuaPrintIsDroppedUnlessAskedForAndErrorsAreAlwaysTraced)
{
    const InitListEntry& printEntry = AppInit::GetModuleList()[9];
    // The entry is picked by its place in the list; the name makes sure it is the right one before
    // it is started.
    ASSERT_STREQ(printEntry.name, "LuaPrintFunction");
    for (const bool luatrace : {false, true}) {
        SCOPED_TRACE(luatrace);
        CmdLine::Shutdown();
        if (luatrace)
            CmdLine::Add("luatrace", "");
        ASSERT_TRUE(printEntry.startup());
        // The second round must not be answered by the reports of the first.
        AppTest::Reports().clear();
        LuaConfig state("");
        state.RegisterDefaultLibs(LuaConfig::LIB_Base);
        // The text holds %s and %n on purpose: passed on as a format, it would ask for arguments
        // that do not exist. It has to come out letter for letter, and only when luatrace is set.
        state.RunString("print('hello %s %n')", false);
        EXPECT_EQ(Reported("hello %s %n"), luatrace) << AllReports();
        state.RunString("error('broken %d')", false);
        EXPECT_TRUE(Reported("broken %d")) << "the script's text is traced as it is, never as a format";
    }
    // Both functions are set for all Lua states at once, so they are taken back before other tests
    // make theirs.
    LuaSetPrintFunc(nullptr);
    LuaSetErrorFunc(nullptr);
}

TEST_F(PlatformUpTest, BackgroundPausingFollowsTheWindowsActivation)
{
    ASSERT_TRUE(taskStartup());
    // Tried first without the argument, so that the pause seen further down can only come from
    // bgNoSim.
    AppInitNS::DeactivateApp(nullptr);
    EXPECT_FALSE(l_bPaused) << "without -bgNoSim the game runs on in the background";
    CmdLine::Add("bgNoSim", "");  // the argument -bgNoSim
    AppInitNS::DeactivateApp(nullptr);
    EXPECT_TRUE(l_bPaused);
    // Activation ends the pause, which also leaves the global flag clear for the tests that
    // follow.
    AppInitNS::ActivateApp(nullptr);
    EXPECT_FALSE(l_bPaused);
    ASSERT_TRUE(taskShutdown());
}

// ---- Small services ----

TEST(FixedString, KeepsAtMostSixteenWideCharacters)
{
    // The 16 counts characters of text: "Commander Kaelis" is exactly 9, a blank and 6, so the
    // terminator takes none of them.
    fixedstring<16, tessarystring_trait<wchar_t>> name;
    name = std::wstring(L"Commander Kaelis Voss");  // 21 characters
    EXPECT_STREQ(name.c_str(), L"Commander Kaelis");
    // A shorter text after a full one: nothing of the longer name may show behind it.
    name = std::wstring(L"Ana");
    EXPECT_STREQ(name.c_str(), L"Ana");
}

// Only a few places are checked, but an entry put in or taken out ahead of them shifts the later
// names and fails the test.
TEST(AppLuaLists, NameTheLibrariesInOrder)
{
    EXPECT_STREQ(LUALIB_APP_LIST[0], "debugrender");
    EXPECT_STREQ(LUALIB_APP_LIST[2], "luaappmisc");
    EXPECT_STREQ(LUALIB_APP_LIST[5], "luauserinterface");
    EXPECT_STREQ(LUALIB_GAME_LIST[0], "luacampaign");
    EXPECT_STREQ(LUALIB_GAME_LIST[24], "lualcwatcher");
}

}  // namespace
