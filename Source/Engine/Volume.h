// Script volumes: named regions of space that level files and mission scripts create and test
// points and segments against (sphere, axis-aligned box, point; the null point, which is no
// region, is in NULLPoint.h). The types and the tests' declarations are in VolumeType.h.
//
// Every volume is an object of kind Volume with the static name "Volume" (one shared record); its
// own name is m_volName. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntUnmoveable.h"
#include "Source/Engine/VolumeType.h"

struct SaveData;

class Volume : public EntUnmoveable {
public:
    Volume(const char* name, QV2_VolumeType type, bool saveable);
    explicit Volume(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Volume"; }
    QV2_VolumeType getVolumeType() const { return m_volumeType; }
    const std::string& getVolName() const { return m_volName; }

    QV_VOLUME_BASE_MEMBERS

    QV2_VolumeType m_volumeType;
    std::string m_volName;
    bool m_hyperspaceable = true;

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

    float m_radius = 0.0f;

    QV_VOLUME_KIND_MEMBERS
};

class AxisAlignBox : public Volume {
public:
    // Each pair in either order; the position becomes the minimum corner.
    AxisAlignBox(const char* name, float a, float b, float c, float d, float e, float f, bool saveable);
    explicit AxisAlignBox(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AxisAlignBox"; }
    void setExtents(float a, float b, float c, float d, float e, float f);

    float m_x0 = 0.0f, m_x1 = 0.0f, m_y0 = 0.0f, m_y1 = 0.0f, m_z0 = 0.0f, m_z1 = 0.0f;

    QV_VOLUME_KIND_MEMBERS
};

class QV2_Point : public Volume {
public:
    QV2_Point(const char* name, const vector3& position, bool saveable);
    explicit QV2_Point(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Point"; }

    float m_radius = 0.0f;

    QV_VOLUME_KIND_MEMBERS
};

// Strictly inside the box on all three axes.
bool volPointAABoxIntersection(const vector3& point, const AxisAlignBox& box);
