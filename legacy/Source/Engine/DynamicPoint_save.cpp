// A target point's saved record in the legacy container, whose object handles are written through
// their rows' operations.
#include "Source/Engine/DynamicPoint.h"

#include <utility>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

struct DynamicPointSaveAccess {
    static const SaveData rows[10];

    // A point on an object that the save does not hold (gone, or a zombie the next tick deletes)
    // can serve only its last answers from now on, which a loaded game would not have: it is
    // written as a fixed point at them (its own orientation is its answer either way).
    static bool ServesLastAnswers(const DynamicPoint& point)
    {
        if (point.m_Type != DynamicPoint::SpaceObject && point.m_Type != DynamicPoint::Intercept)
            return false;
        const Ent* object = point.m_EntID.getEntPtr();
        return object == nullptr || !object->isSaveable();
    }

    static bool SaveAsFixed(DynamicPoint& point, SaveGameData* data, SaveType type)
    {
        vector3 position = point.m_cachedPosition;
        vector3 velocity = point.m_cachedVelocity;
        EntID object;
        EntID tracked;
        int32_t kind = DynamicPoint::Fixed;
        // Swapped in for the record, and back again: the game goes on with the point as it was.
        const auto swap = [&] {
            std::swap(point.m_Position, position);
            std::swap(point.m_velocity, velocity);
            std::swap(point.m_EntID, object);
            std::swap(point.m_EntIDForTracking, tracked);
            std::swap(point.m_Type, kind);
        };
        swap();
        const bool saved = SaveTable::save<rows>(data, "DynamicPoint", &point, type);
        swap();
        return saved;
    }
};

constexpr SaveData DynamicPointSaveAccess::rows[10] = {
    SaveRow::Plain("m_Position", QV_SAVE_OFFSET(DynamicPoint, m_Position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_Offset", QV_SAVE_OFFSET(DynamicPoint, m_Offset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_orientation", QV_SAVE_OFFSET(DynamicPoint, m_orientation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_velocity", QV_SAVE_OFFSET(DynamicPoint, m_velocity), 4, 3, SDF_Determ),
    EntIDSaveRow::Row("m_EntID", QV_SAVE_OFFSET(DynamicPoint, m_EntID), SDF_Determ),
    EntIDSaveRow::Row("m_EntIDForTracking", QV_SAVE_OFFSET(DynamicPoint, m_EntIDForTracking), SDF_Determ),
    SaveRow::Plain("m_squadronID", QV_SAVE_OFFSET(DynamicPoint, m_squadronID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Type", QV_SAVE_OFFSET(DynamicPoint, m_Type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_forceZeroVelocity", QV_SAVE_OFFSET(DynamicPoint, m_forceZeroVelocity), 1, 1, SDF_Determ),
    SaveRow::Plain("m_OffsetInBodySpace", QV_SAVE_OFFSET(DynamicPoint, m_OffsetInBodySpace), 1, 1, SDF_Determ),
};

bool DynamicPoint::save(SaveGameData* data, SaveType type)
{
    if (DynamicPointSaveAccess::ServesLastAnswers(*this))
        return DynamicPointSaveAccess::SaveAsFixed(*this, data, type);
    return SaveTable::save<DynamicPointSaveAccess::rows>(data, "DynamicPoint", this, type);
}

bool DynamicPoint::restore(SaveGameData* data)
{
    invalidate();
    return data->readChunks("DynamicPoint", this, DynamicPointSaveAccess::rows);
}
