// This edition's members of the profile screens: the list's player setup, delete and accept
// buttons, and the name box's proposal and accept (ProfileScreens.h).
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/ProfileScreensParts.h"

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

using namespace ProfileScreensParts;

namespace {

// The name box proposes the base name followed by the first number from 1 that no profile has,
// trying no further than 8.
constexpr int kLastProposal = 8;

}  // namespace

void UserProfile::OnPlayerSetupClicked(InterfaceElement*)
{
    // The chosen profile becomes current, and its player's colours, badge and chat name are set up.
    UserProfile* self = Find();
    if (self == nullptr || !self->SelectCurrentProfile())
        return;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    PlayerSetup* setup = PlayerSetup::Find();
    if (setup == nullptr || screens == nullptr)
        return;
    setup->SetPlayerToSetup(true, -1);
    setup->EnableChatNameTextInput(true);
    screens->ActivateScreen(setup, ST_Add);
}

void UserProfile::OnDeleteClicked(InterfaceElement*)
{
    std::wstring question;
    if (StringTable::i() == nullptr || !StringTable::i()->GetString("ProfileDelete", question))
        return;
    MenuSupport::ShowYesNoDialog(question.c_str(), &OnDeleteClicked_Yes, nullptr);
}

void UserProfile::OnAcceptClicked(InterfaceElement* element)
{
    auto* self = element != nullptr ? dynamic_cast<UserProfile*>(element->GetScreen()) : nullptr;
    if (self == nullptr)
        return;
    if (self->SelectedName().empty()) {
        ErrorMessage::ShowFromStringTable("NoProfileSelected", kMessageFlags);
        return;
    }
    if (!self->SelectCurrentProfile())
        dbWarningfAux(0, "Cannot set profile %ls. This should never happen", self->SelectedName().c_str());
    // The profile's own levels join the catalogue.
    if (const GameOptions* options = GameOptions::i())
        LevelManager::Restart(options->GetDirectory("Levels"), options->GetDirectory("ProfileLevels"));
    self->NextScreen(ST_Replace);
}

// ---- the name box ----

void NewProfile::OnActivate(bool activate)
{
    if (!activate || m_txtProfileName == nullptr)
        return;
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    std::wstring candidate;
    for (int n = 1; n <= kLastProposal; ++n) {
        candidate = m_baseName + std::to_wstring(n);
        if (!profiles->ProfileExists(candidate))
            break;
    }
    m_txtProfileName->SetText(candidate.c_str(), false);
    NewUIScreenManager::SetFocus(m_txtProfileName);
    m_txtProfileName->SetCursorPositionToEnd();
}

void NewProfile::OnAcceptClicked(InterfaceElement* element)
{
    auto* self = element != nullptr ? dynamic_cast<NewProfile*>(element->GetScreen()) : nullptr;
    if (self == nullptr) {
        dbWarningfAux(0, "invalid dynamic cast in NewProfile.cpp");
        return;
    }
    if (self->m_txtProfileName == nullptr)
        return;
    const std::wstring name = self->m_txtProfileName->GetRealText();
    if (name.empty()) {
        ErrorMessage::ShowFromStringTable("BadProfileName", kMessageFlags);
        return;
    }
    self->CreateAndClose(name);
}

}  // namespace UI
