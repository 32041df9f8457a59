// The legacy unit caps as far as the universe and the players reach them: the caps by family and by
// ship type of each race, and the loading of a unit-caps script by name. The scripts' reading, the counts
// and their checks come with the legacy unit caps. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// stand-in: qv_players_prevel
class UnitCaps {
public:
    // Runs the unit-caps script; false when it cannot be loaded.
    bool LoadUnitCap(const char* fileName);
    // The name LoadUnitCap was last given (whether it loaded or not).
    const std::string& getLastLoaded() const { return m_lastLoaded; }

    // The caps of a race (its id indexes the tables) for a unit-caps family and a unit-caps ship
    // type; 0 where none is given.
    uint32_t GetFamilyUnitCaps(int32_t race, int32_t family) const { return Find(m_familyCaps, race, family); }
    uint32_t GetShipTypeUnitCaps(int32_t race, int32_t shipType) const { return Find(m_shipCaps, race, shipType); }

    std::vector<std::map<int32_t, uint32_t>> m_familyCaps;
    std::vector<std::map<int32_t, uint32_t>> m_shipCaps;

private:
    static uint32_t Find(const std::vector<std::map<int32_t, uint32_t>>& caps, int32_t race, int32_t key)
    {
        if (race < 0 || static_cast<size_t>(race) >= caps.size())
            return 0;
        const auto found = caps[static_cast<size_t>(race)].find(key);
        return found != caps[static_cast<size_t>(race)].end() ? found->second : 0;
    }

    std::string m_lastLoaded;
};
