#include "Source/Engine/Graphics/BoundingSphere.h"

void BoundingSphere::BuildAdd(const vector3& point)
{
    if (isEmpty()) {
        centre = point;
        radius = 0.0f;
        return;
    }
    const vector3 toPoint = point - centre;
    const float distance = toPoint.length();
    if (distance <= radius)
        return;
    // The new sphere touches the old one's far side and the point.
    const float grown = (radius + distance) * 0.5f;
    centre += toPoint * ((grown - radius) / distance);
    radius = grown;
}
