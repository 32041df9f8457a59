#include "Source/NetworkSession/source/Session.h"

#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/Engine/StandIn.h"

namespace Net {

void Session::AddCryptoPadding(std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return;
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
    AddCryptoPadding(bytes);
    senderCipher.Encode(bytes.data(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool Session::DecodeFromWire(const CBlowFish& senderCipher, const uint8_t* data, uint32_t length, NSPacket& packet)
{
    packet.SetFrom(nullptr, 0);
    if (data == nullptr || length % 8 != 0)
        return false;
    std::vector<uint8_t> bytes(data, data + length);
    senderCipher.Decode(bytes.data(), bytes.data(), length);
    StripCryptoPadding(bytes);
    if (!packet.SetFrom(bytes.data(), static_cast<uint32_t>(bytes.size())) || !packet.CheckCRC()) {
        packet.SetFrom(nullptr, 0);
        return false;
    }
    return true;
}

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
    StandIn::record("Net::Session::Broadcast",
                    static_cast<uint32_t>(packetType << 16 | sendMode << 8 | priority));
}

bool Session::GetSendQueueInfo(uint64_t id, uint32_t& messages, uint32_t& bytes)
{
    StandIn::record("Net::Session::GetSendQueueInfo", static_cast<uint32_t>(id));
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
    auto it = links.find(id);
    return MTAutoHandle<PlayerLink>(it != links.end() ? &it->second : nullptr);
}

void SteamSession::SetAutoDropPlayerTime(int32_t ms) { StandIn::record("Net::SteamSession::SetAutoDropPlayerTime", static_cast<uint32_t>(ms)); }

void SteamSession::SwitchSXManager(bool on) { StandIn::record("Net::SteamSession::SwitchSXManager", on ? 1 : 0); }

}  // namespace Net
