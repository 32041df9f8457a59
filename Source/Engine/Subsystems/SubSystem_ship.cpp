// A subsystem's ties to its type and to the ship of its hardpoint: its type and the weapons it
// mounts from it, its ship, its place, health type and invincibility on the hardpoint, its
// movement, visibility, maximum health, weapon activation and accuracy through the ship, and its
// news. Both editions' subsystems are tied to their types and ships alike; how a weapon is mounted
// is each edition's own (SubSystem_weapons.cpp).
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/WeaponStatic.h"

const SubSystemStatic* SubSystem::getSubSystemStatic() const { return dynamic_cast<const SubSystemStatic*>(m_static); }

void SubSystem::setupWeapons()
{
    cleanUpWeapons();
    if (const SubSystemStatic* type = getSubSystemStatic())
        mountWeapons(*type);
}

Ship* SubSystem::getShip() const { return m_hardPoint != nullptr ? m_hardPoint->getShip() : nullptr; }

void SubSystem::setHardPoint(HardPoint* hardPoint)
{
    m_hardPoint = hardPoint;
    forceCurrentHealthTo(getMaxHealth());
    if (hardPoint == nullptr)
        return;
    placeAtHardPoint();
    const HardPointStatic* statics = hardPoint->getStatic();
    setInvincible(statics != nullptr && statics->m_healthType == HP_INDESTRUCTIBLE);
}

void SubSystem::placeAtHardPoint()
{
    if (m_hardPoint == nullptr)
        return;
    vector3 position;
    matrix3 orientation;
    m_hardPoint->getWorldCoords(position, orientation);
    setTransform(position, orientation);
}

int32_t SubSystem::getHealthType() const
{
    const HardPointStatic* statics = m_hardPoint != nullptr ? m_hardPoint->getStatic() : nullptr;
    return statics != nullptr ? statics->m_healthType : HP_INDESTRUCTIBLE;
}

bool SubSystem::isMoving() const
{
    const Ship* ship = getShip();
    return ship != nullptr && !ship->isZombie() && ship->isMoving();
}

bool SubSystem::isRotating() const
{
    const Ship* ship = getShip();
    return ship != nullptr && !ship->isZombie() && ship->isRotating();
}

float SubSystem::getMaxHealth() const
{
    const float base = m_static != nullptr ? m_static->maxhealth : 1.0f;
    const Ship* ship = getShip();
    return base * (ship != nullptr ? ship->getMultiplier(MAXHEALTH) : 1.0f);
}

int32_t SubSystem::getWeaponActivation() const
{
    const Ship* ship = getShip();
    return ship != nullptr ? ship->getWeaponActivation() : WA_Normal;
}

float SubSystem::getWeaponAccuracy() const
{
    const Ship* ship = getShip();
    return ship != nullptr ? ship->getWeaponAccuracy() : 1.0f;
}

Visibility& SubSystem::getVisibility()
{
    if (Ship* ship = getShip())
        return ship->getVisibility();
    return EntWithMesh::getVisibility();
}

void SubSystem::publishEvent(int32_t value)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_SubSystemEvent(m_playerOwner, this, getShip(), value));
}

void SubSystem::publishHitNews(float before)
{
    const float maximum = getMaxHealth();
    if (before == maximum) {
        publishEvent(0);
    } else if (maximum > 0.0f) {
        const float threshold = ControllerTuning::damagedFractionSubsystem();
        if (before / maximum > threshold && getCurrentHealth() / maximum < threshold)
            publishEvent(1);
    }
}
