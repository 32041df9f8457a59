// Script volumes: named regions of space that level files and mission scripts create and test
// points and segments against (sphere, axis-aligned box, point, null point). A volume also marks
// where hyperspace jumps are stopped while it is registered with the hyperspace manager.
//
// Every volume is an object of kind Volume with the static name "Volume" (one shared record); its
// own name is m_volName. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntUnmoveable.h"

struct SaveData;

enum QV2_VolumeType : int32_t {
    QV2_VT_Point = 0,
    QV2_VT_Sphere = 1,
    QV2_VT_AxisAlignBox = 2,
    QV2_VT_Any = 3,  // for searches by name
    QV2_VT_NULLPoint = 4,
};

class Volume : public EntUnmoveable {
public:
    Volume(const char* name, QV2_VolumeType type, bool saveable);
    explicit Volume(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Volume"; }

    virtual bool Inside(const vector3& point) const = 0;
    // When a is inside: one hit at a. Otherwise the kind's segment test from a to b.
    bool Intersect(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const;
    // Registers the volume as a hyperspace inhibitor (false) or takes it out (true); nothing when
    // the flag does not change. A new volume starts true and registered nowhere.
    void setHyperspaceable(bool hyperspaceable);
    bool isHyperspaceable() const { return m_hyperspaceable; }
    QV2_VolumeType getVolumeType() const { return m_volumeType; }
    const std::string& getVolName() const { return m_volName; }

    QV2_VolumeType m_volumeType;
    std::string m_volName;
    bool m_hyperspaceable = true;

protected:
    // The kind's own segment test (not called when a is inside).
    virtual bool IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const = 0;

private:
    static const SaveData s_rows[3];
};

class Sphere : public Volume {
public:
    Sphere(const char* name, const vector3& centre, float radius, bool saveable);
    explicit Sphere(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Sphere"; }
    // The surface counts as inside.
    bool Inside(const vector3& point) const override;

    float m_radius = 0.0f;

protected:
    bool IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const override;
};

class AxisAlignBox : public Volume {
public:
    // Each pair in either order; the position becomes the minimum corner.
    AxisAlignBox(const char* name, float a, float b, float c, float d, float e, float f, bool saveable);
    explicit AxisAlignBox(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AxisAlignBox"; }
    // Strictly inside: no point of a face.
    bool Inside(const vector3& point) const override;
    void setExtents(float a, float b, float c, float d, float e, float f);

    float m_x0 = 0.0f, m_x1 = 0.0f, m_y0 = 0.0f, m_y1 = 0.0f, m_z0 = 0.0f, m_z1 = 0.0f;

protected:
    bool IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const override;
};

class QV2_Point : public Volume {
public:
    QV2_Point(const char* name, const vector3& position, bool saveable);
    explicit QV2_Point(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Point"; }
    // Every coordinate within 0.001 of the position.
    bool Inside(const vector3& point) const override;

    float m_radius = 0.0f;

protected:
    bool IntersectSegment(const vector3&, const vector3&, int& hitCount, vector3*) const override
    {
        hitCount = 0;
        return false;
    }
};

// A substitute target of strike groups: a transform and a velocity; contains nothing.
class NULLPoint : public Volume {
public:
    NULLPoint();
    explicit NULLPoint(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "NULLPoint"; }
    bool Inside(const vector3&) const override { return false; }
    bool hasOrientAction() const override { return true; }
    float getOrientSettle() const override { return m_orientSettle; }
    vector3 getVelocity() const override { return m_velocity; }
    void setVelocity(const vector3& velocity) override { m_velocity = velocity; }
    void setAll(const vector3& position, const matrix3& orientation, const vector3& velocity);

    int32_t m_orientAction = -1;
    float m_orientSettle = 0.0f;
    vector3 m_velocity;

protected:
    bool IntersectSegment(const vector3&, const vector3&, int&, vector3*) const override { return false; }
};

// Strictly inside the box on all three axes.
bool volPointAABoxIntersection(const vector3& point, const AxisAlignBox& box);
