// The fly-round style: the formation flies from point to point along a circle round its target,
// firing all the time. At each point reached it may start an action; otherwise it builds a fresh
// circle (a slightly tilted axis, a radius with random variation) and flies to the next point on
// it, sometimes skipping several points to cut across.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"

class FlyRoundStatic : public AttackStyleStatic {
public:
    bool loadData(LuaConfig& config) override;
    int32_t GetType() const override { return AttackStyle::FlyRound; }

    float axisRotation = 0.0f;        // radians
    float circleSegmentAngle = 0.0f;  // radians
    float maxAxisRotation = 0.0f;     // cosine
    // By stance: (minimum, extra, per-member factor).
    vector3 distanceFromTarget[3] = {vector3(50, 0, 0), vector3(50, 0, 0), vector3(50, 0, 0)};
    float percentChanceOfCutting[3] = {15.0f, 15.0f, 15.0f};
    float distanceVariation[3] = {0.5f, 0.5f, 0.5f};
    float angleVariation = 0.0f;  // radians
    int32_t minSegmentsToCut = 2;
    int32_t maxSegmentsToCut = 4;
    float circleHeight[3] = {0.0f, 0.0f, 0.0f};
};

class FlyRoundAttackStyle : public AttackStyle {
public:
    enum State : int32_t { Choose = 0, FlyingToPoint = 1, ActionInProgress = 2 };

    // A new style draws its direction round the circle from stream 8.
    FlyRoundAttackStyle(const FormationAttackCommand* parent, Formation* formation, const Selection& targets, int32_t family);
    // For restore: draws nothing; the direction comes from the save.
    explicit FlyRoundAttackStyle(SaveGameData* data);

    void SetStateToStart() override { m_State = Choose; }
    bool doesAttackStyleDictateTargetPoint() const override { return true; }
    int32_t update(float dt) override;
    int32_t GetType() const override { return FlyRound; }
    Ent* getEntToNotAvoid() const override { return nullptr; }

    void recalculateCircle(Ship* ship, Ent* target);
    vector3 calculateNextCirclePoint();

    const char* saveToken() const override { return "FlyRoundAttackStyle"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    int32_t m_State = Choose;
    float m_circlestrafeRadius = 0.0f;
    quat m_circleStrafeAdder = quat::identity;
    quat m_circleStrafeCurrent = quat::identity;
    EntID m_circleStrafeTarget;
    vector3 m_Axis = vector3(0.0f, 1.0f, 0.0f);
    bool m_bClockWise = false;

private:
    const FlyRoundStatic* tuning() const;
};
