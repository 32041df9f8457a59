/*
 * Puts two sets of main-interface functions into Lua states and carries out their calls.
 * Registering a library first acquires the shared key names, then binds its functions;
 * deregistering undoes this in reverse. From a script, event calls go straight to the main region,
 * command switches pass through only once the main interface exists, and debug binds go through
 * one helper into the application's key-binding list.
 */
#include "Source/Engine/LuaMainUI.h"

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/mainScreen.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The key-binding event numbers and key names, set once per state for both libraries.
SharedLuaGlobals& MainUIKeyNames()
{
    // Built on the first call, whichever library makes it. Both must use this one object, as
    // separate ones could not tell that the other library still needs the names.
    static SharedLuaGlobals names([](LuaConfig& state) {
        KeyBindingList::BindEventEnums(state);
        KeyBindingList::BindKeyDefines(state);
    });
    return names;
}

// Here `event` is the key's press or release, while `value` carries the game event to raise. So
// bind2(keys, 5, 7) reaches the list as bind(5, KeyDown, 7, ...).
void DebugBind(const char* name, const char* keys, KeyEvent event, int value, int data)
{
    AppObj* app = AppObj::Instance();
    if (app == nullptr)
        return;
    std::vector<int> codes;
    // A text that doesn't parse is traced and dropped before the list is touched; the trace prints
    // a null text as empty.
    if (!KeyBindingList::ParseKeyNames(keys, codes)) {
        dbTracefAux("MainUI: %s: no keys named '%s'", name, keys != nullptr ? keys : "");
        return;
    }
    // Widens the name character by character, which is enough for the plain ASCII names passed
    // below.
    const std::wstring text(name, name + std::char_traits<char>::length(name));
    KeyBindingList& list = app->GetKeyBindingList();
    list.bind(value, event, data, text.c_str(), static_cast<uint32_t>(codes.size()), codes.data(), 0);
    // Without a main region the binding still stays in the list; only applying it is skipped.
    if (region* main = MainScreen::MainRegion())
        list.executeBindings(main);
}

}  // namespace

namespace LuaMainUI {

void MainUI_UserEvent(int event) { MainScreen::MainRegionUserEvent(event, 0, 0); }
void MainUI_UserEventData(int event, int data) { MainScreen::MainRegionUserEvent(event, data, 0); }
void MainUI_UserEventData2(int event, int data1, int data2) { MainScreen::MainRegionUserEvent(event, data1, data2); }

void MainUI_DisableAllCommands(bool disable)
{
    // Scripts say "disable" and the screen takes "enable", hence the negation: true here passes
    // false on.
    if (MainUI::isCreated())
        MainScreen::EnableAllGameEvents(!disable);
}

void MainUI_DisableCommand(int event, bool disable)
{
    if (MainUI::isCreated())
        MainScreen::EnableGameEvent(event, !disable);
}

void MainUI_PushEnabledCommandState()
{
    if (MainUI::isCreated())
        MainScreen::PushEnabledGameEvents();
}

void MainUI_PopEnabledCommandState()
{
    if (MainUI::isCreated())
        MainScreen::PopEnabledGameEvents();
}

void MainUI_PopAllEnabledCommandStates()
{
    if (MainUI::isCreated())
        MainScreen::PopAllEnabledGameEvents();
}

void bind1(const char* keys, int event) { DebugBind("debugbind1", keys, KeyDown, event, 0); }
void bind2(const char* keys, int event, int value) { DebugBind("debugbind2", keys, KeyDown, event, value); }
// A binding carries the event and one value: the last value is not kept.
void bind3(const char* keys, int event, int value1, int) { DebugBind("debugbind3", keys, KeyDown, event, value1); }
void bindup(const char* keys, int event) { DebugBind("debugbindup", keys, KeyUp, event, 0); }

}  // namespace LuaMainUI

// The function's own name becomes its Lua name, so renaming one here breaks scripts that call it.
// Needs a `state` in scope.
#define QV_MAINUI_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, LuaMainUI::name))

LuaGameMainUILib::LuaGameMainUILib() { LuaLibMan::AddLibrary(LUALIB_GAMEMAINUI, this); }

// Takes out the same name and pointer the constructor added, so the registry isn't left pointing
// at a destroyed library.
LuaGameMainUILib::~LuaGameMainUILib() { LuaLibMan::RemLibrary(LUALIB_GAMEMAINUI, this); }

LuaGameMainUILib& LuaGameMainUILib::instance()
{
    static LuaGameMainUILib library;
    return library;
}

bool LuaGameMainUILib::Register(LuaConfig& state)
{
    MainUIKeyNames().Acquire(state);
    QV_MAINUI_BIND(MainUI_UserEvent, "MainUI_UserEvent(event)");
    QV_MAINUI_BIND(MainUI_UserEventData, "MainUI_UserEventData(event, data)");
    QV_MAINUI_BIND(MainUI_UserEventData2, "MainUI_UserEventData2(event, data1, data2)");
    return true;
}

void LuaGameMainUILib::DeRegister(LuaConfig& state)
{
    // The functions go before the key names, the reverse of Register.
    ClearLuaBindingObj(state);
    MainUIKeyNames().Release(state);
}

LuaAppMainUILib::LuaAppMainUILib() { LuaLibMan::AddLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib::~LuaAppMainUILib() { LuaLibMan::RemLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib& LuaAppMainUILib::instance()
{
    static LuaAppMainUILib library;
    return library;
}

bool LuaAppMainUILib::Register(LuaConfig& state)
{
    // Each Acquire here needs the Release in DeRegister, or the shared names would outlast both
    // libraries' use of them.
    MainUIKeyNames().Acquire(state);
    QV_MAINUI_BIND(MainUI_DisableAllCommands, "MainUI_DisableAllCommands(disable)");
    QV_MAINUI_BIND(MainUI_DisableCommand, "MainUI_DisableCommand(event, disable)");
    QV_MAINUI_BIND(MainUI_PushEnabledCommandState, "MainUI_PushEnabledCommandState()");
    QV_MAINUI_BIND(MainUI_PopEnabledCommandState, "MainUI_PopEnabledCommandState()");
    QV_MAINUI_BIND(MainUI_PopAllEnabledCommandStates, "MainUI_PopAllEnabledCommandStates()");
    QV_MAINUI_BIND(bind1, "bind1(keys, event)");
    QV_MAINUI_BIND(bind2, "bind2(keys, event, value)");
    QV_MAINUI_BIND(bind3, "bind3(keys, event, value1, value2)");
    QV_MAINUI_BIND(bindup, "bindup(keys, event)");
    return true;
}

void LuaAppMainUILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    MainUIKeyNames().Release(state);
}

#undef QV_MAINUI_BIND
