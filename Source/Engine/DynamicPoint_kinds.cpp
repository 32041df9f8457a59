// The kinds of target point a flight is given (an object, the point where a pursuer meets its
// target, a squadron's lead ship) and the comparison of two points, as both editions make them.
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

void DynamicPoint::UseSpaceObject(const Ent* object)
{
    m_Type = SpaceObject;
    m_EntID = object != nullptr ? object->getEntID() : EntID();
    m_EntIDForTracking = EntID();
    invalidate();
}

void DynamicPoint::UseInterceptPoint(const Ent* pursuer, const Ent* target)
{
    m_Type = Intercept;
    m_EntID = pursuer != nullptr ? pursuer->getEntID() : EntID();
    m_EntIDForTracking = target != nullptr ? target->getEntID() : EntID();
    invalidate();
}

void DynamicPoint::UseSquadron(const Squadron* squadron)
{
    m_Type = SquadronPoint;
    m_squadronID = squadron != nullptr ? squadron->m_id : 0;
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    m_EntID = lead != nullptr ? lead->getEntID() : EntID();
    invalidate();
}

bool DynamicPoint::compare(const DynamicPoint& other) const
{
    return m_Position == other.m_Position && m_Offset == other.m_Offset &&
           m_OffsetInBodySpace == other.m_OffsetInBodySpace && m_orientation == other.m_orientation &&
           m_velocity == other.m_velocity && m_EntID == other.m_EntID &&
           m_EntIDForTracking == other.m_EntIDForTracking && m_forceZeroVelocity == other.m_forceZeroVelocity &&
           m_Type == other.m_Type && m_squadronID == other.m_squadronID;
}
