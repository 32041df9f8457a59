// Status codes of the calls that run code, and the state after a failure.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <string>

#include "tests/Support/TestSupport.h"

namespace LuaTest {
namespace {

// Runs Lua code that fails on purpose through the library's entry points and compares the returned
// status with the expected one. Reported error text collects in Alerts(), so tests that read it
// clear it first. Several failures are followed by another script in the same state, which must
// still work. Memory::failAfter and Memory::liveBlocks are not tied to one state: a test that sets
// a failure budget puts failAfter back to -1 before it runs ordinary code.
class StatusTest : public LuaStateTest {};

// handlerRuns is judged by the text in Alerts(), so false means that nothing was reported: error()
// without a message still has status LUA_ERRRUN, but leaves Alerts() empty.
struct StatusCase {
    const char* code;
    int status;
    bool handlerRuns;
};

const StatusCase kStatuses[] = {
    {"x = 1", 0, false},
    {"x = = 1", LUA_ERRSYNTAX, true},
    {"error('run')", LUA_ERRRUN, true},
    {"error()", LUA_ERRRUN, false},
    {"error(nil)", LUA_ERRRUN, true},
    {"_ERRORMESSAGE = function(m) error('again') end error('first')", LUA_ERRERR, false},
    {"_ERRORMESSAGE = function(m) local t = nil; return t.x end x = nil + 1", LUA_ERRERR, false},
    {"_ERRORMESSAGE = nil error('silent')", LUA_ERRRUN, false},
};

TEST_F(StatusTest, StatusCodesOfChunks)
{
    for (const StatusCase& c : kStatuses) {
        SCOPED_TRACE(c.code);
        // Some rows replace _ERRORMESSAGE, a global that would stay set for the rows after them,
        // so each row gets a new state. The last check of a row then runs in the state that just
        // failed.
        lua_close(L);
        L = lua_open(0);
        OpenAll(L);
        Alerts().clear();
        EXPECT_EQ(Run(c.code), c.status);
        EXPECT_EQ(!Alerts().empty(), c.handlerRuns) << Alerts();
        EXPECT_EQ(Eval("print('still usable')"), "still usable\n");
    }
}

TEST_F(StatusTest, ErrorInsideTheHandlerOfACall)
{
    ASSERT_EQ(Run("_ERRORMESSAGE = function(m) error('in handler') end function f() error('x') end"), 0);
    lua_getglobal(L, "f");
    EXPECT_EQ(lua_call(L, 0, 0), LUA_ERRERR);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(StatusTest, StackOverflowIsReportedAndTheStateRecovers)
{
    Alerts().clear();
    EXPECT_EQ(Run("function f(n) return f(n + 1) + 1 end f(1)"), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("stack overflow"), std::string::npos);
    EXPECT_EQ(Run("function g(n) if n > 0 then return g(n - 1) + 1 end return 0 end x = g(100)"), 0);
    EXPECT_EQ(Value("x"), "100");
    // loop() has no end of its own, so the chunk can finish just by an error, although the call is
    // in return position.
    EXPECT_EQ(Run("t = {} settagmethod(newtag(), 'index', nil) function loop() return loop() end loop()"), LUA_ERRRUN);
}

TEST_F(StatusTest, RecursionThroughTagMethodsIsBounded)
{
    const char* code = R"lua(
        t = newtag()
        settagmethod(t, "index", function(o, k) return o[k] end)
        o = settag({}, t)
        x = o.anything
    )lua";
    EXPECT_EQ(Run(code), LUA_ERRRUN);
    EXPECT_EQ(Eval("print('alive')"), "alive\n");
}

TEST_F(StatusTest, MemoryErrorsAtEveryAllocationLeaveAUsableState)
{
    const char* code = R"lua(
        local t = {}
        for i = 1, 50 do t[i] = "s" .. i t["k" .. i] = {i} end
        s = ""
        for i = 1, 20 do s = s .. format("%d,", i) end
        f = function(a, ...) return arg end
        x = f(1, 2, 3)
        y = dostring("return 1 + 1")
    )lua";
    int memoryErrors = 0;
    // Budgets 0, 3, 6 up to 399 make 134 runs that can fail at different points of the script. A
    // large enough budget lets it finish, so status 0 is accepted too.
    for (long budget = 0; budget < 400; budget += 3) {
        Memory::failAfter = budget;
        Alerts().clear();
        const int status = Run(code);
        Memory::failAfter = -1;
        EXPECT_TRUE(status == 0 || status == LUA_ERRMEM) << "budget " << budget << " status " << status;
        if (status == LUA_ERRMEM) {
            memoryErrors++;
            EXPECT_EQ(Alerts(), "") << "the handler does not run for memory errors";
        }
        EXPECT_EQ(Eval("print('ok')"), "ok\n") << "budget " << budget;
    }
    // Without this the loop would also pass if no allocation ever failed.
    EXPECT_GT(memoryErrors, 10);
    EXPECT_EQ(Run(code), 0);
}

TEST_F(StatusTest, AnInsertThatCannotGrowTheTableLosesNothing)
{
    // "a0" moves 10 out of its node (to node 0) and fills the table; the rebuild finds no
    // memory. The new key stays behind as a dead entry: it must not keep the value of 10 it sat
    // on meanwhile.
    ASSERT_EQ(Run("t = {} t[14] = nil t[-3] = 2 t[10] = 3"), 0);
    // Stack index 1 is the table, 2 the key and 3 the value. The limit is set inside a C function
    // run by lua_call, so the memory error comes back as a status.
    lua_pushcfunction(L, [](lua_State* S) {
        Memory::failAfter = 0;  // from here on: the arguments are in place, the rebuild fails
        lua_rawset(S, 1);
        return 0;
    });
    lua_getglobal(L, "t");
    lua_pushstring(L, "a0");
    lua_pushnumber(L, 4);
    EXPECT_EQ(lua_call(L, 3, 0), LUA_ERRMEM);
    Memory::failAfter = -1;
    // The walk follows the nodes: 10 is now in node 0 and -3 (0xFFFFFFFD, masked with 3 gives 1)
    // in node 1, so 10 comes first although -3 was assigned earlier.
    EXPECT_EQ(Eval("s = '' for k, v in t do s = s .. k .. '=' .. v .. ';' end print(s, t.a0)"), "10=3;-3=2;\tnil\n");
    EXPECT_EQ(Eval("t['a0'] = 4 print(t.a0, t[10], t[-3])"), "4\t3\t2\n");
}

TEST_F(StatusTest, OpenFailsCleanlyWithoutMemory)
{
    const long before = Memory::liveBlocks;
    for (long budget = 0; budget < 40; budget++) {
        Memory::failAfter = budget;
        lua_State* S = lua_open(0);
        Memory::failAfter = -1;
        // lua_open gives null when the budget is too small; whatever it had allocated must be
        // freed by then.
        if (S) lua_close(S);
        EXPECT_EQ(Memory::liveBlocks, before) << "budget " << budget;
    }
}

TEST_F(StatusTest, CloseReleasesEveryBlock)
{
    const long before = Memory::liveBlocks;
    lua_State* S = lua_open(0);
    OpenAll(S);
    EXPECT_EQ(lua_dostring(S, "t = {} for i = 1, 1000 do t[i] = {tostring(i)} end s = strrep('x', 10000)"), 0);
    EXPECT_GT(Memory::liveBlocks, before);
    lua_close(S);
    EXPECT_EQ(Memory::liveBlocks, before);
}

TEST_F(StatusTest, FilesThatCannotBeOpened)
{
    EXPECT_EQ(lua_dofile(L, "/nonexistent/folder/script.lua"), LUA_ERRFILE);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(StatusTest, PrecompiledChunksAreRefusedWithAClearError)
{
    // The escape byte (octal 033) followed by Lua marks a precompiled chunk. The length leaves out
    // the closing zero byte.
    const char chunk[] = "\033Lua\x40\x01\x04\x04\x04";
    Alerts().clear();
    EXPECT_EQ(lua_dobuffer(L, chunk, sizeof(chunk) - 1, "compiled"), LUA_ERRSYNTAX);
    EXPECT_NE(Alerts().find("precompiled chunks are not supported"), std::string::npos);
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "compiled.luac", std::string(chunk, sizeof(chunk) - 1));
    EXPECT_EQ(lua_dofile(L, (dir / "compiled.luac").c_str()), LUA_ERRSYNTAX);
}

TEST_F(StatusTest, DofileSkipsAFirstLineThatStartsWithAHash)
{
    QvTest::TempDir dir;
    // The skipped line still counts: error() is on the third line of the file and must be reported
    // there.
    QvTest::WriteFile(dir / "script.lua", "#!/usr/bin/env lua4\nx = 1\nerror('line three')\n");
    Alerts().clear();
    EXPECT_EQ(lua_dofile(L, (dir / "script.lua").c_str()), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("line 3"), std::string::npos) << Alerts();
    EXPECT_EQ(Value("x"), "1");
}

TEST_F(StatusTest, DostringAndDofileFromLua)
{
    EXPECT_EQ(Eval("print(dostring('return 1, 2'))"), "1\t2\n");
    // A chunk without results gives a userdata, so success can be told from the nil of a failure.
    EXPECT_EQ(Eval("print(type(dostring('x = 1')))"), "userdata\n");
    EXPECT_EQ(Eval("print(dostring('x x'))"), "nil\tsyntax error\n");
    EXPECT_EQ(Eval("print(dostring('error(1)'))"), "nil\trun-time error\n");
    EXPECT_EQ(Eval("print(call(error, {'x'}, 'x', nil))"), "nil\n");
    EXPECT_EQ(Eval("print(call(function(a, b) return a + b end, {1, 2}))"), "3\n");
    Alerts().clear();
    EXPECT_EQ(Run("call(error, {'propagated'})"), LUA_ERRRUN);
    EXPECT_EQ(Alerts().find("propagated"), Alerts().rfind("propagated")) << "the message is handled once";
}

}  // namespace
}  // namespace LuaTest
