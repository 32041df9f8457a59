// The kit's scriptable objects and their spawning.
#include "tests/Support/Sim/SimKitSpawn.h"

#include <string>

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/Waypoint.h"
#include "tests/Support/Sim/SimKitInternal.h"
#include "tests/Support/Sim/SimKitRecords.h"

namespace SimKit {

// Runs the real ship update first, so the health test sees what that update did. The ship fails if
// the base says so, if the script asks, or if health is at or below the limit; a negative limit
// turns that test off.
bool KitShip::update(float dt)
{
    // The call the formation makes, as the suites' call-order tables list it.
    StandIn::record("Ship::update", getID());
    ++m_updates;
    const bool stays = Ship::update(dt);
    const bool fail =
        !stays || m_failUpdate || (m_dieBelowHealth >= 0.0f && getCurrentHealth() <= m_dieBelowHealth);
    // A failing ship leaves its squadron before the false result reaches the caller.
    if (fail && getSquadron() != nullptr)
        getSquadron()->removeInternals();
    return !fail;
}

// The result is false on ordinary updates and true only on the one that removes the object, the
// reverse of KitShip::update. The counter rises before the comparison, so 1 means the first update
// and -1 never matches.
bool KitWeaponFire::update(float dt)
{
    StandIn::record("WeaponFire::update", getID());
    ++m_updates;
    WeaponFire::update(dt);
    if (m_updates != m_removeOnUpdate)
        return false;
    RemoveFromSimulation();
    universe->addToZombieList(this);
    return true;
}

// Records the call and does not run the base class's hit test.
void KitWeaponFire::PerformCollisionDetection() { StandIn::record("WeaponFire::PerformCollisionDetection", getID()); }

// Ends when the base update says so or when the age reaches the lifetime. With 1.5 it returns
// false on the first update at an age of 1.5 seconds or more; a negative lifetime leaves the
// decision to the base.
bool KitMissile::update(float dt)
{
    StandIn::record("Missile::update", getID());
    const bool stays = Missile::update(dt);
    return stays && !(m_lifetime >= 0.0f && getExistTime() >= m_lifetime);
}

bool KitMissile::hitsEnt(Ent* other, const vector3& point, const vector3& direction)
{
    // A null object is recorded as id 0; the base class still decides the result.
    StandIn::record("Missile::hitsEnt", other != nullptr ? other->getID() : 0);
    return Missile::hitsEnt(other, point, direction);
}

// The base check runs for its effects, but its result is dropped: only the age against m_missAfter
// decides.
bool KitMissile::updateMisses()
{
    StandIn::record("Missile::updateMisses", getID());
    Missile::updateMisses();
    return !(m_missAfter >= 0.0f && getExistTime() >= m_missAfter);
}

// The base result is ignored, so the asteroid stays until m_failUpdate is set.
bool KitAsteroid::update(float dt)
{
    Resource::update(dt);
    return !m_failUpdate;
}

bool KitSalvage::update(float dt)
{
    Resource::update(dt);
    return !m_failUpdate;
}

bool KitStrikeGroup::update(float dt)
{
    ++m_updates;
    // Its turn in the tick, as the tick-order tests watch it.
    StandIn::record("StrikeGroup::update", m_id);
    StrikeGroup::update(dt);
    // With 30 the group returns true 29 times and false on the 30th update, whatever the base
    // update returned. With -1 it never ends this way.
    return m_updates != m_endOnUpdate;
}

// Makes the record if needed, then the ship, then its squadron. A ship that got no id is deleted
// by file, and null is returned before a squadron exists, so squadronOut is then left untouched.
KitShip* spawnShip(int32_t player, const vector3& position, const vector3& velocity, KitSquadron** squadronOut,
                   const char* type)
{
    // Only a record without a model is filled in, so values a test set up beforehand for this type
    // are kept.
    if (kitStaticGet(EntType::Ship, type)->model == nullptr)
        plainRecord(EntType::Ship, type, 1000.0f, vector3(20.0f, 10.0f, 40.0f));
    Internal::EnsureKitFamily(kitStaticGet(EntType::Ship, type), EntType::Ship);
    KitShip* ship = file(new KitShip(type, universe->getPlayer(player)), position, velocity);
    if (ship == nullptr)
        return nullptr;
    // A ship damps its motion; a kit ship without a flight controller coasts at the velocity it
    // was given, as the suites that move objects expect.
    if (ship->getShipController() == nullptr && ship->getRigidBody() != nullptr)
        ship->getRigidBody()->setDamping(false, false);
    auto* squadron = new KitSquadron(ship, type);
    universe->addSquadron(squadron);
    // The universe and the owner both list the squadron; a player slot without a player skips the
    // second.
    if (Player* owner = universe->getPlayer(player))
        owner->m_ownedSquadrons.push_back(squadron);
    // Placed awake, as a level places its squadrons.
    squadron->m_sleeping = false;
    if (squadronOut != nullptr)
        *squadronOut = squadron;
    return ship;
}

// Each kind uses a record named "kit_" plus the type's name, made only when it has no model yet.
// Objects that belong to a player go to player 0. The result can be null, since file deletes an
// object that got no id.
Ent* spawnOfType(EntType type, const vector3& position)
{
    const std::string name = std::string("kit_") + entTypeName(type);
    if (kitStaticGet(type, name)->model == nullptr)
        plainRecord(type, name.c_str());
    Internal::EnsureKitFamily(kitStaticGet(type, name), type);
    switch (type) {
    case EntType::Ship: return spawnShip(0, position, vector3::zero, nullptr, name.c_str());
    case EntType::WeaponFire: return file(new KitWeaponFire(name.c_str()), position);
    case EntType::Volume: return file(new Sphere("kit volume", vector3::zero, 100.0f, true), position);
    case EntType::Asteroid: return file(new KitAsteroid(name.c_str()), position);
    case EntType::Salvage: return file(new KitSalvage(name.c_str()), position);
    case EntType::DustCloud: return file(new DustCloud(name.c_str()), position);
    // The cast gives the null a pointer type, which settles the constructor to call.
    case EntType::Formation: return file(new Formation(static_cast<Squadron*>(nullptr)), position);
    case EntType::Missile: return file(new KitMissile(name.c_str(), universe->getPlayer(0), 0), position);
    case EntType::Weapon: return file(new KitEnt(EntType::Weapon, name.c_str()), position);
    case EntType::SubSystem: return file(new SubSystem(name.c_str(), true, universe->getPlayer(0)), position);
    case EntType::Nebula: return file(new Nebula(name.c_str()), position);
    case EntType::DefenseField: {
        DefenseField* field = file(new DefenseField(EntID()), position);
        if (field != nullptr)
            field->Set(position, 100.0f);
        return field;
    }
    case EntType::Waypoint: return file(new Waypoint(position), position);
    case EntType::Pebble: return file(new Pebble(name.c_str()), position);
    case EntType::Cloud: return file(new Cloud(name.c_str()), position);
    }
    // Reached only for a value that matches no case above.
    return nullptr;
}

// Unlike spawnShip, this goes through the factory, so the type must be one the factory can build.
Ship* spawnSquadronShip(const char* type, int32_t player, const vector3& position)
{
    Squadron* squadron = EntFactory::instance()->createSquadron("kit", type, player, 0);
    if (squadron == nullptr)
        return nullptr;
    Ship* ship = squadron->getLeadShip();
    // The ship is moved before it is roused, so it is roused at its final place.
    ship->setTransform(position, matrix3::ident);
    ship->changedPosition();
    universe->rouseEnt(ship);
    // Awake, in its owner's awake lists too, as a level places it.
    squadron->rouseSquadronOnly();
    if (Player* owner = ship->getPlayerOwner())
        owner->rouseSingleShip(ship);
    return ship;
}

void KitOrder::Execute() const
{
    // Without a universe the frame count is recorded as 0. An order without an action leaves only
    // this record.
    StandIn::record("KitOrder::Execute", universe != nullptr ? universe->m_frameCount : 0);
    if (m_action != nullptr)
        m_action(m_tick);
}

void spawnMixedScene(int objects, float span)
{
    uint32_t r = 12345;
    const auto next = [&r] {
        // The generator is local and starts from a fixed value, so earlier calls and other streams
        // cannot change the scene. The upper 24 bits divided by 2^24 give a number from 0 up to
        // but not including 1.
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f;
    };
    for (int i = 0; i < objects; ++i) {
        const vector3 at(next() * span, next() * span * 0.2f, next() * span);
        // Drawn for asteroids and salvage too, which do not use it. Each object thus takes five
        // draws, and changing one object's kind leaves the later ones where they were.
        const vector3 velocity((next() - 0.5f) * 40.0f, 0, (next() - 0.5f) * 40.0f);
        // The pattern repeats every eight objects: ships at even places, alternating between
        // players 0 and 1, asteroids at 1 and 3, salvage at 5 and a missile at 7.
        if (i % 2 == 0)
            spawnShip(i % 4 == 0 ? 0 : 1, at, velocity);
        else if (i % 8 == 1 || i % 8 == 3)
            spawnOfType(EntType::Asteroid, at);
        else if (i % 8 == 5)
            spawnOfType(EntType::Salvage, at);
        else
            spawnOfType(EntType::Missile, at)->setVelocity(velocity * 3.0f);
    }
}

}  // namespace SimKit
