// The script volumes' types, and what the volume base and its region kinds (Volume.h) declare
// beyond their extents and saving: the base leaves the point and segment tests to each kind,
// which answers them itself, and a volume can stop hyperspace jumps.
#pragma once

#include <cstdint>

enum QV2_VolumeType : int32_t {
    QV2_VT_Point = 0,
    QV2_VT_Sphere = 1,
    QV2_VT_AxisAlignBox = 2,
    QV2_VT_Any = 3,  // for searches by name
    QV2_VT_NULLPoint = 4,
};

// In the base's public part. Intersect: when a is inside, one hit at a; otherwise the kind's
// segment test from a to b, which is not called when a is inside. setHyperspaceable registers the
// volume as a hyperspace inhibitor (false) or takes it out (true); nothing when the flag does not
// change. A new volume starts true and registered nowhere.
#define QV_VOLUME_BASE_MEMBERS                                                                                  \
    virtual bool Inside(const vector3& point) const = 0;                                                        \
    bool Intersect(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const;                 \
    void setHyperspaceable(bool hyperspaceable);                                                                \
    bool isHyperspaceable() const { return m_hyperspaceable; }                                                  \
                                                                                                                \
protected:                                                                                                      \
    virtual bool IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const = 0; \
                                                                                                                \
public:

// Closes a region kind's declaration with the two tests it answers itself.
#define QV_VOLUME_KIND_MEMBERS                                                                                  \
public:                                                                                                         \
    bool Inside(const vector3& point) const override;                                                           \
                                                                                                                \
protected:                                                                                                      \
    bool IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const override;
