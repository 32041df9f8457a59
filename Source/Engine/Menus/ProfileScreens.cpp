/*
 * Lists the player profiles and runs the box that creates a new one. The list is filled from the
 * profile manager on load and again after each creation or deletion, while activation only moves
 * the selection. Click handlers are static, so each finds its screen by name first and does
 * nothing when it is not loaded. The list's selection is not the current profile until
 * SelectCurrentProfile makes it so, and the name remembered at activation lets cancel undo such a
 * change.
 */
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/ProfileScreensParts.h"

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

using namespace ProfileScreensParts;

// ---- the profile list ----

UserProfile* UserProfile::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<UserProfile*>(screens->FindScreen("UserProfile", false)) : nullptr;
}

void UserProfile::OnPostLoad()
{
    m_listProfiles = dynamic_cast<NewListBox*>(FindNamedElement("m_listProfiles"));
    Connect(*this, "m_btnCreateNew", &OnCreateNewClicked);
    Connect(*this, "m_btnPlayerSetup", &OnPlayerSetupClicked);
    Connect(*this, "m_btnDelete", &OnDeleteClicked);
    Connect(*this, "m_btnAccept", &OnAcceptClicked);
    Connect(*this, "m_btnCancel", &OnCancelClicked);
    FillProfileList();
}

void UserProfile::OnActivate(bool activate)
{
    if (!activate)
        return;
    // Kept for OnCancelClicked, because the player setup and delete buttons make the selected
    // profile current before the user has accepted anything.
    m_profileAtActivation = CurrentProfileName();
    if (m_listProfiles == nullptr)
        return;
    int selected = 0;
    for (ListBoxItem* item : m_listProfiles->Items())
        if (ItemText(item) == m_profileAtActivation) {
            selected = item->m_index;
            break;
        }
    m_listProfiles->SelectItem(selected);
}

// Rebuilds the list from nothing, so it can be called after any change to the profiles. The
// selection falls back to item 0 when there is no current profile or its name is not in the list.
void UserProfile::FillProfileList()
{
    if (m_listProfiles == nullptr)
        return;
    m_listProfiles->ClearListBox();
    auto* model = dynamic_cast<TextListBoxItem*>(FindNamedElement("m_itemToClone"));
    if (model == nullptr) {
        dbWarningfAux(0, "UserProfile: the screen has no text item \"m_itemToClone\"; the profile list stays empty");
        return;
    }
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    const std::wstring current = CurrentProfileName();
    int selected = 0;
    for (uint32_t i = 0; i < profiles->ProfileGetCount(); ++i) {
        auto* item = static_cast<TextListBoxItem*>(model->clone());
        ConnectDoubleClick(*item, &OnProfileDoubleClicked);
        const std::wstring name = profiles->ProfileGetAt(i);
        item->SetText(name.c_str(), false);
        item->SetVisible(true);
        item->SetEnabled(true);
        m_listProfiles->InsertListBoxItem(item, true);
        // The index is read after the insert, once the item has its place in the list.
        if (!current.empty() && name == current)
            selected = item->m_index;
    }
    m_listProfiles->SelectItem(selected);
}

std::wstring UserProfile::SelectedName() const
{
    if (m_listProfiles == nullptr)
        return std::wstring();
    for (ListBoxItem* item : m_listProfiles->Items())
        if (item->IsSelected())
            return ItemText(item);
    return std::wstring();
}

// The empty name of a missing selection stops here and never reaches SetCurrentProfile.
bool UserProfile::SelectCurrentProfile()
{
    const std::wstring name = SelectedName();
    return !name.empty() && MenuSupport::SetCurrentProfile(name.c_str());
}

void UserProfile::OnCreateNewClicked(InterfaceElement*)
{
    NewProfile* box = NewProfile::Find();
    if (box == nullptr)
        return;
    // The box returns to this list whichever way it moves on, so both of its neighbours are set
    // before it is activated.
    box->EnableCancel(true);
    box->SetNextScreen("UserProfile");
    box->SetPreviousScreen("UserProfile");
    NewUIScreenManager::i()->ActivateScreen(box, ST_Add);
}

// The selection is read again when the user confirms, so the profile deleted is the one selected
// at that moment. A failed delete is only traced; the steps after it run either way, and the list
// is refilled last so that it shows what the manager then holds.
void UserProfile::OnDeleteClicked_Yes(InterfaceElement*)
{
    UserProfile* self = Find();
    if (self == nullptr)
        return;
    const std::wstring name = self->SelectedName();
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (!profiles->ProfileDelete(name))
        dbWarningfAux(0, "Cannot delete profile %ls", name.c_str());
    profiles->SetCurrentProfile(nullptr);
    self->FillProfileList();
}

void UserProfile::OnCancelClicked(InterfaceElement*)
{
    UserProfile* self = Find();
    if (self == nullptr)
        return;
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    // The profile current at activation is restored if it still exists. When it was deleted, or
    // there was none, the selected one becomes current instead; with no usable selection the
    // message appears and the screen stays open.
    if (!self->m_profileAtActivation.empty() && profiles->ProfileExists(self->m_profileAtActivation)) {
        MenuSupport::SetCurrentProfile(self->m_profileAtActivation.c_str());
    } else if (!self->SelectCurrentProfile()) {
        ErrorMessage::ShowFromStringTable("NoProfileSelected", kMessageFlags);
        return;
    }
    self->PreviousScreen(ST_Replace);
}

void UserProfile::OnProfileDoubleClicked(InterfaceElement* element, int, int, unsigned int)
{
    OnPlayerSetupClicked(element);
}

// ---- the name box ----

NewProfile* NewProfile::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<NewProfile*>(screens->FindScreen("NewProfile", false)) : nullptr;
}

void NewProfile::OnPostLoad()
{
    m_btnCreateNew = dynamic_cast<NewButton*>(FindNamedElement("m_btnCreateNew"));
    m_btnCancel = dynamic_cast<NewButton*>(FindNamedElement("m_btnCancel"));
    m_txtProfileName = dynamic_cast<NewTextInput*>(FindNamedElement("m_txtProfileName"));
    if (m_txtProfileName != nullptr) {
        m_txtProfileName->ConnectOnAccept(&OnAcceptClicked);
        // The base name is taken from the input as loaded, before OnActivate writes a proposal
        // over it; ProposeName later puts numbers behind it.
        m_baseName = m_txtProfileName->GetRealText();
    }
    Connect(*this, "m_btnCreateNew", &OnAcceptClicked);
    Connect(*this, "m_btnCancel", &OnCancelClicked);
}

// All three outcomes, created, already there or failed, go on to close the box. The new profile is
// made current before the refill, because FillProfileList selects the item of the current profile.
void NewProfile::CreateAndClose(const std::wstring& name)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (profiles->ProfileCreate(name)) {
        MenuSupport::SetCurrentProfile(name.c_str());
    } else if (profiles->ProfileExists(name)) {
        ErrorMessage::ShowFromStringTable("ProfileAlreadyExists", kMessageFlags);
    } else {
        dbWarningfAux(0, "Player profile %ls could not be created. This should never happen", name.c_str());
    }
    if (UserProfile* list = UserProfile::Find())
        list->FillProfileList();
    NewUIScreenManager::i()->DeactivateScreen(this);
    NextScreen(ST_Add);
}

void NewProfile::EnableCancel(bool enable)
{
    if (m_btnCancel != nullptr)
        m_btnCancel->SetVisible(enable);
}

void NewProfile::OnCancelClicked(InterfaceElement*)
{
    // Only closes the box; the typed name is dropped and no profile changes.
    if (NewProfile* self = Find())
        NewUIScreenManager::i()->DeactivateScreen(self);
}

}  // namespace UI
