// The game-setup memory: each slot's choices under "PlayerSlots", the race by its name; a slot
// reads back only when all its numbers are there.
#include "Source/Engine/App/PlayerProfile.h"

#include <string>

void PlayerProfile::SetPlayerSettings(int slot, bool open, int difficulty, const char* race, int team, int position)
{
    // Two tables are entered here, so exactly two pops must follow; otherwise later fields of the
    // profile would be written inside this slot.
    m_fields.PushTableEx("PlayerSlots");
    m_fields.PushTableEx(std::to_string(slot).c_str());
    m_fields.SetNumber("open", open ? 1 : 0);
    m_fields.SetNumber("difficulty", difficulty);
    // A null race is stored as an empty string, which reads back as an empty race, not as a
    // missing slot.
    m_fields.SetString("racename", race != nullptr ? race : "");
    m_fields.SetNumber("team", team);
    m_fields.SetNumber("position", position);
    m_fields.PopTable();
    m_fields.PopTable();
}

bool PlayerProfile::GetPlayerSettings(int slot, bool& open, int& difficulty, std::string& race, int& team,
                                      int& position)
{
    if (m_fields.GetType("PlayerSlots") != LuaConfig::LT_Table)
        return false;
    m_fields.PushTable("PlayerSlots");
    const std::string key = std::to_string(slot);
    bool found = false;
    if (m_fields.GetType(key.c_str()) == LuaConfig::LT_Table) {
        m_fields.PushTable(key.c_str());
        // Read into locals first, so that the caller's values stay untouched when one of the
        // numbers is missing.
        int o = 0, d = 0, t = 0, p = 0;
        found = m_fields.GetInt("open", o) && m_fields.GetInt("difficulty", d) && m_fields.GetInt("team", t) &&
                m_fields.GetInt("position", p);
        if (found) {
            open = o != 0;
            difficulty = d;
            team = t;
            position = p;
            // The race is optional: a slot without it still counts as found, with the race
            // emptied.
            if (!m_fields.GetString("racename", race))
                race.clear();
        }
        // Popped whether or not the numbers were found, to keep pushes and pops balanced.
        m_fields.PopTable();
    }
    m_fields.PopTable();
    return found;
}
