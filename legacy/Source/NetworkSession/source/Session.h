// The legacy game session: one concrete peer session over a DirectPlay 8 transport
// (Net::DirectPlay), with 32-bit player ids. The lock step, the staging and the lobby screens call
// it directly.
//
// On this platform the transport class does not exist: both constructors throw Net::ENoNetwork
// in their first step (the DirectPlay base), before any of the session's own work. Over a
// transport that can be made (tests register one) it keeps the players (id and name) under the
// players lock and the received messages, oldest first, under the messages lock; the transport's
// callbacks fill them on its threads while the game thread reads them. Player creation and
// destruction take the players lock and inside it the messages lock, never the other way round.
//
// Every player has a cipher keyed from its id; a sender enciphers with its own, a receiver
// deciphers with the sender's. Messages are padded to whole cipher blocks where needed (one
// 0xFF, then zeros) and unpadded on arrival; data that cannot be deciphered or unpadded is
// dropped with a trace naming the sender.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Source/FileIO/CriticalSection.h"
#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/DirectPlay.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/NetTypes.h"

namespace Net {

// One session message. The sender is the sending, new, departed or new host player, 0 for a
// description change; the time is the millisecond clock when it was queued.
struct Message {
    enum Kind : int32_t {
        None = 0,
        Data = 1,
        PlayerCreated = 2,
        PlayerDestroyed = 3,
        HostMigrated = 4,
        SessionChanged = 5,
        PeerInfo = 6,
    };
    int32_t kind = None;
    uint32_t playerId = 0;
    uint32_t time = 0;
    std::vector<uint8_t> data;
};

class Session : public DirectPlay {
public:
    // Joins the host's session: a null host address or an empty player name is an argument error
    // (std::invalid_argument); the connect runs on (GetConnectResult 1 until it completes).
    Session(const GUID& application, const Authentication& authentication, const Address* host, const wchar_t* password,
            const PlayerDescription& localPlayer);
    // Hosts a session on the provider's local addresses with the port; visible and joinable.
    Session(const Authentication& authentication, const SessionDescription& description, const PlayerDescription& localPlayer,
            uint16_t port);
    ~Session() override;

    uint32_t GetLocalPlayerID() const { return m_localID; }
    uint32_t GetHostID() const { return m_hostID; }
    bool IsHost() const { return m_isHost; }
    uint32_t GetNumberPlayer() const;
    // Appends every player id in ascending order under the players lock; whether there was any.
    bool GetPlayerList(std::vector<uint32_t>& ids) const;
    // The transport's information: the stored name when not empty, else the transport's; the
    // host and local flags. False when the transport has no name for the player.
    bool GetPlayerInfo(uint32_t id, std::wstring& name, bool& isHost, bool& isLocal) const;
    bool GetPlayerDescription(uint32_t id, PlayerDescription& description) const;
    bool GetDescription(SessionDescription& description) const;
    bool SetDescription(const SessionDescription& description);
    // The first of the host's local addresses; "0.0.0.0" without a port when there is none.
    Address GetHostAddress() const;
    bool DropPlayer(uint32_t id);
    void SetJoinable(bool joinable) { m_joinable = joinable; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsJoinable() const { return m_joinable; }
    bool IsVisible() const { return m_visible; }

    // To everyone (player 0): nothing is sent while the session has fewer than two players.
    bool Broadcast(const void* data, uint32_t length, SendMode mode, SendPriority priority);
    // Padded, enciphered with the local player's cipher and sent guaranteed, without loop-back,
    // non-sequential for ReliableUnordered; true when the transport took it.
    virtual bool SendTo(uint32_t id, const void* data, uint32_t length, SendMode mode, SendPriority priority);
    // Takes the oldest message; false (kind None, id 0, the clock, no data) when there is none.
    bool GetMessageA(Message& message);
    bool GetConnectionInfo(uint32_t id, DPN_CONNECTION_INFO& info) const;
    // The normal-priority send queue to the player.
    virtual bool GetSendQueueInfo(uint32_t id, unsigned long& messages, unsigned long& bytes) const;

    // 1 while a join is pending, 0 for a host, then the transport's result (negative: an error).
    int32_t GetConnectResult() const { return m_connectResult; }
    // What the host sent with the connect result (its name text when it refused the join).
    const std::vector<uint8_t>& GetConnectReplyData() const { return m_connectReplyData; }
    const Authentication& GetAuthentication() const { return m_authentication; }
    // What a hosting session answers to LAN enumeration.
    void SetEnumResponseData(const void* data, uint32_t length);
    template <class T>
    void SetEnumResponseData(const T& record)
    {
        SetEnumResponseData(&record, sizeof(T));
    }

    // One 0xFF and zeros to a multiple of 8 when the length is not one, the bytes are empty or the
    // last byte is 0x00 or 0xFF; otherwise the bytes stay.
    static void AddPadding(std::vector<uint8_t>& bytes);
    // Undoes AddPadding; false when the bytes end in 0x00 or 0xFF without a marker before the
    // zeros, or nothing would be left.
    static bool StripPadding(std::vector<uint8_t>& bytes);
    // A player's cipher key: the id's eight upper-case hexadecimal digits, rearranged.
    static void CipherKey(uint32_t id, uint8_t key[8]);

protected:
    // A session without a transport, for a test that plays the transport's part through the
    // handlers below.
    Session();

    HRESULT Callback(DWORD type, void* message) override;
    // The transport's player and data messages as the callbacks handle them once the transport
    // has been asked what it knows: a player became known (the first is the local one), a player
    // left, data arrived from the wire (deciphered and unpadded, or dropped with a trace) and
    // the plain data queued.
    void OnCreatePlayer(uint32_t id, const std::wstring& name, bool host);
    void OnDestroyPlayer(uint32_t id);
    void OnReceiveEnciphered(uint32_t from, const std::vector<uint8_t>& data);
    void OnReceive(uint32_t from, const std::vector<uint8_t>& data);

private:
    void Queue(int32_t kind, uint32_t id, std::vector<uint8_t> data = {});
    // Under the players lock.
    void SetPlayerCipher(uint32_t id);
    // Under the players lock, once the player is known (after its creation is queued): the data
    // kept from it before, read in the order it came.
    void ReadKeptData(uint32_t id);
    // Under the players lock: the wire data deciphered and unpadded into `bytes`, or false with a
    // trace naming the sender.
    static bool Decipher(const CBlowFish& cipher, uint32_t from, const std::vector<uint8_t>& data,
                         std::vector<uint8_t>& bytes);
    HRESULT AdmitJoiner(DPNMSG_INDICATE_CONNECT& connect);

    mutable Plat::CriticalSection m_playersLock;
    std::map<uint32_t, std::wstring> m_players;
    mutable Plat::CriticalSection m_messagesLock;
    std::deque<Message> m_messages;
    // Written by the transport's threads (the ids and the host flag also by the game thread's
    // calls into the transport), read by the game thread.
    std::atomic<uint32_t> m_localID{0};
    std::atomic<uint32_t> m_hostID{0};
    std::atomic<bool> m_isHost{false};
    std::atomic<bool> m_visible{false};
    std::atomic<bool> m_joinable{false};
    std::atomic<DPNHANDLE> m_connectHandle{0};
    // Stored after the reply data: a result other than 1 means the data are there.
    std::atomic<int32_t> m_connectResult{0};
    std::map<uint32_t, CBlowFish> m_ciphers;
    // A peer's data can arrive before the transport tells this session of the peer (another
    // joiner's first sends race the host's news of it): kept, as it came, until the peer is known
    // or leaves; a few peers and messages at most, beyond which they are dropped with a trace.
    static constexpr size_t kMostUnknownSenders = 8;
    static constexpr size_t kMostKeptFromUnknown = 256;
    std::map<uint32_t, std::vector<std::vector<uint8_t>>> m_fromUnknown;
    Authentication m_authentication;
    mutable Plat::CriticalSection m_enumLock;
    std::vector<uint8_t> m_enumResponseData;
    std::vector<uint8_t> m_connectReplyData;
};

}  // namespace Net
