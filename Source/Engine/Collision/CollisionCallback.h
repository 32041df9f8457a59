// The collision response: what a contact between two simulation objects means. Missiles hit what
// they touch, dust clouds and nebulae act on what enters them, and ships (with each other and with
// asteroids) take collision damage and change velocity by their collision families: big ships push
// each other apart, small ships bounce off big ones and swerve round each other, and nothing moves
// an unmoveable object. Responses set velocities and the bodies' one-step additional velocities;
// the next physics step integrates them. Game thread only, inside the universe's tick.
#pragma once

#include <cstdint>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/Collision/CollisionCallback_geometry.h"

class Ent;
class EntRigidBody;
class Missile;
class Ship;
class matrix3;
class vector3;

// The universe's collision pass calls it for each touching pair.
void CollisionCallback(Ent* a, Ent* b, const Collision::QV2_Point& contact);
void CollisionCallbackMissileEnt(Missile* missile, Ent* other, const Collision::QV2_Point& contact);
void CollisionCallbackShipShip(EntRigidBody* a, EntRigidBody* b);
// True when the ship is exempt from colliding with the other object.
bool triviallyRejectShipCollision(Ship* ship, EntRigidBody* other);
void calculateCollisionDamage(EntRigidBody* a, EntRigidBody* b, Collision::QV2_Point contact, bool precise);
void CollisionBigShipBigShip(EntRigidBody* a, EntRigidBody* b);
void CollisionShipUnmoveable(EntRigidBody* ship, EntRigidBody* wall);
void CollisionBigShipSmallShip(EntRigidBody* big, EntRigidBody* small);
void CollisionSmallShipSmallShip(EntRigidBody* a, EntRigidBody* b);

// The option "preciseColl": 0 none, 1 hierarchy, 2 tree, 3 mesh.
void CollisionPreciseMethodSet(int32_t method);
int32_t CollisionPreciseMethodGet();
