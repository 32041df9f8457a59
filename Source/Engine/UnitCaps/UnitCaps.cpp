#include "Source/Engine/UnitCaps/UnitCaps.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"

struct UnitCapsSaveAccess {
    static const SaveData rows[1];
};

const SaveData UnitCapsSaveAccess::rows[1] = {
    SaveRow::Plain("m_playerCount", QV_SAVE_OFFSET(UnitCaps, m_playerCount), 4, 1, SDF_Determ),
};

// stand-in: qv_players
bool UnitCaps::LoadUnitCap(const char* fileName)
{
    StandIn::record("UnitCaps::LoadUnitCap");
    m_loaded = fileName;
    return true;
}

bool UnitCaps::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("UnitCaps", this, UnitCapsSaveAccess::rows, type);
}

bool UnitCaps::restore(SaveGameData* data) { return data->readChunks("UnitCaps", this, UnitCapsSaveAccess::rows); }
