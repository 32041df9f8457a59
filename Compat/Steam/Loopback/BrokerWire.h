// The loopback broker's protocol: the messages that a client and the broker exchange over TCP on
// 127.0.0.1, each framed as a 32-bit little-endian length and that many bytes (the first the
// message kind). Integers are little-endian; a text is a 32-bit length and its bytes (any bytes:
// lobby values may hold spaces and zeros).
//
// The broker owns the truth (users, lobbies and their data); a client keeps a copy of the lobbies
// it sees: a full record when it enters a lobby or a list or data request names one, then the
// changes of the lobbies it is a member of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Loopback {

// A message longer than this closes the connection that sent it.
constexpr uint32_t kMaxFrame = 1u << 20;
// A text longer than this makes the message malformed.
constexpr uint32_t kMaxText = 64u * 1024u;
// Lobby chat messages carry at most this many bytes.
constexpr uint32_t kMaxChatBytes = 4096;

enum class Msg : uint8_t {
    // Client to broker.
    Hello = 1,            // u32 account asked for (0: any), text name, u16 datagram port
    CreateLobby = 2,      // u64 call, u32 type, u32 member limit
    JoinLobby = 3,        // u64 call, u64 lobby
    LeaveLobby = 4,       // u64 lobby
    SetLobbyData = 5,     // u64 lobby, text key, text value
    SetMemberData = 6,    // u64 lobby, text key, text value
    SetMemberLimit = 7,   // u64 lobby, u32 limit
    SetGameServer = 8,    // u64 lobby, u32 ip, u16 port, u64 server
    SendChat = 9,         // u64 lobby, bytes
    RequestList = 10,     // u64 call, u32 count limit, u32 filter count, then per filter: text key, text value, i32 comparison
    RequestData = 11,     // u64 lobby
    SetStat = 12,         // text name, i32 value
    SetAchievement = 13,  // text name

    // Broker to client.
    Welcome = 64,          // u64 id, u32 stat count, then per stat: text name, i32 value
    Refused = 65,          // text reason
    UserOnline = 66,       // u64 id, u16 datagram port, text name
    UserGone = 67,         // u64 id
    LobbyState = 68,       // a lobby record
    LobbyData = 69,        // u64 lobby, text key, text value
    LobbyMemberData = 70,  // u64 lobby, u64 member, text key, text value
    LobbyMembers = 71,     // u64 lobby, u32 limit, u32 count, count × u64 member (join order)
    LobbyCreated = 72,     // u64 call, i32 result, u64 lobby
    LobbyEntered = 73,     // u64 call, u64 lobby, u32 response
    LobbyChatUpdate = 74,  // u64 lobby, u64 user changed, u64 making change, u32 change bits
    LobbyDataUpdate = 75,  // u64 lobby, u64 member, u8 success
    LobbyChatMsg = 76,     // u64 lobby, u64 user, u32 chat id, u8 entry type, bytes
    LobbyList = 77,        // u64 call, u32 count, count × u64 lobby
};

// One lobby as the broker keeps it.
struct LobbyRecord {
    uint64_t id = 0;
    uint32_t type = 0;
    uint32_t memberLimit = 0;
    // In join order; member 0 owns the lobby.
    std::vector<uint64_t> members;
    std::map<std::string, std::string> data;
    std::map<uint64_t, std::map<std::string, std::string>> memberData;
};

class Writer {
public:
    explicit Writer(Msg kind) { U8(static_cast<uint8_t>(kind)); }
    Writer& U8(uint8_t value);
    Writer& U16(uint16_t value);
    Writer& U32(uint32_t value);
    Writer& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    Writer& U64(uint64_t value);
    Writer& Text(const std::string& text);
    Writer& Bytes(const void* data, uint32_t size);
    Writer& Lobby(const LobbyRecord& lobby);
    // The framed message: length, then the bytes.
    std::vector<uint8_t> Frame() const;

private:
    std::vector<uint8_t> m_bytes;
};

// Reads one message's fields in order. A read past the end or a text over the limit makes the
// reader fail; every later read then gives zeros. The message is good when Ok() holds after the
// last field and nothing is left (End()).
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    Msg Kind() { return static_cast<Msg>(U8()); }
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64();
    std::string Text();
    bool Lobby(LobbyRecord& lobby);
    bool Ok() const { return m_ok; }
    bool End() const { return m_ok && m_pos == m_size; }

private:
    bool Take(size_t count);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Assembles frames from a byte stream. Add what was read; Next gives each whole message in turn.
// A length of 0 or above kMaxFrame makes the stream broken (the connection is to be closed).
class FrameAssembler {
public:
    void Add(const uint8_t* data, size_t size) { m_buffer.insert(m_buffer.end(), data, data + size); }
    // True with the next whole message; false when none is whole yet or the stream is broken.
    bool Next(std::vector<uint8_t>& message);
    bool Broken() const { return m_broken; }

private:
    std::vector<uint8_t> m_buffer;
    size_t m_start = 0;
    bool m_broken = false;
};

// Writes all of the bytes to a blocking socket; false when the connection failed.
bool WriteAll(int socket, const std::vector<uint8_t>& bytes);

}  // namespace Loopback
