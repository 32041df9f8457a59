#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"

namespace {

// The frame the caches are stamped with; outside a game every query recomputes.
int64_t CurrentFrame() { return universe != nullptr ? static_cast<int64_t>(universe->m_frameCount) : -2; }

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

bool Stale(int64_t& stamp)
{
    const int64_t frame = CurrentFrame();
    if (frame >= 0 && stamp == frame)
        return false;
    stamp = frame;
    return true;
}

}  // namespace

struct DynamicPointSaveAccess {
    static const SaveData rows[10];
};

constexpr SaveData DynamicPointSaveAccess::rows[10] = {
    SaveRow::Plain("m_Position", QV_SAVE_OFFSET(DynamicPoint, m_Position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_Offset", QV_SAVE_OFFSET(DynamicPoint, m_Offset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_orientation", QV_SAVE_OFFSET(DynamicPoint, m_orientation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_velocity", QV_SAVE_OFFSET(DynamicPoint, m_velocity), 4, 3, SDF_Determ),
    SaveRow::Kind("m_EntID", QV_SAVE_OFFSET(DynamicPoint, m_EntID), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_EntIDForTracking", QV_SAVE_OFFSET(DynamicPoint, m_EntIDForTracking), SDT_EntID, 1, 4,
                  SDF_Determ),
    SaveRow::Plain("m_squadronID", QV_SAVE_OFFSET(DynamicPoint, m_squadronID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Type", QV_SAVE_OFFSET(DynamicPoint, m_Type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_forceZeroVelocity", QV_SAVE_OFFSET(DynamicPoint, m_forceZeroVelocity), 1, 1, SDF_Determ),
    SaveRow::Plain("m_OffsetInBodySpace", QV_SAVE_OFFSET(DynamicPoint, m_OffsetInBodySpace), 1, 1, SDF_Determ),
};

void DynamicPoint::copyFrom(const DynamicPoint& other)
{
    m_Position = other.m_Position;
    m_Offset = other.m_Offset;
    m_OffsetInBodySpace = other.m_OffsetInBodySpace;
    m_orientation = other.m_orientation;
    m_velocity = other.m_velocity;
    m_EntID = other.m_EntID;
    m_EntIDForTracking = other.m_EntIDForTracking;
    m_forceZeroVelocity = other.m_forceZeroVelocity;
    m_Type = other.m_Type;
    m_squadronID = other.m_squadronID;
    // The last answers stay (a point whose object is gone serves them) but are recomputed.
    m_cachedPosition = other.m_cachedPosition;
    m_cachedOrientation = other.m_cachedOrientation;
    m_cachedVelocity = other.m_cachedVelocity;
    invalidate();
}

void DynamicPoint::UseVector(const vector3& p)
{
    m_Type = Fixed;
    m_Position = p;
    m_EntID = EntID();
    m_EntIDForTracking = EntID();
    invalidate();
}

void DynamicPoint::UseSpaceObject(const Ent* object)
{
    m_Type = SpaceObject;
    m_EntID = object != nullptr ? object->getEntID() : EntID();
    m_EntIDForTracking = EntID();
    invalidate();
}

void DynamicPoint::UseSpaceObjectAtWorldOffset(const Ent* object, const vector3& offset)
{
    UseSpaceObject(object);
    m_Offset = offset;
    m_OffsetInBodySpace = false;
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
            if ((object->HasRigidBody() && m_OffsetInBodySpace) || object->hasOrientAction())
                out = object->getPositionOfBSPosition(m_Offset);
            else
                out = object->getPosition() + m_Offset;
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
            if (object->HasRigidBody() || object->hasOrientAction())
                out = m_orientation * object->getCoordSys();
            else
                out = m_orientation;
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

const vector3& DynamicPoint::getPosition() const
{
    if (Stale(m_positionFrame))
        computePosition(m_cachedPosition);
    return m_cachedPosition;
}

const matrix3& DynamicPoint::getMatrix() const
{
    if (Stale(m_orientationFrame))
        computeMatrix(m_cachedOrientation);
    return m_cachedOrientation;
}

const vector3& DynamicPoint::getVelocity() const
{
    if (Stale(m_velocityFrame))
        computeVelocity(m_cachedVelocity);
    return m_cachedVelocity;
}

vector3 DynamicPoint::freshPosition() const
{
    vector3 out = m_cachedPosition;
    computePosition(out);
    return out;
}

matrix3 DynamicPoint::freshMatrix() const
{
    matrix3 out = m_cachedOrientation;
    computeMatrix(out);
    return out;
}

vector3 DynamicPoint::freshVelocity() const
{
    vector3 out = m_cachedVelocity;
    computeVelocity(out);
    return out;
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

bool DynamicPoint::compare(const DynamicPoint& other) const
{
    return m_Position == other.m_Position && m_Offset == other.m_Offset &&
           m_OffsetInBodySpace == other.m_OffsetInBodySpace && m_orientation == other.m_orientation &&
           m_velocity == other.m_velocity && m_EntID == other.m_EntID &&
           m_EntIDForTracking == other.m_EntIDForTracking && m_forceZeroVelocity == other.m_forceZeroVelocity &&
           m_Type == other.m_Type && m_squadronID == other.m_squadronID;
}

bool DynamicPoint::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DynamicPointSaveAccess::rows>(data, "DynamicPoint", this, type);
}

bool DynamicPoint::restore(SaveGameData* data)
{
    invalidate();
    return data->readChunks("DynamicPoint", this, DynamicPointSaveAccess::rows);
}
