/*
 * Runs one shared message box through its whole life. Show fills and activates it, or queues the
 * message while the box is active; Accept runs the connected handlers and deactivates it;
 * ShowNextMessage sends the oldest waiting message back through Show. SetState turns flags into
 * visible parts, both for a new message and when the more-information panel is toggled. The
 * element pointers are looked up by name in OnPostLoad and may stay null, so they are tested
 * before use. The wait box wires its cancel button in the same way.
 */
#include "Source/Engine/Menus/ErrorMessage.h"

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TemplateControls.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Gives null both when there is no manager and when it is not yet created, so callers need a
// single test.
NewUIScreenManager* Screens()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() ? screens : nullptr;
}

}  // namespace

// ---- the message box ----

ErrorMessage::ErrorMessage(const char* name) : NewUIScreen(name) {}

ErrorMessage* ErrorMessage::GetScreen()
{
    // Null also when the screen found under that name is of another type; Show then traces its
    // text.
    NewUIScreenManager* screens = Screens();
    return screens != nullptr ? dynamic_cast<ErrorMessage*>(screens->FindScreen("ErrorMessage", true)) : nullptr;
}

void ErrorMessage::ShowElement(InterfaceElement* element, bool show)
{
    if (element != nullptr)
        element->SetVisible(show);
}

void ErrorMessage::OnLoad(LuaConfig& config)
{
    std::string id;
    if (config.GetString("warningTitle", id)) {
        // Without the setting, or if the conversion writes nothing, the warning title is empty.
        wchar_t text[351] = L"";
        Localizer::ConvertLocIDToLocalized(id.c_str(), text, 351);
        m_warningTitle = text;
    }
}

void ErrorMessage::OnPostLoad()
{
    m_frmDialogRoot = FindNamedElement("m_frmDialogRoot");
    m_btnAccept = dynamic_cast<NewButton*>(FindNamedElement("m_btnAccept"));
    m_btnAcceptWide = dynamic_cast<NewButton*>(FindNamedElement("m_btnAcceptWide"));
    m_btnMoreInfo = dynamic_cast<NewButton*>(FindNamedElement("m_btnMoreInfo"));
    m_frmDialogWindow = dynamic_cast<NXWindow*>(FindNamedElement("m_frmDialogWindow"));
    m_lblErrorMessage = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblErrorMessage"));
    m_chkDontShowAgain = dynamic_cast<NewButton*>(FindNamedElement("m_chkDontShowAgain"));
    m_frmBorderRoot = FindNamedElement("m_frmBorderRoot");
    m_frmMessageLabel = FindNamedElement("m_frmMessageLabel");
    m_frmDontShowAgain = FindNamedElement("m_frmDontShowAgain");
    m_frmMoreInfoRoot = FindNamedElement("m_frmMoreInfoRoot");
    m_frmMoreInfo = FindNamedElement("m_frmMoreInfo");
    // Kept now, before any message changes the window's title, so that SetState can restore it
    // later.
    if (m_frmDialogWindow != nullptr && m_frmDialogWindow->GetTitleText() != nullptr)
        m_defaultTitle = m_frmDialogWindow->GetTitleText();
    // Both accept buttons share one handler, since SetState shows at most one of them. The
    // Contains test keeps a repeated load from connecting it twice.
    for (NewButton* button : {m_btnAccept, m_btnAcceptWide}) {
        if (button != nullptr && !button->m_clickSignal.Contains(&ErrorMessage::OnAcceptClicked))
            button->m_clickSignal.Connect(&ErrorMessage::OnAcceptClicked);
    }
    // Connected twice, one click would toggle the panel open and shut again.
    if (m_btnMoreInfo != nullptr && !m_btnMoreInfo->m_clickSignal.Contains(&ErrorMessage::OnMoreInfoClicked))
        m_btnMoreInfo->m_clickSignal.Connect(&ErrorMessage::OnMoreInfoClicked);
}

void ErrorMessage::OnActivate(bool active)
{
    // The more-information button draws the eye to itself, five times.
    if (active && (m_flags & BTN_MoreInfo) && m_btnMoreInfo != nullptr && m_btnMoreInfo->m_flashCount == 0)
        m_btnMoreInfo->StartFlash(5);
}

void ErrorMessage::Show(const wchar_t* text, unsigned int flags, const char* name, const wchar_t* title)
{
    // 1.
    ErrorMessage* box = GetScreen();
    if (box == nullptr) {
        dbWarningfAux(0, "ErrorMessage screen does not exist in screen manager. Using dbWarning instead. Error:%ls",
                      text != nullptr ? text : L"");
        return;
    }
    // 2. One message at a time: the others wait their turn. (The screen's own flag: an
    // activation made this frame counts before the manager's next flush.)
    NewUIScreenManager* screens = Screens();
    if (box->IsActive()) {
        // Name and text are copied, as the caller's pointers need not outlive this call. An empty
        // name stands for none.
        box->m_queue.push_back(Pending{name != nullptr ? name : "", flags, text != nullptr ? text : L""});
        return;
    }
    // 3.
    box->m_moreInfo = false;
    // Cleared so that the name of the previous message does not linger while a suppressed one is
    // being accepted.
    box->m_messageName.clear();
    box->SetState(flags, false);
    // 4. A message the player asked not to see again is accepted unseen.
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    if (name != nullptr && profile != nullptr && !profile->ShouldShowErrorMessageAgain(name)) {
        // The accept handlers still run, so a caller waiting for the answer gets it. The next
        // message then goes through Show in turn, which passes over a run of suppressed messages
        // until one is shown or the queue is empty.
        box->Accept();
        box->ShowNextMessage();
        return;
    }
    // 5.
    if (box->Root() != nullptr)
        box->Root()->SetEnabled(true);
    box->m_messageName = name != nullptr ? name : "";
    // Must follow SetState, which writes the title chosen by the flags and would overwrite this
    // one.
    if (title != nullptr && box->m_frmDialogWindow != nullptr)
        box->m_frmDialogWindow->SetTitleText(title, true);
    if (box->m_lblErrorMessage != nullptr)
        box->m_lblErrorMessage->SetText(text != nullptr ? text : L"", true);
    // `screens` needs no test: the box was found through the same manager, so it exists.
    screens->ActivateScreen(box, ST_Add);
}

void ErrorMessage::ShowFromStringTable(const char* id, unsigned int flags)
{
    if (id == nullptr)
        return;
    std::wstring text;
    if (StringTable::i() != nullptr && StringTable::i()->GetString(id, text)) {
        // The id doubles as the "do not show again" name, so each string is remembered separately.
        Show(text.c_str(), flags, id, nullptr);
        return;
    }
    // The fallback drops the caller's flags and passes no name, so it cannot be suppressed by the
    // profile.
    Show(Localizer::String2LocString(id).c_str(), BTN_Accept | BTN_Text, nullptr, nullptr);
}

void ErrorMessage::AddMoreInfo(InterfaceElement* element)
{
    // Elements go into m_frmMoreInfo, while SetState shows and hides m_frmMoreInfoRoot. If the
    // panel is missing, the element is not attached.
    if (element != nullptr && m_frmMoreInfo != nullptr)
        m_frmMoreInfo->AddChildR(element);
}

void ErrorMessage::RemoveMoreInfo(InterfaceElement* element)
{
    if (element != nullptr && m_frmMoreInfo != nullptr)
        m_frmMoreInfo->RemoveChildR(element);
}

InterfaceElement* ErrorMessage::GetMoreInfoChild(const char* name)
{
    return m_frmMoreInfo != nullptr && name != nullptr ? m_frmMoreInfo->FindNamedElement(name) : nullptr;
}

// Stores the flags, then sets every part to shown or hidden, so nothing remains from the previous
// message. BTN_Accept | BTN_Text, for example, gives the text and the wide button; adding
// BTN_MoreInfo swaps the wide button for the narrow pair.
void ErrorMessage::SetState(unsigned int flags, bool moreInfo)
{
    m_flags = flags;
    m_moreInfo = moreInfo;
    // 1. The title.
    if (m_frmDialogWindow != nullptr)
        m_frmDialogWindow->SetTitleText((flags & BTN_WarningTitle) ? m_warningTitle.c_str() : m_defaultTitle.c_str(), true);
    // 2. The text.
    ShowElement(m_frmMessageLabel, (flags & (BTN_DontShowAgain | BTN_Text)) != 0);
    ShowElement(m_lblErrorMessage, (flags & BTN_Text) != 0);
    // 3. The more-information panel.
    ShowElement(m_frmMoreInfoRoot, moreInfo);
    // 4. The tick box, never ticked when it comes.
    if (flags & BTN_DontShowAgain) {
        if (m_chkDontShowAgain != nullptr)
            m_chkDontShowAgain->SetPressed(false);
        ShowElement(m_frmDontShowAgain, true);
    } else {
        ShowElement(m_frmDontShowAgain, false);
    }
    // 5. A lone accept button is the wide one; with more information, two narrow ones.
    if ((flags & BTN_Accept) && (flags & BTN_MoreInfo)) {
        ShowElement(m_btnAccept, true);
        // With no panel to open, the button stays hidden although the flag asks for it.
        ShowElement(m_btnMoreInfo, m_frmMoreInfo != nullptr);
        ShowElement(m_btnAcceptWide, false);
    } else {
        ShowElement(m_btnAccept, false);
        ShowElement(m_btnAcceptWide, (flags & BTN_Accept) != 0);
        ShowElement(m_btnMoreInfo, (flags & BTN_MoreInfo) != 0);
    }
}

void ErrorMessage::SetProfile()
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    // The choice is stored only if this message offered the tick box, the player ticked it and
    // there is a profile to keep it.
    if (!(m_flags & BTN_DontShowAgain) || m_chkDontShowAgain == nullptr || !m_chkDontShowAgain->IsPressed() ||
        profile == nullptr)
        return;
    if (m_messageName.empty())
        dbWarningfAux(0, "do not show again has not been hooked up properly for this dialog.  you must give your "
                         "message a name");
    profile->DontShowErrorMessageAgain(m_messageName.c_str());
}

void ErrorMessage::Accept()
{
    // A handler may connect or disconnect others: it runs over a copy.
    const std::vector<Handler> handlers = m_acceptHandlers;
    for (Handler handler : handlers)
        handler(Root());
    // Deactivated after the handlers: while the box is still active, a Show made by one of them
    // joins the queue instead of replacing the current message.
    if (NewUIScreenManager* screens = Screens())
        screens->DeactivateScreen(this);
}

void ErrorMessage::ShowNextMessage()
{
    if (m_queue.empty())
        return;
    // Copied before the pop, which destroys the queued entry; Show is given pointers into this
    // copy.
    const Pending next = m_queue.front();
    m_queue.pop_front();
    Show(next.text.c_str(), next.flags, next.name.empty() ? nullptr : next.name.c_str(), nullptr);
}

void ErrorMessage::OnMoreInfoClicked(InterfaceElement* button)
{
    // The handler is static and reaches its box through the clicked button's screen.
    auto* box = button != nullptr ? dynamic_cast<ErrorMessage*>(button->GetScreen()) : nullptr;
    if (box == nullptr)
        return;
    // Same flags, opposite panel state: only the panel's visibility is meant to change.
    box->SetState(box->m_flags, !box->m_moreInfo);
    if (box->m_btnMoreInfo != nullptr) {
        // The player has found the button, so it need not draw attention any longer.
        box->m_btnMoreInfo->StopFlash();
        box->m_btnMoreInfo->m_flashOn = false;
    }
}

// ---- the wait box ----

void WaitMessage::OnPostLoad()
{
    m_btnCancel = dynamic_cast<NewButton*>(FindNamedElement("m_btnCancel"));
    m_lblErrorMessage = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblErrorMessage"));
    // The cancel button is optional; a wait box without it still loads.
    if (m_btnCancel != nullptr && !m_btnCancel->m_clickSignal.Contains(&WaitMessage::OnCancelClicked))
        m_btnCancel->m_clickSignal.Connect(&WaitMessage::OnCancelClicked);
}

// ---- short-lived screens ----

void TransientScreen::OnLoad(LuaConfig& config) { config.GetFloat("duration", m_duration, 1.0f); }

}  // namespace UI
