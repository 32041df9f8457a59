// The wait box's showing: the loaded screen, else the one its description in the interface's
// folder makes; without either the text goes to the log as a warning.
#include "Source/Engine/Menus/ErrorMessage.h"

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

void WaitMessage::Show(const wchar_t* text, bool showCancel)
{
    auto* box = dynamic_cast<WaitMessage*>(FindOrLoadScreen("WaitMessage", "WaitMessage"));
    if (box == nullptr) {
        dbWarningfAux(0, "WaitMessage screen does not exist in screen manager. Using dbWarning instead. Error:%ls",
                      text != nullptr ? text : L"");
        return;
    }
    if (box->m_btnCancel != nullptr)
        box->m_btnCancel->SetVisible(showCancel);
    if (box->m_lblErrorMessage != nullptr)
        box->m_lblErrorMessage->SetText(text != nullptr ? text : L"", true);
    NewUIScreenManager::Existing()->ActivateScreen(box, ePopup);
}

}  // namespace UI
