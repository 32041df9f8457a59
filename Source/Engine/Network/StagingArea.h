// The pre-match state the players of one multiplayer game share between joining a session and the
// start: what each of the eight slots holds and its player settings, the host's match settings,
// chat, drops and the start handshake. The host is the authority: it gives joining players their
// slots, owns the host settings, drops players and announces the start; every peer owns its own
// slot's settings. All traffic is data messages of the session whose first byte is 0x5C, holding
// the two packed records below as raw little-endian images.
//
// Ownership: the staging area owns the session from construction until the start hands it to the
// game settings. Game thread only, from the setup screen's update and handlers; the session's
// receive thread only fills the queue this reads through GetMessageA.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Net {
class Session;
struct Message;
}  // namespace Net

enum SessionDisconnectReason : int32_t {
    SDR_HostChanged = 1,
    SDR_HostLeft = 3,
};

class StagingArea {
public:
    enum SlotType : uint8_t { ST_Open = 0, ST_Human = 1, ST_Computer = 2, ST_Closed = 3 };
    static constexpr uint8_t kFamily = 0x5C;
    static constexpr int kSlots = 8;

    // 55 bytes on the wire.
    struct PlayerSettings {
        static constexpr uint32_t kSize = 55;

        explicit PlayerSettings(int slot = 0);
        void ToBytes(uint8_t* out) const;
        static PlayerSettings FromBytes(const uint8_t* in);

        int Slot() const { return flags & 7; }
        int Difficulty() const { return (flags >> 3) & 3; }
        int Team() const { return (flags >> 5) & 7; }
        bool Ready() const { return (flags & 0x100) != 0; }

        // Bits 0-2 slot, 3-4 computer difficulty, 5-7 team, 8 ready.
        uint16_t flags = 0;
        int16_t race = 0;
        uint8_t teamColour[3] = {};
        uint8_t stripeColour[3] = {};
        uint8_t badgeFolder = 0;
        // Zero-padded, not necessarily terminated.
        char badgeFile[32] = {};
        uint32_t shipSubstitutions = 0;
        uint64_t networkId = 0;
    };

    // 83 bytes on the wire.
    struct HostSettings {
        static constexpr uint32_t kSize = 83;

        HostSettings() = default;
        void ToBytes(uint8_t* out) const;
        static HostSettings FromBytes(const uint8_t* in);

        uint8_t slotTypes[8] = {};
        uint8_t startPositions[8] = {};
        uint8_t options[32] = {};
        uint8_t levelDigest[16] = {};
        uint8_t rulesDigest[16] = {};
        uint16_t randomSeed = 0;
        uint8_t levelPlayers = 0;
    };

    // What the setup screen implements.
    class ICallbacks {
    public:
        virtual ~ICallbacks() = default;
        virtual void OnNetCreateHost(HostSettings& settings) = 0;
        // Chooses an open slot (its index and team into the record); false when none is open.
        virtual bool OnNetCreatePlayer(PlayerSettings& settings) = 0;
        virtual void OnNetDestroyPlayer(int slot) = 0;
        virtual void OnNetPlayerSettings(const PlayerSettings& settings, const wchar_t* name, bool isLocal, bool isHost) = 0;
        virtual void OnNetHostSettings(const HostSettings& settings) = 0;
        virtual void OnNetStartGame() = 0;
        virtual void OnNetChat(int slot, unsigned long long sender, const wchar_t* text) = 0;
        virtual void OnNetHostMigration(SessionDisconnectReason reason) = 0;
        virtual void OnLocalPlayerDropped() = 0;
    };

    StagingArea(std::unique_ptr<Net::Session> session, ICallbacks* callbacks, unsigned long long lobbyId);
    ~StagingArea();
    StagingArea(const StagingArea&) = delete;
    StagingArea& operator=(const StagingArea&) = delete;

    // Once per frame with the frame time.
    void Update(float seconds);
    void UpdatePlayerSettings(const PlayerSettings& settings);
    void UpdateHostSettings(const HostSettings& settings);
    void SendChatMessage(const wchar_t* text, unsigned long long to) const;
    void DropPlayer(unsigned long long id);
    // Host only: announces the start.
    void StartGame();
    int GetPing(int slot) const;
    int GetNumberPlayer() const;
    bool started() const { return m_started; }

    const HostSettings& hostSettings() const { return m_hostSettings; }
    const PlayerSettings& playerSettings(int slot) const { return m_players[slot]; }
    Net::Session* session() const { return m_session.get(); }
    bool startAnnounced() const { return m_startAnnounced; }
    bool confirmed(int slot) const { return m_confirmed[slot]; }

private:
    void OnMessage(const Net::Message& message);
    void OnCreatePlayer(uint64_t id);
    void OnDestroyPlayer(uint64_t id);
    void OnPlayerSettings(const PlayerSettings& settings);
    void OnHostSettings(const HostSettings& settings);
    void OnStartGame(const HostSettings& host, const PlayerSettings* players);
    void OnConnectionFailure(uint64_t id);
    void OnConnectionFailureReport(uint64_t id);
    void SendHostSettings(uint64_t to) const;
    void SendPlayerSettings(int slot, uint64_t to) const;
    void SendMsgReqPlayerSettings(int slot) const;
    void SendMsgGameStartConfirmation() const;
    void SendMsgStartGame() const;
    void HostAnnounceGameStart();
    void Send(const std::string& bytes, uint64_t to) const;
    // The slot whose network id is this, -1 when none.
    int SlotOf(uint64_t id) const;
    uint64_t LocalId() const;
    uint64_t HostId() const;
    // The fields a peer sends that reach tables and files: refused, with a trace naming the peer,
    // when out of range.
    bool ValidPlayerSettings(const PlayerSettings& settings, uint64_t sender) const;
    bool ValidHostSettings(const HostSettings& settings, uint64_t sender) const;

    std::unique_ptr<Net::Session> m_session;
    ICallbacks* m_callbacks;
    HostSettings m_hostSettings;
    PlayerSettings m_players[kSlots];
    bool m_started = false;
    float m_startTimeout = 0.0f;
    float m_resendAccumulator = 0.0f;
    bool m_startAnnounced = false;
    bool m_confirmed[kSlots] = {};
    unsigned long long m_lobbyId;
    std::vector<uint64_t> m_startedPeers;
};

// The time the match started (GetCurrentTimeInMilliseconds), set when the start is handled.
extern uint64_t g_MPMatchStartTime;
