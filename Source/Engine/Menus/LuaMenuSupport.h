// The script library "LuaMenuSupport": the menu actions of the interface scripts (the application
// state's screen handlers) and mission scripts that need native code: leaving, quitting and
// restarting the game, the save and load dialogs, retiring, stepping through the tutorial
// missions, the profile's progress and colours, the subtitle width and keyboard or pad navigation
// of the screens. Questions go through the shared yes/no dialog with a text of the interface
// string table (nothing happens when the text does not exist); every answer and request runs with
// the application state's stack held (UI::LuaScopedGuard).
#pragma once

#include <string>

#include "Source/Engine/Menus/LuaMenuSupport_library.h"
#include "Source/Mathlib/vector3.h"

namespace UI {

// The badge name the last Profile_GetTeamColourBadge returned (its Lua string is a copy of it).
extern std::string Profile_BadgeName;

bool Profile_SetSingleMissionComplete(const char* campaign, int mission, int difficulty);
vector3 Profile_GetTeamColourBase();
vector3 Profile_GetTeamColourStripe();
const char* Profile_GetTeamColourBadge();
// FE_TaskbarIgnoreProfilePhase is the front end's (FrontEnd/FETaskbarProfile.h).
void UI_UINavAccept();
void UI_UINavCancel();
void UI_UINavAcceptPressed();
void UI_UINavCancelPressed();
void UI_UINavSelectNextElement();
void UI_UINavSelectRelativeDirElement(int direction);

}  // namespace UI
