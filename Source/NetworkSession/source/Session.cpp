/*
 * Moves packets between per-player links, a shared message queue and the transport that a derived
 * session supplies. A send is numbered and padded here under the links lock, then handed to
 * SendToRaw after that lock is released. A received packet is deciphered with the sender's cipher,
 * checked by the sender's link and turned into queue entries or hook calls, all under the messages
 * lock. GetMessageA drains that queue. A player needs both a cipher and a link before anything
 * from it is accepted.
 */
#include "Source/NetworkSession/source/Session.h"

#include <algorithm>
#include <climits>

#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace Net {

Session::Session() = default;

// The two locks are taken one after the other, never nested, because holding players while waiting
// for messages would reverse the lock order.
Session::~Session()
{
    {
        CSLock lock(m_playersLock);
        m_players.clear();
    }
    CSLock lock(m_messagesLock);
    m_messages.clear();
}

// ---- Players and messages ----------------------------------------------------------------------

uint32_t Session::GetNumberPlayer() const
{
    CSLock lock(m_playersLock);
    return static_cast<uint32_t>(m_players.size());
}

std::wstring Session::GetPlayerName(uint64_t id) const
{
    std::wstring name;
    bool isHost = false;
    bool isLocal = false;
    // The base GetPlayerInfo returns false, so the name is empty unless a derived session knows
    // the player; clearing drops whatever a failed lookup left behind.
    if (!GetPlayerInfo(id, name, isHost, isLocal))
        name.clear();
    return name;
}

bool Session::GetMessageA(Message& message)
{
    CSLock lock(m_messagesLock);
    if (m_messages.empty()) {
        message.kind = Message::None;
        message.playerId = 0;
        message.time = GetTime();
        message.data.clear();
        return false;
    }
    message = std::move(m_messages.front());
    m_messages.pop_front();
    return true;
}

void Session::QueueMessage(int32_t kind, uint64_t playerId, std::vector<uint8_t> data)
{
    Message message;
    message.kind = kind;
    message.playerId = playerId;
    // Stamped before the lock is taken, so time spent waiting for the queue does not count.
    message.time = GetTime();
    message.data = std::move(data);
    CSLock lock(m_messagesLock);
    m_messages.push_back(std::move(message));
}

void Session::SetPlayerCipher(uint64_t id)
{
    uint8_t key[CBlowFish::kKeyLength];
    CBlowFish::KeyFromPlayerID(id, key);
    CSLock lock(m_playersLock);
    // Indexing creates the entry on first use; a repeated call for the same id keys the existing
    // cipher again.
    m_ciphers[id].Initialize(key, CBlowFish::kKeyLength);
}

void Session::RememberLobbyPlayers()
{
    CSLock lock(m_playersLock);
    m_lobbyPlayers = m_players;
}

void Session::GetPlayersLostOnLoading(std::vector<std::wstring>& names) const
{
    CSLock lock(m_playersLock);
    // Names are appended and the caller's list is not cleared. With lobby ids 1, 2, 3 and present
    // ids 1, 3, 4, only the name of 2 is added; the newcomer 4 is ignored.
    for (const auto& [id, name] : m_lobbyPlayers) {
        if (m_players.count(id) == 0)
            names.push_back(name);
    }
}

std::vector<uint8_t> Session::GetEnumResponseData() const
{
    CSLock lock(m_enumLock);
    return m_enumResponseData;
}

// ---- Links -------------------------------------------------------------------------------------

MTAutoHandle<PlayerLink> Session::LockPlayerLink(uint64_t id)
{
    // Entered by hand rather than through CSLock because the lock must outlast this function: the
    // returned handle takes it over, and the not-found path has to leave it itself.
    m_linksLock.Enter();
    auto it = m_links.find(id);
    if (it == m_links.end()) {
        m_linksLock.Leave();
        return MTAutoHandle<PlayerLink>();
    }
    return MTAutoHandle<PlayerLink>(&m_linksLock, &it->second);
}

MTAutoHandle<const PlayerLink> Session::LockPlayerLink(uint64_t id) const
{
    m_linksLock.Enter();
    auto it = m_links.find(id);
    if (it == m_links.end()) {
        m_linksLock.Leave();
        return MTAutoHandle<const PlayerLink>();
    }
    return MTAutoHandle<const PlayerLink>(&m_linksLock, &it->second);
}

PlayerLink* Session::FindPlayerLink(uint64_t id)
{
    auto it = m_links.find(id);
    return it != m_links.end() ? &it->second : nullptr;
}

void Session::CreatePlayerLink(uint64_t id)
{
    CSLock lock(m_linksLock);
    auto it = m_links.find(id);
    // Resetting in place keeps the map node, so a pointer to this player's link stays valid;
    // emplace would leave an existing entry unchanged.
    if (it != m_links.end())
        it->second.Reset();
    else
        m_links.emplace(id, PlayerLink(this, id));
}

void Session::RemovePlayerLink(uint64_t id)
{
    CSLock lock(m_linksLock);
    m_links.erase(id);
}

void Session::UpdateExtender()
{
    CSLock lock(m_linksLock);
    const uint64_t local = GetLocalPlayerID();
    // The ids are copied first so that a link erased during an Update cannot invalidate the
    // iteration. Each is looked up again below, and one that has gone is skipped. The lock is
    // recursive, so LockPlayerLink can enter it again here.
    std::vector<uint64_t> ids;
    for (const auto& link : m_links) {
        if (link.first != local)
            ids.push_back(link.first);
    }
    for (uint64_t id : ids) {
        if (auto link = LockPlayerLink(id))
            link->Update();
    }
}

int32_t Session::GetFreeBroadcastPktSlots(uint64_t* worstPlayer) const
{
    CSLock lock(m_linksLock);
    int32_t fewest = INT32_MAX;
    uint64_t worst = 0;
    for (const auto& [id, link] : m_links) {
        const int32_t free = link.GetSeqOutBuffer().GetEmptySlotsCount();
        // The strict comparison keeps the lowest id on a tie: links 3, 5 and 9 with 10, 4 and 4
        // free slots give 4 and player 5.
        if (free < fewest) {
            fewest = free;
            worst = id;
        }
    }
    // Without links the caller's variable is left untouched, so it must not be read when the
    // result is INT32_MAX.
    if (worstPlayer != nullptr && !m_links.empty())
        *worstPlayer = worst;
    return fewest;
}

// ---- Sending -----------------------------------------------------------------------------------

bool Session::SendToEx(bool bypassReserve, uint64_t id, const void* data, uint32_t length, PacketType type, SendMode mode,
                       SendPriority priority)
{
    if (id == GetLocalPlayerID())
        return false;
    std::vector<uint8_t> wire;
    {
        auto link = LockPlayerLink(id);
        if (!link)
            return false;
        // Exactly 64000 bytes pass and 64001 are refused. Null data skips the test because it is
        // built as an empty payload whatever the length says.
        if (data != nullptr && length > kMaxMessageBytes) {
            dbTracefAux("Session: a message of %u bytes to player %llu is not sent: one packet carries at most %u",
                        length, static_cast<unsigned long long>(id % 1000000), kMaxMessageBytes);
            return false;
        }
        // The bypass skips only the test for older reserved sends; a full window still diverts the
        // packet. The result is then that of queueing, so true does not mean the bytes have left.
        if ((!bypassReserve && link->GetReserveQueueSize() != 0) || link->GetSeqOutBuffer().IsFull())
            return link->QueueSendTo(data, length, type, mode, priority);
        NSPacketHeader header;
        header.type = static_cast<uint8_t>(type);
        header.sendMode = static_cast<uint8_t>(mode);
        if (mode != SendMode::Unreliable)
            header.sequence = static_cast<uint8_t>(link->GetSeqOutBuffer().GetExpectedSeqNum());
        NSPacket packet(header, static_cast<const uint8_t*>(data), data != nullptr ? length : 0);
        packet.SetAckHistory(link->GetAckHistory());
        // Computed after the header, payload and ack history are in place, since a later change to
        // the packet would not be reflected in it. Reliable packets also mix in a value the send
        // buffer derives from the sequence number; unreliable ones use 0.
        packet.UpdateCRC(mode != SendMode::Unreliable ? link->GetSeqOutBuffer().TurnsOf(header.sequence) : 0);
        // A reliable packet that the link cannot number (it is terminated) is not sent: sent
        // anyway it would carry a number the next packet also gets.
        if (mode != SendMode::Unreliable && !link->OnSend(packet, mode, priority))
            return false;
        // The bytes are copied out so that the transport call below runs after this function has
        // released the link.
        wire = packet.GetBytes();
        AddCryptoPadding(wire);
    }
    return SendToRaw(id, wire.data(), static_cast<uint32_t>(wire.size()), mode, priority);
}

bool Session::SendTo(uint64_t id, const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority)
{
    return SendToEx(false, id, data, length, type, mode, priority);
}

std::vector<uint64_t> Session::OtherPlayers() const
{
    std::vector<uint64_t> ids;
    {
        // The ids are copied so that callers send without the players lock: SendTo takes the links
        // lock, which must come before players.
        CSLock lock(m_playersLock);
        if (m_players.size() <= 1)
            return ids;
        for (const auto& player : m_players)
            ids.push_back(player.first);
    }
    ids.erase(std::remove(ids.begin(), ids.end(), GetLocalPlayerID()), ids.end());
    return ids;
}

bool Session::BroadcastRaw(const void* data, uint32_t length, SendMode mode, SendPriority priority) const
{
    for (uint64_t id : OtherPlayers())
        SendToRaw(id, data, length, mode, priority);
    return true;
}

// Each recipient gets a packet built separately, because the sequence number and ack history come
// from that player's own link.
bool Session::Broadcast(const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority)
{
    for (uint64_t id : OtherPlayers())
        SendTo(id, data, length, type, mode, priority);
    return true;
}

bool Session::EncipherOwn(const void* data, uint32_t length, std::vector<uint8_t>& wire) const
{
    const uint64_t local = GetLocalPlayerID();
    CSLock lock(m_playersLock);
    auto cipher = m_ciphers.find(local);
    if (cipher == m_ciphers.end())
        return false;
    wire.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + (data != nullptr ? length : 0));
    // Zero-filled up to the cipher's output length, then enciphered in place; null data gives an
    // empty input.
    wire.resize(CBlowFish::GetOutputLength(static_cast<uint32_t>(wire.size())), 0);
    cipher->second.Encode(wire.data(), wire.data(), static_cast<uint32_t>(wire.size()));
    return true;
}

// ---- Receiving ---------------------------------------------------------------------------------

void Session::ReceivePacket(uint64_t sender, const uint8_t* data, uint32_t length)
{
    // Held for the whole pass, since messages are queued below while the link is locked and
    // messages must be taken before links. QueueMessage enters it again.
    CSLock messages(m_messagesLock);
    std::vector<uint8_t> bytes;
    bool wholeBlocks;
    {
        // This scope ends before the link is locked, because links come before players in the lock
        // order. That is why a bad length is only remembered here and counted on the link further
        // down.
        CSLock players(m_playersLock);
        auto cipher = m_ciphers.find(sender);
        if (cipher == m_ciphers.end())
            return;
        wholeBlocks = DecipherFromWire(cipher->second, data, length, bytes);
    }
    auto link = LockPlayerLink(sender);
    if (!link || link->IsTerminated())
        return;
    if (!wholeBlocks) {
        link->AddReceiveError(NetStats::BadPacket);
        return;
    }
    if (!link->OnReceive(bytes.data(), static_cast<uint32_t>(bytes.size())))
        return;
    const NSPacketHeader header = NSPacketHeader::ReadFrom(bytes.data());
    if (header.sendMode == static_cast<uint8_t>(SendMode::Unreliable)) {
        if (header.type != static_cast<uint8_t>(PacketType::Data))
            return;
        // With 1023 messages waiting one more is accepted; at 1024 it is dropped. Reliable data
        // further down is not subject to this limit.
        if (m_messages.size() >= kMaxQueuedForUnreliable) {
            // The insertion succeeds only for the first drop, so a run of drops gives one trace;
            // the erase below rearms it once data from this sender is accepted again.
            if (m_droppingUnreliable.insert(sender).second)
                dbTracefAux("Session: the message queue holds %zu messages; unreliable data from player %llu is dropped",
                            m_messages.size(), static_cast<unsigned long long>(sender % 1000000));
            return;
        }
        m_droppingUnreliable.erase(sender);
        QueueMessage(Message::Data, sender, std::vector<uint8_t>(bytes.begin() + NSPacketHeader::kSize, bytes.end()));
        return;
    }
    // One arrival can release several packets, for example when it fills a gap that later ones
    // were waiting behind. The handle keeps the links lock through the loop, while this pointer is
    // looked up afresh after each packet.
    PlayerLink* current = link.get();
    while (current != nullptr && current->GetSeqInBuffer().IsPacketAvailable()) {
        // A copy, so the packet stays readable even if its handler removes the link that owns the
        // buffer.
        const NSPacket packet = current->GetSeqInBuffer().GetPacket()->packet;
        switch (static_cast<PacketType>(packet.GetHeader().type)) {
        case PacketType::LinkTerminated:
            OnReceive_LinkTerminated(*current);
            break;
        case PacketType::SXMsg:
            OnReceive_SXMsg(sender, packet);
            break;
        case PacketType::Data: {
            std::vector<uint8_t> content;
            packet.MakeContentCopy(content);
            QueueMessage(Message::Data, sender, std::move(content));
            break;
        }
        // Other types produce no message but are still dequeued below, so they do not block the
        // packets behind them.
        default:
            break;
        }
        // The packet may have removed the sender.
        current = FindPlayerLink(sender);
        // Dequeued only after handling, so a handler still finds the packet at the head of the
        // buffer. If the link is gone, the loop ends.
        if (current != nullptr)
            current->GetSeqInBuffer().DequeuePacket();
    }
}

// ---- Wire treatment ----------------------------------------------------------------------------

void Session::AddCryptoPadding(std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    // Whole blocks can go unpadded only if their last byte cannot be mistaken for padding. 13
    // bytes become 16 with FF 00 00; 16 bytes ending in 00 become 24 with FF and seven zeros.
    if (bytes.size() % 8 == 0 && bytes.back() != 0x00 && bytes.back() != 0xFF)
        return;
    bytes.push_back(0xFF);
    while (bytes.size() % 8 != 0)
        bytes.push_back(0x00);
}

void Session::StripCryptoPadding(std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    // Removing just one FF preserves the data's own ending: in 00 FF 00 00, two zeros and the FF
    // go and the first 00 stays. A lone FF, as added to 15 bytes, is handled by the other branch.
    if (bytes.back() == 0x00) {
        while (!bytes.empty() && bytes.back() == 0x00)
            bytes.pop_back();
        if (!bytes.empty() && bytes.back() == 0xFF)
            bytes.pop_back();
    } else if (bytes.back() == 0xFF) {
        bytes.pop_back();
    }
}

void Session::EncodeForWire(const CBlowFish& senderCipher, std::vector<uint8_t>& bytes)
{
    // Must come before Encode, which works on whole 8-byte blocks.
    AddCryptoPadding(bytes);
    senderCipher.Encode(bytes.data(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool Session::DecipherFromWire(const CBlowFish& senderCipher, const uint8_t* data, uint32_t length, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // Zero length with a non-null pointer passes and yields empty bytes with true, so callers must
    // still check the packet's size.
    if (data == nullptr || length % 8 != 0)
        return false;
    bytes.assign(data, data + length);
    senderCipher.Decode(bytes.data(), bytes.data(), length);
    StripCryptoPadding(bytes);
    return true;
}

bool Session::DecodeFromWire(const CBlowFish& senderCipher, const uint8_t* data, uint32_t length, NSPacket& packet)
{
    // Emptied up front so that a refusal in deciphering does not leave the caller's earlier packet
    // in place.
    packet.SetFrom(nullptr, 0);
    std::vector<uint8_t> bytes;
    if (!DecipherFromWire(senderCipher, data, length, bytes))
        return false;
    if (!packet.SetFrom(bytes.data(), static_cast<uint32_t>(bytes.size())) || !packet.CheckCRC()) {
        // Emptied again because a packet that parsed but failed its CRC has already been filled
        // in.
        packet.SetFrom(nullptr, 0);
        return false;
    }
    return true;
}

}  // namespace Net
