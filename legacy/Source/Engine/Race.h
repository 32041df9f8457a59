// The legacy race table: the races read from "data:scripts/race.lua" in file order; a race id is
// its index. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// stand-in: qv_players_prevel
class Race {
public:
    // The race of that id, or null.
    static const Race* GetRaceAt(int32_t id);
    // The table in place of the file's, for what reads it before the race file is read.
    static void SetRaces(const std::vector<std::string>& names);

    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};
