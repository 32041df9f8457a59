// The front end's flow of screens. Stand-in of what the application object and a game call:
// starting and leaving the front end, its in-game part, the screens between the front end and a
// game, and the loading screen; the front-end issue completes it.
#pragma once

#include <cstdint>

#include "Source/UserInterface/NewUIScreenManager.h"

namespace FrontEnd {

// Why the front end starts: 0 at application start, 1 back from a game or a failed start.
enum FEStartupCode : int32_t { FESC_AppStart = 0, FESC_FromGame = 1 };
// Why it goes: 0 at application end, 1 for a game.
enum FEShutdownCode : int32_t { FESD_AppEnd = 0, FESD_ToGame = 1 };

}  // namespace FrontEnd

// stand-in: qv_frontend
class SpaghettiFrontEnd {
public:
    static void StartupFrontend(FrontEnd::FEStartupCode code);
    static void ShutdownFrontend(FrontEnd::FEShutdownCode code);
    // The loading screen with the picture (or movie) of the level file's name, and two title lines;
    // any of them may be null.
    static void ShowLoadingScreen(const char* image, const wchar_t* title1, const wchar_t* title2);
    // Reads the sections "FrontEndScreens", "GameScreens" and "TransientScreens" of
    // "DATA:\UI\NewUI\UISettings.lua" into the three maps; a file that does not load changes
    // nothing.
    static void LoadScreenMaps();
    // The demo data's screen ("DemoScreen" of "data:ui\\newui\\DemoScreen.lua"), loaded and shown
    // over the game when the data has it, with the yes/no dialog loaded for its script to show.
    static void ShowDemoScreen();
    // The demo screen's two linked production queues, made once from its queue frame.
    static void ShowDemoQueues(UI::NewUIScreen* demo);
    // Activates the player profile's cursor skin by its symbolic name ("Default" until profiles
    // keep one).
    static void ApplyProfileCursorSkin();
    // The "Frontend" entry of the game start-up list: loads the in-game screens and activates
    // the flagged ones; the shutdown pops the saved screen states, unloads them and flushes.
    static bool StartupInGameFrontend();
    static bool ShutdownInGameFrontend();
    // Unloads and flushes the screens shown between the front end and a game.
    static void UnloadTransitionScreens();

    // Skip the intro movie on the next start (a restart to join a lobby).
    static bool g_skipIntroMovie;
    // Front-end, in-game and transient screens.
    static UI::UIScreenMap ms_mapAppScreens;
    static UI::UIScreenMap ms_mapGameScreens;
    static UI::UIScreenMap ms_mapTransScreens;
};

// stand-in: qv_frontend
class LoadingScreenRenderer {
public:
    // The progress of a game's modules as they start.
    static void UpdateCallback(int index, int count, const wchar_t* name);
    static void HideScreen();
};
