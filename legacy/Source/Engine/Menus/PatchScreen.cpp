// The game update screens without an update service (PatchScreen.h): the message numbers and
// texts, the elements found after loading, the way back to the main menu and the question on apply.
#include "Source/Engine/Menus/PatchScreen.h"

#include <array>
#include <vector>

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// Entry k holds number k, which Message() turns into slot k - 1, so the numbers must stay
// consecutive from 1. The array size, kMessageCount and kPatchUnavailable in the header have to
// change along with this table.
const PatchMessageNumber kPatchMessageNumbers[15] = {
    {"LM_CheckingForPatch", 1},    {"LM_PatchAvailable", 2},     {"LM_PatchUnavailable", 3},
    {"LM_ChooseLocation", 4},      {"LM_Downloading", 5},        {"LM_DownloadingPatchInfo", 6},
    {"LM_DeterminingPatchSize", 7}, {"LM_DownloadStartFailed", 8}, {"LM_DownloadComplete", 9},
    {"LM_Cancelled", 10},          {"LM_CouldNotStartOp", 11},   {"LM_GettingExtraInfo", 12},
    {"LM_ErrorMirrorList", 13},    {"LM_NoMirrors", 14},         {"LM_BadPatchURL", 15},
};

namespace {

// Where a download could come from.
struct Mirror {
    std::string name, location, url, description;
};

// The click callbacks are static and get just the clicked element, so each looks the screen up
// anew. The result is null without a screen manager or when the screen found under this name has
// another type.
PatchScreen* FindPatchScreen()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<PatchScreen*>(screens->FindScreen(PatchScreen::NAME, false)) : nullptr;
}

// Gives null both when no element has the name and when it has one of another type, so a changed
// layout shows up as a missing element. Users of the stored pointers test them for that reason.
template <class Element>
Element* Named(NewUIScreen& screen, const char* name)
{
    return dynamic_cast<Element*>(screen.FindNamedElement(name));
}

// A button absent from the layout is skipped, which lets OnPostLoad connect its buttons without
// testing each one.
void OnClicked(NewButton* button, NewButton::ClickedCallback callback)
{
    if (button != nullptr)
        button->m_buttonClickedCallbacks.push_back(callback);
}

}  // namespace

// Kept out of the header so that the element types need not be known there. The element pointers
// stay null until OnPostLoad and are not deleted here.
struct PatchScreen::Parts {
    ProgressBar* progressDownload = nullptr;
    NewButton* btnCancel = nullptr;
    NewButton* btnBack = nullptr;
    NewButton* btnApply = nullptr;
    NewButton* btnDownload = nullptr;
    NewButton* btnExtraInfo = nullptr;
    NewTextLabel* lblProgress = nullptr;
    NewTextLabel* lblProgress2 = nullptr;
    NewListBox* lstBoxMirrors = nullptr;
    NewListBox* lstBoxDummy = nullptr;
    ListBoxItem* lstBoxMirrorsTemplate = nullptr;
    // Message number k is kept at index k - 1: kPatchUnavailable (3) is messages[2].
    std::array<std::wstring, kMessageCount> messages;
    // Holds a message number once the update check has been answered, and 0 before that.
    int state = 0;
    // The screen that the Back button activates.
    std::string next = "NewMainMenu";
    int extraInfoFormatID = 0;
    int extraInfoUnknownFormatID = 0;
    std::vector<Mirror> mirrors;
};

// The parts are made with the screen, so the load steps and the getters can use m_parts without
// testing it.
PatchScreen::PatchScreen(const char* name) : NewUIScreen(name), m_parts(std::make_unique<Parts>()) {}

// Defined here, where Parts is a complete type, because the unique_ptr needs that to delete it.
PatchScreen::~PatchScreen() = default;

void PatchScreen::Update(unsigned int milliseconds) { NewUIScreen::Update(milliseconds); }

void PatchScreen::OnActivate(bool) {}

// The names have to be in the configuration before the screen's file runs, so that the file can
// use them in place of bare numbers.
void PatchScreen::OnPreLoadFile(LuaConfig& config)
{
    for (const PatchMessageNumber& number : kPatchMessageNumbers)
        config.SetNumber(number.name, number.value);
}

void PatchScreen::OnLoad(LuaConfig& config)
{
    // The array and the count passed must agree, since the texts are written straight into the
    // fixed array of Parts.
    MessageUtil::LoadMessages(config, "LocalizedMessages", m_parts->messages.data(), kMessageCount);
    config.GetInt("extraInfoFormatID", m_parts->extraInfoFormatID, 0);
    config.GetInt("extraInfoUnknownFormatID", m_parts->extraInfoUnknownFormatID, 0);
}

// Looks the elements up by the names the layout gives them, so renaming one there means renaming
// it here. Each lookup can leave a null pointer. The handlers are connected last, when the button
// pointers are set.
void PatchScreen::OnPostLoad()
{
    Parts& p = *m_parts;
    p.progressDownload = Named<ProgressBar>(*this, "progressDownload");
    p.btnCancel = Named<NewButton>(*this, "txtBtnCANCEL");
    p.btnBack = Named<NewButton>(*this, "txtBtnBACK");
    p.btnApply = Named<NewButton>(*this, "txtBtnAPPLY");
    p.btnDownload = Named<NewButton>(*this, "txtBtnDOWNLOAD");
    p.btnExtraInfo = Named<NewButton>(*this, "txtBtnEXTRAINFO");
    p.lblProgress = Named<NewTextLabel>(*this, "lblProgress");
    p.lblProgress2 = Named<NewTextLabel>(*this, "lblProgress2");
    p.lstBoxMirrors = Named<NewListBox>(*this, "lstBoxMirrors");
    p.lstBoxDummy = Named<NewListBox>(*this, "lstBoxDummy");
    p.lstBoxMirrorsTemplate = Named<ListBoxItem>(*this, "lstBoxMirrorsTemplate");
    OnClicked(p.btnCancel, &OnCancelClicked);
    OnClicked(p.btnBack, &OnBackClicked);
    OnClicked(p.btnApply, &OnApplyClicked);
    OnClicked(p.btnDownload, &OnDownloadClicked);
    OnClicked(p.btnExtraInfo, &OnExtraInfoClicked);
}

// The arguments are unnamed because none of them changes the result. Every answer sets the same
// state, shows the text of message 3 and leaves Back as the way out.
void PatchScreen::OnPatchCheckComplete(bool, bool, const char*, int, const char*)
{
    Parts& p = *m_parts;
    p.state = kPatchUnavailable;
    if (p.lblProgress != nullptr)
        p.lblProgress->SetText(Message(kPatchUnavailable).c_str(), false);
    // Hides the four buttons that would act on an update; ones that the layout lacks are passed
    // over.
    for (NewButton* hidden : {p.btnCancel, p.btnApply, p.btnDownload, p.btnExtraInfo})
        if (hidden != nullptr)
            hidden->SetVisible(false);
    // Shown explicitly, so the player can leave even if Back was hidden until now.
    if (p.btnBack != nullptr)
        p.btnBack->SetVisible(true);
}

// Returns a reference, so the out-of-range case needs an object that outlives the call: the static
// empty string. Numbers 0 and 16 give that string, while 15 gives messages[14]. A reference to a
// real message lasts as long as the screen.
const std::wstring& PatchScreen::Message(int number) const
{
    static const std::wstring none;
    return number >= 1 && number <= kMessageCount ? m_parts->messages[static_cast<size_t>(number - 1)] : none;
}

int PatchScreen::State() const { return m_parts->state; }
const std::string& PatchScreen::NextScreenName() const { return m_parts->next; }
int PatchScreen::ExtraInfoFormatID() const { return m_parts->extraInfoFormatID; }
int PatchScreen::ExtraInfoUnknownFormatID() const { return m_parts->extraInfoUnknownFormatID; }
size_t PatchScreen::MirrorCount() const { return m_parts->mirrors.size(); }

// No update service: nothing to cancel, download or explain.
void PatchScreen::OnCancelClicked(InterfaceElement*) {}
void PatchScreen::OnDownloadClicked(InterfaceElement*) {}
void PatchScreen::OnExtraInfoClicked(InterfaceElement*) {}

void PatchScreen::OnBackClicked(InterfaceElement*)
{
    PatchScreen* self = FindPatchScreen();
    if (self == nullptr)
        return;
    // The manager needs no null test here, because FindPatchScreen finds a screen only through an
    // existing manager.
    NewUIScreenManager::i()->ActivateScreen(self->m_parts->next.c_str(), eTransition);
}

void PatchScreen::OnApplyClicked(InterfaceElement*)
{
    std::wstring question;
    // Without a string table, or without an entry for the key, the key itself becomes the
    // question, so the dialog still has a text.
    if (StringTable::i() == nullptr || !StringTable::i()->GetString("ApplyUpdate", question))
        question = L"ApplyUpdate";
    // The dialog gets one handler for each answer. Neither changes the screen, so after Yes or No
    // it stands as it did before the question.
    MenuSupport::ShowYesNoDialog(question.c_str(), &OnApplyClicked_Yes, &OnPatchApply_No);
}

// There is no update to apply: the screen is looked up and left as it is.
void PatchScreen::OnApplyClicked_Yes(InterfaceElement*) { FindPatchScreen(); }

void OnPatchApply_No(InterfaceElement*) {}

// ---- the information dialog ----

PatchInfoDialog* PatchInfoDialog::ms_screen = nullptr;

// The dialog built last is the one ms_screen points to.
PatchInfoDialog::PatchInfoDialog(const char* name) : NewUIScreen(name) { ms_screen = this; }

PatchInfoDialog::~PatchInfoDialog()
{
    // Clears the pointer just when it is still this dialog's. If a second dialog was built before
    // the first is destroyed, ms_screen keeps pointing to the second.
    if (ms_screen == this)
        ms_screen = nullptr;
}

// The elements are kept as plain InterfaceElement pointers without a cast, so the getters return
// null for names the layout lacks and before loading.
void PatchInfoDialog::OnPostLoad()
{
    m_lblTitle = FindNamedElement("lblTitle");
    m_lblDescription = FindNamedElement("lblDescription");
    m_frmDialogRoot = FindNamedElement("m_frmDialogRoot");
}

}  // namespace UI
