// The front end's parts that a game drives while it starts, runs and ends: the in-game front end,
// the scripted front end, the loading screen and the main game screen. Stand-ins that report their
// calls; the front-end issue completes them.
#pragma once

#include <cstdint>

class SpaghettiFrontEnd {
public:
    // The "Frontend" entry of the game start-up list.
    static bool StartupInGameFrontend();
    static bool ShutdownInGameFrontend();
    // Unloads and flushes the screens shown between the front end and a game.
    static void UnloadTransitionScreens();
};

class ScriptedFE {
public:
    static bool isActive() { return s_active; }
    // Scripted by tests until the scripted front end exists.
    static bool s_active;
};

class LoadingScreenRenderer {
public:
    static void UpdateCallback(int index, int count, const wchar_t* name);
    static void HideScreen();
};

class MainScreen {
public:
    // The "Main Screen" entry of the game start-up list.
    static bool Initialize();
    static bool Denitialize();
    // 21 opens the game-over menu.
    static void MainRegionUserEvent(int32_t event, int32_t, int32_t);
};
