// Controllers of missiles and mines: the ship controller's thruster loop, limits and saved state,
// with their own behaviours. A missile homes on its goal along a spiral round the line of sight,
// leads a moving goal and slows while it turns; it avoids nothing. A mine drifts toward its goal
// without turning.
#pragma once

#include "Source/Engine/Ship/ShipController.h"

class MissileStatic;

// What a missile type gives its controller, as the type stores it: the tangent of the spiral's
// half-angle, the spiral rates in radians per second, the cosine of the acceleration cone's
// half-angle, the slow-down factor and the lead (which weapons set with setLeading).
struct MissileSteering {
    float tanTargetAngle = 0.0f;
    float addedAngleMin = 0.0f;
    float addedAngleMax = 0.0f;
    float slowdownFactor = 0.5f;
    float cosAccelerationAngle = 0.0f;
    float leadingStrength = 0.0f;
    float leadingNear = 0.0f;
    float leadingFar = 0.0f;

    static MissileSteering from(const MissileStatic& type);
};

class MissileController : public ShipController {
public:
    // Draws three values of deterministic stream 6 with a type, one without.
    explicit MissileController(const MissileStatic* type);
    explicit MissileController(const MissileSteering* steering);
    explicit MissileController(SaveGameData* data) : ShipController(data) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "MissileController"; }
    void doBehaviour(float dt) override;
    // The goal moved round the line of sight by the spiral's phase (advanced by dt).
    vector3 getSwayingGoal(float dt);
    void setLeading(float strength, float nearDistance, float farDistance);

    float m_tanTargetAngle = 0.0f;
    float m_angle = 0.0f;
    float m_addedAngle = 0.0f;
    float m_slowdownFactor = 0.5f;
    float m_cosAccelerationAngle = 0.0f;
    float m_leadingFar = 0.0f;
    float m_leadingFarSqr = 0.0f;
    float m_leadingNear = 0.0f;
    float m_leadingStrength = 0.0f;

private:
    friend struct MissileControllerSaveAccess;
    void init(const MissileSteering* steering);
};

class MineController : public ShipController {
public:
    MineController() = default;
    explicit MineController(SaveGameData* data) : ShipController(data) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "MineController"; }
    void doBehaviour(float dt) override;
};
