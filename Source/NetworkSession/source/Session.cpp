#include "Source/NetworkSession/source/Session.h"

#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/NSPacket.h"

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

}  // namespace Net
