// A flight controller on a free body, stepped as the physics engine steps it, for the controller
// suites.
#pragma once

#include <memory>

#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship/ShipController.h"

namespace ShipKit {

template <class C>
struct Rig {
    RigidBody body{"rig", false};
    std::unique_ptr<C> controller;

    template <class... Args>
    explicit Rig(Args&&... args) : controller(new C(std::forward<Args>(args)...))
    {
        body.addController(controller.get());
    }
    ~Rig() { body.removeAllControllers(); }

    // The limits of a ship type with top speeds and acceleration times, as the ship sets them.
    void limits(float mainSpeed, float thrusterSpeed, float rotationSpeed, float accelTime = 1.0f,
                float brakeTime = 0.5f)
    {
        C& c = *controller;
        c.m_mainEngineMaxSpeed = mainSpeed;
        c.m_thrusterMaxSpeed = thrusterSpeed;
        c.m_rotationMaxSpeed = rotationSpeed;
        c.m_mainEngineAccel = mainSpeed / accelTime;
        c.m_thrusterAccel = thrusterSpeed / accelTime;
        c.m_rotationAccel = rotationSpeed / accelTime;
        c.m_mainEngineBrake = mainSpeed / brakeTime;
        c.m_thrusterBrake = thrusterSpeed / brakeTime;
        c.m_rotationBrake = rotationSpeed / brakeTime;
        c.recalcMaxStopDistance();
    }
    void goal(const vector3& p)
    {
        DynamicPoint point;
        point.UseVector(p);
        controller->setGoal(point);
    }
    void step(int count = 1, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            body.simulateTimeStep(dt);
    }
};

}  // namespace ShipKit
