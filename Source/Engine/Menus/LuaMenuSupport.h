// The script library "LuaMenuSupport": the menu actions of the interface scripts (the application
// state's screen handlers) and mission scripts that need native code: leaving, quitting and
// restarting the game, the save and load dialogs, retiring, stepping through the tutorial
// missions, the profile's progress and colours, the subtitle width and keyboard or pad navigation
// of the screens. Questions go through the shared yes/no dialog with a text of the interface
// string table (nothing happens when the text does not exist); every answer and request runs with
// the application state's stack held (UI::LuaScopedGuard).
#pragma once

#include <string>

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

struct lua_State;

#define LUALIB_MENUSUPPORT "LuaMenuSupport"

namespace UI {

// The badge name the last Profile_GetTeamColourBadge returned (its Lua string is a copy of it).
extern std::string Profile_BadgeName;

bool Profile_SetSingleMissionComplete(const char* campaign, int mission, int difficulty);
bool Profile_SetMissionsComplete(const char* campaign, int count);
bool Profile_UnlockAll();
bool Profile_UnlockMovies();
vector3 Profile_GetTeamColourBase();
vector3 Profile_GetTeamColourStripe();
const char* Profile_GetTeamColourBadge();
void FE_ExitToMainMenu();
void FE_ExitToWindows();
void FE_RestartGame(bool ask);
void FE_SaveGameScreen();
void FE_LoadGameScreen();
void FE_SaveGameScreen_Campaign();
void FE_LoadGameScreen_Campaign();
void FE_LoadGameScreen_RecordedGame();
// The Lua text, when given, runs in the application state after the dialog's own accept action.
void FE_Retire(const char* acceptScript);
void FE_NextTutorial();
int FE_GetCurrentPlayerIndex();
// FE_TaskbarIgnoreProfilePhase is the front end's (FrontEnd/FETaskbarProfile.h).
void FE_FocusOnLastEvent();
void UI_SubtitleNarrow();
void UI_SubtitleWide();
void UI_UINavAccept();
void UI_UINavCancel();
void UI_UINavAcceptPressed();
void UI_UINavCancelPressed();
void UI_UINavSelectNextElement();
void UI_UINavSelectRelativeDirElement(int direction);
// FE_Retire as scripts call it: a text, nil or nothing; anything else is the usage error.
int RetireFromLua(lua_State* L);

// The dialogs' answers (what "yes" does), for the dialog's buttons and for tests.
void RestartGameNow();
void ExitToMainMenuNow();
void RetireNow();

class LuaMenuSupportLib : public LuaLibrary {
public:
    LuaMenuSupportLib();
    ~LuaMenuSupportLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    // The one instance, in the library registry from its first use to the program's end.
    static LuaMenuSupportLib& instance();

private:
    LuaLibraryGlobals m_globals;
};

}  // namespace UI
