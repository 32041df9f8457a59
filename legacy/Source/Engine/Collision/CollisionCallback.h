// The legacy collision response: what a contact between two ships, or a missile and an object,
// means. Ships take collision damage (none between allies; a kamikaze attack trades each ship's
// health scaled up) and change velocity by their collision families: big ships push each other
// apart, a small ship bounces off a bigger one, two small ships flying the same way bounce and two
// flying head-on swerve past each other at their speeds, a ship stops against an unmoveable one and
// two unmoveable ones ignore each other. Responses set velocities and the bodies' one-step
// additional velocities; the next physics step integrates them. Game thread only, inside the
// universe's tick.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/Collision/CollisionCallback_geometry.h"

class Ent;
class Missile;
class Ship;
class matrix3;
class vector3;

// Ship-to-ship collision responds only while this is true.
extern bool g_shipCollision;

void CollisionCallbackShipShip(Ship* a, Ship* b);
// A defense field handles the missile itself; otherwise a missile that hits the object dies.
void CollisionCallbackMissileEnt(Missile* missile, Ent* other, const Collision::QV2_Point& contact);
// True when ship a is exempt from colliding with b (its formation's or commands' exemption, a
// latched ship, both formations docking or launching at the same object).
bool triviallyRejectShipCollision(Ship* a, Ship* b);
void calculateCollisionDamage(Ship* a, Ship* b);
void CollisionBigShipBigShip(Ship* a, Ship* b);
void CollisionShipUnmoveable(Ship* mover, Ship* fixed);
void CollisionBigShipSmallShip(Ship* big, Ship* small);
void CollisionSmallShipSmallShip(Ship* a, Ship* b);
