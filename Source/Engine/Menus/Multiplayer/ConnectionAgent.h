// Joins a multiplayer session: by LAN address (finding the host's port first when none is given)
// or through a Steam lobby. The lobby and direct-connection screens poll Update every frame while
// a wait message with a cancel button shows; every failure ends in an error box and no session;
// success hands the connected session over through GetResult.
//
// Steam: the lobby's published digests must match this installation's (else the content-mismatch
// box), the lobby is entered, its member data "playername" set, and a Steam session connects to
// the lobby's host within 20 s. A lobby entered but never handed to a session is left again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Compat/Steam/steam_api.h"
#include "Source/NetworkSession/source/NetDescriptions.h"

namespace Net {
class Session;
class SessionEnumerator;
}  // namespace Net

namespace UI {
class InterfaceElement;
}

class SteamPeer;

class ConnectionAgent {
public:
    enum State : int {
        State_Start = 0,
        State_JoiningLobby = 1,
        State_LobbyEntered = 2,
        State_EnumHost = 3,
        State_Connect = 4,
        State_Finished = 5,
    };

    // The session layer's error codes while connecting.
    static constexpr int32_t kRejected = static_cast<int32_t>(0x80158260u);
    static constexpr int32_t kConnectedAsHost = static_cast<int32_t>(0x80158270u);
    static constexpr int32_t kInvalidAddress = static_cast<int32_t>(0x80158370u);
    static constexpr int32_t kInvalidPassword = static_cast<int32_t>(0x80158410u);
    static constexpr int32_t kTimedOut = static_cast<int32_t>(0x80158480u);
    static constexpr int32_t kSessionFull = static_cast<int32_t>(0x80158610u);
    // A Steam connection still pending after this long has failed.
    static constexpr uint32_t kConnectLimitMs = 19999;
    static constexpr uint32_t kEnumLimitMs = 30000;

    // How sessions are made: the session layer's LAN and Steam sessions in the program; tests
    // replace them. Each throws a Net::Exception (or std::invalid_argument) when it cannot.
    struct SessionMakers {
        std::function<std::unique_ptr<Net::Session>(const Net::Authentication&, const wchar_t* address, uint16_t port,
                                                     const wchar_t* password, const Net::DP8PlayerDescription&)>
            lan;
        std::function<std::unique_ptr<Net::Session>(const Net::Authentication&, CSteamID lobby, const wchar_t* password,
                                                     const Net::SteamPlayerDescription&, SteamPeer*)>
            steam;
    };
    static SessionMakers& Makers();
    static void RestoreMakers();

    // LAN join; port 0: the host's port is found first (or the command-line option "port").
    ConnectionAgent(const wchar_t* address, unsigned short port, const wchar_t* password, const wchar_t* playerName);
    // Steam join of that lobby.
    ConnectionAgent(CSteamID lobby, const wchar_t* password, const wchar_t* playerName, bool alreadyInLobby);
    ~ConnectionAgent();
    ConnectionAgent(const ConnectionAgent&) = delete;
    ConnectionAgent& operator=(const ConnectionAgent&) = delete;

    // Advances the state machine; true once finished.
    bool Update(unsigned int elapsedMs);
    // The connected session (none after a failure or a cancel); the agent no longer owns it.
    std::unique_ptr<Net::Session> GetResult();
    // The wait message's cancel.
    static void OnCancel(UI::InterfaceElement* element);
    void Cancel();
    void OnLobbyEntered(LobbyEnter_t* result, bool ioFailure);

    // The text shown for a connection failure code.
    static std::wstring FailureText(int32_t code);

    int GetState() const { return m_state; }
    bool InLobby() const { return m_inLobby; }
    bool ContentMismatch() const { return m_contentMismatch; }
    // The last failure shown (its text), empty when none.
    const std::wstring& GetFailure() const { return m_failure; }
    static ConnectionAgent* Instance() { return s_instance; }

private:
    void ShowWait();
    void Fail(const std::wstring& text);
    void Finish();
    void LeaveChannel();
    void Connect();
    void EnumHostForPort();
    void FinishLobbyEntered(uint64_t lobby);
    void ConnectSteam();
    void StateConnect(unsigned int elapsedMs);

    static ConnectionAgent* s_instance;

    int m_state = State_Start;
    CCallResult<ConnectionAgent, LobbyEnter_t> m_lobbyEnter;
    Net::Authentication m_authentication;
    uint64_t m_lobby = 0;
    bool m_steam = false;
    std::wstring m_address;
    uint16_t m_port = 0;
    std::wstring m_password;
    std::wstring m_playerName;
    uint32_t m_enumMs = 0;
    uint32_t m_connectMs = 0;
    bool m_contentMismatch = false;
    bool m_inLobby = false;
    std::wstring m_failure;
    std::unique_ptr<Net::Session> m_session;
    std::unique_ptr<Net::SessionEnumerator> m_enumerator;
};
