/*
 * Runs a multiplayer session over a Steam lobby and Steam peer-to-peer packets. Lobby member
 * changes arrive through the observer, become player records, links and ciphers, and are announced
 * as queued messages. Incoming packets take another path: a receive thread wakes periodically,
 * drains Steam's packets and runs the link upkeep under the messages lock. Code that needs several
 * locks takes messages before players, matching that thread. Once the game starts the lobby is
 * left, and lobby membership no longer decides who is a player.
 */
#include "Source/NetworkSession/source/SteamSession.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/NetException.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinSock2.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace Net {

namespace {

// The receive thread's stack.
constexpr unsigned kReceiveThreadStack = 512 * 1024;
constexpr uint32_t kReceivePeriodMs = 10;

// Keeps the last six decimal digits, so 1234567890 is traced as 567890.
unsigned long long TraceId(uint64_t id) { return static_cast<unsigned long long>(id % 1000000); }

// An error without a case gives an empty string rather than null, because the result goes straight
// into a %s of the trace.
const char* P2PErrorText(uint8_t error)
{
    switch (error) {
    case k_EP2PSessionErrorNone: return "k_EP2PSessionErrorNone";
    case k_EP2PSessionErrorDestinationNotLoggedIn: return "k_EP2PSessionErrorDestinationNotLoggedIn";
    case k_EP2PSessionErrorTimeout: return "k_EP2PSessionErrorTimeout";
    default: return "";
    }
}

// The values of the lobby data keys "<prefix>0", "<prefix>1", ... up to the first missing or
// empty one.
std::vector<std::string> NumberedLobbyData(CSteamID lobby, const char* prefix)
{
    // The numbering must have no gaps: with mod0, mod1 and mod3 set, the result holds two values
    // and mod3 is never asked for.
    std::vector<std::string> values;
    for (int i = 0;; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "%s%d", prefix, i);
        const char* value = NetworkFuncs::GetLobbyData(lobby, key);
        if (value == nullptr || value[0] == '\0')
            return values;
        values.emplace_back(value);
    }
}

// An IPv4 address as its four bytes in network order, in the low half.
uint64_t AddressBytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return uint64_t(a) | uint64_t(b) << 8 | uint64_t(c) << 16 | uint64_t(d) << 24;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

SteamSession::LobbyUserObserver::LobbyUserObserver(SteamSession* session, SteamPeer* peer) : m_session(session), m_peer(peer)
{
    if (m_peer != nullptr)
        m_peer->AddUserObserver(this);
}

SteamSession::LobbyUserObserver::~LobbyUserObserver()
{
    // Mirrors the constructor: an observer made without a peer was never registered. The peer must
    // outlive this object, since the pointer is used here.
    if (m_peer != nullptr)
        m_peer->RemoveUserObserver(this);
}

void SteamSession::LobbyUserObserver::OnGameSetupUserChanged(unsigned long long user, unsigned int change)
{
    m_session->GameSetupUserChanged(user, change);
}

// The three constructors share this initializer list, so a callback added to the class is bound in
// one place. It is undefined again after the last constructor.
#define QV_STEAM_SESSION_CALLBACKS                                                  \
    m_p2pSessionRequest(this, &SteamSession::OnP2PSessionRequest),                  \
        m_p2pSessionConnectFail(this, &SteamSession::OnP2PSessionConnectFail),      \
        m_personaStateChange(this, &SteamSession::OnPersonaStateChange),            \
        m_lobbyCreated(this, &SteamSession::OnLobbyCreated),                        \
        m_lobbyDataUpdate(this, &SteamSession::OnLobbyDataUpdate),                  \
        m_ipcFailure(this, &SteamSession::OnIPCFailure), m_steamShutdown(this, &SteamSession::OnSteamShutdown)

// The descriptions are checked before Start, so a rejected argument leaves no thread or observer
// behind; the destructor does not run for a constructor that throws. The local id must be set
// before the host id and the first player are derived from it. Only the local player is created
// here, and later members come through GameSetupUserChanged.
SteamSession::SteamSession(const Authentication& authentication, CSteamID& lobby, const SteamSessionDescription& description,
                           const PlayerDescription& player, SteamPeer* peer)
    : QV_STEAM_SESSION_CALLBACKS
{
    m_authentication = authentication;
    m_lobbyId = lobby.ConvertToUint64();
    if (description.maxPlayers < 2)
        throw std::invalid_argument("Session (Host): Invalid number of players");
    if (description.sessionName.empty())
        throw std::invalid_argument("Session (Host): Invalid session name");
    m_description.sessionName = description.sessionName;
    m_description.password = description.password;
    m_description.currentPlayers = description.currentPlayers;
    m_description.maxPlayers = description.maxPlayers;
    m_description.applicationData = description.applicationData;
    m_description.appId = description.appId;
    if (player.name.empty())
        throw std::invalid_argument("Session (Host): Invalid player name");
    m_isHost = true;
    SetJoinable(true);
    SetVisible(true);
    TweakTimeoutParams();
    m_localId = CSteamID(NetworkFuncs::GetSteamID());
    m_hostId = m_localId.ConvertToUint64();
    Start(peer);
    CB_PlayerCreate(m_localId.ConvertToUint64());
}

// The first parameter and the password are ignored. Unlike the host's constructor, this one
// creates a player for each valid member already in the lobby, since no change is reported for
// those who entered earlier.
SteamSession::SteamSession(unsigned int, const Authentication& authentication, CSteamID& lobby, const wchar_t*,
                           const PlayerDescription& player, SteamPeer* peer)
    : QV_STEAM_SESSION_CALLBACKS
{
    m_authentication = authentication;
    m_lobbyId = lobby.ConvertToUint64();
    const CSteamID host = NetworkFuncs::GetLobbyMemberByIndex(lobby, 0);
    if (!host.IsValid())
        throw std::invalid_argument("Session (Connect): Invalid host");
    m_hostId = host.ConvertToUint64();
    if (player.name.empty())
        throw std::invalid_argument("Session (Connect): Invalid player name");
    m_localId = CSteamID(NetworkFuncs::GetSteamID());
    Start(peer);
    const int members = NetworkFuncs::GetNumLobbyMembers(lobby);
    for (int i = 0; i < members; ++i) {
        const CSteamID member = NetworkFuncs::GetLobbyMemberByIndex(lobby, i);
        if (member.IsValid())
            CB_PlayerCreate(member.ConvertToUint64());
    }
}

// Start is not called, so m_receiveThread and the observer stay null; the destructor then skips
// the thread shutdown, and its delete does nothing.
SteamSession::SteamSession(CSteamID local) : QV_STEAM_SESSION_CALLBACKS
{
    m_localId = local;
    m_hostId = local.ConvertToUint64();
}

#undef QV_STEAM_SESSION_CALLBACKS

void SteamSession::Start(SteamPeer* peer)
{
    // Owned by this (the constructing) thread until the destructor releases it.
    m_stopMutex = CreateMutexA(nullptr, TRUE, nullptr);
    if (m_stopMutex != nullptr)
        m_receiveThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, kReceiveThreadStack, internalReceiveMessageThread, this, 0, nullptr));
    // Reached with a null thread both when the mutex could not be made and when the thread could
    // not start. The throw leaves a constructor, so the destructor will not close the mutex and it
    // has to be closed here.
    if (m_receiveThread == nullptr) {
        dbTracefAux("SteamSession: the receive thread cannot start");
        if (m_stopMutex != nullptr)
            CloseHandle(m_stopMutex);
        m_stopMutex = nullptr;
        throw ENoNetwork();
    }
    // Made last, so that a failed thread start leaves no observer registered with the peer.
    m_lobbyUserObserver = new LobbyUserObserver(this, peer);
}

SteamSession::~SteamSession()
{
    if (m_receiveThread != nullptr) {
        // Releasing the mutex is the stop signal. Only the owning thread can release it, so the
        // session must be destroyed on the thread that constructed it; on another thread the
        // release fails and the wait below does not end.
        ReleaseMutex(m_stopMutex);
        WaitForSingleObject(m_receiveThread, INFINITE);
        CloseHandle(m_receiveThread);
        // The mutex is closed only after the thread has ended, because the thread waits on it and
        // releases it on its way out.
        CloseHandle(m_stopMutex);
    }
    {
        CSLock lock(m_playersLock);
        m_players.clear();
    }
    {
        CSLock lock(m_messagesLock);
        m_messages.clear();
    }
    LeaveLobby();
    delete m_lobbyUserObserver;
}

unsigned WINAPI SteamSession::internalReceiveMessageThread(void* argument)
{
    auto* session = static_cast<SteamSession*>(argument);
    // One wait serves as both timer and stop test. While the constructing thread owns the mutex,
    // each wait times out after 10 ms and a pass runs; once it is released, the wait succeeds and
    // the loop ends.
    while (WaitForSingleObject(session->m_stopMutex, kReceivePeriodMs) == WAIT_TIMEOUT) {
        // Scoped to one pass, so the lock is free during the wait and other threads can get at the
        // messages.
        CSLock lock(session->m_messagesLock);
        session->ReceiveMessages();
        session->UpdateExtender();
        session->UpdateSXManager();
    }
    // The successful wait made this thread the mutex's owner, so it gives it back.
    ReleaseMutex(session->m_stopMutex);
    return 0;
}

void SteamSession::LeaveLobby() { NetworkFuncs::LeaveLobby(CSteamID(m_lobbyId.load())); }

// ---- Players -----------------------------------------------------------------------------------

void SteamSession::CB_PlayerCreate(uint64_t id)
{
    // Messages before players, as in the receive thread's pass; the opposite order could deadlock
    // with it.
    CSLock messages(m_messagesLock);
    CSLock players(m_playersLock);
    if (m_players.count(id) == 0) {
        // The empty name is a placeholder that marks the id as known. GetPlayerInfo treats an
        // empty name as not yet looked up and asks Steam for it. It also takes the players lock
        // again, so that lock must be recursive.
        m_players[id] = std::wstring();
        std::wstring name;
        bool isHost = false;
        bool isLocal = false;
        if (GetPlayerInfo(id, name, isHost, isLocal)) {
            m_players[id] = name;
            if (isHost)
                m_hostId = id;
            // The link is made before the message that announces the player.
            CreatePlayerLink(id);
            QueueMessage(Message::PlayerCreated, id);
        }
    }
    // Runs for an already known player too, so a repeated create sets the cipher again but queues
    // no second PlayerCreated.
    SetPlayerCipher(id);
}

// The result keeps announcements single. A departure may be reported by both the lobby and a
// failed connection; the first erases the player, the second gets false and queues nothing.
bool SteamSession::ForgetPlayer(uint64_t id)
{
    auto player = m_players.find(id);
    if (player == m_players.end())
        return false;
    m_players.erase(player);
    RemovePlayerLink(id);
    return true;
}

void SteamSession::CB_PlayerDestroy(uint64_t id)
{
    CSLock messages(m_messagesLock);
    CSLock players(m_playersLock);
    if (!ForgetPlayer(id))
        return;
    // There is no peer-to-peer session with oneself to close, so removing the local player means
    // leaving the lobby instead.
    if (id == m_localId.ConvertToUint64())
        LeaveLobby();
    else
        NetworkFuncs::CloseP2PSessionWithUser(CSteamID(id));
    QueueMessage(Message::PlayerDestroyed, id);
}

void SteamSession::CB_HostMigrate(uint64_t id)
{
    CSLock messages(m_messagesLock);
    m_hostId = id;
    if (id == m_localId.ConvertToUint64())
        m_isHost = true;
    QueueMessage(Message::HostMigrated, id);
}

void SteamSession::CB_ApplicationDesc() { QueueMessage(Message::SessionChanged, 0); }

void SteamSession::RemovePlayerLink(uint64_t id)
{
    // One lock covers all three removals, so no other holder of it sees a vote or pending drop
    // whose link is already gone.
    CSLock links(m_linksLock);
    Session::RemovePlayerLink(id);
    m_pendingDrops.erase(id);
    m_votes.erase(id);
}

void SteamSession::GameSetupUserChanged(uint64_t id, uint32_t change)
{
    // OnNetStartGame leaves the lobby, so from then on a member change says nothing about who is
    // still playing.
    if (m_gameStarted)
        return;
    CSLock messages(m_messagesLock);
    bool known;
    {
        CSLock players(m_playersLock);
        known = m_players.count(id) != 0;
    }
    // Any change without the entered bit counts as a departure, whether the member left,
    // disconnected or was kicked.
    if ((change & k_EChatMemberStateChangeEntered) == 0) {
        if (!known)
            return;
        // The new host is settled before the old one is removed, so HostMigrated is queued ahead
        // of PlayerDestroyed. The lobby's member 0 is taken as the successor.
        if (id == m_hostId.load())
            CB_HostMigrate(NetworkFuncs::GetLobbyMemberByIndex(CSteamID(m_lobbyId.load()), 0).ConvertToUint64());
        CB_PlayerDestroy(id);
    } else if (!known) {
        CB_PlayerCreate(id);
    }
}

bool SteamSession::GetPlayerInfo(uint64_t id, std::wstring& name, bool& isHost, bool& isLocal) const
{
    {
        CSLock players(m_playersLock);
        auto player = m_players.find(id);
        if (player != m_players.end() && !player->second.empty())
            name = player->second;
        else
            name = NetworkFuncs::StringSteamToQV2(NetworkFuncs::GetFriendPersonaName(CSteamID(id)));
    }
    // Asked of the lobby rather than read from m_hostId, because CB_PlayerCreate sets m_hostId
    // from this answer.
    isHost = NetworkFuncs::GetLobbyMemberByIndex(CSteamID(m_lobbyId.load()), 0).ConvertToUint64() == id;
    isLocal = id == m_localId.ConvertToUint64();
    return true;
}

bool SteamSession::GetDescription(SessionDescription& description) const
{
    description.sessionName = m_description.sessionName;
    description.password = m_description.password;
    description.currentPlayers = m_description.currentPlayers;
    description.maxPlayers = m_description.maxPlayers;
    description.applicationData = m_description.applicationData;
    return true;
}

bool SteamSession::GetPlayerDescription(uint64_t id, PlayerDescription& description) const
{
    CSLock players(m_playersLock);
    // An unknown or still unnamed player leaves the caller's name as it was; the result is true
    // either way.
    auto player = m_players.find(id);
    if (player != m_players.end() && !player->second.empty())
        description.name = player->second;
    return true;
}

bool SteamSession::DropPlayer(uint64_t id)
{
    CSLock messages(m_messagesLock);
    if (!IsHost())
        return false;
    {
        // The link only proves that the id belongs to a player. Its handle ends with this block,
        // before SX_DestroyPlayer runs.
        auto link = LockPlayerLink(id);
        if (!link)
            return false;
    }
    SX_DestroyPlayer(id);
    return true;
}

// True means the local player was the one dropped; any other player is removed here and gives
// false.
bool SteamSession::DroppedPlayer(uint64_t id)
{
    if (id == m_localId.ConvertToUint64()) {
        LeaveLobby();
        return true;
    }
    CB_PlayerDestroy(id);
    return false;
}

void SteamSession::OnNetStartGame()
{
    // Set before leaving, so that member changes reported because of the departure are already
    // ignored by GameSetupUserChanged.
    m_gameStarted = true;
    LeaveLobby();
}

// ---- Sending -----------------------------------------------------------------------------------

bool SteamSession::SendToRaw(uint64_t id, const void* data, uint32_t length, SendMode mode, SendPriority) const
{
    if (id == m_localId.ConvertToUint64())
        return false;
    // The enciphered packet has its own buffer and its own size, which is the one sent, not the
    // caller's length.
    std::vector<uint8_t> wire;
    if (!EncipherOwn(data, length, wire))
        return false;
    // Every mode except Unreliable is sent reliably.
    const EP2PSend type = mode == SendMode::Unreliable ? k_EP2PSendUnreliable : k_EP2PSendReliable;
    return NetworkFuncs::SendP2PPacket(CSteamID(id), wire.data(), static_cast<unsigned>(wire.size()), type);
}

bool SteamSession::Broadcast(const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority)
{
    for (uint64_t id : OtherPlayers()) {
        bool open;
        {
            // The link handle is given up before SendTo is called. Players without a link or with
            // a terminated one are skipped, and a failed send does not change the result.
            auto link = LockPlayerLink(id);
            open = link && !link->IsTerminated();
        }
        if (open)
            SendTo(id, data, length, type, mode, priority);
    }
    return true;
}

bool SteamSession::GetConnectionInfo(uint64_t, ConnectionInfo& info)
{
    info = ConnectionInfo();
    return true;
}

bool SteamSession::GetSendQueueInfo(uint64_t id, uint32_t& count, uint32_t& bytes) const
{
    count = 0;
    bytes = 0;
    auto link = LockPlayerLink(id);
    if (!link)
        return false;
    return link->GetSeqOutBuffer().GetSendQueueInfo(count, bytes);
}

int32_t SteamSession::GetConnectResult() const
{
    // The host needs no connection to itself and reports 0 at once; a client gets 1 until its
    // session with the host is active.
    if (IsHost())
        return 0;
    P2PSessionState_t state;
    if (!NetworkFuncs::GetP2PSessionState(CSteamID(m_hostId.load()), &state) || state.m_bConnectionActive == 0)
        return 1;
    return 0;
}

Address SteamSession::GetHostAddress() const
{
    P2PSessionState_t state;
    const CSteamID host(m_hostId.load());
    if (NetworkFuncs::GetP2PSessionState(host, &state)) {
        const uint32_t ip = state.m_nRemoteIP;
        // Steam gives the address as a number with the first byte highest, so 0xC0A80102 is taken
        // apart into 192, 168, 1, 2.
        return *Address::Create(host, AddressBytes(ip >> 24, ip >> 16, ip >> 8, ip), state.m_nRemotePort);
    }
    // This machine's first IPv4 address (the host has no peer-to-peer session with itself).
    WSADATA data;
    WSAStartup(0x0202, &data);
    std::unique_ptr<Address> address = Address::Create(CSteamID(), 0, 0);
    char name[128] = {};
    // One byte less than the zero-filled buffer is offered, so a cut-off name still ends in a
    // zero.
    if (gethostname(name, sizeof name - 1) == 0) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
        addrinfo* found = nullptr;
        if (getaddrinfo(name, "", &hints, &found) == 0) {
            for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
                if (entry->ai_family != AF_INET)
                    continue;
                const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
                uint8_t bytes[4];
                std::memcpy(bytes, &ipv4->sin_addr.s_addr, 4);
                address = Address::Create(host, AddressBytes(bytes[0], bytes[1], bytes[2], bytes[3]), ntohs(ipv4->sin_port));
                break;
            }
            freeaddrinfo(found);
        }
    }
    WSACleanup();
    return *address;
}

// ---- Receiving ---------------------------------------------------------------------------------

void SteamSession::ReceiveMessages()
{
    unsigned size = 0;
    while (NetworkFuncs::IsP2PPacketAvailable(&size, 0)) {
        std::vector<uint8_t> buffer(size);
        unsigned received = 0;
        CSteamID sender;
        if (!NetworkFuncs::ReadP2PPacket(buffer.data(), size, &received, &sender, 0))
            continue;
        // A sender without a cipher (not a player) loses its packet; the pass goes on with the
        // others' packets.
        ReceivePacket(sender.ConvertToUint64(), buffer.data(), received);
    }
}

// ---- Steam callbacks ---------------------------------------------------------------------------

void SteamSession::OnP2PSessionRequest(P2PSessionRequest_t* request)
{
    // The answer is carried out of the block so that Steam is not called under the players lock.
    // Only ids already created as players are accepted.
    bool known;
    {
        CSLock players(m_playersLock);
        known = m_players.count(request->m_steamIDRemote.ConvertToUint64()) != 0;
    }
    if (known)
        NetworkFuncs::AcceptP2PSessionWithUser(request->m_steamIDRemote);
}

void SteamSession::OnP2PSessionConnectFail(P2PSessionConnectFail_t* failure)
{
    const uint64_t id = failure->m_steamIDRemote.ConvertToUint64();
    dbTracefAux("P2PSessionConnectFail(%llu, %s)", TraceId(id), P2PErrorText(failure->m_eP2PSessionError));
    // A report without an error is traced but removes nobody.
    if (failure->m_eP2PSessionError == k_EP2PSessionErrorNone)
        return;
    CSLock messages(m_messagesLock);
    CSLock players(m_playersLock);
    if (!ForgetPlayer(id))
        return;
    NetworkFuncs::CloseP2PSessionWithUser(failure->m_steamIDRemote);
    QueueMessage(Message::PlayerDisconnected, id);
}

void SteamSession::OnLobbyCreated(LobbyCreated_t* created) { m_lobbyId = created->m_ulSteamIDLobby; }

void SteamSession::OnLobbyDataUpdate(LobbyDataUpdate_t*) { QueueMessage(Message::SessionChanged, 0); }

void SteamSession::OnIPCFailure(IPCFailure_t* failure) { dbTracefAux("SteamSession::OnIPCFailure(%d)", failure->m_eFailureType); }

// ---- Lobby data --------------------------------------------------------------------------------

bool SteamSession::ValidateLobbyHashs(CSteamID& lobby, const Authentication& authentication)
{
    const std::vector<std::string> published = NumberedLobbyData(lobby, "hash");
    // Equal counts catch an additional published hash, which the loop below would miss: local A, B
    // against published A, B, C fails here, against A, C fails in the loop, and against B, A
    // passes.
    if (published.size() != authentication.GetHashes().size())
        return false;
    for (const Authentication::Hash& hash : authentication.GetHashes()) {
        char text[33];
        hash.GetHashString(text, sizeof text);
        if (std::find(published.begin(), published.end(), text) == published.end())
            return false;
    }
    return true;
}

void SteamSession::GetHostMods(CSteamID& lobby, std::vector<std::wstring>& mods)
{
    // The names keep the order of their key numbers, and a missing or empty mod0 adds nothing.
    for (const std::string& mod : NumberedLobbyData(lobby, "mod"))
        mods.push_back(NetworkFuncs::StringSteamToQV2(mod));
}

}  // namespace Net
