// Where scripted input meets the edition's window: an element's place in the window's pixels (the
// messages of a click go there). The messages themselves go through InputScriptPost::Post, which
// lives beside this. Game thread only.
#pragma once

#include <vector>

#include "Source/UserInterface/UITypes.h"

namespace UI {
class InterfaceElement;
}

namespace InputScriptPost {

Rect_i WindowRect(UI::InterfaceElement& element);

// One window message of a typed character.
struct TypedMessage {
    unsigned message;
    unsigned long long wParam;
    long long lParam;
};
// The messages that type the character in the edition's window, each played on a pass of its own:
// the character's own message where text comes as characters, the keys of a US keyboard that type
// it where text is read from keys. Empty for a character no key types.
std::vector<TypedMessage> TypedMessages(unsigned char character);

}  // namespace InputScriptPost
