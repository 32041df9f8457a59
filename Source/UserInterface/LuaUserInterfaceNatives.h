// The natives of the interface script library "luauserinterface", each bound under its own name
// by the library's registration (LuaUserInterface_register.cpp), in the order registered.
#pragma once


namespace UI {
namespace LuaUINatives {

void UI_ShowScreen(const char* name, int transition);
void UI_HideScreen(const char* name);
// The unnamed int still counts as an argument. The binding raises a Lua error on a wrong argument
// count, so a script has to pass a number here.
void UI_ToggleScreen(const char* name, int);
// All five names are required: a single null ends the call before any lookup. The new state of
// both elements is derived from element B alone, see the definition.
void UI_ToggleScreenElement(const char* a, const char* b, const char* elementB, const char* c, const char* elementC);
void UI_ReloadAllScreens();
void UI_ReloadScreen(const char* name);
void UI_ReloadCurrentScreen();
bool UI_SetScreenEnabled(const char* name, bool enabled);
bool UI_SetScreenVisible(const char* name, bool visible);
bool UI_NextScreen(int transition);
bool UI_PreviousScreen(int transition);
// True means that the screen `name` was found. The text in `next` is handed on without a lookup
// here, so a misspelt one still gives true.
bool UI_SetNextScreen(const char* name, const char* next);
bool UI_SetPreviousScreen(const char* name, const char* previous);
unsigned int UI_GetCurrentScreenID();
unsigned int UI_GetScreenID(const char* name);
// False covers both a screen that is not found and one that is found but inactive, so the result
// cannot tell a script whether the screen exists.
bool UI_ScreenIsActive(const char* name);
bool UI_IsScreenActive(const char* name);
// Takes the element before the screen, the reverse of the setters below. Both are strings, so
// swapped arguments pass the type check and end in a lookup under the wrong names.
void UI_ShowElementContextMenu(const char* element, const char* screen);
// True says that the element was found and given the value, not that its state changed.
bool UI_SetElementEnabled(const char* screen, const char* element, bool enabled);
bool UI_SetElementVisible(const char* screen, const char* element, bool visible);
bool UI_SetElementScale(const char* screen, const char* element, int scale);
// A width of 400 is half of the layout space here, while in UI_SetElementSizePixels it is 400
// pixels. The types differ too: float for layout units, int for pixels.
bool UI_SetElementSize(const char* screen, const char* element, float width, float height);
bool UI_SetElementPosition(const char* screen, const char* element, float x, float y);
bool UI_SetElementSizePixels(const char* screen, const char* element, int width, int height);
bool UI_SetElementPositionPixels(const char* screen, const char* element, int x, int y);
bool UI_SetElementCustomDataString(const char* screen, const char* element, const char* text);
unsigned int UI_GetElementCustomData(const char* screen, const char* element);
// The value goes in as a signed int, but UI_GetElementCustomData returns an unsigned one.
// Converted to that type, -1 is 4294967295, so a script should not expect a negative number back.
bool UI_SetElementCustomData(const char* screen, const char* element, int value);
// False stands for a hidden element, a missing element and a missing screen alike.
bool UI_IsNamedElementVisible(const char* screen, const char* element);
// Element first and screen second, as in UI_ShowElementContextMenu.
void UI_GiveFocus(const char* element, const char* screen);
void UI_AnchorSetPos(const char* name, float x, float y, bool notify);
void UI_AnchorSetSize(const char* name, float width, float height, bool notify);
void UI_AnchorSetScale(const char* name, float scale, bool notify);
void UI_AnchorSetVisible(const char* name, bool visible, bool notify);
// The fourth string has no name but holds its place before `transition`. Dropping it from a call
// changes the argument count.
bool UI_ShowDialog(const char* name, const char* accept, const char* cancel, const char*, int transition);
bool UI_DialogAcceptID(unsigned int id);
bool UI_DialogCancelID(unsigned int id);
bool UI_DialogAccept();
bool UI_DialogCancel();
void UI_ExitApp();
void UI_SetInterfaceEnabled(bool enabled);
void UI_SetInterfaceVisible(bool visible);
void UI_PushState();
void UI_PopState();
void UI_PlaySound(const char* name);
void UI_LoadUILibrary(const char* file);
bool UI_SetButtonTextHotkey(const char* screen, const char* element, const char* text, unsigned int command);
bool UI_SetButtonText(const char* screen, const char* element, const char* text);
bool UI_SetButtonTextW(const char* screen, const char* element, const char* text);
// False also when the element exists but is not a NewButton, so a label's name fails in the same
// way as an unknown one.
bool UI_FlashButton(const char* screen, const char* element, int count);
bool UI_StopFlashButton(const char* screen, const char* element);
// Unlike the two flash calls this returns nothing, so a script cannot see that the name led to no
// button.
void UI_SetButtonPressed(const char* screen, const char* element, bool pressed);
bool UI_SetTextLabelText(const char* screen, const char* element, const char* text);
bool UI_SetTextLabelTextW(const char* screen, const char* element, const char* text);
bool UI_SetTextLabelTextCF1(const char* screen, const char* element, const char* format, const char* argument);
bool UI_SetTextLabelTextWF1(const char* screen, const char* element, const char* format, const char* argument);
bool UI_SetLabelTextHotkey(const char* screen, const char* element, const char* text, unsigned int command);
bool UI_SetProgressBarPercent(const char* screen, const char* element, float ratio);
const char* UI_GetListBoxSelectedCustomDataString(const char* screen, const char* element);
const char* UI_GetDropdownListBoxSelectedCustomDataString(const char* screen, const char* element);
const char* UI_GetContextMenuSourceControlCustomDataString(const char* screen, const char* element);
// The entry's text is the fourth argument, after an unnamed string. UI_AddDropDownListboxItem uses
// the same order, so a change to one signature should be weighed against the other.
bool UI_AddContextMenuItem(const char* screen, const char* element, const char*, const char* text, unsigned int data,
                           const char* dataString);
bool UI_AddDropDownListboxItem(const char* screen, const char* element, const char*, const char* text,
                               unsigned int data, const char* dataString);
bool UI_SelectDropDownListboxItemIndex(const char* screen, const char* element, int index);
bool UI_ClearDropDownListbox(const char* screen, const char* element);
bool UI_TimerStart(const char* screen, const char* element);
bool UI_TimerReset(const char* screen, const char* element);
bool UI_TimerStop(const char* screen, const char* element);
bool UI_SetTimerOffset(const char* screen, const char* element, float seconds);
bool UI_TimerToggleNegativeDisplay(const char* screen, const char* element);
bool UI_EntDoesHaveTag(const char* type, const char* tag);
const char* UI_EntGetStaticString(const char* type, const char* key, const char* fallback);
float UI_EntGetStaticNumber(const char* type, const char* key, float fallback);
unsigned int UI_RaceGetCount();
// The index is returned unsigned, while the race queries below take an int. A result above
// 2147483647 does not fit their parameter.
unsigned int UI_RaceGetIndex(const char* name);
const char* UI_RaceGetPrefix(int index);
const char* UI_RaceGetName(int index);
bool UI_RaceDoesHaveTag(int index, const char* tag);
const char* UI_RaceGetString(int index, const char* key, const char* fallback);
float UI_RaceGetNumber(int index, const char* key, float fallback);
bool UI_RulesDoesHaveTag(const char* tag);
const char* UI_RulesGetString(const char* key, const char* fallback);
float UI_RulesGetNumber(const char* key, float fallback);
void UI_ClearEventScreen();
void UI_AddToEventScreen(const char* text);

}  // namespace LuaUINatives
}  // namespace UI
