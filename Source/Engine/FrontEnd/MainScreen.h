// The main game screen. Stand-in of its game start-up entry and of the user events a game sends
// it; the front-end issue completes it.
#pragma once

#include <cstdint>

struct region;

// stand-in: qv_frontend
class MainScreen {
public:
    // The "Main Screen" entry of the game start-up list.
    static bool Initialize();
    static bool Denitialize();
    // A game event of the main region (a key binding's, a script's): nothing while its switch is
    // off; an interface command of the event-to-command map runs with the two values (the zoom
    // key's does nothing); otherwise, unless the interface has every command disabled, the
    // event's own handler (21 opens the game-over menu, 36 steps the taskbar's phase, 72 shows
    // or hides the sensors legend).
    static void MainRegionUserEvent(int32_t event, int32_t first, int32_t second);
    // The events' switches (87 events; all on at Initialize): one, returning its previous value;
    // all.
    static bool EnableGameEvent(int32_t event, bool enable);
    static void EnableAllGameEvents(bool enable);
    // The main game region that draws the world (made by Initialize), or null.
    static region* MainRegion();
};
