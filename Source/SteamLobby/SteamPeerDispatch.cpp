/*
 * Turns Steam's lobby list results and lobby data updates into stored descriptions of game lobbies
 * and reports each step to the peer's event sink. A list result rebuilds the stored map. A lobby
 * found without a name is set aside and its data requested, and the later data update completes
 * it. Joins and leaves keep a separate map of members by persona name. The peer's read calls look
 * into both maps, so an entry is stored before the event that announces it.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "Source/Util/StringUtil.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The "version" text of a listed lobby is at most this many bytes.
constexpr uint32_t kVersionBytes = 50;

bool IsChatLobby(CSteamID lobby) { return SteamPeer::IsChatType(NetworkFuncs::GetLobbyData(lobby, "lobby_type")); }

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// Every call also overwrites the global GUID buffer, so after a list has been read it holds the
// "guid" of the lobby described last.
void HELP_SteamIDToDesc(SteamLobbySessionDesc& desc, CSteamID lobby, const char* name)
{
    desc.SetParam("name", name);
    desc.SetParam("url", NetworkFuncs::GetLobbyData(lobby, "url"));
    const char* guid = TextOrEmpty(NetworkFuncs::GetLobbyData(lobby, "guid"));
    desc.SetParam("guid", guid);
    // At most 32 characters are taken, which with the terminator exactly fill the 33-byte buffer;
    // a lobby without a "guid" leaves it empty.
    std::snprintf(g_hostGUIDString, sizeof g_hostGUIDString, "%.32s", guid);
    desc.SetParam("port", NetworkFuncs::GetLobbyData(lobby, "port"));
    desc.SetParam("map", NetworkFuncs::GetLobbyData(lobby, "map"));
    desc.SetParam("gamemode", NetworkFuncs::GetLobbyData(lobby, "gamemode"));
    for (const char* key : {"numplayers", "maxplayers"}) {
        // Lobby data is text, so "8" is stored as the number 8, and a missing or non-numeric value
        // as 0.
        const long long number = std::strtoll(TextOrEmpty(NetworkFuncs::GetLobbyData(lobby, key)), nullptr, 10);
        desc.SetParam(key, static_cast<unsigned long long>(number));
    }
    desc.SetParam("password", NetworkFuncs::GetLobbyData(lobby, "password"));
    desc.SetParam("passwordtxt", NetworkFuncs::GetLobbyData(lobby, "passwordtxt"));
}

SteamPeer::Dispatch::Dispatch(SteamPeer* peer)
    : m_matchListCallback(this, &Dispatch::OnLobbyMatchListCallback),
      m_dataUpdateCallback(this, &Dispatch::OnLobbyDataUpdatedCallback),
      m_peer(peer)
{
}

void SteamPeer::Dispatch::OnLobbyMatchListCallback(LobbyMatchList_t* result)
{
    // Mode 0 stops after the chat rooms and leaves the stored game lobbies as they were; mode 1
    // skips the chat rooms; other modes do both from the same result.
    if (m_peer->m_listMode != 1) {
        m_peer->OnChatRoomList(result);
        if (m_peer->m_listMode == 0)
            return;
    }
    SteamEvent* events = m_peer->m_events;
    m_listed.clear();
    m_awaited.clear();
    for (uint32_t i = 0; i < result->m_nLobbiesMatching; ++i) {
        const CSteamID lobby = NetworkFuncs::GetLobbyByIndex(static_cast<int>(i));
        if (IsChatLobby(lobby))
            continue;
        const char* name = NetworkFuncs::GetLobbyData(lobby, "name");
        // The type may be as absent as the name at this point, so the data update handler tests it
        // again before adding anything.
        if (name == nullptr || name[0] == '\0') {
            // Listed once its data arrives.
            m_awaited.insert(lobby.ConvertToUint64());
            NetworkFuncs::RequestLobbyData(lobby);
            continue;
        }
        if (events != nullptr)
            events->OnLobbyEntryReturned(lobby.ConvertToUint64());
        SteamLobbySessionDesc desc;
        HELP_SteamIDToDesc(desc, lobby, name);
        SetVersion(desc, lobby);
        desc.SetParam("id", lobby.ConvertToUint64());
        m_listed[lobby.ConvertToUint64()] = desc;
        // Sent only once the entry is stored, so the sink can fetch the description from within
        // the event.
        if (events != nullptr)
            events->OnServerAdded(lobby.ConvertToUint64());
    }
    if (events == nullptr)
        return;
    // Lobbies still awaited don't count here: if three are found and none has a name yet, the sink
    // hears of an empty list, then the finish, and later up to three additions.
    if (m_listed.empty())
        events->OnClearServerList();
    events->OnServerListFinished();
}

void SteamPeer::Dispatch::OnLobbyDataUpdatedCallback(LobbyDataUpdate_t* update)
{
    const CSteamID lobby(update->m_ulSteamIDLobby);
    if (IsChatLobby(lobby))
        return;
    SteamEvent* events = m_peer->m_events;
    if (events != nullptr)
        events->OnLobbyEntryReturned(lobby.ConvertToUint64());
    const char* name = NetworkFuncs::GetLobbyData(lobby, "name");
    // Returning before the awaited entry is erased lets a later update that does carry the name
    // complete the lobby.
    if (name == nullptr || name[0] == '\0')
        return;
    auto listed = m_listed.find(lobby.ConvertToUint64());
    const bool known = listed != m_listed.end();
    // A lobby the list found before its data was there is a listed game like the others, its
    // compatibility told; one no list found (the lobby this player hosts or has joined) is not.
    const bool awaited = m_awaited.erase(lobby.ConvertToUint64()) != 0;
    // The lookup above had to come first, because the index operator creates the entry and would
    // make a new lobby look known. A known lobby keeps the "version" it already has, since the
    // refresh doesn't write that key.
    SteamLobbySessionDesc& desc = known ? listed->second : m_listed[lobby.ConvertToUint64()];
    HELP_SteamIDToDesc(desc, lobby, name);
    if (awaited)
        SetVersion(desc, lobby);
    desc.SetParam("id", lobby.ConvertToUint64());
    if (events == nullptr)
        return;
    if (known)
        events->OnServerUpdated(lobby.ConvertToUint64());
    else
        events->OnServerAdded(lobby.ConvertToUint64());
}

void SteamPeer::Dispatch::SetVersion(SteamLobbySessionDesc& desc, CSteamID lobby)
{
    wchar_t wide[kVersionBytes];
    char version[kVersionBytes];
    if (Localizer::ConvertLocIDToLocalized(CompareLobbyHashs(lobby) ? "$3636" : "$3637", wide, kVersionBytes) &&
        UTF8ConvertFromUnicode(wide, version, kVersionBytes))
        desc.SetParam("version", version);
}

// Reads "hash0", "hash1" and so on up to the first empty value, so a gap in the numbering ends the
// list. The counts must agree before the values are searched for; with no hashes on either side
// the result is true.
bool SteamPeer::Dispatch::CompareLobbyHashs(CSteamID lobby)
{
    std::vector<std::string> hostHashes;
    for (int i = 0;; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "hash%d", i);
        const char* value = NetworkFuncs::GetLobbyData(lobby, key);
        if (value == nullptr || value[0] == '\0')
            break;
        std::printf("CompareLobbyHashs: hosthash %s = %s\n", key, value);
        hostHashes.emplace_back(value);
    }
    if (hostHashes.size() != m_archiveHashes.size())
        return false;
    for (const std::string& host : hostHashes) {
        bool matched = false;
        for (const std::string& local : m_archiveHashes) {
            std::printf("CompareLobbyHashs: compare %s = %s\n", host.c_str(), local.c_str());
            if (host == local) {
                matched = true;
                break;
            }
        }
        if (!matched) {
            std::printf("Hash not found.\n");
            return false;
        }
    }
    return true;
}

void SteamPeer::Dispatch::OnPlayerJoined(CSteamID lobby, CSteamID user, bool)
{
    // The persona name is the key of the member map, so without one neither the event nor the
    // entry is made.
    const char* name = NetworkFuncs::GetFriendPersonaName(user);
    if (name == nullptr || name[0] == '\0')
        return;
    if (SteamEvent* events = m_peer->m_events)
        events->OnLobbyMemberJoined(lobby.ConvertToUint64(), user.ConvertToUint64());
    // Members of chat rooms are reported to the sink but kept out of the map, which holds
    // game-lobby members only.
    if (IsChatLobby(lobby))
        return;
    if (m_members.count(name) == 0) {
        SteamLobbyPlayerDesc desc;
        desc.name = name;
        m_members.emplace(name, desc);
    }
}

void SteamPeer::Dispatch::OnPlayerLeft(CSteamID lobby, CSteamID user)
{
    const char* name = NetworkFuncs::GetFriendPersonaName(user);
    if (name == nullptr || name[0] == '\0')
        return;
    if (SteamEvent* events = m_peer->m_events)
        events->OnLobbyMemberLeft(lobby.ConvertToUint64(), user.ConvertToUint64());
    if (IsChatLobby(lobby))
        return;
    m_members.erase(name);
}
