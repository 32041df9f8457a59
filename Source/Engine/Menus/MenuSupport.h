// Services many screens share: redrawing while a level loads, lines and circles in the interface's
// line batch (coordinates from 0 to 1 across the screen, y up), the yes/no dialog, the pause
// banner, switching the whole interface off for a cinematic, mouse panning around scroll bars,
// the on-screen pointer's line to a ship, choosing the last played level in a level list and
// making a profile current. Screens are found by name at the moment of use. Game thread only.
#pragma once

#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector4.h"

#include <cstdint>
#include <string>
#include <vector>

class SelTarg;
class Selection;
class Ship;

struct Color_4b;
struct Vector_2i;

namespace UI {
class InterfaceElement;
class NewDropDownListBox;
class Table;
class TextButton;
class NewUIScreen;
class UIDialog;
}  // namespace UI

namespace MenuSupport {

typedef void (*DialogCallback)(UI::InterfaceElement*);

// Shows "PauseScreen" on top (hides it with false, or when "noPauseBanner" is given); then, with
// "ihateui=<screen>", reloads that loaded screen from its file and shows it (layout work while the
// game runs).
void ShowPauseScreen(bool show);
// The whole interface off for a cinematic or scripted sequence, the subtitles kept on screen; and
// back on, every saved screen state restored.
void DisableQV2Interface();
void EnableQV2Interface();

// Redrawing while a long load runs on the game thread: off at start.
extern bool g_bUpdateDuringLoading;
// When the last such redraw was (system milliseconds).
extern uint32_t g_dwLastUpdateTime;
void SetUpdateDuringLoading(bool on);
// Draws the interface once when redrawing is on and 20 ms have passed since the last redraw.
void UpdateDuringLoading();
// One whole frame of the active screens.
void DrawNow();

// Lines and circles in the interface's line batch (which the caller has opened).
void DrawLine(const vector2& a, const vector2& b, float width, const vector4& colour);
// 64 segments, x divided by the screen's width-to-height ratio so that it is round on screen.
void DrawCircle(const vector2& centre, float radius, const vector4& colour);
// From pixels: pixel centres (+0.375), y flipped.
void DrawUILine(const vector2& a, const vector2& b, float width, const vector4& colour);
// Asks the yes/no question: the loaded "YesNoDialog" (loaded from its file when no screen map
// brought it) with the text in its label "m_lblMessage", on top, without a countdown. Its answers
// reach the given callbacks only (each given the dialog's root element); a null callback answers
// nothing. Null, and nothing shown, without the dialog or its label.
UI::NewUIScreen* ShowYesNoDialog(const wchar_t* text, DialogCallback yes, DialogCallback no);
// Sets the text of a label, text input or text button; other elements (and null) are left alone.
void SetElementText(UI::InterfaceElement* element, const wchar_t* text);
// The yes/no dialog loaded and its answer buttons ("m_btnAccept", "m_btnCancel") wired, not shown:
// scripts show it through the interface library's `UI_ShowDialog`. Null without an interface, or
// without its file, or when the screen of that name is no dialog.
UI::UIDialog* LoadYesNoDialog();
// Shows (true) or hides the resource display and the unit counter ("ResourceMenu", "UnitsMenu").
void ActivateResourceUnitsMenu(bool activate);
// The number of objects in a selection that the menus count as ships.
uint32_t GetNumberOfShipsInSelection(const Selection& selection);
// Camera panning by the mouse is off while a scroll track is held and back to the profile's
// setting when it is let go.
void ScrollTrackDisablePanPressed(UI::InterfaceElement* element, int x, int y, unsigned int buttons);
void ScrollTrackEnablePanReleased(UI::InterfaceElement* element, int x, int y, unsigned int buttons);
void DisablePanning();
void ReEnablePanning();
// A line from a point (pixels) to the target's circle and the circle, of radius at most
// `maxRadius`; with `ownBatch` the line batch is opened on interface surface 0 and closed after.
// A negative radius points from the point out through the edge the target lies beyond.
void DrawToTarget(const vector2& point, const SelTarg& target, float width, const vector4& colour, float maxRadius,
                  bool ownBatch);
// The on-screen pointer's line to a ship, only while the ship lies in the game camera's view: a
// line from `pixel` to the point `offset` pixels to its left, then on to the ship's target circle
// (at most the build menu's largest circle), in a line batch of its own on interface surface 0.
void DrawShipLine(const Vector_2i& pixel, unsigned offset, const vector4& colour, unsigned width, Ship* ship);
// Selects the current profile's last single-player (or multiplayer) level in a level list whose
// entries are named after the levels; true only when it was found. A list without entries is left
// alone; without a recorded level, or when the level is not listed, the first entry is selected.
bool SelectLastLevelFromProfile(UI::NewDropDownListBox* list, bool singlePlayer);
// Makes the named profile current and applies its options at once; false when it cannot be.
bool SetCurrentProfile(const wchar_t* name);

// The message that the host runs other mods than this program: a table of matched mods, then
// this program's mods the host lacks, then the host's that this program lacks (the missing side
// in the table file's "MissingText" and "MissingModColor"), under "ModNotFound" with the flags 7
// and the name "unmatchingmods". Nothing without the message box.
void ErrorUnmatchingMods(const std::vector<std::wstring>& localMods, const std::vector<std::wstring>& hostMods);
// Appends a row of two cells; a cell whose flag is set shows in the colour.
void AddModRowToTable(UI::Table* table, const wchar_t* left, bool leftMissing, const wchar_t* right, bool rightMissing,
                      const Color_4b& colour);
// Takes the mods' table out of the message box again.
void OnErrorUnmatchingModsAccept(UI::InterfaceElement* element);
// Shows the message box with the mods' text, the flags 7 and the name "unmatchingmods"; gives a
// cell's text the colour (each edition's box and buttons keep these their own way).
void ShowUnmatchingModsMessage(const wchar_t* text);
void ShowModCellInColour(UI::TextButton& button, const Color_4b& colour);

}  // namespace MenuSupport
