// The application Lua state's base equipment, its rule system and the application's library list,
// which both editions' start-up lists use alike; the memory entry's functions, which do nothing.
#include "Source/Engine/App/AppLua.h"

#include "Source/Saga/LuaRuleSystem.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

const char* const LUALIB_APP_LIST[6] = {"debugrender",    "luagameio",    "luaappmisc",
                                        "LuaMenuSupport", "luaappmainui", "luauserinterface"};

namespace {

LuaRuleSystem s_ruleSys;

}  // namespace

void AppLua::OpenState(LuaConfig& state)
{
    state.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String | LuaConfig::LIB_Math);
    void (*onRegister)(const char*) = dbgKeywordAdd;
    void (*onClear)(const char*) = dbgKeywordRmv;
    state.SetOnRegister(onRegister);
    state.SetOnClear(onClear);
    s_ruleSys.Init(&state);
}

void AppLua::CloseState(LuaConfig&) { s_ruleSys.Shutdown(); }

void AppLua::Run() { s_ruleSys.RunRules(0.1f); }

LuaRuleSystem& AppLua::GetRuleSystem() { return s_ruleSys; }

bool AppMem::Startup() { return true; }
bool AppMem::Shutdown() { return true; }
