// A legacy ship's last moments: the flight controller let go, the death effect or, for a ship fast
// enough that draws it, the death trail, the tumble it dies in, and how long its death takes.
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"

namespace {

// A draw in [0, 1) of the death effects' stream (3).
float DeathDraw() { return randomStreams != nullptr ? randomUnit(randomStreams->stream(3).hashRandom()) : 0.0f; }

}  // namespace

void Ship::doDeathEffects(const char* effectName)
{
    if (m_shipController != nullptr) {
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_shipController);
        delete m_shipController;
        m_shipController = nullptr;
    }
    const ShipStatic* type = m_shipStatic;
    if (type == nullptr) {
        SimHooks::effects().death(this, effectName);
        return;
    }
    // How fast the ship dies against its top speed: the dynamic part of the tumble grows with it.
    const float speed = getVelocity().length();
    const float top = getMaxSpeedWithFormation();
    const float share = top > 0.001f ? speed / top : (speed > type->specialDeathSpeed ? 1.0f : 0.0f);
    const float roll = DeathDraw();
    const bool trail = !(speed < type->specialDeathSpeed) && !(type->chanceOfSpecialDeath < roll);
    SimHooks::effects().death(this, trail ? "deathTrail" : effectName);
    if (trail)
        m_doingSpecialDeath = true;
    const float dynamic[3] = {trail ? type->tumbleSpecialDynamicX : type->tumbleDynamicX,
                              trail ? type->tumbleSpecialDynamicY : type->tumbleDynamicY,
                              trail ? type->tumbleSpecialDynamicZ : type->tumbleDynamicZ};
    const float still[3] = {type->tumbleStaticX, type->tumbleStaticY, type->tumbleStaticZ};
    float spin[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float k = dynamic[axis] * share + still[axis];
        spin[axis] = k * (2.0f * DeathDraw() - 1.0f);
    }
    setAngularVelocity(getAngularVelocity() + vector3(spin[0], spin[1], spin[2]));
}

float Ship::getEntDieTime() const
{
    if (m_doingSpecialDeath && m_shipStatic != nullptr)
        return m_shipStatic->entSpecialDieTime;
    return EntWithMesh::getEntDieTime();
}
