// The lobby's back-end for games found through Steam. A SteamPeer (owned) does the Steam work;
// this back-end converts between the system's wide-text descriptions and the peer's UTF-8 ones
// (parameters named "opt_..." are never published), refreshes the list (the game lobbies at the
// chosen distance, then the chat rooms worldwide) and turns the peer's events into calls of the
// Lobby and of the front-end chat screen through its dispatcher. It queues no messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/SteamLobby/SteamPeer.h"

class Lobby;

class LobbySteam : public LobbyNetwork {
public:
    // The peer's event sink.
    class Dispatch : public SteamEvent {
    public:
        explicit Dispatch(LobbySteam& owner) : m_owner(owner) {}

        void OnClearServerList() override;
        void OnServerAdded(unsigned long long lobby) override;
        void OnServerListFinished() override;
        void OnServerUpdated(unsigned long long lobby) override;
        void OnChatRoomAdded(unsigned long long lobby) override;
        void OnChatRoomConnected(unsigned long long lobby, const char* name, bool hosted) override;
        void OnChatRoomUserChanged(unsigned long long, unsigned long long, unsigned int) override {}
        void OnLobbyDataUpdated(unsigned long long lobby, unsigned long long member, const wchar_t* memberName) override;
        void OnChat(SteamLobbyChatType type, unsigned long long lobby, unsigned long long user, const char* userName, const char* text,
                    bool chatRoom) override;
        void OnLobbyEntryReturned(unsigned long long lobby) override;
        void OnLobbyMemberJoined(unsigned long long lobby, unsigned long long user) override;
        void OnLobbyMemberLeft(unsigned long long lobby, unsigned long long user) override;

    private:
        LobbySteam& m_owner;
    };

    // The list state: 1 while the game lobbies of a refresh are awaited, 2 when it is complete.
    enum ListState : int { List_Games = 1, List_Complete = 2 };

    // Reports to this lobby; null: the application's.
    explicit LobbySteam(Lobby* lobby = nullptr);
    ~LobbySteam() override;

    // The peer's form of a description: every parameter with a name and a value, in order, the
    // value in UTF-8, except the "opt_" ones.
    static void ToSteam(const LobbySessionDesc& description, SteamLobbySessionDesc& out);

    void Think() override {}
    bool NextMessage(BufferMessage& message) override;
    void SessionList(bool refresh, int distance) override;
    void SessionListStop() override {}
    void SessionJoin(const wchar_t* name) override;
    void SessionHost(const LobbySessionDesc& description, Net::Session* session) override;
    void SessionCancel() override;
    void SessionEnableJoin(bool) override {}
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) override;
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const override;
    void SessionStarted() override;
    bool SessionCreateVisible() const override { return false; }
    bool SessionUpdate(unsigned long long id) const override;
    void RoomList() override {}
    bool RoomGetDescription(unsigned int, LobbyRoomDesc&) const override { return false; }
    bool RoomJoinTitle() override { return false; }
    bool RoomJoin(unsigned int) override { return false; }
    bool RoomLeave() override { return true; }
    bool RoomLeaveTitle() override { return false; }
    void PlayerUpdateList(unsigned long long lobby) override;
    void PlayerGetList(std::vector<std::wstring>& names) override;
    bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) override;
    void PlayerGetName(std::wstring& name) override;
    void PlayerChangeSettings() override {}
    void PlayerSetViewingRoom(LobbyRoomType) override {}
    void PlayerSetPlaying(bool playing) override;
    unsigned int PlayerGetStatus() override;
    void PlayerSetStatus(unsigned int status, bool alsoGameLobby) override;
    int ChatGetStatus() override { return m_chatStatus; }
    void ChatCreate(const char* name) override;
    void ChatConnect(unsigned long long lobby, const char* name) override;
    void ChatDisconnect() override;
    void ChatSend(unsigned long long lobby, const wchar_t* text) override;
    unsigned long long GetLobbyID() override;
    void SetLobbyID(unsigned long long lobby) override;
    bool IsSteamLobby() override { return true; }

    SteamPeer* GetSteamPeer() const { return m_peer.get(); }
    int GetListState() const { return m_listState; }
    int GetListDistance() const { return m_distance; }

private:
    Lobby* TheLobby() const;

    Lobby* m_lobby;
    Dispatch m_dispatch;
    std::unique_ptr<SteamPeer> m_peer;
    int m_chatStatus = 2;
    int m_distance = 1;
    // Complete until the first refresh, so that a stray completion requests nothing.
    int m_listState = List_Complete;
};
