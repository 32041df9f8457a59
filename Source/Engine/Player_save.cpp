/*
 * Writes and reads a player as one "Player" chunk, with a single row table serving both
 * directions. Plain rows hold the numbers and flags, embedded rows the lists and the two managers,
 * and the name has a wide-string row of its own. The harvest bonus and the observers have no row:
 * postRestore derives the first from the game's slot, and a player built for a restore starts with
 * no observers until they add themselves.
 */
#include "Source/Engine/Player.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

// A friend of Player, so rows may also name private members. The count stands both here and in the
// definition, and the two must change together when a member is added. A plain row's size has to
// equal the width of its field, such as 2 for the uint16_t m_allies and 1 for the bool
// m_playerAlive.
struct PlayerSaveAccess {
    static const SaveData rows[21];
};

// The 21 members in their order; the name, the team colour and the slot flags are presentation
// and stay out of deterministic saves.
constexpr SaveData PlayerSaveAccess::rows[21] = {
    SaveRow::Plain("m_resourceUnits", QV_SAVE_OFFSET(Player, m_resourceUnits), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(Player, m_playerIndex), 4, 1, SDF_Determ),
    SaveRow::Embedded<SquadronList>("m_ownedSquadrons", QV_SAVE_OFFSET(Player, m_ownedSquadrons), 1, SDF_Determ, true),
    SaveRow::Embedded<SquadronList>("m_sleepingSquadrons", QV_SAVE_OFFSET(Player, m_sleepingSquadrons), 1, SDF_Determ,
                                    true),
    SaveRow::Embedded<SquadronList>("m_buildQueueSquadrons", QV_SAVE_OFFSET(Player, m_buildQueueSquadrons), 1,
                                    SDF_Determ, true),
    SaveRow::Embedded<Selection>("m_ownedShips", QV_SAVE_OFFSET(Player, m_ownedShips), 1, SDF_Determ, true),
    SaveRow::Embedded<Selection>("m_sleepingShips", QV_SAVE_OFFSET(Player, m_sleepingShips), 1, SDF_Determ, true),
    SaveRow::Plain("m_connectionStatus", QV_SAVE_OFFSET(Player, m_connectionStatus), 4, 1, SDF_Determ),
    SaveRow::Plain("m_outOfSyncFrame", QV_SAVE_OFFSET(Player, m_outOfSyncFrame), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playerAlive", QV_SAVE_OFFSET(Player, m_playerAlive), 1, 1, SDF_Determ),
    SaveRow::Plain("m_hyperspacing", QV_SAVE_OFFSET(Player, m_hyperspacing), 1, 1, SDF_Determ),
    SaveRow::Plain("m_allies", QV_SAVE_OFFSET(Player, m_allies), 2, 1, SDF_Determ),
    SaveRow::Plain("m_sharedVision", QV_SAVE_OFFSET(Player, m_sharedVision), 2, 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_ActiveSubSystems", QV_SAVE_OFFSET(Player, m_ActiveSubSystems), 1, SDF_Determ, true),
    // The managers write their own chunks inside the player's: their lists refer to the research
    // and build items, which the save holds as objects of their own.
    SaveRow::Embedded<ResearchManager>("m_ResearchManager", QV_SAVE_OFFSET(Player, m_ResearchManager), 1, SDF_Determ,
                                       true),
    SaveRow::Embedded<BuildManager>("m_BuildManager", QV_SAVE_OFFSET(Player, m_BuildManager), 1, SDF_Determ, true),
    SaveRow::Plain("m_bounty", QV_SAVE_OFFSET(Player, m_bounty), 4, 1, SDF_Determ),
    SaveRow::Plain("m_raceID", QV_SAVE_OFFSET(Player, m_raceID), 4, 1, SDF_Determ),
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(Player, m_name), SDT_WString, 1, sizeof(std::wstring), SDF_None),
    SaveRow::Plain("m_teamColourHandle", QV_SAVE_OFFSET(Player, m_teamColourHandle), 4, 1, SDF_None),
    SaveRow::Plain("m_subFlags", QV_SAVE_OFFSET(Player, m_subFlags), 4, 1, SDF_None),
};

// ---- Saving -----------------------------------------------------------------------------------

bool Player::save(SaveGameData* data, SaveType type)
{
    // The table is passed as a template argument, and restore reads through the same one, so a
    // changed row affects writing and reading alike.
    return SaveTable::save<PlayerSaveAccess::rows>(data, "Player", this, type);
}

// Fills only the members that have rows. postRestore has to follow, because it uses the restored
// m_playerIndex to register the ship group and to find the slot that decides the harvest bonus.
bool Player::restore(SaveGameData* data) { return data->readChunks("Player", this, PlayerSaveAccess::rows); }
