// A peer session. Stand-in of what the game-session task uses (players, host, start messages,
// broadcasts, send queues and links); the multiplayer issue completes it. The stand-in's state is
// scripted by tests through its public members; calls that send are reported.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Net {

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

    // Scripted state.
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
};

class SteamSession : public Session {
public:
    bool IsSteamSession() const override { return true; }
    void SetAutoDropPlayerTime(int32_t ms);
    void SwitchSXManager(bool on);
};

}  // namespace Net
