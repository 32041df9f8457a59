// The geometry both editions' collision responses share (CollisionCallback_geometry.cpp): the
// nearest point of a model's box and the box's normal there, the swerve of two small ships flying
// at each other, and a direction made unit length.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"

class matrix3;
class vector3;

// The point of the box nearest to p and the outward normal there (p inside: its nearest face);
// box and p in the box's own frame.
void GetClosestPointOnOBB(const Collision::OBB& box, const vector3& p, vector3& closest, vector3& normal);
// The world normal of a body's box (in the body's frame at origin) at the point nearest to a
// world position; closest gets that point in the body's frame.
vector3 GetBodyBoxNormal(const matrix3& frame, const vector3& origin, const Collision::OBB& box, const vector3& position,
                         vector3& closest);
// Two ships at pa and pb flying va and vb at each other swerve past: each keeps its speed and turns
// away from the other's position by glancing (a zero sum of heading and swerve flies up the z axis).
void GlancePast(const vector3& pa, const vector3& va, const vector3& pb, const vector3& vb, float glancing, vector3& newA,
                vector3& newB);
// v made unit length; fallback for a zero v.
vector3 NormalisedOr(const vector3& v, const vector3& fallback);
