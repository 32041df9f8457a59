// This edition's dialog: a title label, the password always typed (twice when creating), the game
// types as copies of the file's item template. Its elements are found once, after loading.
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"

#include <cwctype>
#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

struct CreateGameScreen::State {
    NewButton* accept = nullptr;
    NewTextInput* gameName = nullptr;
    NewTextInput* password = nullptr;
    NewTextInput* confirmPassword = nullptr;
    NewDropDownListBox* gameType = nullptr;
    InterfaceElement* title = nullptr;
    InterfaceElement* labelGameInfo = nullptr;
    InterfaceElement* labelConfirmPassword = nullptr;
    InterfaceElement* gameInfo = nullptr;
    InterfaceElement* itemTemplate = nullptr;
    std::vector<AcceptHandler> onAccept;
    std::wstring titleCreate;
    std::wstring titleJoin;
    bool create = true;
    std::string returnScreen;
};

namespace {

constexpr unsigned int kDialogMessageStyle = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;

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
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text.c_str(), false);
}

std::wstring DialogInput(const NewTextInput* input) { return input != nullptr ? input->GetRealText() : std::wstring(); }

void SetDialogInput(NewTextInput* input, const wchar_t* text)
{
    if (input != nullptr)
        input->SetText(text != nullptr ? text : L"", false);
}

// A title of the screen file: a localisation reference made text.
std::wstring DialogTitle(LuaConfig& config, const char* key)
{
    std::string id;
    if (!config.GetString(key, id))
        return std::wstring();
    wchar_t text[2049] = L"";
    Localizer::ConvertLocIDToLocalized(id.c_str(), text, 2049);
    return text;
}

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
ListBoxItem* GameTypeItem(InterfaceElement* itemTemplate, const char* name, const std::wstring& text)
{
    auto* item = itemTemplate != nullptr ? dynamic_cast<ListBoxItem*>(itemTemplate->clone()) : nullptr;
    if (item == nullptr)
        item = new TextListBoxItem(name, text.c_str());
    item->SetName(name);
    item->SetText(text.c_str(), false);
    item->SetEnabled(true);
    item->SetVisible(true);
    return item;
}

}  // namespace

CreateGameScreen::CreateGameScreen(const char* name) : NewUIScreen(name), m_state(std::make_unique<State>()) {}

CreateGameScreen::~CreateGameScreen() = default;

CreateGameScreen* CreateGameScreen::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<CreateGameScreen*>(screens->FindScreen(NAME, false)) : nullptr;
}

void CreateGameScreen::Update(unsigned int ms) { NewUIScreen::Update(ms); }

void CreateGameScreen::OnLoad(LuaConfig& config)
{
    m_state->titleCreate = DialogTitle(config, "titleCreateGame");
    m_state->titleJoin = DialogTitle(config, "titleJoinGame");
}

void CreateGameScreen::OnPostLoad()
{
    State& s = *m_state;
    s.accept = dynamic_cast<NewButton*>(FindNamedElement("btnAccept"));
    s.gameName = dynamic_cast<NewTextInput*>(FindNamedElement("txtGameName"));
    s.password = dynamic_cast<NewTextInput*>(FindNamedElement("txtPassword"));
    s.confirmPassword = dynamic_cast<NewTextInput*>(FindNamedElement("txtConfirmPassword"));
    s.gameType = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstChooseGameType"));
    s.title = FindNamedElement("lblTitle");
    s.labelGameInfo = FindNamedElement("labelGameInfo");
    s.labelConfirmPassword = FindNamedElement("labelConfirmPassword");
    s.gameInfo = FindNamedElement("btnGameInfo");
    s.itemTemplate = FindNamedElement("ddLstChooseGameTypeTemplate");
    WireClick(s.accept, &CreateGameScreen::OnAcceptClicked);
    WireClick(FindNamedElement("btnCancel"), &CreateGameScreen::OnCancelClicked);
    WireClick(s.gameInfo, &CreateGameScreen::OnGameTypeInfoClicked);
    PopulateGameRules();
}

void CreateGameScreen::OnActivate(bool activate)
{
    if (!activate)
        return;
    SetDialogInput(m_state->password, L"");
    SetDialogInput(m_state->confirmPassword, L"");
}

void CreateGameScreen::PopulateGameRules()
{
    if (m_state->gameType == nullptr)
        return;
    m_state->gameType->ClearListBox();
    if (GameRulesLibrary* library = GameRulesLibrary::Instance()) {
        std::vector<const MD5Hash*> sets;
        library->GetAllGameRuleSets(sets);
        for (const MD5Hash* rules : sets)
            AddGameRules(*rules);
    }
    NewListBox* list = m_state->gameType->ListBox();
    if (list != nullptr && list->GetItemCount() > 0)
        m_state->gameType->SelectItem(0);
}

void CreateGameScreen::AddGameRules(const MD5Hash& rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* description = library != nullptr ? library->GetDescription(rules) : nullptr;
    if (description == nullptr || m_state->gameType == nullptr)
        return;
    m_state->gameType->InsertListBoxItem(GameTypeItem(m_state->itemTemplate, description->name.c_str(), description->displayName),
                                         false);
}

void CreateGameScreen::Open(bool create, AcceptHandler onAccept, const char* previousScreen)
{
    if (onAccept != nullptr)
        m_state->onAccept.push_back(onAccept);
    m_state->create = create;
    m_state->returnScreen = previousScreen != nullptr ? previousScreen : "";
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(this, ST_Add);
}

void CreateGameScreen::ShowCreate(const wchar_t* gameName, AcceptHandler onAccept, const char* previousScreen)
{
    CreateGameScreen* screen = Find();
    if (screen == nullptr)
        return;
    State& s = *screen->m_state;
    SetTitleLabel(s.title, s.titleCreate);
    SetDialogInput(s.gameName, gameName);
    EnablePart(s.gameName, true);
    // A join may have left its one game type: the rule sets again.
    NewListBox* list = s.gameType != nullptr ? s.gameType->ListBox() : nullptr;
    if (list != nullptr && list->GetItemCount() == 1 && list->GetListBoxItem(0) != nullptr &&
        list->GetListBoxItem(0)->GetName() == std::string("gametype"))
        screen->PopulateGameRules();
    for (InterfaceElement* element : {s.labelGameInfo, s.gameInfo, static_cast<InterfaceElement*>(s.gameType)})
        ShowPart(element, true);
    EnablePart(s.gameType, true);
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
    const bool known = gameType != nullptr && gameType[0] != L'\0';
    for (InterfaceElement* element : {s.labelGameInfo, s.gameInfo, static_cast<InterfaceElement*>(s.gameType)})
        ShowPart(element, known);
    if (known && s.gameType != nullptr) {
        s.gameType->ClearListBox();
        s.gameType->InsertListBoxItem(GameTypeItem(s.itemTemplate, "gametype", gameType), false);
        s.gameType->SelectItem(0);
        s.gameType->SetEnabled(false);
    }
    ShowPart(s.confirmPassword, false);
    ShowPart(s.labelConfirmPassword, false);
    screen->Open(false, onAccept, previousScreen);
}

void CreateGameScreen::DisconnectSlots() { m_state->onAccept.clear(); }

std::wstring CreateGameScreen::GetGameName() const { return DialogInput(m_state->gameName); }

std::wstring CreateGameScreen::GetPassword() const { return DialogInput(m_state->password); }

std::wstring CreateGameScreen::GetGameRules() const
{
    NewListBox* list = m_state->gameType != nullptr ? m_state->gameType->ListBox() : nullptr;
    ListBoxItem* item = list != nullptr ? list->GetListBoxItem(list->GetSelectedIndex()) : nullptr;
    return item != nullptr ? item->Text().GetText() : std::wstring();
}

bool CreateGameScreen::IsCreateMode() const { return m_state->create; }

const std::string& CreateGameScreen::ReturnScreen() const { return m_state->returnScreen; }

bool CreateGameScreen::SamePassword(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

void CreateGameScreen::Accept()
{
    State& s = *m_state;
    if (s.create && !SamePassword(DialogInput(s.password), DialogInput(s.confirmPassword))) {
        SetDialogInput(s.password, L"");
        SetDialogInput(s.confirmPassword, L"");
        ErrorMessage::ShowFromStringTable("ConfirmPasswordError", kDialogMessageStyle);
        return;
    }
    // An action may disconnect the actions: those of this moment run, in order.
    const std::vector<AcceptHandler> actions = s.onAccept;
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
    screens->DeactivateScreen(this);
    if (!m_state->returnScreen.empty())
        screens->ActivateScreen(m_state->returnScreen.c_str(), ST_Add);
}

void CreateGameScreen::OnAcceptClicked(InterfaceElement*)
{
    if (CreateGameScreen* screen = Find())
        screen->Accept();
}

void CreateGameScreen::OnCancelClicked(InterfaceElement*)
{
    if (CreateGameScreen* screen = Find())
        screen->Cancel();
}

void CreateGameScreen::OnGameTypeInfoClicked(InterfaceElement*)
{
    CreateGameScreen* screen = Find();
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    if (screen == nullptr || library == nullptr)
        return;
    const std::wstring rules = screen->GetGameRules();
    GameTypeInfo::Show(library->GetGuid(rules.c_str()));
}

}  // namespace UI
