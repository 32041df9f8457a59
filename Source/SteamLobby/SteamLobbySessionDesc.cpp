/*
 * Keeps a lobby's settings in a vector of name and value pairs, found by a linear search for the
 * exact, case-sensitive name. Reads return pointers into the stored strings, good only until the
 * pairs next change. The numeric setter formats its value and goes through the text one, so both
 * share the same checks and replacement.
 */
#include "Source/SteamLobby/SteamLobbySessionDesc.h"

#include <cstdio>

const char* SteamLobbySessionDesc::GetName(unsigned long i) const { return i < m_params.size() ? m_params[i].first.c_str() : nullptr; }

const char* SteamLobbySessionDesc::GetValue(unsigned long i) const { return i < m_params.size() ? m_params[i].second.c_str() : nullptr; }

void SteamLobbySessionDesc::SetParam(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0')
        return;
    // Replacing an existing pair keeps names unique and leaves the pair at its old position.
    const int index = FindParamIndex(name);
    if (index >= 0)
        m_params[static_cast<size_t>(index)].second = value != nullptr ? value : "";
    else
        m_params.emplace_back(name, value != nullptr ? value : "");
}

void SteamLobbySessionDesc::SetParam(const char* name, unsigned long long value)
{
    char text[256];
    std::snprintf(text, sizeof text, "%llu", value);
    SetParam(name, text);
}

int SteamLobbySessionDesc::FindParamIndex(const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    for (size_t i = 0; i < m_params.size(); ++i) {
        if (m_params[i].first == name)
            return static_cast<int>(i);
    }
    return -1;
}

const char* SteamLobbySessionDesc::FindParam(const char* name) const
{
    const int index = FindParamIndex(name);
    return index >= 0 ? m_params[static_cast<size_t>(index)].second.c_str() : nullptr;
}
