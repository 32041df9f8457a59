// Route planning for formations: which objects a formation flies round, with which sizes and
// velocities, before it flies to a target that asks for path finding. The search itself is the
// shared path finder's; it holds obstacles only during one search.
//
// Ships of an avoidance priority at or above the formation's own are avoided; small formations
// avoid asteroids, while large ones (priority at or above that of the avoidance-box family) fly
// round the game's avoidance boxes instead. Obstacles too far to matter for the flight are left
// out. Game thread only; one search at a time.
#pragma once

#include <list>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Formation;
class PathFinder;
class Ship;

class FormationPathFinder {
public:
    // Plans the route from start to end (start first, end last) for a formation whose ship has
    // the avoidance family `family` (-1: none, so nothing is avoided); the route is untouched for
    // a formation without a lead ship.
    static void findPath(float radius, float height, int family, const vector3& start, const vector3& end,
                         std::list<vector3>& route, Formation* formation);

    // The obstacles for the formation and the route among them: the object its command leaves
    // alone and `secondSkip` are not avoided; `first` ranks the formation against the avoidance-box
    // family.
    static void search(float radius, float height, int family, const vector3& start, const vector3& end,
                       std::list<vector3>& route, Formation* formation, const Ship* first, const Ent* secondSkip);
    static void addShips(int ownPriority, const Ent* skip1, const Ent* skip2, const vector3& box, float size,
                         const vector3& start, const vector3& end, Formation* formation);
    static void addAsteroids(int ownPriority, const Ent* skip1, const Ent* skip2, const vector3& box, float size,
                             const vector3& start, const vector3& end);
    static void addAvoidanceBoxes(const vector3& box, float size, const vector3& start, const vector3& end);
    // Adds the obstacle when it can lie within the distance to be flown.
    static void addOBB(const Collision::OBB& obstacle, const vector3& velocity, const vector3& box, float size,
                       const vector3& from, const vector3& to);

    // The shared path finder, made on first use.
    static PathFinder& pathFinder();
    // The oriented box an object is avoided as.
    static Collision::OBB boxOf(const Ent* object);
    // The priority of the avoidance-box family (0 until found).
    static int avoidanceBoxPriority();
    static void setAvoidanceBoxPriority(int priority);
    // Forgets the cached priority (the family lists were read again).
    static void resetAvoidanceBoxPriority();
    // An avoidance family's priority: its number parameter; 0 for none.
    static int priorityOf(int avoidanceFamily);
};
