// The legacy face-target style: keeps its formation at an ideal firing range and turned to face
// the target, sliding to keep range, climbing above and clearing its line of fire; it can shift
// its aim point over the target and takes move requests.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class FormationTargetInfo;

// Tuning for the face-target style. The distance factors build on one another: inRangeFactor feeds
// the ideal range, and slideDistanceMultiplier scales that result.
class FaceTargetStatic : public AttackStyleStatic {
public:
    FaceTargetStatic();
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::FaceTarget; }
    float inRangeFactor = 0.9f;
    // Beyond this many ideal ranges the formation flies in and does not slide: an ideal range of
    // 800 gives 1600.
    float slideDistanceMultiplier = 2.0f;
    float tooSlowSpeed = 3.0f;
    // Relative to the ship's own top speed with its formation; a faster target no longer counts as
    // one to follow.
    float tooFastMultiplier = 1.2f;
    // Radians.
    float facingAngle = 0.0f;
    bool tryToMatchHeight = false;
    bool tryToGetAboveTarget = false;
    // The cosine of the cone about the target's up that counts as above it.
    float angleFromUp = 0.0f;
    float maxTimeToSpendFlyingToAbove = 10.0f;
    // Indexed by AttackState, so a new state needs a longer table and a new count in
    // transitionToState.
    float delays[13] = {};
};

class FaceTargetAttackStyle : public AttackStyle {
public:
    // Each Start state gives an order on one update and moves on to the waiting state that follows
    // it. The numbers are saved with the game, and both update and SetStateToStart take Clearing
    // as the last one, so inserting or reordering values changes what old saves mean.
    enum AttackState : int32_t {
        Decide = 0,
        StartFlyingToTarget = 1,
        FlyingToTarget = 2,
        StartSliding = 3,
        Sliding = 4,
        StartFacing = 5,
        Facing = 6,
        StartClimbing = 7,
        Climbing = 8,
        RequestedMove = 9,
        ActionInProgress = 10,
        StartClearing = 11,
        Clearing = 12,
    };

    FaceTargetAttackStyle(const FormationAttackCommand* command, Formation* formation, const Selection& targets,
                          int32_t family);
    explicit FaceTargetAttackStyle(SaveGameData* data);

    int32_t update(float dt) override;
    int32_t GetType() const override { return FaceTarget; }
    void SetStateToStart() override;
    Ent* getEntToNotAvoid() const override { return nullptr; }
    bool handleMoveRequest(const vector3& point) override;
    bool canHandleMoveRequests() const override;
    bool chooseInterpolationTarget() override;
    bool interpolateTarget(float time) override;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FaceTargetAttackStyle"; }

    float getIdealRangeFromTarget(Ship* ship, const WeaponTargetInfo& target) const;
    vector3 getBestFiringPosition(Ship* ship, const WeaponTargetInfo& target) const;
    float getFacing(Ship* ship, Ent* target) const;
    void flyToTarget(Ship* ship, const WeaponTargetInfo& target);
    void pointTo(Ship* ship, const WeaponTargetInfo& target, FormationTargetInfo& flight);
    void moveToOffsetAndMaintain(Ship* ship, const WeaponTargetInfo& target);
    void stopAndFace(Ship* ship, const WeaponTargetInfo& target);
    void flyToAboveTarget(Ship* ship, const WeaponTargetInfo& target);
    void clearLineOfFire(Ship* ship, const WeaponTargetInfo& target);
    bool twoHeadingAwayFromOne(Ent* one, Ent* two) const;
    void transitionToState(AttackState state);

    int32_t m_State = Decide;
    // Kept after the order is given, because a restart repeats the move and a move out of range is
    // passed on to the squadron.
    vector3 m_moveDestination = vector3(0.0f, 0.0f, 0.0f);
    WeaponTargetInfo m_interpolationTarget;
    float m_stateTransitionTime = -0.1f;
    // Equal to m_State when a helper sets both directly, which leaves no other state being asked
    // for.
    int32_t m_desiredState = Decide;
    // Runs only during a climb's time limit; below zero it is idle.
    float m_timeToSucceed = -0.1f;
    // Cleared when a requested move leaves attack range.
    bool m_canHandleMoveRequests = true;

private:
    const FaceTargetStatic* tuning() const;
};
