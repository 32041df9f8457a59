// The legacy lobby peer: hosts a public lobby that advertises a game set up over the legacy
// session ("url" and "port" say where to join it), publishes the game's settings as lobby data,
// lists the game's public lobbies and passes on the hosted lobby's chat. It joins no lobby, keeps
// no members, compares no archive digests and has no chat rooms: the game itself never travels
// over Steam in this edition.
//
// The peer asks the Steam library for matchmaking and friends itself, and does nothing through an
// interface the library does not give (Steam off). Everything runs on the game thread: calls from
// the lobby screens, callbacks and call results from SteamAPI_RunCallbacks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/Platform/Timer.h"
#include "Source/SteamLobby/SteamLobbySessionDesc.h"

// The events of the lobby peer (the lobby screens' back end implements them).
class SteamEvent {
public:
    virtual ~SteamEvent() = default;
    virtual void OnServerAdded(unsigned long long lobby) = 0;
    virtual void OnServerUpdated(unsigned long long lobby) = 0;
    virtual void OnChat(SteamLobbyChatType type, const char* name, const char* text) = 0;
};

class SteamPeer {
public:
    class Dispatch;

    SteamPeer();
    // Leaves the lobby (as Release).
    ~SteamPeer();
    SteamPeer(const SteamPeer&) = delete;
    SteamPeer& operator=(const SteamPeer&) = delete;

    // Stores the event receiver; true.
    bool Initialize(const char* gameName, const char* version, SteamEvent* events);
    // Leaves the lobby and clears the active flag.
    void Release();

    // Keeps the settings and asks for a public lobby of 4 (once while a creation is pending).
    void SessionHost(const SteamLobbySessionDesc& settings);
    // Keeps the settings, republishes them (not "url" or "port") and opens the session.
    void SessionChangeSettings(const SteamLobbySessionDesc& settings);
    // Leaves the lobby and closes the session; the lobby id stays.
    void SessionCancel();
    void SessionStart() { m_session->open = false; }
    void PlayerSetPlaying(bool) { m_session->open = false; }
    void SessionJoin(const char*) {}
    void SessionGetListStop() {}
    void PlayerUpdateList() {}
    // Asks for the game's lobbies, without filters.
    void SessionGetList();
    bool SessionGetDesc(unsigned long long lobby, SteamLobbySessionDesc& desc) const;
    bool SessionUpdate(unsigned long long lobby) const;

    // The members (none in this edition).
    void PlayerGetList(std::vector<std::string>& names) const;
    const char* PlayerGetName() const;
    bool PlayerGetDesc(const char* name, SteamLobbyPlayerDesc& desc) const;

    // Stores the local player's name.
    void ChatConnect(const char* name);
    void ChatDisconnect() {}

    unsigned long long GetLobbyID() const { return m_lobby; }
    bool IsActive() const { return m_session->active; }
    bool IsOpen() const { return m_session->open; }
    const SteamLobbySessionDesc& GetHostedDesc() const { return m_session->desc; }
    const Dispatch& GetDispatch() const { return *m_dispatch; }

private:
    friend class Dispatch;

    // The hosted session: its settings, the time since the peer was made, whether it is active
    // and whether it is open to players.
    struct Session {
        SteamLobbySessionDesc desc;
        Timer timer{Timer::Seconds};
        bool active = false;
        bool open = false;
    };

    void OnLobbyCreated(LobbyCreated_t* result, bool ioFailure);
    void OnLobbyEntered(LobbyEnter_t*, bool) {}
    void OnLobbyChatMsg(LobbyChatMsg_t* message);
    void OnLobbyDataUpdate(LobbyDataUpdate_t*) {}
    // Writes a lobby data key of the created lobby from the hosted settings ("" when not set).
    void Publish(const char* key);
    void LeaveLobby();

    CCallResult<SteamPeer, LobbyCreated_t> m_lobbyCreatedResult;
    CCallResult<SteamPeer, LobbyEnter_t> m_lobbyEnteredResult;
    CCallback<SteamPeer, LobbyChatMsg_t> m_chatMsgCallback;
    CCallback<SteamPeer, LobbyDataUpdate_t> m_dataUpdateCallback;
    Dispatch* m_dispatch;
    Session* m_session;
    uint64_t m_lobby = 0;
    // Room for a server-list manager, which this edition never makes.
    void* m_serverList = nullptr;
};

// The browsing half: list results and lobby data updates become descriptions of the listed lobbies
// for the lobby screens.
class SteamPeer::Dispatch {
public:
    explicit Dispatch(SteamPeer* peer);

    void OnLobbyMatchListCallback(LobbyMatchList_t* result);
    void OnLobbyDataUpdatedCallback(LobbyDataUpdate_t* update);

    SteamEvent* GetEvents() const { return m_events; }
    void SetEvents(SteamEvent* events) { m_events = events; }
    const std::map<uint64_t, SteamLobbySessionDesc>& GetListedLobbies() const { return m_listed; }
    const std::map<std::string, SteamLobbyPlayerDesc>& GetMembers() const { return m_members; }
    const std::string& GetChatName() const { return m_chatName; }
    void SetChatName(const char* name) { m_chatName = name != nullptr ? name : ""; }

private:
    CCallback<Dispatch, LobbyMatchList_t> m_matchListCallback;
    CCallback<Dispatch, LobbyDataUpdate_t> m_dataUpdateCallback;
    SteamPeer* m_peer;
    SteamEvent* m_events = nullptr;
    std::map<uint64_t, SteamLobbySessionDesc> m_listed;
    std::map<std::string, SteamLobbyPlayerDesc> m_members;
    std::string m_chatName;
};

// Sets a listed lobby's description from its lobby data, "name" given: the text keys as text,
// "numplayers" and "maxplayers" as numbers, "id" the lobby id.
void HELP_SteamIDToDesc(SteamLobbySessionDesc& desc, CSteamID lobby, const char* name);
