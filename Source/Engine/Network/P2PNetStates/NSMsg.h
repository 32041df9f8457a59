// Network-state messages: the records of the player-drop protocol, carried by network-state
// orders (type 58) outside the lock step. On the wire: the type byte, then the fields, integers
// little-endian:
//   1 GoDropState   guid (16); initiator id (u64); n (u32); n ids (u64)          29 + 8n bytes
//   2 FrameState    guid (16); frame now (u32); frame max (u32)                  25 bytes
//   3 OrdersLog     player id (u64); first packet number (u32); n (u32); n packets, each a
//                   variable-length length and that many bytes
//   4 DropVerdict   n (u32); n ids (u64); guid (16); drop frame (u32)            25 + 8n bytes
// Reading never goes past the end and never reserves room for a count or a length that the rest
// of the stream cannot hold: such a message fails like a short one.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Network/P2PNetStates/NSGuid.h"
#include "Source/Engine/Network/P2PNetStates/PlayersList.h"

enum class NSMsgType : int32_t {
    GoDropState = 1,
    FrameState = 2,
    OrdersLog = 3,
    DropVerdict = 4,
};

class NSMsg {
public:
    virtual ~NSMsg() = default;
    NSMsg(const NSMsg&) = delete;
    NSMsg& operator=(const NSMsg&) = delete;

    // The base writes the type byte.
    virtual void Serialize(std::ostream& out) const;
    // Nothing to do in any message: the drop protocol reads them where they arrive.
    virtual void Execute() const = 0;
    // The diagnostic log's text; ids modulo 1000000.
    virtual std::string ToString() const = 0;

    NSMsgType GetType() const { return type; }

    // The variable-length integer: 1 to 4 bytes for values below 2^30. A larger value cannot be
    // written: the stream is failed and the answer is false.
    static bool WriteRLE(std::ostream& out, uint32_t value);
    static bool ReadRLE(std::istream& in, uint32_t& value);
    static void Write(std::ostream& out, int32_t value);
    static void Write(std::ostream& out, uint32_t value);
    static void Write(std::ostream& out, uint64_t value);
    static void Write(std::ostream& out, const NSGuid& guid);
    // Length (variable-length), then the bytes.
    static bool Write(std::ostream& out, const std::vector<uint8_t>& bytes);
    static bool Read(std::istream& in, int32_t& value);
    static bool Read(std::istream& in, uint32_t& value);
    static bool Read(std::istream& in, uint64_t& value);
    static bool Read(std::istream& in, NSGuid& guid);
    static bool Read(std::istream& in, std::vector<uint8_t>& bytes);

protected:
    explicit NSMsg(NSMsgType type) : type(type) {}
    // Reads the type byte.
    explicit NSMsg(std::istream& in);
    // n (u32) and n ids (u64).
    static void WriteIds(std::ostream& out, const PlayersList& ids);
    static bool ReadIds(std::istream& in, PlayersList& ids);

    NSMsgType type;
};

class NSMsg_GoDropState : public NSMsg {
public:
    NSMsg_GoDropState(const NSGuid& guid, uint64_t initiator, const PlayersList& dropped);
    explicit NSMsg_GoDropState(std::istream& in);
    void Serialize(std::ostream& out) const override;
    void Execute() const override {}
    std::string ToString() const override;

    const NSGuid& GetGuid() const { return m_guid; }
    uint64_t GetInitiatorID() const { return m_initiator; }
    const PlayersList& GetDroppedIDs() const { return m_dropped; }

private:
    NSGuid m_guid;
    uint64_t m_initiator;
    PlayersList m_dropped;
};

class NSMsg_FrameState : public NSMsg {
public:
    NSMsg_FrameState(const NSGuid& guid, uint32_t frameNow, uint32_t frameMax);
    explicit NSMsg_FrameState(std::istream& in);
    void Serialize(std::ostream& out) const override;
    void Execute() const override {}
    std::string ToString() const override;

    const NSGuid& GetGuid() const { return m_guid; }
    uint32_t GetFrameNow() const { return m_frameNow; }
    uint32_t GetFrameMax() const { return m_frameMax; }

private:
    NSGuid m_guid;
    uint32_t m_frameNow;
    uint32_t m_frameMax;
};

class NSMsg_OrdersLog : public NSMsg {
public:
    // An empty log.
    NSMsg_OrdersLog(uint64_t player, uint32_t firstPacket);
    explicit NSMsg_OrdersLog(std::istream& in);
    void Serialize(std::ostream& out) const override;
    void Execute() const override {}
    std::string ToString() const override;

    void Add(const std::vector<uint8_t>& packet) { m_packets.push_back(packet); }
    uint64_t GetPlayerId() const { return m_player; }
    uint32_t GetFirstPacket() const { return m_firstPacket; }
    const std::vector<std::vector<uint8_t>>& GetPackets() const { return m_packets; }

private:
    uint64_t m_player;
    uint32_t m_firstPacket;
    std::vector<std::vector<uint8_t>> m_packets;
};

// A message that carries a list of player ids.
class GenericNSMsg_IdList : public NSMsg {
public:
    void Serialize(std::ostream& out) const override;
    std::string ToString() const override;

protected:
    GenericNSMsg_IdList(NSMsgType type, const PlayersList& ids) : NSMsg(type), m_ids(ids) {}
    explicit GenericNSMsg_IdList(std::istream& in);

    PlayersList m_ids;
};

// Its ids come before the guid and the frame.
class NSMsg_DropVerdict : public GenericNSMsg_IdList {
public:
    NSMsg_DropVerdict(const NSGuid& guid, const PlayersList& dropList, uint32_t dropFrame);
    explicit NSMsg_DropVerdict(std::istream& in);
    void Serialize(std::ostream& out) const override;
    void Execute() const override {}
    std::string ToString() const override;

    const NSGuid& GetGuid() const { return m_guid; }
    uint32_t GetDropFrameNum() const { return m_dropFrame; }
    const PlayersList& GetDropList() const { return m_ids; }

private:
    NSGuid m_guid;
    uint32_t m_dropFrame;
};

// One message, or null when the stream has failed, the type byte is not 1-4 (nothing consumed) or
// the message cannot be read completely (the stream is then failed).
std::unique_ptr<NSMsg> ExtractNetStateMsg(std::istream& in);

// Build the message, wrap it in a network-state order of the local player and hand it to the
// running game (the session's order hook, GameObj::SendOrder), which broadcasts it outside the
// lock step; without a game it is dropped.
void broadcast_NSMsg_GoDropState(const NSGuid& guid, uint64_t initiator, const PlayersList& dropped);
void broadcast_NSMsg_FrameState(const NSGuid& guid, uint32_t frameNow, uint32_t frameMax);
void broadcast_NSMsg_DropVerdict(const NSGuid& guid, const PlayersList& dropList, uint32_t dropFrame);
