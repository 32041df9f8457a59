// This edition's main in-game screen: the game region of the region tree that takes the mouse and
// the key bindings during a game (mainScreen_region.h: its input, the events' switches and the
// event-to-command map), and the hot keys: the in-game menu, the exit question, quick save and
// load, restart, chat, pause, turbo and the in-game tools. The screen lives for one game: it is the
// game start-up list's entry "Main Screen". Game thread only; nothing here feeds the simulation
// but the pause and speed the player sets and the orders the handlers send.
#pragma once

#include <cstdint>

#include "Source/Engine/mainScreen_region.h"

class KeyBindingList;
struct region;

namespace MainScreen {

// The game events the screen's tables name.
enum GameEvent : int32_t {
    eCancel = 1,
    eTacticalOverlay = 5,
    eScuttle = 6,
    ePreviousTactic = 7,
    eNextTactic = 8,
    eMove = 9,
    eResearchManager = 12,
    eSubtitleOk = 18,
    eBuildManager = 19,
    eLaunchManager = 20,
    eMenu = 21,
    eScriptReload = 33,
    eShipScriptReload = 34,
    eHUD = 36,
    eQuickSave = 37,
    eQuickLoad = 38,
    eRestartLevel = 41,
    eChat = 43,
    ePause = 44,
    eTactics = 45,
    eSensorPing = 47,
    eTurboEnable = 56,
    eRenderToggle = 66,
    eFiltersToggle = 72,
    eExit = 74,
};

// Unless a saved game is being loaded into the running game (which keeps it), makes the main
// region over the whole window (user data 77, every event), disabled and hidden, with its process,
// Lua-command and draw functions (the game view with the interface over it) and the key bindings
// in use; sets the game camera up for the viewport; attaches the
// universe's current player to the interface; fills the event-to-command map, installs the hot
// keys and switches every event on. False when there is no in-game interface.
bool Initialize();
// Deletes the main region (same exception), removes the hot keys and releases the in-game
// interface, whose lists name the ending game's objects; true.
bool Denitialize();
// Applies the key bindings to the main region.
void ResetKeyBindings(const KeyBindingList& list);
// The main region, or null.
region* MainRegion();
// The main region itself (from the first Initialize of a game to the Denitialize that ends it).
extern region* m_pMainReg;

// The universe's pause state the exit question saved, which its "No" restores (the in-game menu
// keeps its own: UI::GameMenu::ms_isGamePaused).
extern bool g_wasGamePaused;

}  // namespace MainScreen
