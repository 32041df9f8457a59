// The base of every physics body: saved with the game, stepped by the physics engine while its
// simulation is switched on.
//
// A body is owned by the simulation object that made it (rigid-body and zero-mass objects) and
// registered with the engine (not owned) while it exists. Game thread only.
#pragma once

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"

class PhysicsObject : public SaveObject {
public:
    // `link`: the body is saveable and enters the list of saved objects at once.
    explicit PhysicsObject(bool link) : SaveObject(link) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "PhysicsObject"; }
    bool isDeterministic() const override { return true; }
    // One step of dt seconds.
    virtual void simulateTimeStep(float dt) = 0;
    // Fetches into the caches what the next step reads beyond the body itself (stage 1: the
    // controllers' list; stage 2: the controllers), each stage reading only what the one before
    // fetched. Changes nothing.
    virtual void warmForStep(int stage) const { (void)stage; }

    bool m_simulationEnabled = true;
};

// The quaternion (w, x, y, z) of an orientation whose rows are the body's side, up and forward
// axes: from the trace when it is positive, otherwise from the largest diagonal element (the
// second wins over the first only when strictly larger, the third only when strictly larger than
// the winner). Every body and the script volumes use this one conversion, so that the same
// matrix gives the same bits everywhere.
quat physQuatFromCoordSys(const matrix3& m);
// The matrix of a unit quaternion, rows being the body axes.
matrix3 physCoordSysFromQuat(const quat& q);
// q ⊗ (0, v): the Hamilton product, scalar first, every term of the general product written out.
quat physQuatTimesVector(const quat& q, const vector3& v);
// a + h·b, component by component.
quat physQuatAddScaled(const quat& a, float h, const quat& b);
// Unit length; the identity when the length is not above zero.
quat physQuatNormalise(const quat& q);
