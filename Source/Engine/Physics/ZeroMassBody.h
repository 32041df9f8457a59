// The kinematic body of zero-mass objects (weapon fire): moves at constant velocity and turns at
// constant angular velocity; no forces, no thresholds, no collision response. Its setters write
// both state records, so that the previous state equals the new value.
//
// Created and destroyed at the rate of weapon fire, so bodies come from a pool of 1000-slot blocks
// that go back only at exit. When no block can be had the pool reports it and `new` yields null:
// the caller must test for it. Game thread only.
#pragma once

#include <cstddef>

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Mathlib/vector3.h"

// 76 bytes, stored whole; the reserved vectors stay zero.
struct ZeroMassBodyState {
    vector3 position;
    vector3 velocity;
    vector3 reserved0;
    quat orientation = quat::identity;
    vector3 angularVelocity;
    vector3 reserved1;
};
static_assert(sizeof(ZeroMassBodyState) == 76, "a saved zero-mass state is 76 bytes");

class ZeroMassBody : public PhysicsObject {
public:
    explicit ZeroMassBody(bool link);
    explicit ZeroMassBody(SaveGameData* data);

    // From the pool; null (after the pool's report) when it has no room and can get none.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* slot) noexcept;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "ZeroMassBody"; }
    bool isDeterministic() const override { return true; }
    void simulateTimeStep(float dt) override;

    void setPosition(const vector3& position);
    void setOrientation(const quat& orientation);
    void setOrientation(const matrix3& orientation) { setOrientation(physQuatFromCoordSys(orientation)); }
    void setVelocity(const vector3& velocity);
    void setAngularVelocity(const vector3& velocity);

    const ZeroMassBodyState& current() const { return *m_currentState; }
    const ZeroMassBodyState& previous() const { return *m_nextState; }

    // The pool's figures, for tests: slots handed out and blocks taken.
    static uint32_t poolInUse();
    static uint32_t poolBlocks();

private:
    void PointStates();

    ZeroMassBodyState m_bodystates[2];
    ZeroMassBodyState* m_nextState;
    ZeroMassBodyState* m_currentState;
    bool m_currentIsZero = true;
    bool m_inSimulation = false;

    friend struct ZeroMassBodySaveRows;
};
