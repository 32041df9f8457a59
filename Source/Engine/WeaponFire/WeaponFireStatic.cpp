#include "Source/Engine/WeaponFire/WeaponFireStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

WeaponFireStatic* WeaponFireStatic::Create(const std::string& name, WeaponFireStatic* existing)
{
    return staticCreateRecord<WeaponFireStatic>(name, existing, &WeaponFireStatic::LoadWeaponFire,
                                                "WEAPON FIRE ERROR: Could not load weapon fire %s", 0);
}

// stand-in: qv_gamedata
bool WeaponFireStatic::LoadWeaponFire(WeaponFireStatic*, const std::string& name)
{
    return StaticObjLoaderStandIn::Run("WeaponFireStatic::LoadWeaponFire", name);
}
