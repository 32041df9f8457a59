// The mission-script host: start and load order against a recording script, the state it opens,
// its libraries, the trace channel, key events through the region tree, the step and who calls
// it, reloading, and its chunk of a saved game restored into a fresh host, with the saved globals
// run where they can reach nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/region.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaHooks.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/LibraryInPlace.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

const char* const kRecordingScript =
    "order = ''\n"
    "steps = 0\n"
    "function OnStartOrLoad() order = order .. 'S' seenInit = initFlag or 'unset' end\n"
    "function OnInit() order = order .. 'I' initFlag = 'set' Rule_Add('Count') end\n"
    "function OnEnd() _ALERT('OnEnd with rule ' .. Rule_Exists('Count')) end\n"
    "function Count() steps = steps + 1 end\n";

// Records the order in which libraries of two list names register and deregister.
std::vector<std::string> gLibraryCalls;
// Under its name in place of any library the program has there (QvTest::LibraryInPlace).
class RecordingLibrary : public QvTest::LibraryInPlace {
public:
    explicit RecordingLibrary(const char* name) : LibraryInPlace(name) {}
    bool Register(LuaConfig&) override
    {
        gLibraryCalls.push_back(std::string("+") + m_name);
        return true;
    }
    void DeRegister(LuaConfig&) override { gLibraryCalls.push_back(std::string("-") + m_name); }
};

class SagaHost : public ::testing::Test {
protected:
    SagaKit::ScriptFolder scripts;
};

TEST_F(SagaHost, ANewGameRunsOnStartOrLoadBeforeOnInit)
{
    const std::string file = scripts.write("mission.lua", kRecordingScript);
    SimKit::Diagnostics diagnostics;
    // The state's alert output goes to the traces, as the application sends it.
    LuaSetErrorFunc([](const char* text) { dbTracefAux("%s", text); });
    {
        SagaKit::Host host;
        ASSERT_TRUE(host->LoadScript(file));
        host->DoStartOrLoad();
        ASSERT_TRUE(host->StartScript());
        EXPECT_EQ(host.text("order"), "SI");
        EXPECT_EQ(host.text("seenInit"), "unset");
        EXPECT_EQ(host->getScriptName(), file);
        for (int i = 0; i < 3; ++i)
            host->update(0.05f);
        EXPECT_EQ(host.number("steps"), 3);
    }
    // The destructor runs OnEnd first, while the rules are still there.
    bool ended = false;
    for (const std::string& line : diagnostics.lines())
        ended = ended || line.find("OnEnd with rule 1") != std::string::npos;
    EXPECT_TRUE(ended) << ::testing::PrintToString(diagnostics.lines());
    LuaSetErrorFunc(nullptr);
    EXPECT_EQ(Saga::i(), nullptr);
}

TEST_F(SagaHost, TheStateHasNoDebugLibraryNoExitAndCollectsOncePerStep)
{
    const std::string file = scripts.write("state.lua", "function OnInit() end\n");
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    host.run("d = type(getinfo) h = type(setlinehook) e = type(exit) s = type(strlen) m = type(sin)"
             "i = type(readfrom) b = type(tostring)");
    EXPECT_EQ(host.text("d"), "nil");
    EXPECT_EQ(host.text("h"), "nil");
    EXPECT_EQ(host.text("e"), "nil");
    EXPECT_EQ(host.text("s"), "function");
    EXPECT_EQ(host.text("m"), "function");
    EXPECT_EQ(host.text("i"), "function");
    EXPECT_EQ(host.text("b"), "function");
    // Running script text leaves garbage until the step collects it.
    lua_State* L = host.lua().GetState();
    host.run("for i = 1, 2000 do local t = {i, i, i} end");
    const int before = lua_getgccount(L);
    host->update(0.05f);
    EXPECT_LT(lua_getgccount(L), before);
}

TEST_F(SagaHost, AMissingOrBrokenScriptRegistersOrRunsNothing)
{
    RecordingLibrary sensor("luasensor");
    gLibraryCalls.clear();
    {
        SagaKit::Host host;
        EXPECT_FALSE(host->LoadScript("sagatest:nothere.lua"));
        EXPECT_TRUE(gLibraryCalls.empty());
        EXPECT_FALSE(host.lua().DoesExist("UI_BindKeyEvent"));
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        EXPECT_FALSE(host->StartScript());
        EXPECT_TRUE(diagnostics.contains("SAGA ERROR: could not find OnInit function in rule file (sagatest:nothere.lua)"));
    }
    const std::string broken = scripts.write("broken.lua", "Events = { E = { { {'x = 1', ''} } } }\nthis is not lua\n");
    SimKit::Diagnostics diagnostics;
    SagaKit::Host host;
    EXPECT_FALSE(host->LoadScript(broken));
    bool named = false;
    for (const std::string& line : diagnostics.lines())
        named = named || line.find("broken.lua") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(diagnostics.lines());
    // The game goes on without events.
    EXPECT_FALSE(host->eventSystem().isInitialized());
    EXPECT_FALSE(host.lua().DoesExist("Event_Start"));
    host->update(0.05f);
}

TEST_F(SagaHost, LibrariesGoOnAndOffInListOrder)
{
    RecordingLibrary ping("luaping");
    RecordingLibrary sensor("luasensor");
    // A list name the host adds its own library under: the recording one stands in its place.
    RecordingLibrary logging("statlogging");
    gLibraryCalls.clear();
    const std::string file = scripts.write("libs.lua", "function OnInit() end\n");
    {
        SagaKit::Host host;
        ASSERT_TRUE(host->LoadScript(file));
        EXPECT_EQ(gLibraryCalls, (std::vector<std::string>{"+luasensor", "+luaping", "+statlogging"}));
        EXPECT_EQ(host.number("_LIBReg_luasensor"), 1);
        EXPECT_EQ(host.number("_LIBReg_luagameevents"), 1);
        EXPECT_EQ(host.number("_LIBReg_luaplayer"), 1);
        // Names no library has are ignored.
        EXPECT_FALSE(host.lua().DoesExist("_LIBReg_luanis"));
        gLibraryCalls.clear();
    }
    EXPECT_EQ(gLibraryCalls, (std::vector<std::string>{"-luasensor", "-luaping", "-statlogging"}));
    EXPECT_EQ(std::string(LUALIB_LIST[0]), "luacampaign");
    EXPECT_EQ(std::string(LUALIB_LIST[26]), "luasky");
}

TEST_F(SagaHost, TracesFilterTheirChannels)
{
    struct Case {
        const char* setUp;
        const char* channel;
        bool prints;
    };
    const Case cases[] = {
        {"all", "SGAction", true},
        {"SGAction, Player", "SGAction", false},
        {"SGAction, Player", "Player", false},
        {"SGAction, Player", "Camera", true},
        // Compared on eight characters: a longer name in the list silences its first eight.
        {"SGActionLonger;Camera", "SGAction", false},
        {"SGActionLonger;Camera", "Camera", false},
        {"SGActionLonger;Camera", "Player", true},
        {"disable", "Camera", false},
        {"all", "Camera", true},
    };
    for (const Case& c : cases) {
        if (std::string(c.setUp) == "all")
            sagaTracesEnableAll();
        else if (std::string(c.setUp) == "disable")
            sagaTracesDisableAll();
        else
            sagaTracesEnable(c.setUp);
        SimKit::Diagnostics diagnostics;
        sagaTraceFrom("C:\\Game\\Source\\Saga\\LuaCamera.Cpp", 41);
        sagaTracefAux(c.channel, "hello %d", 7);
        EXPECT_EQ(diagnostics.lines().size(), c.prints ? 1u : 0u) << c.setUp << " / " << c.channel;
        if (c.prints && !diagnostics.lines().empty()) {
            EXPECT_EQ(diagnostics.lines()[0], "luacamera 41:  hello 7");
        }
    }
    sagaTracesEnableAll();
    SimKit::Diagnostics diagnostics;
    sagaTraceFrom("x.cpp", 3);
    sagaTracefAux("SGQuery", "%s", "ends\n\r  ");
    sagaTracefAux("SGQuery", "%s", "tab\t");
    sagaTraceFrom("Source/Saga/Deep.File.cpp", 9);
    sagaTracefAux("SGQuery", "%s", "x");
    EXPECT_EQ(diagnostics.lines(), (std::vector<std::string>{"x 3:  ends", "x 3:  tab\t", "deep 9:  x"}));
    EXPECT_EQ(sagaChannelKey("SGAction"), sagaChannelKey("SGActionXYZ"));
    EXPECT_NE(sagaChannelKey("SGAction"), sagaChannelKey("SGActio"));
    const char* dotted = "a.b.c";
    EXPECT_EQ(sagastrrchr(dotted, '.'), dotted + 3);
    EXPECT_EQ(sagastrrchr("abc", '.'), nullptr);
}

// A key pressed through the region tree's event path calls its bound function on the press only.
TEST_F(SagaHost, KeysCallTheirFunctionsOnThePressOnly)
{
    ASSERT_TRUE(regStartup());
    SagaViewHooks::install();
    const std::string file = scripts.write("keys.lua",
                                           "pressed = 0 other = 0\n"
                                           "function OnInit() end\n"
                                           "function Pressed() pressed = pressed + 1 end\n"
                                           "function Other() other = other + 1 end\n");
    {
        SagaKit::Host host;
        ASSERT_TRUE(host->LoadScript(file));
        host.run("UI_BindKeyEvent(65, 'Other') UI_BindKeyEvent(65, 'Pressed') UI_UnBindKeyEvent(66)"
                 "UI_BindKeyEvent(67, 'NoSuchFunction')");
        region* keys = regChildAlloc(regRootRegion(), nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, RegionEvent::AllKeys, "keys",
                                     false);
        ASSERT_NE(keys, nullptr);
        const auto send = [&](int key, int code) {
            regKeyHandler(key, code, keys->handle);
            regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        };
        send(65, 0);
        send(65, 1);
        send(65, 2);
        send(66, 0);
        EXPECT_EQ(host.number("pressed"), 1);
        EXPECT_EQ(host.number("other"), 0);
        {
            QvTest::FatalReportsExpected expected;
            SimKit::Diagnostics diagnostics;
            send(67, 0);
            EXPECT_TRUE(diagnostics.contains("Error: Saga Event function (NoSuchFunction) not found or called properly for key(67)"));
        }
    }
    // The host took its callback back with it.
    EXPECT_EQ(regSetInputCB(nullptr), nullptr);
    SagaViewHooks::uninstall();
    regShutdown();
}

TEST_F(SagaHost, ReloadReplacesDefinitionsAndKeepsTheState)
{
    const std::string file = scripts.write("reload.lua", "value = 1 function F() return 1 end function OnInit() end\n");
    SagaKit::Host host;
    host->ReloadFile("sagatest:reload.lua");  // no script yet: nothing
    EXPECT_FALSE(host.lua().DoesExist("value"));
    ASSERT_TRUE(host->LoadScript(file));
    host.run("value = 5 Rule_Add('F')");
    const std::string other = scripts.write("other.lua", "function F() return 2 end\n");
    host->ReloadFile("");
    host->ReloadFile(other.c_str());
    host.run("r = F()");
    EXPECT_EQ(host.number("r"), 2);
    EXPECT_EQ(host.number("value"), 5);
    host->Reload();
    host.run("r = F()");
    EXPECT_EQ(host.number("r"), 1);
    EXPECT_EQ(host.number("value"), 1);
    EXPECT_TRUE(host->ruleSystem().Rule_ExistsGeneric("F", ""));
}

const char* const kSavedScript =
    "Events = { Wait = { { {'stage = 1', 'Go()'} }, { {'stage = 2', ''} } } }\n"
    "function Go() return go or 0 end\n"
    "function OnInit() Rule_AddInterval('Tick', 1) Rule_Add('Gone') Rule_Remove('Gone') Event_Start('Wait') end\n"
    "function OnStartOrLoad() loads = (loads or 0) + 1 end\n"
    "function Tick() ticks = (ticks or 0) + 1 end\n"
    "function Gone() end\n"
    "function Helper() return 1 end\n"
    "Rule_Add('FromMainChunk')\n"
    "function FromMainChunk() end\n";

// Saved through the save container into memory and restored into a fresh host: the same answers.
TEST_F(SagaHost, SaveAndRestoreIntoAFreshHost)
{
    const std::string file = scripts.write("saved.lua", kSavedScript);
    std::string bytes;
    std::string saved;
    {
        SagaKit::Host host;
        ASSERT_TRUE(host->LoadScript(file));
        host->DoStartOrLoad();
        ASSERT_TRUE(host->StartScript());
        host.run("t = { b = 2, a = { 1, 2, 3 }, name = 'x' } number = 3.5 text = [[q\"uote]] f = Helper");
        for (int i = 0; i < 30; ++i)
            host->update(0.05f);
        host.run("Rule_Add('Gone') Rule_Remove('Gone')");
        saved = host->SavedGlobals();
        bytes = SagaKit::SaveHost();
    }
    // Sorted, without functions or bookkeeping.
    EXPECT_EQ(saved.find("f ="), std::string::npos);
    EXPECT_EQ(saved.find("_LIBReg_"), std::string::npos);
    EXPECT_LT(saved.find("\nloads ="), saved.find("\nnumber ="));
    EXPECT_LT(saved.find("\nnumber ="), saved.find("\nt ="));

    // (While an alias is mounted, saves are read through one.)
    const std::string path = scripts.write("host.sav", bytes);
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(host->restore(&load));
    EXPECT_FALSE(load.refused()) << load.refusal();
    // The nested rules and events wait for a post-restore pass this test does not run.
    SaveGameData::m_saveables.clear();
    EXPECT_EQ(host->SavedGlobals(), saved);
    host->DoStartOrLoad();
    EXPECT_EQ(host.number("loads"), 2);
    EXPECT_EQ(host.number("ticks"), 1);
    EXPECT_EQ(host.number("number"), 3.5);
    EXPECT_EQ(host.text("text"), "q\"uote");
    host.run("tb = t.b ta = t.a[3] tn = t.name");
    EXPECT_EQ(host.number("tb"), 2);
    EXPECT_EQ(host.number("ta"), 3);
    EXPECT_EQ(host.text("tn"), "x");
    // The main chunk's rule first, then the saved ones (the marked one still marked).
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 4u);
    const char* last = nullptr;
    unsigned long long ms = 0;
    ASSERT_TRUE(host->GetLastRuleInfo(last, ms));
    EXPECT_STREQ(last, "Gone");
    // The event waits where it was: its next block after go == 1.
    EXPECT_EQ(host.number("stage"), 1);
    host.run("go = 1 stage = 0");
    host->update(0.05f);
    host->update(0.05f);
    EXPECT_EQ(host.number("stage"), 2);
    // The interval rule goes on with its saved clock: called again 20 steps after its last call.
    EXPECT_EQ(host.number("ticks"), 1);
}

// The saved globals are outside input: they run in a state with nothing to call, for as long as
// an honest text would; the script's functions stay.
TEST_F(SagaHost, SavedGlobalsRunWhereTheyCanReachNothing)
{
    const std::string file = scripts.write("safe.lua", "function OnInit() end function Keep() return 7 end\n");
    SagaKit::Host host;
    ASSERT_TRUE(host->LoadScript(file));
    struct Case {
        const char* text;
        bool runs;
    };
    const Case cases[] = {
        {"a = 1\nb = { c = 'd' }\n", true},
        {"while 1 do end\n", false},
        {"s = 'x' while 1 do s = s .. s end\n", false},
        {"Rule_Add('Keep')\n", false},
        {"writeto('sagatest:owned.txt')\n", false},
        {"Keep = 5\nv = 2\n", true},
        {"x = {} x.self = x\n", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host->RestoreGlobals(c.text, static_cast<uint32_t>(std::strlen(c.text))), c.runs) << c.text;
    }
    EXPECT_EQ(host.number("a"), 1);
    host.run("r = Keep() c = b.c same = (x.self == x)");
    EXPECT_EQ(host.number("r"), 7);
    EXPECT_EQ(host.text("c"), "d");
    EXPECT_EQ(host.number("v"), 2);
    EXPECT_EQ(host.number("same"), 1);
    EXPECT_EQ(host->ruleSystem().GetRuleCount(), 0u);
    EXPECT_FALSE(QvTest::Exists(scripts.disk("owned.txt")));
    // Through the save: a text that does not run is the fatal report, the load goes on.
    {
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
        const std::string text = "while 1 do end";
        const std::string path =
            scripts.write("bad.sav", SagaKit::WithHeader("Saga:m_state:" + u32(uint32_t(text.size())) + text + "Saga:"));
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        host->restore(&load);
        EXPECT_TRUE(diagnostics.contains("SAGA: error reading in lua state buffer from saved game."));
    }
    {
        QvTest::FatalReportsExpected expected;
        const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
        const std::string path = scripts.write("long.sav", SagaKit::WithHeader("Saga:m_state:" + u32(0x7FFFFFF0u) + "Saga:"));
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        EXPECT_FALSE(host->restore(&load));
        EXPECT_NE(load.refusal().find("member m_state"), std::string::npos) << load.refusal();
    }
}

}  // namespace
