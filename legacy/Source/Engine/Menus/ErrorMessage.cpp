/*
 * Runs the one shared message dialog, loading its screen on first use and rearranging its parts
 * for each message according to flag bits. Show either opens the dialog, queues the text while
 * another message is open, or accepts it unseen when the player's profile has silenced its key.
 * SetState does the layout by unlinking the optional parts and hanging back those the flags ask
 * for. Accept runs the connected handlers and closes the screen, after which ShowNextMessage takes
 * the next entry from the queue. The flags, key and queue live in Parts and are shared by all
 * these steps.
 */
#include "Source/Engine/Menus/ErrorMessage.h"

#include <algorithm>
#include <deque>

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/FileIO/FilePath.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// A manager that exists but has not been created yet counts as none, so callers have a single null
// test to make.
NewUIScreenManager* MessageScreens()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() ? screens : nullptr;
}

// A message the player asked not to see again, by its key, in the current profile; without a
// profile every message shows.
bool ShouldShowAgain(const std::string& key)
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    return profile == nullptr || profile->ShouldShowErrorMessageAgain(key.c_str());
}

void DontShowAgain(const std::string& key)
{
    // Without a current profile the choice has nowhere to be kept and is dropped.
    if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile())
        profile->DontShowErrorMessageAgain(key.c_str());
}

// Reads a localisation id from the config and returns its text, or an empty text when the field is
// missing. The buffer takes 350 characters and the terminator.
std::wstring Localised(LuaConfig& config, const char* field)
{
    std::string id;
    if (!config.GetString(field, id))
        return L"";
    wchar_t text[351] = L"";
    Localizer::ConvertLocIDToLocalized(id.c_str(), text, 351);
    return text;
}

// Unlinks the children without deleting them, which SetState relies on to hang the same parts
// back. It walks a copy of the child list because each removal changes the frame's own.
void Detach(InterfaceElement* frame)
{
    if (frame == nullptr)
        return;
    const std::vector<InterfaceElement*> children = frame->GetChildren();
    for (InterfaceElement* child : children)
        frame->RemoveChildR(child);
}

// Either side may be null, so a layout that lacks an optional part just shows without it.
void Attach(InterfaceElement* frame, InterfaceElement* child)
{
    if (frame != nullptr && child != nullptr)
        frame->AddChildR(child);
}

void MoveToX(InterfaceElement* element, int x)
{
    if (element != nullptr)
        element->Move(x, element->GetPosition().y);
}

}  // namespace

// The dialog's elements and state. The optional parts are owned here: while the flags leave them
// out they hang in no tree, and the screen's tree would not delete them.
struct ErrorMessage::Parts {
    InterfaceElement* frmDialogRoot = nullptr;
    NewButton* btnAccept = nullptr;
    NewButton* btnAcceptWide = nullptr;
    NewButton* btnMoreInfo = nullptr;
    NewTextLabel* lblTitle = nullptr;
    NewTextLabel* lblSubTitle = nullptr;
    NewTextLabel* lblErrorMessage = nullptr;
    NewButton* chkDontShowAgain = nullptr;
    InterfaceElement* frmBorderRoot = nullptr;
    InterfaceElement* frmMessageLabel = nullptr;
    InterfaceElement* frmDontShowAgain = nullptr;
    InterfaceElement* frmMoreInfoRoot = nullptr;
    InterfaceElement* frmMoreInfo = nullptr;
    InterfaceElement* frmButtons = nullptr;

    // The normal titles are read from the labels in OnPostLoad and the warning ones from the
    // config in OnLoad; SetState switches between the two pairs.
    std::wstring title, subTitle, warningTitle, warningSubTitle;
    unsigned int flags = 0;
    bool moreInfo = false;
    // Horizontal places of the buttons: with both shown, accept goes to jRight and more-info to
    // jLeft; more-info alone goes to jCenter.
    int jRight = 0, jCenter = 0, jLeft = 0;
    // Name under which the profile remembers a silenced message; empty when the message on show
    // has none.
    std::string key;
    struct Waiting {
        std::string key;
        std::wstring text;
        unsigned int flags = 0;
    };
    // Messages that arrived while the dialog was open, oldest first. Each keeps its own copy of
    // key and text, since the caller's pointers may not outlive the call.
    std::deque<Waiting> queue;
    std::vector<Handler> acceptHandlers;
};

ErrorMessage::ErrorMessage(const char* name) : NewUIScreen(name), m_parts(std::make_unique<Parts>()) {}

ErrorMessage::~ErrorMessage()
{
    // The frames are emptied first, so that deleting a frame below does not meet an optional part
    // still hanging in it.
    Parts& p = *m_parts;
    for (InterfaceElement* frame : {p.frmBorderRoot, p.frmMessageLabel, p.frmButtons})
        Detach(frame);
    // Each optional part once, out of whatever parent it still has.
    std::vector<InterfaceElement*> owned;
    // An element found under two names must enter the list once, or it would be deleted twice.
    for (InterfaceElement* part : {p.frmMessageLabel, p.frmMoreInfoRoot, p.frmButtons, p.frmDontShowAgain,
                                   static_cast<InterfaceElement*>(p.lblErrorMessage), static_cast<InterfaceElement*>(p.btnAccept),
                                   static_cast<InterfaceElement*>(p.btnAcceptWide), static_cast<InterfaceElement*>(p.btnMoreInfo)})
        if (part != nullptr && std::find(owned.begin(), owned.end(), part) == owned.end())
            owned.push_back(part);
    // Unlinking is finished for the whole list before the first delete, so no part is asked for a
    // parent that has already gone.
    for (InterfaceElement* part : owned)
        if (InterfaceElement* parent = part->GetParent())
            parent->RemoveChildR(part);
    for (InterfaceElement* part : owned)
        delete part;
}

// Looks for the dialog without loading it, unlike Show; null means that it is not there yet or
// that no screen manager is ready.
ErrorMessage* ErrorMessage::GetScreen()
{
    NewUIScreenManager* screens = MessageScreens();
    return screens != nullptr ? dynamic_cast<ErrorMessage*>(screens->FindScreen("ErrorMessage", false)) : nullptr;
}

void ErrorMessage::OnLoad(LuaConfig& config)
{
    config.GetInt("jRight", m_parts->jRight, 0);
    config.GetInt("jCenter", m_parts->jCenter, 0);
    config.GetInt("jLeft", m_parts->jLeft, 0);
    m_parts->warningTitle = Localised(config, "warningTitle");
    m_parts->warningSubTitle = Localised(config, "warningSubTitle");
}

void ErrorMessage::OnPostLoad()
{
    // The parts are looked up by name and kept here, while the loaded tree is still whole; once
    // SetState has unlinked some of them, a search from the screen would miss them.
    Parts& p = *m_parts;
    p.frmDialogRoot = FindNamedElement("m_frmDialogRoot");
    p.btnAccept = dynamic_cast<NewButton*>(FindNamedElement("m_btnAccept"));
    p.btnAcceptWide = dynamic_cast<NewButton*>(FindNamedElement("m_btnAcceptWide"));
    p.btnMoreInfo = dynamic_cast<NewButton*>(FindNamedElement("m_btnMoreInfo"));
    p.lblTitle = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblTitle"));
    p.lblSubTitle = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblSubTitle"));
    p.lblErrorMessage = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblErrorMessage"));
    p.chkDontShowAgain = dynamic_cast<NewButton*>(FindNamedElement("m_chkDontShowAgain"));
    p.frmBorderRoot = FindNamedElement("m_frmBorderRoot");
    p.frmMessageLabel = FindNamedElement("m_frmMessageLabel");
    p.frmDontShowAgain = FindNamedElement("m_frmDontShowAgain");
    p.frmMoreInfoRoot = FindNamedElement("m_frmMoreInfoRoot");
    p.frmMoreInfo = FindNamedElement("m_frmMoreInfo");
    p.frmButtons = FindNamedElement("m_frmButtons");
    // The layout's own titles are saved now because SetState overwrites the labels, and a normal
    // message after a warning needs them back.
    if (p.lblTitle != nullptr)
        p.title = p.lblTitle->Text().GetText();
    if (p.lblSubTitle != nullptr)
        p.subTitle = p.lblSubTitle->Text().GetText();
    // Both accept buttons share one handler, since SetState shows one or the other depending on
    // whether more-info stands beside it.
    for (NewButton* button : {p.btnAccept, p.btnAcceptWide})
        if (button != nullptr)
            button->m_buttonClickedCallbacks.push_back(&ErrorMessage::OnAcceptClicked);
    if (p.btnMoreInfo != nullptr)
        p.btnMoreInfo->m_buttonClickedCallbacks.push_back(&ErrorMessage::OnMoreInfoClicked);
}

// Returns the screen already loaded under the name, or else loads it from its layout file:
// "ErrorMessage" gives data:UI\NewUI\ErrorMessage.lua. Null comes back when there is no ready
// manager, no such file, or the load fails.
NewUIScreen* FindOrLoadScreen(const char* name, const char* type)
{
    NewUIScreenManager* screens = MessageScreens();
    if (screens == nullptr)
        return nullptr;
    if (NewUIScreen* screen = screens->FindScreen(name, false))
        return screen;
    const std::string file = std::string("data:UI\\NewUI\\") + name + ".lua";
    if (!FilePath::FileExists(file.c_str()))
        return nullptr;
    NewUIScreen* screen = screens->LoadScreen(file.c_str(), name, type, true);
    // A load made from within a flush must not start another one inside it.
    if (screen != nullptr && !screens->IsFlushing())
        screens->Flush();
    return screen;
}

void ErrorMessage::ShowFromStringTable(const char* id, unsigned int flags)
{
    if (id == nullptr)
        return;
    std::wstring text;
    if (StringTable::i() != nullptr && StringTable::i()->GetString(id, text)) {
        // The id doubles as the message's key, so a text from the table can be silenced through
        // the profile.
        Show(text.c_str(), flags, id);
        return;
    }
    // Without a table entry the id itself becomes the text. The caller's flags are replaced by a
    // plain text with an accept button, and no key is given, so this form cannot be silenced.
    Show(Localizer::String2LocString(id).c_str(), BTN_Accept | BTN_Text, nullptr);
}

void ErrorMessage::Show(const wchar_t* text, unsigned int flags, const char* key)
{
    auto* box = dynamic_cast<ErrorMessage*>(FindOrLoadScreen("ErrorMessage", "ErrorMessage"));
    // With no dialog to open, the text goes to the debug warning; nothing is queued and no accept
    // handler runs.
    if (box == nullptr) {
        dbWarningfAux(0, "ErrorMessage screen does not exist in screen manager. Using dbWarning instead. Error:%ls",
                      text != nullptr ? text : L"");
        return;
    }
    Parts& p = *box->m_parts;
    // The dialog is open: the message waits, and the one on show keeps its layout and key (its
    // do-not-show-again choice would be lost with them).
    if (box->IsActive()) {
        p.queue.push_back(Parts::Waiting{key != nullptr ? key : "", text != nullptr ? text : L"", flags});
        return;
    }
    // The previous key is cleared before anything else, so a message accepted unseen does not run
    // its handlers under the key of the one before. SetState comes before that test too, so
    // GetFlags already answers for the new message.
    p.moreInfo = false;
    p.key.clear();
    box->SetState(flags, false);
    const std::string name = key != nullptr ? key : "";
    if (!name.empty() && !ShouldShowAgain(name)) {
        // The player chose not to see it again: accepted unseen.
        box->Accept();
        // Show and ShowNextMessage call each other until a message opens or the queue is empty.
        // With a silenced A and then B waiting, A is accepted unseen and B opens.
        box->ShowNextMessage();
        return;
    }
    if (box->Root() != nullptr)
        box->Root()->SetEnabled(true);
    p.key = name;
    if (p.lblErrorMessage != nullptr)
        p.lblErrorMessage->SetText(text != nullptr ? text : L"", true);
    MessageScreens()->ActivateScreen(box, ePopup);
}

// Rebuilds the dialog from nothing for the given flags, so the result does not depend on the
// previous layout. Show calls it for a new message and OnMoreInfoClicked to open or fold the
// details. The contents of frmMoreInfo are left in place, so elements from AddMoreInfo survive a
// rebuild.
void ErrorMessage::SetState(unsigned int flags, bool open)
{
    Parts& p = *m_parts;
    p.flags = flags;
    p.moreInfo = open;
    for (InterfaceElement* frame : {p.frmBorderRoot, p.frmMessageLabel, p.frmButtons})
        Detach(frame);
    const bool warning = (flags & BTN_WarningTitle) != 0;
    if (p.lblTitle != nullptr)
        p.lblTitle->SetText((warning ? p.warningTitle : p.title).c_str(), true);
    if (p.lblSubTitle != nullptr)
        p.lblSubTitle->SetText((warning ? p.warningSubTitle : p.subTitle).c_str(), true);
    // The message frame holds both the text and the do-not-show-again part, so either flag brings
    // it in.
    if (flags & (BTN_Text | BTN_DontShowAgain)) {
        Attach(p.frmBorderRoot, p.frmMessageLabel);
        if (flags & BTN_Text)
            Attach(p.frmMessageLabel, p.lblErrorMessage);
        if (flags & BTN_DontShowAgain) {
            Attach(p.frmMessageLabel, p.frmDontShowAgain);
            if (p.chkDontShowAgain != nullptr)
                p.chkDontShowAgain->SetPressed(false);
        }
    }
    if (open)
        Attach(p.frmBorderRoot, p.frmMoreInfoRoot);
    const bool accept = (flags & BTN_Accept) != 0;
    const bool more = (flags & BTN_MoreInfo) != 0;
    if (accept || more) {
        Attach(p.frmBorderRoot, p.frmButtons);
        // Three layouts: both buttons side by side, the wide accept button alone, or more-info
        // alone in the centre. With neither flag the button frame stays out.
        if (accept && more) {
            MoveToX(p.btnAccept, p.jRight);
            MoveToX(p.btnMoreInfo, p.jLeft);
            Attach(p.frmButtons, p.btnAccept);
            Attach(p.frmButtons, p.btnMoreInfo);
        } else if (accept) {
            Attach(p.frmButtons, p.btnAcceptWide);
        } else {
            MoveToX(p.btnMoreInfo, p.jCenter);
            Attach(p.frmButtons, p.btnMoreInfo);
        }
    }
    if (p.frmDialogRoot != nullptr) {
        // Centres the dialog in an 800 by 600 space: a 400 by 300 box goes to (200, 150). An odd
        // remainder is cut, so a width of 401 gives 199.
        const Rect_i box = p.frmDialogRoot->GetDimensions();
        p.frmDialogRoot->Move(static_cast<int>((800 - box.width) * 0.5f), static_cast<int>((600 - box.height) * 0.5f));
    }
}

// Handlers belong to the dialog, not to one message: Accept leaves them connected, and one
// connected twice runs twice. DisconnectSlots drops them all at once.
void ErrorMessage::ConnectOnAccept(Handler handler) { m_parts->acceptHandlers.push_back(handler); }
void ErrorMessage::DisconnectSlots() { m_parts->acceptHandlers.clear(); }

void ErrorMessage::AddMoreInfo(InterfaceElement* element) { Attach(m_parts->frmMoreInfo, element); }

void ErrorMessage::RemoveMoreInfo(InterfaceElement* element)
{
    if (element != nullptr && m_parts->frmMoreInfo != nullptr)
        m_parts->frmMoreInfo->RemoveChildR(element);
}

InterfaceElement* ErrorMessage::GetMoreInfoChild(const char* name)
{
    InterfaceElement* part = m_parts->frmMoreInfo;
    return part != nullptr && name != nullptr ? part->FindNamedElement(name) : nullptr;
}

// Stores the player's choice for the message on show, provided the box was offered and is ticked.
// It reads the flags, the box and the key, so it has to run before another Show replaces them.
void ErrorMessage::SetProfile()
{
    const Parts& p = *m_parts;
    if (!(p.flags & BTN_DontShowAgain) || p.chkDontShowAgain == nullptr || !p.chkDontShowAgain->IsPressed())
        return;
    // A message that offers the box needs a key, or there is no name to remember the choice by.
    if (p.key.empty()) {
        dbWarningfAux(0, "do not show again has not been hooked up properly for this dialog.  you must give your "
                         "message a name");
        return;
    }
    DontShowAgain(p.key);
}

void ErrorMessage::Accept()
{
    // A handler may connect or disconnect others: it runs over a copy.
    const std::vector<Handler> handlers = m_parts->acceptHandlers;
    // Handlers run before the screen is deactivated, so a Show made from one while the dialog is
    // open joins the queue instead of replacing the message being accepted.
    for (Handler handler : handlers)
        handler(Root());
    if (NewUIScreenManager* screens = MessageScreens())
        screens->DeactivateScreen(this);
}

void ErrorMessage::ShowNextMessage()
{
    if (m_parts->queue.empty())
        return;
    // The entry is copied and popped before Show, which may come back here for the next one or add
    // to the queue. The dialog must be closed by now, or Show would put the message back at the
    // end.
    const Parts::Waiting next = m_parts->queue.front();
    m_parts->queue.pop_front();
    // An empty stored key turns back into null, the form in which Show was given no key.
    Show(next.text.c_str(), next.flags, next.key.empty() ? nullptr : next.key.c_str());
}

void ErrorMessage::OnMoreInfoClicked(InterfaceElement* button)
{
    auto* box = button != nullptr ? dynamic_cast<ErrorMessage*>(button->GetScreen()) : nullptr;
    // Keeps the flags and flips just the details state, so the same message is laid out again with
    // or without them.
    if (box != nullptr)
        box->SetState(box->m_parts->flags, !box->m_parts->moreInfo);
}

unsigned int ErrorMessage::GetFlags() const { return m_parts->flags; }
bool ErrorMessage::GetMoreInfoState() const { return m_parts->moreInfo; }
const std::string& ErrorMessage::GetKey() const { return m_parts->key; }
// Counts the waiting messages; the one on show is not among them.
size_t ErrorMessage::QueuedCount() const { return m_parts->queue.size(); }

// ---- the wait box ----

void WaitMessage::OnPostLoad()
{
    // Either element may be missing from the layout; without the cancel button no callback is
    // connected.
    m_btnCancel = dynamic_cast<NewButton*>(FindNamedElement("m_btnCancel"));
    m_lblErrorMessage = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblErrorMessage"));
    if (m_btnCancel != nullptr)
        m_btnCancel->m_buttonClickedCallbacks.push_back(&WaitMessage::OnCancelClicked);
}

}  // namespace UI
