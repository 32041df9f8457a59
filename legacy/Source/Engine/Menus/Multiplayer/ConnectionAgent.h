// Joins a LAN session at a host address before the game setup screen takes it over: when no port
// is known the host's sessions are searched for it first (at most 30,000 ms), then the session
// connects. A wait message with a cancel button shows while the agent lives; every failure ends
// in a message box and no session. The caller polls Update every frame until it answers true,
// then takes the session (null after a failure or a cancel) and destroys the agent.
//
// States: 0 start, 1 looking for the host's port, 2 connecting, 3 finished.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Source/NetworkSession/source/NetDescriptions.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

namespace Net {
class Session;
class SessionEnumerator;
}  // namespace Net

namespace UI {
class InterfaceElement;
}

class ConnectionAgent {
public:
    enum State : int32_t { State_Start = 0, State_EnumHost = 1, State_Connect = 2, State_Finished = 3 };

    // The session layer's refusals while connecting.
    static constexpr int32_t kRejected = static_cast<int32_t>(0x80158260u);
    static constexpr int32_t kInvalidAddress = static_cast<int32_t>(0x80158370u);
    static constexpr int32_t kInvalidPassword = static_cast<int32_t>(0x80158410u);
    static constexpr int32_t kSessionFull = static_cast<int32_t>(0x80158610u);
    // The search for the host's port gives up after this long in total.
    static constexpr uint32_t kEnumLimitMs = 30000;

    // How the joining session is made: the session layer's in the program (which throws
    // Net::ENoNetwork on this platform); tests replace it.
    using JoinMaker = std::function<std::unique_ptr<Net::Session>(const GUID& application, const Net::Authentication&,
                                                                  const Net::Address& host, const wchar_t* password,
                                                                  const Net::PlayerDescription&)>;
    static JoinMaker& Maker();
    static void RestoreMaker();

    // Port 0: the host's port is searched (or taken from the command-line option "port").
    ConnectionAgent(const wchar_t* hostAddress, unsigned short port, const wchar_t* password, const wchar_t* playerName);
    ~ConnectionAgent();
    ConnectionAgent(const ConnectionAgent&) = delete;
    ConnectionAgent& operator=(const ConnectionAgent&) = delete;

    // Advances by the milliseconds since the last call; true once finished.
    bool Update(unsigned int elapsedMs);
    // The connected session, handed over (null after a failure or a cancel, or once taken).
    std::unique_ptr<Net::Session> GetResult();
    // The wait message's cancel action: stops the live agent unless it has finished.
    static void OnCancel(UI::InterfaceElement* element);

    int32_t GetState() const { return m_state; }
    uint16_t GetPort() const { return m_port; }
    const std::wstring& GetPassword() const { return m_password; }
    uint32_t GetElapsed() const { return m_elapsed; }
    const Net::Authentication& GetAuthentication() const { return m_authentication; }
    static ConnectionAgent* Instance() { return s_instance; }

    // The message shown for a refused join of that status (0x80158260: the authentication's
    // text; the mismatch table is ReportError's).
    static std::wstring FailureText(int32_t status);

private:
    void Connect();
    void EnumHostForPort();
    void StateEnumHost(unsigned int elapsedMs);
    void StateConnect(unsigned int elapsedMs);
    void ReportError(int32_t status);
    void Fail(const std::wstring& text);

    static ConnectionAgent* s_instance;

    int32_t m_state = State_Start;
    Net::Authentication m_authentication;
    std::wstring m_hostAddress;
    uint16_t m_port = 0;
    std::wstring m_password;
    std::wstring m_playerName;
    uint32_t m_elapsed = 0;
    std::unique_ptr<Net::Session> m_session;
    std::unique_ptr<Net::SessionEnumerator> m_enumerator;
};
