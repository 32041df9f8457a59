#include "Source/Engine/Player.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"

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

namespace {

uint16_t OwnBit(int32_t index) { return index >= 0 && index < 16 ? static_cast<uint16_t>(1u << index) : 0; }

void Publish(const GameEventSys::Event& event)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(event);
}

// The start units of a real slot: "resstart" when it reads as a number above 0, otherwise the
// level's value for the slot; x 1024 truncated towards zero, held within the account's range.
QV2_Fixed<10> StartUnits(int32_t index)
{
    double start = 0.0;
    GameSettings* settings = GameSettings::Instance();
    if (settings != nullptr) {
        const std::string text = settings->getSetting("resstart", "0");
        start = std::atof(text.c_str());
        if (!(start > 0.0)) {
            start = 0.0;
            const LevelDesc* level = settings->getLevelDesc(true);
            if (level != nullptr && index >= 0 && static_cast<uint32_t>(index) < LevelDesc::kMaxPlayers)
                start = level->players[index].resources;
        }
    }
    const double raw = std::trunc(start * 1024.0);
    if (!(raw == raw))
        return QV2_Fixed<10>();
    if (raw >= 2147483647.0)
        return QV2_Fixed<10>::FromRaw(2147483647);
    if (raw <= -2147483648.0)
        return QV2_Fixed<10>::FromRaw(-2147483647 - 1);
    return QV2_Fixed<10>::FromRaw(static_cast<int32_t>(raw));
}

void PurgeFriendlies(const Selection& ships)
{
    for (Ent* ent : ships) {
        if (Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr)
            ship->purgeFriendliesFromAttackingList();
    }
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

uint32_t Player::s_defaultEntSubstitutions = 0;

Player::Player(int32_t index, uint32_t race)
    : SaveObject(true), m_playerIndex(index), m_allies(OwnBit(index)), m_sharedVision(OwnBit(index)), m_raceID(race)
{
    postRestore(nullptr);
    if (index != -1) {
        m_resourceUnits = StartUnits(index);
        LoadScripts();
    }
    std::string effect;
    if (Race::GetRaceStrProp(static_cast<int>(race), "cfg_hyperspace_effect_fx", effect))
        SimHooks::effects().precache(effect.c_str());
}

Player::Player(SaveGameData*) : SaveObject(true) {}

Player::~Player()
{
    if (universe != nullptr)
        universe->getENTGroupManager().forgetWrappedList(m_ownedSquadrons);
}

void Player::setName(const wchar_t* name)
{
    m_name = name != nullptr ? name : L"";
    Publish(NDGameEvent_PlayerNameChanged(this));
}

void Player::LoadScripts()
{
    std::string path;
    if (Race::GetRaceStrProp(static_cast<int>(m_raceID), "path_build", path) && !path.empty() &&
        !m_BuildManager.LoadScripts(path.c_str()))
        dbTracefAux("Error: loading build file (%s)", path.c_str());
    path.clear();
    if (Race::GetRaceStrProp(static_cast<int>(m_raceID), "path_research", path) && !path.empty() &&
        !m_ResearchManager.LoadScripts(path.c_str()))
        dbTracefAux("Error: loading research file (%s)", path.c_str());
}

void Player::postRestore(SaveGameData*)
{
    if (m_playerIndex != -1 && universe != nullptr) {
        char name[32];
        std::snprintf(name, sizeof name, "Player_Ships%d", m_playerIndex);
        universe->getENTGroupManager().addENTGroup(name, m_ownedSquadrons, static_cast<uint32_t>(m_playerIndex));
    }
    // The team colour is the view's: it registers the player's colour when it draws.
    const GameSettings* settings = GameSettings::Instance();
    if (m_playerIndex >= 0 && settings != nullptr && static_cast<uint32_t>(m_playerIndex) < settings->getMaxPlayers()) {
        const GamePlayerInfo& slot = *settings->GetGPInfoFromPlayerID(static_cast<uint32_t>(m_playerIndex));
        if (slot.slotType == GameSettings::PST_Computer)
            m_harvestBonus = slot.difficulty > 2;
    }
}

// ---- Squadrons and ships ----------------------------------------------------------------------

// stand-in: none
void Player::addSquadron(Squadron* squadron)
{
    StandIn::record("Player::addSquadron", static_cast<uint32_t>(m_playerIndex));
    if (squadron == nullptr)
        return;
    m_sleepingSquadrons.push_back(squadron);
    if (Ship* ship = squadron->getLeadShip()) {
        m_sleepingShips.push_back(ship);
        ship->purgeFriendliesFromAttackingList();
        if (ship->getBuildQueue() != nullptr)
            m_buildQueueSquadrons.push_back(squadron);
    }
    Publish(GameEvent_AddSquadronToPlayer(this, squadron, false));
}

void Player::removeSquadron(Squadron* squadron)
{
    Publish(GameEvent_RemoveSquadronFromPlayer(this, squadron));
    m_ownedSquadrons.remove(squadron);
    m_buildQueueSquadrons.remove(squadron);
    if (squadron != nullptr && squadron->getLeadShip() != nullptr)
        m_ownedShips.remove(squadron->getLeadShip());
}

// stand-in: none
void Player::conditionalRemoveSquadron(Squadron* squadron)
{
    StandIn::record("Player::conditionalRemoveSquadron", static_cast<uint32_t>(m_playerIndex));
    if (m_ownedSquadrons.has(squadron))
        removeSquadron(squadron);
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

void Player::transferOneOfOurSquadronsTo(Squadron* squadron, Player* newOwner)
{
    if (squadron == nullptr || newOwner == nullptr || squadron->getPlayerOwner() == newOwner)
        return;
    Publish(GameEvent_RemoveSquadronFromPlayer(this, squadron));
    if (m_sleepingSquadrons.has(squadron)) {
        m_sleepingSquadrons.remove(squadron);
        newOwner->m_sleepingSquadrons.push_back(squadron);
    } else {
        m_ownedSquadrons.remove(squadron);
        newOwner->m_ownedSquadrons.push_back(squadron);
    }
    if (Ship* ship = squadron->getLeadShip()) {
        if (m_ownedShips.has(ship)) {
            m_ownedShips.remove(ship);
            newOwner->m_ownedShips.push_back(ship);
        } else {
            m_sleepingShips.remove(ship);
            newOwner->m_sleepingShips.push_back(ship);
        }
        if (ship->getBuildQueue() != nullptr) {
            m_buildQueueSquadrons.remove(squadron);
            newOwner->m_buildQueueSquadrons.push_back(squadron);
        }
    }
    if (universe != nullptr)
        universe->getENTGroupManager().removeSwitchOwnerSquadron(squadron);
    squadron->setPlayerOwner(newOwner);
    squadron->resetCommand();
    newOwner->purgeFriendliesFromAttackingMeLists();
    Publish(GameEvent_AddSquadronToPlayer(newOwner, squadron, true));
}

// ---- Allies -----------------------------------------------------------------------------------

void Player::setAllies(uint16_t allies)
{
    m_allies = allies;
    purgeFriendliesFromAttackingMeLists();
}

void Player::purgeFriendliesFromAttackingMeLists()
{
    PurgeFriendlies(m_ownedShips);
    PurgeFriendlies(m_sleepingShips);
}

// ---- Resource units ---------------------------------------------------------------------------

void Player::increaseResourceUnits(const QV2_Fixed<10>& amount, int32_t type)
{
    int32_t raw = amount.Raw();
    if (type >= PRT_Harvest && m_harvestBonus)
        raw = static_cast<int32_t>((static_cast<int64_t>(raw) * 1433) >> 10);
    const QV2_Fixed<10> added = QV2_Fixed<10>::FromRaw(raw);
    m_resourceUnits += added;
    // Observers may leave while they are told: walk a copy.
    const std::set<Observer*> observers = m_observers;
    for (Observer* observer : observers)
        observer->OnIncResource(this, added, static_cast<PlayerResourceType>(type));
}

void Player::decreaseResourceUnits(const QV2_Fixed<10>& amount)
{
    const QV2_Fixed<10> taken = amount;
    m_resourceUnits -= taken;
    const std::set<Observer*> observers = m_observers;
    for (Observer* observer : observers)
        observer->OnDecResource(this, taken);
}

void Player::AddObserver(Observer* observer) const
{
    if (observer != nullptr)
        m_observers.insert(observer);
}

void Player::RemoveObserver(Observer* observer) const { m_observers.erase(observer); }

// ---- Subsystems and research ------------------------------------------------------------------

void Player::SubSystemActivated(SubSystem* subSystem)
{
    // A subsystem told twice is still one active subsystem: a second entry would outlive its
    // deactivation.
    if (subSystem != nullptr && !m_ActiveSubSystems.has(subSystem))
        m_ActiveSubSystems.push_back_no_find(subSystem);
    m_ResearchManager.CheckLockedResearch();
}

void Player::SubSystemDeactivated(SubSystem* subSystem)
{
    m_ActiveSubSystems.remove(subSystem);
    m_ResearchManager.CheckPendingResearch();
}

bool Player::isSubSystemActive(const SubSystem* subSystem) const { return m_ActiveSubSystems.has(subSystem); }

bool Player::SubSystemTypeIsActive(uint32_t typeId) const
{
    for (Ent* ent : m_ActiveSubSystems) {
        if (ent == nullptr || ent->getEntType() != EntType::SubSystem)
            continue;
        if (static_cast<const SubSystem*>(ent)->getStaticInfoId() == typeId)
            return true;
    }
    return false;
}

uint32_t Player::getNumberOfResearchSubSystems() const
{
    uint32_t count = 1;
    for (Ent* ent : m_ActiveSubSystems) {
        if (ent == nullptr || ent->getEntType() != EntType::SubSystem)
            continue;
        const SubSystemStatic* type = static_cast<const SubSystem*>(ent)->getSubSystemStatic();
        if (type != nullptr && type->isResearch)
            ++count;
    }
    return count;
}

// ---- Supply -----------------------------------------------------------------------------------

template <class Fn>
void Player::forEachCountedShipType(Fn fn) const
{
    const uint32_t token = universe != nullptr ? universe->getUniqueToken(true) : 0;
    for (const SquadronList* list : {&m_ownedSquadrons, &m_sleepingSquadrons}) {
        for (const Squadron* squadron : *list) {
            if (squadron == nullptr)
                continue;
            if (squadron->m_batch != nullptr) {
                if (squadron->m_batch->m_supplyToken == token)
                    continue;
                squadron->m_batch->m_supplyToken = token;
            } else if (squadron->m_batchLost) {
                continue;
            }
            const Ship* ship = squadron->getLeadShip();
            const EntStatic* type = ship != nullptr ? ship->getStatic() : nullptr;
            if (type != nullptr)
                fn(*type);
        }
    }
}

float Player::getCurrentUnitsUsedByFamily(int32_t family) const
{
    float used = 0.0f;
    forEachCountedShipType([&](const EntStatic& type) { used += type.GetSupplyValue(family); });
    return used;
}

float Player::getUnitCapsLeftForShip(const EntStatic* type) const
{
    float result = FLT_MAX;
    if (type == nullptr)
        return result;
    const int count = type->supplyCount < 8 ? type->supplyCount : 8;
    if (count <= 0)
        return result;
    float sums[8] = {};
    forEachCountedShipType([&](const EntStatic& other) { other.AccumSupplyValues(type->supplyFamilies, sums, count); });
    for (int i = 0; i < count; ++i) {
        const float limit =
            universe != nullptr ? universe->getUnitCaps().GetPlayerSupply(this, type->supplyFamilies[i]) : 0.0f;
        const float left = limit - sums[i];
        if (left < result)
            result = left;
    }
    return result;
}

void Player::accumUnitCaps(float* sums) const
{
    if (sums == nullptr)
        return;
    forEachCountedShipType([&](const EntStatic& type) { type.AccumSupplyValues(sums); });
}

// ---- Elimination and tick ---------------------------------------------------------------------

void Player::KillPlayer()
{
    dbTracefAux("Killing player %d (%ls) at time %f", m_playerIndex, m_name.c_str(),
                universe != nullptr ? static_cast<double>(universe->getTotalTime()) : 0.0);
    m_playerAlive = false;
    // Dying ships leave the lists through the usual death path: walk copies.
    for (const Selection* list : {&m_ownedShips, &m_sleepingShips}) {
        const std::vector<Ent*> ships(list->begin(), list->end());
        for (Ent* ent : ships) {
            Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
            if (ship != nullptr && !ship->isDead())
                ship->makeDead(Ent::RD_ScriptGroupKill, 0xFFFFFFFFu, nullptr);
        }
    }
    m_ResearchManager.CancelAllResearch();
    Publish(GameEvent_PlayerKilled(this));
}

// stand-in: none
void Player::update(float dt)
{
    StandIn::record("Player::update", static_cast<uint32_t>(m_playerIndex));
    if (m_playerAlive)
        m_ResearchManager.update(dt);
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || settings->GetLocalPlayerIndex() != m_playerIndex)
        return;
    bool inBattle = false;
    for (Ent* ent : m_ownedShips) {
        const Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
        if (ship != nullptr && (ship->isAttacking() || ship->isBeingAttacked())) {
            inBattle = true;
            break;
        }
    }
    if (settings->getRulesFormat() != GameSettings::RF_CAMPAIGN)
        SimHooks::sound().battleMusic(inBattle);
}

// ---- Saving -----------------------------------------------------------------------------------

bool Player::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<PlayerSaveAccess::rows>(data, "Player", this, type);
}

bool Player::restore(SaveGameData* data) { return data->readChunks("Player", this, PlayerSaveAccess::rows); }
