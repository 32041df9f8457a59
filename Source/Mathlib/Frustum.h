// The visible volume of a camera: an apex and five planes whose normals point outwards (no far
// plane). In camera space x runs right, y up and z forward along the view.
#pragma once

#include "Source/Mathlib/Plane3.h"
#include "Source/Mathlib/vector3.h"

class matrix4;

class Frustum {
public:
    enum PlaneIndex { Top = 0, Left = 1, Bottom = 2, Right = 3, Near = 4, NumPlanes = 5 };

    vector3 eye;
    Plane3 planes[NumPlanes];

    // Built from the tangents of the half-angles on each side (a point on the right edge has
    // x = right * z) and the near distance; the eye is the origin.
    void setFromFOVs(float nearDist, float left, float right, float top, float bottom);
    // Built from the columns of a projection matrix; the eye is the origin.
    void setFromMatrix(matrix4 m);
    // Built from the vertical field of view (radians) and the aspect ratio alone: four side planes
    // and a plane through the eye facing backwards, all through the origin (the legacy camera's
    // frustum; the clip distances are taken and not used).
    void setPerspective(float fovY, float aspect, float nearClip, float farClip);
    // Moves a camera-space frustum into world space; every plane then passes through the eye.
    void transform(const vector3& forward, const vector3& up, const vector3& right, const vector3& eyePos);

    bool insideFrustum(const vector3& p) const;
    // False only when the sphere lies wholly outside some plane.
    bool isSphereInside(const vector3& centre, float radius) const;
    // 0 outside, 1 wholly inside, 2 crossing (touching a plane counts as crossing).
    int AABBIntersection(const vector3& min, const vector3& max) const;
};
