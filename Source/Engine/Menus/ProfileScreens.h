// The profile screens: "UserProfile", the list of player profiles with buttons to create, edit,
// delete, accept and cancel; and "NewProfile", the box in which a new profile's name is typed.
// Every change of the current profile goes through MenuSupport::SetCurrentProfile. Both screens
// are found by name when one calls the other. Game thread only.
#pragma once

#include <string>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class NewButton;
class NewListBox;
class NewTextInput;

class UserProfile : public NewUIScreen {
public:
    explicit UserProfile(const char* name) : NewUIScreen(name) {}

    void OnPostLoad() override;
    // On activation: remembers the current profile's name and selects its item (item 0 when no
    // item has exactly that text).
    void OnActivate(bool activate) override;
    // One item per profile, copied from "m_itemToClone"; the current profile's item selected.
    void FillProfileList();
    // Makes the selected item's profile current; false without a selected item or when that fails.
    bool SelectCurrentProfile();
    // The selected item's text; empty without one.
    std::wstring SelectedName() const;

    static void OnCreateNewClicked(InterfaceElement* element);
    static void OnPlayerSetupClicked(InterfaceElement* element);
    static void OnDeleteClicked(InterfaceElement* element);
    static void OnDeleteClicked_Yes(InterfaceElement* element);
    static void OnAcceptClicked(InterfaceElement* element);
    static void OnCancelClicked(InterfaceElement* element);
    static void OnProfileDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);

    // The loaded screen "UserProfile" of this class, or null.
    static UserProfile* Find();

private:
    NewListBox* m_listProfiles = nullptr;
    std::wstring m_profileAtActivation;
};

class NewProfile : public NewUIScreen {
public:
    explicit NewProfile(const char* name) : NewUIScreen(name) {}

    void OnPostLoad() override;
    // On activation: proposes a free name, puts it into the input, focuses it with the cursor at
    // its end.
    void OnActivate(bool activate) override;
    void EnableCancel(bool enable);
    // The name proposed from the persona name (may be null) and the file's base name: the persona
    // name when no profile has it, else the base followed by the first number from 1 that no
    // profile has (giving up at 2013).
    static std::wstring ProposeName(const char* persona, const std::wstring& base);
    // Where the persona name comes from (the Steam client's; null without one). Tests replace it.
    static const char* (*s_personaName)();

    static void OnAcceptClicked(InterfaceElement* element);
    static void OnCancelClicked(InterfaceElement* element);

    static NewProfile* Find();

private:
    // An accepted name: the profile created and made current (else the reason shown or traced),
    // the profile list refilled, the box closed and its next screen shown.
    void CreateAndClose(const std::wstring& name);

    NewButton* m_btnCreateNew = nullptr;
    NewButton* m_btnCancel = nullptr;
    NewTextInput* m_txtProfileName = nullptr;
    std::wstring m_baseName;
};

}  // namespace UI
