// The key signal: the handlers an element calls with a key and its modifiers. Read by UISignal.h
// after the list template; this edition's elements hand the key over as an int.
#pragma once

namespace UI {

// The key code key handlers take.
typedef int UIKeyCode;

class UIKeySignal : public UISignalList<void (*)(InterfaceElement*, UIKeyCode key, int modifier)> {
public:
    bool Disconnect(void (*handler)(InterfaceElement*, UIKeyCode, int)) { return RemoveFirst(handler); }
};

}  // namespace UI
