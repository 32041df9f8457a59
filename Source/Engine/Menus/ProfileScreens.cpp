#include "Source/Engine/Menus/ProfileScreens.h"

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

// Message flags: an accept button and the text.
constexpr unsigned int kMessageFlags = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;

void Connect(NewUIScreen& screen, const char* name, void (*handler)(InterfaceElement*))
{
    if (auto* button = dynamic_cast<NewButton*>(screen.FindNamedElement(name)))
        if (!button->m_clickSignal.Contains(handler))
            button->m_clickSignal.Connect(handler);
}

std::wstring CurrentProfileName()
{
    const PlayerProfile* current = PlayerProfileMan::Instance()->GetCurrentProfile();
    return current != nullptr ? current->GetPlayerName() : std::wstring();
}

std::wstring ItemText(const ListBoxItem* item)
{
    auto* text = dynamic_cast<const TextListBoxItem*>(item);
    return text != nullptr ? const_cast<TextListBoxItem*>(text)->Text().GetText() : std::wstring();
}

}  // namespace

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
        item->m_allowDoubleClicks = true;
        item->MouseSignalOf(MS_DoubleClicked).Connect(&OnProfileDoubleClicked);
        const std::wstring name = profiles->ProfileGetAt(i);
        item->SetText(name.c_str(), false);
        item->SetVisible(true);
        item->SetEnabled(true);
        m_listProfiles->InsertListBoxItem(item, true);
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
    box->EnableCancel(true);
    box->SetNextScreen("UserProfile");
    box->SetPreviousScreen("UserProfile");
    NewUIScreenManager::i()->ActivateScreen(box, ST_Add);
}

void UserProfile::OnPlayerSetupClicked(InterfaceElement*)
{
    UserProfile* self = Find();
    auto* setup = dynamic_cast<PlayerSetup*>(NewUIScreenManager::i()->FindScreen(PlayerSetup::NAME, false));
    if (self == nullptr || setup == nullptr || !self->SelectCurrentProfile())
        return;
    // The profile's own player, its chat name editable; the list stays beneath and shows again
    // when the setup is accepted or cancelled.
    setup->SetPlayerToSetup(true, -1);
    setup->EnableChatNameTextInput(true);
    NewUIScreenManager::i()->ActivateScreen(setup, ST_Add);
}

void UserProfile::OnDeleteClicked(InterfaceElement*)
{
    UserProfile* self = Find();
    std::wstring question;
    if (self == nullptr || NewUIScreenManager::i()->FindScreen("PlayerSetup", false) == nullptr ||
        !self->SelectCurrentProfile() || StringTable::i() == nullptr ||
        !StringTable::i()->GetString("ProfileDelete", question))
        return;
    MenuSupport::ShowYesNoDialog(question.c_str(), &OnDeleteClicked_Yes, nullptr);
}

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

void UserProfile::OnAcceptClicked(InterfaceElement*)
{
    UserProfile* self = Find();
    if (self == nullptr)
        return;
    const std::wstring name = self->SelectedName();
    if (name.empty()) {
        ErrorMessage::ShowFromStringTable("NoProfileSelected", kMessageFlags);
        return;
    }
    if (!self->SelectCurrentProfile())
        dbWarningfAux(0, "Cannot set profile %ls. This should never happen", name.c_str());
    self->NextScreen(ST_Replace);
}

void UserProfile::OnCancelClicked(InterfaceElement*)
{
    UserProfile* self = Find();
    if (self == nullptr)
        return;
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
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

const char* (*NewProfile::s_personaName)() = &NetworkFuncs::GetPersonaName;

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
        m_baseName = m_txtProfileName->GetRealText();
    }
    Connect(*this, "m_btnCreateNew", &OnAcceptClicked);
    Connect(*this, "m_btnCancel", &OnCancelClicked);
}

std::wstring NewProfile::ProposeName(const char* persona, const std::wstring& base)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    std::wstring stem = base;
    if (persona != nullptr && persona[0] != '\0') {
        const std::wstring name = Localizer::String2LocString(persona);
        if (!profiles->ProfileExists(name))
            return name;
        stem = name;
    }
    constexpr int kLastTry = 2013;
    int j = 1;
    for (; j < kLastTry; ++j)
        if (!profiles->ProfileExists(stem + std::to_wstring(j)))
            break;
    return stem + std::to_wstring(j);
}

void NewProfile::OnActivate(bool activate)
{
    if (!activate || m_txtProfileName == nullptr)
        return;
    const std::wstring name = ProposeName(s_personaName != nullptr ? s_personaName() : nullptr, m_baseName);
    m_txtProfileName->SetText(name.c_str(), false);
    NewUIScreenManager::i()->SetFocus(m_txtProfileName);
    m_txtProfileName->SetCursorPositionToEnd();
}

void NewProfile::EnableCancel(bool enable)
{
    if (m_btnCancel != nullptr)
        m_btnCancel->SetVisible(enable);
}

void NewProfile::OnAcceptClicked(InterfaceElement*)
{
    NewProfile* self = Find();
    if (self == nullptr || self->m_txtProfileName == nullptr)
        return;
    const std::wstring name = self->m_txtProfileName->GetRealText();
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (!PlayerProfileMan::ProfileNameValid(name)) {
        ErrorMessage::ShowFromStringTable("BadProfileName", kMessageFlags);
        return;
    }
    if (profiles->ProfileCreate(name)) {
        MenuSupport::SetCurrentProfile(name.c_str());
    } else if (profiles->ProfileExists(name)) {
        ErrorMessage::ShowFromStringTable("ProfileAlreadyExists", kMessageFlags);
    } else {
        dbWarningfAux(0, "Player profile %ls could not be created. This should never happen", name.c_str());
    }
    if (UserProfile* list = UserProfile::Find())
        list->FillProfileList();
    NewUIScreenManager::i()->DeactivateScreen(self);
    self->NextScreen(ST_Add);
}

void NewProfile::OnCancelClicked(InterfaceElement*)
{
    if (NewProfile* self = Find())
        NewUIScreenManager::i()->DeactivateScreen(self);
}

}  // namespace UI
