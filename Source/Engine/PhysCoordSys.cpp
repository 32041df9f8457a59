/*
 * Builds orthonormal axes by cross products, with a fixed fallback where a product vanishes.
 */
#include "Source/Engine/PhysCoordSys.h"

namespace {

// Normalised; a zero vector becomes (0, 0, 1).
vector3 UnitOrForward(vector3 v)
{
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    v.normalize();
    return v;
}

}  // namespace

void physCreateCoordSysFromHeading(matrix3& m, const vector3& heading)
{
    const vector3 h = UnitOrForward(heading);
    // Heading (0, 1, 0) would cancel against world up; the tilted guess yields right (-1, 0, 0),
    // up (0, 0, 1).
    const vector3 guess = h == vector3(0.0f, 1.0f, 0.0f) ? vector3(0.0f, 0.9928768f, 0.11914522f)
                                                         : vector3(0.0f, 1.0f, 0.0f);
    // Straight down the product is zero, so right falls back to (0, 0, 1) and up becomes (-1, 0,
    // 0).
    const vector3 right = UnitOrForward(cross(guess, h));
    const vector3 up = UnitOrForward(cross(h, right));
    m.PutVector3InRow(0, right);
    m.PutVector3InRow(1, up);
    m.PutVector3InRow(2, h);
}

void physCreateCoordSysFromHeadingAndUp(matrix3& m, const vector3& heading, const vector3& up)
{
    // Only right is normalised: the rows are orthonormal only if up and heading arrive
    // perpendicular and of unit length.
    m.PutVector3InRow(0, UnitOrForward(cross(up, heading)));
    m.PutVector3InRow(1, up);
    m.PutVector3InRow(2, heading);
}
