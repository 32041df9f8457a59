// The current edition's object points: an offset turns with an object that has a rigid body (when
// the point says so) or an orient action (a null point's), and so does the point's orientation;
// and the orient action and settle such a point carries.
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/NULLPoint.h"

vector3 DynamicPoint::objectPosition(const Ent& object) const
{
    if ((object.HasRigidBody() && m_OffsetInBodySpace) || object.hasOrientAction())
        return object.getPositionOfBSPosition(m_Offset);
    return object.getPosition() + m_Offset;
}

bool DynamicPoint::turnsWithObject(const Ent& object) const
{
    return object.HasRigidBody() || object.hasOrientAction();
}

int32_t DynamicPoint::getOrientAction() const
{
    const Ent* object = m_Type == SpaceObject ? m_EntID.getEntPtr() : nullptr;
    if (object == nullptr || !object->hasOrientAction())
        return -1;
    const auto* point = dynamic_cast<const NULLPoint*>(object);
    return point != nullptr ? point->m_orientAction : -1;
}

float DynamicPoint::getOrientSettle() const
{
    const Ent* object = m_Type == SpaceObject ? m_EntID.getEntPtr() : nullptr;
    if (object == nullptr || !object->hasOrientAction())
        return 0.0f;
    return object->getOrientSettle();
}
