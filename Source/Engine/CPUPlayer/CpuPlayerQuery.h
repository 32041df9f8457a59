// The AI script's read-only questions about the players, their races, the game rules and the
// static data of object types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/SaveGameData.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class CpuCommon;
class LuaConfig;
class Player;

class CpuPlayerQuery {
public:
    enum Selector : int32_t { player_ally = 8, player_enemy = 16, player_all = 24 };
    enum Mode : int32_t { player_min = 0, player_max = 1, player_total = 2 };

    explicit CpuPlayerQuery(CpuCommon& common);
    ~CpuPlayerQuery();
    CpuPlayerQuery(const CpuPlayerQuery&) = delete;
    CpuPlayerQuery& operator=(const CpuPlayerQuery&) = delete;

    // The players a selector names, in index order: below 0 nobody, 0-7 that player alone, 8 and
    // up a mask of allies (8) and enemies (16); a mask with neither bit names everybody.
    std::vector<const Player*> Select(int32_t selector) const;

    int32_t PlayersTotal() const;
    int32_t PlayersAlive(int32_t selector) const;
    int32_t PlayersPopulation(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitaryPopulation(int32_t selector, int32_t mode) const;
    int32_t PlayersUnitTypeCount(int32_t selector, int32_t mode, int32_t cls) const;
    int32_t PlayersMilitary_Fighter(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitary_Corvette(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitary_Frigate(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitary_Total(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitary_Threat(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitary_AntiFighter(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitary_AntiCorvette(int32_t selector, int32_t mode) const;
    int32_t PlayersMilitary_AntiFrigate(int32_t selector, int32_t mode) const;
    bool Player_IsEnemy(int32_t index) const;
    int32_t Player_Self() const;
    bool SelfRace_DoesHaveTag(const char* tag) const;
    const char* SelfRace_GetString(const char* key, const char* fallback);
    float SelfRace_GetNumber(const char* key, float fallback) const;
    bool PlayerRace_DoesHaveTag(int32_t index, const char* tag) const;
    const char* PlayerRace_GetString(int32_t index, const char* key, const char* fallback);
    float PlayerRace_GetNumber(int32_t index, const char* key, float fallback) const;
    bool Rules_DoesHaveTag(const char* tag) const;
    const char* Rules_GetSettingString(const char* name, const char* fallback);
    float Rules_GetSettingNumber(const char* name, float fallback) const;
    const char* Rules_GetString(const char* key, const char* fallback);
    float Rules_GetNumber(const char* key, float fallback) const;
    bool Ent_DoesHaveTag(const char* type, const char* tag) const;
    const char* Ent_GetStaticString(const char* type, const char* key, const char* fallback);
    float Ent_GetStaticNumber(const char* type, const char* key, float fallback) const;

private:
    // The edition's queries beyond the shared set, bound after it.
    void BindOwnQueries(LuaConfig* L);
    template <class Value>
    int32_t Aggregate(int32_t selector, int32_t mode, Value value) const;
    int32_t Military(int32_t selector, int32_t mode, int32_t CounterValue::*field) const;
    const Player* PlayerAt(int32_t index) const;

    CpuCommon& m_common;
    std::vector<LuaBinding::Obj> m_bindings;
    // String results stay valid until the next call of the same family.
    std::string m_raceText;
    std::string m_rulesText;
    std::string m_entText;
};
