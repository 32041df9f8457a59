/*
 * Decides whether a shot from the muzzle to the target's aim point would be blocked. The collision
 * span supplies candidates along the segment, a chain of exemptions drops those that do not count,
 * and the rest block only if the caller's rules and an exact box test agree. The first blocker
 * ends the search.
 */
#include "Source/Engine/WeaponLineOfFire.h"

#include <vector>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

namespace {

// Collision categories the line of fire is tested against: ships, asteroids and salvage, subsystems.
constexpr unsigned kLineOfFireMask = 13;

SubSystem* SubSystemIn(Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::SubSystem ? static_cast<SubSystem*>(ent) : nullptr;
}

// The ship of an object: itself, or the ship of a subsystem's hardpoint.
Ship* CarryingShip(Ent* ent)
{
    if (ent != nullptr && ent->getEntType() == EntType::Ship)
        return static_cast<Ship*>(ent);
    if (SubSystem* sub = SubSystemIn(ent))
        return sub->getShip();
    return nullptr;
}

}  // namespace

bool weaponLineOfFireClear(Ent* shooter, const Player* ours, const WeaponTargetInfo& target, const vector3& muzzle,
                           const LineOfFireRules& rules)
{
    Ent* targetObject = target.getObject();
    // With no world to search or no live target, nothing can be found in the way, so the line
    // counts as clear.
    if (universe == nullptr || universe->getCollisionSpan() == nullptr || targetObject == nullptr)
        return true;
    const vector3 end = target.getWSTargetPosition();
    const Collision::Segment segment(muzzle, end - muzzle);
    // Kept from call to call for its capacity only.
    static std::vector<void*> found;
    // The list is shared by all calls, so the callbacks in rules must not call this function while
    // it is being walked.
    found.clear();
    universe->getCollisionSpan()->Query(segment, kLineOfFireMask, found);
    const Ship* targetShip = CarryingShip(targetObject);
    for (void* user : found) {
        Ent* object = static_cast<Ent*>(user);
        if (object == nullptr || object == targetObject || object == shooter)
            continue;
        // An object the target is latched to is passed over when the shooter is on the target's
        // side of it. With the object at the origin, the target at x = 10 and the shooter at x =
        // 50, the dot product is 500 and it is skipped; from x = -50 it is -500 and it may block.
        if (const EntRigidBody* body = targetObject->getEntRigidBodyPtr()) {
            if (body->isLatched() && body->getWhatWeAreLatchedTo() == object && shooter != nullptr &&
                dot(shooter->getPosition() - object->getPosition(), targetObject->getPosition() - object->getPosition()) >
                    0.0f)
                continue;
        }
        // Subsystems of the target's ship are exempt, but when a subsystem is the target, the ship
        // itself still goes on to the tests below.
        if (SubSystem* sub = SubSystemIn(object)) {
            if (targetShip != nullptr && sub->getShip() == targetShip)
                continue;
        }
        if (SubSystemIn(shooter) != nullptr && static_cast<Ent*>(CarryingShip(shooter)) == object)
            continue;
        const EntWithMesh* mesh = object->getEntMeshPtr();
        // Unowned objects block, while owned ones block only if the rules put them on our side.
        // The box is fetched and tested only for those that can block.
        const bool blocks = mesh == nullptr || mesh->getPlayerOwner() == nullptr || rules.onOurSide(*mesh, ours);
        if (blocks && Collision::Intersect(rules.boxOf(object), segment))
            return false;
    }
    return true;
}
