// The legacy picking targets' least form: what a frame's computation gave is kept for the picker.
#include "Source/Engine/SelTarg.h"

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_commandui_prevel
void SelTarg::compute(const Camera* camera, const vector3& centre, const matrix3& orientation, float radius,
                      float distance)
{
    m_camera = camera;
    m_centre = centre;
    m_orientation = orientation;
    m_radius = radius;
    m_distance = distance;
    StandIn::record("SelTarg::compute", static_cast<uint32_t>(kind()));
}

// stand-in: qv_commandui_prevel
OBBSelTarg::~OBBSelTarg() { StandIn::record("OBBSelTarg::~OBBSelTarg"); }

// stand-in: qv_commandui_prevel
PreciseSelTarg::~PreciseSelTarg() { StandIn::record("PreciseSelTarg::~PreciseSelTarg"); }

bool PreciseSelTarg::suitableHierarchy(const HierarchyDynamic* hierarchy)
{
    return hierarchy != nullptr && hierarchy->hasMeshes();
}
