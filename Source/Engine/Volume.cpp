#include "Source/Engine/Volume.h"

#include <cmath>
#include <span>

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Universe.h"

namespace {

template <class T>
bool SaveKind(T& self, SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows)
{
    return data->saveChunksOf(self, chunk, &self, rows, type) && self.Volume::save(data, type);
}

template <class T>
bool RestoreKind(T& self, SaveGameData* data, const char* chunk, std::span<const SaveData> rows)
{
    return data->readChunksOf(self, chunk, &self, rows) && self.Volume::restore(data);
}

const SaveData kSphereRows[] = {
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(Sphere, m_radius), 4, 1, SDF_Determ),
};
const SaveData kBoxRows[] = {
    SaveRow::Plain("m_x0", QV_SAVE_OFFSET(AxisAlignBox, m_x0), 4, 1, SDF_Determ),
    SaveRow::Plain("m_x1", QV_SAVE_OFFSET(AxisAlignBox, m_x1), 4, 1, SDF_Determ),
    SaveRow::Plain("m_y0", QV_SAVE_OFFSET(AxisAlignBox, m_y0), 4, 1, SDF_Determ),
    SaveRow::Plain("m_y1", QV_SAVE_OFFSET(AxisAlignBox, m_y1), 4, 1, SDF_Determ),
    SaveRow::Plain("m_z0", QV_SAVE_OFFSET(AxisAlignBox, m_z0), 4, 1, SDF_Determ),
    SaveRow::Plain("m_z1", QV_SAVE_OFFSET(AxisAlignBox, m_z1), 4, 1, SDF_Determ),
};
const SaveData kPointRows[] = {
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(QV2_Point, m_radius), 4, 1, SDF_Determ),
};
// Strike-group state, presentation of the moment: full saves only.
const SaveData kNullPointRows[] = {
    SaveRow::Plain("m_orientAction", QV_SAVE_OFFSET(NULLPoint, m_orientAction), 4, 1, SDF_None),
    SaveRow::Plain("m_orientSettle", QV_SAVE_OFFSET(NULLPoint, m_orientSettle), 4, 1, SDF_None),
    SaveRow::Plain("m_velocity", QV_SAVE_OFFSET(NULLPoint, m_velocity), 12, 1, SDF_None),
};

}  // namespace

constexpr SaveData Volume::s_rows[3] = {
    SaveRow::Plain("m_volumeType", QV_SAVE_OFFSET(Volume, m_volumeType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_volName", QV_SAVE_OFFSET(Volume, m_volName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_hyperspaceable", QV_SAVE_OFFSET(Volume, m_hyperspaceable), 1, 1, SDF_Determ),
};

Volume::Volume(const char* name, QV2_VolumeType type, bool saveable)
    : EntUnmoveable(EntType::Volume, "Volume", saveable), m_volumeType(type), m_volName(name != nullptr ? name : "")
{
}

Volume::Volume(SaveGameData* data) : EntUnmoveable(EntType::Volume, data), m_volumeType(QV2_VT_Point) {}

bool Volume::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<Volume::s_rows>(data, *this, "Volume", this, type) && EntUnmoveable::save(data, type);
}

bool Volume::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Volume", this, s_rows) && EntUnmoveable::restore(data);
}

bool Volume::Intersect(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const
{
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

Sphere::Sphere(const char* name, const vector3& centre, float radius, bool saveable)
    : Volume(name, QV2_VT_Sphere, saveable), m_radius(radius)
{
    setPosition(centre);
}

Sphere::Sphere(SaveGameData* data) : Volume(data) {}

bool Sphere::save(SaveGameData* data, SaveType type) { return SaveKind(*this, data, type, "Sphere", kSphereRows); }

bool Sphere::restore(SaveGameData* data) { return RestoreKind(*this, data, "Sphere", kSphereRows); }

bool Sphere::Inside(const vector3& point) const { return (point - m_position).lengthSquared() <= m_radius * m_radius; }

bool Sphere::IntersectSegment(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const
{
    vector3 points[2];
    const bool hit = Collision::FindIntersection(Collision::Segment(a, b - a), Collision::Sphere(m_position, m_radius),
                                                 hitCount, points);
    if (hit && hitPoint != nullptr && hitCount > 0)
        *hitPoint = points[0];
    return hit;
}

// Axis-aligned box --------------------------------------------------------------------------------

AxisAlignBox::AxisAlignBox(const char* name, float a, float b, float c, float d, float e, float f, bool saveable)
    : Volume(name, QV2_VT_AxisAlignBox, saveable)
{
    setExtents(a, b, c, d, e, f);
}

AxisAlignBox::AxisAlignBox(SaveGameData* data) : Volume(data) {}

void AxisAlignBox::setExtents(float a, float b, float c, float d, float e, float f)
{
    m_x0 = a < b ? a : b;
    m_x1 = a < b ? b : a;
    m_y0 = c < d ? c : d;
    m_y1 = c < d ? d : c;
    m_z0 = e < f ? e : f;
    m_z1 = e < f ? f : e;
    setPosition(vector3(m_x0, m_y0, m_z0));
}

bool AxisAlignBox::save(SaveGameData* data, SaveType type) { return SaveKind(*this, data, type, "AxisAlignBox", kBoxRows); }

bool AxisAlignBox::restore(SaveGameData* data) { return RestoreKind(*this, data, "AxisAlignBox", kBoxRows); }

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
    return box.m_x0 < p.x && p.x < box.m_x1 && box.m_y0 < p.y && p.y < box.m_y1 && box.m_z0 < p.z && p.z < box.m_z1;
}

// Point ----------------------------------------------------------------------------------------------

QV2_Point::QV2_Point(const char* name, const vector3& position, bool saveable) : Volume(name, QV2_VT_Point, saveable)
{
    setPosition(position);
}

QV2_Point::QV2_Point(SaveGameData* data) : Volume(data) {}

bool QV2_Point::save(SaveGameData* data, SaveType type) { return SaveKind(*this, data, type, "Point", kPointRows); }

bool QV2_Point::restore(SaveGameData* data) { return RestoreKind(*this, data, "Point", kPointRows); }

bool QV2_Point::Inside(const vector3& p) const
{
    return std::fabs(p.x - m_position.x) <= 0.001f && std::fabs(p.y - m_position.y) <= 0.001f &&
           std::fabs(p.z - m_position.z) <= 0.001f;
}

// Null point -------------------------------------------------------------------------------------------

NULLPoint::NULLPoint() : Volume("", QV2_VT_NULLPoint, true) { setPosition(vector3::zero); }

NULLPoint::NULLPoint(SaveGameData* data) : Volume(data) {}

bool NULLPoint::save(SaveGameData* data, SaveType type) { return SaveKind(*this, data, type, "NULLPoint", kNullPointRows); }

bool NULLPoint::restore(SaveGameData* data) { return RestoreKind(*this, data, "NULLPoint", kNullPointRows); }

void NULLPoint::setAll(const vector3& position, const matrix3& orientation, const vector3& velocity)
{
    m_position = position;
    m_orientation = orientation;
    m_velocity = velocity;
    jumpedPosition();
}
