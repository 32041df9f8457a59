/*
 * Fills, compares and saves flight targets. The constructors of the derived kinds only set fields
 * of the base class, so copying or saving one as a plain FormationTargetInfo loses nothing. Saving
 * and restoring read one row table, joined at compile time from the common head and the edition's
 * tail. Constructors that write the dynamic point's members directly call invalidate() on it
 * afterwards.
 */
#include "Source/Engine/Ship/FormationTargetInfo.h"

#include <array>
#include <iterator>
#include <utility>

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

// The member's name becomes the row's name, so renaming a member renames its row. The size is
// given by hand and must match the type: 4 for floats and the int32_t enums, 1 for bools.
#define FTI_PLAIN(member, size) SaveRow::Plain(#member, QV_SAVE_OFFSET(FormationTargetInfo, member), size, 1, SDF_Determ)

// The record: the rows both editions save first, up to the path-finding flag, then the rows each
// edition's record header (FormationTargetInfoSaveRows.h) puts after them.
struct FormationTargetInfoSaveRows {
    static constexpr SaveData head[] = {
        SaveRow::Embedded<DynamicPoint>("m_position", QV_SAVE_OFFSET(FormationTargetInfo, m_position), 1, SDF_Determ),
        FTI_PLAIN(m_minVelocity, 4),
        FTI_PLAIN(m_maxVelocity, 4),
        FTI_PLAIN(m_slowDownAtGoal, 1),
        FTI_PLAIN(m_infinitelyClose, 1),
        FTI_PLAIN(m_enforceMaximumAngles, 1),
        FTI_PLAIN(m_forceBehaviour, 4),
        FTI_PLAIN(m_pointToTargetState, 4),
        SaveRow::Embedded<DynamicPoint>("m_pointToTarget", QV_SAVE_OFFSET(FormationTargetInfo, m_pointToTarget), 1,
                                        SDF_Determ),
        FTI_PLAIN(m_angleToTarget, 4),
        FTI_PLAIN(m_matchGoalHeading, 1),
        FTI_PLAIN(m_doPathFinding, 1),
    };
    // These two rows stand outside head so that an edition's tail can choose them; they are built
    // here because FTI_PLAIN is undefined again before that header is read.
    static constexpr SaveData disableFlightManeuvers = FTI_PLAIN(m_disableFlightManeuvers, 1);
    static constexpr SaveData followStrikeGroup = FTI_PLAIN(m_followStrikeGroup, 1);
    // Declared without a size; the header included below defines it, so the rows can be joined
    // only after that include.
    static const SaveData tail[];
};

#undef FTI_PLAIN

#include "Source/Engine/Ship/FormationTargetInfoSaveRows.h"

namespace {

// Expands both index packs into one contiguous array, head first: 12 head rows and 1 tail row give
// 13.
template <size_t... H, size_t... T>
constexpr std::array<SaveData, sizeof...(H) + sizeof...(T)> JoinFormationTargetInfoRows(std::index_sequence<H...>,
                                                                                        std::index_sequence<T...>)
{
    return {{FormationTargetInfoSaveRows::head[H]..., FormationTargetInfoSaveRows::tail[T]...}};
}

// A compile-time constant at namespace scope, because save() takes it as a template argument.
constexpr auto kFormationTargetInfoRows =
    JoinFormationTargetInfoRows(std::make_index_sequence<std::size(FormationTargetInfoSaveRows::head)>{},
                                std::make_index_sequence<std::size(FormationTargetInfoSaveRows::tail)>{});

}  // namespace

bool FormationTargetInfo::compare(const FormationTargetInfo& other) const
{
    // The plain fields come first, so the points' own comparisons run only when those already
    // match.
    return m_minVelocity == other.m_minVelocity && m_maxVelocity == other.m_maxVelocity &&
           m_slowDownAtGoal == other.m_slowDownAtGoal && m_infinitelyClose == other.m_infinitelyClose &&
           m_enforceMaximumAngles == other.m_enforceMaximumAngles && m_forceBehaviour == other.m_forceBehaviour &&
           m_pointToTargetState == other.m_pointToTargetState && m_angleToTarget == other.m_angleToTarget &&
           m_matchGoalHeading == other.m_matchGoalHeading && m_doPathFinding == other.m_doPathFinding &&
           m_disableFlightManeuvers == other.m_disableFlightManeuvers && m_position.compare(other.m_position) &&
           m_pointToTarget.compare(other.m_pointToTarget);
}

bool FormationTargetInfo::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kFormationTargetInfoRows>(data, "FormationTargetInfo", this, type);
}

bool FormationTargetInfo::restore(SaveGameData* data)
{
    // Must use the same chunk name and the same rows as save().
    return data->readChunks("FormationTargetInfo", this, kFormationTargetInfoRows);
}

namespace {

// Null counts as no ship, so callers fall back to zero velocity without touching the object.
bool IsShip(const Ent* object) { return object != nullptr && object->getEntType() == EntType::Ship; }

// The goal on the object at a body-space offset, moving as that point of a ship moves.
void OnObject(DynamicPoint& point, const Ent* object, const vector3& offset)
{
    point.UseSpaceObject(object);
    point.m_Offset = offset;
    point.m_OffsetInBodySpace = true;
    point.m_velocity = IsShip(object) ? object->getVelocityOfBSPosition(offset) : vector3::zero;
    point.invalidate();
}

}  // namespace

// The other fields keep their defaults: brake at the goal, find a path, limit turn angles and
// choose the behaviour by distance.
FlyToPoint::FlyToPoint(const vector3& point) { m_position.UseVector(point); }

FlyToSpaceObject::FlyToSpaceObject(const Ent* object)
{
    m_position.UseSpaceObject(object);
    m_position.m_velocity = IsShip(object) ? object->getVelocity() : vector3::zero;
    m_position.invalidate();
}

FlyToSpaceObject::FlyToSpaceObject(const Ent* object, const vector3& offset, bool matchHeading)
{
    OnObject(m_position, object, offset);
    // Without matchHeading both flags stay false, and the flight does not follow the object for
    // ever.
    if (matchHeading) {
        m_matchGoalHeading = true;
        m_infinitelyClose = true;
    }
}

FlyToSpaceObject::FlyToSpaceObject(const Ent* object, const vector3& offset, const vector3& heading, const vector3& up)
{
    OnObject(m_position, object, offset);
    // Row 2 of an orientation is the heading and row 1 the up vector, the order in which the
    // formation reads its own frame.
    m_position.m_orientation.PutVector3InRow(2, heading);
    m_position.m_orientation.PutVector3InRow(1, up);
    // Needed again, since OnObject invalidated the point before the orientation was written.
    m_position.invalidate();
    m_matchGoalHeading = true;
}

FlyToSquadron::FlyToSquadron(const Squadron* squadron, const vector3& offset)
{
    m_position.UseSquadron(squadron);
    m_position.m_Offset = offset;
    m_position.m_OffsetInBodySpace = true;
    m_position.m_orientation.PutVector3InRow(2, vector3(0.0f, 0.0f, 1.0f));
    m_position.m_orientation.PutVector3InRow(1, vector3(0.0f, 1.0f, 0.0f));
    // No squadron, or one without a lead ship, gives a goal with zero velocity.
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    m_position.m_velocity = lead != nullptr ? lead->getVelocityOfBSPosition(offset) : vector3::zero;
    m_position.invalidate();
    m_matchGoalHeading = true;
    m_infinitelyClose = true;
}

FlyAtSpaceObject::FlyAtSpaceObject(const Ent* object, const vector3& offset)
{
    m_position.UseSpaceObject(object);
    m_position.m_Offset = offset;
    m_position.m_OffsetInBodySpace = true;
    // Zero even when the object is a moving ship, unlike the goals OnObject makes.
    m_position.m_velocity = vector3::zero;
    m_position.invalidate();
    m_infinitelyClose = true;
    m_forceBehaviour = FB_Far;
}

IntersectTarget::IntersectTarget(const Ent* chaser, const Ent* target)
{
    m_position.UseInterceptPoint(chaser, target);
    m_infinitelyClose = true;
    m_forceBehaviour = FB_Far;
}

RotateToDirection::RotateToDirection(const vector3& heading, const vector3& position)
{
    m_position.UseVector(position);
    // Side is perpendicular to the heading and the world's up, and the up vector is then built
    // from side and heading. Heading (0, 0.6, 0.8) gives up (0, 0.8, -0.6), which leans back as
    // the nose rises.
    vector3 side = cross(heading, vector3(0.0f, 1.0f, 0.0f));
    // A vertical heading is parallel to the world's up and leaves no side to normalize, so a fixed
    // one is used: heading (0, 1, 0) then gets up (-1, 0, 0). The test is for exactly zero, so a
    // nearly vertical heading still takes the normal way.
    if (side.length() == 0.0f)
        side = vector3(0.0f, 0.0f, 1.0f);
    else
        side.normalize();
    vector3 up = cross(side, heading);
    // A zero heading ends up here, where normalizing would divide by zero.
    if (up.length() == 0.0f)
        up = vector3(0.0f, 0.0f, 1.0f);
    else
        up.normalize();
    m_position.m_orientation.PutVector3InRow(0, side);
    m_position.m_orientation.PutVector3InRow(1, up);
    // The heading is stored at the length the caller gave it, while side and up have unit length.
    m_position.m_orientation.PutVector3InRow(2, heading);
    m_position.invalidate();
    m_matchGoalHeading = true;
}
