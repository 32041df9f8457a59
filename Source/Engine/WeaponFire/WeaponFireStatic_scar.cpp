#include "Source/Engine/WeaponFire/WeaponFireScar.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"

// Drawing only: the view's hook places the scars and nothing comes back.
void WeaponFireStatic::scarEnt(Ent* object, const vector3& direction, const vector3& position, const vector3& normal,
                               float damage) const
{
    wfScarConnected(object, scarType.c_str(), static_cast<long>(nameIdentifier), direction, position, normal, damage);
}
