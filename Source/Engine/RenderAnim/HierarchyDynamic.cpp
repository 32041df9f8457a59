#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

#include "Source/Collision/Intersect/Intersect.h"

bool HierarchyDynamic::DetectCollision(const matrix3& orientation, const vector3& position,
                                       const Collision::Segment& segment, vector3& point) const
{
    Collision::OBB world;
    world.Center = position + m_modelBox.Center * orientation;
    world.Axes = m_modelBox.Axes * orientation;
    world.Extents = m_modelBox.Extents;
    int count = 0;
    vector3 points[2];
    if (!Collision::FindIntersection(segment, world, count, points) || count == 0)
        return false;
    point = points[0];
    return true;
}

void HierarchyDynamic::updateAnimators(float) {}
