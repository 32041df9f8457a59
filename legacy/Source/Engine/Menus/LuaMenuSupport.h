// The legacy program's script library "LuaMenuSupport": the twenty menu actions its interface and
// mission scripts call. Questions use the shared yes/no dialog with a text of the interface
// string table (no text or no dialog: nothing is asked); the answers and the quick skirmish run
// with the application state's stack held (UI::LuaScopedGuard) and change the game only through
// the application object's requests.
#pragma once

#include "Source/Engine/Menus/LuaMenuSupport_library.h"

namespace UI {

// Progress of the current profile's campaign; gives 1.
bool Profile_SetSingleMissionComplete(const char* campaign, int mission);
void FE_TaskbarIgnoreProfilePhase(bool ignore);
// The quick skirmish of the main menu's level list: the rules "Deathmatch", the chosen level, the
// profile's colours in the slots, then the game's start (request 2). Without those rules or a
// chosen level: a warning, and nothing changes.
void UI_StartGameWithSelectedLevel();

// The restart and retire questions' answers (RestartGameNow, RetireNow) under their script names.
inline void FE_RestartGame_Yes() { RestartGameNow(); }
inline void FE_Retire_Yes() { RetireNow(); }

}  // namespace UI
