// The velocity a target point reports to the flight controllers that fly to it (its caching is in
// DynamicPoint_answers.cpp). An object's point moves with the object at the offset, also where
// the object moves by other means than a rigid body (a point with an orient action).
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"

void DynamicPoint::computeVelocity(vector3& out) const
{
    if (m_forceZeroVelocity) {
        out = vector3::zero;
        return;
    }
    switch (m_Type) {
    case Fixed:
        out = m_velocity;
        break;
    case SpaceObject:
        if (const Ent* object = m_EntID.getEntPtr()) {
            if (object->HasRigidBody() || object->hasOrientAction())
                out = object->getVelocityOfBSPosition(m_Offset);
        }
        break;
    case Intercept:
        if (const Ent* pursuer = m_EntID.getEntPtr()) {
            if (pursuer->HasRigidBody())
                out = pursuer->getVelocityOfBSPosition(m_Offset);
        }
        break;
    case SquadronPoint:
        if (const Ent* lead = squadronLeadShip())
            out = lead->getVelocityOfBSPosition(m_Offset);
        break;
    default:
        break;
    }
}
