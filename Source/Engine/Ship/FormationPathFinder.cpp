/*
 * Gathers the obstacles for one formation flight into a path finder shared by all formations, runs
 * it and empties it again. search() derives the formation's priority and box, then hands ships,
 * plus either asteroids or avoidance boxes, to addOBB, which drops those out of reach. The finder
 * and the cached box priority are static, so searches must not overlap. findPath fills that cache
 * before it calls search.
 */
#include "Source/Engine/Ship/FormationPathFinder.h"

#include <cmath>

#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// Zero doubles as "not looked up yet": findPath asks the family list again as long as it reads 0.
int gAvoidanceBoxPriority = 0;

// The priority of an object's avoidance family; 0 for an object without one.
int PriorityOfObject(const Ent* object)
{
    // A null object, or one without static data, ranks 0 like an object without a family.
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    return type != nullptr ? FormationPathFinder::priorityOf(type->AvoidanceFamily) : 0;
}

}  // namespace

PathFinder& FormationPathFinder::pathFinder()
{
    static PathFinder finder(0.1f, true, true);
    return finder;
}

int FormationPathFinder::avoidanceBoxPriority() { return gAvoidanceBoxPriority; }

void FormationPathFinder::setAvoidanceBoxPriority(int priority) { gAvoidanceBoxPriority = priority; }

void FormationPathFinder::resetAvoidanceBoxPriority() { gAvoidanceBoxPriority = 0; }

int FormationPathFinder::priorityOf(int avoidanceFamily)
{
    const Family* family = FamilyListMgr::instance()->avoidanceFamily.GetFamily(avoidanceFamily);
    return family != nullptr ? family->numParam : 0;
}

void FormationPathFinder::search(float radius, float height, int family, const vector3& start, const vector3& end,
                                 std::list<vector3>& route, Formation* formation, const Ship* first,
                                 const Ent* secondSkip)
{
    PathFinder& finder = pathFinder();
    finder.setMargin(ITweak::i() != nullptr ? ITweak::i()->Avoidance.extraAvoidanceDistance : 10.0f);
    // The finder outlives each call, so anything left in it would block this route too.
    finder.clearObjects();
    // The formation must not be null here; findPath has already returned if there is no lead ship.
    const FormationCommand* command = formation->getFormationCommand();
    const Ent* notToAvoid = command != nullptr ? command->getEntToNotAvoid() : nullptr;
    if (family != -1) {
        const int own = priorityOf(family);
        const vector3 box(radius, height, radius);
        // Half the diagonal of the box, whose half sizes are radius, height, radius: radius 2 and
        // height 1 give sqrt(1 + 8) = 3.
        const float size = std::sqrt(height * height + 2.0f * radius * radius);
        addShips(own, notToAvoid, secondSkip, box, size, start, end, formation);
        // While the cached priority is 0, a lead ship ranked 0 or higher takes the avoidance-box
        // branch.
        if (PriorityOfObject(first) < gAvoidanceBoxPriority)
            addAsteroids(own, notToAvoid, secondSkip, box, size, start, end);
        else
            addAvoidanceBoxes(box, size, start, end);
    }
    // Runs for family -1 as well, then with no obstacles added.
    finder.findPath(start, end, route, nullptr);
    finder.clearObjects();
}

void FormationPathFinder::addShips(int ownPriority, const Ent* skip1, const Ent* skip2, const vector3& box, float size,
                                   const vector3& start, const vector3& end, Formation* formation)
{
    if (universe == nullptr)
        return;
    // A docking formation does not avoid what the ship it docks with does not avoid.
    const Ent* dockSkip = nullptr;
    const FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
    if (command != nullptr && command->getType() == FormationCommand::Dock) {
        // The cast gives null for anything but a ship, and each later step passes null on, so a
        // broken chain just leaves nothing extra to skip.
        const auto* dockWith = dynamic_cast<const Ship*>(command->getEntToNotAvoid());
        const Squadron* squadron = dockWith != nullptr ? dockWith->getSquadron() : nullptr;
        const Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
        dockSkip = active != nullptr ? active->getEntToNotAvoid() : nullptr;
    }
    for (Ent* ship : universe->getAwakeEntsOfType(EntType::Ship)) {
        if (ship == nullptr || ship == skip1 || ship == skip2)
            continue;
        // Equal rank is still avoided: at own priority 3, a ship of 2 is passed over and one of 3
        // is kept.
        if (PriorityOfObject(ship) < ownPriority)
            continue;
        if (formation != nullptr && formation->containsEnt(ship))
            continue;
        if (dockSkip != nullptr && ship == dockSkip)
            continue;
        addOBB(boxOf(ship), ship->getVelocity(), box, size, start, end);
    }
}

void FormationPathFinder::addAsteroids(int ownPriority, const Ent* skip1, const Ent* skip2, const vector3& box,
                                       float size, const vector3& start, const vector3& end)
{
    if (universe == nullptr)
        return;
    for (Ent* asteroid : universe->getAwakeEntsOfType(EntType::Asteroid)) {
        if (asteroid == nullptr || asteroid == skip1 || asteroid == skip2)
            continue;
        if (PriorityOfObject(asteroid) < ownPriority)
            continue;
        addOBB(boxOf(asteroid), asteroid->getVelocity(), box, size, start, end);
    }
}

void FormationPathFinder::addOBB(const Collision::OBB& obstacle, const vector3& velocity, const vector3& box, float size,
                                 const vector3& from, const vector3& to)
{
    // Compares the flight's length with the gap to the obstacle, less both half diagonals and its
    // speed. For a flight of 100, a centre 150 away, half diagonals 20 and 25 and speed 10 leave
    // 95, so it is added; at speed 0 the gap is 105 and it is left out. Direction plays no part,
    // so obstacles behind the start can be added too.
    if ((to - from).length() > (obstacle.Center - from).length() - obstacle.Extents.length() - size - velocity.length())
        pathFinder().addObject(obstacle, box, velocity, 0.0f);
}
