#include "Compat/Steam/Loopback/BrokerWire.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace Loopback {

Writer& Writer::U8(uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

Writer& Writer::U16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

Writer& Writer::U32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

Writer& Writer::U64(uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

Writer& Writer::Text(const std::string& text) { return Bytes(text.data(), static_cast<uint32_t>(text.size())); }

Writer& Writer::Bytes(const void* data, uint32_t size)
{
    U32(size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size != 0)
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return *this;
}

Writer& Writer::Lobby(const LobbyRecord& lobby)
{
    U64(lobby.id).U32(lobby.type).U32(lobby.memberLimit).U32(static_cast<uint32_t>(lobby.members.size()));
    for (uint64_t member : lobby.members)
        U64(member);
    U32(static_cast<uint32_t>(lobby.data.size()));
    for (const auto& [key, value] : lobby.data)
        Text(key).Text(value);
    U32(static_cast<uint32_t>(lobby.memberData.size()));
    for (const auto& [member, values] : lobby.memberData) {
        U64(member).U32(static_cast<uint32_t>(values.size()));
        for (const auto& [key, value] : values)
            Text(key).Text(value);
    }
    return *this;
}

std::vector<uint8_t> Writer::Frame() const
{
    std::vector<uint8_t> frame;
    frame.reserve(m_bytes.size() + 4);
    const auto length = static_cast<uint32_t>(m_bytes.size());
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<uint8_t>(length >> (8 * i)));
    frame.insert(frame.end(), m_bytes.begin(), m_bytes.end());
    return frame;
}

bool Reader::Take(size_t count)
{
    if (!m_ok || m_size - m_pos < count) {
        m_ok = false;
        return false;
    }
    return true;
}

uint8_t Reader::U8()
{
    if (!Take(1))
        return 0;
    return m_data[m_pos++];
}

uint16_t Reader::U16()
{
    if (!Take(2))
        return 0;
    const uint16_t value = static_cast<uint16_t>(m_data[m_pos] | m_data[m_pos + 1] << 8);
    m_pos += 2;
    return value;
}

uint32_t Reader::U32()
{
    if (!Take(4))
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(m_data[m_pos + i]) << (8 * i);
    m_pos += 4;
    return value;
}

uint64_t Reader::U64()
{
    if (!Take(8))
        return 0;
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= uint64_t(m_data[m_pos + i]) << (8 * i);
    m_pos += 8;
    return value;
}

std::string Reader::Text()
{
    const uint32_t size = U32();
    if (size > kMaxText)
        m_ok = false;
    if (!Take(size))
        return std::string();
    std::string text(reinterpret_cast<const char*>(m_data + m_pos), size);
    m_pos += size;
    return text;
}

bool Reader::Lobby(LobbyRecord& lobby)
{
    lobby = LobbyRecord();
    lobby.id = U64();
    lobby.type = U32();
    lobby.memberLimit = U32();
    // Every element takes at least one byte, so a count beyond what is left cannot be right.
    const uint32_t members = U32();
    if (members > m_size - m_pos)
        m_ok = false;
    for (uint32_t i = 0; m_ok && i < members; ++i)
        lobby.members.push_back(U64());
    const uint32_t keys = U32();
    if (keys > m_size - m_pos)
        m_ok = false;
    for (uint32_t i = 0; m_ok && i < keys; ++i) {
        std::string key = Text();
        lobby.data[key] = Text();
    }
    const uint32_t memberSets = U32();
    if (memberSets > m_size - m_pos)
        m_ok = false;
    for (uint32_t i = 0; m_ok && i < memberSets; ++i) {
        auto& values = lobby.memberData[U64()];
        const uint32_t count = U32();
        if (count > m_size - m_pos)
            m_ok = false;
        for (uint32_t k = 0; m_ok && k < count; ++k) {
            std::string key = Text();
            values[key] = Text();
        }
    }
    return m_ok;
}

bool FrameAssembler::Next(std::vector<uint8_t>& message)
{
    if (m_broken)
        return false;
    const size_t available = m_buffer.size() - m_start;
    if (available < 4) {
        if (m_start != 0 && available == 0) {
            m_buffer.clear();
            m_start = 0;
        }
        return false;
    }
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= uint32_t(m_buffer[m_start + i]) << (8 * i);
    if (length == 0 || length > kMaxFrame) {
        m_broken = true;
        return false;
    }
    if (available - 4 < length)
        return false;
    message.assign(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start + 4),
                   m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start + 4 + length));
    m_start += 4 + length;
    if (m_start > 65536 || m_start == m_buffer.size()) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    return true;
}

bool WriteAll(int socket, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace Loopback
