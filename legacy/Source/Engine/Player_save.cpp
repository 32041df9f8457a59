#include "Source/Engine/Player.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

struct PlayerSaveAccess {
    static const SaveData rows[9];
};

// The plain members and the ship lists; the squadron lists and the managers are saved with the
// legacy squadrons and production. The name and the team colour stay out of deterministic saves.
constexpr SaveData PlayerSaveAccess::rows[9] = {
    SaveRow::Plain("m_resourceUnits", QV_SAVE_OFFSET(Player, m_resourceUnits), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(Player, m_playerIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_raceID", QV_SAVE_OFFSET(Player, m_raceID), 4, 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_ownedShips", QV_SAVE_OFFSET(Player, m_ownedShips), 1, SDF_Determ, true),
    SaveRow::Embedded<Selection>("m_sleepingShips", QV_SAVE_OFFSET(Player, m_sleepingShips), 1, SDF_Determ, true),
    SaveRow::Plain("m_allies", QV_SAVE_OFFSET(Player, m_allies), 2, 1, SDF_Determ),
    SaveRow::Plain("m_sharedVision", QV_SAVE_OFFSET(Player, m_sharedVision), 2, 1, SDF_Determ),
    SaveRow::Plain("m_playerAlive", QV_SAVE_OFFSET(Player, m_playerAlive), 1, 1, SDF_Determ),
    SaveRow::Plain("m_teamColourHandle", QV_SAVE_OFFSET(Player, m_teamColourHandle), 4, 1, SDF_None),
};

bool Player::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<PlayerSaveAccess::rows>(data, "Player", this, type);
}

bool Player::restore(SaveGameData* data) { return data->readChunks("Player", this, PlayerSaveAccess::rows); }
