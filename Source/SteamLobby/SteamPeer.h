// The Steam-lobby back end of the multiplayer lobby: hosts the lobby of a game being set up and
// publishes its settings as lobby data, asks for the list of game lobbies (its dispatch turns the
// results into descriptions), keeps the members of the lobbies it sees, finds or creates a
// front-end chat room and joins it, sends and receives lobby chat, and stores the local player's
// status in member data. The lobby screens' Steam back end owns one and receives its events
// through SteamEvent; the Steam session watches its game-lobby members (ISteamPeerUserObserver).
//
// Everything runs on the game thread: calls come from the lobby screens, callbacks and call
// results from the application's per-pass SteamAPI_RunCallbacks. Nothing is locked.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/SteamLobby/SteamLobbySessionDesc.h"

// Told of member changes in game lobbies, with the member-state change bits.
class ISteamPeerUserObserver {
public:
    virtual ~ISteamPeerUserObserver() = default;
    virtual void OnGameSetupUserChanged(unsigned long long user, unsigned int change) = 0;
};

// The events of the lobby peer (the lobby screens' back end implements them).
class SteamEvent {
public:
    virtual ~SteamEvent() = default;
    // A game-lobby list result held no listable lobby.
    virtual void OnClearServerList() = 0;
    virtual void OnServerAdded(unsigned long long lobby) = 0;
    virtual void OnServerListFinished() = 0;
    virtual void OnServerUpdated(unsigned long long lobby) = 0;
    virtual void OnChatRoomAdded(unsigned long long lobby) = 0;
    // A chat room entered or created ("$4995", not hosted), or this peer's game lobby created
    // ("$4996", hosted).
    virtual void OnChatRoomConnected(unsigned long long lobby, const char* name, bool hosted) = 0;
    virtual void OnChatRoomUserChanged(unsigned long long lobby, unsigned long long user, unsigned int change) = 0;
    virtual void OnLobbyDataUpdated(unsigned long long lobby, unsigned long long member, const wchar_t* memberName) = 0;
    virtual void OnChat(SteamLobbyChatType type, unsigned long long lobby, unsigned long long user, const char* userName,
                        const char* text, bool chatRoom) = 0;
    virtual void OnLobbyEntryReturned(unsigned long long lobby) = 0;
    virtual void OnLobbyMemberJoined(unsigned long long lobby, unsigned long long user) = 0;
    virtual void OnLobbyMemberLeft(unsigned long long lobby, unsigned long long user) = 0;
};

// The current match's name: 32 hex digits and a terminator.
extern char g_hostGUIDString[33];
// A fresh GUID as 32 upper-case hex digits.
void CreateHostGUIDString();
const char* GetMultiplayerMatchGUID();

class SteamPeer {
public:
    class Dispatch;

    // The base name of front-end chat rooms and the name a hosted game lobby is reported under.
    static const char* const s_baseChatRoomName;
    static const char* const s_baseMatchRoomName;

    // Registers the callbacks and starts the Steam wrapper.
    SteamPeer();
    ~SteamPeer();
    SteamPeer(const SteamPeer&) = delete;
    SteamPeer& operator=(const SteamPeer&) = delete;

    // Leaves the chat room and the game lobby.
    void Release();
    // Stores the event sink; true.
    bool Initialize(const char* gameName, const char* version, SteamEvent* events);
    void AddArchiveHash(const char* hash);
    void AddArchiveName(const char* name);
    void SetArchiveMods(const std::vector<std::string>& mods);

    // Keeps the settings and asks for a public lobby of 8 (once while a creation is pending).
    void SessionHost(const SteamLobbySessionDesc& settings);
    void SessionChangeSettings(const SteamLobbySessionDesc& settings);
    void SessionCancel();
    // Lists the lobbies of this build type: mode 0 chat rooms only, 1 game lobbies only, else
    // both; a distance of 0 or more filters by it.
    void SessionGetList(int distance, int mode);
    bool SessionGetDesc(unsigned long long lobby, SteamLobbySessionDesc& desc) const;
    bool SessionUpdate(unsigned long long lobby) const;
    void SessionJoin(const char*) {}
    void SessionGetListStop() {}
    void SessionStart() {}
    void PlayerSetPlaying(bool) {}

    void PlayerUpdateList(unsigned long long lobby);
    void PlayerGetList(std::vector<std::string>& names) const;
    const char* PlayerGetName() const;
    bool PlayerGetDesc(const char* name, SteamLobbyPlayerDesc& desc) const;
    int PlayerGetStatus();
    void PlayerSetStatus(unsigned int status, bool alsoGameLobby);

    void ChatCreate(const char* name);
    void ChatConnect(unsigned long long lobby, const char* name);
    void ChatDisconnect();
    bool ChatMessage(unsigned long long lobby, std::string& text);

    unsigned long long GetLobbyID() const { return m_gameLobby; }
    void SetLobbyID(unsigned long long lobby) { m_gameLobby = lobby; }
    unsigned long long GetChatLobbyID() const { return m_chatLobby; }
    int GetListMode() const { return m_listMode; }
    SteamEvent* GetEvents() const { return m_events; }
    // The chat rooms by name: lobby id and member count.
    const std::map<std::string, std::pair<uint64_t, int>>& GetChatRooms() const { return m_chatRooms; }

    void AddUserObserver(ISteamPeerUserObserver* observer);
    void RemoveUserObserver(ISteamPeerUserObserver* observer);

    // What the build writes as "build_type" and lists by; the chat rooms' "lobby_type".
    static const char* BuildType();
    static const char* ChatLobbyType();
    // "Chat" or "DevChat".
    static bool IsChatType(const char* lobbyType);

private:
    friend class Dispatch;

    void OnLobbyCreated(LobbyCreated_t* result, bool ioFailure);
    void OnLobbyEntered(LobbyEnter_t* result, bool ioFailure);
    void OnChatRoomCreated(LobbyCreated_t* result, bool ioFailure);
    void OnLobbyChatMsg(LobbyChatMsg_t* message);
    void OnLobbyDataUpdate(LobbyDataUpdate_t* update);
    void OnLobbyChatUpdate(LobbyChatUpdate_t* update);
    // A list result with chat rooms in it (the dispatch hands it on).
    void OnChatRoomList(const LobbyMatchList_t* result);
    void JoinChatRoom(uint64_t lobby);
    // Writes a lobby data key of the hosted lobby from the hosted settings.
    void PublishSetting(const char* key);

    CCallResult<SteamPeer, LobbyCreated_t> m_lobbyCreatedResult;
    CCallResult<SteamPeer, LobbyEnter_t> m_lobbyEnteredResult;
    CCallResult<SteamPeer, LobbyCreated_t> m_chatRoomCreatedResult;
    CCallback<SteamPeer, LobbyChatMsg_t> m_chatMsgCallback;
    CCallback<SteamPeer, LobbyDataUpdate_t> m_dataUpdateCallback;
    CCallback<SteamPeer, LobbyChatUpdate_t> m_chatUpdateCallback;
    Dispatch* m_dispatch;
    SteamLobbySessionDesc* m_hosted;
    int m_listMode = 1;
    uint64_t m_gameLobby = 0;
    uint64_t m_chatLobby = 0;
    std::string m_chatRoomName;
    std::map<std::string, std::pair<uint64_t, int>> m_chatRooms;
    std::vector<ISteamPeerUserObserver*> m_observers;
    SteamEvent* m_events = nullptr;
};

// The browsing half of the lobby peer: list results and lobby data updates become descriptions
// of game lobbies for the lobby screens, each marked compatible or not by the host's archive
// digests; the members of the lobbies seen; the archive lists a hosted lobby publishes.
class SteamPeer::Dispatch {
public:
    explicit Dispatch(SteamPeer* peer);

    void AddArchiveHash(const char* hash) { m_archiveHashes.emplace_back(hash != nullptr ? hash : ""); }
    void AddArchiveName(const char* name) { m_archiveNames.emplace_back(name != nullptr ? name : ""); }
    void SetMods(const std::vector<std::string>& mods) { m_mods = mods; }
    const std::vector<std::string>& GetArchiveHashes() const { return m_archiveHashes; }
    const std::vector<std::string>& GetArchiveNames() const { return m_archiveNames; }
    const std::vector<std::string>& GetMods() const { return m_mods; }

    void OnLobbyMatchListCallback(LobbyMatchList_t* result);
    void OnLobbyDataUpdatedCallback(LobbyDataUpdate_t* update);
    void OnPlayerJoined(CSteamID lobby, CSteamID user, bool);
    void OnPlayerLeft(CSteamID lobby, CSteamID user);
    // Whether the lobby's host uses the same archives (its "hash%d" values against the local
    // ones, in any order).
    bool CompareLobbyHashs(CSteamID lobby);

    const std::map<uint64_t, SteamLobbySessionDesc>& GetListedLobbies() const { return m_listed; }
    const std::map<std::string, SteamLobbyPlayerDesc>& GetMembers() const { return m_members; }
    const std::string& GetChatName() const { return m_chatName; }
    void SetChatName(const char* name) { m_chatName = name != nullptr ? name : ""; }

private:
    CCallback<Dispatch, LobbyMatchList_t> m_matchListCallback;
    CCallback<Dispatch, LobbyDataUpdate_t> m_dataUpdateCallback;
    SteamPeer* m_peer;
    std::vector<std::string> m_archiveHashes;
    std::vector<std::string> m_archiveNames;
    std::vector<std::string> m_mods;
    // Sets "version" to the localised text of whether the lobby's host has this installation's
    // archives; left out when the text cannot be had.
    void SetVersion(SteamLobbySessionDesc& desc, CSteamID lobby);

    std::map<uint64_t, SteamLobbySessionDesc> m_listed;
    // The lobbies the last list found before their data was there.
    std::set<uint64_t> m_awaited;
    std::map<std::string, SteamLobbyPlayerDesc> m_members;
    std::string m_chatName;
};

// Sets a lobby's description from its lobby data ("name" given), the host GUID buffer taking its
// "guid".
void HELP_SteamIDToDesc(SteamLobbySessionDesc& desc, CSteamID lobby, const char* name);
