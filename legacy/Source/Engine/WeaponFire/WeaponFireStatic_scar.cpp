#include "Source/Engine/WeaponFire/WeaponFireScar.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"

// Drawing only: the view's hook places the scars and nothing comes back. This edition's records
// carry no name hash, so the scars name no source.
void WeaponFireStatic::scarEnt(Ent* object, const vector3& direction, const vector3& position, const vector3& normal,
                               float damage) const
{
    wfScarConnected(object, scarType.c_str(), 0, direction, position, normal, damage);
}
