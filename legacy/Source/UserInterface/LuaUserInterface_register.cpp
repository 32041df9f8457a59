// The legacy library's registration: the numbers of the two screen transitions, then its 42
// natives under their own names through the binding layer, in this order.
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"
#include "Source/UserInterface/UITypes.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

bool LuaUserInterface::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    state.SetNumber("ePopup", static_cast<double>(ST_Add));
    state.SetNumber("eTransition", static_cast<double>(ST_Replace));
#define QV_BIND(fn) StoreLuaBindingObj(state, Bind(&state, #fn, "", LuaUINatives::fn))
    // In the order of the library's table, by its rows.
    // 1-4: screens.
    QV_BIND(UI_ShowScreen); QV_BIND(UI_HideScreen); QV_BIND(UI_ToggleScreen); QV_BIND(UI_ToggleScreenElement);
    // 5-7: button and label texts.
    QV_BIND(UI_SetButtonTextHotkey); QV_BIND(UI_SetTextLabelText); QV_BIND(UI_SetLabelTextHotkey);
    // 8-10: reloading.
    QV_BIND(UI_ReloadAllScreens); QV_BIND(UI_ReloadScreen); QV_BIND(UI_ReloadCurrentScreen);
    // 11-13: elements and focus.
    QV_BIND(UI_SetElementEnabled); QV_BIND(UI_SetElementVisible); QV_BIND(UI_GiveFocus);
    // 14-17: the application, buttons.
    QV_BIND(UI_ExitApp); QV_BIND(UI_FlashButton); QV_BIND(UI_StopFlashButton); QV_BIND(UI_SetButtonPressed);
    // 18-23: screens and the interface as a whole.
    QV_BIND(UI_SetScreenEnabled); QV_BIND(UI_SetScreenVisible); QV_BIND(UI_SetInterfaceEnabled);
    QV_BIND(UI_SetInterfaceVisible); QV_BIND(UI_PushState); QV_BIND(UI_PopState);
    // 24-28: dialogs.
    QV_BIND(UI_ShowDialog); QV_BIND(UI_DialogCancel); QV_BIND(UI_DialogAccept); QV_BIND(UI_DialogAcceptID);
    QV_BIND(UI_DialogCancelID);
    // 29-34: screen chains and ids.
    QV_BIND(UI_NextScreen); QV_BIND(UI_PreviousScreen); QV_BIND(UI_SetNextScreen); QV_BIND(UI_SetPreviousScreen);
    QV_BIND(UI_GetCurrentScreenID); QV_BIND(UI_GetScreenID);
    // 35-36: element geometry.
    QV_BIND(UI_SetElementSize); QV_BIND(UI_SetElementPosition);
    // 37-40: screen and element state, sounds.
    QV_BIND(UI_ScreenIsActive); QV_BIND(UI_PlaySound); QV_BIND(UI_IsScreenActive); QV_BIND(UI_IsNamedElementVisible);
    // 41-42: the events screen.
    QV_BIND(UI_ClearEventScreen); QV_BIND(UI_AddToEventScreen);
#undef QV_BIND
    return true;
}

}  // namespace UI
