// The game-setup memory: each slot's choices under "PlayerSlots", keyed by the slot's number, the
// race as its number. A read takes every value that is there (each one written on its own), so a
// slot stored with a value missing or of another type still gives back the others.
#include "Source/Engine/App/PlayerProfile.h"

#include <cstdio>

namespace {

void SlotKey(int slot, char (&key)[16]) { std::snprintf(key, sizeof(key), "%d", slot); }

}  // namespace

void PlayerProfile::SetPlayerSettings(int slot, bool open, int difficulty, int race, int team, int position)
{
    char key[16];
    SlotKey(slot, key);
    m_fields.PushTableEx("PlayerSlots");
    m_fields.PushTableEx(key);
    m_fields.SetNumber("open", open ? 1 : 0);
    m_fields.SetNumber("difficulty", difficulty);
    m_fields.SetNumber("race", race);
    m_fields.SetNumber("team", team);
    m_fields.SetNumber("position", position);
    m_fields.PopTable();
    m_fields.PopTable();
}

bool PlayerProfile::GetPlayerSettings(int slot, bool& open, int& difficulty, int& race, int& team, int& position)
{
    if (m_fields.GetType("PlayerSlots") != LuaConfig::LT_Table)
        return false;
    char key[16];
    SlotKey(slot, key);
    m_fields.PushTable("PlayerSlots");
    if (m_fields.GetType(key) != LuaConfig::LT_Table) {
        m_fields.PopTable();
        return false;
    }
    m_fields.PushTable(key);
    // Every read is made, whatever the one before gave.
    bool all = m_fields.GetBool("open", open);
    all = m_fields.GetInt("difficulty", difficulty) && all;
    all = m_fields.GetInt("race", race) && all;
    all = m_fields.GetInt("team", team) && all;
    all = m_fields.GetInt("position", position) && all;
    m_fields.PopTable();
    m_fields.PopTable();
    return all;
}
