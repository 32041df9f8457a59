// The library's registration: the numbers of the screen transitions, then every native under its
// own name through the binding layer, in this order.
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"
#include "Source/UserInterface/UITypes.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// Runs the whole registration against one Lua state. DeRegister in the screens file is the
// counterpart: it clears, for the same state, the binding objects stored here.
bool LuaUserInterface::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    // Scripts hand these two numbers back as the transition argument of natives such as
    // UI_ShowScreen and UI_NextScreen, which cast the int to ScreenTransitionType. They must
    // therefore stay the enum's own values.
    state.SetNumber("ePopup", static_cast<double>(ST_Add));
    state.SetNumber("eTransition", static_cast<double>(ST_Replace));
// The operator # turns the argument into the script name, so one identifier serves both sides:
// QV_BIND(UI_ShowScreen) binds LuaUINatives::UI_ShowScreen as "UI_ShowScreen". Renaming a native
// therefore also renames what scripts call. Each binding object is stored with the state so that
// DeRegister can clear them together.
#define QV_BIND(fn) StoreLuaBindingObj(state, Bind(&state, #fn, "", LuaUINatives::fn))
    // Screens.
    QV_BIND(UI_ShowScreen);
    QV_BIND(UI_HideScreen);
    QV_BIND(UI_ToggleScreen);
    QV_BIND(UI_ToggleScreenElement);
    QV_BIND(UI_ReloadAllScreens);
    QV_BIND(UI_ReloadScreen);
    QV_BIND(UI_ReloadCurrentScreen);
    QV_BIND(UI_SetScreenEnabled);
    QV_BIND(UI_SetScreenVisible);
    QV_BIND(UI_NextScreen);
    QV_BIND(UI_PreviousScreen);
    QV_BIND(UI_SetNextScreen);
    QV_BIND(UI_SetPreviousScreen);
    // The id natives give 0 when there is no such screen, so scripts can test the result against
    // 0.
    QV_BIND(UI_GetCurrentScreenID);
    QV_BIND(UI_GetScreenID);
    QV_BIND(UI_ScreenIsActive);
    QV_BIND(UI_IsScreenActive);
    // Elements.
    QV_BIND(UI_ShowElementContextMenu);
    QV_BIND(UI_SetElementEnabled);
    QV_BIND(UI_SetElementVisible);
    QV_BIND(UI_SetElementScale);
    QV_BIND(UI_SetElementSize);
    QV_BIND(UI_SetElementPosition);
    QV_BIND(UI_SetElementSizePixels);
    QV_BIND(UI_SetElementPositionPixels);
    QV_BIND(UI_SetElementCustomDataString);
    QV_BIND(UI_GetElementCustomData);
    QV_BIND(UI_SetElementCustomData);
    QV_BIND(UI_IsNamedElementVisible);
    QV_BIND(UI_GiveFocus);
    // Anchors.
    QV_BIND(UI_AnchorSetPos);
    QV_BIND(UI_AnchorSetSize);
    QV_BIND(UI_AnchorSetScale);
    QV_BIND(UI_AnchorSetVisible);
    // Dialogs.
    QV_BIND(UI_ShowDialog);
    // The two ID forms take the screen id from the script. UI_DialogAccept and UI_DialogCancel
    // pass the current screen's id to them.
    QV_BIND(UI_DialogAcceptID);
    QV_BIND(UI_DialogCancelID);
    QV_BIND(UI_DialogAccept);
    QV_BIND(UI_DialogCancel);
    // The application and the interface.
    QV_BIND(UI_ExitApp);
    QV_BIND(UI_SetInterfaceEnabled);
    QV_BIND(UI_SetInterfaceVisible);
    QV_BIND(UI_PushState);
    QV_BIND(UI_PopState);
    QV_BIND(UI_PlaySound);
    QV_BIND(UI_LoadUILibrary);
    // Buttons.
    QV_BIND(UI_SetButtonTextHotkey);
    QV_BIND(UI_SetButtonText);
    QV_BIND(UI_SetButtonTextW);
    QV_BIND(UI_FlashButton);
    QV_BIND(UI_StopFlashButton);
    QV_BIND(UI_SetButtonPressed);
    // Labels.
    QV_BIND(UI_SetTextLabelText);
    QV_BIND(UI_SetTextLabelTextW);
    QV_BIND(UI_SetTextLabelTextCF1);
    QV_BIND(UI_SetTextLabelTextWF1);
    QV_BIND(UI_SetLabelTextHotkey);
    QV_BIND(UI_SetProgressBarPercent);
    // Lists and menus.
    QV_BIND(UI_GetListBoxSelectedCustomDataString);
    QV_BIND(UI_GetDropdownListBoxSelectedCustomDataString);
    QV_BIND(UI_GetContextMenuSourceControlCustomDataString);
    QV_BIND(UI_AddContextMenuItem);
    QV_BIND(UI_AddDropDownListboxItem);
    QV_BIND(UI_SelectDropDownListboxItemIndex);
    QV_BIND(UI_ClearDropDownListbox);
    // Timers.
    QV_BIND(UI_TimerStart);
    QV_BIND(UI_TimerReset);
    QV_BIND(UI_TimerStop);
    QV_BIND(UI_SetTimerOffset);
    QV_BIND(UI_TimerToggleNegativeDisplay);
    // Static data, races, rules and the events screen.
    QV_BIND(UI_EntDoesHaveTag);
    QV_BIND(UI_EntGetStaticString);
    QV_BIND(UI_EntGetStaticNumber);
    QV_BIND(UI_RaceGetCount);
    QV_BIND(UI_RaceGetIndex);
    QV_BIND(UI_RaceGetPrefix);
    QV_BIND(UI_RaceGetName);
    QV_BIND(UI_RaceDoesHaveTag);
    QV_BIND(UI_RaceGetString);
    QV_BIND(UI_RaceGetNumber);
    QV_BIND(UI_RulesDoesHaveTag);
    QV_BIND(UI_RulesGetString);
    QV_BIND(UI_RulesGetNumber);
    // Both events natives act through hooks in g_screenHooks, so they can be bound before the
    // front end has installed those hooks; until then a call changes nothing on the screen.
    QV_BIND(UI_ClearEventScreen);
    QV_BIND(UI_AddToEventScreen);
#undef QV_BIND
    // Neither Bind nor StoreLuaBindingObj has its result looked at, so true says that the list was
    // run through, not that each name was bound.
    return true;
}

}  // namespace UI
