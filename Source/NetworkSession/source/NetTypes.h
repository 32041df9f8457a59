// The small value types of the session's transport: packet kinds, send modes and priorities,
// 8-bit sequence numbers, acknowledgement histories and optional millisecond times.
#pragma once

#include <cstdint>

namespace Net {

enum class PacketType : uint8_t {
    // Application data (game messages), for the session's message queue.
    Data = 1,
    // 12 bytes: the sender's 64-bit player id, then its 32-bit millisecond time.
    KeepAlive = 2,
    // The 12 bytes of the keep-alive answered, unchanged.
    KeepAliveReply = 3,
    // A link-manager message of the Steam session (12 bytes).
    SXMsg = 4,
    // Empty: the sender has removed the receiver.
    LinkTerminated = 5,
};

enum class SendMode : uint8_t {
    // Reliable and ordered.
    Reliable = 0,
    // Reliable; the session numbers and orders these like Reliable.
    ReliableUnordered = 1,
    // No sequence number, no retransmission, delivered at once.
    Unreliable = 2,
};

enum class SendPriority : uint8_t {
    Low = 0,
    Normal = 1,
    High = 2,
};

// An 8-bit sequence number held in an int; -1 is undefined. Numbers are compared by their 8-bit
// difference read as a signed byte, so a window never spans more than 128 numbers.
class SeqNum {
public:
    static constexpr int32_t Undef = -1;

    SeqNum() = default;
    explicit SeqNum(int32_t value) : m_value(value < 0 ? Undef : value & 0xFF) {}

    int32_t get() const { return m_value; }
    bool isDefined() const { return m_value != Undef; }
    // (this - other) modulo 256, as a signed byte.
    int32_t diff(SeqNum other) const { return static_cast<int8_t>(static_cast<uint8_t>(m_value - other.m_value)); }
    bool isOlderThan(SeqNum other) const { return diff(other) < 0; }
    bool isNewerThan(SeqNum other) const { return diff(other) > 0; }
    // The number `steps` further on, modulo 256.
    SeqNum next(int32_t steps = 1) const { return SeqNum((m_value + steps) & 0xFF); }
    bool operator==(SeqNum other) const { return m_value == other.m_value; }
    bool operator!=(SeqNum other) const { return m_value != other.m_value; }

private:
    int32_t m_value = Undef;
};

// What a receiver has had from a sender: the newest sequence number and a 64-bit mask in which bit
// k stands for (ackSeq - k) modulo 256. Nothing received: 0 and 0.
struct AckHistory {
    int32_t ackSeq = 0;
    uint64_t ackBits = 0;
};

// An optional millisecond time; 0 means not set.
class SXTimeOpt {
public:
    SXTimeOpt() = default;
    explicit SXTimeOpt(int32_t ms) : m_value(ms) {}

    bool isSet() const { return m_value != 0; }
    int32_t get() const { return m_value; }
    // Set before set: the smaller; unset is before any set time and never after one; two unset
    // times are a fault (fatal report), answered true if execution goes on.
    bool IsBefore(const SXTimeOpt& other) const;

private:
    int32_t m_value = 0;
};

}  // namespace Net
