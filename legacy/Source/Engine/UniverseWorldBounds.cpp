/*
 * Clamps a point to a box about the origin, telling whether it moved.
 */
#include "Source/Engine/Universe.h"

namespace {

bool ClampAxis(float& value, float half)
{
    if (value > half) {
        value = half;
        return true;
    }
    if (value < -half) {
        value = -half;
        return true;
    }
    return false;
}

}  // namespace

bool Universe::clipToWorldBoundsOuter(vector3& p) const
{
    bool moved = ClampAxis(p.x, m_worldBoundsOuter.x);
    // The clamp comes first, since || would skip it once moved is true.
    moved = ClampAxis(p.y, m_worldBoundsOuter.y) || moved;
    moved = ClampAxis(p.z, m_worldBoundsOuter.z) || moved;
    return moved;
}
