// The target record's saved rows: the object's id, then the three vectors.
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

// Holds the table as a static member so that it can be named as a template argument in save.
struct WeaponTargetInfoSaveAccess {
    static const SaveData rows[4];
};

// A field added to WeaponTargetInfo is not saved until it has a row here, and the array bound must
// grow with it.
constexpr SaveData WeaponTargetInfoSaveAccess::rows[4] = {
    SaveRow::Kind("m_entID", QV_SAVE_OFFSET(WeaponTargetInfo, m_entID), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_localPoint", QV_SAVE_OFFSET(WeaponTargetInfo, m_localPoint), 4, 3, SDF_Determ),
    SaveRow::Plain("m_localNormal", QV_SAVE_OFFSET(WeaponTargetInfo, m_localNormal), 4, 3, SDF_Determ),
    SaveRow::Plain("m_rangeTarget", QV_SAVE_OFFSET(WeaponTargetInfo, m_rangeTarget), 4, 3, SDF_Determ),
};

bool WeaponTargetInfo::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<WeaponTargetInfoSaveAccess::rows>(data, "WeaponTargetInfo", this, type);
}

bool WeaponTargetInfo::restore(SaveGameData* data)
{
    // Uses the same chunk name and rows as save, so the two must change together.
    return data->readChunks("WeaponTargetInfo", this, WeaponTargetInfoSaveAccess::rows);
}
