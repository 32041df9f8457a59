// The move-to-target-and-shoot style (the default style): keeps the formation within weapon range
// of its target and fires; closes in when the target is out of range, climbs or dives to its
// height, flies above a target that should be attacked from above, repositions when the line of
// fire is blocked, and lets the player move the formation while it attacks. Its decisions are
// debounced: a state is entered only once it has been requested on consecutive updates for a
// tuned delay.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class MoveToTargetAndShootStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::MoveToTargetAndShoot; }

    float inRangeMultiplier = 0.9f;
    float happilySameHeight = 250.0f;
    float tooLongOutOfRange = 1.0f;
    float angleFromUp = 0.0f;  // cosine
    float stateDelays[11] = {};
    float maxTimeToSpendFlyingToAbove = 10.0f;
    float maxTimeToSpendTryingToMatchHeight = 10.0f;
    float facingAngle = 0.0f;  // radians
    bool tryToGetAboveTarget = false;
    bool tryToFaceTarget = false;
};

class MoveToTargetAndShootAttackStyle : public AttackStyle {
public:
    enum AttackState : int32_t {
        InPosition = 0,
        StartMovingToTarget = 1,
        MovingToTarget = 2,
        StartMatchingHeight = 3,
        MatchingHeight = 4,
        StartFlyingAbove = 5,
        FlyingAbove = 6,
        MovingOnOrder = 7,
        MovingOnOwnMove = 8,
        StartClearingLineOfFire = 9,
        ClearingLineOfFire = 10,
    };

    MoveToTargetAndShootAttackStyle(const FormationAttackCommand* parent, Formation* formation, const Selection& targets,
                                    int32_t family);
    explicit MoveToTargetAndShootAttackStyle(SaveGameData* data);

    void SetStateToStart() override;
    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t update(float dt) override;
    int32_t GetType() const override { return MoveToTargetAndShoot; }
    Ent* getEntToNotAvoid() const override { return nullptr; }
    bool handleMoveRequest(const vector3& point, bool fromAction) override;
    bool canHandleMoveRequests() const override;

    void transitionToState(int32_t state);

    const char* saveToken() const override { return "MoveToTargetAndShootAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    int32_t m_nState = InPosition;
    vector3 m_moveDestination;
    float m_outOfRangeTime = 0.0f;
    float m_stateTransitionTime = -0.1f;
    int32_t m_desiredState = InPosition;
    float m_timeToSucceed = -0.1f;
    bool m_canHandleMoveRequests = true;

private:
    const MoveToTargetAndShootStatic* tuning() const;
};
