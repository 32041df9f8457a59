// The legacy dialog screen: accepting or cancelling runs the owner's callbacks, the handler text
// ("onAccept", "onCancel" of the screen's table) and the hook, then the dialog closes. It has no
// countdown. Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UIDialogOutcome.h"

class LuaConfig;

namespace UI {

class UIDialog : public NewUIScreen, public UIDialogOutcome {
public:
    explicit UIDialog(const char* name);
    ~UIDialog() override = default;

    // Reads the two handler texts from the screen's open table.
    void OnLoad(LuaConfig& config);
    void OnPostLoad() {}
    // Nothing of its own when shown or hidden.
    void OnActivate(bool active);
    virtual void OnAccept() {}
    virtual void OnCancel() {}
    void Accept();
    void Cancel();
};

}  // namespace UI
