// The legacy object factory: ships for a player, squadrons of one ship type, missiles and
// waypoints. Each object it makes joins the universe; the universe owns it. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Missile;
struct WeaponTargetInfo;
class Player;
class Ship;
class Squadron;
class SubSystem;
class Waypoint;
class WeaponStatic;

class EntFactory {
public:
    static EntFactory* instance();
    // The start-up list's shut-down of the factory.
    static bool shutdown();

    // A ship of that type for the player, asleep in the universe; null when there is no such
    // player. No ship type is substituted.
    Ship* createShip(const char* type, int32_t playerIndex);
    // A squadron of `count` ships of the type (0: the type's SquadronSize; more than that is
    // traced and reduced to it), in the universe and, when the player exists, the player's.
    Squadron* createSquadron(const char* name, const char* type, int32_t playerIndex, uint32_t count);
    // A subsystem of that type for the owner, deployed, owned by the hardpoint that asks (in none of
    // the universe's lists); null without an owner or a type.
    SubSystem* createSubSystem(const char* type, Player* owner);
    // A missile of that type fired by `firer` from the weapon at the target, placed at the position
    // and orientation; at a target without an object it is a mine. Null, reported naming the
    // type, when the type has no missile data: the spawn is skipped.
    Missile* createMissile(const char* type, const vector3& position, const matrix3& orientation, Ent* firer,
                           const WeaponStatic* weaponStatic, const WeaponTargetInfo& target, Player* owner);
    // A waypoint at the position, awake in the universe (a display object: never deterministic).
    Waypoint* createWayPoint(const vector3& position);
};
