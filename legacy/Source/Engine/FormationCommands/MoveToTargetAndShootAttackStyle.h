// The legacy chasing style: keeps its target within a fraction of the weapon range, chasing it,
// levelling with it, climbing above it or clearing its line of fire, each change of state after
// its tuning's delay; it takes move requests while the target is within reach.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class MoveToTargetAndShootStatic : public AttackStyleStatic {
public:
    MoveToTargetAndShootStatic();
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::MoveToTargetAndShoot; }
    float inRangeMultiplier = 0.9f;
    float happilySameHeight = 250.0f;
    float tooLongOutOfRange = 1.0f;
    bool tryToGetAboveTarget = false;
    // The cosine of the cone about the target's up that counts as above it.
    float angleFromUp = 0.0f;
    float maxTimeToSpendFlyingToAbove = 10.0f;
    float maxTimeToSpendTryingToMatchHeight = 10.0f;
    // The delay before each state, by state.
    float delays[10] = {};
};

class MoveToTargetAndShootAttackStyle : public AttackStyle {
public:
    enum AttackState : int32_t {
        Decide = 0,
        StartChasing = 1,
        Chasing = 2,
        StartLevelling = 3,
        Levelling = 4,
        StartClimbing = 5,
        Climbing = 6,
        RequestedMove = 7,
        StartClearing = 8,
        Clearing = 9,
    };

    MoveToTargetAndShootAttackStyle(const FormationAttackCommand* command, Formation* formation,
                                    const Selection& targets, int32_t family);
    explicit MoveToTargetAndShootAttackStyle(SaveGameData* data);

    int32_t update(float dt) override;
    int32_t GetType() const override { return MoveToTargetAndShoot; }
    void SetStateToStart() override;
    Ent* getEntToNotAvoid() const override { return nullptr; }
    bool handleMoveRequest(const vector3& point) override;
    bool canHandleMoveRequests() const override;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "MoveToTargetAndShootAttackStyle"; }

    void transitionToState(AttackState state);

    int32_t m_nState = Decide;
    vector3 m_moveDestination = vector3(0.0f, 0.0f, 0.0f);
    float m_outOfRangeTime = 0.0f;
    float m_stateTransitionTime = -0.1f;
    int32_t m_desiredState = Decide;
    float m_timeToSucceed = -0.1f;
    bool m_canHandleMoveRequests = true;

private:
    const MoveToTargetAndShootStatic* tuning() const;
};
