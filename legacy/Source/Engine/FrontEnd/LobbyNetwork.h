// The legacy lobby's exchangeable back-end (LobbyNetwork: LAN or Steam) and the receiver of what
// happens in the lobby (LobbyEvent: the active lobby or setup screen), with the messages a
// back-end queues for the lobby to deliver. This edition's slots are fewer and in another order
// than the current edition's; a chat line carries its kind, its sender and its text only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

namespace Net {
class Session;
}

// 0 the title room, 1 the room that lists games, 2 a game's own room.
enum LobbyRoomType : int32_t { LobbyRoom_Title = 0, LobbyRoom_Games = 1, LobbyRoom_Game = 2 };

// The kind of a chat line: 0 said to the channel, 1 whispered.
enum LobbyChatType : int32_t { LobbyChat_Channel = 0, LobbyChat_Whisper = 1 };

struct LobbyRoomDesc {
    std::wstring name;
    uint32_t games = 0;
    uint32_t players = 0;
};

struct LobbyPlayerDesc {
    std::wstring name;
    std::wstring secondText;
    int32_t status = 0;
};

// One queued message; type 0 is no message. 1: a session was added, 3: a session changed; both
// carry the session's id as 4 bytes, little-endian.
struct BufferMessage {
    enum Type : int32_t { None = 0, SessionAdded = 1, SessionUpdated = 3 };

    int32_t type = None;
    std::vector<uint8_t> data;

    static BufferMessage WithId(int32_t type, uint32_t id);
    // The 4-byte id of a message of type 1 or 3; false when the payload is of another size.
    bool ReadId(uint32_t& id) const;
};

class LobbyNetwork {
public:
    virtual ~LobbyNetwork() = default;

    virtual void Think() = 0;
    // Moves the oldest queued message into `message`; false (and type 0, no data) when empty.
    virtual bool GetMessage(BufferMessage& message) = 0;
    virtual void SessionList() = 0;
    virtual void SessionListStop() = 0;
    virtual void SessionJoin(const wchar_t* text) = 0;
    virtual void SessionHost(const LobbySessionDesc& description, Net::Session* session) = 0;
    virtual void SessionCancel() = 0;
    virtual void SessionEnableJoin(bool enable) = 0;
    virtual void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) = 0;
    virtual bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) = 0;
    virtual void SessionStarted() = 0;
    virtual bool SessionCreateVisible() = 0;
    virtual bool SessionUpdate(unsigned long long id) = 0;
    virtual void RoomList() = 0;
    virtual bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) = 0;
    virtual bool RoomJoinTitle() = 0;
    virtual bool RoomJoin(unsigned int room) = 0;
    virtual bool RoomLeave() = 0;
    virtual bool RoomLeaveTitle() = 0;
    virtual void PlayerUpdateList() = 0;
    virtual void PlayerGetList(std::vector<std::wstring>& names) = 0;
    virtual bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) = 0;
    virtual void PlayerGetName(std::wstring& name) = 0;
    virtual void PlayerChangeSettings() = 0;
    virtual void PlayerSetViewingRoom(LobbyRoomType room) = 0;
    virtual void PlayerSetPlaying(bool playing) = 0;
    // 1 connected, 2 not connected.
    virtual int ChatGetStatus() = 0;
    virtual void ChatConnect(const char* name) = 0;
    virtual void ChatDisconnect() = 0;
    virtual void ChatSend(LobbyChatType type, const wchar_t* to, const wchar_t* text) = 0;
    virtual unsigned long long GetLobbyID() = 0;
};

// Without a destructor slot: receivers are screens, never deleted through this interface.
class LobbyEvent {
public:
    virtual void OnLobbyPlayerConnect(const wchar_t* name, bool initial) = 0;
    virtual void OnLobbyPlayerDisconnect(const wchar_t* name) = 0;
    virtual void OnLobbyPlayerChanged(const wchar_t* name) = 0;
    virtual void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) = 0;
    virtual void OnLobbyChatConnectResult(bool ok, unsigned long code) = 0;
    virtual void OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id) = 0;
    virtual void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) = 0;
    virtual void OnLobbySessionDeleted(unsigned long long id) = 0;
    virtual void OnLobbySessionUpdated(unsigned long long id) = 0;
    virtual void OnLobbyRoomAdded(unsigned long long room) = 0;
    virtual void OnLobbyRoomJoinedResult(LobbyRoomType room, bool ok) = 0;
    virtual void OnLobbyDisconnected(const wchar_t* reason) = 0;

protected:
    ~LobbyEvent() = default;
};
