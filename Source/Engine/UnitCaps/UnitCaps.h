// Supply limits: per race, the limit of each supply family (the "unitcapsFamily" list), read from
// the rules' unit-cap files and then the races' own, plus a per-player addition. Every limit and
// every answer is capped at 250. One exists per game, a member of the universe. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Saveable.h"

class LuaConfig;
class Player;

class UnitCaps : public Saveable {
public:
    static constexpr float kMaxLimit = 250.0f;

    UnitCaps() = default;

    // Creates the player additions (all 0) for `count` players.
    void SetPlayerCount(int32_t count);
    int32_t getPlayerCount() const { return m_playerCount; }
    // Sets the player additions for `count` players to those given (0 where none is given).
    void SetPlayerSupplies(int32_t count, const std::vector<std::vector<float>>& additions);
    const std::vector<std::vector<float>>& getPlayerSupplies() const { return m_playerSupplies; }
    int32_t getRaceCount() const { return m_raceCount; }
    int32_t getGroupCount() const { return m_groupCount; }
    // Reads "Default.lua" and then `fileName` from each rules folder's "UnitCaps" (for every
    // race), then from each race's own "UnitCaps" folders (for that race). True.
    bool LoadUnitCap(const char* fileName);
    // The name LoadUnitCap was last given.
    const std::string& getLoadedFile() const { return m_loaded; }
    // The player's addition plus its race's limit, capped at 250; 0 for a null player or a family
    // outside the list.
    float GetPlayerSupply(const Player* player, int32_t family) const;
    // The supply display's copy of the family for the player's race, or null.
    const Family* GetPlayerFamilyDef(const Player* player, int32_t family) const;
    // A race's own limit (0 outside the tables).
    float GetRaceSupply(int32_t race, int32_t family) const;
    void ClearRaces();
    void ClearPlayers();

    // "UnitCaps": the three counts, then each player's additions, then each race's limits and its
    // family copies (name, string parameter, show mode and indent).
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "UnitCaps"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct UnitCapsSaveAccess;
    friend struct UnitCapsScriptAccess;

    struct RaceSupply {
        std::vector<float> limits;
        std::vector<Family> families;
    };

    void LoadRulesFiles(LuaConfig& config, const char* fileName);
    static bool SaveTables(void* member, SaveGameData* data, SaveType type);
    static bool LoadTables(void* member, SaveGameData* data);

    int32_t m_groupCount = 0;
    std::vector<RaceSupply> m_raceSupplies;
    int32_t m_raceCount = 0;
    std::vector<std::vector<float>> m_playerSupplies;
    int32_t m_playerCount = 0;
    // The race that the unit-cap file calls apply to while loading; -1 for every race.
    int32_t m_currentRace = -1;
    std::string m_loaded;
};
