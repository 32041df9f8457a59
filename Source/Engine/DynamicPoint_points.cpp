// Where a target point lies and how it is turned, as both editions answer: a fixed position, an
// object plus its offset, the point where a pursuer meets its target, or a squadron's lead ship
// with an offset in the squadron's travel frame. How an object's offset and turn follow the object
// is each edition's (objectPosition, turnsWithObject in DynamicPoint.cpp).
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// The frame of a squadron's travel: its z axis toward its destination, or toward the point 100
// units ahead of the lead ship once the destination is nearer than 30 units; y as near the world's
// up as that allows. The inverse of the rotation that faces that way.
matrix3 TravelFrame(const Squadron& squadron, const Ent& lead)
{
    const vector3 position = squadron.getPositionDtrm();
    vector3 destination = squadron.getDestinationDtrm();
    if ((destination - position).lengthSquared() < 900.0f)
        destination = destination + 100.0f * lead.getCoordSys().GetRow(2);
    vector3 dir = destination - position;
    if (dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f)
        dir = vector3(0.0f, 0.0f, 1.0f);
    else
        dir.normalize();
    vector3 side = cross(vector3(0.0f, 1.0f, 0.0f), dir);
    if (side.lengthSquared() == 0.0f)
        side = vector3(0.0f, 0.0f, 1.0f);
    else
        side.normalize();
    vector3 up = cross(dir, side);
    if (up.lengthSquared() == 0.0f)
        up = vector3(0.0f, 0.0f, 1.0f);
    else
        up.normalize();
    matrix3 frame;
    frame.MakeRotationToFace(dir, up);
    frame.invert();
    return frame;
}

}  // namespace

void DynamicPoint::UseSpaceObjectAtWorldOffset(const Ent* object, const vector3& offset)
{
    UseSpaceObject(object);
    m_Offset = offset;
    m_OffsetInBodySpace = false;
}

Squadron* DynamicPoint::getSquadron() const
{
    return universe != nullptr ? universe->findSquadron(m_squadronID) : nullptr;
}

Ent* DynamicPoint::squadronLeadShip() const
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return nullptr;
    Ent* lead = squadron->getLeadShip();
    return lead;
}

void DynamicPoint::computePosition(vector3& out) const
{
    switch (m_Type) {
    case Fixed:
        out = m_Position;
        break;
    case SpaceObject:
        if (const Ent* object = m_EntID.getEntPtr()) {
            out = objectPosition(*object);
        }
        break;
    case Intercept: {
        const Ent* pursuer = m_EntID.getEntPtr();
        const Ent* target = m_EntIDForTracking.getEntPtr();
        if (pursuer != nullptr && target != nullptr)
            out = pursuer->predictIntersectionPointWithTarget(target);
        break;
    }
    case SquadronPoint:
        if (const Ent* lead = squadronLeadShip()) {
            if (!m_OffsetInBodySpace)
                out = lead->getPosition() + m_Offset;
            else
                out = getSquadron()->getPositionDtrm() + m_Offset * TravelFrame(*getSquadron(), *lead);
        }
        break;
    default:
        break;
    }
}

void DynamicPoint::computeMatrix(matrix3& out) const
{
    switch (m_Type) {
    case Fixed:
    case Intercept:
        out = m_orientation;
        break;
    case SpaceObject:
        if (const Ent* object = m_EntID.getEntPtr()) {
            out = turnsWithObject(*object) ? m_orientation * object->getCoordSys() : m_orientation;
        }
        break;
    case SquadronPoint:
        if (const Ent* lead = squadronLeadShip())
            out = m_orientation * TravelFrame(*getSquadron(), *lead);
        else
            out = m_orientation;
        break;
    default:
        break;
    }
}

vector3 DynamicPoint::getCorePosition() const
{
    switch (m_Type) {
    case Fixed:
        return m_Position;
    case SpaceObject:
        if (const Ent* object = m_EntID.getEntPtr())
            return object->getPosition();
        return vector3::zero;
    case SquadronPoint:
        if (const Ent* lead = squadronLeadShip())
            return lead->getPosition();
        return vector3::zero;
    default:
        return vector3::zero;
    }
}

