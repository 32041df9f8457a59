// The velocity a target point reports to the flight controllers that fly to it (its caching, once a
// frame, is in DynamicPoint_answers.cpp). Only objects with a rigid body move a point: for any
// other object, or one that is gone, the point keeps the velocity it last reported.
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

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
    case Intercept:
        if (const Ent* object = m_EntID.getEntPtr()) {
            if (object->HasRigidBody())
                out = object->getVelocityOfBSPosition(m_Offset);
        }
        break;
    case SquadronPoint: {
        const Squadron* squadron = universe != nullptr ? universe->findSquadron(m_squadronID) : nullptr;
        if (const Ent* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr)
            out = lead->getVelocityOfBSPosition(m_Offset);
        break;
    }
    default:
        break;
    }
}
