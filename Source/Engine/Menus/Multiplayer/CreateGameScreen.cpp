/*
 * Runs one dialog in two modes, hosting and joining. OnPostLoad looks the elements up by name and
 * keeps the pointers, which may be null, in the shared State record. ShowCreate and ShowJoin set
 * those elements for their mode and then call Open, which records the mode, the callback and the
 * return screen before activating the dialog. Accept checks the password when hosting, runs the
 * stored callbacks and closes, while Cancel drops the callbacks and goes back to the return
 * screen.
 */
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"

#include <cwctype>
#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreenState.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerScreenSupport.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

void ShowElement(InterfaceElement* element, bool visible)
{
    if (element != nullptr)
        element->SetVisible(visible);
}

void EnableElement(InterfaceElement* element, bool enabled)
{
    if (element != nullptr)
        element->SetEnabled(enabled);
}

template <class Element>
Element* NamedElement(NewUIScreen& screen, const char* name)
{
    // Null comes back both for a missing element and for one of another class, so a screen file
    // that lacks a control leaves its State field null and users of the field have to test it.
    return dynamic_cast<Element*>(screen.FindNamedElement(name));
}

// An entry of the rules list, cloned from the file's template (a plain row without one): named
// `name`, showing `text`, which it also keeps as its custom text.
ListBoxItem* RulesEntry(InterfaceElement* rowTemplate, const char* name, const std::wstring& text)
{
    auto* entry = rowTemplate != nullptr ? dynamic_cast<ListBoxItem*>(rowTemplate->clone()) : nullptr;
    if (entry == nullptr)
        entry = new TextListBoxItem(name, text.c_str());
    entry->SetName(name);
    MenuSupport::SetElementText(entry, text.c_str());
    // GetGameRules returns this text, so the display name, not the entry's name, is what openers
    // pass to the rules library to find the hash again.
    entry->m_customDataWString = text;
    // The clone takes over the template's state, and a template may be hidden or disabled in the
    // screen file, so both are set explicitly.
    entry->SetVisible(true);
    entry->SetEnabled(true);
    return entry;
}

void ConnectClick(NewButton* button, void (*handler)(InterfaceElement*))
{
    // The Contains test keeps a repeated OnPostLoad from connecting the same handler twice;
    // without it one click on Accept would run the callbacks twice.
    if (button != nullptr && !button->m_clickSignal.Contains(handler))
        button->m_clickSignal.Connect(handler);
}

}  // namespace

void CreateGameScreen::OnActivate(bool activate)
{
    // Closing leaves the inputs as they are. Opening wipes both passwords and releases the check
    // box, but not the game name, which ShowCreate or ShowJoin has set just before.
    if (!activate)
        return;
    if (m_state->usePass != nullptr)
        m_state->usePass->SetPressed(false);
    SetInput(m_state->password, L"");
    SetInput(m_state->confirmPassword, L"");
}

void CreateGameScreen::OnPostLoad()
{
    State& s = *m_state;
    s.window = NamedElement<NXWindow>(*this, "m_frmDialogWindow");
    s.gameName = NamedElement<NewTextInput>(*this, "txtGameName");
    s.usePass = NamedElement<NewButton>(*this, "checkUsePass");
    s.password = NamedElement<NewTextInput>(*this, "txtPassword");
    s.confirmPassword = NamedElement<NewTextInput>(*this, "txtConfirmPassword");
    s.labelGameInfo = FindNamedElement("labelGameInfo");
    s.labelPassword = FindNamedElement("labelPassword");
    s.labelConfirmPassword = FindNamedElement("labelConfirmPassword");
    s.rules = NamedElement<NewDropDownListBox>(*this, "ddLstChooseGameType");
    s.rulesTemplate = FindNamedElement("ddLstChooseGameTypeTemplate");
    s.gameInfo = FindNamedElement("btnGameInfo");
    s.accept = NamedElement<NewButton>(*this, "btnAccept");
    s.cancel = NamedElement<NewButton>(*this, "btnCancel");
    ConnectClick(s.usePass, &CreateGameScreen::OnUsePassClicked);
    ConnectClick(s.accept, &CreateGameScreen::OnAcceptClicked);
    ConnectClick(s.cancel, &CreateGameScreen::OnCancelClicked);
    // The element is stored as a plain InterfaceElement because it is otherwise only shown or
    // hidden. If it is no button the cast gives null and ConnectClick does nothing.
    ConnectClick(dynamic_cast<NewButton*>(s.gameInfo), &CreateGameScreen::OnGameTypeInfoClicked);
    // This has to follow the lookups above: it returns at once while the rules field is null, and
    // each row is cloned from the template field.
    PopulateGameRules();
}

// Adds one row, named after the rules' file and showing their display name. A hash the library has
// no description for adds nothing.
void CreateGameScreen::AddGameRules(const MD5Hash& hash)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* rules = library != nullptr ? library->GetDescription(hash) : nullptr;
    if (rules == nullptr || m_state->rules == nullptr)
        return;
    m_state->rules->InsertListBoxItem(RulesEntry(m_state->rulesTemplate, rules->fileName.c_str(), rules->displayName), false);
}

// Common end of ShowCreate and ShowJoin. A new callback joins those already held instead of
// replacing them, so an opener stays registered until DisconnectSlots or Cancel empties the list.
void CreateGameScreen::Open(bool create, AcceptHandler onAccept, const char* previousScreen)
{
    // One call per accept, whoever opened the dialog how often.
    if (onAccept != nullptr) {
        bool known = false;
        for (AcceptHandler handler : m_state->onAccept)
            known = known || handler == onAccept;
        if (!known)
            m_state->onAccept.push_back(onAccept);
    }
    m_state->create = create;
    // A null name becomes an empty string, which Cancel takes to mean that there is no screen to
    // return to.
    m_state->previousScreen = previousScreen != nullptr ? previousScreen : "";
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(this, ST_Add);
}

// Sets every element that ShowJoin may have hidden, disabled or refilled, because both modes share
// the same controls and the last one used leaves its state behind.
void CreateGameScreen::ShowCreate(const wchar_t* gameName, AcceptHandler onAccept, const char* previousScreen)
{
    CreateGameScreen* screen = Find();
    if (screen == nullptr)
        return;
    State& s = *screen->m_state;
    if (s.window != nullptr)
        s.window->SetTitleText(s.titleCreate.c_str(), false);
    SetInput(s.gameName, gameName);
    EnableElement(s.gameName, true);
    // Refilled only after a join replaced the rule sets with its single entry. Otherwise the list
    // is left alone, and with it the rules chosen the last time.
    if (s.joinRules) {
        s.joinRules = false;
        screen->PopulateGameRules();
    }
    // A braced list in a range-for needs one common element type, hence the cast of the drop-down
    // pointer to InterfaceElement.
    for (InterfaceElement* element : {s.labelGameInfo, s.gameInfo, static_cast<InterfaceElement*>(s.rules)})
        ShowElement(element, true);
    EnableElement(s.rules, true);
    ShowElement(s.usePass, true);
    if (s.usePass != nullptr)
        s.usePass->SetPressed(false);
    // The password rows are visible but disabled, matching the released check box;
    // OnUsePassClicked enables them.
    for (InterfaceElement* element : {static_cast<InterfaceElement*>(s.password), static_cast<InterfaceElement*>(s.confirmPassword),
                                      s.labelPassword, s.labelConfirmPassword}) {
        ShowElement(element, true);
        EnableElement(element, false);
    }
    screen->Open(true, onAccept, previousScreen);
}

void CreateGameScreen::ShowJoin(const wchar_t* gameName, const wchar_t* gameType, AcceptHandler onAccept,
                                const char* previousScreen)
{
    CreateGameScreen* screen = Find();
    if (screen == nullptr)
        return;
    State& s = *screen->m_state;
    if (s.window != nullptr)
        s.window->SetTitleText(s.titleJoin.c_str(), false);
    SetInput(s.gameName, gameName);
    EnableElement(s.gameName, false);
    // Null and empty both count as unknown. The direct connection screen passes an empty type, so
    // its join dialog shows no rules row and leaves the list's content untouched.
    const bool rulesKnown = gameType != nullptr && gameType[0] != L'\0';
    for (InterfaceElement* element : {s.labelGameInfo, s.gameInfo, static_cast<InterfaceElement*>(s.rules)})
        ShowElement(element, rulesKnown);
    if (rulesKnown && s.rules != nullptr) {
        s.rules->ClearListBox();
        s.rules->InsertListBoxItem(RulesEntry(s.rulesTemplate, "gametype", gameType), false);
        s.rules->SelectItem(0);
        s.rules->SetEnabled(false);
        // Tells the next ShowCreate that the rule sets are gone from the list and must be filled
        // in again.
        s.joinRules = true;
    }
    ShowElement(s.usePass, false);
    ShowElement(s.password, true);
    // Enabled explicitly, since an earlier ShowCreate leaves this input disabled and the check box
    // that would enable it is hidden here.
    EnableElement(s.password, true);
    ShowElement(s.labelPassword, true);
    EnableElement(s.labelPassword, true);
    ShowElement(s.confirmPassword, false);
    EnableElement(s.confirmPassword, false);
    ShowElement(s.labelConfirmPassword, false);
    EnableElement(s.labelConfirmPassword, false);
    screen->Open(false, onAccept, previousScreen);
}

std::wstring CreateGameScreen::GetGameRules() const
{
    NewListBox* list = m_state->rules != nullptr ? m_state->rules->ListBox() : nullptr;
    ListBoxItem* entry = list != nullptr ? list->GetListBoxItem(list->GetSelectedIndex()) : nullptr;
    return entry != nullptr ? entry->m_customDataWString : std::wstring();
}

void CreateGameScreen::OnUsePassClicked(InterfaceElement*)
{
    CreateGameScreen* screen = Find();
    if (screen == nullptr)
        return;
    State& s = *screen->m_state;
    // A missing check box counts as released, which keeps the password inputs disabled.
    const bool on = s.usePass != nullptr && s.usePass->IsPressed();
    for (InterfaceElement* element : {static_cast<InterfaceElement*>(s.password), static_cast<InterfaceElement*>(s.confirmPassword),
                                      s.labelPassword, s.labelConfirmPassword})
        EnableElement(element, on);
}

// When joining, the password goes to the callbacks as typed, with no check here. When hosting, it
// must match its confirmation or be blank.
void CreateGameScreen::Accept()
{
    State& s = *m_state;
    if (s.create) {
        if (s.usePass != nullptr && s.usePass->IsPressed()) {
            // On a mismatch both inputs are emptied and the method returns before any callback
            // runs, so the dialog stays open with its callbacks still registered for another try.
            if (!SamePassword(InputText(s.password), InputText(s.confirmPassword))) {
                SetInput(s.password, L"");
                SetInput(s.confirmPassword, L"");
                ErrorMessage::ShowFromStringTable("ConfirmPasswordError", ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text);
                return;
            }
        } else {
            // Without the check box the game has no password, so leftover text is removed before a
            // callback reads it through GetPassword.
            SetInput(s.password, L"");
            SetInput(s.confirmPassword, L"");
        }
    }
    // The callbacks usually disconnect themselves: call those of this moment, in order.
    const std::vector<AcceptHandler> handlers = s.onAccept;
    // The loop runs over a copy because a callback that calls DisconnectSlots clears the member
    // vector, which would invalidate the iterators of a loop over it.
    for (AcceptHandler handler : handlers)
        handler(Root());
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(this);
}

void CreateGameScreen::Cancel()
{
    // A dialog given up must not answer its opener's accept on a later opening by someone else.
    m_state->onAccept.clear();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    screens->DeactivateScreen(this);
    // With no return screen recorded, cancelling just closes the dialog.
    if (!m_state->previousScreen.empty())
        screens->ActivateScreen(m_state->previousScreen.c_str(), ST_Add);
}

}  // namespace UI
