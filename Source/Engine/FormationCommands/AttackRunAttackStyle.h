// The attack run, the fighter and bomber pass: the formation lines up on the target, flies
// straight at a point on it while firing, breaks off close to it in a randomised direction relative
// to a chosen frame, runs out for a while, and comes round for the next pass. Distances and engine
// factors depend on the squadron's stance and on the size of its strike group.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

// A distance or factor tuned by stance: a base, an extra and a per-member factor.
struct RangeTriple {
    float base = 0.0f;
    float extra = 0.0f;
    float perMember = 0.0f;
};

class AttackRunStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::AttackRun; }

    // base when the factor is <= 0 (no draw), else base + u × extra ÷ max(1, factor × population).
    static float HELP_CalcRange(const RangeTriple& range, float population);

    RangeTriple distanceFromTargetToBreak[3];
    RangeTriple maxBreakDistance[3];
    RangeTriple safeDistanceFromTargetToDoActions[3];
    RangeTriple attackEngineMult[3];
    RangeTriple breakEngineMult[3];
    int32_t coordSysToUse = AttackStyle::Target;
    float horizontalMin = 0.3f, horizontalMax = 0.8f;
    bool horizontalFlip = true;
    float verticalMin = 0.2f, verticalMax = 0.6f;
    bool verticalFlip = true;
    float minBreakDelay = 0.0f, maxBreakDelay = 0.0f;
    float approachAngle = 0.0f;  // radians
    float approachFloor = 0.0f;
    float minBreakSpeedMul = 1.2f, maxBreakSpeedMul = 1.4f;

    AttackRunStatic();
};

class AttackRunAttackStyle : public AttackStyle {
public:
    enum State : int32_t {
        LiningUp = 0,
        Climbing = 1,
        StartApproach = 2,
        Approaching = 3,
        StartFiringRun = 4,
        FiringRun = 5,
        StartBreak = 6,
        Breaking = 7,
        ActionInProgress = 8,
        Restart = 9,
    };

    using AttackStyle::AttackStyle;

    void SetStateToStart() override { m_State = LiningUp; }
    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t update(float dt) override;
    int32_t GetType() const override { return AttackRun; }
    Ent* getEntToNotAvoid() const override;
    float getMainEngineMult() const override;

    // Recomputes the five cached values when the stance or the strike-group population changed.
    void updateCacheData(const Ship* ship);
    vector3 getUpOfEnemy(const Ent* target, const WeaponTargetInfo& info, const Ship* ship) const;
    vector3 calcTargetOffset(const Ship* ship, const WeaponTargetInfo& info) const;
    vector3 determineBreakDestination();

    const char* saveToken() const override { return "AttackRunAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    int32_t m_State = LiningUp;
    int32_t m_lastStance = -1;
    float m_lastPop = -1.0f;
    float m_breakInitDist = 0.0f;
    float m_breakMaxDist = 0.0f;
    float m_actionsAllowDist = 0.0f;
    float m_attackEngines = 0.0f;
    float m_breakEngines = 0.0f;

private:
    const AttackRunStatic* tuning() const;
};
