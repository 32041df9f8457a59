// The legacy mission-script host on a stepped tick: its start (state, library list, the rule
// functions first), new and loaded games, the rules' timing, removal, doubles and name limits, the
// events and their play list, the trace and its stack report, key bindings, and its chunk of a
// saved game restored into a fresh host, with damaged counts and lengths refused by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaEventSystem.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/Support/LibraryInPlace.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"

namespace {

// Records the order in which listed libraries register and deregister, and whether the rule
// functions were there when they registered.
std::vector<std::string> gLibraryCalls;
// Under its name in place of any library the program has there (QvTest::LibraryInPlace).
class RecordingLibrary : public QvTest::LibraryInPlace {
public:
    explicit RecordingLibrary(const char* name) : LibraryInPlace(name) {}
    bool Register(LuaConfig& state) override
    {
        gLibraryCalls.push_back(std::string("+") + m_name + (state.DoesExist("Rule_Add") ? "" : " (no rules)"));
        return true;
    }
    void DeRegister(LuaConfig&) override { gLibraryCalls.push_back(std::string("-") + m_name); }
};

// Every alert of the state as a diagnostics line, as the application routes it.
class AlertsTraced {
public:
    AlertsTraced() { LuaSetErrorFunc([](const char* text) { dbTracefAux("%s", text); }); }
    ~AlertsTraced() { LuaSetErrorFunc(nullptr); }
};

class LegacySaga : public ::testing::Test {
protected:
    // A host whose script is `text`, loaded (not started).
    std::string load(SagaKit::Host& host, const std::string& text, const char* name = "mission.lua")
    {
        const std::string file = scripts.write(name, text);
        EXPECT_TRUE(host->LoadScript(file));
        return file;
    }
    // The steps (1-based) of `count` updates at `dt` on which the global counter `name` grew.
    static std::vector<int> StepsCounting(SagaKit::Host& host, const char* name, int count, float dt)
    {
        std::vector<int> steps;
        double before = host.number(name);
        for (int step = 1; step <= count; ++step) {
            host->update(dt);
            const double now = host.number(name);
            if (now != before)
                steps.push_back(step);
            before = now;
        }
        return steps;
    }

    SagaKit::ScriptFolder scripts;
};

TEST_F(LegacySaga, TheStateHasTheFourLibrariesNoDebugAndTheStepCollects)
{
    SagaKit::Host host;
    load(host, "function OnInit() end\n");
    host.run("d = type(getinfo) s = type(strlen) m = type(sin) i = type(readfrom) b = type(tostring)");
    EXPECT_EQ(host.text("d"), "nil");
    EXPECT_EQ(host.text("s"), "function");
    EXPECT_EQ(host.text("m"), "function");
    EXPECT_EQ(host.text("i"), "function");
    EXPECT_EQ(host.text("b"), "function");
    // This edition's host binds three event functions, no running test.
    EXPECT_TRUE(host.lua().DoesExist("Event_Start"));
    EXPECT_TRUE(host.lua().DoesExist("Event_IsDone"));
    EXPECT_TRUE(host.lua().DoesExist("Event_Stop"));
    EXPECT_FALSE(host.lua().DoesExist("Event_IsRunning"));
    EXPECT_FALSE(host.lua().DoesExist("Rule_AddParam"));
    // Running script text leaves its garbage for the step's full collection.
    lua_State* L = host.lua().GetState();
    host.run("for i = 1, 2000 do local t = {i, i, i} end");
    const int before = lua_getgccount(L);
    host->update(0.1f);
    EXPECT_LT(lua_getgccount(L), before);
}

TEST_F(LegacySaga, TheTwentyOneLibrariesRegisterInListOrderAfterTheRuleFunctionsAndLeaveInListOrder)
{
    ASSERT_EQ(kSagaLibraryCount, 21);
    const std::vector<std::string> expected = {
        "luacampaign", "luaplayer", "luasubtitle", "luaobjectives", "luauniverse", "luateamquery", "luateamactions",
        "luasensor",   "luaping",   "statlogging", "luasound",      "luahyperspace", "luacamera",  "luafx",
        "luanis",      "luauserinterface", "LuaMenuSupport", "luacpu", "luagamesettings", "luaATI", "lualight",
    };
    ASSERT_EQ(std::vector<std::string>(LUALIB_LIST, LUALIB_LIST + 21), expected);
    // Three listed names and one of the other edition's list, which is never asked for. The
    // campaign library linked here stands aside while the recording one takes its name.
    struct Aside {
        LuaLibrary* library = LuaLibMan::GetLibrary("luacampaign");
        Aside() { LuaLibMan::RemLibrary("luacampaign", library); }
        ~Aside()
        {
            if (library != nullptr)
                LuaLibMan::AddLibrary("luacampaign", library);
        }
    };
    const Aside aside;
    RecordingLibrary first("luacampaign");
    RecordingLibrary ping("luanis");
    RecordingLibrary last("lualight");
    RecordingLibrary other("luasky");
    gLibraryCalls.clear();
    {
        SagaKit::Host host;
        load(host, "function OnInit() end\n");
        EXPECT_EQ(gLibraryCalls, (std::vector<std::string>{"+luacampaign", "+luanis", "+lualight"}));
        gLibraryCalls.clear();
    }
    EXPECT_EQ(gLibraryCalls, (std::vector<std::string>{"-luacampaign", "-luanis", "-lualight"}));
}

TEST_F(LegacySaga, NewGamesRunOnInitThenOnStartOrLoadAndTheHostsEndRunsNoScript)
{
    const char* const script =
        "order = ''\n"
        "function OnInit() order = order .. 'I' end\n"
        "function OnStartOrLoad() order = order .. 'S' end\n"
        "function OnEnd() _ALERT('OnEnd ran') end\n";
    AlertsTraced alerts;
    SagaKit::Diagnostics diagnostics;
    {
        SagaKit::Host host;
        load(host, script);
        ASSERT_TRUE(host->StartScript());
        host->DoStartOrLoad();
        EXPECT_EQ(host.text("order"), "IS");
    }
    EXPECT_FALSE(diagnostics.contains("OnEnd ran"));
    EXPECT_EQ(Saga::i(), nullptr);
}

TEST_F(LegacySaga, AMissingScriptLeavesTheStateEmptyAndOnInitsFatalReportNamesTheFile)
{
    RecordingLibrary sensor("luasensor");
    gLibraryCalls.clear();
    SagaKit::Host host;
    const std::string missing = "sagatest:nothere.lua";
    EXPECT_FALSE(host->LoadScript(missing));
    EXPECT_TRUE(gLibraryCalls.empty());
    EXPECT_FALSE(host.lua().DoesExist("UI_BindKeyEvent"));
    EXPECT_FALSE(host.lua().DoesExist("Event_Start"));
    {
        QvTest::FatalReportsExpected expected;
        SagaKit::Diagnostics diagnostics;
        EXPECT_FALSE(host->StartScript());
        EXPECT_TRUE(diagnostics.contains("SAGA ERROR: could not find OnInit function in rule file (" + missing + ")"));
    }
    // The game goes on without a script.
    host->update(0.1f);
    host->DoStartOrLoad();
}

TEST_F(LegacySaga, RuleNamesOfUpTo256CharactersAreAddedAndLongerOnesAreNot)
{
    SagaKit::Host host;
    load(host, "function OnInit() end\n");
    struct Case {
        size_t length;
        bool added;
    };
    const Case cases[] = {{1, true}, {255, true}, {256, true}, {257, false}, {400, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name(c.length, 'r');
        const uint32_t before = host->ruleSystem().GetRuleCount();
        host->ruleSystem().Rule_Add(name.c_str());
        EXPECT_EQ(host->ruleSystem().GetRuleCount() - before, c.added ? 1u : 0u);
        EXPECT_EQ(host->ruleSystem().Rule_Exists(name.c_str()), c.added);
        host->ruleSystem().Rule_Remove(name.c_str());
        host->update(0.1f);
    }
    host->ruleSystem().Rule_Add(nullptr);
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 0u);
}

TEST_F(LegacySaga, RulesRunOnTheirStepsAtATenthOfASecond)
{
    struct Case {
        const char* add;
        float dt;
        std::vector<int> steps;
    };
    const Case cases[] = {
        // Every update with time.
        {"Rule_Add('Count')", 0.1f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // Stored as 0.4999: the fifth update's sum exceeds it, and every fifth after.
        {"Rule_AddInterval('Count', 0.5)", 0.1f, {5, 10}},
        {"Rule_AddInterval('Count', 1)", 0.05f, {}},
        {"Rule_AddInterval('Count', 0.3)", 0.1f, {3, 6, 9, 12}},
        // A plain rule does not run on an update without time.
        {"Rule_Add('Count')", 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        SagaKit::Host host;
        load(host, "n = 0\nfunction Count() n = n + 1 end\nfunction OnInit() " + std::string(c.add) + " end\n");
        ASSERT_TRUE(host->StartScript());
        EXPECT_EQ(StepsCounting(host, "n", 12, c.dt), c.steps);
    }
    // Twenty updates of 0.05 s to an interval of 1.
    SagaKit::Host host;
    load(host, "n = 0\nfunction Count() n = n + 1 end\nfunction OnInit() Rule_AddInterval('Count', 1) end\n");
    ASSERT_TRUE(host->StartScript());
    EXPECT_EQ(StepsCounting(host, "n", 40, 0.05f), (std::vector<int>{20, 40}));
}

TEST_F(LegacySaga, RemovalMarksTheFirstRecordOfANameWhichGoesAtTheNextRun)
{
    SagaKit::Host host;
    load(host, "a = 0 b = 0 seen = ''\n"
               "function Once() a = a + 1 Rule_Remove('Once') seen = seen .. Rule_Exists('Once') end\n"
               "function Twice() b = b + 1 end\n"
               "function Check() seen = seen .. Rule_Exists('Once') Rule_Remove('Check') end\n"
               "function OnInit() Rule_Add('Once') Rule_Add('Twice') Rule_Add('Twice') end\n");
    ASSERT_TRUE(host->StartScript());
    host->update(0.1f);
    EXPECT_EQ(host.text("seen"), "1") << "marked, still listed within the run";
    EXPECT_EQ(host.number("a"), 1);
    EXPECT_EQ(host.number("b"), 2);
    host.run("Rule_Add('Check')");
    host->update(0.1f);
    EXPECT_EQ(host.text("seen"), "10");
    EXPECT_EQ(host.number("a"), 1) << "a marked rule is not called again";
    // Twice named twice: a removal marks only the first record, also when asked twice.
    EXPECT_EQ(host.number("b"), 4);
    host.run("Rule_Remove('Twice') Rule_Remove('Twice')");
    host->update(0.1f);
    EXPECT_EQ(host.number("b"), 5) << "the first record is freed, the second runs";
    host->update(0.1f);
    EXPECT_EQ(host.number("b"), 6);
    EXPECT_TRUE(host->ruleSystem().Rule_Exists("Twice"));
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 1u);
    // A name nobody has changes nothing.
    host.run("Rule_Remove('Nobody') Rule_Remove('')");
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 1u);
}

TEST_F(LegacySaga, ARuleAddedDuringARunRunsInItAfterTheRulesBeforeItAndBadRulesAreSkippedSilently)
{
    SagaKit::Host host;
    load(host, "order = ''\n"
               "function A() order = order .. 'A' if not added then added = 1 Rule_Add('C') end end\n"
               "function B() order = order .. 'B' end\n"
               "function C() order = order .. 'C' end\n"
               "function Fails() order = order .. 'F' error('broken') end\n"
               "NotAFunction = 3\n"
               "function OnInit() Rule_Add('A') Rule_Add('Missing') Rule_Add('Fails') Rule_Add('NotAFunction') "
               "Rule_Add('B') end\n");
    ASSERT_TRUE(host->StartScript());
    SagaKit::Diagnostics diagnostics;
    host->update(0.1f);
    EXPECT_EQ(host.text("order"), "AFBC");
    host->update(0.1f);
    EXPECT_EQ(host.text("order"), "AFBCAFBC");
    for (const std::string& line : diagnostics.lines())
        EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
}

TEST_F(LegacySaga, EventsPlayTheirBlocksAndLeaveThePlayListTheUpdateAfterTheirLast)
{
    SagaKit::Host host;
    load(host, "trail = ''\n"
               "go = 0\n"
               "Events = {\n"
               "  Three = { { {'trail = trail .. \"1\"', ''} }, { {'trail = trail .. \"2\"', 'go'} },"
               " { {'trail = trail .. \"3\"', ''} } },\n"
               "}\n"
               "function OnInit() end\n");
    EXPECT_EQ(host.number("never"), -12345);
    host.run("never = Event_IsDone('Three') unknown = Event_IsDone('Nobody')");
    EXPECT_EQ(host.number("never"), 1);
    EXPECT_EQ(host.number("unknown"), 1);
    host.run("Event_Start('Three') started = Event_IsDone('Three')");
    EXPECT_EQ(host.number("started"), 0);
    struct Step {
        int go;
        const char* log;
        size_t listed;
    };
    const Step steps[] = {
        {0, "1", 1},    // block 1 runs and is done: block 2 is current
        {0, "12", 1},   // block 2 ran, its condition holds it
        {0, "12", 1},
        {1, "12", 1},   // the condition holds: block 3 is current
        {1, "123", 1},  // block 3 ran and is done: the event is at its end, still listed
        {1, "123", 0},  // gone the update after
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        host.run(("go = " + std::to_string(steps[i].go)).c_str());
        host->update(0.1f);
        EXPECT_EQ(host.text("trail"), steps[i].log);
        EXPECT_EQ(host->eventSystem().playList().size(), steps[i].listed);
    }
    host.run("done = Event_IsDone('Three')");
    EXPECT_EQ(host.number("done"), 1);
}

TEST_F(LegacySaga, AnEventThatLeavesThePlayListGivesItsPlaceToTheLastWhichIsUpdatedInThatPass)
{
    SagaKit::Host host;
    load(host, "trail = ''\n"
               "Events = {\n"
               "  Short = { { {'trail = trail .. \"s\"', ''} } },\n"
               "  Mid = { { {'trail = trail .. \"m\"', ''} }, { {'trail = trail .. \"M\"', '0'} } },\n"
               "  Long = { { {'trail = trail .. \"l\"', ''} }, { {'trail = trail .. \"L\"', '0'} } },\n"
               "}\n"
               "function OnInit() end\n");
    host.run("Event_Start('Short') Event_Start('Mid') Event_Start('Long')");
    host->update(0.1f);
    EXPECT_EQ(host.text("trail"), "sml");
    host->update(0.1f);
    // Short leaves: Long moves into its place and runs there, before Mid.
    EXPECT_EQ(host.text("trail"), "smlLM");
    std::vector<std::string> order;
    for (const SagaEvent* event : host->eventSystem().playList())
        order.push_back(event->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"Long", "Mid"}));
    // A stop moves the last entry into the gap as well.
    host.run("Event_Stop('Long')");
    ASSERT_EQ(host->eventSystem().playList().size(), 1u);
    EXPECT_EQ(host->eventSystem().playList()[0]->getName(), "Mid");
    host.run("Event_Stop('Long') Event_Stop('Nobody')");
    EXPECT_EQ(host->eventSystem().playList().size(), 1u);
}

TEST_F(LegacySaga, AnUnreadableEventElementReadsAsEmptyWithATraceNamingTheEvent)
{
    SagaKit::Diagnostics diagnostics;
    SagaKit::Host host;
    load(host, "trail = ''\n"
               "Events = { Odd = { { {{}, ''}, {'trail = trail .. \"b\"', {}} }, { {'trail = trail .. \"c\"', ''} } } }\n"
               "function OnInit() end\n");
    EXPECT_TRUE(diagnostics.contains("SagaEvent (Odd)")) << ::testing::PrintToString(diagnostics.lines());
    host.run("Event_Start('Odd')");
    host->update(0.1f);
    host->update(0.1f);
    EXPECT_EQ(host.text("trail"), "bc") << "the empty statement and condition do nothing";
}

// The condition follows the assignment as it stands: an or-expression unchanged, and a condition
// with a statement of its own runs as two statements, the last one deciding.
TEST_F(LegacySaga, AConditionFollowsTheAssignmentWithNothingAroundIt)
{
    SagaKit::Host host;
    load(host, "trail = ''\n"
               "a = nil b = 1\n"
               "Events = { Plain = { { {'trail = trail .. \"s\"'}, {'trail = trail .. \"o\"', 'a or b'} },\n"
               "                     { {'trail = trail .. \"t\"', '0 g_booltest = 1'} }, { {'trail = trail .. \"e\"'} } } }\n"
               "function OnInit() end\n");
    const SagaEvent* plain = nullptr;
    for (const auto& event : host->eventSystem().events())
        if (event->getName() == "Plain")
            plain = event.get();
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->blockCount(), 3u);
    struct Entry {
        size_t block, entry;
        const char* check;
    };
    const Entry entries[] = {{0, 0, ""}, {0, 1, "g_booltest=a or b"}, {1, 0, "g_booltest=0 g_booltest = 1"}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.check);
        ASSERT_LT(e.entry, plain->block(e.block)->entries.size());
        EXPECT_EQ(plain->block(e.block)->entries[e.entry]->check, e.check);
    }
    host.run("Event_Start('Plain')");
    // The statement-only entry never holds its block back; both conditions hold at once.
    for (const char* trail : {"so", "sot", "sote"}) {
        host->update(0.1f);
        EXPECT_EQ(host.text("trail"), trail);
    }
}

TEST_F(LegacySaga, TracesAreCutTrimmedAndFollowedByTheRunningScriptsReport)
{
    SagaKit::Host host;
    load(host, "function OnInit() end\n"
               "function Report(what) TraceIt(what) end\n");
    AlertsTraced alerts;
    struct Case {
        const char* file;
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {"C:\\Game\\Source\\Saga\\LuaPing.Cpp", "gone\r\n  ", "luaping 12:  gone"},
        {"Source/Saga/Graphics/LuaSubtitle.cpp", " ", "luasubtitle 12:   "},
        {"plain.cpp", "tab\t", "plain 12:  tab\t"},
        {"../Deep/Dir\\Mixed/Name.Two.cpp", "x  \n", "name 12:  x"},
    };
    // The line as the debug trace writes that text itself (it may trim or cut what it is given).
    const auto written = [](const std::string& text) {
        SagaKit::Diagnostics direct;
        dbTracefAux("%s", text.c_str());
        return direct.lines().empty() ? std::string("(nothing)") : direct.lines().front();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SagaKit::Diagnostics diagnostics;
        sagaTraceFrom(c.file, 12);
        sagaTracefAux("%s", c.message);
        ASSERT_FALSE(diagnostics.lines().empty());
        EXPECT_EQ(diagnostics.lines().front(), written(c.line));
    }
    // A message past 1023 characters is cut there.
    SagaKit::Diagnostics diagnostics;
    sagaTraceFrom("a.cpp", 1);
    sagaTracefAux("%s", std::string(2000, 'z').c_str());
    EXPECT_EQ(diagnostics.lines().front(), written("a 1:  " + std::string(1023, 'z')));
}

// A script function that traces, as a library function reports bad input.
void TraceIt(const char* what)
{
    sagaTraceFrom("Source/Saga/LuaTest.cpp", 77);
    sagaTracefAux("TraceIt: %s", what);
}

TEST_F(LegacySaga, ATraceFromAScriptCallReportsItsParameterAndStackThroughAlert)
{
    SagaKit::Host host;
    load(host, "function OnInit() end\n"
               "function Report(what) TraceIt(what) end\n");
    const LuaBinding::Obj bound = LuaBinding::Bind(&host.lua(), "TraceIt", "TraceIt(text)", &TraceIt);
    AlertsTraced alerts;
    SagaKit::Diagnostics diagnostics;
    ASSERT_TRUE(host.run("Report('the group')"));
    std::string all;
    for (const std::string& line : diagnostics.lines())
        all += line + "\n";
    const size_t line = all.find("luatest 77:  TraceIt: the group");
    const size_t parameter = all.find("parameter: the group\n");
    const size_t stack = all.find("stack traceback:");
    ASSERT_NE(line, std::string::npos) << all;
    ASSERT_NE(parameter, std::string::npos) << all;
    ASSERT_NE(stack, std::string::npos) << all;
    EXPECT_LT(line, parameter);
    EXPECT_LT(parameter, stack);
    EXPECT_NE(all.find("Report", stack), std::string::npos) << all;
}

TEST_F(LegacySaga, KeyBindingsRunOnPressesAndAFailingOneIsAFatalReportTheGameSurvives)
{
    SagaKit::Host host;
    load(host, "pressed = 0\n"
               "function Press() pressed = pressed + 1 end\n"
               "function Broken() error('no') end\n"
               "function OnInit() UI_BindKeyEvent(65, 'Press') UI_BindKeyEvent(66, 'Broken') "
               "UI_BindKeyEvent(67, 'Press') UI_UnBindKeyEvent(67) end\n");
    ASSERT_TRUE(host->StartScript());
    EXPECT_EQ(host->keyEvents().size(), 2u);
    Saga::HandleInput(65, 0);
    Saga::HandleInput(65, 1);
    Saga::HandleInput(67, 0);
    Saga::HandleInput(90, 0);
    EXPECT_EQ(host.number("pressed"), 1);
    {
        QvTest::FatalReportsExpected expected;
        SagaKit::Diagnostics diagnostics;
        Saga::HandleInput(66, 0);
        EXPECT_TRUE(diagnostics.contains("Error: Saga Event function (Broken) not found or called properly for key(66)"));
    }
    Saga::HandleInput(65, 0);
    EXPECT_EQ(host.number("pressed"), 2);
    host.run("UI_BindKeyEvent(65, 'Broken') UI_BindKeyEvent(65, 'Press')");
    Saga::HandleInput(65, 0);
    EXPECT_EQ(host.number("pressed"), 3);
}

// The saves: a mission with two events and three rules, mid-play.
const char* const kSavedMission =
    "trail = ''\n"
    "count = 0\n"
    "hold = 0\n"
    "loads = 0\n"
    "inits = 0\n"
    "name = 'kept'\n"
    "nested = { a = 1, b = { 'x', 'y' } }\n"
    "Events = {\n"
    "  First = { { {'trail = trail .. \"f\"', ''} }, { {'trail = trail .. \"F\"', 'hold'} } },\n"
    "  Second = { { {'trail = trail .. \"s\"', ''} }, { {'trail = trail .. \"S\"', 'hold'} },"
    " { {'', ''} } },\n"
    "}\n"
    "function Count() count = count + 1 end\n"
    "slows = 0\n"
    "function Slow() slows = slows + 1 end\n"
    "function Gone() end\n"
    "function OnStartOrLoad() loads = loads + 1 end\n"
    "function OnInit() inits = inits + 1 Rule_Add('Count') Rule_AddInterval('Slow', 0.5) Rule_Add('Gone') "
    "Event_Start('Second') Event_Start('First') end\n";

class LegacySagaSave : public LegacySaga {
protected:
    // A host mid-play: three updates, then Gone marked.
    std::string playAndSave()
    {
        SagaKit::Host host;
        file = load(host, kSavedMission);
        EXPECT_TRUE(host->StartScript());
        host->DoStartOrLoad();
        for (int i = 0; i < 3; ++i)
            host->update(0.1f);
        host.run("Rule_Remove('Gone')");
        return SagaKit::SaveHost();
    }
    std::string file;
};

TEST_F(LegacySagaSave, ARestoredHostHasTheRulesEventsAndGlobalsInSavedOrderAndSavesTheSameBytes)
{
    const std::string saved = playAndSave();
    // The record's members in order.
    const size_t name = saved.find("m_scriptName");
    const size_t rules = saved.find("m_ruleSys");
    const size_t state = saved.find("m_state");
    const size_t events = saved.find("m_eventSys");
    ASSERT_NE(events, std::string::npos);
    EXPECT_LT(name, rules);
    EXPECT_LT(rules, state);
    EXPECT_LT(state, events);
    // Globals sorted by name.
    EXPECT_LT(saved.find("Events ="), saved.find("count ="));
    EXPECT_LT(saved.find("count ="), saved.find("name ="));
    EXPECT_LT(saved.find("name ="), saved.find("nested ="));

    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    EXPECT_EQ(SagaKit::RestoreHost(scripts, "first.sav", saved), "");
    EXPECT_EQ(SagaKit::SaveHost(), saved) << "a re-save is byte-equal";
    host->DoStartOrLoad();
    EXPECT_EQ(host.number("inits"), 1) << "a loaded game does not run OnInit";
    EXPECT_EQ(host.number("loads"), 2);
    EXPECT_EQ(host.number("count"), 3);
    EXPECT_EQ(host.text("trail"), "sfSF");
    EXPECT_EQ(host.text("name"), "kept");
    host.run("nb = nested.b[2]");
    EXPECT_EQ(host.text("nb"), "y");
    std::vector<std::string> order;
    for (const SagaEvent* event : host->eventSystem().playList())
        order.push_back(event->getName() + ":" + std::to_string(event->currentIndex()));
    EXPECT_EQ(order, (std::vector<std::string>{"Second:1", "First:1"}));
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 3u);
    EXPECT_TRUE(host->ruleSystem().Rule_Exists("Gone")) << "marked, not yet purged";
    // The marked rule goes at the next run; the interval rule keeps its elapsed 0.3 s: two more.
    host->update(0.1f);
    EXPECT_EQ(host.number("slows"), 0);
    host->update(0.1f);
    EXPECT_EQ(host.number("slows"), 1);
    EXPECT_FALSE(host->ruleSystem().Rule_Exists("Gone"));
    EXPECT_EQ(host.number("count"), 5);
}

TEST_F(LegacySagaSave, SavedGlobalsNeverReplaceFunctionsAndRunWhereNothingIsReachable)
{
    const std::string saved = playAndSave();
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    // A global the saved text names as a number is a function of the loaded script: it stays.
    host.run("function count() return 'fn' end");
    EXPECT_EQ(SagaKit::RestoreHost(scripts, "fn.sav", saved), "");
    host.run("kind = type(count)");
    EXPECT_EQ(host.text("kind"), "function");
    // Text that would reach the files or loop does not run (and is no error of the load).
    struct Case {
        const char* text;
    };
    const Case cases[] = {{"x = readfrom('/etc/passwd')"}, {"while 1 do end"}, {"Rule_Add('Injected')"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QvTest::FatalReportsExpected expected;
        EXPECT_FALSE(host->RestoreGlobals(c.text, static_cast<uint32_t>(std::strlen(c.text))));
    }
    EXPECT_FALSE(host->ruleSystem().Rule_Exists("Injected"));
}

TEST_F(LegacySagaSave, ASavedEventTheScriptLacksIsSkippedAfterItsIndexAndFlag)
{
    const std::string saved = playAndSave();
    // The same save over a script whose First event is named otherwise.
    std::string script = kSavedMission;
    script.replace(script.find("  First"), 7, "  Other");
    script.replace(script.find("Event_Start('First')"), 20, "");
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(scripts.write("changed.lua", script)));
    SagaKit::Diagnostics diagnostics;
    EXPECT_EQ(SagaKit::RestoreHost(scripts, "changed.sav", saved), "");
    EXPECT_TRUE(diagnostics.contains("'First' is not in the script")) << ::testing::PrintToString(diagnostics.lines());
    ASSERT_EQ(host->eventSystem().playList().size(), 1u);
    EXPECT_EQ(host->eventSystem().playList()[0]->getName(), "Second");
    EXPECT_EQ(host->eventSystem().playList()[0]->currentIndex(), 1u);
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 3u);
    EXPECT_EQ(host.number("count"), 3) << "what follows the events still reads";
}

TEST_F(LegacySagaSave, ASavedBlockIndexPastTheEventsBlocksLeavesItFinished)
{
    std::string saved = playAndSave();
    // Second's entry: its name, then its index 1 and flag; made index 7 without a flag, as a save
    // of an event at its end would be.
    const std::string entry = std::string("SagaEvent:") + '\x07' + std::string(3, '\0') + "Second" + '\0';
    const size_t at = saved.find(entry);
    ASSERT_NE(at, std::string::npos);
    const size_t indexAt = at + entry.size();
    ASSERT_EQ(SagaKit::WordAt(saved, indexAt), 1u);
    SagaKit::SetWordAt(saved, indexAt, 7);
    saved.erase(indexAt + 4, 1);
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    SagaKit::Diagnostics diagnostics;
    EXPECT_EQ(SagaKit::RestoreHost(scripts, "past.sav", saved), "");
    host.run("second = Event_IsDone('Second') first = Event_IsDone('First')");
    host->update(0.1f);
    host.run("after = Event_IsDone('Second')");
    EXPECT_EQ(host.number("after"), 1);
    EXPECT_EQ(host.number("first"), 0) << "the next entry still reads";
    EXPECT_EQ(host->eventSystem().playList().size(), 1u);
    EXPECT_EQ(host->eventSystem().playList()[0]->getName(), "First");
}

TEST_F(LegacySagaSave, CountsAndLengthsBeyondTheRecordFailTheLoadNamingTheSave)
{
    const std::string saved = playAndSave();
    // Where the words lie: the rule count follows "m_pimpl:", the first name length "LuaRule:",
    // the play-list count "m_playList:", the first event name's length "SagaEvent:", the
    // globals' length "m_state:".
    struct Case {
        const char* after;
        uint32_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"m_pimpl:", 0x7FFFFFFF, "chunk LuaRuleSystem, member m_pimpl"},
        {"LuaRule:", 0x7FFFFFF0, "chunk LuaRuleSystem, member m_pimpl"},
        {"m_playList:", 0x10000000, "chunk SagaEventSystem, member m_playList"},
        {"SagaEvent:", 0x7FFFFFF0, "chunk SagaEventSystem, member m_playList"},
        {"m_state:", 0x7FFFFFF0, "chunk Saga, member m_state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        std::string damaged = saved;
        const size_t at = damaged.find(c.after);
        ASSERT_NE(at, std::string::npos);
        SagaKit::SetWordAt(damaged, at + std::strlen(c.after), c.value);
        SagaKit::Host host;
        ASSERT_TRUE(host->LoadScript(file));
        QvTest::FatalReportsExpected expected;
        SagaKit::Diagnostics diagnostics;
        const std::string refusal = SagaKit::RestoreHost(scripts, "damaged.sav", damaged);
        EXPECT_EQ(refusal.rfind("sagatest:damaged.sav: load refused", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    }
}

TEST_F(LegacySagaSave, ASavedRuleNameIsCopiedOnAtMost256Characters)
{
    const std::string longName(300, 'q');
    const std::string limit(256, 'q');
    std::string saved;
    {
        SagaKit::Host host;
        file = load(host, "function OnInit() end\n");
        host->ruleSystem().Rule_Add("Short");
        saved = SagaKit::SaveHost();
    }
    // The name "Short" rewritten to 300 characters, its length word with it.
    const size_t token = saved.find("LuaRule:");
    ASSERT_NE(token, std::string::npos);
    const size_t lengthAt = token + 8;
    ASSERT_EQ(SagaKit::WordAt(saved, lengthAt), 5u);
    SagaKit::SetWordAt(saved, lengthAt, 300);
    saved.replace(lengthAt + 4, 5, longName);
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    EXPECT_EQ(SagaKit::RestoreHost(scripts, "long.sav", saved), "");
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 1u);
    EXPECT_TRUE(host->ruleSystem().Rule_Exists(limit.c_str()));
}

}  // namespace
