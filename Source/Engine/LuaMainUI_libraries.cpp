// The two main-interface script libraries' objects: each joins the library manager under its name
// when first used, and leaves a state with its functions and the shared key names.
#include "Source/Engine/LuaMainUI.h"

#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LuaMainUI_parts.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

SharedLuaGlobals& MainUIKeyNames()
{
    // Built on the first call, whichever library makes it. Both libraries must go through this one
    // object, since it counts the users of each state.
    static SharedLuaGlobals names([](LuaConfig& state) {
        KeyBindingList::BindEventEnums(state);
        KeyBindingList::BindKeyDefines(state);
    });
    return names;
}

// The script name is the C++ function's own name, so renaming a function here breaks scripts that
// call it.
#define QV_MAINUI_BIND(name, usage) library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, LuaMainUI::name))

void BindMainUICommandState(LuaLibrary& library, LuaConfig& state)
{
    // Counts as one use of the key names, which the library's DeRegister must give back exactly
    // once.
    MainUIKeyNames().Acquire(state);
    QV_MAINUI_BIND(MainUI_DisableAllCommands, "MainUI_DisableAllCommands(disable)");
    QV_MAINUI_BIND(MainUI_DisableCommand, "MainUI_DisableCommand(event, disable)");
    QV_MAINUI_BIND(MainUI_PushEnabledCommandState, "MainUI_PushEnabledCommandState()");
    QV_MAINUI_BIND(MainUI_PopEnabledCommandState, "MainUI_PopEnabledCommandState()");
    QV_MAINUI_BIND(MainUI_PopAllEnabledCommandStates, "MainUI_PopAllEnabledCommandStates()");
}

#undef QV_MAINUI_BIND

LuaGameMainUILib::LuaGameMainUILib() { LuaLibMan::AddLibrary(LUALIB_GAMEMAINUI, this); }

LuaGameMainUILib::~LuaGameMainUILib() { LuaLibMan::RemLibrary(LUALIB_GAMEMAINUI, this); }

LuaGameMainUILib& LuaGameMainUILib::instance()
{
    // Nothing is in the registry until this first runs, because the constructor does the adding.
    static LuaGameMainUILib library;
    return library;
}

void LuaGameMainUILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    m_globals.Clear(state);
    // Gives up one use only. With both libraries in the state the count falls from 2 to 1 and the
    // key names stay; the last to leave clears them.
    MainUIKeyNames().Release(state);
}

LuaAppMainUILib::LuaAppMainUILib() { LuaLibMan::AddLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib::~LuaAppMainUILib() { LuaLibMan::RemLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib& LuaAppMainUILib::instance()
{
    static LuaAppMainUILib library;
    return library;
}

// No constants of its own to clear: this library adds only bound functions and its share of the
// key names.
void LuaAppMainUILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    MainUIKeyNames().Release(state);
}
