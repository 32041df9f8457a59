// Peer sessions in one process for the network suites: real sessions (reliable links, ciphers,
// the message queue) whose transport is a hub in memory. The hub carries each datagram to its
// receiver when the virtual clock reaches its time, and can lose, duplicate, delay and reorder
// them from a seed. Everything runs on the test's thread: nothing arrives between two calls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"

namespace QvNet {

// The session layer's millisecond clock, moved by the test (installed while the object lives).
class VirtualClock {
public:
    explicit VirtualClock(uint32_t start = 1000);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    static uint32_t Now();
    static void Advance(uint32_t ms);
};

class Hub;

class LocalSession : public Net::Session {
public:
    LocalSession(Hub& hub, uint64_t localId, const std::wstring& name);
    ~LocalSession() override;

    uint64_t GetLocalPlayerID() const override { return m_localId; }
    uint64_t GetHostID() const override { return m_hostId; }
    bool DropPlayer(uint64_t id) override;
    bool DroppedPlayer(uint64_t id) override;
    void HostMigrated(uint64_t id) override;
    bool GetPlayerDescription(uint64_t id, Net::PlayerDescription& description) const override;
    Net::Address GetHostAddress() const override { return Net::Address(); }
    bool SendToRaw(uint64_t id, const void* data, uint32_t length, Net::SendMode mode,
                   Net::SendPriority priority) const override;
    // Keeps a copy of what is sent to one player, then sends it.
    bool SendTo(uint64_t id, const void* data, uint32_t length, Net::PacketType type, Net::SendMode mode,
                Net::SendPriority priority) override;
    bool GetPlayerInfo(uint64_t id, std::wstring& name, bool& isHost, bool& isLocal) const override;
    void SetGameStarted(bool started) override { m_started = started; }
    void OnNetStartGame() override { ++m_startCalls; }
    // Answers as a platform (Steam-like) session: removals go through DroppedPlayer, which takes
    // the player and its link out of this view.
    bool IsSteamSession() const override { return platform; }
    bool platform = true;
    // With `described` set the session keeps a description as a hosting session does: read back
    // with its current number of players, written by SetDescription (each write counted).
    bool GetDescription(Net::SessionDescription& out) const override
    {
        if (!described)
            return false;
        out.sessionName = description.sessionName;
        out.password = description.password;
        out.maxPlayers = description.maxPlayers;
        out.applicationData = description.applicationData;
        out.currentPlayers = GetNumberPlayer();
        return true;
    }
    bool SetDescription(const Net::SessionDescription& in) override
    {
        if (!described)
            return false;
        description.sessionName = in.sessionName;
        description.password = in.password;
        description.maxPlayers = in.maxPlayers;
        description.applicationData = in.applicationData;
        ++descriptionWrites;
        return true;
    }
    bool described = false;
    Net::SessionDescription description;
    int descriptionWrites = 0;

    // A player joins this session's view (link, cipher, a PlayerCreated message unless quiet).
    void AddPlayer(uint64_t id, const std::wstring& name, bool announce = true);
    // A player leaves this view with a PlayerDestroyed message.
    void RemovePlayer(uint64_t id, bool announce = true);
    void SetHost(uint64_t id);
    // The transport lost the player (PlayerDisconnected).
    void Disconnect(uint64_t id);
    void Deliver(uint64_t sender, const std::vector<uint8_t>& wire) { ReceivePacket(sender, wire.data(), static_cast<uint32_t>(wire.size())); }
    size_t QueuedMessages() const;

    bool started() const { return m_started; }
    int startCalls() const { return m_startCalls; }
    std::vector<uint64_t> droppedAsked;
    // What SendTo carried, with the addressee.
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> sentTo;

private:
    Hub& m_hub;
    uint64_t m_localId;
    uint64_t m_hostId = 0;
    bool m_started = false;
    int m_startCalls = 0;
};

// Carries datagrams between the sessions made on it.
class Hub {
public:
    struct Faults {
        // Per datagram, in percent.
        int loss = 0;
        int duplicate = 0;
        // Extra delay drawn from [0, jitterMs]: datagrams overtake one another.
        uint32_t latencyMs = 1;
        uint32_t jitterMs = 0;
    };

    explicit Hub(uint32_t seed = 1) : m_random(seed) {}

    // A peer's session (the caller owns it; it leaves the hub when destroyed); every existing
    // peer learns of it and it of them (no announcement for players already there). The first
    // peer hosts.
    std::unique_ptr<LocalSession> AddPeer(uint64_t id, const std::wstring& name);
    LocalSession& Peer(uint64_t id) { return *m_sessions.at(id); }
    // The peer disappears: every other session sees it destroyed (or disconnected).
    void RemovePeer(uint64_t id, bool disconnected = false);
    // The session object is gone from the hub without telling anyone (a killed process).
    void Silence(uint64_t id);

    void SetFaults(const Faults& faults) { m_faults = faults; }
    void Post(uint64_t from, uint64_t to, const std::vector<uint8_t>& wire);
    // Delivers every datagram due at the clock's time, then runs every session's link updates.
    void Pump();
    size_t InFlight() const { return m_inFlight.size(); }


private:
    struct Datagram {
        uint32_t due;
        uint64_t serial;
        uint64_t from;
        uint64_t to;
        std::vector<uint8_t> wire;
    };

    friend class LocalSession;
    void Forget(uint64_t id) { m_sessions.erase(id); }

    std::map<uint64_t, LocalSession*> m_sessions;
    std::set<uint64_t> m_silenced;
    std::vector<Datagram> m_inFlight;
    Faults m_faults;
    std::mt19937 m_random;
    uint64_t m_serial = 0;
};

}  // namespace QvNet
