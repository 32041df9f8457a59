// The peer session: sends and receives session-extender packets between the players of one game.
// So far its wire treatment of a packet (crypto padding, enciphering, the checks of a received
// packet), and a stand-in of what a running game asks of it (players, host, start messages,
// broadcasts, send queues and links), scripted by tests through its public members, reporting
// the calls that send; the sessions issue fills in the session itself.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class CBlowFish;

namespace Net {

class NSPacket;

// A message of the session's queue.
struct Message {
    enum Kind : int32_t { Data = 1, PlayerLeft = 3 };
    int32_t kind = Data;
    uint64_t sender = 0;
    std::vector<uint8_t> data;
};

class PlayerLink {
public:
    bool IsLinkQuiet(uint32_t ms) const;
    bool IsLinkAckDelayed(uint32_t ms) const;

    bool quiet = false;
    bool ackDelayed = false;
};

// A locked link, unlocked by Release or when the handle goes; empty when the player has none.
template <class T>
class MTAutoHandle {
public:
    explicit MTAutoHandle(T* object = nullptr) : m_object(object) {}
    MTAutoHandle(MTAutoHandle&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    MTAutoHandle(const MTAutoHandle&) = delete;
    MTAutoHandle& operator=(const MTAutoHandle&) = delete;
    ~MTAutoHandle() { Release(); }
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }
    void Release() { m_object = nullptr; }

private:
    T* m_object;
};

class Session {
public:
    virtual ~Session() = default;

    uint64_t GetLocalPlayerID() const { return localID; }
    uint64_t GetHostID() const { return hostID; }
    bool IsHost() const { return localID == hostID; }
    // The ids of the session's players.
    void GetPlayerList(std::vector<uint64_t>& out) const { out = players; }
    // The next queued message; false when the queue is empty.
    bool GetMessage(Message& out);
    void Broadcast(const void* data, uint32_t length, int32_t packetType, int32_t sendMode, int32_t priority);
    // False on failure; else the messages and bytes still queued for the player.
    bool GetSendQueueInfo(uint64_t id, uint32_t& messages, uint32_t& bytes);
    MTAutoHandle<PlayerLink> LockPlayerLink(uint64_t id);
    void GetPlayersLostOnLoading(std::vector<std::wstring>& names) const { names = lostOnLoading; }
    virtual bool IsSteamSession() const { return false; }
    uint32_t GetPlayerCount() const { return static_cast<uint32_t>(players.size()); }

    // Scripted state of the stand-in.
    uint64_t localID = 0;
    uint64_t hostID = 0;
    std::vector<uint64_t> players;
    std::deque<Message> incoming;
    // Per player: how many more queries find messages queued (-1: the query fails).
    std::map<uint64_t, int32_t> sendQueue;
    std::map<uint64_t, PlayerLink> links;
    std::vector<std::wstring> lostOnLoading;
    // The broadcasts made, each as its bytes.
    std::vector<std::vector<uint8_t>> broadcasts;

    // Pads to a multiple of 8 when the length is not one or the last byte is 0x00 or 0xFF: one
    // 0xFF, then zeros. Otherwise (an empty buffer included) the bytes stay as they are.
    static void AddCryptoPadding(std::vector<uint8_t>& bytes);
    // Undoes AddCryptoPadding: a last byte 0x00 takes every trailing zero and then one 0xFF; a
    // last byte 0xFF goes alone; anything else stays.
    static void StripCryptoPadding(std::vector<uint8_t>& bytes);

    // A built packet as it goes to the transport: padded, then enciphered whole with the sender's
    // own cipher.
    static void EncodeForWire(const CBlowFish& senderCipher, std::vector<uint8_t>& bytes);
    // Bytes from the transport back into a packet: a length that is not a multiple of 8 is
    // refused before deciphering; then deciphered with the sender's cipher, unpadded, and accepted
    // when a 16-byte header is there and the CRC holds. False (the packet emptied) otherwise.
    static bool DecodeFromWire(const CBlowFish& senderCipher, const uint8_t* data, uint32_t length, NSPacket& packet);
};

// A session over Steam peer-to-peer messages.
class SteamSession : public Session {
public:
    bool IsSteamSession() const override { return true; }
    void SetAutoDropPlayerTime(int32_t ms);
    void SwitchSXManager(bool on);
};

}  // namespace Net
