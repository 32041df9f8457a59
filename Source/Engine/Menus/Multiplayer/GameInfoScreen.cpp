/*
 * Shows the description of one game as name and value rows. OnLoad fetches the four fixed labels
 * and OnPostLoad finds the list and its row template, so both belong before SetData, which
 * rebuilds all rows through AddInfo. Each row is kept in m_rows as well as in the list, and
 * therefore exists even when the screen file has no list.
 */
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

GameInfoScreen::GameInfoScreen(const char* name) : NewUIScreen(name) {}

// Gives the config the message ids under their enum names, with the same numbers that index
// m_messages from 1.
void GameInfoScreen::OnPreLoadFile(LuaConfig& config)
{
    config.SetNumber("LM_GameName", LM_GameName);
    config.SetNumber("LM_Map", LM_Map);
    config.SetNumber("LM_GameMode", LM_GameMode);
    config.SetNumber("LM_MaxPlayers", LM_MaxPlayers);
}

void GameInfoScreen::OnLoad(LuaConfig& config) { MessageUtil::LoadMessages(config, "LocalizedMessages", m_messages, 4); }

void GameInfoScreen::OnPostLoad()
{
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("listBoxInfo"));
    m_template = FindNamedElement("listBoxTemplate");
    for (const char* name : {"m_btnBack", "m_btnJoin"})
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(name)))
            if (!button->m_clickSignal.Contains(&GameInfoScreen::OnCloseClicked))
                button->m_clickSignal.Connect(&GameInfoScreen::OnCloseClicked);
}

void GameInfoScreen::SetData(const LobbySessionDesc& description)
{
    m_rows.clear();
    if (m_list != nullptr)
        m_list->ClearListBox();
    // The ids count from 1 and the array from 0: LM_Map (2) reads m_messages[1].
    AddInfo(m_messages[LM_GameName - 1].c_str(), description.FindParam("name"));
    AddInfo(m_messages[LM_Map - 1].c_str(), description.FindParam("map"));
    AddInfo(m_messages[LM_GameMode - 1].c_str(), description.FindParam("gamemode"));
    AddInfo(m_messages[LM_MaxPlayers - 1].c_str(), description.FindParam("maxplayers"));
    // Without game options the four fixed rows above are the whole list.
    GameOptions* options = GameOptions::i();
    if (options == nullptr)
        return;
    for (const GameOptions::Choice& choice : options->choices()) {
        // The cut counts the prefix, so at most 252 characters of the option's name are left after
        // "opt_".
        const std::string key = ("opt_" + choice.GetName()).substr(0, 256);
        AddInfo(choice.GetLocName().c_str(), description.FindParam(key.c_str()));
    }
}

void GameInfoScreen::AddInfo(const wchar_t* name, const wchar_t* value)
{
    // A parameter the description lacks shows as an empty value.
    m_rows.emplace_back(name != nullptr ? name : L"", value != nullptr ? value : L"");
    if (m_list == nullptr || m_template == nullptr)
        return;
    // Each row is a copy of the template, which itself stays out of the list. If no row can be
    // made, the pair is still in m_rows.
    auto* row = dynamic_cast<ListBoxItem*>(m_template->clone());
    if (row == nullptr)
        return;
    row->SetVisible(true);
    // The label text comes from m_rows, where a null name or value has already become an empty
    // text.
    if (InterfaceElement* label = row->FindNamedElement("optionName"))
        MenuSupport::SetElementText(label, m_rows.back().first.c_str());
    if (InterfaceElement* label = row->FindNamedElement("optionValue"))
        MenuSupport::SetElementText(label, m_rows.back().second.c_str());
    m_list->InsertListBoxItem(row, false);
}

void GameInfoScreen::OnCloseClicked(InterfaceElement*)
{
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(NAME);
}

}  // namespace UI
