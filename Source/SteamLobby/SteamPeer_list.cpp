// What the lobby screens read of the lobbies listed and their members: the same in both editions'
// lobby peers.
#include "Source/SteamLobby/SteamPeer.h"

// Copies the stored description out; when the lobby isn't listed, the caller's object is left
// untouched.
bool SteamPeer::SessionGetDesc(unsigned long long lobby, SteamLobbySessionDesc& desc) const
{
    auto it = m_dispatch->GetListedLobbies().find(lobby);
    if (it == m_dispatch->GetListedLobbies().end())
        return false;
    desc = it->second;
    return true;
}

// Asks nothing of Steam: it only tells whether a description is stored.
bool SteamPeer::SessionUpdate(unsigned long long lobby) const { return m_dispatch->GetListedLobbies().count(lobby) != 0; }

void SteamPeer::PlayerGetList(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& member : m_dispatch->GetMembers())
        names.push_back(member.first);
}

// The pointer is into the dispatch's own string, so it holds only until the chat name is next set.
const char* SteamPeer::PlayerGetName() const { return m_dispatch->GetChatName().c_str(); }

bool SteamPeer::PlayerGetDesc(const char* name, SteamLobbyPlayerDesc& desc) const
{
    // A null name counts as not found, since a string key can't be built from it.
    auto it = name != nullptr ? m_dispatch->GetMembers().find(name) : m_dispatch->GetMembers().end();
    if (it == m_dispatch->GetMembers().end())
        return false;
    desc = it->second;
    return true;
}
