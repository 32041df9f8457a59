// The screen "ConnectionType", the first step of every multiplayer game: the player chooses how to
// meet the other players. Its items carry their connection: 0 the local network, 1 a host's
// address, 2 Steam. Choosing one installs the matching lobby back-end, tells the game setup screen
// which kind of multiplayer game follows and opens the lobby screen or the direct connection
// screen. Coming back here removes whatever back-end was installed. It also starts the join of a
// Steam lobby named on the command line, and hears the lobby while it is the lobby's receiver.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class InterfaceElement;

class ConnectionTypeScreen : public NewUIScreen, public LobbyEventIgnore {
public:
    static constexpr const char* NAME = "ConnectionType";
    // The numbers of the screen file's "ErrorMessages".
    enum Message { LM_UnableToConnect = 2, LM_InvalidNickname = 3, LM_Connecting = 4, LM_Disconnected = 6 };
    static constexpr int kMessages = 6;
    // The connection an item carries.
    enum Connection { CT_LAN = 0, CT_Direct = 1, CT_Steam = 2 };
    // The game setup screen's multiplayer type for each connection.
    enum MultiplayerType { MT_Steam = 1, MT_LAN = 2, MT_Direct = 3 };

    explicit ConnectionTypeScreen(const char* name);

    void OnActivate(bool activate) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // The accept of every item, by its connection value.
    static void OnConnectionTypeAccept(InterfaceElement* item);
    // Joins the Steam lobby of that id (a join asked for on the command line): needs the game
    // setup screen and a chat name.
    static void JoinSteamLobbyDirect(uint64_t lobby);
    // From here into the lobby's title room, on top.
    static void DoEnterLobby();
    // Whether Steam may be chosen: the library started and signed on, every standard archive
    // mounted and no other data folder, mod folder or replacement archive given.
    static bool SteamAvailable();
    // Why Steam may not be chosen now (null when it may).
    static const char* SteamRefusal();
    // The current profile's chat name; false without a profile or with an empty name.
    static bool ChatName(std::wstring& name);

    void OnLobbyChatConnectResult(bool connected, unsigned long flags) override;
    void OnLobbyDisconnected(const wchar_t* reason) override;
    void OnLobbyToJoinReturned(unsigned long long lobby) override;

    // The message of that number (empty when the file has none).
    const std::wstring& Text(Message id) const { return m_messages[id - 1]; }

    // The disconnection box's accept: back to the main menu.
    static void OnErrorClicked_BackToMainMenu(InterfaceElement* button);

private:
    std::wstring m_messages[kMessages];
};

}  // namespace UI
