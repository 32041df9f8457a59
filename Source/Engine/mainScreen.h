// The main in-game screen: the game region of the region tree that draws the world and takes the
// mouse and the key bindings, and the game events those raise. An event is either an interface
// command of the in-game command interface (through the event-to-command map) or one of the
// screen's own handlers: the in-game menu, the exit question, quick save and load, pause, chat,
// the production menus, tactics and others. Each event has a switch that mission scripts and menus
// turn off to lock parts of the interface, with a stack to save and restore the switches.
//
// The screen lives for one game: it is the game start-up list's entry "Main Screen". Game thread
// only; nothing here feeds the simulation except the orders the handlers send and the pause and
// speed of the universe, which the player sets.
#pragma once

#include <cstdint>
#include <string>

struct region;

class MainScreen {
public:
    // The number of game events that have a switch (ids 0 to 86).
    static constexpr int32_t kGameEventCount = 87;

    // The game events the screen refers to by number.
    enum GameEvent : int32_t {
        eCancel = 1,
        eMove = 9,
        eMenu = 21,
        eZoom = 29,
        eQuickSave = 37,
        eQuickLoad = 38,
        eExit = 74,
    };

    // The "Main Screen" entry of the game start-up list. Initialize makes the main region (unless
    // a saved game is being loaded into the running game, which keeps it), sets up the game camera,
    // attaches the current player to the interface, fills the event-to-command map and switches
    // every event on; false when there is no in-game interface. Denitialize empties the switch
    // stack, deletes the region (same exception) and releases the interface; true.
    static bool Initialize();
    static bool Denitialize();

    // A game event (a key binding's, a script's, the game session's): nothing while its switch is
    // off or for an id without one; an event of the event-to-command map becomes that interface
    // command with the two values (the zoom key's does nothing); otherwise, unless the interface
    // has every command disabled, the event's handler runs with the first value.
    static void MainRegionUserEvent(int32_t event, int32_t first, int32_t second);

    // One switch, returning its previous value (false for an id without one); all 87.
    static bool EnableGameEvent(int32_t event, bool enable);
    static void EnableAllGameEvents(bool enable);
    static bool IsGameEventEnabled(int32_t event);
    // The saved-switch stack: a push records every event switched on; a pop switches those on
    // again (switches turned on since stay on); nothing when the stack is empty.
    static void PushEnabledGameEvents();
    static void PopEnabledGameEvents();
    static void PopAllEnabledGameEvents();
    static size_t EnabledGameEventsDepth();

    // True unless an animatic is drawing exclusively.
    static bool Is3DSceneVisible();

    // The main game region that draws the world (made by Initialize), or null.
    static region* MainRegion() { return m_pMainReg; }
    static region* m_pMainReg;

    // The pause state the exit question saved, which its "No" restores.
    static bool s_wasGamePaused;
};

// The main region's functions: its process function (the region tree's event bits; returns 0),
// the Lua text of a key binding (run in the application's global Lua state) and its draw (the
// main screen, then the end of the automatic detail frame).
uint32_t mainRegProcess(region* r, void* userData, void* hitData, int32_t event, int32_t data1, int32_t data2);
void mainRegLuaProcess(region* r, const std::string& text);
void mainRegDraw(region* r);
