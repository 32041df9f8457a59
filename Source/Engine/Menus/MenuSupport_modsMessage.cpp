// The mods' message in this edition's message box: named "unmatchingmods", under the title its
// flags choose; a cell's colour is its button's normal text colour.
#include "Source/Engine/Menus/MenuSupport.h"

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/Button.h"

namespace MenuSupport {

void ShowUnmatchingModsMessage(const wchar_t* text) { UI::ErrorMessage::Show(text, 7, "unmatchingmods", nullptr); }

void ShowModCellInColour(UI::TextButton& button, const Color_4b& colour) { button.m_normalTextColor = colour; }

}  // namespace MenuSupport
