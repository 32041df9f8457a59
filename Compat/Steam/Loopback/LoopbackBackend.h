// The loopback back-end: a Steam client for tests and local multiplayer on one machine.
//
// Chosen by the environment when SteamAPI_Init first runs:
//   QV_STEAM_BROKER     the TCP port of the broker (tools/steambroker) on 127.0.0.1
//   QV_STEAM_USER       the persona name (default "Player")
//   QV_STEAM_ACCOUNT    the account number to ask for (default: any free one)
//   QV_STEAM_LANGUAGE   the game language (default "english"); QV_STEAM_APPID the app id
//   QV_STEAM_P2P_LOSS, QV_STEAM_P2P_DUPLICATE, QV_STEAM_P2P_REORDER: the fraction (0 to 1) of
//                       arriving datagrams lost, delivered twice, held back behind later ones
//   QV_STEAM_P2P_DELAY  milliseconds every arriving datagram waits; QV_STEAM_P2P_SEED the seed
//                       of the knobs' random choices
//   QV_STEAM_P2P_REPLAY the fraction of arriving datagrams that arrive once more, from their
//                       sender's address, 50 ms to QV_STEAM_P2P_REPLAY_MS (default 3000) later:
//                       what a party that can send from a peer's address could do with packets it
//                       captured
// Started once: a later SteamAPI_Init (the wrapper's, after the porting layer's) shares the
// connection.
//
// Lobbies: the broker keeps them; this client keeps a copy of the lobbies it sees, changed only
// on the game thread (in SteamAPI_RunCallbacks, just before the callbacks that tell of the
// change, and by this user's own writes), so a text handed out stays valid until the game thread
// next runs the callbacks or writes. A lost broker connection is reported as an IPC failure.
//
// Peer-to-peer packets: UDP datagrams on 127.0.0.1, each a 4-byte mark "QVP2", the 32-bit channel
// and the payload. A datagram counts only when it comes from the port the broker registered for
// its sender; anything else is dropped and counted as a receive error. Packets from lobby
// co-members and from users this client sent to or accepted are taken at once; the first packet
// from anyone else raises P2PSessionRequest_t and is dropped. Reads never block. When the broker
// says a user is gone, a session with it ends with P2PSessionConnectFail_t (timeout, 4). The
// networking methods are safe on any thread.
#pragma once

#include <cstdint>

#include "Compat/Steam/SteamBackend.h"

namespace Loopback {

// Whether the environment names a broker.
bool IsConfigured();

// Counts of the peer-to-peer layer since the start, for tests and diagnostics.
struct P2PStats {
    uint64_t received = 0;       // datagrams taken in
    uint64_t receiveErrors = 0;  // from unregistered ports, or malformed
    uint64_t refused = 0;        // from users without a session
    uint64_t lost = 0;           // dropped by the loss knob
    uint64_t duplicated = 0;
    uint64_t reordered = 0;
    uint64_t overflow = 0;       // dropped because too many were waiting to be read
    uint64_t replayed = 0;       // copies sent again by the replay knob
    uint64_t captured = 0;       // datagrams kept by a capture for replay
    uint64_t replayedCaptured = 0;  // of those, arrived once more
};

class LoopbackBackend final : public SteamBackend {
public:
    LoopbackBackend();
    ~LoopbackBackend() override;

    bool Init() override;
    void Shutdown() override;
    void RunFrame() override;

    P2PStats GetP2PStats() const;
    // See Loopback::CaptureForReplay.
    void CaptureForReplay(uint32_t captureMs, uint32_t laterMs, uint32_t overMs);
    // The port this client's datagrams come from (0 before the start).
    uint16_t GetP2PPort() const;

    bool BLoggedOn() override;
    CSteamID GetSteamID() override;
    HAuthTicket GetAuthSessionTicket(void* ticket, int maxTicket, uint32_t* ticketLength) override;
    void CancelAuthTicket(HAuthTicket ticket) override;

    const char* GetPersonaName() override;
    const char* GetFriendPersonaName(CSteamID user) override;
    bool HasFriend(CSteamID user, int friendFlags) override;
    uint32_t GetUserRestrictions() override;
    bool SetRichPresence(const char* key, const char* value) override;
    bool InviteUserToGame(CSteamID user, const char* connect) override;

    AppId_t GetAppID() override;
    void SetOverlayNotificationPosition(ENotificationPosition position) override;

    bool RequestCurrentStats() override;
    bool SetAchievement(const char* name) override;
    bool GetStat(const char* name, int32_t* value) override;
    bool SetStat(const char* name, int32_t value) override;

    ScreenshotHandle WriteScreenshot(void* rgb, uint32_t size, int width, int height) override;
    bool SetLocation(ScreenshotHandle screenshot, const char* location) override;
    void HookScreenshots(bool hook) override;

    const char* GetCurrentGameLanguage() override;

    SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers) override;
    SteamAPICall_t JoinLobby(CSteamID lobby) override;
    void LeaveLobby(CSteamID lobby) override;
    void SetLobbyGameServer(CSteamID lobby, uint32_t ip, uint16_t port, CSteamID server) override;
    void AddRequestLobbyListResultCountFilter(int maxResults) override;
    void AddRequestLobbyListStringFilter(const char* key, const char* value, ELobbyComparison comparison) override;
    void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter filter) override;
    SteamAPICall_t RequestLobbyList() override;
    bool RequestLobbyData(CSteamID lobby) override;
    CSteamID GetLobbyByIndex(int index) override;
    const char* GetLobbyData(CSteamID lobby, const char* key) override;
    bool SetLobbyData(CSteamID lobby, const char* key, const char* value) override;
    bool SendLobbyChatMsg(CSteamID lobby, const void* data, int size) override;
    int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data, int size, EChatEntryType* type) override;
    int GetNumLobbyMembers(CSteamID lobby) override;
    bool SetLobbyMemberLimit(CSteamID lobby, int limit) override;
    int GetLobbyMemberLimit(CSteamID lobby) override;
    CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index) override;
    const char* GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key) override;
    void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value) override;

    bool SendP2PPacket(CSteamID remote, const void* data, uint32_t size, EP2PSend type, int channel) override;
    bool IsP2PPacketAvailable(uint32_t* size, int channel) override;
    bool ReadP2PPacket(void* data, uint32_t size, uint32_t* received, CSteamID* remote, int channel) override;
    bool AcceptP2PSessionWithUser(CSteamID remote) override;
    bool CloseP2PSessionWithUser(CSteamID remote) override;
    bool GetP2PSessionState(CSteamID remote, P2PSessionState_t* state) override;

private:
    struct State;
    State* m_state;
};

// The statistics of the loopback back-end in use; zeros when another back-end serves.
P2PStats CurrentP2PStats();

// A test hook at the receive side: what a party that captured a link's packets could do with
// them. From the next datagram taken in from a peer, for `captureMs`, every datagram taken in is
// kept (whether or not the loss knob then drops it) and arrives once more from its sender's
// address, as any datagram arriving then would: the capture is played again from `laterMs` after
// it began, over `overMs` (0: its own length; a longer or shorter stretch lets the copies' numbers
// drift against the link's). The copies wait apart, so that they never crowd out the live
// datagrams. A later call starts a new capture. Nothing when another back-end serves.
void CaptureForReplay(uint32_t captureMs, uint32_t laterMs, uint32_t overMs);

}  // namespace Loopback
