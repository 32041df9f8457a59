// The legacy dialog screen: an accept and a cancel outcome, each running the native callbacks its
// owner installed (with the dialog's root element), its handler text ("onAccept", "onCancel" of the
// screen's table) and its hook before the dialog closes. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"

class LuaConfig;

namespace UI {

class UIDialog : public NewUIScreen {
public:
    typedef void (*Callback)(InterfaceElement*);

    explicit UIDialog(const char* name);
    ~UIDialog() override = default;

    // Reads the two handler texts from the open table of the screen.
    void OnLoad(LuaConfig& config);
    void OnPostLoad() {}
    // Nothing: a legacy dialog does nothing of its own when shown or hidden.
    void OnActivate(bool active);
    virtual void OnAccept() {}
    virtual void OnCancel() {}

    void Accept();
    void Cancel();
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
