// The reader of a lobby message's data, which both editions' lobbies deliver from.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace LobbyWire {

// Reads a message's data front to back; every read past its end fails instead of reading on.
class MessageReader {
public:
    explicit MessageReader(const std::vector<uint8_t>& data) : m_data(data) {}

    bool U8(uint8_t& value)
    {
        if (m_pos + 1 > m_data.size())
            return false;
        value = m_data[m_pos++];
        return true;
    }
    bool U32(uint32_t& value)
    {
        if (m_pos + 4 > m_data.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_data[m_pos + static_cast<size_t>(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool U64(uint64_t& value)
    {
        uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high))
            return false;
        value = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    // A wide text of `bytes` bytes (its terminator included), cut at its first zero character.
    bool Text(size_t bytes, std::wstring& text)
    {
        if (bytes > m_data.size() - m_pos)
            return false;
        text = Wide(m_pos, bytes);
        m_pos += bytes;
        return true;
    }
    // The wide text that fills the rest of the data, cut at its first zero character.
    std::wstring Rest()
    {
        std::wstring text = Wide(m_pos, m_data.size() - m_pos);
        m_pos = m_data.size();
        return text;
    }

private:
    std::wstring Wide(size_t from, size_t bytes) const
    {
        std::wstring text;
        for (size_t i = 0; i + sizeof(wchar_t) <= bytes; i += sizeof(wchar_t)) {
            wchar_t c;
            std::memcpy(&c, m_data.data() + from + i, sizeof(wchar_t));
            if (c == L'\0')
                break;
            text.push_back(c);
        }
        return text;
    }

    const std::vector<uint8_t>& m_data;
    size_t m_pos = 0;
};

}  // namespace LobbyWire
