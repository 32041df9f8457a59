// The two main-interface script libraries' objects: each joins the library manager under its name
// when first used, and leaves a state with its functions and the shared key names.
#include "Source/Engine/LuaMainUI.h"

#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LuaMainUI_parts.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

SharedLuaGlobals& MainUIKeyNames()
{
    static SharedLuaGlobals names([](LuaConfig& state) {
        KeyBindingList::BindEventEnums(state);
        KeyBindingList::BindKeyDefines(state);
    });
    return names;
}

LuaGameMainUILib::LuaGameMainUILib() { LuaLibMan::AddLibrary(LUALIB_GAMEMAINUI, this); }

LuaGameMainUILib::~LuaGameMainUILib() { LuaLibMan::RemLibrary(LUALIB_GAMEMAINUI, this); }

LuaGameMainUILib& LuaGameMainUILib::instance()
{
    static LuaGameMainUILib library;
    return library;
}

void LuaGameMainUILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    m_globals.Clear(state);
    MainUIKeyNames().Release(state);
}

LuaAppMainUILib::LuaAppMainUILib() { LuaLibMan::AddLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib::~LuaAppMainUILib() { LuaLibMan::RemLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib& LuaAppMainUILib::instance()
{
    static LuaAppMainUILib library;
    return library;
}

void LuaAppMainUILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    MainUIKeyNames().Release(state);
}
