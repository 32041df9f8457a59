/*
 * Decides which announced games pass the player's filter and runs the screen that edits that
 * filter. SetGameFilter copies a filter's values into the inputs, and Accept writes the inputs
 * back, runs the connected handlers and closes the screen. Until then the filter keeps its old
 * values, so Clear on the screen loses nothing that was accepted before. The screen holds only a
 * pointer to the filter, which has to outlive that use.
 */
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerScreenSupport.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

// These values switch each test off: an empty text, -1 or 0. The constructor calls this too, so a
// new filter lets every game pass.
void GameFilter::Clear()
{
    m_name.clear();
    m_map.clear();
    m_mode.clear();
    m_maxPlayers = -1;
    m_ping = -1.0f;
    m_distance = -1;
    m_password = 0;
    m_lan = false;
}

bool GameFilter::Test(const LobbySessionDesc& description) const
{
    const struct {
        const std::wstring& filter;
        const char* param;
    } texts[] = {{m_name, "name"}, {m_map, "map"}, {m_mode, "gamemode"}};
    // An empty filter text skips its test. A typed one also hides games that lack the parameter,
    // because StringFilterTest answers false for a null text.
    for (const auto& t : texts)
        if (!t.filter.empty() && !StringFilterTest(description.FindParam(t.param), t.filter.c_str()))
            return false;
    if (m_maxPlayers >= 0) {
        int players = 0;
        // The filter is a least number of slots: with 4 typed, a game for 3 is hidden and one for
        // 4 passes. 0 is still an active test, which hides games that give no "maxplayers".
        if (!description.FindIntParam("maxplayers", players) || players < m_maxPlayers)
            return false;
    }
    if (m_ping > 0.0f) {
        int ping = 0;
        if (!description.FindIntParam("ping", ping) || static_cast<float>(ping) > m_ping)
            return false;
    }
    if (m_password > 0) {
        // Games that have a password, and games that do not say, are hidden.
        int password = 0;
        if (!description.FindIntParam("password", password) || password != 0)
            return false;
    }
    return true;
}

// ---- the filter screen ----

GameFilterScreen::GameFilterScreen(const char* name) : NewUIScreen(name) {}

// An element that is missing or of another type leaves its pointer null. Contains keeps a second
// load from connecting a handler twice.
void GameFilterScreen::OnPostLoad()
{
    m_name = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputNameFilter"));
    m_map = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputMapFilter"));
    m_mode = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputModeFilter"));
    m_maxPlayers = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputMaxPlayersFilter"));
    m_password = dynamic_cast<NewButton*>(FindNamedElement("PasswordFilter"));
    m_clear = dynamic_cast<NewButton*>(FindNamedElement("btnClear"));
    m_accept = dynamic_cast<NewButton*>(FindNamedElement("btnAccept"));
    if (m_clear != nullptr && !m_clear->m_clickSignal.Contains(&GameFilterScreen::OnClearClicked))
        m_clear->m_clickSignal.Connect(&GameFilterScreen::OnClearClicked);
    if (m_accept != nullptr && !m_accept->m_clickSignal.Contains(&GameFilterScreen::OnAcceptClicked))
        m_accept->m_clickSignal.Connect(&GameFilterScreen::OnAcceptClicked);
}

void GameFilterScreen::SetGameFilter(GameFilter* filter)
{
    m_filter = filter;
    if (filter == nullptr)
        return;
    SetInput(m_name, filter->NameFilter().c_str());
    SetInput(m_map, filter->MapFilter().c_str());
    SetInput(m_mode, filter->ModeFilter().c_str());
    if (m_password != nullptr)
        m_password->SetPressed(filter->PasswordFilter() != 0);
    // The temporary string lives until the end of the full statement, so its c_str() is valid
    // during the call.
    SetInput(m_maxPlayers, filter->MaxPlayersFilter() >= 0 ? std::to_wstring(filter->MaxPlayersFilter()).c_str() : L"");
}

void GameFilterScreen::Clear()
{
    for (NewTextInput* input : {m_name, m_map, m_mode, m_maxPlayers})
        SetInput(input, L"");
    if (m_password != nullptr)
        m_password->SetPressed(false);
}

void GameFilterScreen::Accept(InterfaceElement* button)
{
    if (m_filter != nullptr) {
        m_filter->SetNameFilter(InputText(m_name).c_str());
        m_filter->SetMapFilter(InputText(m_map).c_str());
        m_filter->SetModeFilter(InputText(m_mode).c_str());
        m_filter->SetPasswordFilter(m_password != nullptr && m_password->IsPressed() ? 1 : 0);
        const std::wstring players = InputText(m_maxPlayers);
        // "8" gives 8, an empty input -1 (off), and "abc" gives 0 through TypedNumber.
        m_filter->SetMaxPlayersFilter(players.empty() ? -1 : TypedNumber(players));
        // The screen offers no round-trip entry: accepting always turns that test off.
        m_filter->SetPingFilter(-1.0f);
    }
    // A handler may release the handlers: call a copy.
    const std::vector<Handler> handlers = m_acceptHandlers;
    for (Handler handler : handlers)
        handler(button);
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(this);
}

}  // namespace UI
