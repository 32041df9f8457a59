/*
 * Lets several sessions talk to each other on one thread, with time under the test's control. A
 * send is enciphered, posted to the hub with a due time, and handed to the receiver once Pump
 * finds it due. Moving the clock delivers nothing by itself, so a test calls Advance and then
 * Pump. The hub keeps plain pointers to sessions its callers own, and each session removes its
 * entry when destroyed, so the hub must outlive them.
 */
#include "tests/Support/Net/LocalSession.h"

#include <algorithm>

#include "Source/NetworkSession/source/NetClock.h"

namespace QvNet {

namespace {

// One time for the whole process: the hub and the session layer read the same value, and
// constructing another VirtualClock resets it for both.
uint32_t gNow = 1000;

uint32_t ReadClock() { return gNow; }

}  // namespace

VirtualClock::VirtualClock(uint32_t start)
{
    gNow = start;
    Net::SetClock(ReadClock);
}

VirtualClock::~VirtualClock() { Net::SetClock(nullptr); }

uint32_t VirtualClock::Now() { return gNow; }

void VirtualClock::Advance(uint32_t ms) { gNow += ms; }

// ---- LocalSession ---------------------------------------------------------------------------------

LocalSession::LocalSession(Hub& hub, uint64_t localId, const std::wstring& name) : m_hub(hub), m_localId(localId)
{
    AddPlayer(localId, name, false);
}

// Datagrams still in flight to this id are dropped by Pump, which no longer finds the receiver.
LocalSession::~LocalSession() { m_hub.Forget(m_localId); }

void LocalSession::AddPlayer(uint64_t id, const std::wstring& name, bool announce)
{
    {
        CSLock players(m_playersLock);
        m_players[id] = name;
    }
    SetPlayerCipher(id);
    CreatePlayerLink(id);
    // Queued last, so whoever reads PlayerCreated finds the name, cipher and link already in
    // place.
    if (announce)
        QueueMessage(Net::Message::PlayerCreated, id);
}

void LocalSession::RemovePlayer(uint64_t id, bool announce)
{
    {
        CSLock players(m_playersLock);
        // An id that is unknown or already removed stops here, so a second removal queues no
        // second PlayerDestroyed.
        if (m_players.erase(id) == 0)
            return;
    }
    RemovePlayerLink(id);
    if (announce)
        QueueMessage(Net::Message::PlayerDestroyed, id);
}

// Only the message is queued; the player and its link stay until RemovePlayer.
void LocalSession::Disconnect(uint64_t id) { QueueMessage(Net::Message::PlayerDisconnected, id); }

void LocalSession::SetHost(uint64_t id)
{
    m_hostId = id;
    m_isHost = id == m_localId;
}

void LocalSession::HostMigrated(uint64_t id)
{
    // The host changes before the message is queued, so its reader already sees the new one.
    SetHost(id);
    QueueMessage(Net::Message::HostMigrated, id);
}

bool LocalSession::DropPlayer(uint64_t id)
{
    droppedAsked.push_back(id);
    // Takes the player out of every view but its own, this one included; the dropped peer gets no
    // message.
    m_hub.RemovePeer(id);
    return true;
}

bool LocalSession::DroppedPlayer(uint64_t id)
{
    droppedAsked.push_back(id);
    // Being dropped oneself removes nothing and is the only case that answers true.
    if (id == m_localId)
        return true;
    RemovePlayer(id, true);
    return false;
}

bool LocalSession::GetPlayerDescription(uint64_t id, Net::PlayerDescription& description) const
{
    CSLock players(m_playersLock);
    auto it = m_players.find(id);
    if (it == m_players.end())
        return false;
    description.name = it->second;
    return true;
}

bool LocalSession::GetPlayerInfo(uint64_t id, std::wstring& name, bool& isHost, bool& isLocal) const
{
    Net::PlayerDescription description;
    if (!GetPlayerDescription(id, description))
        return false;
    name = description.name;
    isHost = id == m_hostId;
    isLocal = id == m_localId;
    return true;
}

bool LocalSession::SendToRaw(uint64_t id, const void* data, uint32_t length, Net::SendMode, Net::SendPriority) const
{
    std::vector<uint8_t> wire;
    // The send mode and priority are ignored, so the hub's faults hit reliable traffic too. True
    // means posted, not delivered.
    if (!EncipherOwn(data, length, wire))
        return false;
    m_hub.Post(m_localId, id, wire);
    return true;
}

bool LocalSession::SendTo(uint64_t id, const void* data, uint32_t length, Net::PacketType type, Net::SendMode mode,
                          Net::SendPriority priority)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copied before the base class handles it, so the entry exists even if sending fails. Null
    // data is kept as an empty copy whatever the length.
    sentTo.emplace_back(id, std::vector<uint8_t>(bytes, bytes + (bytes != nullptr ? length : 0)));
    return Session::SendTo(id, data, length, type, mode, priority);
}

size_t LocalSession::QueuedMessages() const
{
    CSLock lock(m_messagesLock);
    return m_messages.size();
}

// ---- Hub -----------------------------------------------------------------------------------------

std::unique_ptr<LocalSession> Hub::AddPeer(uint64_t id, const std::wstring& name)
{
    auto session = std::make_unique<LocalSession>(*this, id, name);
    // Asks an existing peer rather than taking the lowest id, so a migrated host is respected: if
    // 5 came first and 3 joins, 3 gets host 5.
    const uint64_t host = m_sessions.empty() ? id : m_sessions.begin()->second->GetHostID();
    session->SetHost(host);
    for (auto& other : m_sessions) {
        Net::PlayerDescription description;
        other.second->GetPlayerDescription(other.first, description);
        session->AddPlayer(other.first, description.name, false);
        other.second->AddPlayer(id, name, true);
    }
    // Entered after the loop, so the newcomer isn't introduced to itself.
    m_sessions[id] = session.get();
    return session;
}

void Hub::RemovePeer(uint64_t id, bool disconnected)
{
    for (auto& other : m_sessions) {
        if (other.first == id)
            continue;
        if (disconnected)
            other.second->Disconnect(id);
        else
            other.second->RemovePlayer(id, true);
    }
}

// Cuts both directions, but datagrams this peer already had in flight still arrive.
void Hub::Silence(uint64_t id) { m_silenced.insert(id); }

void Hub::Post(uint64_t from, uint64_t to, const std::vector<uint8_t>& wire)
{
    if (m_silenced.count(from) != 0 || m_silenced.count(to) != 0)
        return;
    std::uniform_int_distribution<int> percent(0, 99);
    // Draws 0 to 99, so a loss of 30 drops on 0 to 29 and 100 drops everything. At 0 nothing is
    // drawn, which leaves the random sequence untouched.
    if (m_faults.loss > 0 && percent(m_random) < m_faults.loss)
        return;
    const int copies = m_faults.duplicate > 0 && percent(m_random) < m_faults.duplicate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        uint32_t delay = m_faults.latencyMs;
        // Drawn per copy, so duplicates can arrive apart: at time 1000 with latency 10 and jitter
        // 5, each is due between 1010 and 1015.
        if (m_faults.jitterMs > 0)
            delay += std::uniform_int_distribution<uint32_t>(0, m_faults.jitterMs)(m_random);
        m_inFlight.push_back(Datagram{VirtualClock::Now() + delay, m_serial++, from, to, wire});
    }
}

void Hub::Pump()
{
    const uint32_t now = VirtualClock::Now();
    for (;;) {
        // The earliest due datagram; ties in posting order.
        auto next = m_inFlight.end();
        for (auto it = m_inFlight.begin(); it != m_inFlight.end(); ++it) {
            // The signed difference survives the clock's wrap: with now at 0xFFFFFFF0 and due at 5
            // it is -21, so not due yet.
            if (static_cast<int32_t>(now - it->due) < 0)
                continue;
            if (next == m_inFlight.end() || static_cast<int32_t>(it->due - next->due) < 0 ||
                (it->due == next->due && it->serial < next->serial))
                next = it;
        }
        if (next == m_inFlight.end())
            break;
        // Moved out and erased before delivery, because the receiver may post an answer and
        // reallocate the vector. The search then starts afresh for the same reason.
        Datagram datagram = std::move(*next);
        m_inFlight.erase(next);
        auto to = m_sessions.find(datagram.to);
        if (to != m_sessions.end() && m_silenced.count(datagram.to) == 0)
            to->second->Deliver(datagram.from, datagram.wire);
    }
    // Links update after the deliveries, so they act on what has just arrived; what they send
    // waits for a later Pump.
    for (auto& session : m_sessions) {
        if (m_silenced.count(session.first) == 0)
            session.second->UpdateExtender();
    }
}

}  // namespace QvNet
