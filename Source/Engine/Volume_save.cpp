// The script volumes' chunks and their making: the base's type, name and hyperspace switch, each
// kind's extents. Both editions'.
#include "Source/Engine/Volume.h"

#include <span>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// Writes the kind's own chunk, then the base's. The call names Volume::save outright because a
// plain save would dispatch back to the kind's override and recurse without end. If the first
// chunk fails, the base's is not written.
template <class T>
bool SaveKind(T& self, SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows)
{
    return data->saveChunksOf(self, chunk, &self, rows, type) && self.Volume::save(data, type);
}

// Reads in the order SaveKind writes; change one and the other must follow.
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

}  // namespace

// The name has a string row of its own because the bytes of a std::string hold a pointer, which
// means nothing once loaded again. The type and the flag are plain bytes, four and one.
constexpr SaveData Volume::s_rows[3] = {
    SaveRow::Plain("m_volumeType", QV_SAVE_OFFSET(Volume, m_volumeType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_volName", QV_SAVE_OFFSET(Volume, m_volName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_hyperspaceable", QV_SAVE_OFFSET(Volume, m_hyperspaceable), 1, 1, SDF_Determ),
};

// A null name becomes an empty one, as a std::string cannot be built from a null pointer.
Volume::Volume(const char* name, QV2_VolumeType type, bool saveable)
    : EntUnmoveable(EntType::Volume, "Volume", saveable), m_volumeType(type), m_volName(name != nullptr ? name : "")
{
}

// The type set here holds only until restore reads m_volumeType, so do not branch on it before
// then.
Volume::Volume(SaveGameData* data) : EntUnmoveable(EntType::Volume, data), m_volumeType(QV2_VT_Point) {}

bool Volume::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<Volume::s_rows>(data, *this, "Volume", this, type) && EntUnmoveable::save(data, type);
}

bool Volume::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Volume", this, s_rows) && EntUnmoveable::restore(data);
}

// Sphere -----------------------------------------------------------------------------------------

Sphere::Sphere(const char* name, const vector3& centre, float radius, bool saveable)
    : Volume(name, QV2_VT_Sphere, saveable), m_radius(radius)
{
    setPosition(centre);
}

// The radius stays 0 until restore reads it.
Sphere::Sphere(SaveGameData* data) : Volume(data) {}

bool Sphere::save(SaveGameData* data, SaveType type) { return SaveKind(*this, data, type, "Sphere", kSphereRows); }

bool Sphere::restore(SaveGameData* data) { return RestoreKind(*this, data, "Sphere", kSphereRows); }

// Axis-aligned box --------------------------------------------------------------------------------

AxisAlignBox::AxisAlignBox(const char* name, float a, float b, float c, float d, float e, float f, bool saveable)
    : Volume(name, QV2_VT_AxisAlignBox, saveable)
{
    setExtents(a, b, c, d, e, f);
}

AxisAlignBox::AxisAlignBox(SaveGameData* data) : Volume(data) {}

void AxisAlignBox::setExtents(float a, float b, float c, float d, float e, float f)
{
    // Sorts each pair, so 5 and -3 give m_x0 = -3 and m_x1 = 5. The inside test relies on this
    // order: with the bounds swapped no point could pass it.
    m_x0 = a < b ? a : b;
    m_x1 = a < b ? b : a;
    m_y0 = c < d ? c : d;
    m_y1 = c < d ? d : c;
    m_z0 = e < f ? e : f;
    m_z1 = e < f ? f : e;
    // The box's tests read the extents and not the position, so a change of size or place must go
    // through here to keep the two in agreement.
    setPosition(vector3(m_x0, m_y0, m_z0));
}

bool AxisAlignBox::save(SaveGameData* data, SaveType type) { return SaveKind(*this, data, type, "AxisAlignBox", kBoxRows); }

bool AxisAlignBox::restore(SaveGameData* data) { return RestoreKind(*this, data, "AxisAlignBox", kBoxRows); }

// Point ----------------------------------------------------------------------------------------------

QV2_Point::QV2_Point(const char* name, const vector3& position, bool saveable) : Volume(name, QV2_VT_Point, saveable)
{
    setPosition(position);
}

QV2_Point::QV2_Point(SaveGameData* data) : Volume(data) {}

// The chunk is named "Point", like saveToken, not after the class; save and restore must use the
// same name.
bool QV2_Point::save(SaveGameData* data, SaveType type) { return SaveKind(*this, data, type, "Point", kPointRows); }

bool QV2_Point::restore(SaveGameData* data) { return RestoreKind(*this, data, "Point", kPointRows); }
