#include "Source/Engine/SelTarg.h"

#include "Source/Camera/Camera.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

// stand-in: qv_commandui
void SelTarg::compute(const vector3& centre, float radius, const matrix3&, int subview, float scale)
{
    m_centre = centre;
    m_worldSize = (scale + 1.0f) * radius;
    m_subview = subview;
    const float distance = (centre - Camera::m_primaryCam.eye).length();
    m_screenSize = distance > 0.0f ? radius / distance : 1.0f;
}

void OBBSelTarg::compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale)
{
    SelTarg::compute(centre, radius, orientation, subview, scale);
    m_centreCopy = centre;
    m_orientation = &orientation;
    m_scale = scale;
}

bool PreciseSelTarg::suitableHierarchy(const HierarchyDynamic* hierarchy)
{
    if (hierarchy == nullptr)
        return false;
    int withMeshes = 0;
    hierarchy->walk([](const JointAnimStack* stack, void* user) {
        if (stack->hasMeshes != 0)
            ++*static_cast<int*>(user);
    }, &withMeshes);
    return withMeshes > 0;
}
