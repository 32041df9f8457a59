/*
 * Turns a kind into its name by table lookup; the names stand in enum order, so a new kind needs
 * its entry there.
 */
#include "Source/Engine/EntType.h"

const char* entTypeName(EntType type)
{
    static const char* const names[NUMBER_EntTypes] = {
        "Ship",     "WeaponFire", "Volume", "Asteroid",     "Salvage",  "DustCloud", "Formation", "Missile",
        "Weapon",   "SubSystem",  "Nebula", "DefenseField", "Waypoint", "Pebble",    "Cloud",
    };
    const int32_t index = toIndex(type);
    return index >= 0 && index < NUMBER_EntTypes ? names[index] : "?";
}
