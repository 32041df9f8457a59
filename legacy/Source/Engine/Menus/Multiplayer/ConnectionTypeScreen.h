// The screen "ConnectionType", the first step of every multiplayer game of this edition: the player
// chooses how to meet the other players. Its items carry their connection: 0 the local network,
// 1 a host's address, 2 Steam. Choosing one installs the matching lobby back-end, tells the game
// setup screen which kind of multiplayer game follows and opens the lobby screen or the direct
// connection screen. Coming back here removes whatever back-end was installed. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/FrontEnd/LobbyEvent.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class InterfaceElement;

class ConnectionTypeScreen : public NewUIScreen, public LobbyEvent {
public:
    static constexpr const char* NAME = "ConnectionType";
    // The numbers of the screen file's "ErrorMessages" this screen shows.
    enum Message { LM_Entering = 1, LM_UnableToConnect = 2, LM_InvalidNickname = 3, LM_Disconnected = 6 };
    static constexpr int kMessages = 7;
    // The connection an item carries.
    enum Connection { CT_LAN = 0, CT_Direct = 1, CT_Steam = 2 };
    // The game setup screen's multiplayer type for each connection.
    enum MultiplayerType { MT_Steam = 1, MT_LAN = 2, MT_Direct = 3 };

    explicit ConnectionTypeScreen(const char* name);
    ~ConnectionTypeScreen() override;

    void OnActivate(bool activate) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // The accept of every item, by its connection value; only for an item of this screen while the
    // game setup screen exists.
    static void OnConnectionTypeAccept(InterfaceElement* item);
    // From here into the lobby's title room, on top.
    static void DoEnterLobby();
    // The disconnection box's accept: back to the main menu.
    static void OnErrorClicked_BackToMainMenu(InterfaceElement* button);

    void OnLobbyPlayerConnect(const wchar_t*, bool) override {}
    void OnLobbyPlayerDisconnect(const wchar_t*) override {}
    void OnLobbyPlayerChanged(const wchar_t*) override {}
    // Chat reaching the lobby while this screen hears it is not shown.
    void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) override;
    void OnLobbyChatConnectResult(bool ok, unsigned long code) override;
    void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionDeleted(unsigned long long) override {}
    void OnLobbySessionUpdated(unsigned long long) override {}
    void OnLobbyRoomAdded(unsigned long long) override {}
    void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
    void OnLobbyDisconnected(const wchar_t* reason) override;

    static ConnectionTypeScreen* Find();
    // The current profile's chat name; false without a profile or with an empty name.
    static bool ChatName(std::wstring& name);
    // The message of that number (empty when the file has none).
    const std::wstring& Text(int id) const;
    int NameInUseFormatID() const { return m_nameInUseFormatId; }
    // Bit 0 of the last chat-connect result's code; every accept clears it.
    bool ChatConnectFlag() const { return m_chatConnectFlag; }

private:
    std::wstring m_messages[kMessages];
    int m_nameInUseFormatId = 0;
    bool m_chatConnectFlag = false;
};

}  // namespace UI
