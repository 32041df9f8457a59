// The computer player's military command. It sorts the player's squadrons into squad groups and
// drives each group through its states; it keeps the defend targets (own motherships, builders,
// refineries, places named by scripts) and the attack targets (enemy motherships, builders,
// refineries), measures every player's fleet and every group, watches whether the player is under
// attack, decides when groups attack, merges nearby groups, splits stragglers off, and switches
// defense fields and cloaks. Game thread only; it owns its groups and targets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class CpuClassifier;
class CpuCommon;
class LuaConfig;
class Player;
class SaveStream;
class SimProxy;
class Squadron;

class CpuFleetCommand : public Saveable {
public:
    static constexpr uint32_t kNoEnemy = 666;

    explicit CpuFleetCommand(CpuCommon& common);
    ~CpuFleetCommand() override;
    CpuFleetCommand(const CpuFleetCommand&) = delete;
    CpuFleetCommand& operator=(const CpuFleetCommand&) = delete;

    void Initialize() {}
    void CleanupAndDataCollectionPhase();
    void Update();
    void UpdatePassiveAbilities();

    // Squadron events.
    void AddSquadron(Squadron* squadron);
    void RemoveSquadron(Squadron* squadron);
    void HyperspaceSquadron(Squadron* squadron, bool started);
    void AddEnemySquadron(Squadron* squadron);
    void RemoveAttackTarget(Squadron* squadron);
    void RemoveAttackTarget(uint32_t id);

    // Targets (level scripts and the resource manager).
    uint32_t AddDefendTarget(Squadron* squadron, int32_t priority, int32_t type);
    uint32_t AddDefendTarget(const vector3& position, int32_t priority, int32_t type);
    uint32_t AddAttackTarget(Squadron* squadron, int32_t priority, int32_t type);
    void RemoveDefendTarget(uint32_t id);
    BaseTarget* RetrieveDefendTarget(uint32_t id) const { return m_defendTargets.find(id); }
    BaseTarget* RetrieveAttackTarget(uint32_t id) const { return m_attackTargets.find(id); }
    void ChangeDefendTargetPriority(int32_t type, int32_t priority) { m_defendTargets.change_priority(type, priority); }
    void ChangeAttackTargetPriority(int32_t type, int32_t priority) { m_attackTargets.change_priority(type, priority); }
    void SetDefendTargetRadius(uint32_t id, float radius);
    void SetMarineDefendTarget(uint32_t id) { m_marineTarget = m_defendTargets.find(id); }
    BaseTarget* GetMarineDefendTarget() const { return m_marineTarget; }
    TargetList& GetDefendTargetList() { return m_defendTargets; }
    TargetList& GetAttackTargetList() { return m_attackTargets; }
    void ClearAttackTarget();
    BaseTarget* GetCurrentAttackTarget(const CpuSquadGroup& group);
    BaseTarget* CurrentAttackTarget() const { return m_currentTarget; }
    Player* ChosenEnemy() const { return m_chosenEnemy; }
    CounterValue GetPlayerCounterValue(int32_t player) const;

    // Target choice and positions.
    void RecalcGoalTarget(const CpuSquadGroup& group);
    BaseTarget* GetNextScoutTarget(CpuSquadGroup& group);
    bool IsAttackTargetHaveScout(uint32_t id) const;
    BaseTarget* FindBestDefendTargetForAttackers(CpuSquadGroup& group);
    BaseTarget* FindClosestThreatenedDefendTarget(const vector3& position, float radius) const;
    bool GetBestDefendPosition(const vector3& position, vector3& out, float radius) const;
    bool GetSafeRetreatPos(const vector3& position, vector3& out) const;
    bool FindGoodIdleScoutPosition(const vector3& position, vector3& out) const;
    Squadron* FindHyperspaceGateForPath(const vector3& from, const vector3& to, float speed) const;
    void CalcThreatToTarget(const vector3& from, const vector3& to, CounterValue& out) const;
    float MinETAToTarget(uint32_t attackTargetId, const CpuSquadGroup& excluded) const;
    void FriendlyValueToDefendTarget(uint32_t id, CounterValue& out, const CpuSquadGroup& excluded) const;
    void FriendlyValueToAttackTarget(uint32_t id, CounterValue& out) const;
    void FriendlyValueReadyToEngageAttackTarget(uint32_t id, CounterValue& out) const;
    int32_t AttackTargetScore(BaseTarget* target, const vector3& position) const;

    // Lua functions.
    void AttackNow();
    int32_t GetChosenEnemy() const;
    bool HaveBeenAttacked() const { return m_haveBeenAttacked; }
    float LastTimeAttack() const { return m_lastAttackTime; }
    bool UnderAttack() const { return m_underAttack; }
    int32_t UnderAttackValue() const { return m_underAttackValue; }
    int32_t UnderAttackThreat() const { return m_underAttackThreat; }

    const std::vector<CpuSquadGroup*>& groups() const { return m_groups; }
    const std::vector<Squadron*>& gates() const { return m_gates; }
    CpuCommon& common() const { return m_common; }
    // Places a squadron in a group of its kind (none for refineries and unclassified ships).
    void AddSquadronToCpuGroupList(Squadron* squadron, bool activated);
    // True when the group was merged into another (and must be deleted by the caller).
    bool MergeSingleSquadGroup(CpuSquadGroup& group);
    CpuSquadGroup* FindBestGroup(const CpuSquadGroup& group, float maxDistSq, int32_t wanted) const;
    void BreakGroupByDistance(CpuSquadGroup& group);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "CpuFleetCommand"; }
    bool isDeterministic() const override { return false; }

    // Tunables (live script globals).
    float cp_groupMergeDistSq = 49000000.0f;
    float cp_dynamicMergeDistSq = 36000000.0f;
    int32_t cp_motherShipDefPriority = 10;
    int32_t cp_refineryDefPriority = 6;
    int32_t cp_builderDefPriority = 8;
    uint32_t cp_minSquadGroupSize = 5;
    uint32_t cp_minSquadGroupValue = 200;
    float cp_attackPercent = 100.0f;
    uint32_t cp_forceAttackGroupSize = 13;
    float cp_initThreatModifier = 0.8f;
    uint32_t cp_maxGroupSize = 13;
    uint32_t cp_maxGroupValue = 300;
    int32_t cp_overrideChooseEnemy = -1;
    bool m_attackNowFlag = false;
    bool m_haveBeenAttacked = false;

    static const SaveData s_rows[16];

private:
    void IfDefendTargetThenAdd(Squadron* squadron);
    void IfAttackTargetThenAdd(Squadron* squadron);
    void ForgetLostTargets();
    void RemoveGroupAt(size_t index);
    Player* ForcedEnemy() const;
    static bool SaveStateMachines(void* member, SaveGameData* data, SaveType type);
    static bool LoadStateMachines(void* member, SaveGameData* data);
    void WriteStateMachines(SaveStream* stream) const;
    bool ReadStateMachines(SaveStream* stream);

    CpuCommon& m_common;
    std::vector<CpuSquadGroup*> m_groups;
    bool m_underAttack = false;
    float m_lastAttackTime = 0.0f;
    CounterValue m_threatAtHome;
    int32_t m_underAttackValue = 0;
    int32_t m_underAttackThreat = 0;
    Player* m_attacker = nullptr;
    std::vector<LuaBinding::Obj> m_bindings;
    TargetList m_defendTargets{TargetList::Defend};
    TargetList m_attackTargets{TargetList::Attack};
    BaseTarget* m_currentTarget = nullptr;
    BaseTarget* m_previousTarget = nullptr;
    BaseTarget* m_marineTarget = nullptr;
    Player* m_chosenEnemy = nullptr;
    CounterValue m_playerValues[8];
    std::vector<Squadron*> m_gates;
};

// Scores of defend targets for a group at a position (TargetList::FindBest keeps the highest).
struct SafeDefendTargetScore {
    vector3 position;
    float operator()(const BaseTarget& target) const;
};

// The two scores of a defend target for a group: what they weigh alike.
class GroupDefendScore {
public:
    GroupDefendScore(const vector3& at, const SquadronList& group, CpuCommon& owner)
        : position(at), squadrons(group), common(owner)
    {
    }
    vector3 position;
    const SquadronList& squadrons;
    CpuCommon& common;

protected:
    struct Weights {
        CounterValue friendly;  // the area's friends without the group
        int32_t threat = 0;     // the enemy's strike against them
        int32_t countered = 0;  // what their counters leave of the enemy's (zero or below)
        int32_t halfThreatPriority = 0;
        int32_t resourceBonus = 0;
        float distance = 0.0f;
    };
    Weights weigh(const BaseTarget& target) const;
};

struct BestDefendScore : GroupDefendScore {
    using GroupDefendScore::GroupDefendScore;
    float operator()(const BaseTarget& target) const;
};

struct HighThreatAndPriorityScore : GroupDefendScore {
    using GroupDefendScore::GroupDefendScore;
    float operator()(const BaseTarget& target) const;
};

namespace CpuHelper {
// Collectors count 1, drop-offs 3.
int32_t GetResourceScore(const std::vector<Squadron*>& squadrons, const CpuClassifier* classifier);
int32_t GetResourceScore(const SquadronList& squadrons, const CpuClassifier* classifier);
}  // namespace CpuHelper

// Adds the value of every squadron of the list that is not in the excluded list.
void CounterValueSubSet(const std::vector<Squadron*>& squadrons, const SquadronList& excluded, CounterValue& out);

