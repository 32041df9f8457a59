#include "Source/UserInterface/InterfaceElement.h"

UI::InterfaceElement::KeyBinder UI::InterfaceElement::ms_keybinder = nullptr;
