/*
 * Shows one listed game's details as rows of label and value. Loading supplies the four fixed
 * labels, the list and a row template; SetData then rebuilds the list from a session description.
 * Each row is a copy of the template filled by AddInfo, first for the fixed parameters and then
 * for each choice of the game options. SetData is of use only after loading, since without the
 * list or the template AddInfo adds nothing.
 */
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"

#include <string>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

struct GameInfoScreen::Data {
    // Indexed by label number minus one, as the numbers start at 1; the size has to match the
    // count given to LoadMessages.
    std::wstring labels[4];
    NewListBox* list = nullptr;
    InterfaceElement* rowTemplate = nullptr;
};

namespace {

// An element that is missing or no text label is skipped, so a template with just one of the two
// labels still works.
void ShowText(InterfaceElement* element, const wchar_t* text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text, false);
}

}  // namespace

GameInfoScreen::GameInfoScreen(const char* name) : NewUIScreen(name), m_data(std::make_unique<Data>()) {}

GameInfoScreen::~GameInfoScreen() = default;

void GameInfoScreen::OnPreLoadFile(LuaConfig& config)
{
    // Set by name ahead of the load so that the screen file can number its labels with them.
    config.SetNumber("LM_GameName", LM_GameName);
    config.SetNumber("LM_Map", LM_Map);
    config.SetNumber("LM_GameMode", LM_GameMode);
    config.SetNumber("LM_MaxPlayers", LM_MaxPlayers);
}

void GameInfoScreen::OnLoad(LuaConfig& config) { MessageUtil::LoadMessages(config, "LocalizedMessages", m_data->labels, 4); }

void GameInfoScreen::OnPostLoad()
{
    m_data->list = dynamic_cast<NewListBox*>(FindNamedElement("listBoxInfo"));
    m_data->rowTemplate = FindNamedElement("listBoxTemplate");
    if (auto* back = dynamic_cast<NewButton*>(FindNamedElement("m_btnBack")))
        back->m_buttonClickedCallbacks.push_back(&GameInfoScreen::OnBackClicked);
}

void GameInfoScreen::SetData(const LobbySessionDesc& description)
{
    // Rows of the game shown before would otherwise stay above the new ones.
    if (m_data->list != nullptr)
        m_data->list->ClearListBox();
    AddInfo(m_data->labels[LM_GameName - 1].c_str(), description.FindParam("name"));
    AddInfo(m_data->labels[LM_Map - 1].c_str(), description.FindParam("map"));
    AddInfo(m_data->labels[LM_GameMode - 1].c_str(), description.FindParam("gamemode"));
    AddInfo(m_data->labels[LM_MaxPlayers - 1].c_str(), description.FindParam("maxplayers"));
    GameOptions* options = GameOptions::i();
    // Without game options the four fixed rows remain as the whole content.
    if (options == nullptr)
        return;
    for (const GameOptions::Choice& choice : options->choices()) {
        // Options travel in the description under a prefix: a choice named "speed" would be read
        // from "opt_speed". The label is the choice's localized name.
        const std::string key = "opt_" + choice.GetName();
        AddInfo(choice.GetLocName().c_str(), description.FindParam(key.c_str()));
    }
}

void GameInfoScreen::AddInfo(const wchar_t* label, const wchar_t* value)
{
    if (m_data->list == nullptr || m_data->rowTemplate == nullptr)
        return;
    // Every row needs its own copy, because the template is used again for the next one. A copy
    // that is no list box item adds no row.
    auto* row = dynamic_cast<ListBoxItem*>(m_data->rowTemplate->clone());
    if (row == nullptr)
        return;
    // The template itself stays hidden in the screen file; its rows show.
    row->SetVisible(true);
    // A parameter the description lacks shows as an empty value.
    ShowText(row->FindNamedElement("optionName"), label != nullptr ? label : L"");
    ShowText(row->FindNamedElement("optionValue"), value != nullptr ? value : L"");
    // The row is inserted once its texts are set, and the list has it from here on.
    m_data->list->InsertListBoxItem(row, false);
}

void GameInfoScreen::OnBackClicked(InterfaceElement*)
{
    // The handler is static and has no screen object, so the screen is closed by its name.
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(NAME);
}

}  // namespace UI
