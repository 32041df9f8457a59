// The legacy fly-round style: flies from point to point of a circle about its target, the circle's
// axis tilted and its radius varied each time round, now and then cutting a few points short.
#pragma once

#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/EntID.h"

class FlyRoundStatic : public AttackStyleStatic {
public:
    FlyRoundStatic();
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::FlyRound; }
    // Radians.
    float axisRotation = 0.0f;
    float circleSegmentAngle = 0.0f;
    // The cosine of the most the axis may lean from up.
    float maxAxisRotation = 0.0f;
    float distanceFromTarget = 50.0f;
    float percentChanceOfCutting = 15.0f;
    float distanceVariation = 0.5f;
    // Radians.
    float angleVariation = 0.0f;
    int32_t minSegmentsToCut = 2;
    int32_t maxSegmentsToCut = 4;
    float circleHeight = 0.0f;
};

class FlyRoundAttackStyle : public AttackStyle {
public:
    FlyRoundAttackStyle(const FormationAttackCommand* command, Formation* formation, const Selection& targets,
                        int32_t family);
    explicit FlyRoundAttackStyle(SaveGameData* data);

    int32_t update(float dt) override;
    int32_t GetType() const override { return FlyRound; }
    void SetStateToStart() override { m_State = 0; }
    Ent* getEntToNotAvoid() const override { return nullptr; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FlyRoundAttackStyle"; }

    // The circle about the target for the lead ship: its radius, axis and step.
    void recalculateCircle(Ship* leadShip, Ent* target);
    vector3 calculateNextCirclePoint();
    // How many circle points a cut skips for the draw: the minimum, plus the draw modulo the span
    // when the maximum lies above the minimum (a minimum below 0 cuts none).
    static int32_t segmentsToCut(const FlyRoundStatic& tuning, uint32_t r);

    int32_t m_State = 0;
    float m_circlestrafeRadius = 0.0f;
    quat m_circleStrafeAdder = quat::identity;
    quat m_circleStrafeCurrent = quat::identity;
    EntID m_circleStrafeTarget;
    vector3 m_Axis = vector3(0.0f, 1.0f, 0.0f);
    bool m_bClockWise = false;
};
