// This edition's object points: an offset kept in body axes turns with an object that has a rigid
// body (a ship), and so does the point's orientation; any other object's point stays in world
// axes. Its objects have no orient actions, so nothing else turns a point.
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"

vector3 DynamicPoint::objectPosition(const Ent& object) const
{
    if (object.HasRigidBody() && m_OffsetInBodySpace)
        return object.getPosition() + m_Offset * object.getCoordSys();
    return object.getPosition() + m_Offset;
}

bool DynamicPoint::turnsWithObject(const Ent& object) const { return object.HasRigidBody(); }
