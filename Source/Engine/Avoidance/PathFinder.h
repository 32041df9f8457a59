// The path finder of a ship controller. Stand-in of what the controller uses: it keeps the
// obstacles it is given for one tick and finds no detour; the avoidance issue completes it.
#pragma once

#include <cstdint>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/vector3.h"

class PathFinder {
public:
    PathFinder(float margin, bool optimize, bool) : m_margin(margin), m_optimize(optimize) {}

    void addObject(const Collision::OBB& box, const vector3& extent, const vector3& velocity, float extra);
    void clearObjects() { m_objectCount = 0; }
    // True when the ship must fly to `waypoint` instead of `target`.
    bool findPathForShipAvoidance(const vector3& position, const vector3& target, vector3& waypoint);
    uint32_t objectCount() const { return m_objectCount; }
    float margin() const { return m_margin; }
    bool optimizes() const { return m_optimize; }

private:
    float m_margin;
    bool m_optimize;
    uint32_t m_objectCount = 0;
};
