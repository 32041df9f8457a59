// The legacy player's record ("Player") in a saved game's object database: index and race, the three
// squadron lists and the two ship selections by reference, the research and build managers in their
// own chunks, the name, the ally and shared-vision masks, the team colour, the alive flag, the
// resource units (raw 22.10 fixed point) and the working subsystems by reference. The name and the
// team colour stay out of deterministic saves; the resource bonus is the slot's and is read again
// after a load. The ships' records do not name their owner: the player's post-restore gives it back
// to every ship it lists and to their subsystems.
#include <cstdio>
#include <vector>

#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerTeamColour.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace {

// The masks are 16 bits wide: the players of a game are -1 (neutral) to 15.
constexpr int32_t kLastPlayerIndex = 15;

}  // namespace

struct PlayerSaveAccess {
    static const SaveData rows[16];
};

constexpr SaveData PlayerSaveAccess::rows[16] = {
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(Player, m_playerIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_raceID", QV_SAVE_OFFSET(Player, m_raceID), 4, 1, SDF_Determ),
    SaveRow::Embedded<SquadronList>("m_ownedSquadrons", QV_SAVE_OFFSET(Player, m_ownedSquadrons), 1, SDF_Determ, true),
    SaveRow::Embedded<SquadronList>("m_sleepingSquadrons", QV_SAVE_OFFSET(Player, m_sleepingSquadrons), 1, SDF_Determ,
                                    true),
    SaveRow::Embedded<SquadronList>("m_buildQueueSquadrons", QV_SAVE_OFFSET(Player, m_buildQueueSquadrons), 1,
                                    SDF_Determ, true),
    SaveRow::Embedded<Selection>("m_ownedShips", QV_SAVE_OFFSET(Player, m_ownedShips), 1, SDF_Determ, true),
    SaveRow::Embedded<Selection>("m_sleepingShips", QV_SAVE_OFFSET(Player, m_sleepingShips), 1, SDF_Determ, true),
    SaveRow::Embedded<ResearchManager>("m_ResearchManager", QV_SAVE_OFFSET(Player, m_ResearchManager), 1, SDF_Determ,
                                       true),
    SaveRow::Embedded<BuildManager>("m_BuildManager", QV_SAVE_OFFSET(Player, m_BuildManager), 1, SDF_Determ, true),
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(Player, m_name), SDT_WString, 1, sizeof(std::wstring), SDF_None),
    SaveRow::Plain("m_allies", QV_SAVE_OFFSET(Player, m_allies), 2, 1, SDF_Determ),
    SaveRow::Plain("m_sharedVision", QV_SAVE_OFFSET(Player, m_sharedVision), 2, 1, SDF_Determ),
    SaveRow::Plain("m_teamColourHandle", QV_SAVE_OFFSET(Player, m_teamColourHandle), 4, 1, SDF_None),
    SaveRow::Plain("m_playerAlive", QV_SAVE_OFFSET(Player, m_playerAlive), 1, 1, SDF_Determ),
    SaveRow::Plain("m_resourceUnits", QV_SAVE_OFFSET(Player, m_resourceUnits), 4, 1, SDF_Determ),
    // As a selection's members: a subsystem the save does not hold is not named.
    SaveRow::Pointers<std::vector<SubSystem*>>("m_activeSubSystems", QV_SAVE_OFFSET(Player, m_activeSubSystems),
                                               SDT_SelectionList, SDF_Determ),
};

Player::Player(SaveGameData*) : SaveObject(true) {}

bool Player::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<PlayerSaveAccess::rows>(data, "Player", this, type);
}

bool Player::restore(SaveGameData* data)
{
    if (!data->readChunks("Player", this, PlayerSaveAccess::rows))
        return false;
    char reason[160];
    if (m_playerIndex < -1 || m_playerIndex > kLastPlayerIndex) {
        std::snprintf(reason, sizeof reason, "the player's index %d is none of -1 to %d", m_playerIndex,
                      kLastPlayerIndex);
        data->refuse(reason);
        return false;
    }
    // A player the universe of the load lists must stand at its own index there: the game finds
    // players by index.
    if (universe != nullptr) {
        const int32_t listedAt = universe->indexOfPlayer(this);
        if (listedAt != Universe::kPlayerNotListed && listedAt != m_playerIndex) {
            std::snprintf(reason, sizeof reason, "the universe lists player %d as player %d", m_playerIndex, listedAt);
            data->refuse(reason);
            return false;
        }
    }
    return true;
}

void Player::postRestore()
{
    for (const Selection* ships : {&m_ownedShips, &m_sleepingShips}) {
        for (Ent* ent : *ships) {
            // The mesh object's own step only: the ship's hand-over steps (upgrades, build queue,
            // hold) belong to a change of owner, and a load changes none.
            if (auto* ship = dynamic_cast<Ship*>(ent))
                ship->EntWithMesh::setPlayerOwner(this);
        }
    }
    // The subsystems once their hardpoints know them again, after every object's post-restore.
    SaveGameData::m_saveables.push_back(&m_subSystemOwners);
    joinGame();
    PlayerTeamColour::give(*this);
}

void Player::SubSystemOwners::postRestore()
{
    for (const Selection* ships : {&m_player->m_ownedShips, &m_player->m_sleepingShips}) {
        for (Ent* ent : *ships) {
            auto* ship = dynamic_cast<Ship*>(ent);
            if (ship == nullptr)
                continue;
            for (SubSystem* subSystem : ship->getSubSystems()) {
                // Only the owner: working or not, the subsystem is where its record left it.
                if (subSystem != nullptr && subSystem->getPlayerOwner() == nullptr)
                    subSystem->EntWithMesh::setPlayerOwner(m_player);
            }
        }
    }
}
