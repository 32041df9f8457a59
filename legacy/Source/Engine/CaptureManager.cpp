#include "Source/Engine/CaptureManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {
// The managed ship alone.
constexpr SaveData kCaptureManagerRows[1] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(CaptureManager, m_managedShip), SDF_Determ),
};
}  // namespace

CaptureManager::CaptureManager(Ship* ship) : SaveObject(true), m_managedShip(ship != nullptr ? ship->getEntID() : EntID()) {}

CaptureManager::CaptureManager(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_weapons_prevel
void CaptureManager::update(float) {}

bool CaptureManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kCaptureManagerRows>(data, *this, "CaptureManager", this, type);
}

bool CaptureManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "CaptureManager", this, kCaptureManagerRows); }
