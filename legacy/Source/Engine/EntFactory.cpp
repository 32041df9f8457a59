/*
 * Makes ships, squadrons, missiles and waypoints through one factory object built on first use.
 * The global universe supplies the players and takes in the ships, squadrons and waypoints made
 * here. A squadron is assembled from createShip calls, so its ships are already filed, asleep,
 * before it groups them. Ships and squadrons need a universe and come back null without one.
 */
#include "Source/Engine/EntFactory.h"

#include <memory>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Waypoint.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

std::unique_ptr<EntFactory>& Instance()
{
    // Shutdown empties this pointer but the variable lives on, so a later instance() call builds a
    // new factory.
    static std::unique_ptr<EntFactory> factory;
    return factory;
}

}  // namespace

EntFactory* EntFactory::instance()
{
    if (Instance() == nullptr)
        Instance().reset(new EntFactory);
    return Instance().get();
}

bool EntFactory::shutdown()
{
    Instance().reset();
    return true;
}

Ship* EntFactory::createShip(const char* type, int32_t playerIndex)
{
    if (universe == nullptr)
        return nullptr;
    Player* owner = universe->getPlayer(playerIndex);
    if (owner == nullptr)
        return nullptr;
    auto* ship = new Ship(type, owner);
    ship->entVisInit();
    universe->addSleepingEnt(ship);
    return ship;
}

Squadron* EntFactory::createSquadron(const char* name, const char* type, int32_t playerIndex, uint32_t count)
{
    // The cast of a null pointer is null, so a type that is not found and a record of another
    // class both end in the error below.
    auto* shipType = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, type, false));
    if (shipType == nullptr) {
        dbFatalfAux("Error: Universe::createSquadron: could not find ship type (%s)", type);
        return nullptr;
    }
    // With a SquadronSize of 5, a count of 0 gives 5 ships, 3 gives 3, and 8 is traced and gives
    // 5.
    uint32_t ships = shipType->SquadronSize;
    if (count != 0 && count <= ships)
        ships = count;
    else if (count > ships)
        dbTracefAux("addSquadron: user specified squadron count greater then max - reducing to max. Name(%s)", name);
    if (universe == nullptr)
        return nullptr;
    std::vector<Ship*> made;
    for (uint32_t i = 0; i < ships; ++i) {
        // A null from createShip is left out, so made can hold fewer than the number asked for.
        if (Ship* ship = createShip(type, playerIndex))
            made.push_back(ship);
    }
    // The squadron points its ships at itself and flies them in one formation.
    Selection members;
    for (Ship* ship : made)
        members.push_back(ship);
    // The ID is drawn from the universe and set before the squadron is handed to the universe and
    // the owner.
    const uint32_t id = universe->handOutSquadronID();
    auto* squadron = new Squadron(members, name != nullptr ? name : "");
    squadron->setID(id);
    universe->addSquadron(squadron);
    if (Player* owner = universe->getPlayer(playerIndex)) {
        owner->addSquadron(squadron);
        for (Ship* ship : made)
            owner->addSquadronShip(ship);
    }
    return squadron;
}

Missile* EntFactory::createMissile(const char* type, const vector3& position, const matrix3& orientation, Ent* firer,
                                   const WeaponStatic* weaponStatic, const WeaponTargetInfo& target, Player* owner)
{
    const char* name = type != nullptr ? type : "";
    if (dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, name, false)) == nullptr) {
        dbTracefAux("Missile '%s' has no missile data: not launched", name);
        return nullptr;
    }
    auto* missile = new Missile(name, firer, weaponStatic, target, owner);
    missile->resetTransform(position, orientation);
    missile->entVisInit();
    // The trail effect starts with the legacy engine trails.
    return missile;
}

Waypoint* EntFactory::createWayPoint(const vector3& position)
{
    auto* waypoint = new Waypoint(position);
    // Unlike a ship, a waypoint is still made and returned when there is no universe; it is just
    // not filed.
    if (universe != nullptr)
        universe->addAwakeEnt(waypoint);
    return waypoint;
}
