// Races: the playable factions and the pseudo-races that stand for a random choice. Each race file
// "data:Scripts\Races\<name>.lua" gives a symbolic name, a display name, a four-letter prefix,
// tags and number and string properties (with additions from the race's "Tags" and "Props"
// folders, and from the same folders under each game-mode folder of the filter list).
//
// The files are discovered once per process; ReFilter builds the race list of the current game
// mode, sorted by sort key then symbolic name. A race id is an index into that list; index 0 is
// reserved, so valid ids start at 1, and a query for an id that names no race answers the caller's
// default. Nothing here is saved. Game thread only.
#pragma once

#include <cstdint>
#include <string>

class LuaConfig;
class TagSet;

class Race {
public:
    static void Init() {}
    // Rebuilds the filtered and playable lists for a game mode (filterList: comma-separated
    // folder names) and a content filter. True.
    static bool ReFilter(const char* rulesName, const char* filterList, TagSet* include, TagSet* exclude);
    // Whether ReFilter has run since the start (or the last Reset).
    static bool IsFiltered();
    // The size of the filtered list, the reserved element 0 included (0 before any ReFilter).
    static int GetRaceCount();
    // The first id from 1 up whose symbolic name has the name's tag CRC; 0 when none.
    static int GetIdFromName(const std::string& name);

    static uint32_t GetRaceHash(int race);
    static const char* GetRacePrefix(int race, const char* fallback);
    // The symbolic name.
    static const char* GetRaceName(int race, const char* fallback);
    static const wchar_t* GetRaceDisplayName(int race, const wchar_t* fallback);
    static bool GetRaceIsPlayable(int race);
    static bool GetRaceTag(int race, const char* tag);
    // True when found; `out` keeps its value otherwise.
    static bool GetRaceNumProp(int race, const char* name, float& out);
    static bool GetRaceNumProp(int race, unsigned int crc, float& out);
    static bool GetRaceStrProp(int race, const char* name, std::string& out);
    static bool GetRaceStrProp(int race, unsigned int crc, std::string& out);
    // The race's number property "cfg_hyperspace_effect_time", 0 without it.
    static float GetHyperspaceEffectTime(uint32_t race);
    // Whether a strike-group formation with these tags passes the race's pass and fail sets.
    static bool AllowSGTags(int race, TagSet* formationTags);

    // Among the ids from 1 below the count: the random race of greatest weight when there is one,
    // else the race of greatest weight (first on ties, weight above 0); 0 when none qualifies.
    static int ResolveFilteredRace(const unsigned long* ids, unsigned long count);
    // A real race for a slot: 0 picks from the playable list, a random pseudo-race draws one of the
    // playable races its tags allow (weighted, from the compatible rand).
    static int ResolveRaceIfRandom(unsigned long id);

    // Loads into `config` the race's files "<folder>\<pattern>" and then those under each game-mode
    // folder of the filter list (later files add to and override earlier ones).
    static void GatherRaceData(int race, LuaConfig& config, const char* folder, const char* pattern);

    // Empties the lists and deletes the entries; the files are not discovered again.
    static void Clear();
    // Forgets everything, the discovery included: the next query discovers the files again (a new
    // data path).
    static void Reset();
};
