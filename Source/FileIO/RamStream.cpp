/*
 * Implements a byte stream over memory that it allocates, is handed, or borrows from the
 * process-wide workspace. Open, Attach or AttachGlobalWS supplies the buffer once and fixes the
 * mode, which then decides whether Read and Write do anything and what GetLen reports. Reads,
 * writes and seeks share one position and raise the same high-water mark.
 */
#include "Source/FileIO/RamStream.h"

#include <cstring>
#include <new>

uint8_t* gRS_GlobalWS = nullptr;
uint32_t gRS_GlobalWSLen = 0;

namespace {

class RSGlobalWSMinder {
public:
    ~RSGlobalWSMinder()
    {
        delete[] gRS_GlobalWS;
        gRS_GlobalWS = nullptr;
        gRS_GlobalWSLen = 0;
    }
};

RSGlobalWSMinder gRS_GlobalWSMinder;

}  // namespace

RamStream::RamStream() = default;

RamStream::~RamStream()
{
    // An attached buffer with `owns` set is released here too, so it must come from new[] of
    // bytes.
    if (m_owns)
        delete[] m_buffer;
}

bool RamStream::Open(uint32_t len)
{
    if (m_buffer != nullptr)
        return false;
    m_buffer = new uint8_t[len]();
    m_capacity = len;
    m_owns = true;
    m_growable = true;
    m_pos = 0;
    m_highWater = 0;
    ByteStream::SetStreamMode(SM_ReadWrite);
    return true;
}

bool RamStream::Attach(void* buffer, uint32_t capacity, bool owns, StreamMode mode)
{
    if (m_buffer != nullptr || buffer == nullptr)
        return false;
    m_buffer = static_cast<uint8_t*>(buffer);
    m_capacity = capacity;
    m_owns = owns;
    m_growable = false;
    m_pos = 0;
    m_highWater = 0;
    ByteStream::SetStreamMode(mode);
    return true;
}

bool RamStream::AllocGlobalWS(uint32_t len)
{
    if (gRS_GlobalWSLen >= len && gRS_GlobalWS != nullptr)
        return true;
    // Frees the old block, so a stream still attached to the workspace would be left with a
    // dangling pointer.
    delete[] gRS_GlobalWS;
    gRS_GlobalWS = new uint8_t[len];
    gRS_GlobalWSLen = len;
    return true;
}

bool RamStream::AttachGlobalWS(uint32_t len, StreamMode mode)
{
    // Runs before the buffer check, so the workspace may be replaced even when this call returns
    // false.
    AllocGlobalWS(len);
    if (m_buffer != nullptr)
        return false;
    m_buffer = gRS_GlobalWS;
    m_capacity = len;
    m_owns = false;
    m_growable = false;
    m_pos = 0;
    m_highWater = 0;
    ByteStream::SetStreamMode(mode);
    return true;
}

uint32_t RamStream::Read(void* data, uint32_t len)
{
    if (m_streamMode != SM_Read && m_streamMode != SM_ReadWrite)
        return 0;
    if (m_pos >= m_capacity)
        return 0;
    // A read past the end is shortened; the 64-bit sum keeps the comparison from wrapping.
    if (static_cast<uint64_t>(m_pos) + len >= m_capacity)
        len = m_capacity - m_pos;
    if (len != 0)
        std::memcpy(data, m_buffer + m_pos, len);
    m_pos += len;
    if (m_highWater < m_pos)
        m_highWater = m_pos;
    return len;
}

uint32_t RamStream::Write(const void* data, uint32_t len)
{
    if (m_streamMode != SM_Write && m_streamMode != SM_ReadWrite)
        return 0;
    const uint64_t end = static_cast<uint64_t>(m_pos) + len;
    if (m_growable) {
        if (end > m_capacity) {
            // Doubles from 16 until the write fits: capacity 16, position 10 and 30 bytes need 40,
            // so 64 is allocated.
            uint64_t capacity = 16;
            while (capacity <= m_capacity || capacity < end)
                capacity *= 2;
            if (capacity > 0x80000000u)
                return 0;  // no 32-bit capacity can hold it
            auto* grown = new (std::nothrow) uint8_t[capacity]();
            if (grown == nullptr)
                return 0;
            // Old bytes from m_pos onwards need no copy, because this write extends past the old
            // capacity and overwrites them all.
            if (m_buffer != nullptr)
                std::memcpy(grown, m_buffer, m_pos < m_capacity ? m_pos : m_capacity);
            if (m_owns)
                delete[] m_buffer;
            m_buffer = grown;
            m_owns = true;
            m_capacity = static_cast<uint32_t>(capacity);
        }
    } else if (end > m_capacity) {
        // A fixed buffer takes the whole write or none of it, unlike Read.
        return 0;
    }
    if (len != 0)
        std::memcpy(m_buffer + m_pos, data, len);
    m_pos += len;
    if (m_highWater < m_pos)
        m_highWater = m_pos;
    return len;
}

bool RamStream::SetPos(uint32_t pos)
{
    if (pos > m_capacity)
        return false;
    m_pos = pos;
    // Seeking forward counts as length in read-write mode, even if nothing is written there.
    if (m_highWater < pos)
        m_highWater = pos;
    return true;
}

uint32_t RamStream::GetLen()
{
    switch (m_streamMode) {
    case SM_Read:
        return m_capacity;
    case SM_Write:
        return m_pos;
    case SM_ReadWrite:
        return m_highWater;
    default:
        return 0;
    }
}
