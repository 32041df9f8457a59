// A dying ship's death effect and tumble, the death trail of a fast one, and how long it takes.
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"

namespace {

// Without the random streams each roll is 0, which turns the tumble factors below into -1.
float RandomUnit()
{
    return randomStreams != nullptr ? randomUnit(randomStreams->m_diceyGame.hashRandom()) : 0.0f;
}

}  // namespace

void Ship::doDeathEffects(const char* effectName)
{
    if (m_shipController != nullptr) {
        // The body must let go of the controller before it is deleted, or it would keep a pointer
        // to freed memory.
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_shipController);
        delete m_shipController;
        // The null makes the steering setters do nothing and the usage getters return 0 from here
        // on.
        m_shipController = nullptr;
    }
    const ShipStatic* type = getShipStatic();
    if (type == nullptr) {
        SimHooks::effects().death(this, effectName);
        return;
    }
    const float topSpeed = getMaxSpeedWithFormation();
    float k;
    // k is the share of top speed the ship last had, for example 150 of 300 gives 0.5. A type with
    // almost no top speed would divide by about zero, so it gets all or nothing.
    if (topSpeed > 0.001f)
        k = m_lastSpeed / topSpeed;
    else
        k = m_lastSpeed > type->specialDeathSpeed ? 1.0f : 0.0f;
    // Rolled before the speed test, so both outcomes take four rolls in all.
    const float f = RandomUnit();
    vector3 dynamic;
    // The ordinary death is for a ship slower than specialDeathSpeed (compared as squares) or one
    // whose roll exceeds the chance.
    if (type->specialDeathSpeed * type->specialDeathSpeed > getVelocity().lengthSquared() ||
        f > type->chanceOfSpecialDeath) {
        SimHooks::effects().death(this, effectName);
        dynamic = vector3(type->tumbleDynamicX, type->tumbleDynamicY, type->tumbleDynamicZ);
    } else {
        SimHooks::effects().death(this, "deathTrail");
        // getEntDieTime reads this flag, so the special duration applies only after this call.
        m_doingSpecialDeath = true;
        dynamic = vector3(type->tumbleSpecialDynamicX, type->tumbleSpecialDynamicY, type->tumbleSpecialDynamicZ);
    }
    // With a static part of 0.2, k of 0.5 and a dynamic part of 0.4 the limit is 0.4; the roll
    // then scales each axis by -1 to 1.
    vector3 tumble(type->tumbleStaticX + k * dynamic.x, type->tumbleStaticY + k * dynamic.y,
                   type->tumbleStaticZ + k * dynamic.z);
    tumble.x *= 2.0f * RandomUnit() - 1.0f;
    tumble.y *= 2.0f * RandomUnit() - 1.0f;
    tumble.z *= 2.0f * RandomUnit() - 1.0f;
    setAngularVelocity(getAngularVelocity() + tumble);
}

float Ship::getEntDieTime(const char* effectName) const
{
    if (m_doingSpecialDeath && getShipStatic() != nullptr)
        return getShipStatic()->entSpecialDieTime;
    return EntWithMesh::getEntDieTime(effectName);
}
