/*
 * Lets interface scripts raise an in-game user event at an object they name only by kind. Register
 * publishes the kind numbers and one bound function; a call to it goes through TargetOf, which
 * turns the kind into an object id, and then on to MainScreen. The library object adds itself to
 * LuaLibMan when constructed and leaves it when destroyed.
 */
#include "Source/Engine/LuaTools/LuaMainUI.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/Selector.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaMainUI {

bool TargetOf(int32_t kind, uint32_t& id)
{
    switch (kind) {
    case eContextMenuTarget:
        // Succeeds even when the stored id is 0, so the event then goes out with id 0 instead of
        // being dropped.
        id = UI::RightClickRadialMenu::ms_target;
        return true;
    case eMouseOver: {
        if (!MainUI::isCreated())
            return false;
        const Selection& over = MainUI::i()->selector().getMouseOver();
        if (over.empty() || over[0] == nullptr)
            return false;
        // Only the first entry counts: with objects 7 and 9 under the mouse, in that order, id
        // becomes 7.
        id = over[0]->getID();
        return true;
    }
    default:
        return false;
    }
}

void MainUI_UserEventDataTarget(int event, int kind, int value)
{
    uint32_t id = 0;
    if (!TargetOf(kind, id))
        return;
    MainScreen::MainRegionUserEvent(event, static_cast<int32_t>(id), value);
}

}  // namespace LuaMainUI

LuaAppMainUILib::LuaAppMainUILib() { LuaLibMan::AddLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib::~LuaAppMainUILib() { LuaLibMan::RemLibrary(LUALIB_APPMAINUI, this); }

LuaAppMainUILib& LuaAppMainUILib::instance()
{
    static LuaAppMainUILib library;
    return library;
}

bool LuaAppMainUILib::Register(LuaConfig& state)
{
    // The target kinds by name, for scripts that would rather not write the numbers.
    state.SetNumber("eNoTarget", LuaMainUI::eNoTarget);
    state.SetNumber("eMouseOver", LuaMainUI::eMouseOver);
    state.SetNumber("eContextMenuTarget", LuaMainUI::eContextMenuTarget);
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "MainUI_UserEventDataTarget",
                                               "MainUI_UserEventDataTarget(event, targetKind, value)",
                                               LuaMainUI::MainUI_UserEventDataTarget));
    return true;
}

void LuaAppMainUILib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
