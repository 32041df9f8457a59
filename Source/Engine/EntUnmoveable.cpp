/*
 * Keeps a fixed object's transform, saves it as a chunk of its own ahead of Ent's, and serves its
 * quaternion from a per-frame cache. The setters write the transform and then report a jump; they
 * leave the cache alone, which getCoordSysQuat refreshes when the universe's frame count has moved
 * on.
 */
#include "Source/Engine/EntUnmoveable.h"

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Universe.h"

// Sizes are in bytes and must follow the members. The cache and its frame are saved as well, so a
// restored object gives the same quaternion as before.
constexpr SaveData EntUnmoveable::s_rows[4] = {
    SaveRow::Plain("m_position", QV_SAVE_OFFSET(EntUnmoveable, m_position), 12, 1, SDF_Determ),
    SaveRow::Plain("m_orientation", QV_SAVE_OFFSET(EntUnmoveable, m_orientation), 36, 1, SDF_Determ),
    SaveRow::Plain("m_cachedQuat", QV_SAVE_OFFSET(EntUnmoveable, m_cachedQuat), 16, 1, SDF_Determ),
    SaveRow::Plain("m_lastFrame", QV_SAVE_OFFSET(EntUnmoveable, m_lastFrame), 4, 1, SDF_Determ),
};

EntUnmoveable::EntUnmoveable(EntType type, const char* name, bool saveable) : Ent(type, name, saveable) {}

EntUnmoveable::EntUnmoveable(EntType type, SaveGameData* data) : Ent(type, data) {}

bool EntUnmoveable::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<EntUnmoveable::s_rows>(data, *this, "EntUnmoveable", this, type) && Ent::save(data, type);
}

bool EntUnmoveable::restore(SaveGameData* data)
{
    // Reads in the order save writes: this chunk, then Ent's.
    return data->readChunksOf(*this, "EntUnmoveable", this, s_rows) && Ent::restore(data);
}

quat EntUnmoveable::getCoordSysQuat() const
{
    // With no universe there is no frame to compare, so the cache is bypassed.
    if (universe == nullptr)
        return physQuatFromCoordSys(m_orientation);
    if (universe->m_frameCount != m_lastFrame) {
        m_cachedQuat = physQuatFromCoordSys(m_orientation);
        m_lastFrame = universe->m_frameCount;
    }
    return m_cachedQuat;
}

void EntUnmoveable::setPosition(const vector3& position)
{
    m_position = position;
    jumpedPosition();
}

void EntUnmoveable::setCoordSys(const matrix3& orientation)
{
    m_orientation = orientation;
    jumpedPosition();
}

void EntUnmoveable::setCoordSys(const quat& orientation)
{
    m_orientation = physCoordSysFromQuat(orientation);
    jumpedPosition();
}

void EntUnmoveable::setTransform(const vector3& position, const matrix3& orientation)
{
    m_position = position;
    m_orientation = orientation;
    jumpedPosition();
}
