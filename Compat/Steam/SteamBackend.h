// The table behind every Steam interface: one back-end object implements all of them. This base
// class is the Null back-end (Steam off): it cannot start, and every method answers the neutral
// value the game expects without Steam (0, null, false, nothing; chat restrictions 1).
//
// The stand-in picks its back-end when SteamAPI_Init first runs: the loopback back-end when the
// environment names a broker (QV_STEAM_BROKER), else the Null one. A test may install its own
// back-end instead (SteamStandIn::InstallBackend) and post callbacks and call results, which the
// next SteamAPI_RunCallbacks delivers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Compat/Steam/steam_api.h"

class SteamBackend : public ISteamUser,
                     public ISteamFriends,
                     public ISteamUtils,
                     public ISteamUserStats,
                     public ISteamScreenshots,
                     public ISteamApps,
                     public ISteamMatchmaking,
                     public ISteamMatchmakingServers,
                     public ISteamNetworking,
                     public ISteamRemoteStorage {
public:
    virtual ~SteamBackend() = default;

    // Connects; true when Steam is there.
    virtual bool Init() { return false; }
    virtual void Shutdown() {}
    // At the start of SteamAPI_RunCallbacks, on its thread: turns what has arrived into posted
    // callbacks and call results.
    virtual void RunFrame() {}

    bool BLoggedOn() override { return false; }
    CSteamID GetSteamID() override { return CSteamID(); }
    HAuthTicket GetAuthSessionTicket(void*, int, uint32_t* ticketLength) override;
    void CancelAuthTicket(HAuthTicket) override {}

    const char* GetPersonaName() override { return nullptr; }
    const char* GetFriendPersonaName(CSteamID) override { return nullptr; }
    bool HasFriend(CSteamID, int) override { return false; }
    uint32_t GetUserRestrictions() override { return k_nUserRestrictionUnknown; }
    bool SetRichPresence(const char*, const char*) override { return false; }
    bool InviteUserToGame(CSteamID, const char*) override { return false; }

    AppId_t GetAppID() override { return 0; }
    void SetOverlayNotificationPosition(ENotificationPosition) override {}

    bool RequestCurrentStats() override { return false; }
    bool SetAchievement(const char*) override { return false; }
    bool GetStat(const char*, int32_t*) override { return false; }
    bool SetStat(const char*, int32_t) override { return false; }

    ScreenshotHandle WriteScreenshot(void*, uint32_t, int, int) override { return INVALID_SCREENSHOT_HANDLE; }
    bool SetLocation(ScreenshotHandle, const char*) override { return false; }
    void HookScreenshots(bool) override {}

    const char* GetCurrentGameLanguage() override { return nullptr; }

    SteamAPICall_t CreateLobby(ELobbyType, int) override { return k_uAPICallInvalid; }
    SteamAPICall_t JoinLobby(CSteamID) override { return k_uAPICallInvalid; }
    void LeaveLobby(CSteamID) override {}
    void SetLobbyGameServer(CSteamID, uint32_t, uint16_t, CSteamID) override {}
    void AddRequestLobbyListResultCountFilter(int) override {}
    void AddRequestLobbyListStringFilter(const char*, const char*, ELobbyComparison) override {}
    void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter) override {}
    SteamAPICall_t RequestLobbyList() override { return k_uAPICallInvalid; }
    bool RequestLobbyData(CSteamID) override { return false; }
    CSteamID GetLobbyByIndex(int) override { return CSteamID(); }
    const char* GetLobbyData(CSteamID, const char*) override { return nullptr; }
    bool SetLobbyData(CSteamID, const char*, const char*) override { return false; }
    bool SendLobbyChatMsg(CSteamID, const void*, int) override { return false; }
    int GetLobbyChatEntry(CSteamID, int, CSteamID* user, void*, int, EChatEntryType* type) override;
    int GetNumLobbyMembers(CSteamID) override { return 0; }
    bool SetLobbyMemberLimit(CSteamID, int) override { return false; }
    int GetLobbyMemberLimit(CSteamID) override { return 0; }
    CSteamID GetLobbyMemberByIndex(CSteamID, int) override { return CSteamID(); }
    const char* GetLobbyMemberData(CSteamID, CSteamID, const char*) override { return nullptr; }
    void SetLobbyMemberData(CSteamID, const char*, const char*) override {}

    bool SendP2PPacket(CSteamID, const void*, uint32_t, EP2PSend, int) override { return false; }
    bool IsP2PPacketAvailable(uint32_t* size, int) override;
    bool ReadP2PPacket(void*, uint32_t, uint32_t* received, CSteamID*, int) override;
    bool AcceptP2PSessionWithUser(CSteamID) override { return false; }
    bool CloseP2PSessionWithUser(CSteamID) override { return false; }
    bool GetP2PSessionState(CSteamID, P2PSessionState_t*) override { return false; }
};

namespace SteamStandIn {

// Uses `backend` (not owned) from the next SteamAPI_Init on; null goes back to the choice by the
// environment. Shuts a started library down first.
void InstallBackend(SteamBackend* backend);
// The back-end in use (the one SteamAPI_Init would start).
SteamBackend& Backend();
bool IsStarted();

// A fresh call handle, never 0.
SteamAPICall_t NewCallHandle();
// Queues a callback of `id` with a copy of the record; any thread.
void PostCallback(int id, const void* record, size_t size);
// Queues the call result of `call` (and nothing else; post the callback too where the record
// also arrives as one); any thread.
void PostCallResult(SteamAPICall_t call, int id, const void* record, size_t size);

template <class P>
void PostCallback(const P& record)
{
    PostCallback(P::k_iCallback, &record, sizeof record);
}
template <class P>
void PostCallResult(SteamAPICall_t call, const P& record)
{
    PostCallResult(call, P::k_iCallback, &record, sizeof record);
}

}  // namespace SteamStandIn
