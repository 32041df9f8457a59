// This edition's dialog: a title label, the password always typed (twice when creating), the game
// types as copies of the file's item template. Its elements are found once, after loading.
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"

#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreenState.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

namespace {

constexpr unsigned int kDialogMessageStyle = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;

// This and the helpers below accept null, so an element the screen file lacks is passed over and
// the callers need no tests.
void ShowPart(InterfaceElement* element, bool visible)
{
    if (element != nullptr)
        element->SetVisible(visible);
}

void EnablePart(InterfaceElement* element, bool enabled)
{
    if (element != nullptr)
        element->SetEnabled(enabled);
}

void SetTitleLabel(InterfaceElement* element, const std::wstring& text)
{
    // The cast yields null for a missing element as well as for one that is no text label; both
    // are left alone.
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text.c_str(), false);
}

std::wstring DialogInput(const NewTextInput* input) { return input != nullptr ? input->GetRealText() : std::wstring(); }

void SetDialogInput(NewTextInput* input, const wchar_t* text)
{
    if (input != nullptr)
        input->SetText(text != nullptr ? text : L"", false);
}

// Adds the handler unless the button already has it, so wiring again after another load does not
// make one click act twice.
void WireClick(InterfaceElement* element, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(element);
    if (button == nullptr)
        return;
    for (auto connected : button->m_buttonClickedCallbacks)
        if (connected == handler)
            return;
    button->m_buttonClickedCallbacks.push_back(handler);
}

// A drop-down item: a copy of the template (a plain text item without one), named and showing
// its text, enabled and visible.
ListBoxItem* GameTypeItem(InterfaceElement* rulesTemplate, const char* name, const std::wstring& text)
{
    // Without a template, or when its copy is no list box item, the plain text item takes over, so
    // the function has an item to return in each case.
    auto* item = rulesTemplate != nullptr ? dynamic_cast<ListBoxItem*>(rulesTemplate->clone()) : nullptr;
    if (item == nullptr)
        item = new TextListBoxItem(name, text.c_str());
    // A copy brings the template's name along, and ShowCreate recognises a join's item by its
    // name, so the name is set on both paths.
    item->SetName(name);
    item->SetText(text.c_str(), false);
    // The copy also takes over the template's state, which may be hidden or disabled in the file.
    item->SetEnabled(true);
    item->SetVisible(true);
    return item;
}

}  // namespace

void CreateGameScreen::OnPostLoad()
{
    // Lookups that fail leave null in the record; the members using these fields test for it or go
    // through the helpers above.
    State& s = *m_state;
    s.accept = dynamic_cast<NewButton*>(FindNamedElement("btnAccept"));
    s.gameName = dynamic_cast<NewTextInput*>(FindNamedElement("txtGameName"));
    s.password = dynamic_cast<NewTextInput*>(FindNamedElement("txtPassword"));
    s.confirmPassword = dynamic_cast<NewTextInput*>(FindNamedElement("txtConfirmPassword"));
    s.rules = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstChooseGameType"));
    s.title = FindNamedElement("lblTitle");
    s.labelGameInfo = FindNamedElement("labelGameInfo");
    s.labelConfirmPassword = FindNamedElement("labelConfirmPassword");
    s.gameInfo = FindNamedElement("btnGameInfo");
    s.rulesTemplate = FindNamedElement("ddLstChooseGameTypeTemplate");
    WireClick(s.accept, &CreateGameScreen::OnAcceptClicked);
    WireClick(FindNamedElement("btnCancel"), &CreateGameScreen::OnCancelClicked);
    WireClick(s.gameInfo, &CreateGameScreen::OnGameTypeInfoClicked);
    // Filling the list comes last because AddGameRules needs both the drop-down and the item
    // template found above.
    PopulateGameRules();
}

void CreateGameScreen::OnActivate(bool activate)
{
    if (!activate)
        return;
    // Passwords are emptied on every activation so that one typed earlier does not come back. The
    // game name is left alone, because ShowCreate and ShowJoin set it before they activate the
    // screen.
    SetDialogInput(m_state->password, L"");
    SetDialogInput(m_state->confirmPassword, L"");
}

void CreateGameScreen::AddGameRules(const MD5Hash& rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* description = library != nullptr ? library->GetDescription(rules) : nullptr;
    // Rules the library does not know add no item, and neither does a dialog without the
    // drop-down.
    if (description == nullptr || m_state->rules == nullptr)
        return;
    // The item is named after the rules' internal name but shows the display name, and the shown
    // text is what GetGameRules returns.
    m_state->rules->InsertListBoxItem(GameTypeItem(m_state->rulesTemplate, description->name.c_str(), description->displayName),
                                         false);
}

void CreateGameScreen::Open(bool create, AcceptHandler onAccept, const char* previousScreen)
{
    // The handler joins those already connected instead of replacing them; null adds none.
    if (onAccept != nullptr)
        m_state->onAccept.push_back(onAccept);
    // The mode and the way back are stored before the activation, so they are valid as soon as the
    // dialog can be used.
    m_state->create = create;
    m_state->previousScreen = previousScreen != nullptr ? previousScreen : "";
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(this, ST_Add);
}

void CreateGameScreen::ShowCreate(const wchar_t* gameName, AcceptHandler onAccept, const char* previousScreen)
{
    CreateGameScreen* screen = Find();
    if (screen == nullptr)
        return;
    // One dialog serves creating and joining, so everything ShowJoin hides, disables or replaces
    // has to be restored here.
    State& s = *screen->m_state;
    SetTitleLabel(s.title, s.titleCreate);
    SetDialogInput(s.gameName, gameName);
    EnablePart(s.gameName, true);
    // A join may have left its one game type: the rule sets again.
    NewListBox* list = s.rules != nullptr ? s.rules->ListBox() : nullptr;
    // One item alone is no proof of a join, since there may be just one rule set; its name
    // "gametype" decides. The std::string makes this a comparison of contents, not of pointers.
    if (list != nullptr && list->GetItemCount() == 1 && list->GetListBoxItem(0) != nullptr &&
        list->GetListBoxItem(0)->GetName() == std::string("gametype"))
        screen->PopulateGameRules();
    // The cast gives the braced list a single element type; a null drop-down stays null and is
    // skipped.
    for (InterfaceElement* element : {s.labelGameInfo, s.gameInfo, static_cast<InterfaceElement*>(s.rules)})
        ShowPart(element, true);
    EnablePart(s.rules, true);
    ShowPart(s.confirmPassword, true);
    ShowPart(s.labelConfirmPassword, true);
    screen->Open(true, onAccept, previousScreen);
}

void CreateGameScreen::ShowJoin(const wchar_t* gameName, const wchar_t* gameType, AcceptHandler onAccept,
                                const char* previousScreen)
{
    CreateGameScreen* screen = Find();
    if (screen == nullptr)
        return;
    State& s = *screen->m_state;
    SetTitleLabel(s.title, s.titleJoin);
    SetDialogInput(s.gameName, gameName);
    EnablePart(s.gameName, false);
    // Null and empty both mean an unknown game type. The drop-down, its label and the info button
    // are then hidden, and the list keeps its old items.
    const bool known = gameType != nullptr && gameType[0] != L'\0';
    for (InterfaceElement* element : {s.labelGameInfo, s.gameInfo, static_cast<InterfaceElement*>(s.rules)})
        ShowPart(element, known);
    if (known && s.rules != nullptr) {
        // The list is cleared first so that the joined game's type is the only item and index 0
        // surely selects it. Disabling the drop-down then keeps the player from changing it.
        s.rules->ClearListBox();
        s.rules->InsertListBoxItem(GameTypeItem(s.rulesTemplate, "gametype", gameType), false);
        s.rules->SelectItem(0);
        s.rules->SetEnabled(false);
    }
    // A joining player types the password once; Accept skips the comparison because Open stores
    // false for `create`.
    ShowPart(s.confirmPassword, false);
    ShowPart(s.labelConfirmPassword, false);
    screen->Open(false, onAccept, previousScreen);
}

std::wstring CreateGameScreen::GetGameRules() const
{
    NewListBox* list = m_state->rules != nullptr ? m_state->rules->ListBox() : nullptr;
    // The selected index goes to the list unchecked; if no item comes back, the result is an empty
    // text.
    ListBoxItem* item = list != nullptr ? list->GetListBoxItem(list->GetSelectedIndex()) : nullptr;
    return item != nullptr ? item->Text().GetText() : std::wstring();
}

void CreateGameScreen::Accept()
{
    State& s = *m_state;
    // Only creating compares the two inputs. On a mismatch both are emptied, no action runs and
    // the dialog stays open for another try.
    if (s.create && !SamePassword(DialogInput(s.password), DialogInput(s.confirmPassword))) {
        SetDialogInput(s.password, L"");
        SetDialogInput(s.confirmPassword, L"");
        ErrorMessage::ShowFromStringTable("ConfirmPasswordError", kDialogMessageStyle);
        return;
    }
    // An action may disconnect the actions: those of this moment run, in order.
    const std::vector<AcceptHandler> actions = s.onAccept;
    // The actions run while the dialog is still active and its inputs are filled, so they can read
    // the name, password and rules. Closing comes after them, and also happens when none is
    // connected.
    for (AcceptHandler action : actions)
        action(Root());
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(this);
}

void CreateGameScreen::Cancel()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    // The dialog closes before the previous screen is added. With no previous screen stored it
    // just closes, and the accept actions stay connected either way.
    screens->DeactivateScreen(this);
    if (!m_state->previousScreen.empty())
        screens->ActivateScreen(m_state->previousScreen.c_str(), ST_Add);
}

}  // namespace UI
