// The screen manager's part in the legacy interface script library until the manager's routing
// and dialogs come: a current screen and a focus kept here, no screen found by id, no dialogs.
#include "Source/UserInterface/LuaUserInterfaceManager.h"

#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

NewUIScreen* gCurrentScreen = nullptr;
InterfaceElement* gFocused = nullptr;

}  // namespace

NewUIScreen* LibraryCurrentScreen() { return gCurrentScreen; }

void LibrarySetCurrentScreen(NewUIScreen* screen) { gCurrentScreen = screen; }

InterfaceElement* LibraryFocusedElement() { return gFocused; }

void LibrarySetFocus(InterfaceElement* element) { gFocused = element; }

NewUIScreen* LibraryFindScreen(unsigned int id, bool warn)
{
    if (warn)
        dbTracefAux("Warning, screen with id %d does not exist", static_cast<int>(id));
    return nullptr;
}

bool LibraryAnswerDialog(NewUIScreen*, bool) { return false; }

}  // namespace UI
