/*
 * Builds, parses and checks packets held as one byte vector, header first. The header is converted
 * field by field, so the layout does not depend on the compiler's padding. As the CRC covers
 * everything after its own field, UpdateCRC must come after SetHeader and SetAckHistory, and with
 * the same turns that CheckCRC will be given.
 */
#include "Source/NetworkSession/source/NSPacket.h"

#include <algorithm>

#include "Source/FileIO/CRC.h"
#include "Source/Util/LittleEndian.h"

namespace Net {

void NSPacketHeader::WriteTo(uint8_t* bytes) const
{
    LittleEndian::put32(bytes, crc);
    bytes[4] = type;
    bytes[5] = sendMode;
    bytes[6] = sequence;
    bytes[7] = ackSequence;
    LittleEndian::put64(bytes + 8, ackBits);
}

NSPacketHeader NSPacketHeader::ReadFrom(const uint8_t* bytes)
{
    NSPacketHeader header;
    header.crc = LittleEndian::get32(bytes);
    header.type = bytes[4];
    header.sendMode = bytes[5];
    header.sequence = bytes[6];
    header.ackSequence = bytes[7];
    header.ackBits = LittleEndian::get64(bytes + 8);
    return header;
}

NSPacket::NSPacket(const NSPacketHeader& header, const uint8_t* content, uint32_t length)
    : m_bytes(static_cast<size_t>(NSPacketHeader::kSize) + (content != nullptr ? length : 0))
{
    header.WriteTo(m_bytes.data());
    if (content != nullptr && length != 0)
        std::copy(content, content + length, m_bytes.begin() + NSPacketHeader::kSize);
}

bool NSPacket::SetFrom(const uint8_t* data, uint32_t length)
{
    if (data == nullptr) {
        // The answer is true, yet the emptied packet still fails IsValid.
        m_bytes.clear();
        return true;
    }
    // 15 bytes are refused; 16 make a valid packet without content.
    if (length < NSPacketHeader::kSize) {
        m_bytes.clear();
        return false;
    }
    m_bytes.assign(data, data + length);
    return true;
}

NSPacketHeader NSPacket::GetHeader() const { return IsValid() ? NSPacketHeader::ReadFrom(m_bytes.data()) : NSPacketHeader(); }

void NSPacket::SetHeader(const NSPacketHeader& header)
{
    if (IsValid())
        header.WriteTo(m_bytes.data());
}

const uint8_t* NSPacket::GetContentPtr() const { return GetContentLength() != 0 ? m_bytes.data() + NSPacketHeader::kSize : nullptr; }

uint32_t NSPacket::GetContentLength() const { return IsValid() ? GetLength() - NSPacketHeader::kSize : 0; }

void NSPacket::MakeContentCopy(std::vector<uint8_t>& out) const
{
    out.clear();
    if (GetContentLength() != 0)
        out.assign(m_bytes.begin() + NSPacketHeader::kSize, m_bytes.end());
}

uint32_t NSPacket::ComputeCRC(uint32_t turns) const
{
    // Requires a valid packet, which both callers check first, as the subtraction would wrap below
    // 4 bytes.
    uint32_t crc = crc32(0, m_bytes.data() + 4, GetLength() - 4);
    // Zero turns add nothing, so a packet from the first 256 keeps the plain CRC.
    if (turns != 0) {
        uint8_t count[4];
        LittleEndian::put32(count, turns);
        crc = crc32(crc, count, sizeof count);
    }
    return crc;
}

void NSPacket::UpdateCRC(uint32_t turns)
{
    if (IsValid())
        LittleEndian::put32(m_bytes.data(), ComputeCRC(turns));
}

// The validity test comes first and keeps the read within the bytes.
bool NSPacket::CheckCRC(uint32_t turns) const { return IsValid() && LittleEndian::get32(m_bytes.data()) == ComputeCRC(turns); }

void NSPacket::SetAckHistory(const AckHistory& history)
{
    if (!IsValid())
        return;
    // Only the low byte is kept: 300 is stored as 44. The stored CRC no longer fits after a change
    // here until UpdateCRC runs.
    m_bytes[7] = static_cast<uint8_t>(history.ackSeq);
    LittleEndian::put64(m_bytes.data() + 8, history.ackBits);
}

}  // namespace Net
