// The application-wide multiplayer lobby: stands between the multiplayer screens and the one
// installed back-end (LobbyNetwork: LAN, Steam or none), forwards their requests and answers
// neutrally without a back-end, and delivers what happens in the lobby to the one installed
// receiver (LobbyEvent). A back-end reports either through its message queue, which the task
// "Lobby" pumps every 0.05 s, or by calling the notifications here directly (Steam). Besides
// forwarding it keeps the description of the hosted session, the lobby the player asked to join,
// the room joined last and the in-game receiver.
//
// Everything runs on the game thread (the task, the screens and the Steam callbacks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/FrontEnd/LobbyTask.h"

class InGameDisconnect;
class Lobby;


class Lobby {
public:
    Lobby();
    virtual ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    virtual void LobbyEntryReturned(unsigned long long lobby);
    virtual void RejoinLobby();

    // Deletes the installed back-end and installs this one (null: none).
    void SetNetwork(LobbyNetwork* network);
    LobbyNetwork* GetNetwork() const { return m_network.get(); }
    // Starts the non-deterministic task "Lobby" (every 0.05 s); Shutdown stops it.
    void Initialize();
    void Shutdown();
    bool IsRunning() const { return m_task.lobby != nullptr; }
    void SetEventCallback(LobbyEvent* receiver) { m_receiver = receiver; }
    LobbyEvent* GetEventCallback() const { return m_receiver; }

    // The back-end's periodic work (also called while a game loads and waits to start, when
    // messages are not pumped).
    void Think();
    // Delivers every queued message in order; a receiver that removes the back-end ends it.
    void Update();

    void SessionGetList(bool refresh, int distance);
    void SessionGetListStop();
    void RefreshPlayers(unsigned long long lobby);
    void RefreshRooms();
    // Publishes the hosted session: the description with "name", "url", "port", "password" and
    // "passwordtxt" from the session. Nothing without a session, its description or a host URL.
    void SessionHost(Net::Session* session, const LobbySessionDesc& description);
    void SessionJoin(const wchar_t* name);
    void SessionCancel();
    void SessionStart();
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const;
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session);
    bool SessionIsCreateVisible() const;
    void ClearSessions();
    void SessionAdded(unsigned long long id);
    void ChatRoomUpdated(unsigned long long) {}

    void PlayerGetName(std::wstring& name) const;
    bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) const;
    void PlayerSetViewingRoom(LobbyRoomType room);
    void PlayerSetPlaying(bool playing);
    unsigned int PlayerGetStatus();
    void PlayerSetStatus(unsigned int status, bool alsoGameLobby);

    bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) const;
    bool RoomJoinTitle();
    bool RoomJoin(unsigned int room);
    bool RoomLeave();
    bool RoomLeaveTitle();
    // -1 before any room was joined.
    int RoomGetLastJoined() const { return m_lastRoom < -1 ? -1 : m_lastRoom; }

    void ChatConnect(unsigned long long lobby, const char* name);
    void ChatSendMessage(unsigned long long lobby, const wchar_t* text);
    void ChatDisconnect();
    void ChatReceiveMessage(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                            const wchar_t* text);
    bool HasChat() const;

    void SetLobbyToJoin(unsigned long long lobby) { m_lobbyToJoin = lobby; }
    unsigned long long GetLobbyToJoin() const { return m_lobbyToJoin; }
    void GetHostLobbySessionDesc(LobbySessionDesc& description) const { description = m_hostDesc; }
    LobbyEvent* GetInGameLobbyEvent();

private:
    void Deliver(const BufferMessage& message);
    // The kinds both editions deliver alike; false for another kind.
    bool DeliverShared(const BufferMessage& message);

    LobbyEvent* m_receiver = nullptr;
    std::unique_ptr<LobbyNetwork> m_network;
    LobbyTask m_task;
    int32_t m_lastRoom = -1;
    LobbySessionDesc m_hostDesc;
    std::unique_ptr<InGameDisconnect> m_inGame;
    unsigned long long m_lobbyToJoin = 0;
};

// The application's lobby; null before the application object exists.
Lobby* ApplicationLobby();

// Whether the front-end chat screen is loaded (the lobby's chat events go to it then).
bool LobbyChatScreenShown();

// The front-end chat screen that the lobby's callers reach by name.
#include "Source/Engine/Menus/FEChatScreen.h"
