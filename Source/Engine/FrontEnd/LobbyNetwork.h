// The lobby's exchangeable back-end (LobbyNetwork: LAN, Steam or none) and the receiver of what
// happens in the lobby (LobbyEvent: one screen at a time, or the in-game receiver), with the
// small records they exchange.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyRecords.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

namespace Net {
class Session;
class SessionDescription;
}

// The kind of a chat line, 0 to 7; a back-end delivers 0 for a line said to the channel and 1 for
// a whispered one. The echoes are the local player's own lines as the panel shows them back; 5 has
// no line of its own.
enum LobbyChatType : int32_t {
    LobbyChat_Channel = 0,
    LobbyChat_Whisper = 1,
    LobbyChat_WhisperEcho = 2,
    LobbyChat_Reply = 3,
    LobbyChat_ReplyEcho = 4,
    LobbyChat_Invite = 6,
    LobbyChat_InviteEcho = 7,
    LobbyChat_Max = 7,
};

// One message of a back-end's queue; type 0 is no message. The layouts of the data (numbers
// little-endian, wide text of the platform's wide-character width) are the Lobby's to read:
// 1 session added, 2 deleted, 3 updated (8-byte id each); 4 member joined (4-byte name length in
// bytes, the name, a flag byte); 5 left and 6 changed (the name); 7 chat connect result (result
// byte, 4-byte flags); 8 chat line (4-byte type, 4-byte name length, name, 4-byte text length,
// text); 9 room added (4-byte room id); 10 room joined (4-byte type, 4-byte id, success byte);
// 12 disconnected (the reason).
struct BufferMessage {
#include "Source/Engine/FrontEnd/LobbyMessageKinds.h"

    // Builders of the layouts above (what a back-end posts).
    static BufferMessage WithId(int32_t type, uint64_t id);
    static BufferMessage WithText(int32_t type, const wchar_t* text);
};

class LobbyNetwork {
public:
    virtual ~LobbyNetwork() = default;

    virtual void Think() = 0;
    // Moves the oldest queued message into `message`; false (and type 0, no data) when empty.
    virtual bool NextMessage(BufferMessage& message) = 0;
    virtual void SessionList(bool refresh, int distance) = 0;
    virtual void SessionListStop() = 0;
    virtual void SessionJoin(const wchar_t* name) = 0;
    virtual void SessionHost(const LobbySessionDesc& description, Net::Session* session) = 0;
    virtual void SessionCancel() = 0;
    virtual void SessionEnableJoin(bool enable) = 0;
    virtual void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) = 0;
    virtual bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const = 0;
    virtual void SessionStarted() = 0;
    virtual bool SessionCreateVisible() const = 0;
    virtual bool SessionUpdate(unsigned long long id) const = 0;
    virtual void RoomList() = 0;
    virtual bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) const = 0;
    virtual bool RoomJoinTitle() = 0;
    virtual bool RoomJoin(unsigned int room) = 0;
    virtual bool RoomLeave() = 0;
    virtual bool RoomLeaveTitle() = 0;
    virtual void PlayerUpdateList(unsigned long long lobby) = 0;
    virtual void PlayerGetList(std::vector<std::wstring>& names) = 0;
    virtual bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) = 0;
    virtual void PlayerGetName(std::wstring& name) = 0;
    virtual void PlayerChangeSettings() = 0;
    virtual void PlayerSetViewingRoom(LobbyRoomType room) = 0;
    virtual void PlayerSetPlaying(bool playing) = 0;
    virtual unsigned int PlayerGetStatus() = 0;
    virtual void PlayerSetStatus(unsigned int status, bool alsoGameLobby) = 0;
    // 1 when a lobby chat is available.
    virtual int ChatGetStatus() = 0;
    virtual void ChatCreate(const char* name) = 0;
    virtual void ChatConnect(unsigned long long lobby, const char* name) = 0;
    virtual void ChatDisconnect() = 0;
    virtual void ChatSend(unsigned long long lobby, const wchar_t* text) = 0;
    virtual unsigned long long GetLobbyID() = 0;
    virtual void SetLobbyID(unsigned long long lobby) = 0;
    virtual bool IsSteamLobby() = 0;
};

// Without a virtual destructor: receivers are screens and the lobby's own in-game receiver, never
// deleted through this interface.
class LobbyEvent {
public:
    virtual void OnLobbyPlayerConnect(const wchar_t* name, bool alreadyPresent) = 0;
    virtual void OnLobbyPlayerDisconnect(const wchar_t* name) = 0;
    virtual void OnLobbyPlayerChanged(const wchar_t* name) = 0;
    virtual void OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                             const wchar_t* text) = 0;
    virtual void OnLobbyChatConnectResult(bool connected, unsigned long flags) = 0;
    virtual void OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id) = 0;
    virtual void OnLobbySessionListCleared() = 0;
    virtual void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) = 0;
    virtual void OnLobbySessionDeleted(unsigned long long id) = 0;
    virtual void OnLobbySessionUpdated(unsigned long long id) = 0;
    virtual void OnLobbyRoomAdded(unsigned long long room) = 0;
    virtual void OnLobbyRoomJoinedResult(LobbyRoomType room, bool success) = 0;
    virtual void OnLobbyDisconnected(const wchar_t* reason) = 0;
    virtual void OnLocalPlayerDropped() = 0;
    virtual void OnLobbyToJoinReturned(unsigned long long lobby) = 0;
    virtual void OnLobbyRejoined(unsigned long long lobby) = 0;

protected:
    ~LobbyEvent() = default;
};

// A receiver that ignores everything; receivers derive from it and keep what they serve.
class LobbyEventIgnore : public LobbyEvent {
public:
    void OnLobbyPlayerConnect(const wchar_t*, bool) override {}
    void OnLobbyPlayerDisconnect(const wchar_t*) override {}
    void OnLobbyPlayerChanged(const wchar_t*) override {}
    void OnLobbyChat(LobbyChatType, unsigned long long, unsigned long long, const wchar_t*, const wchar_t*) override {}
    void OnLobbyChatConnectResult(bool, unsigned long) override {}
    void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionListCleared() override {}
    void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionDeleted(unsigned long long) override {}
    void OnLobbySessionUpdated(unsigned long long) override {}
    void OnLobbyRoomAdded(unsigned long long) override {}
    void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
    void OnLobbyDisconnected(const wchar_t*) override {}
    void OnLocalPlayerDropped() override {}
    void OnLobbyToJoinReturned(unsigned long long) override {}
    void OnLobbyRejoined(unsigned long long) override {}

protected:
    ~LobbyEventIgnore() = default;
};
