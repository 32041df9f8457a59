// The create-game dialog's members both editions share: finding it, its titles, the game types
// from the rules library, the inputs read back, the password comparison and the buttons' actions.
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"

#include <cwctype>
#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreenState.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerScreenSupport.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// A title of the screen file: a localisation id made text (at most 2048 characters).
std::wstring Title(LuaConfig& config, const char* key)
{
    std::string id;
    // A screen file without the key gives an empty title.
    if (!config.GetString(key, id))
        return std::wstring();
    // One element more than the 2048 characters leaves room for the terminator, and the buffer
    // starts out as an empty string.
    wchar_t text[2049] = L"";
    Localizer::ConvertLocIDToLocalized(id.c_str(), text, 2049);
    return text;
}

}  // namespace

CreateGameScreen::CreateGameScreen(const char* name) : NewUIScreen(name), m_state(std::make_unique<State>()) {}

// Defaulted here and not in the header, because unique_ptr needs the complete State type to delete
// it and the header only declares that type.
CreateGameScreen::~CreateGameScreen() = default;

// The click handlers are static and receive only an element, so they reach the dialog through this
// lookup. It gives null without a screen manager, or when no screen of this name and class is
// found.
CreateGameScreen* CreateGameScreen::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<CreateGameScreen*>(screens->FindScreen(NAME, false)) : nullptr;
}

void CreateGameScreen::Update(unsigned int ms) { NewUIScreen::Update(ms); }

void CreateGameScreen::OnLoad(LuaConfig& config)
{
    m_state->titleCreate = Title(config, "titleCreateGame");
    m_state->titleJoin = Title(config, "titleJoinGame");
}

// Also serves as the refill after a join, so it clears the list first to avoid duplicate rows.
void CreateGameScreen::PopulateGameRules()
{
    if (m_state->rules == nullptr)
        return;
    m_state->rules->ClearListBox();
    if (GameRulesLibrary* library = GameRulesLibrary::Instance()) {
        std::vector<const MD5Hash*> sets;
        library->GetAllGameRuleSets(sets);
        for (const MD5Hash* hash : sets)
            AddGameRules(*hash);
    }
    NewListBox* list = m_state->rules->ListBox();
    // The rows are counted, not the hashes, since AddGameRules skips unknown ones: three hashes
    // with one lacking a description give two rows, and an empty list gets no selection.
    if (list != nullptr && list->GetItemCount() > 0)
        m_state->rules->SelectItem(0);
}

// Empties the whole list, not just the caller's entry. A callback may call it while Accept is
// running, as Accept loops over a copy.
void CreateGameScreen::DisconnectSlots() { m_state->onAccept.clear(); }

std::wstring CreateGameScreen::GetGameName() const { return InputText(m_state->gameName); }

std::wstring CreateGameScreen::GetPassword() const { return InputText(m_state->password); }

bool CreateGameScreen::IsCreateMode() const { return m_state->create; }

const std::string& CreateGameScreen::ReturnScreen() const { return m_state->previousScreen; }

bool CreateGameScreen::SamePassword(const std::wstring& a, const std::wstring& b)
{
    // Equal lengths are required first, which also keeps b[i] in range. "Abc" and "aBC" match,
    // "abc" and "abcd" stop here, and two empty strings match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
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
    // The list gives only a display name, so the library turns it back into a hash; a name it
    // doesn't know opens nothing.
    if (const MD5Hash* hash = library->GetGuid(rules.c_str()))
        GameTypeInfo::Show(hash);
}

}  // namespace UI
