/*
 * Runs one join attempt as a state machine that its owner drives by calling Update until it
 * returns true. A LAN join goes from State_Start to State_Connect, passing through State_EnumHost
 * when no port is known; a Steam join waits in State_JoiningLobby until the lobby is entered, then
 * connects on the next Update. Makers creates the session and StateConnect polls it. Success,
 * failure and cancel all end in State_Finished, but only success leaves m_session set for
 * GetResult. The static s_instance lets the wait message's cancel handler reach the current agent.
 */
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/DP8Session.h"
#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

ConnectionAgent* ConnectionAgent::s_instance = nullptr;

namespace {

constexpr unsigned int kAgentErrorFlags = UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text;

ConnectionAgent::SessionMakers DefaultMakers()
{
    ConnectionAgent::SessionMakers makers;
    // The address is parsed inside the maker, so an exception from parsing or from the session
    // reaches the same catch blocks in Connect.
    makers.lan = [](const Net::Authentication& authentication, const wchar_t* address, uint16_t port, const wchar_t* password,
                    const Net::DP8PlayerDescription& player) -> std::unique_ptr<Net::Session> {
        std::unique_ptr<Net::Address> host = Net::Address::Create(address, port);
        return std::make_unique<Net::DP8Session>(MultiplayerConnect::ApplicationId(), authentication, host.get(), password, player);
    };
    makers.steam = [](const Net::Authentication& authentication, CSteamID lobby, const wchar_t* password,
                      const Net::SteamPlayerDescription& player, SteamPeer* peer) -> std::unique_ptr<Net::Session> {
        return std::make_unique<Net::SteamSession>(NetworkFuncs::GetAppID(), authentication, lobby, password, player, peer);
    };
    return makers;
}

LobbyNetwork* InstalledNetwork()
{
    Lobby* lobby = ApplicationLobby();
    return lobby != nullptr ? lobby->GetNetwork() : nullptr;
}

// Null when there is no lobby, no network, or a network of another kind; dynamic_cast passes a
// null pointer through.
SteamPeer* InstalledSteamPeer()
{
    auto* steam = dynamic_cast<LobbySteam*>(InstalledNetwork());
    return steam != nullptr ? steam->GetSteamPeer() : nullptr;
}

std::wstring LocalisedId(const char* id)
{
    wchar_t text[256] = L"";
    // If the lookup fails the id itself is returned, widened character by character, which is
    // enough for plain ASCII ids such as "$4996".
    if (!Localizer::ConvertLocIDToLocalized(id, text, 256))
        return std::wstring(id, id + std::char_traits<char>::length(id));
    return text;
}

}  // namespace

// Built on first use and returned by reference, so assigning to the result changes how later
// sessions are made until RestoreMakers is called.
ConnectionAgent::SessionMakers& ConnectionAgent::Makers()
{
    static SessionMakers makers = DefaultMakers();
    return makers;
}

void ConnectionAgent::RestoreMakers() { Makers() = DefaultMakers(); }

std::wstring ConnectionAgent::FailureText(int32_t code)
{
    switch (code) {
    case kRejected: return Net::ESessionClosed().GetMessage();
    case kInvalidAddress: return Net::EInvalidAddress().GetMessage();
    case kInvalidPassword: return Net::EInvalidPassword().GetMessage();
    case kSessionFull: return Net::ESessionFull().GetMessage();
    // Timeouts, kConnectedAsHost and unknown codes share the host-not-found text.
    default: return Net::EHostNotFound().GetMessage();
    }
}

ConnectionAgent::ConnectionAgent(const wchar_t* address, unsigned short port, const wchar_t* password, const wchar_t* playerName)
    : m_address(address != nullptr ? address : L""), m_port(port), m_password(password != nullptr ? password : L""),
      m_playerName(playerName != nullptr ? playerName : L"")
{
    s_instance = this;
    m_state = State_Start;
    ShowWait();
    // A port given by the caller wins over the command line. An option outside 1 to 65535, such as
    // 70000, is ignored rather than cut to 16 bits; m_port then stays 0 and the first Update
    // starts the search for the host.
    if (m_port == 0) {
        int option = 0;
        if (CmdLine::Get("port", option) && option >= 1 && option <= 65535)
            m_port = static_cast<uint16_t>(option);
    }
}

ConnectionAgent::ConnectionAgent(CSteamID lobby, const wchar_t* password, const wchar_t* playerName, bool alreadyInLobby)
    : m_lobby(lobby.ConvertToUint64()), m_steam(true), m_password(password != nullptr ? password : L""),
      m_playerName(playerName != nullptr ? playerName : L"")
{
    s_instance = this;
    m_state = State_JoiningLobby;
    ShowWait();
    // Filled before the check below, which compares it with the lobby's data, and used again by
    // ConnectSteam to create the session.
    MultiplayerConnect::FillAuthentication(m_authentication);
    // A mismatch finishes the agent before any join is requested, with m_inLobby still false, so
    // the destructor leaves no lobby.
    if (!Net::SteamSession::ValidateLobbyHashs(lobby, m_authentication)) {
        dbTracefAux("ConnectionAgent: the data of lobby %llu differs from ours", static_cast<unsigned long long>(m_lobby));
        std::vector<std::wstring> hostMods;
        Net::SteamSession::GetHostMods(lobby, hostMods);
        MenuSupport::ErrorUnmatchingMods(m_authentication.GetNames(), hostMods);
        m_contentMismatch = true;
        Finish();
        return;
    }
    // Set before the entry is confirmed, so an agent destroyed while the request is pending still
    // leaves the lobby.
    m_inLobby = true;
    // No join request is made for a lobby already entered, so the step its result would trigger is
    // run directly.
    if (alreadyInLobby) {
        FinishLobbyEntered(m_lobby);
        return;
    }
    m_lobbyEnter.Set(NetworkFuncs::JoinLobby(lobby), this, &ConnectionAgent::OnLobbyEntered);
}

ConnectionAgent::~ConnectionAgent()
{
    // Cancelled first, so that no lobby result can reach an object being destroyed.
    m_lobbyEnter.Cancel();
    // A lobby entered but never handed to a session.
    if (m_inLobby && m_lobby != 0)
        NetworkFuncs::LeaveLobby(CSteamID(m_lobby));
    UI::WaitMessage::DisconnectSlots();
    UI::WaitMessage::Hide();
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->Flush();
    // A newer agent may have been constructed before this one is destroyed; its pointer must
    // survive.
    if (s_instance == this)
        s_instance = nullptr;
    m_enumerator.reset();
    m_session.reset();
}

void ConnectionAgent::ShowWait()
{
    // Old handlers go first, so a cancel reaches this agent's handler alone and only once.
    UI::WaitMessage::DisconnectSlots();
    UI::WaitMessage::ConnectOnCancel(&ConnectionAgent::OnCancel);
    wchar_t text[512] = L"";
    Localizer::ConvertLocIDToLocalized("$3635", text, 512);
    UI::WaitMessage::Show(text, true);
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->Flush();
}

// Does not touch m_session. Callers drop the session first, or GetResult would hand out a failed
// one.
void ConnectionAgent::Fail(const std::wstring& text)
{
    dbTracefAux("ConnectionAgent: the connection failed: %ls", text.c_str());
    m_failure = text;
    UI::ErrorMessage::Show(text.c_str(), kAgentErrorFlags, nullptr, nullptr);
    Finish();
}

void ConnectionAgent::Finish() { m_state = State_Finished; }

void ConnectionAgent::LeaveChannel()
{
    if (UI::FEChatScreen* chat = UI::FEChatScreen::Find())
        chat->RemovePlayerFromChannel(m_lobby, NetworkFuncs::GetSteamID());
    UI::FEChatScreen::ChangePlayerStatus(2, UI::ChatUI::PlayerStatus_Clear);
}

bool ConnectionAgent::Update(unsigned int elapsedMs)
{
    // State_JoiningLobby has no case because it waits for OnLobbyEntered; State_Finished has none
    // because it is final.
    switch (m_state) {
    case State_Start:
        if (m_port != 0)
            Connect();
        else
            EnumHostForPort();
        break;
    case State_EnumHost: {
        m_enumMs += elapsedMs;
        std::vector<Net::DP8SessionInfo> found;
        if (m_enumerator != nullptr)
            m_enumerator->GetSessionList(std::back_inserter(found));
        // Results are looked at before the limit, so a host found on the last poll still counts.
        // Only the first one is used, and if it has no usable port the join fails at once instead
        // of searching on.
        if (!found.empty()) {
            std::wstring host;
            uint16_t port = 0;
            if (found.front().hostAddress.GetURL(host, port) && port != 0) {
                m_port = port;
                Connect();
            } else {
                m_enumerator.reset();
                Fail(Net::EHostNotFound().GetMessage());
            }
        } else if (m_enumMs > kEnumLimitMs) {
            m_enumerator.reset();
            Fail(Net::EHostNotFound().GetMessage());
        }
        break;
    }
    case State_LobbyEntered:
        if (m_contentMismatch)
            Finish();
        else
            ConnectSteam();
        break;
    case State_Connect: StateConnect(elapsedMs); break;
    default: break;
    }
    return m_state == State_Finished;
}

void ConnectionAgent::EnumHostForPort()
{
    // Set before the try block: Fail sets State_Finished, which a later assignment would
    // overwrite. Connect and ConnectSteam keep the same order.
    m_state = State_EnumHost;
    try {
        std::unique_ptr<Net::Address> host = Net::Address::Create(m_address.c_str(), 0);
        m_enumerator = std::make_unique<Net::SessionEnumerator>(MultiplayerConnect::ApplicationId(), host.get());
    } catch (const Net::Exception& e) {
        Fail(e.GetMessage());
    }
}

void ConnectionAgent::Connect()
{
    m_state = State_Connect;
    m_authentication = Net::Authentication();
    MultiplayerConnect::FillAuthentication(m_authentication);
    Net::DP8PlayerDescription player;
    player.name = m_playerName;
    try {
        m_session = Makers().lan(m_authentication, m_address.c_str(), m_port, m_password.c_str(), player);
    } catch (const Net::Exception& e) {
        m_session.reset();
        Fail(e.GetMessage());
    } catch (const std::invalid_argument&) {
        m_session.reset();
        Fail(Net::EInvalidAddress().GetMessage());
    }
}

void ConnectionAgent::OnLobbyEntered(LobbyEnter_t* result, bool)
{
    // After a cancel the state is State_Finished, so a late result is ignored. m_inLobby stays
    // true and the destructor leaves the lobby.
    if (m_state != State_JoiningLobby || result == nullptr)
        return;
    const uint32_t response = result->m_EChatRoomEnterResponse;
    if (response == k_EChatRoomEnterResponseSuccess) {
        FinishLobbyEntered(result->m_ulSteamIDLobby);
        return;
    }
    // Not entered: nothing to leave.
    m_inLobby = false;
    Fail(response == k_EChatRoomEnterResponseFull ? Net::ESessionFull().GetMessage() : Net::EHostNotFound().GetMessage());
}

void ConnectionAgent::FinishLobbyEntered(uint64_t lobby)
{
    // From here on the id reported by the result is used, not the one requested.
    m_lobby = lobby;
    if (LobbyNetwork* network = InstalledNetwork())
        network->SetLobbyID(lobby);
    m_state = State_LobbyEntered;
    dbTracefAux("ConnectionAgent: lobby %llu entered", static_cast<unsigned long long>(lobby));
    NetworkFuncs::SetLobbyMemberData(CSteamID(lobby), "playername", NetworkFuncs::StringQV2ToSteam(m_playerName.c_str()).c_str());
    // The entered game lobby's chat: the channel that invitations name.
    if (UI::FEChatScreen* chat = UI::FEChatScreen::Find())
        chat->JoinChatChannel(LocalisedId("$4996").c_str(), lobby, true);
    UI::FEChatScreen::ChangePlayerStatus(2, UI::ChatUI::PlayerStatus_Set);
}

void ConnectionAgent::ConnectSteam()
{
    m_state = State_Connect;
    Net::SteamPlayerDescription player;
    player.name = m_playerName;
    try {
        // If the maker throws, the next assignment is skipped: m_inLobby stays true and the
        // destructor still leaves the lobby.
        m_session = Makers().steam(m_authentication, CSteamID(m_lobby), m_password.c_str(), player, InstalledSteamPeer());
        // The session owns the lobby membership now.
        m_inLobby = false;
    } catch (const Net::Exception& e) {
        m_session.reset();
        Fail(e.GetMessage());
    } catch (const std::invalid_argument&) {
        m_session.reset();
        Fail(Net::EHostNotFound().GetMessage());
    }
}

void ConnectionAgent::StateConnect(unsigned int elapsedMs)
{
    if (m_session == nullptr) {
        Fail(Net::EHostNotFound().GetMessage());
        return;
    }
    // Only Steam time is counted, so the limit never applies to a LAN join, which waits for the
    // session's own result.
    if (m_session->IsSteamSession())
        m_connectMs += elapsedMs;
    const int32_t status = m_session->GetConnectResult();
    // A positive status means still pending, 0 connected, and other values are error codes.
    if (status > 0 && m_connectMs <= kConnectLimitMs)
        return;
    if (status == 0 && m_connectMs <= kConnectLimitMs && !m_session->IsHost()) {
        dbTracefAux("ConnectionAgent: connected");
        m_enumerator.reset();
        Finish();
        return;
    }
    // The time limit outranks the status. With 16 ms frames, 1249 updates make 19984 ms and still
    // wait; the 1250th makes 20000 ms and gives kTimedOut, even if the status has just become 0.
    int32_t code = m_connectMs > kConnectLimitMs ? kTimedOut : status;
    // A status of 0 on a session that is itself the host is no join, so it is turned into a
    // failure code.
    if (code == 0 && m_session->IsHost())
        code = kConnectedAsHost;
    // Refused with the host's list of data files that differ: the content-mismatch dialog.
    std::vector<std::wstring> failing;
    // The names must be read before the session is destroyed below. A rejection without names
    // falls through to the ordinary error box.
    const bool mismatch = code == kRejected && m_session->GetRejectedNames(failing) && !failing.empty();
    m_enumerator.reset();
    m_session.reset();
    if (mismatch) {
        MenuSupport::ErrorUnmatchingMods(m_authentication.GetNames(), failing);
        m_contentMismatch = true;
        Finish();
    } else {
        Fail(FailureText(code));
    }
    LeaveChannel();
}

void ConnectionAgent::Cancel()
{
    // A late cancel must not destroy a connected session that is waiting for GetResult.
    if (m_state == State_Finished)
        return;
    m_session.reset();
    m_enumerator.reset();
    // Finishes without Fail, so the player who cancelled sees no error box and m_failure stays
    // empty.
    Finish();
    LeaveChannel();
}

void ConnectionAgent::OnCancel(UI::InterfaceElement*)
{
    if (s_instance != nullptr)
        s_instance->Cancel();
}

// Moves the pointer out, so a second call returns null and the agent's destructor no longer ends
// the session.
std::unique_ptr<Net::Session> ConnectionAgent::GetResult() { return std::move(m_session); }
