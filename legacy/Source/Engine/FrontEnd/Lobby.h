// The legacy application's multiplayer lobby: it owns the one exchangeable back-end (LAN or
// Steam), forwards the screens' requests to it and passes what it reports to the one receiver,
// the active lobby or setup screen. Without a back-end every operation does nothing and answers
// false. It keeps a copy of the hosted session's description, the room joined last and the
// receiver that hears the lobby during a game. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/Engine/FrontEnd/LobbyTask.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

class InGameDisconnect;

class Lobby {
public:
    Lobby();
    ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    // The start-up list's "Lobby" entry: starts the non-deterministic task "Lobby" (every 0.05 s:
    // the back-end's Think, then Update); Shutdown stops it.
    void Initialize();
    void Shutdown();

    // Deletes the installed back-end and installs this one (null: none).
    void SetNetwork(LobbyNetwork* network);
    LobbyNetwork* GetNetwork() const { return m_network.get(); }
    void SetEventCallback(LobbyEvent* receiver) { m_receiver = receiver; }
    LobbyEvent* GetEventCallback() const { return m_receiver; }

    // The back-end's periodic work (the task's first step; the game's wait for its players calls
    // it too).
    void Think();
    // Delivers every queued message in order (LobbyNetwork.h's kinds): a session added as its
    // description when it reads, a chat line unless the current profile ignores its sender, a
    // message whose data is short or of another size not at all; a room joined becomes the room
    // joined last. A receiver that removes the back-end ends the delivery.
    void Update();

    void SessionGetList();
    void SessionGetListStop();
    void RefreshPlayers();
    void RefreshRooms();
    // Publishes the hosted session: a copy of the description with "name", "url", "port" and
    // "password" from the session. Nothing without a session, its description or a host URL.
    void SessionHost(Net::Session* session, const LobbySessionDesc& description);
    bool SessionUpdate(unsigned long long id);
    // The back-end's description of id, handed to the receiver as a session added directly.
    void SessionUpdated(unsigned long long id);
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const;
    void SessionJoin(const wchar_t* name);
    void SessionCancel();
    void SessionStart();
    // Keeps the description as the hosted one, then hands it to the back-end.
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session);
    bool SessionIsCreateVisible() const;

    bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) const;
    void PlayerSetViewingRoom(LobbyRoomType room);
    void PlayerSetPlaying(bool playing);
    // The current profile ignores the player of that name.
    static bool IsIgnoring(const wchar_t* name);

    bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) const;
    bool RoomJoinTitle();
    bool RoomJoin(unsigned int room);
    bool RoomLeave();
    bool RoomLeaveTitle();
    // -1 before any room was joined.
    int RoomGetLastJoined() const { return m_lastRoom < -1 ? -1 : m_lastRoom; }

    void ChatConnect(const char* name);
    void ChatSendMessage(LobbyChatType type, const wchar_t* to, const wchar_t* text);
    // Leaves the lobby's chat.
    void ChatDisconnect();
    void ChatReceiveMessage(LobbyChatType type, const wchar_t* from, const wchar_t* text);
    // The back-end's chat is connected.
    bool HasChat() const;
    // The local player's name as the back-end knows it (empty without one).
    void PlayerGetName(std::wstring& name) const;

    void GetHostLobbySessionDesc(LobbySessionDesc& description) const { description = m_hostDesc; }
    // The receiver a network game installs for its length.
    LobbyEvent* GetInGameLobbyEvent();

private:
    void Deliver(const BufferMessage& message);
    // The kinds both editions deliver alike; false for another kind.
    bool DeliverShared(const BufferMessage& message);

    LobbyEvent* m_receiver = nullptr;
    std::unique_ptr<LobbyNetwork> m_network;
    LobbySessionDesc m_hostDesc;
    LobbyTask m_task;
    int32_t m_lastRoom = -1;
    std::unique_ptr<InGameDisconnect> m_inGame;
};

// The application's lobby: the one the application object's record owns, handed here while the
// record exists; a program without the application object may hand one of its own. Null when
// none was handed.
Lobby* ApplicationLobby();
// The lobby ApplicationLobby gives from now on (null: none).
void SetApplicationLobby(Lobby* lobby) noexcept;
