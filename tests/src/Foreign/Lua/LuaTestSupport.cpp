/*
 * Gives each test a new Lua state, collects what it prints and the errors it reports in two
 * strings, and supplies the allocation and exit hooks. SetUp empties the strings and opens the
 * state with its libraries, TearDown closes it. Value builds on Eval, which empties the strings
 * and passes the chunk to Run. The strings and the Memory counters belong to the whole process; of
 * the counters, only failAfter is reset between tests.
 */
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "src/Foreign/Lua/lhooks.h"

namespace LuaTest {

long Memory::liveBlocks = 0;
long Memory::allocations = 0;
long Memory::failAfter = -1;
int Memory::exitCalls = 0;

namespace {

std::string gOutput;
std::string gAlerts;

void CaptureOutput(const char* text) { gOutput += text; }
void CaptureAlert(const char* text) { gAlerts += text; }

// The library's print is the closure's upvalue, which Lua 4 pushes after the arguments. For
// print(1, 2) the stack is 1, 2, print; the insert makes it print, 1, 2, ready for a call with n =
// 2.
int PrintLine(lua_State* L)
{
    const int n = lua_gettop(L) - 1;
    lua_insert(L, 1);
    lua_rawcall(L, n, 0);
    lua_print("\n");
    return 0;
}

}  // namespace

std::string& Output() { return gOutput; }
std::string& Alerts() { return gAlerts; }

void InstallCapture()
{
    setOutputCallback(CaptureOutput);
    setAlertCallback(CaptureAlert);
}

void OpenAll(lua_State* L)
{
    lua_baselibopen(L);
    lua_iolibopen(L);
    lua_strlibopen(L);
    lua_mathlibopen(L);
    lua_dblibopen(L);
    lua_getglobal(L, "print");
    lua_pushcclosure(L, PrintLine, 1);
    lua_setglobal(L, "print");
}

void LuaStateTest::SetUp()
{
    InstallCapture();
    gOutput.clear();
    gAlerts.clear();
    // Has to come before lua_open, which allocates and would fail on a budget left at 0.
    Memory::failAfter = -1;
    L = lua_open(0);
    ASSERT_NE(L, nullptr);
    OpenAll(L);
}

void LuaStateTest::TearDown()
{
    // L is still null if lua_open failed, because TearDown runs even then.
    if (L) lua_close(L);
    L = nullptr;
    Memory::failAfter = -1;
}

namespace {

// With QV_LUA_CORPUS set to a folder, every chunk the tests run is written there (named by a
// hash of its text): the seeds of the Lua fuzz target (tools/fuzz.sh).
void SaveSeed(const std::string& code)
{
    const char* folder = std::getenv("QV_LUA_CORPUS");
    if (!folder || !*folder) return;
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : code) hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof(name), "/%016llx.lua", static_cast<unsigned long long>(hash));
    std::ofstream(std::string(folder) + name, std::ios::binary) << code;
}

}  // namespace

int LuaStateTest::Run(const std::string& code, const char* name)
{
    SaveSeed(code);
    const int top = lua_gettop(L);
    const int status = lua_dobuffer(L, code.data(), code.size(), name);
    // Drops the chunk's results, so the stack is as high as before whether the run succeeded or
    // not.
    lua_settop(L, top);
    return status;
}

std::string LuaStateTest::Eval(const std::string& code)
{
    gOutput.clear();
    gAlerts.clear();
    const int status = Run(code);
    EXPECT_EQ(status, 0) << "chunk: " << code << "\nalerts: " << gAlerts;
    return gOutput;
}

std::string LuaStateTest::Value(const std::string& expression)
{
    std::string out = Eval("print(" + expression + ")");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace LuaTest

// The test build's host hooks.
extern "C" {

void* luaOverload_realloc(void* block, size_t size)
{
    using LuaTest::Memory;
    Memory::allocations++;
    // Refused calls are counted too. With failAfter = 2, two calls pass and every later one fails
    // until the limit is changed; the old block stays valid. Resizing a block leaves liveBlocks
    // alone.
    if (Memory::failAfter == 0) return nullptr;
    if (Memory::failAfter > 0) Memory::failAfter--;
    void* result = std::realloc(block, size);
    if (result && !block) Memory::liveBlocks++;
    return result;
}

void luaOverload_free(void* block)
{
    if (!block) return;
    LuaTest::Memory::liveBlocks--;
    std::free(block);
}

void lua_exit(void)
{
    LuaTest::Memory::exitCalls++;
    std::fputs("test lua_exit hook\n", stderr);
}

}  // extern "C"
