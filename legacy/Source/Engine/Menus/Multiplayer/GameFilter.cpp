/*
 * Tests listed games against the player's criteria and lets the player edit those criteria on a
 * screen. SetGameFilter copies a filter into the screen and its inputs; typing changes only the
 * inputs. Accept reads them back into the stored filter, runs the connected handlers and closes
 * the screen, so a handler can fetch the result with GetGameFilter. The number inputs and the test
 * share one convention, in which an empty input stands for -1 and an unused criterion.
 */
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"

#include <vector>

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

// The inputs are elements found by name in OnPostLoad and stay null when absent; the helpers below
// accept that.
struct GameFilterScreen::Data {
    GameFilter filter;
    std::vector<Handler> acceptHandlers;
    NewTextInput* name = nullptr;
    NewTextInput* map = nullptr;
    NewTextInput* mode = nullptr;
    NewTextInput* maxPlayers = nullptr;
    NewTextInput* ping = nullptr;
};

namespace {

std::wstring FilterInputText(const NewTextInput* input) { return input != nullptr ? input->GetRealText() : std::wstring(); }

void SetFilterInput(NewTextInput* input, const std::wstring& text)
{
    if (input != nullptr)
        input->SetText(text.c_str(), false);
}

// An empty or missing input gives -1 without reaching TypedNumber, so "nothing typed" stays
// distinct from a typed 0.
int InputNumber(const NewTextInput* input)
{
    const std::wstring text = FilterInputText(input);
    return text.empty() ? -1 : TypedNumber(text);
}

}  // namespace

void GameFilter::Clear()
{
    m_name.clear();
    m_map.clear();
    m_mode.clear();
    // -1 and not 0, because Test counts a max players filter of 0 as in use.
    m_maxPlayers = -1;
    m_ping = -1;
}

bool GameFilter::Test(const LobbySessionDesc& description) const
{
    // The table holds references, so the filter texts are not copied for each game tested.
    const struct {
        const std::wstring& filter;
        const char* param;
    } texts[] = {{m_name, "name"}, {m_map, "map"}, {m_mode, "gamemode"}};
    for (const auto& t : texts)
        if (!t.filter.empty() && !StringFilterTest(description.FindParam(t.param), t.filter.c_str()))
            return false;
    // With a filter of 4, a game for 8 passes and one for 2 fails. A filter of 0 still rejects a
    // game that gives no number.
    if (m_maxPlayers >= 0) {
        int players = 0;
        if (!description.FindIntParam("maxplayers", players) || players < m_maxPlayers)
            return false;
    }
    // Here 0 is unused as well. With a filter of 100, a ping of 100 passes and 101 fails.
    if (m_ping > 0) {
        int ping = 0;
        if (!description.FindIntParam("ping", ping) || ping > m_ping)
            return false;
    }
    return true;
}

// ---- the filter screen ----

GameFilterScreen::GameFilterScreen(const char* name) : NewUIScreen(name), m_data(std::make_unique<Data>()) {}

// Defined here because the unique_ptr needs the complete Data type to destroy it.
GameFilterScreen::~GameFilterScreen() = default;

void GameFilterScreen::OnPostLoad()
{
    if (auto* clear = dynamic_cast<NewButton*>(FindNamedElement("btnClear")))
        clear->m_buttonClickedCallbacks.push_back(&GameFilterScreen::OnClearClicked);
    if (auto* accept = dynamic_cast<NewButton*>(FindNamedElement("btnAccept")))
        accept->m_buttonClickedCallbacks.push_back(&GameFilterScreen::OnAcceptClicked);
    m_data->name = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputNameFilter"));
    m_data->map = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputMapFilter"));
    m_data->mode = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputModeFilter"));
    m_data->maxPlayers = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputMaxPlayersFilter"));
    m_data->ping = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputPingFilter"));
}

void GameFilterScreen::SetGameFilter(const GameFilter& filter)
{
    m_data->filter = filter;
    SetFilterInput(m_data->name, filter.NameFilter());
    SetFilterInput(m_data->map, filter.MapFilter());
    SetFilterInput(m_data->mode, filter.ModeFilter());
    // The limits match Test: a ping of 0 shows as empty, while a max players filter of 0 shows as
    // "0". An accept without edits therefore keeps the meaning.
    SetFilterInput(m_data->ping, filter.PingFilter() >= 1 ? std::to_wstring(filter.PingFilter()) : std::wstring());
    SetFilterInput(m_data->maxPlayers, filter.MaxPlayersFilter() >= 0 ? std::to_wstring(filter.MaxPlayersFilter()) : std::wstring());
}

const GameFilter& GameFilterScreen::GetGameFilter() const { return m_data->filter; }

void GameFilterScreen::ConnectOnAccept(Handler handler) { m_data->acceptHandlers.push_back(handler); }

void GameFilterScreen::DisconnectSlots() { m_data->acceptHandlers.clear(); }

void GameFilterScreen::Clear()
{
    for (NewTextInput* input : {m_data->name, m_data->map, m_data->mode, m_data->maxPlayers, m_data->ping})
        SetFilterInput(input, std::wstring());
}

void GameFilterScreen::Accept(InterfaceElement* button)
{
    // All five criteria are stored before the first handler runs, so no handler sees a
    // half-changed filter.
    GameFilter& filter = m_data->filter;
    filter.SetNameFilter(FilterInputText(m_data->name).c_str());
    filter.SetMapFilter(FilterInputText(m_data->map).c_str());
    filter.SetModeFilter(FilterInputText(m_data->mode).c_str());
    filter.SetMaxPlayersFilter(InputNumber(m_data->maxPlayers));
    filter.SetPingFilter(InputNumber(m_data->ping));
    // An action may release the actions: call a copy.
    const std::vector<Handler> handlers = m_data->acceptHandlers;
    for (Handler handler : handlers)
        handler(button);
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(this);
}

}  // namespace UI
