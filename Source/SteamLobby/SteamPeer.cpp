/*
 * Runs one user's chat room and game lobby on Steam matchmaking through NetworkFuncs. SessionHost,
 * ChatCreate and JoinChatRoom start asynchronous calls, whose results arrive in OnLobbyCreated,
 * OnChatRoomCreated and OnLobbyEntered; these store the ids in m_gameLobby and m_chatLobby, where
 * 0 means none. Hosted settings wait in m_hosted until the lobby exists and are then published key
 * by key as lobby data. Joins and leaves go to the dispatcher, and most other news to the event
 * sink, which may be null.
 */
#include "Source/SteamLobby/SteamPeer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Room for 32 hexadecimal digits and the terminator; empty until the first named lobby is hosted.
char g_hostGUIDString[33] = {};

void CreateHostGUIDString()
{
    GUID guid = {};
    CoCreateGuid(&guid);
    // Plain digits without braces or dashes: 8 + 4 + 4 + 8 times 2 makes 32.
    std::snprintf(g_hostGUIDString, sizeof g_hostGUIDString, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", guid.Data1,
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

// Returns the shared buffer itself, so the text changes when the next lobby is hosted.
const char* GetMultiplayerMatchGUID() { return g_hostGUIDString; }

// ---- SteamPeer ---------------------------------------------------------------------------------

namespace {

// The member limit that sets a game lobby apart from a chat room.
constexpr int kGameLobbyMembers = 8;
constexpr int kChatRoomMembers = 255;
// Chat rooms of an older lobby version are not offered.
constexpr long long kMinChatRoomVersion = 0x20000;
// Must stay above kMinChatRoomVersion, because OnChatRoomList also drops a version equal to it:
// 131073 passes, 131072 does not.
constexpr unsigned kChatRoomVersion = 0x20001;
// A chat message entry is read into this many bytes.
constexpr int kChatEntryBytes = 1024;

bool IsValidId(uint64_t id) { return CSteamID(id).IsValid(); }

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// Null and text without leading digits both give 0, so a lobby with no version counts as too old
// and a missing player limit as not set.
long long NumberOf(const char* text) { return text != nullptr ? std::strtoll(text, nullptr, 10) : 0; }

// Member data "status": the number its leading digits form; 0 when missing or empty.
int PlayerStatusOf(const char* text) { return IsEmpty(text) ? 0 : static_cast<int>(std::strtoul(text, nullptr, 10)); }

}  // namespace

const char* const SteamPeer::s_baseChatRoomName = "$4995";
const char* const SteamPeer::s_baseMatchRoomName = "$4996";

// The same text is published on a lobby and used as the filter in SessionGetList, so a list holds
// only lobbies hosted in the same mode.
const char* SteamPeer::BuildType() { return CmdLine::Exist("nodevfilter") ? "OKV_DEBUG" : "OKV_RELEASE"; }

const char* SteamPeer::ChatLobbyType() { return CmdLine::Exist("nodevfilter") ? "DevChat" : "Chat"; }

// Accepts both chat types, whatever this user's own mode, so that a chat room of the other mode is
// not mistaken for a game lobby.
bool SteamPeer::IsChatType(const char* lobbyType)
{
    return lobbyType != nullptr && (std::strcmp(lobbyType, "DevChat") == 0 || std::strcmp(lobbyType, "Chat") == 0);
}

SteamPeer::SteamPeer()
    : m_chatMsgCallback(this, &SteamPeer::OnLobbyChatMsg),
      m_dataUpdateCallback(this, &SteamPeer::OnLobbyDataUpdate),
      m_chatUpdateCallback(this, &SteamPeer::OnLobbyChatUpdate),
      m_dispatch(new Dispatch(this)),
      m_hosted(new SteamLobbySessionDesc)
{
    // Seeds the rooms "$49951" to "$49955" with no lobby id and no members; OnChatRoomList fills
    // them in as it finds them.
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", s_baseChatRoomName, i);
        m_chatRooms[name] = {0, 0};
    }
    NetworkFuncs::Startup();
}

SteamPeer::~SteamPeer()
{
    // The lobbies are left first, while the dispatcher and the hosted settings still exist.
    Release();
    delete m_dispatch;
    delete m_hosted;
}

void SteamPeer::Release()
{
    // Without the matchmaking interface there is no lobby to leave.
    if (NetworkFuncs::pSteamMatchmaking.load() == nullptr)
        return;
    if (IsValidId(m_chatLobby))
        NetworkFuncs::LeaveLobby(CSteamID(m_chatLobby));
    NetworkFuncs::LeaveLobby(CSteamID(m_gameLobby));
}

bool SteamPeer::Initialize(const char*, const char*, SteamEvent* events)
{
    // Only the pointer is kept and the destructor does not delete it, so the sink must outlive its
    // use by the callbacks.
    m_events = events;
    return true;
}

void SteamPeer::AddArchiveHash(const char* hash) { m_dispatch->AddArchiveHash(hash); }

void SteamPeer::AddArchiveName(const char* name) { m_dispatch->AddArchiveName(name); }

void SteamPeer::SetArchiveMods(const std::vector<std::string>& mods) { m_dispatch->SetMods(mods); }

void SteamPeer::SessionHost(const SteamLobbySessionDesc& settings)
{
    *m_hosted = settings;
    // While a creation is pending no second lobby is made. The settings were copied first, so
    // OnLobbyCreated publishes those of the latest call.
    if (!m_lobbyCreatedResult.IsActive()) {
        const SteamAPICall_t call = NetworkFuncs::CreateLobby(k_ELobbyTypePublic, kGameLobbyMembers);
        m_lobbyCreatedResult.Set(call, this, &SteamPeer::OnLobbyCreated);
    }
    NetworkFuncs::SetRichPresence("status", "Creating a lobby");
}

void SteamPeer::PublishSetting(const char* key)
{
    // A setting that is not there is published as empty text, which overwrites an older value
    // under the same key.
    const char* value = m_hosted->FindParam(key);
    NetworkFuncs::SetLobbyData(CSteamID(m_gameLobby), key, value != nullptr ? value : "");
}

void SteamPeer::SessionChangeSettings(const SteamLobbySessionDesc& settings)
{
    *m_hosted = settings;
    if (!IsValidId(m_gameLobby))
        return;
    // The name is published even when empty, but an empty name ends the update and the other keys
    // keep their published values.
    PublishSetting("name");
    if (IsEmpty(m_hosted->FindParam("name")))
        return;
    for (const char* key : {"map", "gamemode", "numplayers", "maxplayers"})
        PublishSetting(key);
    // "6" limits the lobby to 6 members; a missing, zero or non-numeric value leaves the present
    // limit alone.
    const long long maxPlayers = NumberOf(m_hosted->FindParam("maxplayers"));
    if (maxPlayers > 0)
        NetworkFuncs::SetLobbyMemberLimit(CSteamID(m_gameLobby), static_cast<int>(maxPlayers));
}

void SteamPeer::SessionCancel()
{
    if (!IsValidId(m_gameLobby))
        return;
    NetworkFuncs::LeaveLobby(CSteamID(m_gameLobby));
    // With the id cleared, a second cancel does nothing and late chat messages from that lobby no
    // longer match.
    m_gameLobby = 0;
}

void SteamPeer::SessionGetList(int distance, int mode)
{
    // Steam applies filters to the next list request only, so all of them must be added before
    // RequestLobbyList.
    NetworkFuncs::AddRequestLobbyListStringFilter("build_type", BuildType(), k_ELobbyComparisonEqual);
    // A negative distance adds no filter and leaves the range to Steam's default.
    if (distance >= 0)
        NetworkFuncs::AddRequestLobbyListDistanceFilter(static_cast<ELobbyDistanceFilter>(distance));
    m_listMode = mode;
    int maxServers = 200;
    CmdLine::Get("maxservers", maxServers);
    NetworkFuncs::AddRequestLobbyListResultCountFilter(maxServers);
    NetworkFuncs::RequestLobbyList();
}

void SteamPeer::PlayerUpdateList(unsigned long long lobby)
{
    const int count = NetworkFuncs::GetNumLobbyMembers(CSteamID(lobby));
    for (int i = 0; i < count; ++i) {
        const CSteamID member = NetworkFuncs::GetLobbyMemberByIndex(CSteamID(lobby), i);
        // Members whose name Steam does not yet know are passed over, so they are not announced
        // without a name.
        if (member.IsValid() && !IsEmpty(NetworkFuncs::GetFriendPersonaName(member)))
            m_dispatch->OnPlayerJoined(CSteamID(lobby), member, false);
    }
}

int SteamPeer::PlayerGetStatus()
{
    // Reads the status back from the chat room only, even when PlayerSetStatus also wrote it to
    // the game lobby.
    return PlayerStatusOf(NetworkFuncs::GetLobbyMemberData(CSteamID(m_chatLobby), CSteamID(NetworkFuncs::GetSteamID()), "status"));
}

void SteamPeer::PlayerSetStatus(unsigned int status, bool alsoGameLobby)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", status);
    NetworkFuncs::SetLobbyMemberData(CSteamID(m_chatLobby), "status", text);
    if (alsoGameLobby)
        NetworkFuncs::SetLobbyMemberData(CSteamID(m_gameLobby), "status", text);
}

void SteamPeer::ChatCreate(const char* name)
{
    // The name is held here until OnChatRoomCreated can publish it on the finished lobby.
    m_chatRoomName = name != nullptr ? name : "";
    // An invisible lobby is hidden from friends but still returned by searches, so other users can
    // find the room in their lists.
    const SteamAPICall_t call = NetworkFuncs::CreateLobby(k_ELobbyTypeInvisible, kChatRoomMembers);
    m_chatRoomCreatedResult.Set(call, this, &SteamPeer::OnChatRoomCreated);
}

// Joins nothing and ignores the id; the stored name is consulted when OnChatRoomList picks a room.
void SteamPeer::ChatConnect(unsigned long long, const char* name) { m_dispatch->SetChatName(name); }

void SteamPeer::ChatDisconnect()
{
    if (!IsValidId(m_chatLobby))
        return;
    NetworkFuncs::LeaveLobby(CSteamID(m_chatLobby));
    m_chatLobby = 0;
}

bool SteamPeer::ChatMessage(unsigned long long lobby, std::string& text)
{
    if (!IsValidId(lobby))
        return false;
    // The count includes the terminating zero, so even an empty text sends one byte.
    return NetworkFuncs::SendLobbyChatMsg(CSteamID(lobby), text.c_str(), static_cast<int>(text.size()) + 1);
}

void SteamPeer::AddUserObserver(ISteamPeerUserObserver* observer)
{
    // Null and repeated observers are dropped, so one observer is told once for each change. The
    // list does not own them.
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void SteamPeer::RemoveUserObserver(ISteamPeerUserObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// ---- Results and callbacks ---------------------------------------------------------------------

void SteamPeer::OnLobbyCreated(LobbyCreated_t* result, bool)
{
    if (result->m_eResult != k_EResultOK)
        return;
    m_gameLobby = result->m_ulSteamIDLobby;
    const CSteamID lobby(m_gameLobby);
    dbTracefAux("Created Lobby (%llu)", static_cast<unsigned long long>(m_gameLobby));
    NetworkFuncs::SetLobbyGameServer(lobby, 0, 0, CSteamID(NetworkFuncs::GetSteamID()));
    PublishSetting("name");
    const char* name = m_hosted->FindParam("name");
    if (CmdLine::Exist("testcompat"))
        dbTracefAux("Hosting Session %s.", name != nullptr ? name : "");
    // A lobby without a name stays open with its id stored, but gets no event and no further data.
    if (IsEmpty(name))
        return;
    // The sink is told before the guid, map and player counts are published, so it cannot rely on
    // finding them in the lobby data yet.
    if (m_events != nullptr)
        m_events->OnChatRoomConnected(m_gameLobby, s_baseMatchRoomName, true);
    CreateHostGUIDString();
    PublishSetting("url");
    // Also stored in the hosted settings, so that they match what the lobby shows.
    m_hosted->SetParam("guid", g_hostGUIDString);
    NetworkFuncs::SetLobbyData(lobby, "guid", g_hostGUIDString);
    for (const char* key : {"port", "map", "gamemode", "numplayers", "maxplayers"})
        PublishSetting(key);
    const long long maxPlayers = NumberOf(m_hosted->FindParam("maxplayers"));
    if (maxPlayers > 0)
        NetworkFuncs::SetLobbyMemberLimit(lobby, static_cast<int>(maxPlayers));
    PublishSetting("password");
    PublishSetting("passwordtxt");
    // Publishes a list under numbered keys starting at 0, with no separate count: two hashes
    // become "hash0" and "hash1".
    const auto publishList = [&lobby](const char* format, const std::vector<std::string>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            char key[32];
            std::snprintf(key, sizeof key, format, static_cast<int>(i));
            NetworkFuncs::SetLobbyData(lobby, key, values[i].c_str());
        }
    };
    publishList("hash%d", m_dispatch->GetArchiveHashes());
    publishList("mod%d", m_dispatch->GetArchiveNames());
    publishList("modfile%d", m_dispatch->GetMods());
    // Set after the early return for a missing name, so a nameless lobby never gets it here and
    // does not match the filter in SessionGetList.
    NetworkFuncs::SetLobbyData(lobby, "build_type", BuildType());
}

void SteamPeer::OnLobbyEntered(LobbyEnter_t* result, bool ioFailure)
{
    const CSteamID lobby(result->m_ulSteamIDLobby);
    // A refused entry (a full room, a lobby gone meanwhile) is no entry: taking its id would show
    // a room this user is not in.
    if (ioFailure || result->m_EChatRoomEnterResponse != k_EChatRoomEnterResponseSuccess) {
        dbTracefAux("SteamPeer: could not enter lobby %llu (response %u)", static_cast<unsigned long long>(result->m_ulSteamIDLobby),
                    static_cast<unsigned>(result->m_EChatRoomEnterResponse));
        return;
    }
    // Only chat rooms are given a "lobby_type", so a lobby without one is taken as a game lobby;
    // its id is stored and no event is sent.
    if (!IsChatType(NetworkFuncs::GetLobbyData(lobby, "lobby_type"))) {
        m_gameLobby = result->m_ulSteamIDLobby;
        return;
    }
    m_chatLobby = result->m_ulSteamIDLobby;
    const char* name = NetworkFuncs::GetLobbyData(lobby, "name");
    m_chatRoomName = name != nullptr ? name : "";
    if (m_events != nullptr)
        m_events->OnChatRoomConnected(m_chatLobby, s_baseChatRoomName, false);
}

void SteamPeer::OnChatRoomCreated(LobbyCreated_t* result, bool)
{
    // A failed creation names no lobby: it is ignored like a failed game-lobby creation.
    if (result->m_eResult != k_EResultOK)
        return;
    const CSteamID lobby(result->m_ulSteamIDLobby);
    // A limit of 1 to 8 marks a game lobby, which must not replace the chat room id. A limit of 0
    // passes, as 255 does.
    const int limit = NetworkFuncs::GetLobbyMemberLimit(lobby);
    if (limit >= 1 && limit <= kGameLobbyMembers)
        return;
    m_chatLobby = result->m_ulSteamIDLobby;
    if (!m_chatRoomName.empty()) {
        NetworkFuncs::SetLobbyData(lobby, "name", m_chatRoomName.c_str());
        // The creator is the room's first member, hence the count of 1.
        m_chatRooms[m_chatRoomName] = {m_chatLobby, 1};
    }
    NetworkFuncs::SetLobbyData(lobby, "build_type", BuildType());
    NetworkFuncs::SetLobbyData(lobby, "lobby_type", ChatLobbyType());
    char version[16];
    std::snprintf(version, sizeof version, "%u", kChatRoomVersion);
    NetworkFuncs::SetLobbyData(lobby, "lobby_ver", version);
    if (m_events != nullptr)
        m_events->OnChatRoomConnected(m_chatLobby, s_baseChatRoomName, false);
}

void SteamPeer::OnLobbyChatMsg(LobbyChatMsg_t* message)
{
    const uint64_t lobby = message->m_ulSteamIDLobby;
    // Messages from lobbies other than the current two are dropped, such as late ones from a room
    // just left.
    if (lobby != m_gameLobby && lobby != m_chatLobby)
        return;
    char text[kChatEntryBytes];
    CSteamID sender;
    EChatEntryType type = k_EChatEntryTypeInvalid;
    // Returns the bytes copied. The clamp below makes 0 an empty text and moves a full 1024 to
    // index 1023, giving up the last byte for the terminator.
    const int got = NetworkFuncs::GetLobbyChatEntry(CSteamID(lobby), static_cast<int>(message->m_iChatID), &sender, text,
                                                    kChatEntryBytes, &type);
    // The text ends within the buffer whatever the sender put in it.
    text[std::clamp(got, 0, kChatEntryBytes - 1)] = '\0';
    // Text from senders the user has blocked or ignored is dropped before the sink sees it.
    if (NetworkFuncs::HasFriend(sender, k_EFriendFlagBlocked | k_EFriendFlagIgnored))
        return;
    if (m_events == nullptr)
        return;
    const char* senderName = NetworkFuncs::GetFriendPersonaName(sender);
    m_events->OnChat(SteamLobbyChatType_Normal, lobby, message->m_ulSteamIDUser, senderName != nullptr ? senderName : "", text,
                     lobby == m_chatLobby);
}

void SteamPeer::OnLobbyDataUpdate(LobbyDataUpdate_t* update)
{
    if (update->m_bSuccess == 0 || m_events == nullptr)
        return;
    // When the lobby's own data changed, Steam passes the lobby id as the member id, so the name
    // then belongs to no user.
    const std::wstring name = NetworkFuncs::StringSteamToQV2(NetworkFuncs::GetFriendPersonaName(CSteamID(update->m_ulSteamIDMember)));
    m_events->OnLobbyDataUpdated(update->m_ulSteamIDLobby, update->m_ulSteamIDMember, name.c_str());
}

void SteamPeer::OnLobbyChatUpdate(LobbyChatUpdate_t* update)
{
    const CSteamID lobby(update->m_ulSteamIDLobby);
    const CSteamID user(update->m_ulSteamIDUserChanged);
    // A set of bit flags. Whatever lacks the entered bit, be it a leave, disconnect, kick or ban,
    // counts as the player leaving.
    const uint32_t change = update->m_rgfChatMemberStateChange;
    if (change & k_EChatMemberStateChangeEntered)
        m_dispatch->OnPlayerJoined(lobby, user, false);
    else
        m_dispatch->OnPlayerLeft(lobby, user);
    // Changes in the chat room go to the event sink, those in a game lobby to the observers
    // further down.
    if (update->m_ulSteamIDLobby == m_chatLobby) {
        if (m_events != nullptr)
            m_events->OnChatRoomUserChanged(update->m_ulSteamIDLobby, update->m_ulSteamIDUserChanged, change);
        return;
    }
    // Catches chat rooms other than the current one, so that observers of the game setup hear
    // nothing of them.
    if (IsChatType(NetworkFuncs::GetLobbyData(lobby, "lobby_type")))
        return;
    // An observer may go away while it is told.
    const std::vector<ISteamPeerUserObserver*> observers = m_observers;
    // The copy keeps the loop valid while the list changes. The check against the live list skips
    // an observer removed meanwhile; one added meanwhile waits for the next change.
    for (ISteamPeerUserObserver* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnGameSetupUserChanged(update->m_ulSteamIDUserChanged, change);
    }
}

void SteamPeer::JoinChatRoom(uint64_t lobby)
{
    // The chat room id is not set here but in OnLobbyEntered, and only if Steam lets the user in.
    const SteamAPICall_t call = NetworkFuncs::JoinLobby(CSteamID(lobby));
    m_lobbyEnteredResult.Set(call, this, &SteamPeer::OnLobbyEntered);
}

void SteamPeer::OnChatRoomList(const LobbyMatchList_t* result)
{
    const unsigned restrictions = NetworkFuncs::GetUserRestrictions();
    // A user restricted from chat is neither put into a room nor made to create one.
    if (restrictions & (k_nUserRestrictionAnyChat | k_nUserRestrictionGroupChat))
        return;
    const bool anyVersion = CmdLine::Exist("noverfilter");
    int found = 0;
    std::string candidate;
    for (uint32_t i = 0; i < result->m_nLobbiesMatching; ++i) {
        const CSteamID lobby = NetworkFuncs::GetLobbyByIndex(static_cast<int>(i));
        const char* type = NetworkFuncs::GetLobbyData(lobby, "lobby_type");
        if (type == nullptr || std::strcmp(type, ChatLobbyType()) != 0)
            continue;
        const char* version = NetworkFuncs::GetLobbyData(lobby, "lobby_ver");
        if (!anyVersion && NumberOf(version) <= kMinChatRoomVersion)
            continue;
        if (m_events != nullptr)
            m_events->OnChatRoomAdded(lobby.ConvertToUint64());
        // Nameless rooms count too, so finding only those does not lead to a new room being
        // created.
        ++found;
        const char* name = NetworkFuncs::GetLobbyData(lobby, "name");
        if (IsEmpty(name))
            continue;
        // A name outside the seeded five gets a new entry. The first valid lobby id found under a
        // name is kept.
        auto& room = m_chatRooms[name];
        if (!IsValidId(room.first))
            room.first = lobby.ConvertToUint64();
        room.second = NetworkFuncs::GetNumLobbyMembers(lobby);
        // At most 254 members leaves one free place. Later matches overwrite earlier ones, so the
        // last suitable room in the list wins.
        if (room.second >= 1 && room.second <= kChatRoomMembers - 1)
            candidate = name;
    }
    // A user already in a room stays there; the sink is only told of it again.
    if (IsValidId(m_chatLobby)) {
        if (m_events != nullptr)
            m_events->OnChatRoomConnected(m_chatLobby, s_baseChatRoomName, false);
        return;
    }
    // With no usable room listed, the first standard room, "$49951", is created.
    if (found == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", s_baseChatRoomName, 1);
        ChatCreate(name);
        return;
    }
    if (!m_dispatch->GetChatName().empty() && !candidate.empty()) {
        JoinChatRoom(m_chatRooms[candidate].first);
        return;
    }
    // Falls back to the first known room with a free place. Seeded rooms that no list has matched
    // still have id 0 and are skipped; if none is left, no room is joined.
    for (const auto& [name, room] : m_chatRooms) {
        if (IsValidId(room.first) && room.second <= kChatRoomMembers - 1) {
            JoinChatRoom(room.first);
            return;
        }
    }
}
