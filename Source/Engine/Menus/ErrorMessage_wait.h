// The wait box ("WaitMessage"): a message with an optional cancel button, found by its screen
// name when used, each edition its own way (without it the text goes to the log as a warning); and a plain screen class for
// short-lived screens. Both editions' message boxes share them. Game thread only.
#pragma once

#include <vector>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class InterfaceElement;
class NewButton;
class NewTextLabel;

class WaitMessage : public NewUIScreen {
public:
    typedef void (*Handler)(InterfaceElement*);

    explicit WaitMessage(const char* name);

    static void Show(const wchar_t* text, bool showCancel);
    static void Hide();
    static void SetMessage(const wchar_t* text);
    static void ConnectOnCancel(Handler handler);
    static void DisconnectSlots();
    static void OnCancelClicked(InterfaceElement* button);

    void OnPostLoad() override;

private:
    static WaitMessage* GetScreen();
    // The box Show shows: each edition finds it its own way (ErrorMessage_waitShow.cpp).
    static WaitMessage* ScreenToShow();

    NewButton* m_btnCancel = nullptr;
    NewTextLabel* m_lblErrorMessage = nullptr;
    std::vector<Handler> m_cancelHandlers;
};

// A plain screen shown for a while; its section's "duration" (seconds, 1 when absent).
class TransientScreen : public NewUIScreen {
public:
    explicit TransientScreen(const char* name) : NewUIScreen(name) {}
    void OnLoad(LuaConfig& config) override;
    float GetDuration() const { return m_duration; }

private:
    float m_duration = 1.0f;
};

}  // namespace UI
