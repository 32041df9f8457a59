/*
 * Plays a peer session out of its public members: queries answer from the queues and maps, and
 * sends and settings are reported through StandIn::record.
 */
#include "Source/NetworkSession/Session.h"

#include "Source/Engine/StandIn.h"

namespace Net {

bool PlayerLink::IsLinkQuiet(uint32_t) const { return quiet; }

bool PlayerLink::IsLinkAckDelayed(uint32_t) const { return ackDelayed; }

bool Session::GetMessage(Message& out)
{
    if (incoming.empty())
        return false;
    out = incoming.front();
    incoming.pop_front();
    return true;
}

void Session::Broadcast(const void* data, uint32_t length, int32_t packetType, int32_t sendMode, int32_t priority)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    broadcasts.emplace_back(bytes, bytes + length);
    // The three values share one word, so with type 2, mode 1 and priority 3 it reads 0x020103.
    StandIn::record("Net::Session::Broadcast",
                    static_cast<uint32_t>(packetType << 16 | sendMode << 8 | priority));
}

bool Session::GetSendQueueInfo(uint64_t id, uint32_t& messages, uint32_t& bytes)
{
    StandIn::record("Net::Session::GetSendQueueInfo", static_cast<uint32_t>(id));
    // An id without an entry gets one at 0, which answers success with nothing queued. A count of
    // 2 reports one message of 16 bytes twice, then none.
    int32_t& left = sendQueue[id];
    if (left < 0)
        return false;
    messages = left > 0 ? 1 : 0;
    bytes = messages * 16;
    if (left > 0)
        --left;
    return true;
}

MTAutoHandle<PlayerLink> Session::LockPlayerLink(uint64_t id)
{
    // The handle points into the map, so the entry must outlive it.
    auto it = links.find(id);
    return MTAutoHandle<PlayerLink>(it != links.end() ? &it->second : nullptr);
}

void SteamSession::SetAutoDropPlayerTime(int32_t ms) { StandIn::record("Net::SteamSession::SetAutoDropPlayerTime", static_cast<uint32_t>(ms)); }

void SteamSession::SwitchSXManager(bool on) { StandIn::record("Net::SteamSession::SwitchSXManager", on ? 1 : 0); }

}  // namespace Net
