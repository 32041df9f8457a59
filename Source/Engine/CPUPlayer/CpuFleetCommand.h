// The computer player's fleet command. Least form: the fleet value of every living player, which
// the script's queries read; groups, targets and attacks come with the military issue.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/SensorPingManager.h"

class CpuCommon;
class Squadron;

// stand-in: qv_cpuplayer
class CpuFleetCommand : public Saveable {
public:
    explicit CpuFleetCommand(CpuCommon& common) : m_common(common) {}

    void Initialize();
    // Every think: the fleet values of the living players (the sum of their awake squadrons'
    // counter values).
    void CleanupAndDataCollectionPhase();
    void Update();
    void UpdatePassiveAbilities();
    void AddSquadron(Squadron* squadron);
    void RemoveSquadron(Squadron* squadron);
    void AddEnemySquadron(Squadron* squadron);
    void RemoveAttackTarget(Squadron* squadron);
    void HyperspaceSquadron(Squadron* squadron, bool started);
    // Zero for a player index without a value.
    CounterValue GetPlayerCounterValue(int32_t player) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "CpuFleetCommand"; }
    bool isDeterministic() const override { return false; }

private:
    CpuCommon& m_common;
    std::vector<CounterValue> m_playerValues;
};
