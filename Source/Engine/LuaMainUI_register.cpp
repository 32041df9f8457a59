// What each main-interface script library puts in a state: the shared key names, then its
// functions.
#include "Source/Engine/LuaMainUI.h"

#include "Source/Engine/LuaMainUI_parts.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Each binding is stored with the library, and DeRegister drops them together through
// ClearLuaBindingObj. A function bound without being stored would be missed there.
#define QV_MAINUI_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, LuaMainUI::name))

bool LuaGameMainUILib::Register(LuaConfig& state)
{
    // Kept outside the Add below. Names set inside that call would be recorded as this library's
    // own, and then cleared while the other library still needed them.
    MainUIKeyNames().Acquire(state);
    // Of these numbers, one whose name is already in the state is not recorded, so it survives
    // de-registration.
    m_globals.Add(state, [&state] {
        state.SetNumber("eNoTarget", LuaMainUI::eNoTarget);
        state.SetNumber("eMouseOver", LuaMainUI::eMouseOver);
        state.SetNumber("eContextMenuTarget", LuaMainUI::eContextMenuTarget);
    });
    // The functions stay outside the recorded set, since their stored bindings already take care
    // of removal. The text beside each gives its arguments in the order the C++ function takes
    // them.
    QV_MAINUI_BIND(MainUI_UserEvent, "MainUI_UserEvent(event)");
    QV_MAINUI_BIND(MainUI_UserEventData, "MainUI_UserEventData(event, data)");
    QV_MAINUI_BIND(MainUI_UserEventData2, "MainUI_UserEventData2(event, data1, data2)");
    QV_MAINUI_BIND(MainUI_UserEventDataTarget, "MainUI_UserEventDataTarget(event, targetKind, value)");
    QV_MAINUI_BIND(MainUI_LoadScreen, "MainUI_LoadScreen(file, name)");
    QV_MAINUI_BIND(MainUI_UnloadScreen, "MainUI_UnloadScreen(name)");
    QV_MAINUI_BIND(MainUI_ActivateScreen, "MainUI_ActivateScreen(name, on)");
    QV_MAINUI_BIND(MainUI_SetEnabled, "MainUI_SetEnabled(screen, element, on)");
    QV_MAINUI_BIND(MainUI_SetVisible, "MainUI_SetVisible(screen, element, on)");
    QV_MAINUI_BIND(MainUI_GetVisible, "MainUI_GetVisible(screen, element)");
    QV_MAINUI_BIND(MainUI_SetItemText, "MainUI_SetItemText(screen, element, text)");
    QV_MAINUI_BIND(MainUI_ShowElement, "MainUI_ShowElement(screen, element, on)");
    QV_MAINUI_BIND(MainUI_ElementVisible, "MainUI_ElementVisible(screen, element)");
    QV_MAINUI_BIND(MainUI_FlashButton, "MainUI_FlashButton(screen, element, count)");
    QV_MAINUI_BIND(MainUI_SagaEvent, "MainUI_SagaEvent(text)");
    QV_MAINUI_BIND(MainUI_SelectedShips, "MainUI_SelectedShips(group)");
    QV_MAINUI_BIND(MainUI_SelectingShips, "MainUI_SelectingShips(group)");
    return true;
}

bool LuaAppMainUILib::Register(LuaConfig& state)
{
    // This already acquires the key names. Acquiring them again here would leave the count at 1
    // after DeRegister, and the names would never be cleared.
    BindMainUICommandState(*this, state);
    QV_MAINUI_BIND(MainUI_CurrentSelection, "MainUI_CurrentSelection()");
    // The colour is one table argument, not three separate numbers.
    QV_MAINUI_BIND(MainUI_FadeTo, "MainUI_FadeTo(time, level, {r, g, b})");
    QV_MAINUI_BIND(MainUI_Enable, "MainUI_Enable(on)");
    // These four keep short names in scripts, while their trace lines and bindings use the longer
    // debugbind names.
    QV_MAINUI_BIND(bind1, "bind1(keys, value)");
    QV_MAINUI_BIND(bind2, "bind2(keys, value1, value2)");
    QV_MAINUI_BIND(bind3, "bind3(keys, value1, value2, value3)");
    QV_MAINUI_BIND(bindup, "bindup(keys, value)");
    return true;
}

#undef QV_MAINUI_BIND
