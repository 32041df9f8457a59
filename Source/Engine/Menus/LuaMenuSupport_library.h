// The script library "LuaMenuSupport" as an object of the library registry, the menu actions both
// editions bind alike and its one function that reads its arguments itself (FE_Retire takes a text
// or nil). The rest of what the library binds is the edition's own (LuaMenuSupport.h and .cpp).
#pragma once

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

struct lua_State;

#define LUALIB_MENUSUPPORT "LuaMenuSupport"

namespace UI {

bool Profile_SetMissionsComplete(const char* campaign, int count);
bool Profile_UnlockAll();
bool Profile_UnlockMovies();
void FE_ExitToMainMenu();
void FE_ExitToWindows();
void FE_RestartGame(bool ask);
void FE_SaveGameScreen();
void FE_LoadGameScreen();
void FE_SaveGameScreen_Campaign();
void FE_LoadGameScreen_Campaign();
void FE_LoadGameScreen_RecordedGame();
void FE_NextTutorial();
int FE_GetCurrentPlayerIndex();
void FE_FocusOnLastEvent();
void UI_SubtitleNarrow();
void UI_SubtitleWide();
// The yes/no question with the text of `key` in the interface string table, "yes" answered by the
// callback; null (nothing asked) without the text or the dialog.
NewUIScreen* MenuAsk(const char* key, MenuSupport::DialogCallback yes);
// The Lua text, when given, runs in the application state after the dialog's own accept action.
void FE_Retire(const char* acceptScript);
// FE_Retire as scripts call it: a text, nil or nothing; anything else is the usage error.
int RetireFromLua(lua_State* L);
// What the questions' "yes" does, for the dialog and for tests; restarting and retiring are each
// edition's own.
void ExitToMainMenuNow();
void RestartGameNow();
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
    // The leaving, restarting, saving and loading names, which both editions bind alike and in a
    // row.
    void RegisterExitsAndSaves(LuaConfig& state);

    LuaLibraryGlobals m_globals;
};

}  // namespace UI
