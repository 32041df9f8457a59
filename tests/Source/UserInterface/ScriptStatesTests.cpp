// The interface script library in the game's other script states: the mission script's state and
// the ship scripts' shared state (custom code and custom commands) get every function the library
// gives a state of its own, and the transition numbers, bound for real: a wrong call raises the Lua
// error there as it does in the interface's state.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "Source/Engine/CustomCodeManager.h"
#include "Source/Saga/Saga.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/SagaTestKit.h"

namespace {

// The names of the state's global functions that begin with "UI_".
std::set<std::string> InterfaceFunctions(LuaConfig& lua)
{
    EXPECT_TRUE(lua.RunString("uinames = ''\n"
                              "for k, v in globals() do\n"
                              "  if type(v) == 'function' and strsub(k, 1, 3) == 'UI_' then uinames = uinames .. k .. ' ' end\n"
                              "end\n",
                              false));
    std::string text;
    lua.GetString("uinames", text);
    std::set<std::string> names;
    std::istringstream words(text);
    for (std::string name; words >> name;)
        names.insert(name);
    return names;
}

std::string Value(LuaConfig& lua, const char* expression)
{
    if (!lua.RunString((std::string("uivalue = tostring(") + expression + ")").c_str(), false))
        return "error";
    std::string text;
    lua.GetString("uivalue", text);
    return text;
}

class ScriptStates : public ::testing::Test {
protected:
    ScriptStates()
    {
        // The application makes the library before any state asks for it by name.
        UI::LuaUserInterface::instance();
        m_own.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        m_own.RegisterLibrary("luauserinterface");
    }
    ~ScriptStates() override { m_own.DeRegisterLibrary("luauserinterface"); }

    // What the library gives a state that loads nothing else.
    LuaConfig m_own{nullptr};
};

TEST_F(ScriptStates, TheMissionAndShipScriptStatesGetTheWholeLibrary)
{
    const std::set<std::string> library = InterfaceFunctions(m_own);
    ASSERT_EQ(library.size(), 85u) << "the library's own functions";

    SagaKit::ScriptFolder scripts;
    SagaKit::Host mission;
    ASSERT_TRUE(mission->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    ASSERT_TRUE(CustomCodeManager::Startup());

    const struct {
        const char* name;
        LuaConfig* lua;
    } states[] = {
        {"the mission script's state", mission->getLuaConfig()},
        {"the ship scripts' state", CustomCodeManager::GetLuaState()},
    };
    for (const auto& state : states) {
        ASSERT_NE(state.lua, nullptr) << state.name;
        const std::set<std::string> there = InterfaceFunctions(*state.lua);
        for (const std::string& name : library)
            EXPECT_EQ(there.count(name), 1u) << name << " in " << state.name;
        EXPECT_EQ(Value(*state.lua, "ePopup"), "0") << state.name;
        EXPECT_EQ(Value(*state.lua, "eTransition"), "1") << state.name;
        EXPECT_EQ(Value(*state.lua, "UI_SetText"), "nil") << state.name;
        // The binding's own checks: too few arguments, a table for a name.
        EXPECT_EQ(Value(*state.lua, "UI_ShowScreen('Nothing')"), "error") << state.name;
        EXPECT_EQ(Value(*state.lua, "UI_SetElementVisible({}, 'x', 1)"), "error") << state.name;
    }
    CustomCodeManager::Shutdown();
}

}  // namespace
