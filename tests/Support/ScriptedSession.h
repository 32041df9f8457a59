// A peer session whose players, host, queued messages and send queues a test scripts, for the
// layers above the session (the game session, the lock step). Base is Net::SteamSession (made over
// no lobby and no transport, with no receive thread) or Net::Session. Broadcasts are kept, not
// sent; everything else is the real session's: the message queue, the player table, the links.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SteamSession.h"

namespace TestNet {

// The session layer's clock while a test sets it; back to the real clock when it goes.
class ManualClock {
public:
    explicit ManualClock(uint32_t start = 1000)
    {
        s_now = start;
        Net::SetClock([] { return s_now; });
    }
    ~ManualClock() { Net::SetClock(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    static uint32_t Now() { return s_now; }
    static void Set(uint32_t now) { s_now = now; }
    static void Advance(uint32_t ms) { s_now += ms; }

private:
    static inline uint32_t s_now = 0;
};

template <class Base>
class ScriptedSession : public Base {
public:
    ScriptedSession() : ScriptedSession(std::is_base_of<Net::SteamSession, Base>()) {}

    // Who this peer is and who hosts.
    void SetRoles(uint64_t local, uint64_t host)
    {
        m_local = local;
        m_host = host;
        this->m_isHost = local == host;
    }
    // The player table (each with a link); the names are the lobby's as the match started.
    void SetPlayers(std::initializer_list<std::pair<uint64_t, std::wstring>> players)
    {
        for (const auto& player : players) {
            this->m_players[player.first] = player.second;
            this->CreatePlayerLink(player.first);
        }
    }
    // A player who was in the lobby when the match started and is gone now.
    void AddLostLobbyPlayer(uint64_t id, const std::wstring& name) { this->m_lobbyPlayers[id] = name; }
    void RememberLobby() { this->RememberLobbyPlayers(); }
    void Queue(int32_t kind, uint64_t id, std::vector<uint8_t> data = {}) { this->QueueMessage(kind, id, std::move(data)); }
    size_t QueuedCount() const
    {
        CSLock lock(this->m_messagesLock);
        return this->m_messages.size();
    }
    // The link is old enough and has heard nothing for `ms` (the session clock must be a
    // ManualClock).
    void MakeLinkQuiet(uint64_t id, uint32_t ms)
    {
        auto link = this->LockPlayerLink(id);
        if (!link)
            return;
        link->Update();
        ManualClock::Advance(ms);
        link->Update();
    }

    uint64_t GetLocalPlayerID() const override { return m_local; }
    uint64_t GetHostID() const override { return m_host; }
    Net::Address GetHostAddress() const override { return Net::Address(); }
    bool Broadcast(const void* data, uint32_t length, Net::PacketType type, Net::SendMode mode, Net::SendPriority priority) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        broadcasts.push_back({std::vector<uint8_t>(bytes, bytes + length), type, mode, priority});
        return true;
    }
    // sendQueue[id]: how many more queries find one message queued (-1: the query fails).
    bool GetSendQueueInfo(uint64_t id, uint32_t& count, uint32_t& bytes) const override
    {
        queueQueries->push_back(id);
        int32_t& left = sendQueue[id];
        if (left < 0)
            return false;
        count = left > 0 ? 1 : 0;
        bytes = count * 16;
        if (left > 0)
            --left;
        return true;
    }

    struct Sent {
        std::vector<uint8_t> data;
        Net::PacketType type;
        Net::SendMode mode;
        Net::SendPriority priority;
    };
    std::vector<Sent> broadcasts;
    mutable std::map<uint64_t, int32_t> sendQueue;
    // Shared, so that a test can read it after the game has destroyed the session.
    std::shared_ptr<std::vector<uint64_t>> queueQueries = std::make_shared<std::vector<uint64_t>>();

private:
    explicit ScriptedSession(std::true_type) : Base(CSteamID()) {}
    explicit ScriptedSession(std::false_type) {}

    uint64_t m_local = 0;
    uint64_t m_host = 0;
};

}  // namespace TestNet
