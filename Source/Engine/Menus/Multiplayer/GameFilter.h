// Which announced games the lobby screen lists: texts the player typed (name, map, game mode), a
// least number of player slots, a longest round trip and whether games with a password are hidden.
// The filter also carries the lobby-list distance the lobby screen asks the back-end for and
// whether the list is a LAN list; its test uses neither. The filter screen edits one filter and
// changes it only on accept. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/Menus/Multiplayer/GameFilterText.h"
#include "Source/UserInterface/NewUIScreen.h"

class LobbySessionDesc;

namespace UI {

class NewButton;
class NewTextInput;

class GameFilter {
public:
    GameFilter() { Clear(); }

    void Clear();
    void SetNameFilter(const wchar_t* text) { m_name = text != nullptr ? text : L""; }
    void SetMapFilter(const wchar_t* text) { m_map = text != nullptr ? text : L""; }
    void SetModeFilter(const wchar_t* text) { m_mode = text != nullptr ? text : L""; }
    void SetMaxPlayersFilter(int players) { m_maxPlayers = players; }
    void SetPingFilter(float ping) { m_ping = ping; }
    void SetDistanceFilter(int distance) { m_distance = distance; }
    void SetPasswordFilter(int password) { m_password = password; }
    void SetIsLanLobbyFilter(bool lan) { m_lan = lan; }
    // True when the game passes.
    bool Test(const LobbySessionDesc& description) const;

    const std::wstring& NameFilter() const { return m_name; }
    const std::wstring& MapFilter() const { return m_map; }
    const std::wstring& ModeFilter() const { return m_mode; }
    int MaxPlayersFilter() const { return m_maxPlayers; }
    float PingFilter() const { return m_ping; }
    int Distance() const { return m_distance; }
    int PasswordFilter() const { return m_password; }
    bool IsLanLobby() const { return m_lan; }

private:
    std::wstring m_name, m_map, m_mode;
    int m_maxPlayers = -1;
    float m_ping = -1.0f;
    int m_distance = -1;
    int m_password = 0;
    bool m_lan = false;
};

// The screen "GameFilterScreen": four text inputs, the password toggle, Clear and Accept.
class GameFilterScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "GameFilterScreen";
    typedef void (*Handler)(InterfaceElement*);

    explicit GameFilterScreen(const char* name);

    void OnActivate(bool) override {}
    void OnPostLoad() override;

    // Remembers the filter (not owned) and shows it in the inputs.
    void SetGameFilter(GameFilter* filter);
    GameFilter* GetGameFilter() const { return m_filter; }
    void ConnectOnAccept(Handler handler) { m_acceptHandlers.push_back(handler); }
    void DisconnectSlots() { m_acceptHandlers.clear(); }
    size_t AcceptHandlerCount() const { return m_acceptHandlers.size(); }

    // Empties the inputs and releases the toggle; the filter changes only on accept.
    void Clear();
    // The inputs into the filter (ping off), the handlers in order, then the screen closes.
    void Accept(InterfaceElement* button);

    static void OnClearClicked(InterfaceElement* button);
    static void OnAcceptClicked(InterfaceElement* button);

private:
    GameFilter* m_filter = nullptr;
    std::vector<Handler> m_acceptHandlers;
    NewTextInput* m_name = nullptr;
    NewTextInput* m_map = nullptr;
    NewTextInput* m_mode = nullptr;
    NewTextInput* m_maxPlayers = nullptr;
    NewButton* m_password = nullptr;
    NewButton* m_clear = nullptr;
    NewButton* m_accept = nullptr;
};

}  // namespace UI
