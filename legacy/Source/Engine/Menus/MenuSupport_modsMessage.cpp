// The mods' message in this edition's message box, named "unmatchingmods"; a cell's colour is its
// button's text colour.
#include "Source/Engine/Menus/MenuSupport.h"

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/Button.h"

namespace MenuSupport {

void ShowUnmatchingModsMessage(const wchar_t* text) { UI::ErrorMessage::Show(text, 7, "unmatchingmods"); }

void ShowModCellInColour(UI::TextButton& button, const Color_4b& colour)
{
    button.Text().color = colour;
    button.Text().dirty = true;
}

}  // namespace MenuSupport
