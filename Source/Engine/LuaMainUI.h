// The main-interface script libraries. "luagamemainui" (the game's state and mission scripts):
// raising in-game events, loading and showing interface screens and their elements, copying the
// selection into script groups. "luaappmainui" (the application's state and mission scripts):
// switching interface commands off and on, fading, enabling the interface, debug key bindings.
//
// Both set the key-binding event numbers (eMenu ...) and key names first, shared between them so
// that the last of the two to leave a state takes them away; "luagamemainui" also sets the target
// kinds eNoTarget 0, eMouseOver 1 and eContextMenuTarget 2. Event ids lie between 0 and 86: others
// are refused with a line on the mission-script trace (channel "MainUI").
#pragma once

#include <cstdint>

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_GAMEMAINUI "luagamemainui"
#define LUALIB_APPMAINUI "luaappmainui"

namespace LuaMainUI {
// Target kinds of MainUI_UserEventDataTarget.
enum TargetKind : int32_t { eNoTarget = 0, eMouseOver = 1, eContextMenuTarget = 2 };

// The object id a target kind names: the radial order menu's stored target for kind 2 (0 when
// it never opened over an object), the first object under the mouse for kind 1. False when the
// kind names nothing (kind 1 with nothing under the mouse, any other kind).
bool TargetOf(int32_t kind, uint32_t& id);

// ---- "luagamemainui" ----
void MainUI_UserEvent(int event);
void MainUI_UserEventData(int event, int data);
void MainUI_UserEventData2(int event, int data1, int data2);
// Raises the in-game user event `event` with the target's id and `value`, as a key binding would;
// nothing when the kind names no target.
void MainUI_UserEventDataTarget(int event, int kind, int value);
void MainUI_LoadScreen(const char* file, const char* name);
void MainUI_UnloadScreen(const char* name);
void MainUI_ActivateScreen(const char* name, bool on);
void MainUI_SetEnabled(const char* screen, const char* element, bool on);
// Sets the element's enabled state, as MainUI_SetEnabled does: scripts written for it expect that.
void MainUI_SetVisible(const char* screen, const char* element, bool on);
// The element's enabled state (false without the screen or element).
bool MainUI_GetVisible(const char* screen, const char* element);
void MainUI_SetItemText(const char* screen, const char* element, const char* text);
void MainUI_ShowElement(const char* screen, const char* element, bool on);
bool MainUI_ElementVisible(const char* screen, const char* element);
void MainUI_FlashButton(const char* screen, const char* element, int count);
void MainUI_SagaEvent(const char* text);
int MainUI_SelectedShips(const char* group);
int MainUI_SelectingShips(const char* group);

// ---- "luaappmainui" ----
void MainUI_DisableAllCommands(bool disable);
void MainUI_DisableCommand(int event, bool disable);
void MainUI_PushEnabledCommandState();
void MainUI_PopEnabledCommandState();
void MainUI_PopAllEnabledCommandStates();
const char* MainUI_CurrentSelection();
void MainUI_FadeTo(float time, float level, vector3 colour);
void MainUI_Enable(bool on);
// Debug bindings of a key-name text: the first value is the event the keys raise, the second its
// data (a third is accepted and not kept: a binding carries two values).
void bind1(const char* keys, int value);
void bind2(const char* keys, int value1, int value2);
void bind3(const char* keys, int value1, int value2, int value3);
void bindup(const char* keys, int value);
}  // namespace LuaMainUI

class LuaGameMainUILib : public LuaLibrary {
public:
    LuaGameMainUILib();
    ~LuaGameMainUILib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    // The one instance, in the library registry from its first use to the program's end.
    static LuaGameMainUILib& instance();

private:
    LuaLibraryGlobals m_globals;
};

class LuaAppMainUILib : public LuaLibrary {
public:
    LuaAppMainUILib();
    ~LuaAppMainUILib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaAppMainUILib& instance();
};
