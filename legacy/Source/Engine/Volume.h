// The legacy script volumes: a point, a sphere and an axis-aligned box that level files and mission
// scripts test points and segments against. The legacy base answers for every kind by the volume
// type it holds; the kinds only keep their extents and save them.
//
// Every volume is an object of kind Volume with the static name "Volume"; its own name is
// m_volName. Their chunks and making are both editions' (Volume_save.cpp). Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntUnmoveable.h"

struct SaveData;

enum QV2_VolumeType : int32_t {
    QV2_VT_Point = 0,
    QV2_VT_Sphere = 1,
    QV2_VT_AxisAlignBox = 2,
};

class Volume : public EntUnmoveable {
public:
    Volume(const char* name, QV2_VolumeType type, bool saveable);
    explicit Volume(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Volume"; }

    // By the volume's type. A type that is none of the three (or that the object's kind does not
    // hold: a damaged save) is reported ("Inside: Unkown VolumeType") and contains nothing.
    bool Inside(const vector3& point) const;
    // When a is inside: one hit at a. Otherwise the kind's segment test from a to b; the unknown
    // type is reported ("Intersect: Unkown VolumeType") and hit by nothing.
    bool Intersect(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const;
    QV2_VolumeType getVolumeType() const { return m_volumeType; }
    const std::string& getVolName() const { return m_volName; }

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
};

class QV2_Point : public Volume {
public:
    QV2_Point(const char* name, const vector3& position, bool saveable);
    explicit QV2_Point(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Point"; }

    float m_radius = 0.0f;
};
