// A sphere grown one point at a time around a set of points (the sky's star lists keep one over
// their stars, by which the sky culls them). A point outside moves the centre towards it and widens
// the radius just enough to hold both the old sphere and the point: one pass, not the smallest
// sphere. A reset sphere is empty (radius below 0); its first point gives a sphere of radius 0.
#pragma once

#include "Source/Mathlib/vector3.h"

struct BoundingSphere {
    vector3 centre;
    float radius = -1.0f;

    void Reset()
    {
        centre = vector3();
        radius = -1.0f;
    }
    bool isEmpty() const { return radius < 0.0f; }
    void BuildAdd(const vector3& point);
};
