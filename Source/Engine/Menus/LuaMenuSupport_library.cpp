/*
 * Puts the leave, quit, restart and retire actions behind a yes/no question and binds menu
 * functions for scripts. An action hands MenuAsk a string-table key and a small callback; the work
 * is done when the dialog calls that callback, so the asking function has long returned by then.
 * RetireFromLua checks its own arguments before it joins the same path. The library object enters
 * the library registry in its constructor and leaves it in its destructor.
 */
#include "Source/Engine/Menus/LuaMenuSupport_library.h"

#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaTools/LuaScopedGuard.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

void LibraryOnExitToMainMenuYes(UI::InterfaceElement*) { UI::ExitToMainMenuNow(); }

void LibraryOnExitToWindowsYes(UI::InterfaceElement*)
{
    // The guard needs a name: an unnamed temporary would let go of the stack before Quit ran.
    const UI::LuaScopedGuard guard;
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

void LibraryOnRestartYes(UI::InterfaceElement*) { UI::RestartGameNow(); }
void LibraryOnRetireYes(UI::InterfaceElement*) { UI::RetireNow(); }

}  // namespace

namespace UI {

// The yes/no question with a text of the interface string table; null (nothing asked) without the
// text or the dialog.
NewUIScreen* MenuAsk(const char* key, MenuSupport::DialogCallback yes)
{
    std::wstring text;
    if (StringTable::i() == nullptr || !StringTable::i()->GetString(key, text))
        return nullptr;
    return MenuSupport::ShowYesNoDialog(text.c_str(), yes, nullptr);
}

void ExitToMainMenuNow()
{
    const LuaScopedGuard guard;
    if (GameObj* game = GameObj::Instance())
        game->requestExit();
}

void FE_ExitToMainMenu() { MenuAsk("ExitMsg", &LibraryOnExitToMainMenuYes); }

void FE_ExitToWindows() { MenuAsk("ExitMsg", &LibraryOnExitToWindowsYes); }

void FE_RestartGame(bool ask)
{
    if (ask)
        MenuAsk("RestartMsg", &LibraryOnRestartYes);
    else
        RestartGameNow();
}

void FE_Retire(const char* acceptScript)
{
    // A null from MenuAsk stays null through the cast, so an unasked question takes no script. The
    // text is set after the question is up, because AnswerOnlyTo empties m_acceptScript when a new
    // caller takes the dialog.
    auto* dialog = dynamic_cast<UIDialog*>(MenuAsk("RetireMsg", &LibraryOnRetireYes));
    if (dialog != nullptr && acceptScript != nullptr)
        dialog->m_acceptScript = acceptScript;
}

int RetireFromLua(lua_State* L)
{
    const int count = lua_gettop(L);
    // The exact type is tested because lua_isstring would also accept numbers: FE_Retire(5) is an
    // error here, while FE_Retire() and FE_Retire(nil) both pass null on.
    if (count > 1 || (count == 1 && !lua_isnil(L, 1) && lua_type(L, 1) != LUA_TSTRING))
        lua_error(L, "FE_Retire(luaText or nil)");
    FE_Retire(count == 1 && lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : nullptr);
    return 0;
}

LuaMenuSupportLib::LuaMenuSupportLib() { LuaLibMan::AddLibrary(LUALIB_MENUSUPPORT, this); }

LuaMenuSupportLib::~LuaMenuSupportLib() { LuaLibMan::RemLibrary(LUALIB_MENUSUPPORT, this); }

LuaMenuSupportLib& LuaMenuSupportLib::instance()
{
    static LuaMenuSupportLib library;
    return library;
}

// Expects a LuaConfig named `state` where it is used; the script name is the C++ name itself, so
// renaming a function renames it for scripts too.
#define QV_MENUSUPPORT_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, UI::name))

void LuaMenuSupportLib::RegisterExitsAndSaves(LuaConfig& state)
{
    QV_MENUSUPPORT_BIND(FE_ExitToMainMenu, "FE_ExitToMainMenu()");
    QV_MENUSUPPORT_BIND(FE_ExitToWindows, "FE_ExitToWindows()");
    QV_MENUSUPPORT_BIND(FE_RestartGame, "FE_RestartGame(ask)");
    QV_MENUSUPPORT_BIND(FE_SaveGameScreen, "FE_SaveGameScreen()");
    QV_MENUSUPPORT_BIND(FE_LoadGameScreen, "FE_LoadGameScreen()");
    QV_MENUSUPPORT_BIND(FE_SaveGameScreen_Campaign, "FE_SaveGameScreen_Campaign()");
    QV_MENUSUPPORT_BIND(FE_LoadGameScreen_Campaign, "FE_LoadGameScreen_Campaign()");
    QV_MENUSUPPORT_BIND(FE_LoadGameScreen_RecordedGame, "FE_LoadGameScreen_RecordedGame()");
}

#undef QV_MENUSUPPORT_BIND

void LuaMenuSupportLib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    m_globals.Clear(state);
}

}  // namespace UI
