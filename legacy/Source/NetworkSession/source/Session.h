// The legacy game session: one concrete peer session whose players have 32-bit ids. It keeps the
// players (id and name) under its players lock and the received messages, oldest first, under its
// messages lock; the game reads both from the game thread while the transport's callbacks fill
// them.
//
// The transport (DirectPlay 8) does not exist on this platform, so a real session is never made:
// what the transport would do (sending, its send queues) stands in, and its callbacks' handling
// of players and data is what a test's session calls. Game thread, apart from the callbacks.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Source/FileIO/CriticalSection.h"
#include "Source/NetworkSession/source/NetTypes.h"

namespace Net {

// One entry of the message queue: 1 data, 2 player created, 3 player destroyed, 4 host migrated,
// 5 description changed, 6 peer information.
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

class Session {
public:
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    uint32_t GetLocalPlayerID() const { return m_localID; }
    uint32_t GetHostID() const { return m_hostID; }
    bool IsHost() const { return m_isHost; }
    uint32_t GetNumberPlayer() const;
    // Appends every player id in ascending order under the players lock; whether there was any.
    bool GetPlayerList(std::vector<uint32_t>& ids) const;

    // To everyone (player 0): nothing is sent while the session has fewer than two players.
    bool Broadcast(const void* data, uint32_t length, SendMode mode, SendPriority priority);
    virtual bool SendTo(uint32_t id, const void* data, uint32_t length, SendMode mode, SendPriority priority);
    // Takes the oldest message; false (kind None, id 0, no data) when there is none.
    bool GetMessageA(Message& message);
    virtual bool GetSendQueueInfo(uint32_t id, unsigned long& messages, unsigned long& bytes) const;

protected:
    // A session over no transport, for what plays the transport's part.
    Session() = default;

    // The transport's callbacks: a player became known (the first is the local one), a player
    // left, data arrived.
    void OnCreatePlayer(uint32_t id, const std::wstring& name, bool host);
    void OnDestroyPlayer(uint32_t id);
    void OnReceive(uint32_t from, const std::vector<uint8_t>& data);

private:
    void Queue(int32_t kind, uint32_t id, std::vector<uint8_t> data);

    mutable Plat::CriticalSection m_playersLock;
    std::map<uint32_t, std::wstring> m_players;
    mutable Plat::CriticalSection m_messagesLock;
    std::deque<Message> m_messages;
    uint32_t m_localID = 0;
    uint32_t m_hostID = 0;
    bool m_isHost = false;
};

}  // namespace Net
