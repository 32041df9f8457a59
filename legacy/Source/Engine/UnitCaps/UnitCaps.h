// The legacy unit caps as far as the universe reaches them: the caps by family and by ship type of
// each player slot, and the loading of a unit-caps script by name. The scripts' reading, the counts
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

    std::vector<std::map<int32_t, uint32_t>> m_familyCaps;
    std::vector<std::map<int32_t, uint32_t>> m_shipCaps;

private:
    std::string m_lastLoaded;
};
