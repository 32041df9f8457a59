// The dialog screen: an accept and a cancel outcome, each running the native callbacks its owner
// installed, its script and its hook before the dialog closes; and an optional countdown that shows
// the seconds left on the cancel button "m_btnCancel" and cancels the dialog when it runs out.
// Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UIDialogOutcome.h"

namespace UI {

class UIDialog : public NewUIScreen, public UIDialogOutcome {
public:
    explicit UIDialog(const char* name);
    ~UIDialog() override = default;

    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override {}
    virtual void OnAccept() {}
    virtual void OnCancel() {}

    void Accept();
    void Cancel();
    // Seconds until the dialog cancels itself; negative: no countdown.
    void UseCancelTimer(float seconds) { m_cancelTimer = seconds; }
    float GetCancelTimer() const { return m_cancelTimer; }
    void UpdateTimerText();

private:
    float m_cancelTimer = -1.0f;
    std::wstring m_cancelButtonText;
};

}  // namespace UI
