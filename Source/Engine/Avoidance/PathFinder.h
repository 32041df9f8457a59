// A small geometric path finder: routes from a point to a point around oriented boxes.
//
// A ship controller's path finder gets the objects its ship must avoid this tick (each grown by
// the ship's size and swept by the object's motion over the next second) and is asked, in the
// next physics step, for the first waypoint of a route to its goal; the obstacles are then
// cleared. Formations plan whole routes with the same class. The ship-avoidance route is one list
// shared by all path finders: calls must not overlap. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/vector3.h"

// Box faces: +x, −x, +z, −z, +y, −y.
enum OBB_Face : int32_t {
    OBB_PosX = 0,
    OBB_NegX = 1,
    OBB_PosZ = 2,
    OBB_NegZ = 3,
    OBB_PosY = 4,
    OBB_NegY = 5,
    OBB_None = -1,
};

// An obstacle: a box with half extents, centre and side, up and forward axes in world space.
class PathFinderObstacleOBB {
public:
    // The box grown by 20 %, by half a second of the object's motion along each axis, by the
    // avoiding ship's half size (`extent`) and by `extra`, and centred half a second ahead.
    PathFinderObstacleOBB(const Collision::OBB& box, const vector3& extent, const vector3& velocity, float extra);

    // Bounds included.
    bool isPointInsideOrOnEdge(const vector3& p) const;
    // p moved out through the box's nearest face to `margin` beyond it.
    vector3 getClosestPointOnEdge(const vector3& p, float margin) const;
    bool isHitBySegment(const vector3& from, const vector3& to, float* distance) const;
    // a and b in the box's frame: the face through which the segment enters and how far along it
    // that is; false when it does not enter (a segment starting inside never does).
    bool getHitDist(const vector3& a, const vector3& b, OBB_Face& face, float* distance) const;
    // Routes the segment from `from` to the node after it round the box, inserting points before
    // that node; returns the node the walk goes on from.
    std::list<vector3>::iterator findPathAround(std::list<vector3>& path, std::list<vector3>::iterator from,
                                                float margin) const;

    vector3 toLocal(const vector3& world) const;
    vector3 toWorld(const vector3& local) const;

    // Obstacles come and go every tick: they live in a pool of 500 a block.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* slot) noexcept;

    float m_halfExtents[3];
    vector3 m_centre;
    vector3 m_axes[3];
};

class PathFinder {
public:
    // The third argument is not used.
    PathFinder(float margin, bool optimize, bool);
    ~PathFinder();
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    void addObject(const Collision::OBB& box, const vector3& extent, const vector3& velocity, float extra);
    void clearObjects();
    // True when the ship must fly to `waypoint` instead of `target`; one obstacle is walked round
    // a call.
    bool findPathForShipAvoidance(const vector3& position, const vector3& target, vector3& waypoint);
    // A route from start to end round the obstacles; true when it differs from the straight
    // segment or an end had to be moved out of an obstacle.
    bool findPath(const vector3& start, const vector3& end, std::list<vector3>& path, bool* startInside);
    void optimizePath(std::list<vector3>& path) const;
    bool isSegmentHittingAnything(const vector3& a, const vector3& b) const;

    uint32_t objectCount() const { return static_cast<uint32_t>(m_obstacles.size()); }
    const PathFinderObstacleOBB* obstacle(uint32_t i) const { return m_obstacles[i]; }
    float margin() const { return m_margin; }
    // The clearance kept from obstacles.
    void setMargin(float margin) { m_margin = margin; }
    bool optimizes() const { return m_optimize; }

private:
    // Moves s and e out of every obstacle holding them; whether the start, or anything, moved.
    void moveEndsOut(vector3& s, vector3& e, bool& startMoved, bool& moved) const;
    // path = [start, the start moved out (when it moved), the end moved out]; the end's point.
    vector3 beginRoute(const vector3& start, const vector3& end, std::list<vector3>& path, bool& startMoved,
                       bool& moved) const;
    // The obstacle (not skipped) the segment enters first (the first on ties); the obstacle count
    // when it enters none.
    size_t nearestHit(const vector3& from, const vector3& to, const std::vector<bool>* skip) const;

    std::vector<PathFinderObstacleOBB*> m_obstacles;
    float m_margin;
    bool m_optimize;
};
