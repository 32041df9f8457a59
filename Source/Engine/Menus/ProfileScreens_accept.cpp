// The profile screens' members each edition has its own: the list's player setup, delete and
// accept buttons, and the name box's proposal and accept.
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/ProfileScreensParts.h"

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

using namespace ProfileScreensParts;

// Both screens are checked before SelectCurrentProfile, so a missing setup screen leaves the
// current profile as it was. The selection must be made current first, since the setup then edits
// the profile's own player.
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

// Makes the selected profile current, then asks. The tests run from left to right: the question
// text is looked up last, so the current profile has already changed if that lookup fails. Nothing
// is deleted before OnDeleteClicked_Yes runs.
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

void UserProfile::OnAcceptClicked(InterfaceElement*)
{
    UserProfile* self = Find();
    if (self == nullptr)
        return;
    const std::wstring name = self->SelectedName();
    // Without a selection the list stays open behind the message. A selected profile that cannot
    // be made current is only traced, and the next screen is still shown.
    if (name.empty()) {
        ErrorMessage::ShowFromStringTable("NoProfileSelected", kMessageFlags);
        return;
    }
    if (!self->SelectCurrentProfile())
        dbWarningfAux(0, "Cannot set profile %ls. This should never happen", name.c_str());
    self->NextScreen(ST_Replace);
}

// ---- the name box ----

const char* (*NewProfile::s_personaName)() = &NetworkFuncs::GetPersonaName;

// A taken persona name becomes the stem for the numbers: with \"Ann\" and \"Ann1\" in use the
// result is \"Ann2\". Without a persona name the base is numbered at once, so \"Player\" gives
// \"Player1\" even when \"Player\" itself is free.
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
    // Numbers 1 to 2012 are tested; if all are taken the loop ends with j at 2013, which is
    // returned untested.
    for (; j < kLastTry; ++j)
        if (!profiles->ProfileExists(stem + std::to_wstring(j)))
            break;
    return stem + std::to_wstring(j);
}

void NewProfile::OnActivate(bool activate)
{
    if (!activate || m_txtProfileName == nullptr)
        return;
    // The proposal is worked out on each activation, so it takes account of profiles created or
    // deleted since the last one.
    const std::wstring name = ProposeName(s_personaName != nullptr ? s_personaName() : nullptr, m_baseName);
    m_txtProfileName->SetText(name.c_str(), false);
    NewUIScreenManager::i()->SetFocus(m_txtProfileName);
    m_txtProfileName->SetCursorPositionToEnd();
}

// Serves both the create button and the input's own accept signal. An invalid name leaves the box
// open with its text, so the user can correct it.
void NewProfile::OnAcceptClicked(InterfaceElement*)
{
    NewProfile* self = Find();
    if (self == nullptr || self->m_txtProfileName == nullptr)
        return;
    const std::wstring name = self->m_txtProfileName->GetRealText();
    if (!PlayerProfileMan::ProfileNameValid(name)) {
        ErrorMessage::ShowFromStringTable("BadProfileName", kMessageFlags);
        return;
    }
    self->CreateAndClose(name);
}

}  // namespace UI
