// The legacy program's message boxes. "ErrorMessage": one dialog with a title and subtitle, the
// message, an accept button (narrow beside a more-information button, else wide), a
// more-information part and a do-not-show-again box; its optional parts are attached to its
// frames only while the message's flags ask for them, and the dialog is centred in the 800 x 600
// interface space. Messages that arrive while it is open wait in arrival order. It is found by its
// screen name, or loaded from its description; without either the text goes to the log as a
// warning. The wait box is both
// editions' (ErrorMessage_wait.h). Game thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Source/Engine/Menus/ErrorMessage_flags.h"
#include "Source/Engine/Menus/ErrorMessage_wait.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// The loaded screen of the name, else the one that "data:UI\\NewUI\\<name>.lua" makes as a screen of
// the type (loaded at once); null without a started interface or without the file, so that a
// missing description leaves no empty screen behind.
NewUIScreen* FindOrLoadScreen(const char* name, const char* type);

class ErrorMessage : public NewUIScreen, public ErrorMessageFlags {
public:
    explicit ErrorMessage(const char* name);
    ~ErrorMessage() override;

    // Shows the message, or queues it while another is on show; `key` (may be null) names the
    // message for the do-not-show-again choice.
    static void Show(const wchar_t* text, unsigned int flags, const char* key);
    // The interface string table's text of `id` (its key the id); without one the id itself, with
    // the accept button only.
    static void ShowFromStringTable(const char* id, unsigned int flags);
    static ErrorMessage* GetScreen();

    // Lays the dialog out for the flags, with the more-information part open or not.
    void SetState(unsigned int flags, bool open);
    void ConnectOnAccept(Handler handler);
    void DisconnectSlots();
    // The more-information part's own elements: attached to it, taken out again (not deleted), or
    // found by name among them (null when none is).
    void AddMoreInfo(InterfaceElement* element);
    void RemoveMoreInfo(InterfaceElement* element);
    InterfaceElement* GetMoreInfoChild(const char* name);
    // The accept handlers with the dialog's root, then the dialog closes.
    void Accept();
    void ShowNextMessage();
    static void OnAcceptClicked(InterfaceElement* button);
    static void OnMoreInfoClicked(InterfaceElement* button);

    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    unsigned int GetFlags() const;
    bool GetMoreInfoState() const;
    const std::string& GetKey() const;
    size_t QueuedCount() const;

private:
    struct Parts;
    // Stores the do-not-show-again choice under the message's key when the box is ticked.
    void SetProfile();

    std::unique_ptr<Parts> m_parts;
};

}  // namespace UI
