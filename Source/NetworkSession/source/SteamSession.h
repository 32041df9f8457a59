// The peer session of every multiplayer game: its players are the members of one Steam lobby; it
// sends the session's packets as Steam peer-to-peer packets, each enciphered with the sender's
// own cipher, and keeps them reliable with the player links. A receive thread reads the packets
// every 10 ms into the message queue. While a match is prepared, a link manager (switched by
// SwitchSXManager; needs the game started too) drops players the host has not heard from, and
// has the clients elect a new host when the host falls silent.
//
// Threads: the game thread makes and destroys the session, calls its operations and runs its
// Steam callbacks. The receive thread's pass holds the messages lock throughout, the links lock
// within it and the players lock within that. Game started, link manager on and the auto-drop
// time are written by the game thread and read by the receive thread; the manager state is the
// receive thread's alone; pending drops and votes are guarded by the links lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

namespace Net {

class SteamSession : public Session {
public:
    // The link manager's states.
    enum ManagerState : int32_t { ManagerNormal = 0, ManagerHostElection = 1, ManagerTerminated = 2 };

    // The host drops a player silent this long (0: never).
    static constexpr int32_t kDefaultAutoDropTime = 5000;
    // A client elects a new host after this long without a sign of life from the host ...
    static constexpr int32_t kHostSilence = 6000;
    // ... for this long,
    static constexpr int32_t kElectionTime = 3000;
    // counting votes no older than this.
    static constexpr int32_t kVoteLifetime = 4000;
    // A removal the host announced completes this much later.
    static constexpr int32_t kDropDelay = 1000;
    // A link manager that did not run for this long was stalled itself (a suspended process, a
    // machine asleep): the others' silence over that time is not theirs.
    static constexpr int32_t kManagerStall = 1000;

    // Tells the session of member changes of its lobby.
    class LobbyUserObserver : public ISteamPeerUserObserver {
    public:
        LobbyUserObserver(SteamSession* session, SteamPeer* peer);
        ~LobbyUserObserver() override;
        void OnGameSetupUserChanged(unsigned long long user, unsigned int change) override;

    private:
        SteamSession* m_session;
        SteamPeer* m_peer;
    };

    struct ElectionVote {
        uint64_t candidate = 0;
        uint32_t time = 0;
    };

    // Hosts the lobby's session. Throws std::invalid_argument for fewer than 2 players, an empty
    // session name or an empty player name, Net::ENoNetwork when the receive thread cannot start.
    SteamSession(const Authentication& authentication, CSteamID& lobby, const SteamSessionDescription& description,
                 const PlayerDescription& player, SteamPeer* peer);
    // Joins the lobby's session (its member 0 hosts). Throws std::invalid_argument for an invalid
    // host or an empty player name, Net::ENoNetwork when the receive thread cannot start.
    SteamSession(unsigned int unused, const Authentication& authentication, CSteamID& lobby, const wchar_t* password,
                 const PlayerDescription& player, SteamPeer* peer);
    ~SteamSession() override;

    uint64_t GetLocalPlayerID() const override { return m_localId.ConvertToUint64(); }
    uint64_t GetHostID() const override { return m_hostId.load(); }
    bool DropPlayer(uint64_t id) override;
    bool DroppedPlayer(uint64_t id) override;
    void HostMigrated(uint64_t id) override { CB_HostMigrate(id); }
    bool GetDescription(SessionDescription& description) const override;
    bool GetPlayerDescription(uint64_t id, PlayerDescription& description) const override;
    Address GetHostAddress() const override;
    bool SetLocalPlayerDescription(const PlayerDescription&) override { return true; }
    void OnNetStartGame() override;
    bool SendToRaw(uint64_t id, const void* data, uint32_t length, SendMode mode, SendPriority priority) const override;
    bool Broadcast(const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority) override;
    bool GetConnectionInfo(uint64_t id, ConnectionInfo& info) override;
    bool GetSendQueueInfo(uint64_t id, uint32_t& count, uint32_t& bytes) const override;
    int32_t GetConnectResult() const override;
    bool IsSteamSession() const override { return true; }
    void SetGameStarted(bool started) override { m_gameStarted = started; }
    void ReceiveMessages() override;
    bool GetPlayerInfo(uint64_t id, std::wstring& name, bool& isHost, bool& isLocal) const override;

    void SetAutoDropPlayerTime(int32_t ms) { m_autoDropTime = ms; }
    void SwitchSXManager(bool on) { m_linkManagerOn = on; }
    int32_t GetAutoDropPlayerTime() const { return m_autoDropTime.load(); }
    bool IsSXManagerOn() const { return m_linkManagerOn.load(); }
    // Also forgets the player's pending drop and vote.
    void RemovePlayerLink(uint64_t id);
    // Queues SessionChanged.
    void CB_ApplicationDesc();
    void GameSetupUserChanged(uint64_t id, uint32_t change);

    // Whether the lobby's "hash%d" digests are exactly the local ones, in any order.
    static bool ValidateLobbyHashs(CSteamID& lobby, const Authentication& authentication);
    // Appends the lobby's "mod%d" names.
    static void GetHostMods(CSteamID& lobby, std::vector<std::wstring>& mods);

    // ---- The link manager (on the receive thread) ----
    void UpdateSXManager();
    void VoteForNewHost(uint64_t candidate);
    uint64_t ElectNewHost() const;
    void RemoveOutdatedVotes();
    void SX_DestroyPlayer(uint64_t id);

    int32_t GetManagerState() const { return m_managerState.load(); }
    bool IsGameStarted() const { return m_gameStarted.load(); }
    CSteamID GetLobbyID() const { return CSteamID(m_lobbyId.load()); }
    // Under the links lock: the players whose removal the host announced, the votes held.
    std::map<uint64_t, uint32_t> GetPendingDrops() const;
    std::map<uint64_t, ElectionVote> GetVotes() const;
    const RefusalLog& GetSXRefusals() const { return m_sxRefusals; }

protected:
    // A session of the given local player over no lobby, with no receive thread and no link
    // manager running: for doubles that script what the transport would deliver.
    explicit SteamSession(CSteamID local);

    void OnReceive_SXMsg(uint64_t sender, const NSPacket& packet) override;
    void OnReceive_LinkTerminated(PlayerLink& link) override;

    CSteamID m_localId;
    std::atomic<uint64_t> m_hostId{0};

private:
    void CB_PlayerCreate(uint64_t id);
    // Removes a known player and its link (the messages and players locks held); false for an unknown id.
    bool ForgetPlayer(uint64_t id);
    void CB_PlayerDestroy(uint64_t id);
    void CB_HostMigrate(uint64_t id);
    // The constructors' common end: local id, receive thread, observer.
    void Start(SteamPeer* peer);
    void SendSXMessage(char code, uint64_t id, const uint64_t* to);
    // Milliseconds since the link manager resumed after a stall (INT32_MAX: never stalled).
    int32_t SinceManagerResumed(uint32_t now) const;
    void UpdateSXManager_H_AutoDrop(uint32_t now);
    void UpdateSXManager_Client_Normal(uint32_t now);
    void UpdateSXManager_Client_HostElection(uint32_t now);
    void LeaveLobby();

    void OnP2PSessionRequest(P2PSessionRequest_t* request);
    void OnP2PSessionConnectFail(P2PSessionConnectFail_t* failure);
    void OnPersonaStateChange(PersonaStateChange_t*) {}
    void OnLobbyCreated(LobbyCreated_t* created);
    void OnLobbyDataUpdate(LobbyDataUpdate_t* update);
    void OnIPCFailure(IPCFailure_t* failure);
    void OnSteamShutdown(SteamShutdown_t*) {}

    static unsigned WINAPI internalReceiveMessageThread(void* session);

    CCallback<SteamSession, P2PSessionRequest_t> m_p2pSessionRequest;
    CCallback<SteamSession, P2PSessionConnectFail_t> m_p2pSessionConnectFail;
    CCallback<SteamSession, PersonaStateChange_t> m_personaStateChange;
    CCallback<SteamSession, LobbyCreated_t> m_lobbyCreated;
    CCallback<SteamSession, LobbyDataUpdate_t> m_lobbyDataUpdate;
    CCallback<SteamSession, IPCFailure_t> m_ipcFailure;
    CCallback<SteamSession, SteamShutdown_t> m_steamShutdown;
    std::atomic<int32_t> m_managerState{ManagerNormal};
    std::atomic<bool> m_linkManagerOn{false};
    std::atomic<int32_t> m_autoDropTime{kDefaultAutoDropTime};
    std::map<uint64_t, uint32_t> m_pendingDrops;
    uint32_t m_electionDeadline = 0;
    uint32_t m_lastManagerRun = 0;
    // When the link manager last resumed after a stall (0: never stalled).
    uint32_t m_managerResumed = 0;
    uint32_t m_lastVoteTime = 0;
    std::map<uint64_t, ElectionVote> m_votes;
    std::atomic<uint64_t> m_lobbyId{0};
    SteamSessionDescription m_description;
    HANDLE m_stopMutex = nullptr;
    HANDLE m_receiveThread = nullptr;
    std::atomic<bool> m_gameStarted{false};
    LobbyUserObserver* m_lobbyUserObserver = nullptr;
    // Link-manager messages refused, told once per player and reason (receive thread).
    RefusalLog m_sxRefusals;
};

}  // namespace Net
