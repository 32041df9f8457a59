// The wait box's showing, each edition's own: this edition's finds the loaded screen alone.
#include "Source/Engine/Menus/ErrorMessage_wait.h"

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

NewUIScreenManager* WaitBoxScreens()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() ? screens : nullptr;
}

}  // namespace

void WaitMessage::Show(const wchar_t* text, bool showCancel)
{
    WaitMessage* box = GetScreen();
    if (box == nullptr) {
        dbWarningfAux(0, "WaitMessage screen does not exist in screen manager. Using dbWarning instead. Error:%ls",
                      text != nullptr ? text : L"");
        return;
    }
    if (box->m_btnCancel != nullptr)
        box->m_btnCancel->SetVisible(showCancel);
    if (box->m_lblErrorMessage != nullptr)
        box->m_lblErrorMessage->SetText(text != nullptr ? text : L"", true);
    WaitBoxScreens()->ActivateScreen(box, ST_Add);
}

}  // namespace UI
