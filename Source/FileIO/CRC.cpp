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
    if (len > kBlock - m_pendingLen) {
        TakePending();
        if (len >= kBlock) {
            m_value = crc32(m_value, static_cast<const unsigned char*>(data), len);
            return;
        }
    }
    std::memcpy(m_pending + m_pendingLen, data, len);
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
