// Which listed games the legacy lobby screen shows: texts the player typed (name, map, game mode),
// a least number of player slots and a longest ping; this edition has no password criterion. The
// filter screen edits one filter and changes it only on accept. Game thread only.
#pragma once

#include <memory>
#include <string>

#include "Source/Engine/Menus/Multiplayer/GameFilterText.h"
#include "Source/UserInterface/NewUIScreen.h"

class LobbySessionDesc;

namespace UI {

class GameFilter {
public:
    GameFilter() { Clear(); }

    // Empty texts, both numbers -1 (unused).
    void Clear();
    void SetNameFilter(const wchar_t* text) { m_name = text != nullptr ? text : L""; }
    void SetMapFilter(const wchar_t* text) { m_map = text != nullptr ? text : L""; }
    void SetModeFilter(const wchar_t* text) { m_mode = text != nullptr ? text : L""; }
    // Negative: unused.
    void SetMaxPlayersFilter(int players) { m_maxPlayers = players; }
    // Milliseconds; 0 or negative: unused.
    void SetPingFilter(int ms) { m_ping = ms; }
    // True when every criterion in use holds, in this order: the name, the map and the game mode
    // (each filter found anywhere in the game's text without regard to case, a missing or empty
    // text failing), "maxplayers" at least the max players filter, "ping" at most the ping
    // filter (a missing number failing either).
    bool Test(const LobbySessionDesc& description) const;

    const std::wstring& NameFilter() const { return m_name; }
    const std::wstring& MapFilter() const { return m_map; }
    const std::wstring& ModeFilter() const { return m_mode; }
    int MaxPlayersFilter() const { return m_maxPlayers; }
    int PingFilter() const { return m_ping; }

private:
    std::wstring m_name;
    std::wstring m_map;
    std::wstring m_mode;
    int m_maxPlayers = -1;
    int m_ping = -1;
};

// The screen "GameFilterScreen": five inputs (name, map, game mode, max players, ping), Clear and
// Accept. An empty number input is an unused criterion.
class GameFilterScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "GameFilterScreen";
    typedef void (*Handler)(InterfaceElement*);

    explicit GameFilterScreen(const char* name);
    ~GameFilterScreen() override;

    void OnActivate(bool) override {}
    void OnPostLoad() override;

    // A copy of the filter, shown in the inputs.
    void SetGameFilter(const GameFilter& filter);
    const GameFilter& GetGameFilter() const;
    void ConnectOnAccept(Handler handler);
    void DisconnectSlots();

    // The five inputs of the loaded screen emptied; the filter changes only on accept.
    static void OnClearClicked(InterfaceElement* button);
    // The inputs into the filter, the accept actions in order, then the screen closes.
    static void OnAcceptClicked(InterfaceElement* button);

    // What the two buttons do to this screen.
    void Clear();
    void Accept(InterfaceElement* button);

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

}  // namespace UI
