#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// The frame the caches are stamped with; outside a game every query recomputes.
int64_t CurrentFrame() { return universe != nullptr ? static_cast<int64_t>(universe->m_frameCount) : -2; }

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

const SaveData DynamicPointSaveAccess::rows[10] = {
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

const vector3& DynamicPoint::getPosition() const
{
    if (!Stale(m_positionFrame))
        return m_cachedPosition;
    switch (m_Type) {
    case Fixed:
        m_cachedPosition = m_Position;
        break;
    case SpaceObject:
        if (const Ent* object = m_EntID.getEntPtr()) {
            if ((object->HasRigidBody() && m_OffsetInBodySpace) || object->hasOrientAction())
                m_cachedPosition = object->getPositionOfBSPosition(m_Offset);
            else
                m_cachedPosition = object->getPosition() + m_Offset;
        }
        break;
    case Intercept: {
        const Ent* pursuer = m_EntID.getEntPtr();
        const Ent* target = m_EntIDForTracking.getEntPtr();
        if (pursuer != nullptr && target != nullptr)
            m_cachedPosition = pursuer->predictIntersectionPointWithTarget(target);
        break;
    }
    case SquadronPoint:
        // The travel frame of a body-space offset comes with the squadron's destination; until
        // then the offset is taken in world axes.
        if (const Ent* lead = squadronLeadShip())
            m_cachedPosition = lead->getPosition() + m_Offset;
        break;
    default:
        break;
    }
    return m_cachedPosition;
}

const matrix3& DynamicPoint::getMatrix() const
{
    if (!Stale(m_orientationFrame))
        return m_cachedOrientation;
    switch (m_Type) {
    case Fixed:
    case Intercept:
        m_cachedOrientation = m_orientation;
        break;
    case SpaceObject:
        if (const Ent* object = m_EntID.getEntPtr()) {
            if (object->HasRigidBody() || object->hasOrientAction())
                m_cachedOrientation = m_orientation * object->getCoordSys();
            else
                m_cachedOrientation = m_orientation;
        }
        break;
    case SquadronPoint:
        if (const Ent* lead = squadronLeadShip())
            m_cachedOrientation = m_orientation * lead->getCoordSys();
        else
            m_cachedOrientation = m_orientation;
        break;
    default:
        break;
    }
    return m_cachedOrientation;
}

const vector3& DynamicPoint::getVelocity() const
{
    if (!Stale(m_velocityFrame))
        return m_cachedVelocity;
    if (m_forceZeroVelocity) {
        m_cachedVelocity = vector3::zero;
        return m_cachedVelocity;
    }
    switch (m_Type) {
    case Fixed:
        m_cachedVelocity = m_velocity;
        break;
    case SpaceObject:
        if (const Ent* object = m_EntID.getEntPtr()) {
            if (object->HasRigidBody() || object->hasOrientAction())
                m_cachedVelocity = object->getVelocityOfBSPosition(m_Offset);
        }
        break;
    case Intercept:
        if (const Ent* pursuer = m_EntID.getEntPtr()) {
            if (pursuer->HasRigidBody())
                m_cachedVelocity = pursuer->getVelocityOfBSPosition(m_Offset);
        }
        break;
    case SquadronPoint:
        if (const Ent* lead = squadronLeadShip())
            m_cachedVelocity = lead->getVelocityOfBSPosition(m_Offset);
        break;
    default:
        break;
    }
    return m_cachedVelocity;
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
    return data->saveChunks("DynamicPoint", this, DynamicPointSaveAccess::rows, type);
}

bool DynamicPoint::restore(SaveGameData* data)
{
    invalidate();
    return data->readChunks("DynamicPoint", this, DynamicPointSaveAccess::rows);
}
