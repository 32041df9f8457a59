/*
 * Spreads one hit's scar over a ship and its subsystems. The hit object may be the ship, one of
 * its subsystems or something with no ship, which is scarred alone. The targets are gathered
 * first, then the hook is called for each with the same hit data and time.
 */
#include "Source/Engine/WeaponFire/WeaponFireScar.h"

#include <vector>

#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/vector3.h"

void wfScarConnected(Ent* object, const char* scarType, long source, const vector3& direction,
                     const vector3& position, const vector3& normal, float damage)
{
    const SimHooks::Visuals& hooks = SimHooks::visuals();
    if (object == nullptr || !hooks.canScar(object))
        return;
    std::vector<Ent*> connected;
    Ship* ship = dynamic_cast<Ship*>(object);
    if (SubSystem* subSystem = dynamic_cast<SubSystem*>(object))
        ship = subSystem->getShip();
    if (ship != nullptr) {
        for (SubSystem* subSystem : ship->getSubSystems()) {
            if (subSystem != object)
                connected.push_back(subSystem);
        }
        // When the ship itself was hit it is left for the final push, so it is not scarred twice.
        if (ship != object)
            connected.push_back(ship);
    }
    connected.push_back(object);
    const float time = universe != nullptr ? universe->getTotalTime() : 0.0f;
    for (Ent* ent : connected)
        hooks.scarHit(ent, scarType, position, direction, normal, damage, time, source);
}
