// The engine's additions: minimal libraries, the text sinks, lua_print and lua_exit.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace LuaTest {
namespace {

// Holds one entry per callback call, so a test can check how the text was cut into pieces and not
// just the joined text.
std::vector<std::string> gCalls;
void Record(const char* text) { gCalls.push_back(text); }

std::set<std::string> GlobalNames(lua_State* L)
{
    std::set<std::string> names;
    lua_getglobals(L);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // Dropping the value leaves the key on top, where the next lua_next expects it. When the
        // table is exhausted lua_next pushes nothing, and the table alone remains for the last
        // pop.
        lua_pop(L, 1);
        names.insert(lua_tostring(L, -1));
    }
    lua_pop(L, 1);
    return names;
}

// Opens a state without libraries, so that each test decides what to register and can compare the
// whole set of globals.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallCapture();
        Output().clear();
        Alerts().clear();
        L = lua_open(0);
    }
    void TearDown() override
    {
        lua_close(L);
        // Tests here replace the text callbacks, which do not belong to L, so closing the state
        // would not undo that.
        InstallCapture();
    }
    lua_State* L;
};

TEST_F(EngineTest, MinimalLibrariesRegisterOnlyTheirFunctions)
{
    lua_minbaselibopen(L);
    EXPECT_EQ(GlobalNames(L), (std::set<std::string>{"_ALERT", "print", "tonumber", "tostring", "_VERSION"}));
    lua_getglobal(L, "_VERSION");
    EXPECT_STREQ(lua_tostring(L, -1), "Lua 4.0");
    lua_pop(L, 1);
    lua_miniolibopen(L);
    EXPECT_EQ(GlobalNames(L),
              (std::set<std::string>{"_ALERT", "print", "tonumber", "tostring", "_VERSION", "_ERRORMESSAGE"}));
}

TEST_F(EngineTest, MinimalErrorHandlerWritesTheMessageAndATraceback)
{
    lua_minbaselibopen(L);
    lua_miniolibopen(L);
    EXPECT_EQ(lua_dostring(L, "function inner() local x = nil; return x.y end\nfunction outer() inner() end\nouter()"),
              LUA_ERRRUN);
    const std::string& text = Alerts();
    // rfind with position 0 can match at the start only, which makes this a test for a prefix.
    EXPECT_EQ(text.rfind("parameter: attempt to index local `x' (a nil value)\nstack traceback:\n", 0), 0u) << text;
    EXPECT_NE(text.find("function `inner' at line 1"), std::string::npos) << text;
    EXPECT_NE(text.find("function `outer' at line 2"), std::string::npos) << text;
    EXPECT_NE(text.find("main of string \""), std::string::npos) << text;
    // Without an _ALERT function the text goes nowhere, and nothing fails.
    Alerts().clear();
    EXPECT_EQ(lua_dostring(L, "_ALERT = nil x = nil + 1"), LUA_ERRRUN);
    EXPECT_EQ(Alerts(), "");
}

TEST_F(EngineTest, DeepStacksAreCutInTheTraceback)
{
    lua_minbaselibopen(L);
    lua_miniolibopen(L);
    // r(40) fails 41 calls deep, at n == 0. One line for each call would give more than 30 line
    // ends, so the count below shows that the middle was left out.
    EXPECT_EQ(lua_dostring(L, "function r(n) if n == 0 then local x = nil; return x.y end r(n - 1) end r(40)"), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("..."), std::string::npos);
    EXPECT_LT(std::count(Alerts().begin(), Alerts().end(), '\n'), 30);
}

TEST_F(EngineTest, PrintPassesEachPieceToTheOutputCallback)
{
    setOutputCallback(Record);
    gCalls.clear();
    lua_minbaselibopen(L);
    EXPECT_EQ(lua_dostring(L, "print(1, 'a', nil, 2.5) print('x\\0hidden')"), 0);
    // Tabs arrive as pieces of their own, and this print sends no line end. The second string
    // stops at its zero byte because the callback gets a C string.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"1", "\t", "a", "\t", "nil", "\t", "2.5", "x"}));
}

TEST_F(EngineTest, AlertGoesToTheAlertCallback)
{
    setAlertCallback(Record);
    gCalls.clear();
    lua_minbaselibopen(L);
    EXPECT_EQ(lua_dostring(L, "_ALERT('warning text')"), 0);
    EXPECT_EQ(gCalls, std::vector<std::string>{"warning text"});
}

TEST_F(EngineTest, WithoutCallbacksTextIsDropped)
{
    setOutputCallback(nullptr);
    setAlertCallback(nullptr);
    lua_baselibopen(L);
    // The result tells whether a callback took the text: 0 here, 1 once Record is installed.
    EXPECT_EQ(lua_print("dropped"), 0);
    EXPECT_EQ(lua_dostring(L, "print('nowhere') _ALERT('nowhere')"), 0);
    setOutputCallback(Record);
    gCalls.clear();
    EXPECT_EQ(lua_print("kept"), 1);
    EXPECT_EQ(gCalls, std::vector<std::string>{"kept"});
}

TEST_F(EngineTest, MemoryGoesThroughTheHostHooks)
{
    // Read after SetUp, so opening the state does not count. The loop then builds 100 different
    // strings.
    const long allocations = Memory::allocations;
    lua_baselibopen(L);
    EXPECT_EQ(lua_dostring(L, "t = {} for i = 1, 100 do t[i] = 'x' .. i end"), 0);
    EXPECT_GT(Memory::allocations, allocations + 100);
}

void ErrorOutsideAnyProtectedCall()
{
    lua_State* S = lua_open(0);
    lua_baselibopen(S);
    lua_getglobal(S, "error");
    lua_pushstring(S, "unprotected");
    lua_rawcall(S, 1, 0);  // no protected call anywhere: the program cannot go on
    // Status 0 would fail the death test, which expects EXIT_FAILURE.
    std::exit(0);          // not reached
}

TEST(EngineDeathTest, AnErrorOutsideAnyProtectedCallCallsLuaExitAndEnds)
{
    // The threadsafe style runs the test program anew for the child instead of going on from a
    // forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's error output; the group in the middle lets it
    // span line ends, so the hook's text must come before the final message.
    EXPECT_EXIT(ErrorOutsideAnyProtectedCall(), ::testing::ExitedWithCode(EXIT_FAILURE),
                "test lua_exit hook(.|\n)*the program cannot go on");
}

}  // namespace
}  // namespace LuaTest
