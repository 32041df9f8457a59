// The target record's saved rows in this edition's container: the object's id through the handle
// row, then the three vectors whole.
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

struct WeaponTargetInfoSaveAccess {
    static constexpr SaveData rows[4] = {
        EntIDSaveRow::Row("m_entID", QV_SAVE_OFFSET(WeaponTargetInfo, m_entID), SDF_Determ),
        SaveRow::Plain("m_localPoint", QV_SAVE_OFFSET(WeaponTargetInfo, m_localPoint), 12, 1, SDF_Determ),
        SaveRow::Plain("m_localNormal", QV_SAVE_OFFSET(WeaponTargetInfo, m_localNormal), 12, 1, SDF_Determ),
        SaveRow::Plain("m_rangeTarget", QV_SAVE_OFFSET(WeaponTargetInfo, m_rangeTarget), 12, 1, SDF_Determ),
    };
};

bool WeaponTargetInfo::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<WeaponTargetInfoSaveAccess::rows>(data, "WeaponTargetInfo", this, type);
}

bool WeaponTargetInfo::restore(SaveGameData* data)
{
    return data->readChunks("WeaponTargetInfo", this, WeaponTargetInfoSaveAccess::rows);
}
