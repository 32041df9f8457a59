// The script states: what each state holds, the runner, the class dispatch, the typed globals and
// the vector library.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StaticObjLoader.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Engine/GameDataTestSupport.h"
#include "tests/Support/TestProgram.h"

namespace {

using GameDataTest::GlobalNumber;
using GameDataTest::GlobalType;
using GameDataTest::RunIn;

class ScriptStateTest : public GameDataTest::ScriptFixture {};

TEST_F(ScriptStateTest, EachStateHoldsItsOwnLibraries)
{
    StartScripts();
    struct Case {
        int state;
        const char* global;
        int type;
    };
    const Case cases[] = {
        // State 0: full base and math libraries, typed constants, vectors, its data files run.
        {0, "dofile", LUA_TFUNCTION}, {0, "sin", LUA_TFUNCTION}, {0, "Vector3", LUA_TFUNCTION},
        {0, "matvecLoaded", LUA_TNUMBER}, {0, "uiLoaded", LUA_TNUMBER}, {0, "StartShipConfig", LUA_TNIL},
        {0, "QV2_FullPath", LUA_TNUMBER}, {0, "ClassTable", LUA_TTABLE},
        // State 1: the base library and the definitions, no math, no vectors.
        {1, "dofile", LUA_TFUNCTION}, {1, "sin", LUA_TNIL}, {1, "Vector3", LUA_TNIL},
        {1, "StartShipConfig", LUA_TFUNCTION}, {1, "ShipStatic", LUA_TTABLE}, {1, "RF_MULTIPLAYER", LUA_TNUMBER},
        {1, "Unattackable", LUA_TNUMBER}, {1, "true", LUA_TNUMBER},
        // States 2 and 3: only the minimal error library and the definitions.
        {2, "print", LUA_TFUNCTION}, {2, "tostring", LUA_TFUNCTION}, {2, "tonumber", LUA_TFUNCTION},
        {2, "_ERRORMESSAGE", LUA_TFUNCTION}, {2, "sin", LUA_TNIL}, {2, "dofile", LUA_TNIL},
        {2, "StartMissileConfig", LUA_TFUNCTION}, {3, "print", LUA_TFUNCTION}, {3, "dofile", LUA_TNIL},
        {3, "floor", LUA_TNIL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalType(c.state, c.global), c.type) << "state " << c.state << " global " << c.global;
    // The typed constants of state 0 read 1 and nil.
    EXPECT_TRUE(RunIn(0, "t = true f = false"));
    EXPECT_EQ(GlobalNumber(0, "t"), 1.0);
    EXPECT_EQ(GlobalType(0, "f"), LUA_TNIL);
}

TEST_F(ScriptStateTest, WithoutTheUtilityFileTrueIsNilInDefinitionStates)
{
    GameDataTest::WriteScriptBasics(m_data, false);
    StartScripts();
    EXPECT_EQ(GlobalType(1, "true"), LUA_TNIL);
    EXPECT_TRUE(RunIn(1, "x = true"));
    EXPECT_EQ(GlobalType(1, "x"), LUA_TNIL);
    EXPECT_EQ(GlobalNumber(0, "true"), 1.0) << "state 0 holds the typed constant";
}

TEST_F(ScriptStateTest, StatesAppearOnFirstSelectionAndSelectionNests)
{
    StartScripts();
    EXPECT_NE(sctStateConfigs[0].state, nullptr);
    EXPECT_EQ(sctStateConfigs[2].state, nullptr) << "no weapon has been loaded";
    EXPECT_EQ(gpSctState, nullptr);
    EXPECT_TRUE(sctSetState(2));
    EXPECT_TRUE(sctSetState(1)) << "each state is made on its own first selection";
    sctResetState();
    EXPECT_EQ(gpSctState, &sctStateConfigs[2]);
    EXPECT_FALSE(sctSetState(2));
    sctResetState();
    sctResetState();
    EXPECT_EQ(gpSctState, nullptr);
    EXPECT_EQ(gpLuaState, nullptr);
}

TEST_F(ScriptStateTest, MissingUIFileIsReported)
{
    QvTest::FatalReportsExpected expected;
    std::remove(m_data.Path("UI/UI.lua").c_str());
    StartScripts();
    EXPECT_TRUE(m_diagnostics.contains("Script Init: Error initializing global variables"));
}

TEST_F(ScriptStateTest, RunnerResults)
{
    QvTest::FatalReportsExpected expected;
    StartScripts();
    m_data.Write("run/empty.lua", "");
    m_data.Write("run/syntax.lua", "x = = 1\n");
    m_data.Write("run/error.lua", "error('stop')\n");
    // Over 8192 bytes: read into a heap buffer, with the same results.
    std::string big = "bigSum = 0\n";
    while (big.size() <= 9000)
        big += "bigSum = bigSum + 1\n";
    m_data.Write("run/big.lua", big);

    sctSetState(1);
    EXPECT_TRUE(sctScriptRun("data:run\\empty.lua", true));
    m_diagnostics.clear();
    EXPECT_FALSE(sctScriptRun("data:run\\missing.lua", true));
    EXPECT_EQ(m_diagnostics.fatalCount(), 0u) << "a missing file is silent";
    EXPECT_TRUE(sctScriptRun("run\\big.lua", true)) << "a path without an alias is under data:";
    lua_getglobal(gpLuaState, "bigSum");
    EXPECT_EQ(lua_tonumber(gpLuaState, -1), static_cast<double>((big.size() - 11) / 20));

    m_diagnostics.clear();
    EXPECT_FALSE(sctScriptRun("data:run\\syntax.lua", false));
    EXPECT_EQ(m_diagnostics.fatalCount(), 0u);
    EXPECT_FALSE(sctScriptRun("data:run\\syntax.lua", true));
    EXPECT_TRUE(m_diagnostics.contains(" data:run\\syntax.lua"));
    EXPECT_TRUE(m_diagnostics.contains("LUA_ERRSYNTAX: syntax error during precompilation"));
    EXPECT_FALSE(sctScriptRun("data:run\\error.lua", true));
    EXPECT_TRUE(m_diagnostics.contains("LUA_ERRRUN: error while running the chunk"));
    sctResetState();
}

// Before a script's chunk runs, the loading screen may move on (a long load on the game thread);
// a file with nothing to run does not get that far.
TEST_F(ScriptStateTest, RunsLetTheLoadingScreenMoveOn)
{
    StartScripts();
    static int refreshes;
    refreshes = 0;
    SimHooks::Session& session = SimHooks::session();
    const auto kept = session.loadingUpdate;
    session.loadingUpdate = [] { ++refreshes; };
    m_data.Write("run/a.lua", "x = 1\n");
    m_data.Write("run/empty.lua", "");
    m_data.Write("run/a.def", "x = 2\n");
    m_data.Write("run/comments.def", "-- nothing yet\n");
    struct Case {
        const char* path;
        bool definition;
        int refreshes;
    };
    const Case cases[] = {
        {"data:run\\a.lua", false, 1},
        {"data:run\\empty.lua", false, 0},
        {"data:run\\missing.lua", false, 0},
        {"data:run\\a.def", true, 1},
        {"data:run\\comments.def", true, 0},
    };
    sctSetState(SCT_ObjectState);
    for (const Case& c : cases) {
        refreshes = 0;
        if (c.definition)
            sctDefinitionRun(c.path);
        else
            sctScriptRun(c.path, true);
        EXPECT_EQ(refreshes, c.refreshes) << c.path;
    }
    sctResetState();
    session.loadingUpdate = kept;
}

// A definition function that refuses its argument, as the definition functions do.
int Refusing(lua_State* L)
{
    solFatal(L, "Refusing: Invalid type for the probe");
}

// A definition function that runs another definition file in the same state, as a ship's death
// spawn loads that ship's type: its result.
int Nested(lua_State* L)
{
    lua_pushnumber(L, sctDefinitionRun("data:run\\inner.def") ? 1 : 0);
    return 1;
}

// Definition files run under their own names: what keeps one from running is reported once, as
// a fatal report naming the file (and the line, where one was running); one with nothing to run
// is warned of, naming the file, and counts as run.
TEST_F(ScriptStateTest, DefinitionRunsReportTheirFileOnce)
{
    QvTest::FatalReportsExpected expected;
    StartScripts();
    struct Case {
        const char* name;
        const char* text;
        bool ran;
        const char* report;  // the one fatal report's text, or the warning's for a file that ran
    };
    const Case cases[] = {
        {"empty", "", true, "data:run\\empty.def: the definition script is empty (0 bytes)"},
        {"comments", "-- nothing here yet\n\n   -- nor here\n", true,
         "data:run\\comments.def: the definition script is empty (nothing but blanks and comments)"},
        {"syntax", "x = 1\ny = = 2\n", false, "data:run\\syntax.def:2: "},
        {"truncated", "x = 1\nprobe = {1, 2,", false, "data:run\\truncated.def:2: "},
        {"raised", "x = 1\n\nerror('stop here')\n", false, "data:run\\raised.def:3: stop here"},
        {"nilcall", "x = 1\nnothingAtAll(x)\n", false, "data:run\\nilcall.def:2: "},
        {"refused", "x = 1\nx = 2\nrefusing(x)\n", false, "data:run\\refused.def:3: Refusing: Invalid type for the probe"},
        {"inside", "function f(v)\n  refusing(v)\nend\nf(1)\n", false, "data:run\\inside.def:2: Refusing"},
    };
    sctSetState(SCT_ObjectState);
    sctRegister("refusing", Refusing);
    lua_getglobal(gpLuaState, "_ERRORMESSAGE");
    const lua_CFunction handler = lua_tocfunction(gpLuaState, -1);
    lua_pop(gpLuaState, 1);
    ASSERT_NE(handler, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("run/") + c.name + ".def";
        m_data.Write(file, c.text);
        m_diagnostics.clear();
        const std::string path = std::string("data:run\\") + c.name + ".def";
        EXPECT_EQ(sctDefinitionRun(path.c_str()), c.ran);
        const auto fatal = GameDataTest::FatalTexts(m_diagnostics);
        if (c.ran) {
            EXPECT_TRUE(fatal.empty());
            EXPECT_TRUE(m_diagnostics.contains(c.report));
            continue;
        }
        ASSERT_EQ(fatal.size(), 1u);
        EXPECT_EQ(fatal[0].rfind(c.report, 0), 0u) << fatal[0];
        EXPECT_EQ(fatal[0].find('\n'), std::string::npos) << "one line: " << fatal[0];
        // The parser's message says where it stopped, in the file it names.
        if (std::string(c.name) == "syntax") {
            EXPECT_NE(fatal[0].find("at line 2 in file `data:run\\syntax.def'"), std::string::npos) << fatal[0];
        }
        // Run again (a type asked for again), the same failure is not told again.
        m_diagnostics.clear();
        EXPECT_FALSE(sctDefinitionRun(path.c_str()));
        EXPECT_TRUE(GameDataTest::FatalTexts(m_diagnostics).empty());
    }
    // Changed, the file fails another way, and that is told.
    m_data.Write("run/raised.def", "error('stop elsewhere')\n");
    m_diagnostics.clear();
    EXPECT_FALSE(sctDefinitionRun("data:run\\raised.def"));
    EXPECT_EQ(GameDataTest::FatalTexts(m_diagnostics), std::vector<std::string>{"data:run\\raised.def:1: stop elsewhere"});
    // A missing file is silent, as for every script.
    m_diagnostics.clear();
    bool missing = false;
    EXPECT_FALSE(sctDefinitionRun("data:run\\missing.def", &missing));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(m_diagnostics.lines().empty());

    // A definition run inside another, in the same state: each failure is told with its own file
    // and line, and the outer file goes on when the inner one fails.
    sctRegister("nested", Nested);
    m_data.Write("run/inner.def", "a = 1\nrefusing(a)\n");
    m_data.Write("run/outer.def", "innerRan = nested()\nouterGoesOn = 1\n");
    m_diagnostics.clear();
    EXPECT_TRUE(sctDefinitionRun("data:run\\outer.def"));
    auto fatal = GameDataTest::FatalTexts(m_diagnostics);
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_EQ(fatal[0].rfind("data:run\\inner.def:2: Refusing", 0), 0u) << fatal[0];
    lua_getglobal(gpLuaState, "outerGoesOn");
    EXPECT_EQ(lua_tonumber(gpLuaState, -1), 1.0);
    lua_getglobal(gpLuaState, "innerRan");
    EXPECT_EQ(lua_tonumber(gpLuaState, -1), 0.0);
    m_data.Write("run/inner.def", "a = 1\n");
    m_data.Write("run/outer.def", "nested()\n\nerror('the outer file fails')\n");
    m_diagnostics.clear();
    EXPECT_FALSE(sctDefinitionRun("data:run\\outer.def"));
    fatal = GameDataTest::FatalTexts(m_diagnostics);
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_EQ(fatal[0], "data:run\\outer.def:3: the outer file fails");
    // The state's own error handler is back.
    lua_getglobal(gpLuaState, "_ERRORMESSAGE");
    EXPECT_EQ(lua_tocfunction(gpLuaState, -1), handler);
    sctResetState();
}

// A C object behind a test class: a value with a getter and a setter, an array getter on a derived
// class, a method.
struct Probe {
    double value = 0.0;
};

int ProbeGet(lua_State* L)
{
    lua_pushnumber(L, static_cast<Probe*>(sctGetClass(1))->value);
    return 1;
}

int ProbeSet(lua_State* L)
{
    static_cast<Probe*>(sctGetClass(1))->value = lua_tonumber(L, 2);
    return 0;
}

int ProbeArray(lua_State* L)
{
    lua_pushnumber(L, lua_tonumber(L, 2) * 10);
    return 1;
}

int ProbeDouble(lua_State* L)
{
    Probe* probe = static_cast<Probe*>(sctGetClass(1));
    probe->value *= 2;
    lua_pushnumber(L, probe->value);
    return 1;
}

TEST_F(ScriptStateTest, ClassDispatch)
{
    StartScripts();
    Probe probe;
    probe.value = 7;
    sctSetState(1);
    lua_State* L = gpLuaState;
    const int baseTag = lua_newtag(L);
    const int derivedTag = lua_newtag(L);
    sctCreateClass("ProbeBase", "", baseTag);
    sctCreateClassVar("value", "ProbeBase", ProbeGet, ProbeSet);
    // A getter under the numeric key 1: never consulted for a numeric index.
    lua_getglobal(L, "ProbeBase");
    lua_pushstring(L, "_get_");
    lua_rawget(L, -2);
    lua_pushnumber(L, 1);
    lua_pushcfunction(L, ProbeGet);
    lua_rawset(L, -3);
    lua_pushstring(L, "double");
    lua_pushcfunction(L, ProbeDouble);
    lua_rawset(L, -4);
    lua_settop(L, 0);
    sctCreateClass("ProbeDerived", "ProbeBase", derivedTag);

    sctPutClass(&probe, baseTag);
    lua_setglobal(L, "plain");
    sctPutClass(&probe, derivedTag);
    lua_setglobal(L, "derived");
    ASSERT_EQ(lua_dostring(L, "a = plain.value  b = derived.value  c = plain[1]  d = plain.unknown "
                              "plain.unknown = 5  e = plain.unknown  derived.value = 12  f = derived:double()"),
              0);
    const auto number = [L](const char* name) {
        lua_getglobal(L, name);
        const double value = lua_isnil(L, -1) ? -1.0 : lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    };
    EXPECT_EQ(number("a"), 7.0);
    EXPECT_EQ(number("b"), 7.0) << "through the base class";
    EXPECT_EQ(number("c"), -1.0) << "a numeric key without _getarray_ is nil";
    EXPECT_EQ(number("d"), -1.0);
    EXPECT_EQ(number("e"), -1.0) << "an unknown field written is ignored";
    EXPECT_EQ(probe.value, 24.0) << "set to 12, then doubled by the method";
    EXPECT_EQ(number("f"), 24.0);

    // With an array getter the numeric key goes to it.
    lua_getglobal(L, "ProbeDerived");
    lua_pushstring(L, "_getarray_");
    lua_pushcfunction(L, ProbeArray);
    lua_rawset(L, -3);
    lua_settop(L, 0);
    ASSERT_EQ(lua_dostring(L, "g = derived[3]"), 0);
    EXPECT_EQ(number("g"), 30.0);
    sctResetState();
}

TEST_F(ScriptStateTest, TypedGlobalsAreLiveViews)
{
    QvTest::FatalReportsExpected expected;
    StartScripts();
    uint8_t flag = 1;
    int32_t count = 5;
    float scale = 0.5f;
    float position[2] = {1.0f, 2.0f};
    sctSetState(0);
    sctRegisterGlobal("twkFlag", &flag, sctGetTypeTag(SCT_Bool), 0, "bool", "");
    sctRegisterGlobal("twkCount", &count, sctGetTypeTag(SCT_Sdword), 0, "sdword", "");
    sctRegisterGlobal("twkScale", &scale, sctGetTypeTag(SCT_Real32), 0, "real32", "");
    sctRegisterGlobal("twkPos", position, sctGetTypeTag(SCT_Vector2Var), 0, "vector2", "");
    sctResetState();

    EXPECT_TRUE(RunIn(0, "readCount = twkCount  twkCount = -7.9  twkScale = 3  twkFlag = nil  readFlag = twkFlag "
                         "twkPos = {4, 5}"));
    EXPECT_EQ(GlobalNumber(0, "readCount"), 5.0);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(scale, 3.0f);
    EXPECT_EQ(flag, 0) << "nil stores 0";
    EXPECT_EQ(GlobalType(0, "readFlag"), LUA_TNIL);
    EXPECT_EQ(position[0], 4.0f);
    EXPECT_EQ(position[1], 5.0f);
    EXPECT_EQ(GlobalType(0, "twkPos"), LUA_TUSERDATA) << "the global still holds the C variable";

    m_diagnostics.clear();
    RunIn(0, "twkPos = 3");
    EXPECT_TRUE(m_diagnostics.contains("setVector2: incorrect type for twkPos"));
    RunIn(0, "twkCount = 'x'");
    EXPECT_TRUE(m_diagnostics.contains("setSdword: incorrect type for twkCount"));
    EXPECT_EQ(count, -7);
}

TEST_F(ScriptStateTest, VectorLibrary)
{
    QvTest::FatalReportsExpected expected;
    StartScripts();
    ASSERT_TRUE(RunIn(0, "v = Vector2(1, 2)  held = v  v = {8, 9}  same = (held == v)  vx = v.x  vy = v.y"));
    EXPECT_EQ(GlobalNumber(0, "vx"), 8.0) << "a table assigned to a vector global fills its storage";
    EXPECT_EQ(GlobalNumber(0, "vy"), 9.0);
    EXPECT_EQ(GlobalNumber(0, "same"), 1.0) << "the same userdata";

    ASSERT_TRUE(RunIn(0, "c = Colour(255, 128, 0, 255)  cr = c.r  ca = c.a  s = c + Colour()  s1 = s[1]  s2 = s[2]"));
    EXPECT_EQ(GlobalNumber(0, "cr"), 255.0) << "the constructor stores its numbers unscaled";
    EXPECT_EQ(GlobalNumber(0, "ca"), 255.0);
    EXPECT_EQ(GlobalNumber(0, "s1"), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(GlobalNumber(0, "s2")), 128.0f / 255.0f);
    EXPECT_EQ(GlobalType(0, "s"), LUA_TTABLE) << "arithmetic gives plain tables";

    ASSERT_TRUE(RunIn(0, "w = Vector3(1, 2, 3)  xy = w.xylophone  m = 2 * w  a = m[3]  m = w * 3  b = m[1]  m = w - {1, 1, 1}  d = m[2]"
                         "  w.z = 10  wz = w.z  c.g = 51  cg = c.g"));
    EXPECT_EQ(GlobalNumber(0, "xy"), 1.0) << "the first letter names the field";
    EXPECT_EQ(GlobalNumber(0, "a"), 6.0);
    EXPECT_EQ(GlobalNumber(0, "b"), 3.0);
    EXPECT_EQ(GlobalNumber(0, "d"), 1.0);
    EXPECT_EQ(GlobalNumber(0, "wz"), 10.0);
    EXPECT_FLOAT_EQ(static_cast<float>(GlobalNumber(0, "cg")), 0.2f) << "a colour field above 1 is on the 0 to 255 scale";

    m_diagnostics.clear();
    RunIn(0, "p = Vector2(1, 2) * Vector2(3, 4)");
    EXPECT_TRUE(m_diagnostics.contains("mulVector2: Invalid parameter"));
    RunIn(0, "q = Vector3(1, 2)");
    EXPECT_TRUE(m_diagnostics.contains("newVector3: Incorrect type for parameter, or Incorrect number of parameters"));
}

TEST_F(ScriptStateTest, CollectionInAnotherStateReturnsToTheCurrentOne)
{
    StartScripts();
    ASSERT_TRUE(RunIn(0, "for i = 1, 200 do local v = Vector3(i, i, i) end"));
    sctSetState(1);
    // State 0 collects while state 1 is current: its handlers force state 0 and reset.
    lua_setgcthreshold(sctStateConfigs[0].state, 0);
    EXPECT_EQ(gpSctState, &sctStateConfigs[1]);
    EXPECT_EQ(gpLuaState, sctStateConfigs[1].state);
    sctResetState();
    EXPECT_EQ(gpSctState, nullptr);
}

}  // namespace
