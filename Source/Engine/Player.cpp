#include "Source/Engine/Player.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

namespace {

const SaveData kSaveData[] = {
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(Player, m_playerIndex), 4, 1, SDF_Determ),
    // The lists the stand-in keeps, in their places among the player's members: the sync words read
    // them, so a loaded game needs them as they were.
    SaveRow::Embedded<SquadronList>("m_ownedSquadrons", QV_SAVE_OFFSET(Player, m_ownedSquadrons), 1, SDF_Determ, true),
    SaveRow::Embedded<SquadronList>("m_sleepingSquadrons", QV_SAVE_OFFSET(Player, m_sleepingSquadrons), 1, SDF_Determ,
                                    true),
    SaveRow::Embedded<Selection>("m_ownedShips", QV_SAVE_OFFSET(Player, m_ownedShips), 1, SDF_Determ, true),
    SaveRow::Embedded<Selection>("m_sleepingShips", QV_SAVE_OFFSET(Player, m_sleepingShips), 1, SDF_Determ, true),
    SaveRow::Plain("m_playerAlive", QV_SAVE_OFFSET(Player, m_playerAlive), 1, 1, SDF_Determ),
    SaveRow::Plain("m_allies", QV_SAVE_OFFSET(Player, m_allies), 2, 1, SDF_Determ),
    SaveRow::Plain("m_raceID", QV_SAVE_OFFSET(Player, m_raceID), 4, 1, SDF_Determ),
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(Player, m_name), SDT_WString, 1, sizeof(std::wstring), SDF_Determ),
    SaveRow::Plain("m_subFlags", QV_SAVE_OFFSET(Player, m_subFlags), 4, 1, SDF_Determ),
};

}  // namespace

Player::Player(int32_t index, uint32_t race) : SaveObject(true), m_playerIndex(index), m_raceID(race) {}

Player::Player(SaveGameData*) : SaveObject(true), m_playerIndex(0), m_raceID(0) {}

// stand-in: qv_players
void Player::update(float) { StandIn::record("Player::update", static_cast<uint32_t>(m_playerIndex)); }

// stand-in: qv_players
void Player::KillPlayer()
{
    StandIn::record("Player::KillPlayer", static_cast<uint32_t>(m_playerIndex));
    m_playerAlive = false;
}

// stand-in: qv_players
void Player::conditionalRemoveSquadron(Squadron* squadron)
{
    StandIn::record("Player::conditionalRemoveSquadron", static_cast<uint32_t>(m_playerIndex));
    m_ownedSquadrons.remove(squadron);
    m_sleepingSquadrons.remove(squadron);
}

void Player::anesthetizeSquadronOnly(Squadron* squadron)
{
    m_ownedSquadrons.remove(squadron);
    m_sleepingSquadrons.push_back(squadron);
}

void Player::rouseSquadronOnly(Squadron* squadron)
{
    m_sleepingSquadrons.remove(squadron);
    m_ownedSquadrons.push_back(squadron);
}

void Player::anesthetizeSingleShip(Ship* ship)
{
    m_ownedShips.remove(ship);
    m_sleepingShips.push_back(ship);
}

void Player::rouseSingleShip(Ship* ship)
{
    m_sleepingShips.remove(ship);
    m_ownedShips.push_back(ship);
}

bool Player::save(SaveGameData* data, SaveType type) { return data->saveChunks("Player", this, kSaveData, type); }

bool Player::restore(SaveGameData* data) { return data->readChunks("Player", this, kSaveData); }

// stand-in: qv_players
void Player::addSquadron(Squadron* squadron)
{
    StandIn::record("Player::addSquadron", static_cast<uint32_t>(m_playerIndex));
    m_ownedSquadrons.push_back(squadron);
    if (squadron != nullptr && squadron->getLeadShip() != nullptr)
        m_ownedShips.push_back(squadron->getLeadShip());
}

void Player::SubSystemActivated(SubSystem* subSystem)
{
    if (subSystem != nullptr && !isSubSystemActive(subSystem))
        m_activeSubSystems.push_back(subSystem);
}

void Player::SubSystemDeactivated(SubSystem* subSystem)
{
    for (auto it = m_activeSubSystems.begin(); it != m_activeSubSystems.end(); ++it) {
        if (*it == subSystem) {
            m_activeSubSystems.erase(it);
            return;
        }
    }
}

bool Player::isSubSystemActive(const SubSystem* subSystem) const
{
    for (const SubSystem* active : m_activeSubSystems) {
        if (active == subSystem)
            return true;
    }
    return false;
}

// ---- Production's needs (build queues) -------------------------------------------------------

float Player::getUnitCapsLeftForShip(const EntStatic*) const
{
    StandIn::record("Player::getUnitCapsLeftForShip", static_cast<uint32_t>(m_playerIndex));
    return m_unitCapsLeftStandIn;
}

// ---- end of production's needs ---------------------------------------------------------------
