// The front end's message boxes: the modal message box with its buttons, its queue and its "do not
// show again" tick kept in the current profile; the wait box with an optional cancel button; and a
// plain screen class for short-lived screens. Each box is loaded once with the interface's screens
// under its own screen name ("ErrorMessage", "WaitMessage") and found by that name when used.
//
// Texts come localised from the callers. Game thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Source/Engine/Menus/ErrorMessage_flags.h"
#include "Source/Engine/Menus/ErrorMessage_wait.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class InterfaceElement;
class NewButton;
class NewTextLabel;
class NXWindow;

class ErrorMessage : public NewUIScreen, public ErrorMessageFlags {
public:
    explicit ErrorMessage(const char* name);

    // Shows the message, or queues it while another is on show. `name` is the "do not show again"
    // id (may be null); `title` replaces the title chosen by the flags (may be null). Without the
    // screen the text is traced instead.
    static void Show(const wchar_t* text, unsigned int flags, const char* name, const wchar_t* title);
    // The interface string of that id with the id as its name; an id the table lacks shows the id
    // itself (flags 3).
    static void ShowFromStringTable(const char* id, unsigned int flags);
    static ErrorMessage* GetScreen();

    // Accept handlers stay connected across messages until DisconnectSlots.
    void ConnectOnAccept(Handler handler) { m_acceptHandlers.push_back(handler); }
    void DisconnectSlots() { m_acceptHandlers.clear(); }
    void AddMoreInfo(InterfaceElement* element);
    void RemoveMoreInfo(InterfaceElement* element);
    InterfaceElement* GetMoreInfoChild(const char* name);

    void Accept();
    void SetProfile();
    void ShowNextMessage();
    void SetState(unsigned int flags, bool moreInfo);

    static void OnAcceptClicked(InterfaceElement* button);
    static void OnMoreInfoClicked(InterfaceElement* button);

    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnActivate(bool active) override;

    unsigned int GetFlags() const { return m_flags; }
    bool GetMoreInfoState() const { return m_moreInfo; }
    const std::string& GetMessageName() const { return m_messageName; }
    size_t QueuedCount() const { return m_queue.size(); }

private:
    struct Pending {
        std::string name;
        unsigned int flags = 0;
        std::wstring text;
    };
    // Shows or hides an element found after loading (a missing one is left alone).
    static void ShowElement(InterfaceElement* element, bool show);

    InterfaceElement* m_frmDialogRoot = nullptr;
    NewButton* m_btnAccept = nullptr;
    NewButton* m_btnAcceptWide = nullptr;
    NewButton* m_btnMoreInfo = nullptr;
    NXWindow* m_frmDialogWindow = nullptr;
    NewTextLabel* m_lblErrorMessage = nullptr;
    NewButton* m_chkDontShowAgain = nullptr;
    InterfaceElement* m_frmBorderRoot = nullptr;
    InterfaceElement* m_frmMessageLabel = nullptr;
    InterfaceElement* m_frmDontShowAgain = nullptr;
    InterfaceElement* m_frmMoreInfoRoot = nullptr;
    InterfaceElement* m_frmMoreInfo = nullptr;

    std::vector<Handler> m_acceptHandlers;
    std::wstring m_defaultTitle;
    std::wstring m_warningTitle;
    unsigned int m_flags = 0;
    bool m_moreInfo = false;
    std::string m_messageName;
    std::deque<Pending> m_queue;
};

}  // namespace UI
