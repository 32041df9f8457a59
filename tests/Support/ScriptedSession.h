// A peer session whose players, host, queued messages and send queues a test scripts, for the
// layers above the session (the game session, the lock step) and for the session's own tests.
// Base is Net::SteamSession (made over no lobby and no transport, with no receive thread) or
// Net::Session. Broadcasts and send-queue queries are scripted unless switched to the real ones;
// everything else is the real session's: the message queue, the player table, the links. What
// the session hands its transport goes to `wire` (see TestNet::Pipe for carrying it to peers).
#pragma once

#include <cstdint>
#include <algorithm>
#include <deque>
#include <functional>
#include <list>
#include <random>
#include <initializer_list>
#include <iterator>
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
    static constexpr bool kSteam = std::is_base_of_v<Net::SteamSession, Base>;

    ScriptedSession() : ScriptedSession(std::bool_constant<kSteam>()) {}

    // Who this peer is and who hosts.
    void SetRoles(uint64_t local, uint64_t host)
    {
        if constexpr (kSteam) {
            this->m_localId = CSteamID(local);
            this->m_hostId = host;
        }
        m_local = local;
        m_host = host;
        this->m_isHost = local == host;
    }
    // The player table (each with a link and a packet cipher).
    void SetPlayers(std::initializer_list<std::pair<uint64_t, std::wstring>> players)
    {
        for (const auto& player : players) {
            {
                CSLock lock(this->m_playersLock);
                this->m_players[player.first] = player.second;
            }
            this->CreatePlayerLink(player.first);
            this->SetPlayerCipher(player.first);
        }
    }
    // Bytes from the transport, as the receive pass hands them on.
    void Deliver(uint64_t sender, const std::vector<uint8_t>& bytes)
    {
        this->ReceivePacket(sender, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    std::vector<uint64_t> Players() const
    {
        std::vector<uint64_t> ids;
        this->GetPlayerList(std::back_inserter(ids));
        return ids;
    }
    Plat::CriticalSection& MessagesLock() const { return this->m_messagesLock; }
    std::vector<Net::Message> TakeMessages()
    {
        std::vector<Net::Message> messages;
        Net::Message message;
        while (this->GetMessageA(message))
            messages.push_back(message);
        return messages;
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

    uint64_t GetLocalPlayerID() const override
    {
        if constexpr (kSteam)
            return Base::GetLocalPlayerID();
        return m_local;
    }
    uint64_t GetHostID() const override
    {
        if constexpr (kSteam)
            return Base::GetHostID();
        return m_host;
    }
    Net::Address GetHostAddress() const override { return Net::Address(); }
    bool Broadcast(const void* data, uint32_t length, Net::PacketType type, Net::SendMode mode, Net::SendPriority priority) override
    {
        if (realSends)
            return Base::Broadcast(data, length, type, mode, priority);
        const auto* bytes = static_cast<const uint8_t*>(data);
        broadcasts.push_back({std::vector<uint8_t>(bytes, bytes + length), type, mode, priority});
        return true;
    }
    // The transport: enciphered with the local player's cipher, kept in `wire`.
    bool SendToRaw(uint64_t id, const void* data, uint32_t length, Net::SendMode mode, Net::SendPriority) const override
    {
        std::vector<uint8_t> bytes;
        if (id == GetLocalPlayerID() || !this->EncipherOwn(data, length, bytes))
            return false;
        CSLock lock(m_wireLock);
        wire.push_back({id, std::move(bytes), mode});
        return true;
    }
    // sendQueue[id]: how many more queries find one message queued (-1: the query fails).
    bool GetSendQueueInfo(uint64_t id, uint32_t& count, uint32_t& bytes) const override
    {
        if (realSends)
            return Base::GetSendQueueInfo(id, count, bytes);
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
    struct Datagram {
        uint64_t to;
        std::vector<uint8_t> bytes;
        Net::SendMode mode;
    };
    // Handed to the transport, oldest first; taken by the test (under WireLock()).
    mutable std::deque<Datagram> wire;
    Plat::CriticalSection& WireLock() const { return m_wireLock; }
    // The real Broadcast and GetSendQueueInfo instead of the scripted ones.
    bool realSends = false;
    mutable std::map<uint64_t, int32_t> sendQueue;
    // Shared, so that a test can read it after the game has destroyed the session.
    std::shared_ptr<std::vector<uint64_t>> queueQueries = std::make_shared<std::vector<uint64_t>>();

private:
    explicit ScriptedSession(std::true_type) : Base(CSteamID()) {}
    explicit ScriptedSession(std::false_type) {}

    mutable Plat::CriticalSection m_wireLock;

    uint64_t m_local = 0;
    uint64_t m_host = 0;
};

// Carries what scripted sessions hand their transport to the addressed peers, `delay` ms later,
// losing, doubling or holding back datagrams as the knobs say (a seeded generator: the same run
// every time), and runs each session's receive pass as its receive thread would every 10 ms:
// deliveries, link updates and (Steam sessions) the link manager. The clock is a ManualClock.
template <class S>
class Pipe {
public:
    using Datagram = typename S::Datagram;

    void Add(S* session) { m_sessions.push_back(session); }
    void Remove(S* session) { m_sessions.erase(std::remove(m_sessions.begin(), m_sessions.end(), session), m_sessions.end()); }

    // One pass of every session, after `ms` more of the clock.
    void Step(uint32_t ms = 10)
    {
        ManualClock::Advance(ms);
        const uint32_t now = ManualClock::Now();
        for (S* session : m_sessions) {
            CSLock messages(session->MessagesLock());
            for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
                if (it->to == session->GetLocalPlayerID() && static_cast<int32_t>(now - it->due) >= 0) {
                    session->Deliver(it->from, it->bytes);
                    it = m_inFlight.erase(it);
                } else {
                    ++it;
                }
            }
            session->UpdateExtender();
            if constexpr (S::kSteam)
                session->UpdateSXManager();
        }
        Route(now);
    }
    // Steps until `done` holds or `ms` of the clock have passed; whether it held.
    template <class F>
    bool StepUntil(F done, uint32_t ms)
    {
        for (uint32_t waited = 0; waited <= ms; waited += 10) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    // Whether a datagram from `from` to `to` is lost (on top of the loss fraction).
    std::function<bool(uint64_t from, uint64_t to, const std::vector<uint8_t>& bytes)> cut;
    uint32_t delay = 0;
    double loss = 0.0;
    double duplication = 0.0;
    double reordering = 0.0;
    std::mt19937 random{12345};
    // What went through, by sender: (time, to, bytes) in sending order.
    struct Sent {
        uint32_t time;
        uint64_t from;
        uint64_t to;
        std::vector<uint8_t> bytes;
    };
    std::vector<Sent> log;
    bool keepLog = false;

private:
    struct InFlight {
        uint64_t from;
        uint64_t to;
        uint32_t due;
        std::vector<uint8_t> bytes;
    };

    double Draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }

    void Route(uint32_t now)
    {
        for (S* session : m_sessions) {
            std::deque<Datagram> out;
            {
                CSLock lock(session->WireLock());
                out.swap(session->wire);
            }
            for (Datagram& datagram : out) {
                const uint64_t from = session->GetLocalPlayerID();
                if (keepLog)
                    log.push_back({now, from, datagram.to, datagram.bytes});
                if ((cut && cut(from, datagram.to, datagram.bytes)) || Draw() < loss)
                    continue;
                InFlight item{from, datagram.to, now + delay, datagram.bytes};
                if (Draw() < reordering)
                    item.due += 30;
                if (Draw() < duplication)
                    m_inFlight.push_back(item);
                m_inFlight.push_back(std::move(item));
            }
        }
    }

    std::vector<S*> m_sessions;
    std::list<InFlight> m_inFlight;
};

}  // namespace TestNet
