#include "Source/NetworkSession/source/Session.h"

#include <utility>

#include "Source/Engine/StandIn.h"

namespace Net {

namespace {

// Holds a critical section for a scope.
class Hold {
public:
    explicit Hold(Plat::CriticalSection& lock) : m_lock(lock) { m_lock.Enter(); }
    ~Hold() { m_lock.Leave(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Plat::CriticalSection& m_lock;
};

}  // namespace

Session::~Session()
{
    {
        Hold players(m_playersLock);
        m_players.clear();
    }
    Hold messages(m_messagesLock);
    m_messages.clear();
}

uint32_t Session::GetNumberPlayer() const
{
    Hold players(m_playersLock);
    return static_cast<uint32_t>(m_players.size());
}

bool Session::GetPlayerList(std::vector<uint32_t>& ids) const
{
    Hold players(m_playersLock);
    for (const auto& player : m_players)
        ids.push_back(player.first);
    return !m_players.empty();
}

bool Session::Broadcast(const void* data, uint32_t length, SendMode mode, SendPriority priority)
{
    if (GetNumberPlayer() < 2)
        return true;
    return SendTo(0, data, length, mode, priority);
}

// stand-in: qv_netsession_prevel
bool Session::SendTo(uint32_t id, const void*, uint32_t, SendMode, SendPriority)
{
    return StandIn::succeeds("Net::Session::SendTo", id);
}

bool Session::GetMessageA(Message& message)
{
    Hold messages(m_messagesLock);
    if (m_messages.empty()) {
        message.kind = Message::None;
        message.playerId = 0;
        message.data.clear();
        return false;
    }
    message = std::move(m_messages.front());
    m_messages.pop_front();
    return true;
}

// stand-in: qv_netsession_prevel
bool Session::GetSendQueueInfo(uint32_t id, unsigned long& messages, unsigned long& bytes) const
{
    messages = 0;
    bytes = 0;
    StandIn::record("Net::Session::GetSendQueueInfo", id);
    return false;
}

void Session::Queue(int32_t kind, uint32_t id, std::vector<uint8_t> data)
{
    Hold messages(m_messagesLock);
    Message message;
    message.kind = kind;
    message.playerId = id;
    message.data = std::move(data);
    m_messages.push_back(std::move(message));
}

void Session::OnCreatePlayer(uint32_t id, const std::wstring& name, bool host)
{
    Hold players(m_playersLock);
    if (m_players.empty())
        m_localID = id;
    const bool known = m_players.count(id) != 0;
    m_players[id] = name;
    if (known)
        return;
    if (host) {
        m_hostID = id;
        m_isHost = id == m_localID;
    }
    Queue(Message::PlayerCreated, id, {});
}

void Session::OnDestroyPlayer(uint32_t id)
{
    Hold players(m_playersLock);
    if (m_players.erase(id) != 0)
        Queue(Message::PlayerDestroyed, id, {});
}

void Session::OnReceive(uint32_t from, const std::vector<uint8_t>& data)
{
    if (!data.empty())
        Queue(Message::Data, from, data);
}

}  // namespace Net
