// The legacy volumes' three types. Their base answers the tests for every kind by the type the
// volume holds, so the kinds (Volume.h) only keep their extents and save them; no volume stops
// hyperspace jumps.
#pragma once

#include <cstdint>

enum QV2_VolumeType : int32_t {
    QV2_VT_Point = 0,
    QV2_VT_Sphere = 1,
    QV2_VT_AxisAlignBox = 2,
};

// In the base's public part. Inside goes by the volume's type: a type that is none of the three
// (or that the object's kind does not hold: a damaged save) is reported ("Inside: Unkown
// VolumeType") and contains nothing. Intersect: when a is inside, one hit at a; otherwise the
// type's segment test from a to b, the unknown type reported ("Intersect: Unkown VolumeType") and
// hit by nothing.
#define QV_VOLUME_BASE_MEMBERS               \
    bool Inside(const vector3& point) const; \
    bool Intersect(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const;

#define QV_VOLUME_KIND_MEMBERS
