// A session-extender packet: a 16-byte header and the content, which runs to the end (there is no
// length field). Header, little-endian:
//   0  crc           CRC-32 (zlib's) of every byte from offset 4 to the end; for a numbered
//                    packet whose sender's numbers have come round (256 packets on) that many
//                    times, continued over that count (4 bytes, little-endian): a copy of a
//                    packet from an earlier turn of the numbers does not fit its number now
//   4  type          PacketType
//   5  send mode     SendMode
//   6  sequence      the packet's number in the sender's window (modes 0 and 1; 0 for mode 2)
//   7  ack sequence  low byte of the newest number received from the receiver
//   8  ack bits      bit k: number (ack sequence - k) modulo 256 was received
// A packet shorter than 16 bytes is invalid. On the wire it is padded and enciphered
// (Session::EncodeForWire).
#pragma once

#include <cstdint>
#include <vector>

#include "Source/NetworkSession/source/NetTypes.h"

namespace Net {

// The header as a plain record, read from and written to the bytes field by field. Type and send
// mode are kept as received: a value outside the enumerations is the receiver's to drop.
struct NSPacketHeader {
    static constexpr uint32_t kSize = 16;

    uint32_t crc = 0;
    uint8_t type = 0;
    uint8_t sendMode = 0;
    uint8_t sequence = 0;
    uint8_t ackSequence = 0;
    uint64_t ackBits = 0;

    void WriteTo(uint8_t* bytes) const;
    static NSPacketHeader ReadFrom(const uint8_t* bytes);
};

class NSPacket {
public:
    NSPacket() = default;
    NSPacket(const uint8_t* data, uint32_t length) { SetFrom(data, length); }
    // The header's 16 bytes, then `length` content bytes.
    NSPacket(const NSPacketHeader& header, const uint8_t* content, uint32_t length);

    // Fewer than 16 bytes: the packet is emptied and the answer is false. Otherwise the bytes are
    // copied (a null buffer gives an empty packet) and the answer is true.
    bool SetFrom(const uint8_t* data, uint32_t length);

    bool IsValid() const { return m_bytes.size() >= NSPacketHeader::kSize; }
    // The header of a valid packet; all zero otherwise.
    NSPacketHeader GetHeader() const;
    // Writes the header fields into a valid packet (the crc field as given).
    void SetHeader(const NSPacketHeader& header);
    // The first content byte (null when the packet has no content).
    const uint8_t* GetContentPtr() const;
    uint32_t GetContentLength() const;
    // The content, or nothing for a packet shorter than 17 bytes.
    void MakeContentCopy(std::vector<uint8_t>& out) const;
    // Stores the CRC of bytes 4 to the end in the crc field (valid packets only), continued over
    // `turns` when it is not 0: how often the sender's numbers had come round at the packet's
    // number (SeqPacketBuffer::TurnsOf).
    void UpdateCRC(uint32_t turns = 0);
    // Whether the stored crc is that CRC; false for an invalid packet.
    bool CheckCRC(uint32_t turns = 0) const;
    // The ack sequence's low byte and the ack bits (valid packets only).
    void SetAckHistory(const AckHistory& history);

    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    uint32_t GetLength() const { return static_cast<uint32_t>(m_bytes.size()); }

private:
    uint32_t ComputeCRC(uint32_t turns) const;

    std::vector<uint8_t> m_bytes;
};

}  // namespace Net
