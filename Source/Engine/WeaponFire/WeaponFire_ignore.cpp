// What weapon fire passes through without a hit: nothing, every dust cloud, its shooter while it
// lives and the ship that carries a shooting subsystem. Both editions' fire ignore alike.
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"

bool WeaponFire::ShouldIgnore(Ent* object)
{
    if (object == nullptr)
        return true;
    if (object->getEntType() == EntType::DustCloud)
        return true;
    Ent* owner = m_pOwner.getEntPtr();
    if (owner == nullptr)
        return false;
    if (object == owner && !owner->isDead())
        return true;
    if (SubSystem* sub = owner->getSubSystemPtr()) {
        if (object == sub->getShip())
            return true;
    }
    return false;
}
