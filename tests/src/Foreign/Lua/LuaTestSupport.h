// Helpers of the Lua library's tests: a state with every library open, captured output, and
// memory hooks that can be told to fail.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Foreign/Lua/lualib.h"

namespace LuaTest {

// The test build's memory hooks count blocks and can fail every allocation after a budget.
struct Memory {
    static long liveBlocks;       // blocks handed out and not yet freed
    static long allocations;      // calls of luaOverload_realloc
    static long failAfter;        // allocations still allowed; -1: no limit
    static int exitCalls;         // calls of lua_exit
};

// Text captured from the output and alert callbacks.
std::string& Output();
std::string& Alerts();
void InstallCapture();

// Opens every standard library; `print` writes a line (the library's print and a line end).
void OpenAll(lua_State* L);

class LuaStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk; returns its status.
    int Run(const std::string& code, const char* name = "=test");
    // Runs a chunk that must succeed, and returns what it printed.
    std::string Eval(const std::string& code);
    // The value of `expression`, as tostring gives it.
    std::string Value(const std::string& expression);

    lua_State* L = nullptr;
};

}  // namespace LuaTest
