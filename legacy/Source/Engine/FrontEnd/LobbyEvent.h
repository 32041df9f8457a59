// The receiver of what happens in the legacy lobby: the active lobby or setup screen, one at a
// time. A chat line carries its kind, its sender and its text only.
#pragma once

#include <cstdint>

#include "Source/Engine/FrontEnd/LobbyRecords.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

// The kind of a chat line: 0 said to the channel, 1 whispered.
enum LobbyChatType : int32_t { LobbyChat_Channel = 0, LobbyChat_Whisper = 1 };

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
