/*
 * Decides what happens when two objects touch. CollisionCallback sorts the pair by type, handing
 * missiles, dust clouds and nebulae to their own handlers and ship or asteroid pairs to
 * CollisionCallbackShipShip. That function drops pairs which should pass through each other,
 * optionally tests the meshes, deals damage and then picks a velocity response by collision
 * family. The responses expect their arguments in a fixed order, such as ship before wall or big
 * before small. State shared between calls is the precise method and the cached family indices.
 */
#include "Source/Engine/Collision/CollisionCallback.h"

#include <cmath>
#include <cstdio>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// At 0 or below ship pairs skip the mesh test; a positive value turns it on and is handed to
// DetectCollision.
int32_t gPreciseMethod = 0;

// The collision families "Unmoveable" and "Small", looked up the first time two ships collide
// and again whenever the family lists are loaded anew.
struct Priorities {
    uint32_t generation = 0;
    // Needed beside the generation: the initial 0 could equal the real generation, and the lookup
    // would then never run.
    bool known = false;
    int32_t unmoveable = -1;
    int32_t small = -1;
};
Priorities gPriorities;

const Priorities& CollisionPriorities()
{
    FamilyListMgr* families = FamilyListMgr::instance();
    // Looking families up by name is repeated only after a reload, because the indices may have
    // moved by then.
    if (!gPriorities.known || gPriorities.generation != FamilyListMgr::generation()) {
        const FamilyList& list = families->getList(FamilyListMgr::Collision);
        gPriorities.unmoveable = list.GetFamilyIndex("Unmoveable", false, false);
        gPriorities.small = list.GetFamilyIndex("Small", false, false);
        gPriorities.generation = FamilyListMgr::generation();
        gPriorities.known = true;
    }
    return gPriorities;
}

float MassOf(Ent* ent)
{
    const auto* type = dynamic_cast<const EntRigidBodyStatic*>(ent->getStatic());
    // A type without rigid-body data, or no type at all, counts as mass 10, so the ratio can still
    // be formed.
    return type != nullptr ? type->mass : 10.0f;
}

// The share of a's mass in the pair; equal shares when the masses sum to nothing.
float MassRatio(Ent* a, Ent* b)
{
    // Masses 30 and 10 give 0.75. The responses scale a's change by 1 minus this and b's by the
    // ratio itself, so the heavier one takes a quarter of the change and the lighter one three
    // quarters.
    const float ma = MassOf(a);
    const float sum = ma + MassOf(b);
    return sum != 0.0f ? ma / sum : 0.5f;
}

const EntRigidBodyStatic* RigidStatic(Ent* ent) { return dynamic_cast<const EntRigidBodyStatic*>(ent->getStatic()); }

// The ship's own formation takes precedence over its squadron's; null when it has neither.
Formation* FormationOf(const Ship* ship)
{
    if (ship->getFormation() != nullptr)
        return ship->getFormation();
    return ship->getSquadron() != nullptr ? ship->getSquadron()->m_formation : nullptr;
}

bool IsDockingKind(const FormationCommand* command)
{
    return command != nullptr && (command->getType() == FormationCommand::Dock ||
                                  command->getType() == FormationCommand::Launch ||
                                  command->getType() == FormationCommand::Latch);
}

// False for anything but a ship with an attack command flagged as kamikaze.
bool IsKamikaze(Ent* ent)
{
    Ship* ship = ent->getShipPtr();
    const auto* attack = ship != nullptr ? dynamic_cast<const AttackCommand*>(ship->tryToGetCommand(COMMAND_Attack)) : nullptr;
    return attack != nullptr && attack->isKamikaze();
}

// Objects that are not ships, such as asteroids, have no multiplier of their own and use 1.
float CollisionMultiplierOf(Ent* ent)
{
    Ship* ship = ent->getShipPtr();
    return ship != nullptr && ship->getShipStatic() != nullptr ? ship->getShipStatic()->collisionMultiplier : 1.0f;
}

}  // namespace

void CollisionPreciseMethodSet(int32_t method) { gPreciseMethod = method; }

int32_t CollisionPreciseMethodGet() { return gPreciseMethod; }

void CollisionCallback(Ent* a, Ent* b, const Collision::QV2_Point& contact)
{
    // A dead object can still turn up in a pair; it must neither deal nor take damage any more.
    if (a == nullptr || b == nullptr || a->isDead() || b->isDead())
        return;
    const bool aMissile = a->getEntType() == EntType::Missile;
    const bool bMissile = b->getEntType() == EntType::Missile;
    // True when exactly one of the two is a missile. Two missiles fall through the tests below and
    // nothing happens.
    if (aMissile != bMissile) {
        if (aMissile)
            CollisionCallbackMissileEnt(a->getMissilePtr(), b, contact);
        else
            CollisionCallbackMissileEnt(b->getMissilePtr(), a, contact);
        return;
    }
    const bool aDust = a->getEntType() == EntType::DustCloud;
    const bool bDust = b->getEntType() == EntType::DustCloud;
    if (aDust != bDust) {
        // The cast is valid because the type was just tested. Dust is asked before nebula, so a
        // dust cloud meeting a nebula is handled by the dust cloud.
        static_cast<DustCloud*>(aDust ? a : b)->doCollision(aDust ? b : a);
        return;
    }
    const bool aNebula = a->getEntType() == EntType::Nebula;
    const bool bNebula = b->getEntType() == EntType::Nebula;
    if (aNebula != bNebula) {
        static_cast<Nebula*>(aNebula ? a : b)->doCollision(aNebula ? b : a);
        return;
    }
    const EntType ta = a->getEntType();
    const EntType tb = b->getEntType();
    const bool shipShip = ta == EntType::Ship && tb == EntType::Ship;
    const bool shipAsteroid = (ta == EntType::Ship && tb == EntType::Asteroid) || (ta == EntType::Asteroid && tb == EntType::Ship);
    // Pairs left over, two asteroids for example, are ignored. The contact is not passed on, as
    // the ship response determines its own.
    if (shipShip || shipAsteroid)
        CollisionCallbackShipShip(a->getEntRigidBodyPtr(), b->getEntRigidBodyPtr());
}

void CollisionCallbackMissileEnt(Missile* missile, Ent* other, const Collision::QV2_Point& contact)
{
    if (missile == nullptr || other == nullptr)
        return;
    if (other->getEntType() == EntType::DefenseField) {
        // A defense field deals with the missile itself, so the missile is not killed here.
        static_cast<DefenseField*>(other)->doCollision(missile, contact);
        return;
    }
    // The missile survives the contact when hitsEnt declines the target.
    if (missile->hitsEnt(other, contact.Position, contact.Normal))
        missile->kill();
}

// Looks only from the ship's side, at its formation, orders, squadron and latching, so the caller
// has to ask once for each ship of a pair. With a null other, only the ship's own refusal and the
// latched state can reject.
bool triviallyRejectShipCollision(Ship* ship, EntRigidBody* other)
{
    Formation* formation = FormationOf(ship);
    if (formation != nullptr && other != nullptr && formation->getEntToNotCollideWith() == other)
        return true;
    const Command* active = ship->getActiveCommand();
    if (active != nullptr && other != nullptr && active->getEntToNotCollideWith() == other)
        return true;
    if (ship->shouldNotCollideWithEnt(other))
        return true;
    const Squadron* squadron = ship->getSquadron();
    if (squadron != nullptr && squadron->m_pActiveCommand != nullptr && other != nullptr &&
        squadron->m_pActiveCommand->getEntToNotCollideWith() == other)
        return true;
    // A latched ship collides with nothing, whatever the other object is.
    if (ship->isLatched())
        return true;
    Ship* otherShip = other != nullptr ? other->getShipPtr() : nullptr;
    if (otherShip != nullptr && formation != nullptr) {
        const FormationCommand* mine = formation->getFormationCommand();
        Formation* otherFormation = FormationOf(otherShip);
        const FormationCommand* theirs = otherFormation != nullptr ? otherFormation->getFormationCommand() : nullptr;
        // Two formations that are docking, launching or latching pass through each other when both
        // commands name the same object not to avoid, for example one they both dock with.
        if (IsDockingKind(mine) && IsDockingKind(theirs) && mine->getEntToNotAvoid() == theirs->getEntToNotAvoid())
            return true;
    }
    return false;
}

void CollisionCallbackShipShip(EntRigidBody* a, EntRigidBody* b)
{
    if (a == nullptr || b == nullptr)
        return;
    // Either ship's refusal is enough, so the test runs in both directions before anything is
    // changed.
    if (Ship* ship = a->getShipPtr(); ship != nullptr && triviallyRejectShipCollision(ship, b))
        return;
    if (Ship* ship = b->getShipPtr(); ship != nullptr && triviallyRejectShipCollision(ship, a))
        return;
    // The segment queries keep a candidate only when it lies nearer than what they hold.
    Collision::QV2_Point contact{vector3::zero, vector3::zero, 3.4028235e38f, 3.4028235e38f};
    // Stays false when no mesh test ran. The contact then still holds its zero vectors, and its
    // position must not be taken for a real place.
    bool precise = false;
    if (gPreciseMethod > 0) {
        // The object with the smaller box goes first into the mesh test.
        const bool aFirst = a->getOrientedBox().Extents.length() < b->getOrientedBox().Extents.length();
        EntRigidBody* first = aFirst ? a : b;
        EntRigidBody* second = aFirst ? b : a;
        const EntWithMesh* firstMesh = first->getEntMeshPtr();
        const EntWithMesh* secondMesh = second->getEntMeshPtr();
        const HierarchyDynamic* firstHierarchy = firstMesh != nullptr ? firstMesh->getHierarchy() : nullptr;
        const HierarchyDynamic* secondHierarchy = secondMesh != nullptr ? secondMesh->getHierarchy() : nullptr;
        // With the precise method on, a first object without a hierarchy counts as not touching,
        // just as a failed test does: no damage and no response.
        if (firstHierarchy == nullptr ||
            !firstHierarchy->DetectCollision(first->getCoordSys(), first->getPosition(), secondHierarchy,
                                             second->getCoordSys(), second->getPosition(), contact,
                                             gPreciseMethod))
            return;
        precise = true;
    }
    const EntStatic* sa = a->getStatic();
    const EntStatic* sb = b->getStatic();
    // An object without type data has no family, mass or damage figures to respond with.
    if (sa == nullptr || sb == nullptr)
        return;
    const bool aFamily = sa != nullptr && sa->GetCollisionFamily() != nullptr;
    const bool bFamily = sb != nullptr && sb->GetCollisionFamily() != nullptr;
    if (!aFamily || !bFamily) {
        // Without its family the response is unknown: the pair is left alone.
        dbFatalfAux("Ship %s has no Collision family. Fix this by setting the collision family in Shiptuning.xls",
                    (!aFamily ? a : b)->getEntName().c_str());
        return;
    }
    // Comes before the family cases, so a pair with an unmoveable object takes damage as well,
    // even two unmoveable ones that get no response.
    calculateCollisionDamage(a, b, contact, precise);
    const Priorities& priorities = CollisionPriorities();
    const int32_t pa = sa->CollisionFamily;
    const int32_t pb = sb->CollisionFamily;
    const int32_t unmoveable = priorities.unmoveable;
    // Handled ahead of the comparison below, because an unmoveable object must not be pushed
    // whatever its index. When both are unmoveable neither moves.
    if (pa == unmoveable || pb == unmoveable) {
        if (pa == unmoveable && pb != unmoveable)
            CollisionShipUnmoveable(b, a);
        else if (pa != unmoveable && pb == unmoveable)
            CollisionShipUnmoveable(a, b);
        return;
    }
    // The higher family index plays the big ship: with 3 against 1, only the object of family 1 is
    // deflected. The order of the family list therefore decides who gives way.
    if (pa > pb)
        CollisionBigShipSmallShip(a, b);
    else if (pa < pb)
        CollisionBigShipSmallShip(b, a);
    else if (pa == priorities.small)
        CollisionSmallShipSmallShip(a, b);
    else
        CollisionBigShipBigShip(a, b);
}

void calculateCollisionDamage(EntRigidBody* a, EntRigidBody* b, Collision::QV2_Point contact, bool precise)
{
    const EntWithMesh* ma = a->getEntMeshPtr();
    const EntWithMesh* mb = b->getEntMeshPtr();
    // Allied ships do each other no damage but still get the velocity response. The exemption
    // needs an owner on both sides, so a ship without one takes and deals damage.
    if (a->getEntType() == EntType::Ship && b->getEntType() == EntType::Ship && ma != nullptr && mb != nullptr &&
        ma->getPlayerOwner() != nullptr && mb->getPlayerOwner() != nullptr &&
        Alliance::isAllied(ma->getPlayerOwner()->m_playerIndex, mb->getPlayerOwner()->m_playerIndex))
        return;
    // Both healths are read before either object is hurt, so the result does not depend on who is
    // hit first.
    const float ha = a->getCurrentHealth();
    const float hb = b->getCurrentHealth();
    // The modifier tables are indexed by the type of the opponent, so a's table is read with ib
    // and b's with ia.
    const int ia = static_cast<int>(toIndex(a->getEntType()));
    const int ib = static_cast<int>(toIndex(b->getEntType()));
    float toB;
    float toA;
    float terms[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (IsKamikaze(a) || IsKamikaze(b)) {
        const float kamikaze = ControllerTuning::kamikazeDamageMultiplier();
        // One kamikaze is enough to switch both directions to this rule. Each side's health drives
        // the damage to the other: 100 health, a tuning value of 2 and a ship multiplier of 1 deal
        // 200.
        toB = ha * kamikaze * CollisionMultiplierOf(a);
        toA = hb * kamikaze * CollisionMultiplierOf(b);
        terms[0] = toB;
        terms[1] = toA;
    } else {
        const EntRigidBodyStatic* ra = RigidStatic(a);
        const EntRigidBodyStatic* rb = RigidStatic(b);
        const float normal = ControllerTuning::normalCollisionDamageMultiplier();
        float modA = ra != nullptr ? ra->collisionDamageToModifiers[ib] : 0.0f;
        // A missing or non-positive entry falls back to the general tuning value. Written as a
        // negated test, it catches NaN too.
        if (!(modA > 0.0f))
            modA = normal;
        float modB = rb != nullptr ? rb->collisionDamageToModifiers[ia] : 0.0f;
        if (!(modB > 0.0f))
            modB = normal;
        // The victim's "from" modifier and the attacker's "to" modifier add up. With ha 200, 0.1
        // from b's table and 0.05 as modA, b takes 20 + 10 = 30. The "from" part has no fallback,
        // so 0 there adds nothing.
        terms[0] = ha * (rb != nullptr ? rb->collisionDamageFromModifiers[ia] : 0.0f);
        terms[1] = ha * modA;
        terms[2] = hb * (ra != nullptr ? ra->collisionDamageFromModifiers[ib] : 0.0f);
        terms[3] = hb * modB;
        toB = terms[0] + terms[1];
        toA = terms[2] + terms[3];
    }
    // Leaves only when no term is positive; otherwise both objects are told, even if one amount is
    // 0.
    if (terms[0] <= 0.0f && terms[1] <= 0.0f && terms[2] <= 0.0f && terms[3] <= 0.0f)
        return;
    b->takeCollisionDamage(toB, a);
    a->takeCollisionDamage(toA, b);
    if (SimHooks::drawing().debugDrawing(2)) {
        vector3 where;
        if (precise) {
            where = contact.Position;
        } else {
            const float ea = a->getOrientedBox().Extents.length();
            const float eb = b->getOrientedBox().Extents.length();
            // Without a contact point the label is placed by box size: extents of 30 and 10 give
            // 0.75, three quarters of the way from a to b, near the smaller object. Two empty
            // boxes use the middle.
            const float t = ea + eb > 0.0f ? ea / (ea + eb) : 0.5f;
            where = a->getPosition() + (b->getPosition() - a->getPosition()) * t;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%d <-> %d", static_cast<int>(toB), static_cast<int>(toA));
        SimHooks::drawing().debugText3D(where, text);
    }
}

void CollisionBigShipBigShip(EntRigidBody* a, EntRigidBody* b)
{
    // Points from a to b. Coinciding centres have no direction, so a fixed one stands in.
    const vector3 n = NormalisedOr(b->getPosition() - a->getPosition(), vector3(0.0f, 1.0f, 0.0f));
    a->invalidateOrientationCache();
    b->invalidateOrientationCache();
    if (a->getRigidBody() == nullptr || b->getRigidBody() == nullptr)
        return;
    const float vrel = dot(b->getVelocity() - a->getVelocity(), n);
    if (vrel < 0.0f) {
        // A factor of 1 would leave the two without relative speed along n; the extra 0.2 makes
        // them part. With equal masses, a at 10 and b at rest, vrel is -10 and j is -12, so a
        // drops to 4 and b rises to 6.
        const float j = 1.2f * vrel;
        const float r = MassRatio(a, b);
        a->setVelocity(a->getVelocity() + n * ((1.0f - r) * j));
        b->setVelocity(b->getVelocity() - n * (r * j));
    }
    vector3 s = b->getPosition() - a->getPosition();
    // The push apart is applied even when the two are already separating, so overlapping hulls do
    // not stay together. A zero offset has no length to scale and gets a fixed direction.
    s = s.lengthSquared() == 0.0f ? vector3(0.0f, 0.0f, 10.0f) : s.NormalizeToLength(10.0f);
    a->getRigidBody()->setAdditionalVelocity(vector3::zero - s);
    b->getRigidBody()->setAdditionalVelocity(s);
}

void CollisionShipUnmoveable(EntRigidBody* ship, EntRigidBody* wall)
{
    const vector3 towards = wall->getPosition() - ship->getPosition();
    const vector3 n = NormalisedOr(towards, vector3(0.0f, 1.0f, 0.0f));
    ship->invalidateOrientationCache();
    wall->invalidateOrientationCache();
    if (ship->getRigidBody() == nullptr || wall->getRigidBody() == nullptr)
        return;
    const float vrel = dot(wall->getVelocity() - ship->getVelocity(), n);
    if (vrel < 0.0f)
        ship->setVelocity(ship->getVelocity() + n * vrel);
    if (Ship* s = ship->getShipPtr())
        s->setDisabledSteeringTime(1.0f);
    // Directed away from the wall; with both at the same position a fixed direction replaces the
    // undefined one.
    const vector3 push = towards.lengthSquared() == 0.0f ? vector3(0.0f, 0.0f, -10.0f) : NormalisedOr(towards, vector3::zero) * -10.0f;
    ship->getRigidBody()->setAdditionalVelocity(push);
}

void CollisionBigShipSmallShip(EntRigidBody* big, EntRigidBody* small)
{
    Collision::OBB local;
    const EntStatic* type = big->getStatic();
    if (type != nullptr && type->model != nullptr) {
        // The box in the model's own space, because position and orientation are passed separately
        // to GetBodyBoxNormal. Without a model only the extents are taken over.
        local = type->model->GetLocalOBB();
    } else {
        local.Extents = big->getOrientedBox().Extents;
    }
    vector3 closest;
    // The normal comes from the box surface rather than the line between centres, which on a long
    // hull could point along the hull instead of away from its side.
    const vector3 n = GetBodyBoxNormal(big->getCoordSys(), big->getPosition(), local, small->getPosition(), closest);
    // Measured against the big ship's velocity at the closest point; negative means the small ship
    // is coming nearer.
    const float g = dot(small->getVelocity() - big->getVelocityOfBSPosition(closest), n);
    if (g >= 0.0f)
        return;
    // Only the small ship is changed. At g = -8 it gains 12 along the normal and leaves at 4
    // relative to the hull.
    small->setVelocity(small->getVelocity() - n * (g * 1.5f));
    if (Ship* ship = small->getShipPtr())
        ship->setDisabledSteeringTime(0.3f);
}

void CollisionSmallShipSmallShip(EntRigidBody* a, EntRigidBody* b)
{
    const vector3 n = NormalisedOr(b->getPosition() - a->getPosition(), vector3(0.0f, 0.0f, 1.0f));
    const vector3 va = a->getVelocity();
    const vector3 vb = b->getVelocity();
    // Two ships already moving apart are left alone, or a pair still overlapping would be
    // deflected again and again.
    if (dot(vb - va, n) >= 0.0f)
        return;
    // A positive product means both fly roughly the same way, one catching up with the other. If
    // one stands still the product is 0 and the glancing case below applies.
    if (dot(va, vb) > 0.0f) {
        a->invalidateOrientationCache();
        b->invalidateOrientationCache();
        if (a->getRigidBody() == nullptr || b->getRigidBody() == nullptr)
            return;
        // The factor 2 makes the bounce fully elastic. With equal masses at 10 and 4 along n, j is
        // -12 and the two swap speeds, to 4 and 10.
        const float j = 2.0f * dot(vb - va, n);
        const float r = MassRatio(a, b);
        a->setVelocity(va + n * ((1.0f - r) * j));
        b->setVelocity(vb - n * (r * j));
        return;
    }
    // Head-on or crossing: each keeps its speed and turns away from the other.
    vector3 newA;
    vector3 newB;
    // Both results are worked out from the old velocities before either is stored, so the order of
    // the two ships does not matter.
    GlancePast(a->getPosition(), va, b->getPosition(), vb, ControllerTuning::glancingBounceFactor(), newA, newB);
    a->setVelocity(newA);
    b->setVelocity(newB);
}
