// What the legacy interface script library asks of the screen manager beyond finding a loaded
// screen by name: the current screen (the one being updated, drawn or given an event), the
// keyboard focus, a loaded screen by its root element's id, and a dialog's answer.
#pragma once

namespace UI {

class InterfaceElement;
class NewUIScreen;

// stand-in: qv_uitoolkit_prevel
NewUIScreen* LibraryCurrentScreen();
// stand-in: qv_uitoolkit_prevel
void LibrarySetCurrentScreen(NewUIScreen* screen);
// stand-in: qv_uitoolkit_prevel
InterfaceElement* LibraryFocusedElement();
// stand-in: qv_uitoolkit_prevel
void LibrarySetFocus(InterfaceElement* element);
// Null with the trace "Warning, screen with id %d does not exist" when `warn`.
// stand-in: qv_uitoolkit_prevel
NewUIScreen* LibraryFindScreen(unsigned int id, bool warn);
// Accepts (or cancels) the screen when it is a dialog; false otherwise.
// stand-in: qv_uitoolkit_prevel
bool LibraryAnswerDialog(NewUIScreen* screen, bool accept);

}  // namespace UI
