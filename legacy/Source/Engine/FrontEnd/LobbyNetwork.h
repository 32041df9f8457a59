// The legacy lobby's exchangeable back-end (LobbyNetwork: LAN or Steam), with the messages a
// back-end queues for the lobby to deliver (the receiver of what happens in the lobby is
// LobbyEvent.h's). This edition's slots are fewer and in another order than the current edition's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyEvent.h"
#include "Source/Engine/FrontEnd/LobbyRecords.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

namespace Net {
class Session;
class SessionDescription;
}

// One queued message; type 0 is no message. 1: a session was added, 2: deleted, 3: changed; each
// carries the session's id as 4 bytes, little-endian. Session ids are 64-bit elsewhere: a LAN id is
// the session's index in the list found, its upper half 0. The others: 4 player connect (4-byte
// byte count, the wide name with its terminator, a flag byte); 5 player disconnect and 6 player
// changed (the wide name); 7 chat connect result (success byte, 4-byte code); 8 chat (4-byte kind,
// then the sender and the text, each a 4-byte byte count and the wide text); 9 room added (4-byte
// room id); 10 room joined (4-byte room type, 4-byte room id, success byte); 12 disconnected (the
// wide reason). Numbers and counts are little-endian, wide characters as this machine holds them;
// 11 is no message the lobby delivers.
struct BufferMessage {
#include "Source/Engine/FrontEnd/LobbyMessageKinds.h"

    static BufferMessage WithId(int32_t type, uint32_t id);
    // The 4-byte id of a message of type 1, 2 or 3; false when the payload is of another size.
    bool ReadId(uint32_t& id) const;
};

class LobbyNetwork {
public:
    virtual ~LobbyNetwork() = default;

    // LAN: looks for new sessions; Steam: nothing (its callbacks run from the main loop).
    virtual void Think() = 0;
    // Moves the oldest queued message into `message`; false (and type 0, no data) when empty.
    // Only the LAN back-end queues.
    virtual bool GetMessage(BufferMessage& message) = 0;
    // Listing: starts over with an empty list (LAN) or asks Steam for the game's lobbies.
    virtual void SessionList() = 0;
    virtual void SessionListStop() = 0;
    // Joining and hosting end a LAN listing.
    virtual void SessionJoin(const wchar_t* text) = 0;
    virtual void SessionHost(const LobbySessionDesc& description, Net::Session* session) = 0;
    virtual void SessionCancel() = 0;
    virtual void SessionEnableJoin(bool enable) = 0;
    // Publishes the hosted game: the LAN answer or the Steam lobby data.
    virtual void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) = 0;
    // A listed session's description; false for an id the back-end does not know.
    virtual bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) = 0;
    virtual void SessionStarted() = 0;
    virtual bool SessionCreateVisible() = 0;
    virtual bool SessionUpdate(unsigned long long id) = 0;
    // Rooms: neither back-end has any (Steam's RoomLeave answers true).
    virtual void RoomList() = 0;
    virtual bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) = 0;
    virtual bool RoomJoinTitle() = 0;
    virtual bool RoomJoin(unsigned int room) = 0;
    virtual bool RoomLeave() = 0;
    virtual bool RoomLeaveTitle() = 0;
    // Members: only a Steam lobby has them.
    virtual void PlayerUpdateList() = 0;
    virtual void PlayerGetList(std::vector<std::wstring>& names) = 0;
    virtual bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) = 0;
    virtual void PlayerGetName(std::wstring& name) = 0;
    virtual void PlayerChangeSettings() = 0;
    virtual void PlayerSetViewingRoom(LobbyRoomType room) = 0;
    virtual void PlayerSetPlaying(bool playing) = 0;
    // The chat: 1 connected, 2 not connected (always 2 on a LAN). A line goes to the whole hosted
    // lobby whatever its kind and recipient.
    virtual int ChatGetStatus() = 0;
    virtual void ChatConnect(const char* name) = 0;
    virtual void ChatDisconnect() = 0;
    virtual void ChatSend(LobbyChatType type, const wchar_t* to, const wchar_t* text) = 0;
    // The hosted Steam lobby's id; 0 on a LAN.
    virtual unsigned long long GetLobbyID() = 0;
};
