// The least legacy live path's record and its restoring construction.
#include "Source/Engine/DockPath.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

struct DockPathSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_reserved", QV_SAVE_OFFSET(DockPath, m_reserved), 1, 1, SDF_Determ),
        SaveRow::Pointer<Ship>("m_owner", QV_SAVE_OFFSET(DockPath, m_owner), 1, SDF_Determ),
        EntIDSaveRow::Row("m_lastUser", QV_SAVE_OFFSET(DockPath, m_lastUser), SDF_Determ),
    };
};

bool DockPath::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DockPathSaveRows::rows>(data, "DockPath", this, type);
}

bool DockPath::restore(SaveGameData* data) { return data->readChunks("DockPath", this, DockPathSaveRows::rows); }

namespace {
SaveObject* RestoredDockPath(SaveGameData* data) { return new DockPath(data); }
const bool kDockPathRegistered = [] {
    SaveGameObjectRegistry::registerClass("DockPath", &RestoredDockPath);
    return true;
}();
}  // namespace
