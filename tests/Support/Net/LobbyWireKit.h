// Lobby messages in the layouts both editions' lobbies read, for the suites that queue them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"

namespace LobbyKit {

// Queue messages in the layouts the lobby reads.
inline BufferMessage Raw(int32_t type, std::vector<uint8_t> bytes)
{
    BufferMessage m;
    m.type = type;
    m.data = std::move(bytes);
    return m;
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutText(std::vector<uint8_t>& out, const std::wstring& text, bool withLength)
{
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (withLength)
        PutU32(out, static_cast<uint32_t>(bytes));
    const size_t at = out.size();
    out.resize(at + bytes);
    std::memcpy(out.data() + at, text.c_str(), bytes);
}

inline BufferMessage PlayerConnect(const std::wstring& name, bool present)
{
    std::vector<uint8_t> d;
    PutText(d, name, true);
    d.push_back(present ? 1 : 0);
    return Raw(BufferMessage::PlayerConnect, d);
}

inline BufferMessage Chat(uint32_t type, const std::wstring& from, const std::wstring& text)
{
    std::vector<uint8_t> d;
    PutU32(d, type);
    PutText(d, from, true);
    PutText(d, text, true);
    return Raw(BufferMessage::Chat, d);
}

// A message built field by field: bytes, 4-byte numbers and wide texts (their byte count first
// when counted), little-endian.
struct Wire {
    BufferMessage message;
    explicit Wire(int32_t type) { message.type = type; }
    Wire& U8(uint8_t value) { return message.data.push_back(value), *this; }
    Wire& U32(uint32_t value) { return PutU32(message.data, value), *this; }
    Wire& Text(const std::wstring& text, bool counted) { return PutText(message.data, text, counted), *this; }
};

}  // namespace LobbyKit
