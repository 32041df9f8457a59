// The peer session of a multiplayer game: the players with their 64-bit ids and names, which of
// them hosts, a queue of received messages and session events, and sending to one player or to
// all through each player's reliable link (PlayerLink) and packet cipher (CBlowFish). The Steam
// session (SteamSession) is the one games use; the DirectPlay-style session (DP8Session) cannot be
// created on this platform.
//
// Threads and locks. The game thread calls every public operation; a concrete session's receive
// thread fills the queue and updates the links. Five recursive locks: players (the player table
// and the ciphers), messages (the queue), links (the link table and every link in it),
// enumeration and statistics. Where more than one is taken they are taken in the order messages,
// links, players; the player events (which change players, links and the queue together) take the
// messages lock first on every thread, so the game thread's player events and the receive
// thread's pass never wait for each other in a circle. A caller holding a link
// (LockPlayerLink) must not wait for the messages lock: release the link first.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/FileIO/CriticalSection.h"
#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/MTAutoHandle.h"
#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/NetTypes.h"
#include "Source/NetworkSession/source/PlayerLink.h"


namespace Net {

class NSPacket;

// One entry of the message queue.
struct Message {
    enum Kind : int32_t {
        // The queue is empty.
        None = 0,
        // A data packet, delivered in order (or at once when sent unreliably).
        Data = 1,
        // A player joined; its link and cipher exist.
        PlayerCreated = 2,
        PlayerDestroyed = 3,
        // The player id is the new host.
        HostMigrated = 4,
        // The session description or the lobby data changed; player id 0.
        SessionChanged = 5,
        PeerInfo = 6,
        // The transport lost the player; it is gone without a removal.
        PlayerDisconnected = 7,
    };

    int32_t kind = None;
    uint64_t playerId = 0;
    // The millisecond clock when queued.
    uint32_t time = 0;
    std::vector<uint8_t> data;
};

// What a transport tells of its connection to a player; the sessions here fill it with zeros.
struct ConnectionInfo {
    uint32_t size = 0;
    uint32_t roundTripLatencyMs = 0;
    uint32_t throughputBps = 0;
    uint32_t peakThroughputBps = 0;
    uint32_t bytesSentGuaranteed = 0;
    uint32_t packetsSentGuaranteed = 0;
    uint32_t bytesSentNonGuaranteed = 0;
    uint32_t packetsSentNonGuaranteed = 0;
    uint32_t bytesRetried = 0;
    uint32_t packetsRetried = 0;
    uint32_t bytesDropped = 0;
    uint32_t packetsDropped = 0;
};

class Session {
public:
    // Unreliable data is dropped (with a trace naming the sender) while the queue holds this many
    // messages: nothing else holds a peer's unreliable sends back.
    static constexpr size_t kMaxQueuedForUnreliable = 1024;
    // The longest message a session sends: with the packet's header, its padding and the cipher's
    // it stays under the 65,000 bytes one datagram of the transports carries. A longer one would
    // never arrive, and a reliable one would be sent again until the link gave the peer up.
    static constexpr uint32_t kMaxMessageBytes = 64000;

    Session();
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    virtual uint64_t GetLocalPlayerID() const { return 0; }
    virtual uint64_t GetHostID() const { return 0; }
    virtual bool DropPlayer(uint64_t id) { return false; }
    virtual bool DroppedPlayer(uint64_t id) { return false; }
    virtual void HostMigrated(uint64_t id) {}
    virtual bool GetDescription(SessionDescription& description) const { return false; }
    virtual bool SetDescription(const SessionDescription& description) { return false; }
    virtual bool GetPlayerDescription(uint64_t id, PlayerDescription& description) const { return false; }
    virtual Address GetHostAddress() const = 0;
    virtual bool SetLocalPlayerDescription(const PlayerDescription& description) { return false; }
    virtual void SetJoinable(bool joinable) { m_joinable = joinable; }
    virtual void OnNetStartGame() {}
    // To every other player, in id order, through the transport; true whatever the sends gave.
    virtual bool BroadcastRaw(const void* data, uint32_t length, SendMode mode, SendPriority priority) const;
    // The transport send of each concrete session: the bytes as they are (padded already).
    virtual bool SendToRaw(uint64_t id, const void* data, uint32_t length, SendMode mode, SendPriority priority) const { return false; }
    virtual bool Broadcast(const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority);
    virtual bool SendTo(uint64_t id, const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority);
    virtual bool GetConnectionInfo(uint64_t id, ConnectionInfo& info) { return false; }
    virtual bool GetSendQueueInfo(uint64_t id, uint32_t& count, uint32_t& bytes) const { return false; }
    virtual int32_t GetConnectResult() const { return 0; }
    // The names of the data files the host found different when it refused this join (the
    // refusal code 0x80158260 with the host's reject data, Net::EAuthenticationFailed's list);
    // false when the host gave none.
    virtual bool GetRejectedNames(std::vector<std::wstring>& names) const
    {
        names.clear();
        return false;
    }
    virtual bool IsSteamSession() const { return false; }
    virtual void SetGameStarted(bool started) {}
    virtual void ReceiveMessages() {}
    virtual void UpdatePlayerSetting(CSteamID player, const char* key, unsigned short value) {}
    virtual void UpdatePlayerSetting(CSteamID player, const char* key, unsigned char value) {}
    virtual void UpdatePlayerSetting(CSteamID player, const char* key, const char* value) {}
    virtual void UpdateHostSettings(const char* key, unsigned short value) {}
    virtual void UpdateHostSettings(const char* key, unsigned char value) {}
    virtual void UpdateHostSettings(const char* key, const char* value) {}
    // Every link but the local player's: retransmission, reserve queue, keep-alive.
    virtual void UpdateExtender();
    virtual bool GetPlayerInfo(uint64_t id, std::wstring& name, bool& isHost, bool& isLocal) const { return false; }
    virtual void TweakTimeoutParams() {}

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    bool IsJoinable() const { return m_joinable; }
    bool IsHost() const { return m_isHost; }
    // The players, the local one included.
    uint32_t GetNumberPlayer() const;
    // Writes every player id in ascending order; true.
    template <class OutputIterator>
    bool GetPlayerList(OutputIterator out) const
    {
        CSLock lock(m_playersLock);
        for (const auto& player : m_players)
            *out++ = player.first;
        return true;
    }
    std::wstring GetPlayerName(uint64_t id) const;
    SessionStats& GetNetworkStats() { return m_stats; }
    // Takes the oldest queue entry; false (kind None, id 0, the time, no data) when empty.
    bool GetMessageA(Message& message);
    // The fewest free send-window slots over all links, 2147483647 without links; the first link
    // in id order with that number goes to *worstPlayer when given.
    int32_t GetFreeBroadcastPktSlots(uint64_t* worstPlayer) const;
    // The common send path: numbered in the player's send window (reliable modes), kept for
    // resending, padded and handed to SendToRaw; or kept in the reserve queue while the window is
    // full or older reserved sends wait (unless bypassed). A message longer than kMaxMessageBytes
    // is refused (false, traced) before it takes a number.
    bool SendToEx(bool bypassReserve, uint64_t id, const void* data, uint32_t length, PacketType type, SendMode mode,
                  SendPriority priority);

    // The player's link with the links lock held until the handle goes; empty (no lock) for an
    // unknown player.
    MTAutoHandle<PlayerLink> LockPlayerLink(uint64_t id);
    MTAutoHandle<const PlayerLink> LockPlayerLink(uint64_t id) const;
    // The link or null, without locking: the caller holds the links lock while using it.
    PlayerLink* FindPlayerLink(uint64_t id);
    // A fresh link for the player (an existing one is reset).
    void CreatePlayerLink(uint64_t id);
    void RemovePlayerLink(uint64_t id);
    // Keeps the player table as it was when the match started.
    void RememberLobbyPlayers();
    // The names of the lobby players no longer in the session, in id order.
    void GetPlayersLostOnLoading(std::vector<std::wstring>& names) const;
    // What a hosted session answers to LAN enumeration: the bytes of the record.
    template <class T>
    void SetEnumResponseData(const T& record)
    {
        CSLock lock(m_enumLock);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        m_enumResponseData.assign(bytes, bytes + sizeof(T));
    }
    std::vector<uint8_t> GetEnumResponseData() const;
    const Authentication& GetAuthentication() const { return m_authentication; }

    // Pads to a multiple of 8 when the length is not one or the last byte is 0x00 or 0xFF: one
    // 0xFF, then zeros. Otherwise (an empty buffer included) the bytes stay as they are.
    static void AddCryptoPadding(std::vector<uint8_t>& bytes);
    // Undoes AddCryptoPadding: a last byte 0x00 takes every trailing zero and then one 0xFF; a
    // last byte 0xFF goes alone; anything else stays.
    static void StripCryptoPadding(std::vector<uint8_t>& bytes);

    // A built packet as it goes to the transport: padded, then enciphered whole with the sender's
    // own cipher.
    static void EncodeForWire(const CBlowFish& senderCipher, std::vector<uint8_t>& bytes);
    // Bytes from the transport back into the packet's bytes: a length that is not a multiple of 8
    // is refused (false) before deciphering; else deciphered with the sender's cipher and
    // unpadded. The packet's own checks (length, CRC) are the link's.
    static bool DecipherFromWire(const CBlowFish& senderCipher, const uint8_t* data, uint32_t length, std::vector<uint8_t>& bytes);
    // Both steps and the packet's checks: true with a whole packet (16-byte header, right CRC);
    // false (the packet emptied) otherwise.
    static bool DecodeFromWire(const CBlowFish& senderCipher, const uint8_t* data, uint32_t length, NSPacket& packet);

protected:
    // Queues an entry under the messages lock.
    void QueueMessage(int32_t kind, uint64_t playerId, std::vector<uint8_t> data = {});
    // Keys the player's packet cipher from its id (under the players lock).
    void SetPlayerCipher(uint64_t id);
    // One packet from the transport, as the receive pass handles it: deciphered with the sender's
    // cipher (a sender without one is dropped), checked by its link and delivered: unreliable data
    // at once, the rest in order; link-manager and link-terminated packets go to the hooks below.
    void ReceivePacket(uint64_t sender, const uint8_t* data, uint32_t length);
    virtual void OnReceive_SXMsg(uint64_t sender, const NSPacket& packet) {}
    virtual void OnReceive_LinkTerminated(PlayerLink& link) {}
    // The local player's cipher enciphers a padded packet for the wire; false without one.
    bool EncipherOwn(const void* data, uint32_t length, std::vector<uint8_t>& wire) const;
    // Every player but the local one, in id order, copied under the players lock; none when the
    // session has at most one player.
    std::vector<uint64_t> OtherPlayers() const;

    mutable Plat::CriticalSection m_playersLock;
    mutable Plat::CriticalSection m_messagesLock;
    std::map<uint64_t, std::wstring> m_players;
    std::deque<Message> m_messages;
    // Written by the receive thread when this peer wins a host election.
    std::atomic<bool> m_isHost{false};
    bool m_visible = false;
    bool m_joinable = false;
    std::map<uint64_t, CBlowFish> m_ciphers;
    Authentication m_authentication;
    mutable Plat::CriticalSection m_enumLock;
    std::vector<uint8_t> m_enumResponseData;
    std::vector<uint8_t> m_connectReplyData;
    SessionStats m_stats;
    mutable Plat::CriticalSection m_linksLock;
    std::map<uint64_t, PlayerLink> m_links;
    std::map<uint64_t, std::wstring> m_lobbyPlayers;

private:
    // Players whose unreliable data is being dropped (one trace each time it starts).
    std::set<uint64_t> m_droppingUnreliable;
};

}  // namespace Net
