// The collision response: what a contact between two simulation objects means. Missiles hit what
// they touch, dust clouds and nebulae act on what enters them, and ships (with each other and with
// asteroids) take collision damage and change velocity by their collision families: big ships push
// each other apart, small ships bounce off big ones and swerve round each other, and nothing moves
// an unmoveable object. Responses set velocities and the bodies' one-step additional velocities;
// the next physics step integrates them. Game thread only, inside the universe's tick.
#pragma once

#include <cstdint>

#include "Source/Collision/Primitives/CollisionPrimitives.h"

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
// The point of the box nearest to p and the outward normal there (p inside: its nearest face);
// box and p in the box's own frame.
void GetClosestPointOnOBB(const Collision::OBB& box, const vector3& p, vector3& closest, vector3& normal);
// The world normal of a body's box (in the body's frame at origin) at the point nearest to a
// world position; closest gets that point in the body's frame.
vector3 GetBodyBoxNormal(const matrix3& frame, const vector3& origin, const Collision::OBB& box, const vector3& position,
                         vector3& closest);
// Two ships at pa and pb flying va and vb at each other swerve past: each keeps its speed and turns
// away from the other's position by glancing (a zero sum of heading and swerve flies up the z axis).
void GlancePast(const vector3& pa, const vector3& va, const vector3& pb, const vector3& vb, float glancing, vector3& newA,
                vector3& newB);

// The option "preciseColl": 0 none, 1 hierarchy, 2 tree, 3 mesh.
void CollisionPreciseMethodSet(int32_t method);
int32_t CollisionPreciseMethodGet();
