// The legacy staging area: where the players of a multiplayer game meet before it starts. The host
// owns the game's record, every player the record of its own slot; the peers exchange them, chat
// lines and finally the start as game messages over the session (first byte 0x5E, then the
// kind), and the area turns session events and those messages into calls of the set-up screen's
// callbacks. At the start the session goes to the game settings, from which the lock step takes it.
//
// What a peer may send is checked before anything is stored: every kind has its exact length, only
// the host sends the game's record and the start, a slot record comes from the slot's own player or
// from the host, and a chat line ends in a zero character; anything else is refused, named once per
// peer and reason, and changes nothing.
//
// Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/RefusalLog.h"
#include "Source/NetworkSession/source/Session.h"

class StagingArea {
public:
    static constexpr uint8_t kFamily = 0x5E;
    static constexpr uint32_t kSlots = 6;
    enum Kind : uint8_t { Heartbeat = 0, SlotRecord = 1, HostRecord = 2, Start = 3, Chat = 4 };
    static constexpr float kHeartbeatSeconds = 0.1f;

    // A slot's badge, 33 bytes on the wire: the folder (0 "data:badges", 1 "profiles:badges",
    // 2 "builtin:badges") and the file name, not terminated when it fills all 32 characters. A
    // fresh badge is the built-in default.
    struct Badge {
        static constexpr size_t kBytes = 33;
        static constexpr size_t kName = 32;
        static constexpr uint8_t kFolders = 3;
        Badge() { SetDefault(); }
        void SetDefault();
        // "folder\name" (or '/'): a known folder (any case) and a name of at most 32 characters
        // take the badge; anything else leaves the default. False in that case.
        bool SetFromPath(const std::string& path);
        // The folder's alias, a backslash and the name.
        std::string GetPath() const;
        std::string Name() const;
        void Write(std::vector<uint8_t>& out) const;
        // A folder above 2, or a name that fills every byte without an end, reads as the default.
        static Badge Read(const uint8_t* in);
        bool operator==(const Badge& other) const = default;

        uint8_t folder = 2;
        std::array<char, kName> name{};
    };

    // One slot, 45 bytes on the wire, least significant byte first.
    struct PlayerSettings {
        static constexpr size_t kBytes = 45;
        static constexpr size_t kBadgeName = Badge::kName;
        // The slot's index, the default badge, everything else 0.
        explicit PlayerSettings(uint32_t index = 7) : index(index) {}

        // 0 to 5; 7 marks an unassigned record.
        uint32_t index = 7;
        uint32_t difficulty = 0;
        uint32_t race = 0;
        uint32_t team = 0;
        bool ready = false;
        // 0xRRGGBB; alpha is 0xFF on receipt.
        uint32_t baseColour = 0;
        uint32_t stripeColour = 0;
        Badge badge;
        uint32_t playerId = 0;

        void Write(std::vector<uint8_t>& out) const;
        static PlayerSettings Read(const uint8_t* in);
        bool operator==(const PlayerSettings& other) const;
    };

    // The game's record, 79 bytes on the wire.
    struct HostSettings {
        static constexpr size_t kBytes = 79;
        std::array<uint8_t, 6> slotTypes{};
        std::array<uint8_t, 6> startPositions{};
        std::array<uint8_t, 32> options{};
        std::array<uint8_t, 16> levelHash{};
        std::array<uint8_t, 16> rulesHash{};
        uint16_t randomSeed = 0;
        uint8_t levelPlayers = 0;

        void Write(std::vector<uint8_t>& out) const;
        static HostSettings Read(const uint8_t* in);
        bool operator==(const HostSettings& other) const = default;
    };

    // What the set-up screen does with the area's events.
    class ICallbacks {
    public:
        virtual ~ICallbacks() = default;
        virtual void OnNetCreateHost(HostSettings& host) = 0;
        // The host assigns a slot to a new player; false refuses the player.
        virtual bool OnNetCreatePlayer(PlayerSettings& player) = 0;
        virtual void OnNetDestroyPlayer(int slot) = 0;
        virtual void OnNetPlayerSettings(const PlayerSettings& player, const wchar_t* name, bool isLocal, bool isHost) = 0;
        virtual void OnNetHostSettings(const HostSettings& host) = 0;
        virtual void OnNetStartGame() = 0;
        // Slot -1 when the sender holds none.
        virtual void OnNetChat(int slot, const wchar_t* text) = 0;
        virtual void OnNetHostMigration() = 0;
    };

    // Takes ownership of the session until the game starts.
    StagingArea(Net::Session* session, ICallbacks* callbacks);
    ~StagingArea();
    StagingArea(const StagingArea&) = delete;
    StagingArea& operator=(const StagingArea&) = delete;

    // Once per frame of the staging screen: the heartbeat, then the session's messages.
    void Update(float seconds);
    void UpdatePlayerSettings(const PlayerSettings& player);
    void UpdateHostSettings(const HostSettings& host);
    // To one player, or to everyone when `to` is 0xFFFFFFFF.
    void SendPlayerSettings(int slot, uint32_t to);
    // To one player, or to everyone when `to` is 0; shown locally as well.
    void SendChatMessage(const wchar_t* text, uint32_t to);
    void StartGame();
    uint32_t GetPing(int slot) const;
    void DropPlayer(uint32_t id);
    uint32_t GetNumberPlayer() const;

    // The messages as they travel.
    static std::vector<uint8_t> HeartbeatMessage();
    static std::vector<uint8_t> SlotMessage(const PlayerSettings& player);
    static std::vector<uint8_t> HostMessage(const HostSettings& host);
    static std::vector<uint8_t> StartMessage(const HostSettings& host, const std::array<PlayerSettings, kSlots>& slots);
    static std::vector<uint8_t> ChatMessage(const wchar_t* text);

    const HostSettings& hostSettings() const { return m_host; }
    const PlayerSettings& slot(uint32_t index) const { return m_slots[index < kSlots ? index : 0]; }
    bool started() const { return m_started; }
    float heartbeatTimer() const { return m_heartbeat; }
    Net::Session* session() const { return m_session; }
    const Net::RefusalLog& refusals() const { return m_refusals; }
    // The game messages of later phases (the download's, the lock step's) that arrived before the
    // start, oldest first, for the phase they belong to; taking them empties the list.
    std::vector<Net::Message> TakeLeftovers();
    // The most kept; a peer sending more before the start is refused.
    static constexpr size_t kMaxLeftovers = 4096;

private:
    void OnMessage(const Net::Message& message);
    void OnCreatePlayer(uint32_t id);
    void OnPlayerSettings(const PlayerSettings& player);
    void OnDestroyPlayer(uint32_t id);
    void OnStartGame(const HostSettings& host, const std::array<PlayerSettings, kSlots>& slots);
    void OnNetHostMigration();
    bool Refuse(uint32_t from, const char* reason);
    bool IsFromHost(uint32_t from) const;
    void Broadcast(const std::vector<uint8_t>& bytes, bool heartbeat = false);
    void SendTo(uint32_t to, const std::vector<uint8_t>& bytes);
    int SlotOfPlayer(uint32_t id) const;

    Net::Session* m_session;
    bool m_ownsSession = true;
    ICallbacks* m_callbacks;
    HostSettings m_host;
    std::array<PlayerSettings, kSlots> m_slots;
    float m_heartbeat = 0.0f;
    bool m_started = false;
    Net::RefusalLog m_refusals;
    std::vector<Net::Message> m_leftovers;
};
