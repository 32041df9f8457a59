// The front end's flow of screens: which screens exist in the menus and in a game (the three
// screen maps of "DATA:\UI\NewUI\UISettings.lua"), which the player sees first after start-up and
// on coming back from a game, the in-game screens' entry "Frontend" of the game start-up list,
// the loading screen while a game builds, and the default level the scripted front end and the
// game setup start from. The scripted front end, when active, takes every entry and exit instead
// and no screens load. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace FrontEnd {

// Why the front end starts: 0 at application start, 1 back from a game or a failed start (the
// scripted front end also knows 2 and 3).
enum FEStartupCode : int32_t { FESC_AppStart = 0, FESC_FromGame = 1 };
// Why it goes: 0 at application end, 1 for a game.
enum FEShutdownCode : int32_t { FESD_AppEnd = 0, FESD_ToGame = 1 };

}  // namespace FrontEnd

class SpaghettiFrontEnd {
public:
    static void StartupFrontend(FrontEnd::FEStartupCode code);
    static void ShutdownFrontend(FrontEnd::FEShutdownCode code);
    // The transient screens loaded and their flagged ones shown, then the loading screen with the
    // level file's picture (or movie) and, when either is given, the two title lines.
    static void ShowLoadingScreen(const char* image, const wchar_t* title1, const wchar_t* title2);
    // Reads the sections "FrontEndScreens", "GameScreens" and "TransientScreens" of
    // "DATA:\UI\NewUI\UISettings.lua" into the three maps; a file that does not load changes
    // nothing.
    static void LoadScreenMaps();
    // The screen decisions of StartupFrontend: the first screens after start-up, a game left (or
    // failed), a game over.
    static void FELogic_AppStart();
    static void FELogic_GameMenuExit();
    static void FELogic_GameOver();
    // The intro animatic is done: the front-end music starts.
    static void AnimaticCallback();
    // The game settings' level becomes the catalogue's first level with its player count, when
    // the catalogue has one.
    static void SetDefaultLevel();
    // Activates the player profile's cursor skin by its symbolic name ("Default" until profiles
    // keep one).
    static void ApplyProfileCursorSkin();
    // The "Frontend" entry of the game start-up list: the main game region enabled and shown, the
    // in-game screens loaded and the flagged ones activated; the shutdown pops the saved screen
    // states, unloads them and flushes. Both succeed.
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
