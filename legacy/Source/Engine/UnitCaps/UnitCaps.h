// The legacy unit caps: per race, a cap on the squadrons of each unit-caps family and of each
// unit-caps ship type (the lists "unitcapsFamily" and "unitcapsShipType" of FamilyList.lua). One
// object lives with the universe, filled from a unit-caps script when a game starts and saved with
// the game. Game thread only.
//
// A family nobody capped allows nothing (0); a ship type nobody capped is not limited (100000).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"

class LuaConfig;
class SaveGameData;

class UnitCaps : public Saveable {
public:
    // One map per race id: key (family or ship-type index) to cap, in ascending key order.
    using CapsByRace = std::vector<std::map<int32_t, uint32_t>>;

    static constexpr uint32_t kNoFamilyCap = 0;
    static constexpr uint32_t kNoShipTypeCap = 100000;

    UnitCaps() = default;

    // The universe's load of its caps at a game's start and after a load. Empties the caps, then
    // runs the script in a state of its own with the four cap functions ("UC_Family",
    // "UC_FamilyOverride", "UC_ShipType", "UC_ShipTypeOverride", the Script members below on the
    // typed binding glue: a wrong argument type is refused and the script stops). False when the script
    // does not load or run, or when one of its calls names something the lists do not hold (a
    // fatal report naming the script): the load ends there.
    bool LoadUnitCap(const char* path);
    // The name LoadUnitCap was last given (whether it loaded or not).
    const std::string& getLastLoaded() const { return m_lastLoaded; }

    // What the script's functions do (a name the lists lack is a fatal report and changes
    // nothing); false then.
    bool UnitCapsFamily(const char* family, uint32_t cap);
    bool UnitCapsFamilyOverride(const char* race, const char* family, uint32_t cap);
    bool UnitCapsShipType(const char* shipType, uint32_t cap);
    bool UnitCapsShipTypeOverride(const char* race, const char* shipType, uint32_t cap);

    uint32_t GetFamilyUnitCaps(int32_t race, int32_t family) const;
    uint32_t GetShipTypeUnitCaps(int32_t race, int32_t shipType) const;
    // False when the race is outside the table or its map lacks the key; else the cap in `out`.
    static bool GetUnitCaps(const CapsByRace& caps, int32_t race, int32_t key, uint32_t& out);
    void Clear();

    // "UnitCaps": both tables, each under "UnitCapsMap": the race count, then per race its entry
    // count and its key and cap pairs. A record without the token leaves a table as it was; one
    // with more races than the race list is refused.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "UnitCaps"; }
    bool isDeterministic() const override { return true; }

    static void saveMap(SaveGameData* data, const CapsByRace& caps);
    static bool loadMap(SaveGameData* data, CapsByRace& caps);

    CapsByRace m_familyUnitCaps;
    CapsByRace m_shipTypeUnitCaps;

    // The script's functions: the calls above; one that fails stops the running script.
    void ScriptFamily(const char* family, unsigned int cap);
    void ScriptFamilyOverride(const char* race, const char* family, unsigned int cap);
    void ScriptShipType(const char* shipType, unsigned int cap);
    void ScriptShipTypeOverride(const char* race, const char* shipType, unsigned int cap);

private:
    void StopScriptUnless(bool done);
    // Grows both tables to the race count (the first cap set makes them that size).
    void GrowToRaces();
    std::string m_lastLoaded;
    // The script being run, for the reports of its calls.
    const char* m_loading = nullptr;
    // The state the script runs in while LoadUnitCap runs it.
    LuaConfig* m_script = nullptr;
};
