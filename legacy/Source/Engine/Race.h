// The legacy race table: the races read from "data:scripts/race.lua" in file order, a plain
// vector; a race id is its index. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Race {
public:
    // One race, as its entry of the file's "races" table gives it by position.
    struct Info {
        std::string name;            // 1
        std::wstring displayName;    // 2, a localisation id, at most 350 characters
        std::string third, fourth;   // 3 and 4, kept as they are
        float defaultTime = 0.0f;    // 5, stands for a ship type's alternative hyperspace time of 0
        bool playable = false;       // 6
        int32_t raceHash = 0;        // 7 through ShipStatic::GenerateRaceHash
    };

    // Reads the file into the table (after emptying it); a file that does not load or an entry
    // that lacks one of its seven values is a fatal report naming the file (and the entry). False
    // then, with the races read before the fault kept.
    static bool Init();
    static uint32_t GetRaceCount();
    // The race of that id, or null beyond the end.
    static const Info* GetRaceAt(int32_t id);
    static void Clear();
    // The first race whose name is `name` exactly (case matters); 0 when none.
    static int32_t GetIdFromName(const std::string& name);
    // A table of bare names in place of the file's, for what reads races before a file is read.
    static void SetRaces(const std::vector<std::string>& names);
};
