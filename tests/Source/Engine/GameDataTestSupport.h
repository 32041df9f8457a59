// Test support of the game-data suites: a fixture tree of data files behind "data:" (the static
// data suites' counting folder), the script layer brought up over it, and helpers that run Lua
// text in a script state and read globals back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/ScriptCore.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace GameDataTest {

// The script library's own files, as a modder's data tree has them. `true=1` comes from the
// utility file: only state 0 registers the typed constants.
inline void WriteScriptBasics(const StaticDataTest::DataFolder& data, bool utilityDefinesTrue = true)
{
    data.Write("scripts/utilityFunctions.lua", utilityDefinesTrue ? "true = 1\nfalse = nil\n" : "-- nothing\n");
    data.Write("scripts/matvec.lua", "matvecLoaded = 1\n");
    data.Write("UI/UI.lua", "uiLoaded = 1\n");
    data.Write("scripts/tuning.lua", "-- every value at its default\n");
}

// Runs `text` in a script state (selected and reset around the run); true when it ran.
inline bool RunIn(int state, const std::string& text)
{
    sctSetState(state);
    const int result = lua_dostring(gpLuaState, text.c_str());
    sctResetState();
    return result == 0;
}

// A global of a state: its type (LUA_TNIL when absent) and its value as a number.
inline std::pair<int, double> Global(int state, const char* name)
{
    sctSetState(state);
    lua_getglobal(gpLuaState, name);
    const std::pair<int, double> result(lua_type(gpLuaState, -1), lua_tonumber(gpLuaState, -1));
    sctResetState();
    return result;
}

inline int GlobalType(int state, const char* name) { return Global(state, name).first; }

// The texts of the fatal reports among the diagnostics' lines (each is followed by its banner).
inline std::vector<std::string> FatalTexts(const SimKit::Diagnostics& diagnostics)
{
    std::vector<std::string> texts;
    const auto& lines = diagnostics.lines();
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i] == kFatalBanner || lines[i] == kFatalExitBanner)
            texts.push_back(lines[i - 1]);
    return texts;
}
inline double GlobalNumber(int state, const char* name) { return Global(state, name).second; }

// The static-data fixture with the script layer and the tuning values up.
class ScriptFixture : public StaticDataTest::Fixture {
protected:
    void SetUp() override
    {
        StaticDataTest::Fixture::SetUp();
        WriteScriptBasics(m_data);
    }
    void TearDown() override
    {
        StopScripts();
        StaticDataTest::Fixture::TearDown();
    }
    void StartScripts()
    {
        ITweak::initialize();
        sctInitialize();
        m_started = true;
    }
    void StopScripts()
    {
        if (!m_started)
            return;
        sctDenitialize();
        ITweak::shutdown();
        m_started = false;
    }

    SimKit::Diagnostics m_diagnostics;
    bool m_started = false;
};

}  // namespace GameDataTest
