// The base of every physics body: saved with the game, stepped by the physics engine while its
// simulation is switched on.
//
// A body is owned by the simulation object that made it (rigid-body and zero-mass objects) and
// registered with the engine (not owned) while it exists. Game thread only.
#pragma once

#include <cmath>

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"

class PhysicsObject : public SaveObject {
public:
    // `link`: the body is saveable and enters the list of saved objects at once.
    explicit PhysicsObject(bool link) : SaveObject(link) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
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
// The three below run for every body every step: defined here so that the step inlines them.
// q ⊗ (0, v): the Hamilton product, scalar first, every term of the general product written out.
inline quat physQuatTimesVector(const quat& q, const vector3& v)
{
    return quat(q.w * 0.0f - q.x * v.x - q.y * v.y - q.z * v.z, q.w * v.x + q.x * 0.0f + q.y * v.z - q.z * v.y,
                q.w * v.y - q.x * v.z + q.y * 0.0f + q.z * v.x, q.w * v.z + q.x * v.y - q.y * v.x + q.z * 0.0f);
}
// a + h·b, component by component.
inline quat physQuatAddScaled(const quat& a, float h, const quat& b)
{
    return quat(a.w + h * b.w, a.x + h * b.x, a.y + h * b.y, a.z + h * b.z);
}
// Unit length; the identity when the length is not above zero.
inline quat physQuatNormalise(const quat& q)
{
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(length > 0.0f))
        return quat::identity;
    return quat(q.w / length, q.x / length, q.y / length, q.z / length);
}
