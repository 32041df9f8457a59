/*
 * Shows, changes and hides one shared wait box through static calls that look it up by screen name
 * each time, so callers hold no pointer to it. Handlers added with ConnectOnCancel are stored in
 * the box itself, run on a cancel click and stay connected until DisconnectSlots. While the box
 * cannot be found, Show and Hide log a warning and the other calls do nothing.
 */
#include "Source/Engine/Menus/ErrorMessage_wait.h"

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

NewUIScreenManager* WaitScreens()
{
    // A manager that has not been created yet counts as none, so an early call behaves as if the
    // box were missing.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() ? screens : nullptr;
}

}  // namespace

WaitMessage::WaitMessage(const char* name) : NewUIScreen(name) {}

WaitMessage* WaitMessage::GetScreen()
{
    NewUIScreenManager* screens = WaitScreens();
    return screens != nullptr ? dynamic_cast<WaitMessage*>(screens->FindScreen("WaitMessage", false)) : nullptr;
}

void WaitMessage::Show(const wchar_t* text, bool showCancel)
{
    WaitMessage* box = ScreenToShow();
    if (box == nullptr) {
        dbWarningfAux(0, "WaitMessage screen does not exist in screen manager. Using dbWarning instead. Error:%ls",
                      text != nullptr ? text : L"");
        return;
    }
    if (box->m_btnCancel != nullptr)
        box->m_btnCancel->SetVisible(showCancel);
    if (box->m_lblErrorMessage != nullptr)
        box->m_lblErrorMessage->SetText(text != nullptr ? text : L"", true);
    // WaitScreens() cannot be null here, because the box was just found through it.
    WaitScreens()->ActivateScreen(box, ST_Add);
}

void WaitMessage::Hide()
{
    WaitMessage* box = GetScreen();
    if (box == nullptr) {
        dbWarningfAux(0, "WaitMessage screen does not exist in screen manager. Using dbWarning instead");
        return;
    }
    WaitScreens()->DeactivateScreen(box);
}

void WaitMessage::SetMessage(const wchar_t* text)
{
    WaitMessage* box = GetScreen();
    if (box != nullptr && box->m_lblErrorMessage != nullptr)
        box->m_lblErrorMessage->SetText(text != nullptr ? text : L"", true);
}

void WaitMessage::ConnectOnCancel(Handler handler)
{
    if (WaitMessage* box = GetScreen())
        box->m_cancelHandlers.push_back(handler);
}

void WaitMessage::DisconnectSlots()
{
    if (WaitMessage* box = GetScreen())
        box->m_cancelHandlers.clear();
}

void WaitMessage::OnCancelClicked(InterfaceElement* button)
{
    auto* box = button != nullptr ? dynamic_cast<WaitMessage*>(button->GetScreen()) : nullptr;
    if (box == nullptr)
        return;
    // A copy, so a handler may call ConnectOnCancel or DisconnectSlots without disturbing this
    // loop.
    const std::vector<Handler> handlers = box->m_cancelHandlers;
    for (Handler handler : handlers)
        handler(box->Root());
    if (NewUIScreenManager* screens = WaitScreens())
        screens->DeactivateScreen(box);
}

}  // namespace UI
