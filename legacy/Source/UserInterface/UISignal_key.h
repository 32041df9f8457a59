// The key signal of the legacy element: the ordered handlers of an element's key presses and
// releases, called with the key as a 16-bit code and the modifier flags while the element has the
// input focus. Read by UISignal.h after the list template.
#pragma once

#include <vector>

namespace UI {

// The key code key handlers take: a virtual-key code in 16 bits.
typedef unsigned short UIKeyCode;

class UIKeySignal : public UISignalList<void (*)(InterfaceElement*, UIKeyCode key, int modifiers)> {
public:
    typedef void (*Handler)(InterfaceElement*, UIKeyCode key, int modifiers);

    // Appended: a handler connected twice is called twice.
    void Connect(Handler handler) { m_handlers.push_back(handler); }
    // Its first occurrence goes; false when it was not connected.
    bool Disconnect(Handler handler) { return RemoveFirst(handler); }

    // The handlers connected when the call starts, in order, whatever they connect or disconnect;
    // none after `stop()` says so (an earlier handler destroyed the element).
    template <class Stop>
    void FireUnless(InterfaceElement* element, UIKeyCode key, int modifiers, Stop stop) const
    {
        const std::vector<Handler> calls = m_handlers;
        for (Handler call : calls) {
            if (stop())
                return;
            call(element, key, modifiers);
        }
    }
};

}  // namespace UI
