// The legacy kit's objects: a drifting rigid body and a mesh object that steps its own death timer,
// both saved with a game under tokens of the kit's, the plain statics they are made from, and
// their filing into the universe.
#pragma once

#include <cstdint>

#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"

class Squadron;

namespace SimKit {

// A rigid-body object of any kind that coasts as its body moves it.
class KitBody : public EntRigidBody {
public:
    KitBody(EntType type, const char* name) : EntRigidBody(type, name, true) {}
    explicit KitBody(SaveGameData* data) : EntRigidBody(EntType::Asteroid, data) {}
    const char* saveToken() const override { return "LegacyKitBody"; }
};

// A mesh object of any kind: its step moves it as its body does, turns it by a draw from the
// deterministic stream 3 every `m_jitterEvery` ticks (0: never) and runs its death timer, leaving
// the world when that runs out. It names its squadron (0: none), saved with it.
class KitHull : public EntWithMesh {
public:
    KitHull(EntType type, const char* name, Player* owner) : EntWithMesh(type, name, true, owner) {}
    explicit KitHull(SaveGameData* data) : EntWithMesh(EntType::Salvage, data) {}
    const char* saveToken() const override { return "LegacyKitHull"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    bool update(float dt) override;

    uint32_t m_squadron = 0;
    uint32_t m_jitterEvery = 0;
    uint32_t m_steps = 0;
};

// The kit's classes in the save registry (again: nothing changes).
void registerKitClasses();

// The kit's static record of a kind and name, made when missing: health, radius and die time.
EntStatic* kitStatic(EntType type, const char* name, float maxHealth = 1000.0f, float radius = 20.0f,
                     float dieTime = 0.0f);

// The joint tree of the kit's mesh types, "Base" > "Root" > "Hull" with a mesh on the hull joint,
// as a type's model gives one: a mesh object of such a type gets its hierarchy, root joint and
// precise picking target, on a load too. Made once, owned by the kit.
HierarchyStatic& kitJointTree();
// A joint tree of one root joint whose collision box is a slab 6 wide (x) and 30 high (y) and
// deep (z) about the origin: inside a 20-unit sphere, a line 10 off along x misses it.
HierarchyStatic& kitSlabTree();

// The kit's static record of a mesh kind: kitStatic's, with the kit's joint tree.
EntStatic* kitMeshStatic(EntType type, const char* name, float maxHealth = 1000.0f, float radius = 20.0f,
                         float dieTime = 0.0f);

// Whether a mesh object has the parts its type's tree makes: its hierarchy bound to the tree, the
// root joint and the precise picking target.
bool hasTreeParts(const EntWithMesh& ent);

// Files an object awake (or asleep) at a position with a velocity and spin, as a level places one;
// returns it.
template <class T>
T* file(T* ent, const vector3& position, const vector3& velocity = vector3::zero,
        const vector3& spin = vector3::zero, bool sleeping = false)
{
    ent->setTransform(position, matrix3::ident);
    ent->setVelocity(velocity);
    ent->setAngularVelocity(spin);
    ent->changedPosition();
    if (sleeping) {
        ent->setSleepingFlag(true);
        universe->addSleepingEnt(ent);
    } else {
        universe->addAwakeEnt(ent);
    }
    return ent;
}

// A newborn, as the factory makes one mid-game: filed awake and on its newborn list.
template <class T>
T* fileNewborn(T* ent, const vector3& position, const vector3& velocity = vector3::zero)
{
    file(ent, position, velocity);
    universe->addToNewbornList(ent);
    return ent;
}

// A mixed scene of `objects` in a field of `span` (a fifth of it high), drawn from a fixed stream:
// half mesh objects of the two first players in squadrons of four (ids from 1) drifting at up to
// 20 units a second and turning now and then, the rest rocks (rigid bodies) drifting three times
// as fast and one volume in fifty. The same scene on every call.
void spawnMixedScene(int objects, float span);

// A squadron made from objects already filed, given the id and entered in the universe, as a
// level's squadron is; returns it. Each object keeps the place and motion it was filed with (a
// squadron gathers its ships on their formation's slots as it is made).
Squadron* fileSquadron(const Selection& ships, uint32_t id, const char* name = "wing");

}  // namespace SimKit
