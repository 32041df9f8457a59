// Squad groups: squadrons of one computer player that its fleet command leads as one unit. Each
// group holds one object of each of its five states and gives its orders through the current one
// at every military update. Groups and their states are owned by the fleet command and live on the
// game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

class AttackTarget;
class BaseTarget;
class CpuCommon;
class CpuFleetCommand;
class CpuSquadGroup;
class SaveStream;
class Squadron;

enum SquadState : int32_t { SS_Idle = 0, SS_Attack = 1, SS_Defend = 2, SS_Scout = 3, SS_OneShot = 4 };

class CpuState {
public:
    explicit CpuState(CpuSquadGroup& group) : m_group(group) {}
    virtual ~CpuState() = default;
    CpuState(const CpuState&) = delete;
    CpuState& operator=(const CpuState&) = delete;

    // One think; false when the state has ended and the group goes back to Idle.
    virtual bool Update() = 0;
    virtual int32_t GetType() const = 0;
    // The state's current orders for squadrons that have just joined the group.
    virtual void ReIssue(SquadronList& list) = 0;
    virtual int32_t getSubState() const = 0;

protected:
    CpuFleetCommand& fleet() const;
    CpuCommon& common() const;
    // The owner of the group's lead squadron (0 without one).
    uint32_t player() const;
    // The lead squadron's formation position (the origin without a lead squadron).
    vector3 leadPosition() const;
    float now() const;

    CpuSquadGroup& m_group;
};

class IdleState : public CpuState {
public:
    using CpuState::CpuState;
    void Enter() { m_subState = 0; }
    bool Update() override;
    int32_t GetType() const override { return SS_Idle; }
    void ReIssue(SquadronList&) override {}
    int32_t getSubState() const override { return m_subState; }

    vector3 m_waitPoint;
    int32_t m_subState = 0;
    float m_lastThreatCheck = 0.0f;

private:
    bool HandleTacticalCombat();
};

class AttackState : public CpuState {
public:
    using CpuState::CpuState;
    void Enter() { m_subState = 0; }
    bool Update() override;
    int32_t GetType() const override { return SS_Attack; }
    void ReIssue(SquadronList& list) override;
    int32_t getSubState() const override { return m_subState; }

    // For every ship of the selection that leads its squadron, that squadron's value.
    static void CalcSelectionListValue(const Selection& ships, CounterValue& out);

    bool SubState_Init();
    void SubState_MovingToRendezVous();
    void SubState_ReadyToEngage();
    bool HandleTacticalCombat();
    bool HandleDefendDecision();
    bool CheckToSeeIfGroupShouldFlee();
    void RetreatBackToSafeSpot(bool safe);
    void CalcRetreatPos(bool safe);
    bool ShouldGroupAttack(BaseTarget* target);
    bool ProcessHyperspace(const vector3& destination);

    Selection m_lastEnemies;
    int32_t m_attackBalance = 0;
    int32_t m_subState = 0;
    uint32_t m_attackTargetId = 0;
    vector3 m_rendezvous;
    vector3 m_retreatPoint;
    float m_actionTime = 0.0f;
    uint32_t m_defendTargetId = 0;
    float m_idleWaitStart = 0.0f;
    bool m_inCombat = false;
    uint32_t m_rendezvousRetries = 0;

private:
    BaseTarget* target() const;
    void Replan();
};

class DefendState : public CpuState {
public:
    using CpuState::CpuState;
    void Enter()
    {
        m_subState = 0;
        m_targetId = 0;
    }
    bool Update() override;
    int32_t GetType() const override { return SS_Defend; }
    void ReIssue(SquadronList& list) override;
    int32_t getSubState() const override { return m_subState; }
    bool ProcessHyperspace(const vector3& destination);

    int32_t m_subState = 0;
    uint32_t m_targetId = 0;
    float m_lastAttackOrder = 0.0f;
};

class ScoutState : public CpuState {
public:
    using CpuState::CpuState;
    void Enter()
    {
        m_subState = 0;
        m_targetId = 0;
    }
    bool Update() override;
    int32_t GetType() const override { return SS_Scout; }
    void ReIssue(SquadronList&) override {}
    int32_t getSubState() const override { return m_subState; }

    int32_t m_subState = 0;
    uint32_t m_targetId = 0;
    vector3 m_destination;
    vector3 m_fleePoint;

private:
    bool HandleUnderAttack(const Squadron& scout);
};

class OneShotState : public CpuState {
public:
    using CpuState::CpuState;
    void Enter() { m_subState = 0; }
    bool Update() override;
    int32_t GetType() const override { return SS_OneShot; }
    void ReIssue(SquadronList&) override {}
    int32_t getSubState() const override { return m_subState; }

    int32_t m_subState = 0;
    vector3 m_destination;
};

class CpuSquadGroup {
public:
    enum GroupType : int32_t { Combat = 0, Scout = 1, Builder = 2, HyperspaceGate = 3, Platform = 4 };

    CpuSquadGroup(CpuCommon& common, GroupType kind);
    // The saved form read back: squadrons that are gone are skipped; the saved state is entered
    // afresh. `ok` is false when the stream ended early.
    CpuSquadGroup(CpuCommon& common, SaveStream* stream, bool& ok);
    CpuSquadGroup(const CpuSquadGroup&) = delete;
    CpuSquadGroup& operator=(const CpuSquadGroup&) = delete;

    // Appends the squadron and gives it the current state's orders.
    void push_back(Squadron* squadron);
    void merge(CpuSquadGroup& other);
    Squadron* getLeadSquadron() const { return m_squadrons.empty() ? nullptr : m_squadrons[0]; }
    bool alive() const;
    bool AreAllAwake() const;
    bool IsAnySquadronInState(int32_t commandType) const;
    void SendOrderRequest(int32_t state);
    void Update();
    void save(SaveStream* stream) const;
    // How far the states had got, after the saved form's state kind (an edition may save none and
    // let a loaded group start its states afresh); false when the stream ends early.
    void saveProgress(SaveStream* stream) const;
    bool restoreProgress(SaveStream* stream);

    CpuState* currentState() const { return m_current; }
    int32_t stateType() const { return m_current->GetType(); }
    int32_t subState() const { return m_current->getSubState(); }

    CounterValue m_value;
    vector3 m_position;
    CpuCommon& m_common;
    SquadronList m_squadrons;
    CpuState* m_current;
    bool m_activated = false;
    IdleState m_idle{*this};
    AttackState m_attack{*this};
    DefendState m_defend{*this};
    ScoutState m_scout{*this};
    OneShotState m_oneShot{*this};
    GroupType m_kind;
};
