// The legacy target point's answers as far as the flight controllers fly to it: a fixed position,
// or an object's position plus an offset (in the object's body axes when the point says so, else
// in world axes), with the point's own orientation (its
// velocity is DynamicPoint_velocity.cpp's). Where intercept and squadron points lie, and the orient
// actions, come with the legacy commands (the points' kinds and their comparison are both
// editions', DynamicPoint_kinds.cpp).
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"

// stand-in: qv_orders_prevel
void DynamicPoint::UseSpaceObjectAtWorldOffset(const Ent* object, const vector3& offset)
{
    m_Type = SpaceObject;
    m_Offset = offset;
    m_OffsetInBodySpace = false;
    m_EntID = object != nullptr ? object->getEntID() : EntID();
    m_EntIDForTracking = EntID();
    invalidate();
}

// stand-in: qv_orders_prevel
void DynamicPoint::computePosition(vector3& out) const
{
    if (m_Type == Fixed) {
        out = m_Position;
    } else if (const Ent* object = m_EntID.getEntPtr()) {
        // A point fixed to the object's body (a dock path's point, a slot beside a target) turns
        // with it; any other offset is in world axes.
        out = object->getPosition() + (m_OffsetInBodySpace ? m_Offset * object->getCoordSys() : m_Offset);
    }
}

// stand-in: qv_orders_prevel
void DynamicPoint::computeMatrix(matrix3& out) const { out = m_orientation; }
