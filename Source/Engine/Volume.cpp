/*
 * Answers whether a point or a segment touches a script volume, keeps the hyperspace inhibitors in
 * step with a volume's flag, and moves and saves the null point. A segment query enters through
 * the base's Intersect, which asks the kind's Inside about the start and turns to the kind's
 * IntersectSegment only when the start lies outside. The null point's save and restore handle its
 * own rows first and then the base's, in the same order both ways.
 */
#include "Source/Engine/Volume.h"

#include <cmath>
#include <span>

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Universe.h"

namespace {

// Strike-group state, presentation of the moment: full saves only.
const SaveData kNullPointRows[] = {
    SaveRow::Plain("m_orientAction", QV_SAVE_OFFSET(NULLPoint, m_orientAction), 4, 1, SDF_None),
    SaveRow::Plain("m_orientSettle", QV_SAVE_OFFSET(NULLPoint, m_orientSettle), 4, 1, SDF_None),
    SaveRow::Plain("m_velocity", QV_SAVE_OFFSET(NULLPoint, m_velocity), 12, 1, SDF_None),
};

}  // namespace

bool Volume::Intersect(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const
{
    // A start inside ends the query at once, so the hit is the start itself and not the exit
    // point: in a sphere of radius 5 at the origin, a segment from (1,0,0) to (10,0,0) reports
    // (1,0,0).
    if (Inside(a)) {
        hitCount = 1;
        if (hitPoint != nullptr)
            *hitPoint = a;
        return true;
    }
    return IntersectSegment(a, b, hitCount, hitPoint);
}

void Volume::setHyperspaceable(bool hyperspaceable)
{
    // Acting only on a change keeps additions and removals paired: setting false twice adds the
    // inhibitor once.
    if (hyperspaceable == m_hyperspaceable)
        return;
    if (universe != nullptr) {
        if (hyperspaceable)
            universe->getHyperspaceManager().addInhibitor(getEntID());
        else
            universe->getHyperspaceManager().removeInhibitor(getEntID());
    }
    m_hyperspaceable = hyperspaceable;
}

// Sphere -----------------------------------------------------------------------------------------

// The surface counts as inside.
bool Sphere::Inside(const vector3& point) const { return (point - m_position).lengthSquared() <= m_radius * m_radius; }

bool Sphere::IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const
{
    // A line meets a sphere at most twice, hence room for two points. On a miss the caller's
    // hitPoint keeps its old value.
    vector3 points[2];
    const bool hit = Collision::FindIntersection(Collision::Segment(a, b - a), Collision::Sphere(m_position, m_radius),
                                                 hitCount, points);
    if (hit && hitPoint != nullptr && hitCount > 0)
        *hitPoint = points[0];
    return hit;
}

// Axis-aligned box --------------------------------------------------------------------------------

// Strictly inside: no point of a face.
bool AxisAlignBox::Inside(const vector3& point) const { return volPointAABoxIntersection(point, *this); }

bool AxisAlignBox::IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const
{
    vector3 points[2];
    const Collision::OBB box(vector3(m_x0, m_y0, m_z0), vector3(m_x1, m_y1, m_z1));
    const bool hit = Collision::FindIntersection(Collision::Segment(a, b - a), box, hitCount, points);
    if (hit && hitPoint != nullptr && hitCount > 0)
        *hitPoint = points[0];
    return hit;
}

bool volPointAABoxIntersection(const vector3& p, const AxisAlignBox& box)
{
    // A box with no thickness on one axis contains nothing, since no value lies strictly between
    // equal bounds.
    return box.m_x0 < p.x && p.x < box.m_x1 && box.m_y0 < p.y && p.y < box.m_y1 && box.m_z0 < p.z && p.z < box.m_z1;
}

// Point ----------------------------------------------------------------------------------------------

// Every coordinate within 0.001 of the position.
bool QV2_Point::Inside(const vector3& p) const
{
    // Each axis is tested alone, so the region is a small cube; m_radius plays no part.
    return std::fabs(p.x - m_position.x) <= 0.001f && std::fabs(p.y - m_position.y) <= 0.001f &&
           std::fabs(p.z - m_position.z) <= 0.001f;
}

// A point has no extent for a segment to cross.
bool QV2_Point::IntersectSegment(const vector3&, const vector3&, int& hitCount, vector3*) const
{
    hitCount = 0;
    return false;
}

// Null point -------------------------------------------------------------------------------------------

NULLPoint::NULLPoint() : Volume("", QV2_VT_NULLPoint, true) { setPosition(vector3::zero); }

NULLPoint::NULLPoint(SaveGameData* data) : Volume(data) {}

bool NULLPoint::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "NULLPoint", this, kNullPointRows, type) && Volume::save(data, type);
}

bool NULLPoint::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "NULLPoint", this, kNullPointRows) && Volume::restore(data);
}

void NULLPoint::setAll(const vector3& position, const matrix3& orientation, const vector3& velocity)
{
    // All three are in place before jumpedPosition runs, so it never meets a new position with an
    // old orientation or velocity.
    m_position = position;
    m_orientation = orientation;
    m_velocity = velocity;
    jumpedPosition();
}
