// Menu helpers. Stand-in of the pause screen, the yes/no dialog and the bracket drawing the
// simulation's services call; the front-end issue completes it.
#pragma once

#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector4.h"

#include <string>

class SelTarg;
class Selection;

namespace UI {
class InterfaceElement;
class NewUIScreen;
class UIDialog;
}  // namespace UI

namespace MenuSupport {

typedef void (*DialogCallback)(UI::InterfaceElement*);

void ShowPauseScreen(bool show);
// Hide and show the main game interface for a scripted sequence (the letterbox without the
// interface).
// stand-in: qv_frontend
void DisableQV2Interface();
// stand-in: qv_frontend
void EnableQV2Interface();
// Lets the loading screen move on during a long load on the game thread. Stand-in: nothing to move.
void UpdateDuringLoading();
// Opens a yes/no dialog with the text and returns its screen (its title label is "m_lblTitle").
// The answers reach the given callbacks only.
UI::NewUIScreen* ShowYesNoDialog(const wchar_t* text, DialogCallback yes, DialogCallback no);
// The yes/no dialog loaded and its answer buttons wired, not shown: scripts show it through the
// interface library's `UI_ShowDialog`. Null without an interface or without its file.
UI::UIDialog* LoadYesNoDialog();

// The stand-in's last dialog, for tests: its text and callbacks (null callbacks: none shown).
// stand-in: qv_frontend
struct YesNoDialog {
    std::wstring text;
    DialogCallback yes = nullptr;
    DialogCallback no = nullptr;
};
YesNoDialog& LastYesNoDialog();
// Shows (true) or hides the resource display and the unit counter ("ResourceMenu", "UnitsMenu").
void ActivateResourceUnitsMenu(bool activate);
// The number of objects in a selection that the menus count as ships.
uint32_t GetNumberOfShipsInSelection(const Selection& selection);
// Camera panning by the mouse is off while a scroll track is held and back to the profile's
// setting when it is let go.
void ScrollTrackDisablePanPressed(UI::InterfaceElement* element, int x, int y, unsigned int buttons);
void ScrollTrackEnablePanReleased(UI::InterfaceElement* element, int x, int y, unsigned int buttons);
// Stand-in: reports the bracket's screen size (its float bits) with the call.
void DrawToTarget(const vector2& offset, const SelTarg& target, float scale, const vector4& colour, float alpha,
                  bool brackets);

}  // namespace MenuSupport
