/*
 * Fills session descriptions from Steam lobby data and reports servers to a listener. A finished
 * lobby search empties m_listed and rebuilds it from the lobbies that already have a name; a
 * nameless one only gets a data request. The later data update then fills in or refreshes the
 * entry. Both paths write through HELP_SteamIDToDesc, and m_listed, keyed by the 64-bit lobby id,
 * decides whether an update counts as added or updated.
 */
#include <cstdlib>

#include "Source/SteamLobby/SteamPeer.h"

namespace {

const char* LobbyText(ISteamMatchmaking& matchmaking, CSteamID lobby, const char* key)
{
    // Null becomes an empty string, so callers can test name[0] and pass the text to strtoll
    // without a null check.
    const char* value = matchmaking.GetLobbyData(lobby, key);
    return value != nullptr ? value : "";
}

}  // namespace

void HELP_SteamIDToDesc(SteamLobbySessionDesc& desc, CSteamID lobby, const char* name)
{
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    if (matchmaking == nullptr)
        return;
    desc.SetParam("name", name);
    for (const char* key : {"url", "port", "map", "gamemode"})
        desc.SetParam(key, LobbyText(*matchmaking, lobby, key));
    for (const char* key : {"numplayers", "maxplayers"}) {
        // A missing count reads as empty text, which strtoll turns into 0.
        const long long number = std::strtoll(LobbyText(*matchmaking, lobby, key), nullptr, 10);
        desc.SetParam(key, static_cast<unsigned long long>(number));
    }
    desc.SetParam("id", lobby.ConvertToUint64());
}

SteamPeer::Dispatch::Dispatch(SteamPeer* peer)
    : m_matchListCallback(this, &Dispatch::OnLobbyMatchListCallback),
      m_dataUpdateCallback(this, &Dispatch::OnLobbyDataUpdatedCallback),
      m_peer(peer)
{
}

void SteamPeer::Dispatch::OnLobbyMatchListCallback(LobbyMatchList_t* result)
{
    // Emptied before the interface check, so old results are dropped even when Steam matchmaking
    // is unavailable.
    m_listed.clear();
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    if (matchmaking == nullptr)
        return;
    for (uint32_t i = 0; i < result->m_nLobbiesMatching; ++i) {
        const CSteamID lobby = matchmaking->GetLobbyByIndex(static_cast<int>(i));
        const char* name = LobbyText(*matchmaking, lobby, "name");
        if (name[0] == '\0') {
            // Shown once a data update brings its name.
            matchmaking->RequestLobbyData(lobby);
            continue;
        }
        SteamLobbySessionDesc& desc = m_listed[lobby.ConvertToUint64()];
        desc.Clear();
        HELP_SteamIDToDesc(desc, lobby, name);
        if (m_events != nullptr)
            m_events->OnServerAdded(lobby.ConvertToUint64());
    }
}

void SteamPeer::Dispatch::OnLobbyDataUpdatedCallback(LobbyDataUpdate_t* update)
{
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    if (matchmaking == nullptr)
        return;
    const CSteamID lobby(update->m_ulSteamIDLobby);
    const char* name = LobbyText(*matchmaking, lobby, "name");
    if (name[0] == '\0')
        return;
    auto listed = m_listed.find(lobby.ConvertToUint64());
    // Taken before the lookup by [] below, which inserts the entry and would make a new lobby look
    // known.
    const bool known = listed != m_listed.end();
    // Both branches name the stored entry itself, so the description is written in place; the
    // listener is told only afterwards.
    HELP_SteamIDToDesc(known ? listed->second : m_listed[lobby.ConvertToUint64()], lobby, name);
    if (m_events == nullptr)
        return;
    if (known)
        m_events->OnServerUpdated(lobby.ConvertToUint64());
    else
        m_events->OnServerAdded(lobby.ConvertToUint64());
}
