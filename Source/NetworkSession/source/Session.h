// The peer session: sends and receives session-extender packets between the players of one game.
// So far its wire treatment of a packet (crypto padding, enciphering, the checks of a received
// packet); the sessions issue fills in the session itself.
#pragma once

#include <cstdint>
#include <vector>

class CBlowFish;

namespace Net {

class NSPacket;

class Session {
public:
    virtual ~Session() = default;

    // Pads to a multiple of 8 when the length is not one or the last byte is 0x00 or 0xFF: one
    // 0xFF, then zeros. Otherwise (an empty buffer included) the bytes stay as they are.
    static void AddCryptoPadding(std::vector<uint8_t>& bytes);
    // Undoes AddCryptoPadding: a last byte 0x00 takes every trailing zero and then one 0xFF; a
    // last byte 0xFF goes alone; anything else stays.
    static void StripCryptoPadding(std::vector<uint8_t>& bytes);

    // A built packet as it goes to the transport: padded, then enciphered whole with the sender's
    // own cipher.
    static void EncodeForWire(const CBlowFish& senderCipher, std::vector<uint8_t>& bytes);
    // Bytes from the transport back into a packet: a length that is not a multiple of 8 is
    // refused before deciphering; then deciphered with the sender's cipher, unpadded, and accepted
    // when a 16-byte header is there and the CRC holds. False (the packet emptied) otherwise.
    static bool DecodeFromWire(const CBlowFish& senderCipher, const uint8_t* data, uint32_t length, NSPacket& packet);
};

}  // namespace Net
