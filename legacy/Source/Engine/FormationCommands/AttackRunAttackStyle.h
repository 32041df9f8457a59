// The legacy attack run: repeated strafing runs at the target: approach (climbing first when the
// run may not come from below), run in, break away to a point drawn about the run's axes, turn
// back.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"

class AttackRunStatic : public AttackStyleStatic {
public:
    enum CoordSysChoice : int32_t { TargetPoint = 0, Target = 1, Attacker = 2 };
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::AttackRun; }
    int32_t coordSysToUse = Target;
    float maxBreakDistance = 0.7f;
    float distanceFromTargetToBreak = 1000.0f;
    float safeDistanceFromTargetToDoActions = 1400.0f;
    float horizontalMin = 0.3f;
    float horizontalMax = 0.8f;
    bool horizontalFlip = true;
    float verticalMin = 0.2f;
    float verticalMax = 0.6f;
    bool verticalFlip = true;
};

class AttackRunAttackStyle : public AttackStyle {
public:
    AttackRunAttackStyle(const FormationAttackCommand* command, Formation* formation, const Selection& targets,
                         int32_t family);
    explicit AttackRunAttackStyle(SaveGameData* data);

    int32_t update(float dt) override;
    int32_t GetType() const override { return AttackRun; }
    void SetStateToStart() override { m_State = 0; }
    Ent* getEntToNotAvoid() const override;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AttackRunAttackStyle"; }

    void getUpOfEnemy(vector3& up, Ent* target, const WeaponTargetInfo& info, Ship* leadShip) const;
    vector3 determineBreakDestination();
    // The break's length in seconds for the lead ship's top speed and a unit draw, in single
    // precision; 3 seconds when the ship cannot move.
    static float breakTime(float maxBreakDistance, float speed, float unit);

    int32_t m_State = 0;
};
