// The game's one door to the Steam client library: start-up and shut-down, the signed-in user and
// friends, lobbies and lobby data, lobby chat, peer-to-peer packets, statistics and achievements,
// screenshots and the overlay. Every function first checks that the library was started and that
// the interface it needs exists, and otherwise answers a neutral value (0, null, false, nothing;
// chat restrictions 1) instead of calling it: callers test for it.
//
// Threads: Startup and Shutdown run on the game thread and are the only writers of the module
// values. The peer-to-peer functions are also called from the Steam session's receive thread;
// they only read the cached networking interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Compat/Steam/steam_api.h"

// Receives the overlay callback.
class SteamCallbackWrapper {
public:
    SteamCallbackWrapper();
    void OnGameOverlayCallback(GameOverlayActivated_t* overlay);

private:
    CCallback<SteamCallbackWrapper, GameOverlayActivated_t, false> m_overlayCallback;
};

// True while the Steam overlay shows; the window management is told (the system cursor then stays
// visible).
extern bool g_steamOverlayActive;

namespace NetworkFuncs {

// The result of the library's start-up; false again after Shutdown.
extern std::atomic<bool> GSteamworksInitialized;
// Whether the request for the user's statistics went out at start-up; false again after Shutdown.
extern std::atomic<bool> GSteamworksStatsReceived;
// The interfaces, null until a start-up succeeds and again after Shutdown.
extern std::atomic<ISteamUser*> pSteamUser;
extern std::atomic<ISteamFriends*> pSteamFriends;
extern std::atomic<ISteamUtils*> pSteamUtils;
extern std::atomic<ISteamUserStats*> pSteamUserStats;
extern std::atomic<ISteamScreenshots*> pSteamScreenshots;
extern std::atomic<ISteamApps*> pSteamApps;
extern std::atomic<ISteamMatchmaking*> pSteamMatchmaking;
extern std::atomic<ISteamMatchmakingServers*> pSteamMatchmakingServers;
extern std::atomic<ISteamNetworking*> pSteamNetworking;
extern std::atomic<ISteamRemoteStorage*> pSteamRemoteStorage;
// Owned; registers the overlay callback.
extern SteamCallbackWrapper* pSteamCallbackWrapper;

// Starts the library, caches its interfaces, asks for the user's statistics and puts the
// library's pop-ups in the top-left corner; the result of the start. Again while started: the
// same steps (one overlay callback stays registered).
bool Startup();
// Shuts the library down when started, deletes the callback wrapper and forgets the start (the
// flags and the interfaces), so that nothing reaches the ended library; true.
bool Shutdown();
bool IsSteamworksInitialized();
bool AreSteamworksStatsRecieved();
// The game language name ("english", "french", ...); empty without the library.
std::string GetCurrentGameLanguage();

// UTF-8 to wide text and back through buffers of 1024 units: a text that does not fit (1024
// characters or more) gives an empty result.
std::wstring StringSteamToQV2(const char* text);
std::wstring StringSteamToQV2(const std::string& text);
std::string StringQV2ToSteam(const wchar_t* text);
std::string StringQV2Steam(const std::wstring& text);

bool BLoggedOn();
uint64_t GetSteamID();
// The signed-in user's authentication session ticket into `ticket` (at most `size` bytes) and its
// length; false without the library or a ticket.
bool GetAuthSessionTicket(void* ticket, uint32_t size, uint32_t& length);
unsigned GetAppID();
const char* GetPersonaName();
const char* GetFriendPersonaName(CSteamID user);
bool HasFriend(CSteamID user, int friendFlags);
unsigned GetUserRestrictions();
bool SetRichPresence(const char* key, const char* value);
bool InviteUserToGame(CSteamID user, const char* connect);

bool SetAchievement(const char* name);
bool GetStat(const char* name, int* value);
bool SetStat(const char* name, int value);

unsigned WriteScreenshot(void* rgb, unsigned size, int width, int height);
bool SetLocation(unsigned screenshot, const char* location);
void HookScreenshots(bool hook);

SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers);
SteamAPICall_t JoinLobby(CSteamID lobby);
// Fetches the matchmaking interface afresh from the library.
void LeaveLobby(CSteamID lobby);
void SetLobbyGameServer(CSteamID lobby, unsigned ip, unsigned short port, CSteamID server);
void AddRequestLobbyListResultCountFilter(int maxResults);
void AddRequestLobbyListStringFilter(const char* key, const char* value, ELobbyComparison comparison);
void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter filter);
SteamAPICall_t RequestLobbyList();
bool RequestLobbyData(CSteamID lobby);
CSteamID GetLobbyByIndex(int index);
const char* GetLobbyData(CSteamID lobby, const char* key);
bool SetLobbyData(CSteamID lobby, const char* key, const char* value);
bool SendLobbyChatMsg(CSteamID lobby, const void* data, int size);
int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data, int size, EChatEntryType* type);
int GetNumLobbyMembers(CSteamID lobby);
void SetLobbyMemberLimit(CSteamID lobby, int limit);
int GetLobbyMemberLimit(CSteamID lobby);
CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index);
const char* GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key);
void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value);

// Channel 0.
bool SendP2PPacket(CSteamID remote, const void* data, unsigned size, EP2PSend type);
bool IsP2PPacketAvailable(unsigned* size, int channel);
bool ReadP2PPacket(void* data, unsigned size, unsigned* received, CSteamID* remote, int channel);
bool AcceptP2PSessionWithUser(CSteamID remote);
bool CloseP2PSessionWithUser(CSteamID remote);
bool GetP2PSessionState(CSteamID remote, P2PSessionState_t* state);

}  // namespace NetworkFuncs
