/*
 * Wraps the Steamworks client interfaces in plain functions that give a neutral answer while the
 * library is not started. Startup initialises the library and caches its interface pointers;
 * Shutdown ends it and clears them. Nearly all wrappers fetch their pointer through Interface,
 * which checks the started flag, so callers need no check of their own. The overlay wrapper lives
 * between the two calls and passes overlay changes to the window code. The text conversions depend
 * on none of this state.
 */
#include "Source/Engine/Network/NetworkFuncs.h"

#include "Source/Platform/WindowManage.h"

#include "Source/Util/StringUtil.h"

// The overlay state last reported by Steam; false until the first report.
bool g_steamOverlayActive = false;

// Binding the callback object registers the handler with Steam, which is why Startup creates the
// wrapper only after the library has started.
SteamCallbackWrapper::SteamCallbackWrapper() : m_overlayCallback(this, &SteamCallbackWrapper::OnGameOverlayCallback) {}

void SteamCallbackWrapper::OnGameOverlayCallback(GameOverlayActivated_t* overlay)
{
    g_steamOverlayActive = overlay->m_bActive != 0;
    // The system cursor stays visible while the overlay shows.
    WindowInterface::setOverlayActive(g_steamOverlayActive);
    // There may be no window yet; the overlay state above is set regardless.
    if (WindowInterface* window = WindowInterface::i())
        window->showMouse(g_steamOverlayActive);
}

namespace NetworkFuncs {

// The gate for the wrappers: while it is false Interface hides the cached pointers.
std::atomic<bool> GSteamworksInitialized{false};
// Holds the result of RequestCurrentStats, which tells whether the request was sent; the
// statistics themselves arrive later through a Steam callback.
std::atomic<bool> GSteamworksStatsReceived{false};
// This and the interface pointers below belong to Steam: they are cached and cleared here, never
// deleted.
std::atomic<ISteamUser*> pSteamUser{nullptr};
std::atomic<ISteamFriends*> pSteamFriends{nullptr};
std::atomic<ISteamUtils*> pSteamUtils{nullptr};
std::atomic<ISteamUserStats*> pSteamUserStats{nullptr};
std::atomic<ISteamScreenshots*> pSteamScreenshots{nullptr};
std::atomic<ISteamApps*> pSteamApps{nullptr};
std::atomic<ISteamMatchmaking*> pSteamMatchmaking{nullptr};
std::atomic<ISteamMatchmakingServers*> pSteamMatchmakingServers{nullptr};
std::atomic<ISteamNetworking*> pSteamNetworking{nullptr};
std::atomic<ISteamRemoteStorage*> pSteamRemoteStorage{nullptr};
// Owned here, unlike the interfaces: created by Startup and deleted by Shutdown.
SteamCallbackWrapper* pSteamCallbackWrapper = nullptr;

namespace {

// Size of the conversion buffers, counted in wchar_t one way and in char the other, so the same
// limit holds fewer non-ASCII characters as UTF-8.
constexpr uint32_t kTextUnits = 1024;

// The interface when the library is started and has it; else null.
template <class I>
I* Interface(const std::atomic<I*>& cached)
{
    // The relaxed loads do not order the flag against the pointer. During a start another thread
    // may see the flag set and the pointer still null; it then gets null, which the wrappers
    // handle like a library that is not started.
    return GSteamworksInitialized.load(std::memory_order_relaxed) ? cached.load(std::memory_order_relaxed) : nullptr;
}

}  // namespace

bool Startup()
{
    // The flag has to be set before the end of this function, where Interface is used to reach the
    // utilities.
    GSteamworksInitialized = SteamAPI_Init();
    if (GSteamworksInitialized) {
        pSteamUser = SteamUser();
        pSteamFriends = SteamFriends();
        pSteamUtils = SteamUtils();
        pSteamUserStats = SteamUserStats();
        // Asked for at once, since the statistics wrappers below depend on Steam having loaded the
        // user's values.
        if (ISteamUserStats* stats = pSteamUserStats.load())
            GSteamworksStatsReceived = stats->RequestCurrentStats();
        pSteamScreenshots = SteamScreenshots();
        pSteamApps = SteamApps();
        pSteamMatchmaking = SteamMatchmaking();
        pSteamMatchmakingServers = SteamMatchmakingServers();
        pSteamNetworking = SteamNetworking();
        pSteamRemoteStorage = SteamRemoteStorage();
        // One overlay callback: a second start keeps the first wrapper.
        if (pSteamCallbackWrapper == nullptr)
            pSteamCallbackWrapper = new SteamCallbackWrapper;
    }
    // Null after a failed start, so the position is then left alone.
    if (ISteamUtils* utils = Interface(pSteamUtils))
        utils->SetOverlayNotificationPosition(k_EPositionTopLeft);
    return GSteamworksInitialized;
}

bool Shutdown()
{
    // Without a successful start there is no library to end, and the rest merely resets state that
    // is already empty.
    if (GSteamworksInitialized)
        SteamAPI_Shutdown();
    delete pSteamCallbackWrapper;
    pSteamCallbackWrapper = nullptr;
    // The interfaces belong to the library that has just ended: a call through them after this
    // would reach a shut-down client, and a later start caches them anew.
    GSteamworksInitialized = false;
    // Cleared with the rest, so a later start has to request the statistics again.
    GSteamworksStatsReceived = false;
    pSteamUser = nullptr;
    pSteamFriends = nullptr;
    pSteamUtils = nullptr;
    pSteamUserStats = nullptr;
    pSteamScreenshots = nullptr;
    pSteamApps = nullptr;
    pSteamMatchmaking = nullptr;
    pSteamMatchmakingServers = nullptr;
    pSteamNetworking = nullptr;
    pSteamRemoteStorage = nullptr;
    return true;
}

bool IsSteamworksInitialized() { return GSteamworksInitialized; }

bool AreSteamworksStatsRecieved() { return GSteamworksStatsReceived; }

// Empty both when the library is not started and when Steam gives no language, so a caller needs
// its own default.
std::string GetCurrentGameLanguage()
{
    ISteamApps* apps = Interface(pSteamApps);
    const char* language = apps != nullptr ? apps->GetCurrentGameLanguage() : nullptr;
    return language != nullptr ? language : "";
}

// ---- Text --------------------------------------------------------------------------------------

std::wstring StringSteamToQV2(const char* text)
{
    wchar_t buffer[kTextUnits];
    // A failed conversion gives an empty string, which a caller cannot tell from an empty input.
    if (!UTF8ConvertToUnicode(text, buffer, kTextUnits))
        return std::wstring();
    return buffer;
}

// Goes through c_str, so the text ends at its first null character: "ab", a null and "cd" convert
// as "ab".
std::wstring StringSteamToQV2(const std::string& text) { return StringSteamToQV2(text.c_str()); }

std::string StringQV2ToSteam(const wchar_t* text)
{
    char buffer[kTextUnits];
    // The buffer counts bytes here, and one character can take up to four of them in UTF-8.
    if (!UTF8ConvertFromUnicode(text, buffer, kTextUnits))
        return std::string();
    return buffer;
}

// Also stops at the first null character.
std::string StringQV2Steam(const std::wstring& text) { return StringQV2ToSteam(text.c_str()); }

// ---- User and friends --------------------------------------------------------------------------

bool BLoggedOn()
{
    ISteamUser* user = Interface(pSteamUser);
    return user != nullptr && user->BLoggedOn();
}

// Gives 0 when not started, the value the network interface uses for no particular player.
uint64_t GetSteamID()
{
    ISteamUser* user = Interface(pSteamUser);
    return user != nullptr ? user->GetSteamID().ConvertToUint64() : 0;
}

bool GetAuthSessionTicket(void* ticket, uint32_t size, uint32_t& length)
{
    // Cleared first, so each false return leaves a length of 0.
    length = 0;
    ISteamUser* user = Interface(pSteamUser);
    if (user == nullptr || ticket == nullptr)
        return false;
    uint32_t got = 0;
    const HAuthTicket handle = user->GetAuthSessionTicket(ticket, static_cast<int>(size), &got);
    // A ticket counts only with a valid handle and a length that fits the buffer: with a size of
    // 1024, 240 bytes are accepted, while 0 or 1025 are refused.
    if (handle == 0 || got == 0 || got > size)
        return false;
    length = got;
    return true;
}

unsigned GetAppID()
{
    ISteamUtils* utils = Interface(pSteamUtils);
    return utils != nullptr ? utils->GetAppID() : 0;
}

// Null when not started, so check before building a string from it. The text belongs to Steam and
// must not be freed.
const char* GetPersonaName()
{
    ISteamFriends* friends = Interface(pSteamFriends);
    return friends != nullptr ? friends->GetPersonaName() : nullptr;
}

// Follows the same null and ownership rules as GetPersonaName.
const char* GetFriendPersonaName(CSteamID user)
{
    ISteamFriends* friends = Interface(pSteamFriends);
    return friends != nullptr ? friends->GetFriendPersonaName(user) : nullptr;
}

bool HasFriend(CSteamID user, int friendFlags)
{
    ISteamFriends* friends = Interface(pSteamFriends);
    return friends != nullptr && friends->HasFriend(user, friendFlags);
}

unsigned GetUserRestrictions()
{
    ISteamFriends* friends = Interface(pSteamFriends);
    // Unknown is distinct from no restrictions, so a library that is not started is not read as an
    // unrestricted user.
    return friends != nullptr ? friends->GetUserRestrictions() : static_cast<unsigned>(k_nUserRestrictionUnknown);
}

bool SetRichPresence(const char* key, const char* value)
{
    ISteamFriends* friends = Interface(pSteamFriends);
    return friends != nullptr && friends->SetRichPresence(key, value);
}

bool InviteUserToGame(CSteamID user, const char* connect)
{
    ISteamFriends* friends = Interface(pSteamFriends);
    return friends != nullptr && friends->InviteUserToGame(user, connect);
}

// ---- Statistics and screenshots ----------------------------------------------------------------

bool SetAchievement(const char* name)
{
    // Achievements and statistics set here change Steam's local copy; sending them to the server
    // takes a StoreStats call.
    ISteamUserStats* stats = Interface(pSteamUserStats);
    return stats != nullptr && stats->SetAchievement(name);
}

bool GetStat(const char* name, int* value)
{
    ISteamUserStats* stats = Interface(pSteamUserStats);
    // On false because nothing is started the caller's value is not written, so set it beforehand
    // if it is read regardless.
    return stats != nullptr && stats->GetStat(name, value);
}

bool SetStat(const char* name, int value)
{
    ISteamUserStats* stats = Interface(pSteamUserStats);
    return stats != nullptr && stats->SetStat(name, value);
}

// The pixels are 24-bit RGB and the size is in bytes: 1920 by 1080 needs 1920 * 1080 * 3 =
// 6220800. The returned handle is what SetLocation takes.
unsigned WriteScreenshot(void* rgb, unsigned size, int width, int height)
{
    ISteamScreenshots* screenshots = Interface(pSteamScreenshots);
    return screenshots != nullptr ? screenshots->WriteScreenshot(rgb, size, width, height) : INVALID_SCREENSHOT_HANDLE;
}

bool SetLocation(unsigned screenshot, const char* location)
{
    ISteamScreenshots* screenshots = Interface(pSteamScreenshots);
    return screenshots != nullptr && screenshots->SetLocation(screenshot, location);
}

// While hooked, Steam leaves the capture to the game and tells it through a callback that a
// screenshot was asked for.
void HookScreenshots(bool hook)
{
    if (ISteamScreenshots* screenshots = Interface(pSteamScreenshots))
        screenshots->HookScreenshots(hook);
}

// ---- Matchmaking -------------------------------------------------------------------------------

SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers)
{
    // The returned handle only identifies the request; the lobby's id comes later in the call's
    // result. The invalid handle means that no request was made and no result will follow.
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr ? matchmaking->CreateLobby(type, maxMembers) : k_uAPICallInvalid;
}

// Asynchronous like CreateLobby: a valid handle does not yet mean that the lobby was entered.
SteamAPICall_t JoinLobby(CSteamID lobby)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr ? matchmaking->JoinLobby(lobby) : k_uAPICallInvalid;
}

void LeaveLobby(CSteamID lobby)
{
    // This function asks Steam for the interface directly instead of using the cached pointer, so
    // it tests the flag itself.
    if (!GSteamworksInitialized)
        return;
    if (ISteamMatchmaking* matchmaking = SteamMatchmaking())
        matchmaking->LeaveLobby(lobby);
}

void SetLobbyGameServer(CSteamID lobby, unsigned ip, unsigned short port, CSteamID server)
{
    if (ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking))
        matchmaking->SetLobbyGameServer(lobby, ip, port, server);
}

// This and the two filters below apply to the next RequestLobbyList and are cleared by it, so they
// have to be set again before each search.
void AddRequestLobbyListResultCountFilter(int maxResults)
{
    if (ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking))
        matchmaking->AddRequestLobbyListResultCountFilter(maxResults);
}

void AddRequestLobbyListStringFilter(const char* key, const char* value, ELobbyComparison comparison)
{
    if (ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking))
        matchmaking->AddRequestLobbyListStringFilter(key, value, comparison);
}

void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter filter)
{
    if (ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking))
        matchmaking->AddRequestLobbyListDistanceFilter(filter);
}

// The call's result carries the number of lobbies found; GetLobbyByIndex then takes 0 up to that
// number less one.
SteamAPICall_t RequestLobbyList()
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr ? matchmaking->RequestLobbyList() : k_uAPICallInvalid;
}

// True says only that the request was sent; the data can be read once Steam reports the update.
bool RequestLobbyData(CSteamID lobby)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr && matchmaking->RequestLobbyData(lobby);
}

CSteamID GetLobbyByIndex(int index)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    // A default CSteamID is not valid, so callers can test the result with IsValid.
    return matchmaking != nullptr ? matchmaking->GetLobbyByIndex(index) : CSteamID();
}

const char* GetLobbyData(CSteamID lobby, const char* key)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    // Null means not started; for a key that is not set Steam itself returns an empty string.
    return matchmaking != nullptr ? matchmaking->GetLobbyData(lobby, key) : nullptr;
}

// Steam accepts this from the lobby's owner only; other members get false.
bool SetLobbyData(CSteamID lobby, const char* key, const char* value)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr && matchmaking->SetLobbyData(lobby, key, value);
}

bool SendLobbyChatMsg(CSteamID lobby, const void* data, int size)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr && matchmaking->SendLobbyChatMsg(lobby, data, size);
}

// The chat id comes from the lobby chat callback. The result is the number of bytes copied; when
// not started it is 0 and none of the outputs is written.
int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data, int size, EChatEntryType* type)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr ? matchmaking->GetLobbyChatEntry(lobby, chatId, user, data, size, type) : 0;
}

int GetNumLobbyMembers(CSteamID lobby)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr ? matchmaking->GetNumLobbyMembers(lobby) : 0;
}

void SetLobbyMemberLimit(CSteamID lobby, int limit)
{
    if (ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking))
        matchmaking->SetLobbyMemberLimit(lobby, limit);
}

int GetLobbyMemberLimit(CSteamID lobby)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    // 0 is ambiguous: Steam also returns it for a lobby without a limit.
    return matchmaking != nullptr ? matchmaking->GetLobbyMemberLimit(lobby) : 0;
}

// Indexes run from 0 to GetNumLobbyMembers less one, so ask for the count first.
CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr ? matchmaking->GetLobbyMemberByIndex(lobby, index) : CSteamID();
}

const char* GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key)
{
    ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking);
    return matchmaking != nullptr ? matchmaking->GetLobbyMemberData(lobby, member, key) : nullptr;
}

// Sets the local user's own data; there is no member parameter because Steam lets nobody write
// another member's.
void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value)
{
    if (ISteamMatchmaking* matchmaking = Interface(pSteamMatchmaking))
        matchmaking->SetLobbyMemberData(lobby, key, value);
}

// ---- Peer-to-peer ------------------------------------------------------------------------------

bool SendP2PPacket(CSteamID remote, const void* data, unsigned size, EP2PSend type)
{
    ISteamNetworking* networking = Interface(pSteamNetworking);
    // Sends on channel 0 always, so the receiver has to poll and read channel 0.
    return networking != nullptr && networking->SendP2PPacket(remote, data, size, type, 0);
}

// On true the size is that of the next packet on this channel, which lets the caller make its
// buffer large enough before ReadP2PPacket.
bool IsP2PPacketAvailable(unsigned* size, int channel)
{
    ISteamNetworking* networking = Interface(pSteamNetworking);
    return networking != nullptr && networking->IsP2PPacketAvailable(size, channel);
}

// Takes one packet off the channel. Steam cuts a packet that is larger than the buffer, and the
// rest of it is lost.
bool ReadP2PPacket(void* data, unsigned size, unsigned* received, CSteamID* remote, int channel)
{
    ISteamNetworking* networking = Interface(pSteamNetworking);
    return networking != nullptr && networking->ReadP2PPacket(data, size, received, remote, channel);
}

// Answers a peer's session request; packets from a new peer are not delivered until it is accepted
// or sent something.
bool AcceptP2PSessionWithUser(CSteamID remote)
{
    ISteamNetworking* networking = Interface(pSteamNetworking);
    return networking != nullptr && networking->AcceptP2PSessionWithUser(remote);
}

bool CloseP2PSessionWithUser(CSteamID remote)
{
    ISteamNetworking* networking = Interface(pSteamNetworking);
    return networking != nullptr && networking->CloseP2PSessionWithUser(remote);
}

// False leaves the state unwritten when not started, so test the result before reading it.
bool GetP2PSessionState(CSteamID remote, P2PSessionState_t* state)
{
    ISteamNetworking* networking = Interface(pSteamNetworking);
    return networking != nullptr && networking->GetP2PSessionState(remote, state);
}

}  // namespace NetworkFuncs
