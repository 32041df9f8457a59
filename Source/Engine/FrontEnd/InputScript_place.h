// Where scripted input meets the edition's window: an element's place in the window's pixels (the
// messages of a click go there). The messages themselves go through InputScriptPost::Post, which
// lives beside this. Game thread only.
#pragma once

#include "Source/UserInterface/UITypes.h"

namespace UI {
class InterfaceElement;
}

namespace InputScriptPost {

Rect_i WindowRect(UI::InterfaceElement& element);

}  // namespace InputScriptPost
