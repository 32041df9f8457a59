// The face-target style, for ships whose guns point forward: brings the formation to an ideal
// firing distance from the aim point, turns the ships to face the target at a tuned angle, holds
// position while firing, and can sweep its aim across the target (InterpolateTarget). Its
// transitions are debounced by per-state delays, and it accepts move orders while attacking.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class FaceTargetStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::FaceTarget; }

    float tooSlowSpeed = 3.0f;
    float tooFastMultiplier = 1.2f;
    float inRangeFactor[3] = {0.9f, 0.9f, 0.9f};
    float facingAngle = 0.0f;  // radians
    bool tryToGetAboveTarget = false;
    float angleFromUp = 0.0f;  // cosine
    float maxTimeToSpendFlyingToAbove = 10.0f;
    float stateDelays[14] = {};
    bool tryToMatchHeight = false;
    float slideDistanceMultiplier = 2.0f;
};

class FaceTargetAttackStyle : public AttackStyle {
public:
    enum AttackState : int32_t {
        InPosition = 0,
        StartFlyingToTarget = 1,
        FlyingToTarget = 2,
        StartMovingToFiringPosition = 3,
        HoldingFiringPosition = 4,
        StartStoppingToFace = 5,
        StoppedAndFacing = 6,
        StartFlyingAbove = 7,
        FlyingAbove = 8,
        MovingOnOrder = 9,
        MovingOnOwnMove = 10,
        ActionInProgress = 11,
        StartClearingLineOfFire = 12,
        ClearingLineOfFire = 13,
    };

    FaceTargetAttackStyle(const FormationAttackCommand* parent, Formation* formation, const Selection& targets,
                          int32_t family);
    explicit FaceTargetAttackStyle(SaveGameData* data);

    void SetStateToStart() override;
    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t update(float dt) override;
    int32_t GetType() const override { return FaceTarget; }
    Ent* getEntToNotAvoid() const override { return nullptr; }
    bool getCommandOrientInfo(vector3& direction) const override;
    bool handleMoveRequest(const vector3& point, bool fromAction) override;
    bool canHandleMoveRequests() const override;
    bool chooseInterpolationTarget() override;
    bool interpolateTarget(float time) override;

    void transitionToState(int32_t state);
    // The ideal firing distance from the aim point: f × the maximum weapon range, never below 1.1
    // × the clamped minimum range; 0 without tuning.
    float getIdealRangeFromTarget(const Ship* ship, const Ent* target) const;
    vector3 getBestFiringPosition(const Ship* ship, const Ent* target) const;

    const char* saveToken() const override { return "FaceTargetAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    int32_t m_State = InPosition;
    vector3 m_moveDestination;
    WeaponTargetInfo m_interpolationTarget;
    float m_stateTransitionTime = -0.1f;
    int32_t m_desiredState = InPosition;
    float m_timeToSucceed = -0.1f;
    bool m_canHandleMoveRequests = true;
    float m_lastFacingAngle = 0.0f;

private:
    const FaceTargetStatic* tuning() const;
    void pointTo(const Ship* ship, const Ent* target, FormationTargetInfo& flight);
    void moveToOffsetAndMaintain(const Ship* ship, Ent* target);
};
