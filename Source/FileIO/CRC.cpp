#include "Source/FileIO/CRC.h"

#include <zlib.h>

#include <cstring>

uint32_t crc32(uint32_t crc, const unsigned char* data, unsigned int len)
{
    if (data == nullptr)
        return 0;
    // zlib's crc32 has the same name and a C signature of its own; pick it by its type.
    uLong (*const zlibCrc32)(uLong, const Bytef*, uInt) = ::crc32;
    return static_cast<uint32_t>(zlibCrc32(crc, data, len));
}

void CRC::TakePending() const
{
    if (m_pendingLen != 0)
        m_value = crc32(m_value, m_pending, m_pendingLen);
    m_pendingLen = 0;
}

void CRC::AddValues(const void* data, uint32_t len)
{
    if (data == nullptr || len == 0)
        return;
    m_total += len;
    // A whole block (a stream hands its gathered writes on so) is taken at once, not copied first.
    if (len >= kBlock || len > kBlock - m_pendingLen) {
        TakePending();
        if (len >= kBlock) {
            m_value = crc32(m_value, static_cast<const unsigned char*>(data), len);
            return;
        }
    }
    // A save's fields are mostly one to four 32-bit values: copies of a known size, not a call each.
    unsigned char* to = m_pending + m_pendingLen;
    switch (len) {
    case 1:
        *to = *static_cast<const unsigned char*>(data);
        break;
    case 4:
        std::memcpy(to, data, 4);
        break;
    case 8:
        std::memcpy(to, data, 8);
        break;
    case 12:
        std::memcpy(to, data, 12);
        break;
    case 16:
        std::memcpy(to, data, 16);
        break;
    default:
        std::memcpy(to, data, len);
        break;
    }
    m_pendingLen += len;
}

uint32_t CRC::GetValue() const
{
    TakePending();
    return m_value;
}

CRCStream::CRCStream(CRC* crc) : m_crc(crc) { ByteStream::SetStreamMode(SM_Write); }

uint32_t CRCStream::Write(const void* data, uint32_t len)
{
    if (len != 0) {
        m_crc->AddValues(data, len);
        m_count += len;
    }
    return len;
}
