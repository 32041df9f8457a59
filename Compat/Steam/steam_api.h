// Stand-in for the Steam client library: the process-wide calls, the callback templates, the
// interfaces and the callback records that the game uses, with their ids, values and fields.
//
// Every interface method goes to one back-end (Compat/Steam/SteamBackend.h): the Null back-end
// (Steam off: SteamAPI_Init fails and every method answers a neutral value) unless the
// environment names a loopback broker (QV_STEAM_BROKER), in which case the loopback back-end
// serves ids, lobbies and peer-to-peer packets through a broker on 127.0.0.1.
//
// Threads: SteamAPI_Init, SteamAPI_Shutdown, SteamAPI_RunCallbacks and the callback
// registrations belong to the game thread; callbacks and call results are delivered on the
// thread that runs SteamAPI_RunCallbacks. The networking methods may also be called from other
// threads (the session's receive thread).
#pragma once

#include <cstdint>

// ---- Ids ---------------------------------------------------------------------------------------

enum EUniverse { k_EUniverseInvalid = 0, k_EUniversePublic = 1, k_EUniverseBeta = 2, k_EUniverseInternal = 3, k_EUniverseDev = 4 };

enum EAccountType {
    k_EAccountTypeInvalid = 0,
    k_EAccountTypeIndividual = 1,
    k_EAccountTypeMultiseat = 2,
    k_EAccountTypeGameServer = 3,
    k_EAccountTypeAnonGameServer = 4,
    k_EAccountTypePending = 5,
    k_EAccountTypeContentServer = 6,
    k_EAccountTypeClan = 7,
    k_EAccountTypeChat = 8,
    k_EAccountTypeConsoleUser = 9,
    k_EAccountTypeAnonUser = 10,
};

// A 64-bit Steam id (a user, a lobby): account number in bits 0-31, instance in bits 32-51,
// account type in bits 52-55, universe in bits 56-63. 0 means none.
class CSteamID {
public:
    CSteamID() = default;
    explicit CSteamID(uint64_t id) : m_id(id) {}
    CSteamID(uint32_t account, uint32_t instance, EAccountType type, EUniverse universe)
        : m_id(uint64_t(account) | uint64_t(instance & 0xFFFFF) << 32 | uint64_t(type & 0xF) << 52 | uint64_t(universe & 0xFF) << 56)
    {
    }

    uint64_t ConvertToUint64() const { return m_id; }
    uint32_t GetAccountID() const { return static_cast<uint32_t>(m_id); }
    uint32_t GetUnAccountInstance() const { return static_cast<uint32_t>(m_id >> 32) & 0xFFFFF; }
    EAccountType GetEAccountType() const { return static_cast<EAccountType>((m_id >> 52) & 0xF); }
    EUniverse GetEUniverse() const { return static_cast<EUniverse>(m_id >> 56); }

    // Universe 1 to 4 and account type 1 to 10; an individual has an account number and an
    // instance of at most 4; a game server an account number; a clan an account number and
    // instance 0.
    bool IsValid() const
    {
        const uint32_t universe = GetEUniverse();
        const uint32_t type = GetEAccountType();
        if (universe < k_EUniversePublic || universe > k_EUniverseDev)
            return false;
        if (type < k_EAccountTypeIndividual || type > k_EAccountTypeAnonUser)
            return false;
        if (type == k_EAccountTypeIndividual)
            return GetAccountID() != 0 && GetUnAccountInstance() <= 4;
        if (type == k_EAccountTypeGameServer)
            return GetAccountID() != 0;
        if (type == k_EAccountTypeClan)
            return GetAccountID() != 0 && GetUnAccountInstance() == 0;
        return true;
    }

    bool operator==(const CSteamID& other) const { return m_id == other.m_id; }
    bool operator!=(const CSteamID& other) const { return m_id != other.m_id; }
    bool operator<(const CSteamID& other) const { return m_id < other.m_id; }

private:
    uint64_t m_id = 0;
};

typedef uint64_t SteamAPICall_t;
constexpr SteamAPICall_t k_uAPICallInvalid = 0;
typedef uint32_t AppId_t;
typedef uint32_t HAuthTicket;
constexpr HAuthTicket k_HAuthTicketInvalid = 0;
typedef uint32_t ScreenshotHandle;
constexpr ScreenshotHandle INVALID_SCREENSHOT_HANDLE = 0;

// ---- Values ------------------------------------------------------------------------------------

enum EResult { k_EResultNone = 0, k_EResultOK = 1, k_EResultFail = 2, k_EResultNoConnection = 3, k_EResultLimitExceeded = 25 };

enum ELobbyType { k_ELobbyTypePrivate = 0, k_ELobbyTypeFriendsOnly = 1, k_ELobbyTypePublic = 2, k_ELobbyTypeInvisible = 3 };

enum ELobbyComparison {
    k_ELobbyComparisonEqualToOrLessThan = -2,
    k_ELobbyComparisonLessThan = -1,
    k_ELobbyComparisonEqual = 0,
    k_ELobbyComparisonGreaterThan = 1,
    k_ELobbyComparisonEqualToOrGreaterThan = 2,
    k_ELobbyComparisonNotEqual = 3,
};

enum ELobbyDistanceFilter {
    k_ELobbyDistanceFilterClose = 0,
    k_ELobbyDistanceFilterDefault = 1,
    k_ELobbyDistanceFilterFar = 2,
    k_ELobbyDistanceFilterWorldwide = 3,
};

enum EChatEntryType { k_EChatEntryTypeInvalid = 0, k_EChatEntryTypeChatMsg = 1 };

// The member-state change bits of a lobby member change.
enum EChatMemberStateChange {
    k_EChatMemberStateChangeEntered = 0x01,
    k_EChatMemberStateChangeLeft = 0x02,
    k_EChatMemberStateChangeDisconnected = 0x04,
    k_EChatMemberStateChangeKicked = 0x08,
    k_EChatMemberStateChangeBanned = 0x10,
};

enum EChatRoomEnterResponse {
    k_EChatRoomEnterResponseSuccess = 1,
    k_EChatRoomEnterResponseDoesntExist = 2,
    k_EChatRoomEnterResponseNotAllowed = 3,
    k_EChatRoomEnterResponseFull = 4,
    k_EChatRoomEnterResponseError = 5,
};

// How a peer-to-peer packet is sent. The loopback back-end sends every kind as one datagram:
// the reliable kinds are not made reliable (the session's links are).
enum EP2PSend {
    k_EP2PSendUnreliable = 0,
    k_EP2PSendUnreliableNoDelay = 1,
    k_EP2PSendReliable = 2,
    k_EP2PSendReliableWithBuffering = 3,
};

enum EP2PSessionError {
    k_EP2PSessionErrorNone = 0,
    k_EP2PSessionErrorNotRunningApp = 1,
    k_EP2PSessionErrorNoRightsToApp = 2,
    k_EP2PSessionErrorDestinationNotLoggedIn = 3,
    k_EP2PSessionErrorTimeout = 4,
};

enum ENotificationPosition {
    k_EPositionTopLeft = 0,
    k_EPositionTopRight = 1,
    k_EPositionBottomLeft = 2,
    k_EPositionBottomRight = 3,
};

// Chat restrictions of the user.
enum EUserRestriction {
    k_nUserRestrictionNone = 0,
    k_nUserRestrictionUnknown = 1,
    k_nUserRestrictionAnyChat = 2,
    k_nUserRestrictionVoiceChat = 4,
    k_nUserRestrictionGroupChat = 8,
    k_nUserRestrictionRating = 16,
    k_nUserRestrictionGameInvites = 32,
    k_nUserRestrictionTrading = 64,
};

// Relationship flags asked with HasFriend.
enum EFriendFlags {
    k_EFriendFlagNone = 0x00,
    k_EFriendFlagBlocked = 0x01,
    k_EFriendFlagImmediate = 0x04,
    k_EFriendFlagIgnored = 0x200,
};

enum EFailureType { k_EFailureFlushedCallbackQueue = 0, k_EFailurePipeFail = 1 };

struct P2PSessionState_t {
    uint8_t m_bConnectionActive = 0;
    uint8_t m_bConnecting = 0;
    uint8_t m_eP2PSessionError = 0;
    uint8_t m_bUsingRelay = 0;
    int32_t m_nBytesQueuedForSend = 0;
    int32_t m_nPacketsQueuedForSend = 0;
    // The remote address in host byte order (127.0.0.1 is 0x7F000001) and its port.
    uint32_t m_nRemoteIP = 0;
    uint16_t m_nRemotePort = 0;
};

// ---- Callback records --------------------------------------------------------------------------
// Each carries its callback id. Records with call results (LobbyCreated_t, LobbyEnter_t,
// LobbyMatchList_t) arrive both as the call result of their request and as a callback.

enum {
    k_iSteamUserCallbacks = 100,
    k_iSteamFriendsCallbacks = 300,
    k_iSteamMatchmakingCallbacks = 500,
    k_iSteamUtilsCallbacks = 700,
    k_iSteamNetworkingCallbacks = 1200,
    k_iSteamScreenshotsCallbacks = 2300,
};

struct SteamShutdown_t {
    static constexpr int k_iCallback = k_iSteamUtilsCallbacks + 4;
};

struct IPCFailure_t {
    static constexpr int k_iCallback = k_iSteamUtilsCallbacks + 17;
    uint8_t m_eFailureType = 0;
};

struct PersonaStateChange_t {
    static constexpr int k_iCallback = k_iSteamFriendsCallbacks + 4;
    uint64_t m_ulSteamID = 0;
    int32_t m_nChangeFlags = 0;
};

struct GameOverlayActivated_t {
    static constexpr int k_iCallback = k_iSteamFriendsCallbacks + 31;
    uint8_t m_bActive = 0;
};

struct GameLobbyJoinRequested_t {
    static constexpr int k_iCallback = k_iSteamFriendsCallbacks + 33;
    CSteamID m_steamIDLobby;
    CSteamID m_steamIDFriend;
};

struct LobbyEnter_t {
    static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 4;
    uint64_t m_ulSteamIDLobby = 0;
    uint32_t m_rgfChatPermissions = 0;
    bool m_bLocked = false;
    // EChatRoomEnterResponse.
    uint32_t m_EChatRoomEnterResponse = 0;
};

struct LobbyDataUpdate_t {
    static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 5;
    uint64_t m_ulSteamIDLobby = 0;
    // The lobby itself for lobby data, else the member whose member data changed.
    uint64_t m_ulSteamIDMember = 0;
    uint8_t m_bSuccess = 0;
};

struct LobbyChatUpdate_t {
    static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 6;
    uint64_t m_ulSteamIDLobby = 0;
    uint64_t m_ulSteamIDUserChanged = 0;
    uint64_t m_ulSteamIDMakingChange = 0;
    // EChatMemberStateChange bits.
    uint32_t m_rgfChatMemberStateChange = 0;
};

struct LobbyChatMsg_t {
    static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 7;
    uint64_t m_ulSteamIDLobby = 0;
    uint64_t m_ulSteamIDUser = 0;
    uint8_t m_eChatEntryType = 0;
    uint32_t m_iChatID = 0;
};

struct LobbyMatchList_t {
    static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 10;
    uint32_t m_nLobbiesMatching = 0;
};

struct LobbyCreated_t {
    static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 13;
    // EResult: k_EResultOK on success.
    int32_t m_eResult = 0;
    uint64_t m_ulSteamIDLobby = 0;
};

struct P2PSessionRequest_t {
    static constexpr int k_iCallback = k_iSteamNetworkingCallbacks + 2;
    CSteamID m_steamIDRemote;
};

struct P2PSessionConnectFail_t {
    static constexpr int k_iCallback = k_iSteamNetworkingCallbacks + 3;
    CSteamID m_steamIDRemote;
    // EP2PSessionError.
    uint8_t m_eP2PSessionError = 0;
};

struct ScreenshotRequested_t {
    static constexpr int k_iCallback = k_iSteamScreenshotsCallbacks + 2;
};

// ---- Interfaces --------------------------------------------------------------------------------

class ISteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual CSteamID GetSteamID() = 0;
    // Writes a ticket of at most maxTicket bytes; its length goes to *ticketLength.
    virtual HAuthTicket GetAuthSessionTicket(void* ticket, int maxTicket, uint32_t* ticketLength) = 0;
    virtual void CancelAuthTicket(HAuthTicket ticket) = 0;

protected:
    ~ISteamUser() = default;
};

class ISteamFriends {
public:
    virtual const char* GetPersonaName() = 0;
    virtual const char* GetFriendPersonaName(CSteamID user) = 0;
    virtual bool HasFriend(CSteamID user, int friendFlags) = 0;
    virtual uint32_t GetUserRestrictions() = 0;
    virtual bool SetRichPresence(const char* key, const char* value) = 0;
    virtual bool InviteUserToGame(CSteamID user, const char* connect) = 0;

protected:
    ~ISteamFriends() = default;
};

class ISteamUtils {
public:
    virtual AppId_t GetAppID() = 0;
    virtual void SetOverlayNotificationPosition(ENotificationPosition position) = 0;

protected:
    ~ISteamUtils() = default;
};

class ISteamUserStats {
public:
    // Asks for the user's statistics; true when the request went out.
    virtual bool RequestCurrentStats() = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool GetStat(const char* name, int32_t* value) = 0;
    virtual bool SetStat(const char* name, int32_t value) = 0;

protected:
    ~ISteamUserStats() = default;
};

class ISteamScreenshots {
public:
    virtual ScreenshotHandle WriteScreenshot(void* rgb, uint32_t size, int width, int height) = 0;
    virtual bool SetLocation(ScreenshotHandle screenshot, const char* location) = 0;
    virtual void HookScreenshots(bool hook) = 0;

protected:
    ~ISteamScreenshots() = default;
};

class ISteamApps {
public:
    virtual const char* GetCurrentGameLanguage() = 0;

protected:
    ~ISteamApps() = default;
};

class ISteamMatchmaking {
public:
    virtual SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers) = 0;
    virtual SteamAPICall_t JoinLobby(CSteamID lobby) = 0;
    virtual void LeaveLobby(CSteamID lobby) = 0;
    virtual void SetLobbyGameServer(CSteamID lobby, uint32_t ip, uint16_t port, CSteamID server) = 0;
    virtual void AddRequestLobbyListResultCountFilter(int maxResults) = 0;
    virtual void AddRequestLobbyListStringFilter(const char* key, const char* value, ELobbyComparison comparison) = 0;
    virtual void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter filter) = 0;
    virtual SteamAPICall_t RequestLobbyList() = 0;
    virtual bool RequestLobbyData(CSteamID lobby) = 0;
    // The lobbies of the last list result, in result order.
    virtual CSteamID GetLobbyByIndex(int index) = 0;
    // "" for a key that is not set.
    virtual const char* GetLobbyData(CSteamID lobby, const char* key) = 0;
    virtual bool SetLobbyData(CSteamID lobby, const char* key, const char* value) = 0;
    virtual bool SendLobbyChatMsg(CSteamID lobby, const void* data, int size) = 0;
    // The message's bytes (at most size); the sender and the entry type when asked for.
    virtual int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data, int size, EChatEntryType* type) = 0;
    virtual int GetNumLobbyMembers(CSteamID lobby) = 0;
    virtual bool SetLobbyMemberLimit(CSteamID lobby, int limit) = 0;
    virtual int GetLobbyMemberLimit(CSteamID lobby) = 0;
    // Members in the order they joined; member 0 owns the lobby.
    virtual CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index) = 0;
    virtual const char* GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key) = 0;
    virtual void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value) = 0;

protected:
    ~ISteamMatchmaking() = default;
};

// Cached by the game, never called.
class ISteamMatchmakingServers {
protected:
    ~ISteamMatchmakingServers() = default;
};

class ISteamRemoteStorage {
protected:
    ~ISteamRemoteStorage() = default;
};

class ISteamNetworking {
public:
    virtual bool SendP2PPacket(CSteamID remote, const void* data, uint32_t size, EP2PSend type, int channel = 0) = 0;
    // Never blocks: true with the size of the next packet on the channel when one is waiting.
    virtual bool IsP2PPacketAvailable(uint32_t* size, int channel = 0) = 0;
    virtual bool ReadP2PPacket(void* data, uint32_t size, uint32_t* received, CSteamID* remote, int channel = 0) = 0;
    virtual bool AcceptP2PSessionWithUser(CSteamID remote) = 0;
    virtual bool CloseP2PSessionWithUser(CSteamID remote) = 0;
    virtual bool GetP2PSessionState(CSteamID remote, P2PSessionState_t* state) = 0;

protected:
    ~ISteamNetworking() = default;
};

// ---- Process-wide calls ------------------------------------------------------------------------

// Starts the client library: true when a Steam client is there (a configured loopback broker).
// Calling it again while started keeps the connection and answers true.
bool SteamAPI_Init();
// Ends the connection; the interfaces are null afterwards.
void SteamAPI_Shutdown();
// Delivers the callbacks and call results that have arrived, on the calling thread.
void SteamAPI_RunCallbacks();

// The interfaces; null while the library is not started.
ISteamUser* SteamUser();
ISteamFriends* SteamFriends();
ISteamUtils* SteamUtils();
ISteamUserStats* SteamUserStats();
ISteamScreenshots* SteamScreenshots();
ISteamApps* SteamApps();
ISteamMatchmaking* SteamMatchmaking();
ISteamMatchmakingServers* SteamMatchmakingServers();
ISteamNetworking* SteamNetworking();
ISteamRemoteStorage* SteamRemoteStorage();

// ---- Callback registration ---------------------------------------------------------------------

// A registered receiver of callbacks of one id, or of the call result of one request.
class CCallbackBase {
public:
    CCallbackBase() = default;
    CCallbackBase(const CCallbackBase&) = delete;
    CCallbackBase& operator=(const CCallbackBase&) = delete;

    // A callback.
    virtual void Run(void* param) = 0;
    // A call result.
    virtual void Run(void* param, bool ioFailure, SteamAPICall_t call) = 0;
    virtual int GetCallbackSizeBytes() = 0;
    int GetICallback() const { return m_iCallback; }
    bool IsRegistered() const { return (m_nCallbackFlags & k_ECallbackFlagsRegistered) != 0; }

protected:
    virtual ~CCallbackBase() = default;

    enum { k_ECallbackFlagsRegistered = 0x01, k_ECallbackFlagsGameServer = 0x02 };
    uint8_t m_nCallbackFlags = 0;
    int m_iCallback = 0;

    friend void SteamAPI_RegisterCallback(CCallbackBase* callback, int iCallback);
    friend void SteamAPI_UnregisterCallback(CCallbackBase* callback);
    friend void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
    friend void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
};

void SteamAPI_RegisterCallback(CCallbackBase* callback, int iCallback);
void SteamAPI_UnregisterCallback(CCallbackBase* callback);
void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call);

// The result of one request, delivered once to obj->func(result, ioFailure).
template <class T, class P>
class CCallResult : private CCallbackBase {
public:
    typedef void (T::*func_t)(P*, bool);

    CCallResult() { m_iCallback = P::k_iCallback; }
    ~CCallResult() { Cancel(); }

    void Set(SteamAPICall_t call, T* obj, func_t func)
    {
        if (m_hAPICall != k_uAPICallInvalid)
            SteamAPI_UnregisterCallResult(this, m_hAPICall);
        m_hAPICall = call;
        m_pObj = obj;
        m_Func = func;
        if (call != k_uAPICallInvalid)
            SteamAPI_RegisterCallResult(this, call);
    }
    bool IsActive() const { return m_hAPICall != k_uAPICallInvalid; }
    void Cancel()
    {
        if (m_hAPICall != k_uAPICallInvalid) {
            SteamAPI_UnregisterCallResult(this, m_hAPICall);
            m_hAPICall = k_uAPICallInvalid;
        }
    }

private:
    void Run(void* param) override
    {
        m_hAPICall = k_uAPICallInvalid;
        (m_pObj->*m_Func)(static_cast<P*>(param), false);
    }
    void Run(void* param, bool ioFailure, SteamAPICall_t call) override
    {
        if (call != m_hAPICall)
            return;
        m_hAPICall = k_uAPICallInvalid;
        (m_pObj->*m_Func)(static_cast<P*>(param), ioFailure);
    }
    int GetCallbackSizeBytes() override { return sizeof(P); }

    SteamAPICall_t m_hAPICall = k_uAPICallInvalid;
    T* m_pObj = nullptr;
    func_t m_Func = nullptr;
};

// Every callback of P's id, delivered to obj->func(record) while registered (from construction
// with an object, or from Register, until Unregister or destruction).
template <class T, class P, bool bGameServer = false>
class CCallback : protected CCallbackBase {
public:
    typedef void (T::*func_t)(P*);

    CCallback(T* obj, func_t func) : m_pObj(nullptr), m_Func(nullptr)
    {
        if (bGameServer)
            m_nCallbackFlags |= k_ECallbackFlagsGameServer;
        if (obj != nullptr && func != nullptr)
            Register(obj, func);
    }
    ~CCallback() { Unregister(); }

    void Register(T* obj, func_t func)
    {
        if (IsRegistered())
            Unregister();
        m_pObj = obj;
        m_Func = func;
        SteamAPI_RegisterCallback(this, P::k_iCallback);
    }
    void Unregister()
    {
        if (IsRegistered())
            SteamAPI_UnregisterCallback(this);
    }

private:
    void Run(void* param) override { (m_pObj->*m_Func)(static_cast<P*>(param)); }
    void Run(void* param, bool, SteamAPICall_t) override { (m_pObj->*m_Func)(static_cast<P*>(param)); }
    int GetCallbackSizeBytes() override { return sizeof(P); }

    T* m_pObj;
    func_t m_Func;
};
