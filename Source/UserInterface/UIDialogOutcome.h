// What a dialog's two outcomes run, as both editions keep it: the native callbacks its owner
// installed (each given the dialog's root element) and the handler texts of the screen's table.
#pragma once

#include <string>
#include <vector>

namespace UI {

class InterfaceElement;

struct UIDialogOutcome {
    typedef void (*Callback)(InterfaceElement*);

    void DisconnectSlots()
    {
        m_acceptCallbacks.clear();
        m_cancelCallbacks.clear();
    }

    std::vector<Callback> m_acceptCallbacks;
    std::vector<Callback> m_cancelCallbacks;
    std::string m_acceptScript;
    std::string m_cancelScript;
};

}  // namespace UI
