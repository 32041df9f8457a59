// A target point's saved record.
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

struct DynamicPointSaveAccess {
    static const SaveData rows[10];
};

// The rows hold the same ten members that copyFrom copies and compare tests, so a new saved member
// has to be added in all three. The cached answers and their frame stamps have no row. Sizes are
// element width times count: 4 by 9 covers the 36 bytes of the matrix.
constexpr SaveData DynamicPointSaveAccess::rows[10] = {
    SaveRow::Plain("m_Position", QV_SAVE_OFFSET(DynamicPoint, m_Position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_Offset", QV_SAVE_OFFSET(DynamicPoint, m_Offset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_orientation", QV_SAVE_OFFSET(DynamicPoint, m_orientation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_velocity", QV_SAVE_OFFSET(DynamicPoint, m_velocity), 4, 3, SDF_Determ),
    SaveRow::Kind("m_EntID", QV_SAVE_OFFSET(DynamicPoint, m_EntID), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_EntIDForTracking", QV_SAVE_OFFSET(DynamicPoint, m_EntIDForTracking), SDT_EntID, 1, 4,
                  SDF_Determ),
    SaveRow::Plain("m_squadronID", QV_SAVE_OFFSET(DynamicPoint, m_squadronID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Type", QV_SAVE_OFFSET(DynamicPoint, m_Type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_forceZeroVelocity", QV_SAVE_OFFSET(DynamicPoint, m_forceZeroVelocity), 1, 1, SDF_Determ),
    SaveRow::Plain("m_OffsetInBodySpace", QV_SAVE_OFFSET(DynamicPoint, m_OffsetInBodySpace), 1, 1, SDF_Determ),
};

bool DynamicPoint::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DynamicPointSaveAccess::rows>(data, "DynamicPoint", this, type);
}

bool DynamicPoint::restore(SaveGameData* data)
{
    // Stamps of -1 match no frame, so the first query after the load computes from the restored
    // members even if the frame number is unchanged. Doing it before the read covers a failed read
    // too.
    invalidate();
    return data->readChunks("DynamicPoint", this, DynamicPointSaveAccess::rows);
}
