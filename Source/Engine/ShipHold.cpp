#include "Source/Engine/ShipHold.h"

#include <algorithm>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Orders the hold gives on its own behalf.
constexpr Command::CommandOrigin kOriginInternal = Command::CO_Internal;
// A squadron counts as empty and repaired below these.
constexpr float kEmptyResources = 0.001f;
constexpr float kRepaired = 0.001f;
// Parade modes: round the rally object, and round the carrier after a hyperspace arrival.
constexpr int32_t kParadeModeNormal = 0;
constexpr int32_t kParadeModeHyperspaceIn = 1;
constexpr float kDefaultMinDockingTime = 0.2f;

int32_t DockFamilyOf(const Ent* ent)
{
    return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->GetDockFamilyIndex() : -1;
}

int32_t PlayerIndexOf(const Player* player) { return player != nullptr ? player->m_playerIndex : -1; }

const char* NameOf(const Ent* ent)
{
    return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->name.c_str() : "";
}

float DamageOf(const Ship* ship) { return ship->getMaxHealth() - ship->getCurrentHealth(); }

DockCommand* DockCommandOf(const Squadron* squadron)
{
    return static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
}

}  // namespace

struct ShipHoldSaveRows {
    static const SaveData rows[9];
};

constexpr SaveData ShipHoldSaveRows::rows[9] = {
    SaveRow::Pointer<Ship>("m_myShip", QV_SAVE_OFFSET(ShipHold, m_myShip), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<DockPath*>>("m_dockPaths", QV_SAVE_OFFSET(ShipHold, m_dockPaths), SDT_VectorPtrs,
                                              SDF_Determ),
    SaveRow::Plain("m_autoLaunch", QV_SAVE_OFFSET(ShipHold, m_autoLaunch), 4, 1, SDF_Determ),
    SaveRow::Embedded<SquadronList>("m_squadsInHold", QV_SAVE_OFFSET(ShipHold, m_squadsInHold), 1, SDF_Determ, true),
    SaveRow::Embedded<SquadronList>("m_squadsDocking", QV_SAVE_OFFSET(ShipHold, m_squadsDocking), 1, SDF_Determ, true),
    SaveRow::Plain("m_rallyPoint", QV_SAVE_OFFSET(ShipHold, m_rallyPoint), 4, 3, SDF_Determ),
    SaveRow::Plain("m_rallyPointHeading", QV_SAVE_OFFSET(ShipHold, m_rallyPointHeading), 4, 3, SDF_Determ),
    SaveRow::Kind("m_rallyObject", QV_SAVE_OFFSET(ShipHold, m_rallyObject), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Embedded<SquadronList>("m_squadsInterestedInDocking", QV_SAVE_OFFSET(ShipHold, m_squadsInterestedInDocking),
                                    1, SDF_Determ, true),
};

// ---- Lifetime ----

ShipHold::ShipHold(Ship* ship, uint32_t pathCount)
    : SaveObject(true), m_myShip(ship), m_rallyObject(ship != nullptr ? ship->getEntID() : EntID())
{
    m_squadsInHold.Register_Observer(&m_inHoldObserver);
    const ShipHoldStatic* data = getShipHoldStatic();
    for (uint32_t i = 0; i < pathCount; ++i) {
        const DockPathStatic* info = data != nullptr ? data->getDockPath(i) : nullptr;
        DockPath* path = DockPath::create(ship, info);
        m_dockPaths.push_back(path);
        const size_t points = info != nullptr ? info->getPointCount() : 0;
        // Such a path keeps its place so that the indices of the others still match, but
        // getPathFor never offers it.
        if (points == 0)
            dbFatalfAux("A dockingpath (number %d) with zero points was found in ship %s. Make sure you didn't tag "
                        "'Queue Origin' in Maya on all points!",
                        static_cast<int>(i), NameOf(ship));
        else if (points == 1)
            dbFatalfAux("A dockingpath (number %d) with only one point was found in ship %s. Make sure that the total "
                        "number of points in a path is at least 2 (EXcluding the Queue Origin tagged points!",
                        static_cast<int>(i), NameOf(ship));
        for (size_t k = 0; k < points; ++k)
            path->m_dockPathPoints.push_back(DockPathPoint::create());
    }
}

ShipHold::ShipHold(SaveGameData*) : SaveObject(true) { m_squadsInHold.Register_Observer(&m_inHoldObserver); }

ShipHold::~ShipHold()
{
    m_squadsInHold.Remove_Observer(&m_inHoldObserver);
    for (DockPath* path : m_dockPaths)
        delete path;
    m_dockPaths.clear();
    // Ships on the hull are let go; ships inside die with the carrier.
    const std::vector<Squadron*> inHold(m_squadsInHold.begin(), m_squadsInHold.end());
    std::vector<EntID> inside;
    for (Squadron* squadron : inHold) {
        Ship* ship = squadron->m_ship;
        if (ship == nullptr)
            continue;
        if (ship->isLatched() && m_myShip != nullptr) {
            m_myShip->unLatchObject(ship);
            squadron->orderIdleCommand(PlayerIndexOf(ship->getPlayerOwner()), kOriginInternal);
        } else {
            inside.push_back(ship->getEntID());
        }
    }
    if (universe == nullptr)
        return;
    for (const EntID& id : inside) {
        Ship* ship = id.getShipPtr();
        if (ship != nullptr && !ship->isDead())
            ship->makeDead(Ent::RD_KilledWithCarrier, 0, nullptr);
    }
}

// ---- Saving ----

bool ShipHold::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ShipHoldSaveRows::rows>(data, "ShipHold", this, type);
}

bool ShipHold::restore(SaveGameData* data) { return data->readChunks("ShipHold", this, ShipHoldSaveRows::rows); }

void ShipHold::postRestore(SaveGameData*)
{
    m_uiStayDocked = m_autoLaunch != ShipHoldLaunch;
    const ShipHoldStatic* data = getShipHoldStatic();
    for (uint32_t i = 0; i < m_dockPaths.size(); ++i) {
        if (m_dockPaths[i] != nullptr)
            m_dockPaths[i]->setStaticInfo(data != nullptr ? data->getDockPath(i) : nullptr);
    }
    // A path reference to nothing (damaged data) is not kept as a path.
    m_dockPaths.erase(std::remove(m_dockPaths.begin(), m_dockPaths.end(), nullptr), m_dockPaths.end());
    m_uiOrder.clear();
    for (Squadron* squadron : m_squadsInHold) {
        if (squadron != nullptr)
            m_uiOrder.push_back(squadron);
    }
    m_uiChanged = true;
}

// ---- Queries ----

int32_t ShipHold::getPathIndexFor(const Squadron* squadron, PathType type, bool preferLatch) const
{
    if (getShipHoldStatic() == nullptr || squadron == nullptr)
        return -1;
    return getPathIndexForFamily(DockFamilyOf(squadron->m_ship), type, preferLatch);
}

bool ShipHold::canHoldShipsInside() const
{
    const ShipHoldStatic* data = getShipHoldStatic();
    return data != nullptr && data->m_parkingCapacity > 0.0f;
}

bool ShipHold::shipHoldCanAcceptNewDockLaunchRequests() const
{
    return m_myShip != nullptr && m_myShip->isCurrentlyAble(AB_AcceptDocking) && m_myShip->allowPassiveActions() &&
           !m_myShip->m_beingSalCap;
}

bool ShipHold::shipHoldCanContiueDocking() const
{
    if (shipHoldCanAcceptNewDockLaunchRequests())
        return true;
    const Squadron* squadron = m_myShip != nullptr ? m_myShip->getSquadron() : nullptr;
    return squadron != nullptr && squadron->getActiveCommand() != nullptr &&
           squadron->getActiveCommand()->allowPassiveDocking();
}

bool ShipHold::shipHoldHasNoCurrentDockLaunchActivity() const
{
    if (!m_squadsDocking.empty())
        return false;
    for (const DockPath* path : m_dockPaths) {
        if (!path->getDockQueue().isQueueEmpty() || path->isReserved())
            return false;
    }
    return true;
}

bool ShipHold::areDockedShipsLatched() const
{
    for (size_t i = m_squadsInHold.size(); i-- > 0;) {
        const Squadron* squadron = m_squadsInHold[i];
        if (DockCommandOf(squadron) == nullptr || squadron->m_ship == nullptr)
            continue;
        const DockPathStatic* path = getPathFor(squadron, PathType_Dock, true);
        if (path != nullptr && path->m_latch && squadron->m_ship->isLatched())
            return true;
    }
    return false;
}

bool ShipHold::isParked(const Squadron* squadron) const
{
    const DockCommand* dock = DockCommandOf(squadron);
    const Ship* ship = squadron->m_ship;
    if (dock == nullptr || !dock->isDocked() || ship == nullptr)
        return false;
    const DockPathStatic* path = getPathFor(squadron, PathType_Dock, true);
    return (path == nullptr || !path->m_latch) && ship->getResources().ToFloat() < kEmptyResources &&
           DamageOf(ship) < kRepaired;
}

float ShipHold::getSquadronsPastParkingCapacity(SquadronList& out) const
{
    const ShipHoldStatic* data = getShipHoldStatic();
    const float capacity = data != nullptr ? data->m_parkingCapacity : 0.0f;
    float total = 0.0f;
    int32_t lastBatchWithin = -1;
    bool putOut = false;
    for (Squadron* squadron : m_squadsInHold) {
        if (isParked(squadron))
            total += squadron->m_ship->getShipStatic()->holdSlots;
        if (capacity >= total) {
            lastBatchWithin = squadron->m_batchToken;
            continue;
        }
        // A batch that straddles the limit is kept whole, unless something is out already.
        if (!putOut && squadron->m_batchToken >= 0 && squadron->m_batchToken == lastBatchWithin)
            continue;
        out.push_back(squadron);
        putOut = true;
    }
    return total;
}

// ---- The dock and launch commands' calls ----

void ShipHold::registerDockingSquadron(Squadron* squadron) { m_squadsDocking.push_back(squadron); }

void ShipHold::addToHold(Squadron* squadron)
{
    if (Ship* ship = squadron->m_ship) {
        GameEvent_ShipDocked event(ship->getPlayerOwner(), ship->getEntID(), m_myShip->getEntID());
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(event);
        ship->setVelocity(vector3::zero);
    }
    if (DockCommand* dock = DockCommandOf(squadron))
        dock->m_launchTime = ITweak::i() != nullptr ? ITweak::i()->Docking.minDockingTime : kDefaultMinDockingTime;
    if (squadron->tryToGetCommand(COMMAND_Retire) != nullptr) {
        squadron->retire();
    } else {
        m_squadsInHold.push_back_batch_order(squadron);
        if (std::find(m_uiOrder.begin(), m_uiOrder.end(), squadron) == m_uiOrder.end())
            m_uiOrder.push_back(squadron);
        m_uiChanged = true;
    }
    if (squadron->m_strikeGroupMember != nullptr)
        squadron->m_strikeGroupMember->m_flags &= ~StrikeGroupMember::InCarrier;
}

void ShipHold::NotVisibleAnymore(Squadron* squadron) { removeFromUIOrder(squadron); }

// ---- Squadrons made inside ----

Squadron* ShipHold::createSquadron(const char* typeName, uint32_t creationArg, bool dontDock, Player* owner)
{
    if (owner == nullptr)
        owner = m_myShip->getPlayerOwner();
    Squadron* squadron = EntFactory::instance()->createSquadron("", typeName, PlayerIndexOf(owner), creationArg);
    if (squadron == nullptr)
        return nullptr;
    if (squadron->m_formation != nullptr) {
        squadron->m_formation->setPositionAndOrientation(m_myShip->getPosition(), m_myShip->getCoordSys());
        squadron->m_formation->setShipsToInitialPositions();
    }
    if (getPathFor(squadron, PathType_Launch, true) == nullptr)
        hyperspaceInSquadron(squadron);
    else if (!dontDock)
        squadron->instantDockWith(m_myShip->getEntID(), false, false, false, true);
    squadron->m_playerBuiltSquadron = true;
    return squadron;
}

void ShipHold::createBatchSquadron(const char* typeName, SquadronList& out, uint32_t)
{
    const auto* type = static_cast<const ShipStatic*>(staticGet(EntType::Ship, typeName, false));
    if (type == nullptr) {
        dbFatalfAux("Error: Universe::createBatchSquadron: could not find ship type (%s)", typeName);
        return;
    }
    const int32_t batch = type->buildBatch;
    for (int32_t i = 0; i < std::max(batch, 1); ++i) {
        if (Squadron* squadron = createSquadron(typeName, 0, batch > 1, nullptr))
            out.push_back(squadron);
    }
    if (batch < 2 || out.size() < 2 || type->batchFormation == -1)
        return;
    const SGFormation* formation =
        StrikeGroupFormationManager::getInstance()->getSGFormation(static_cast<uint32_t>(type->batchFormation));
    if (formation == nullptr || !StrikeGroup::formStrikeGroupBatch(out, formation->getName()))
        return;
    for (Squadron* squadron : out) {
        if (getPathFor(squadron, PathType_Launch, true) != nullptr)
            squadron->instantDockWith(m_myShip->getEntID(), false, false, false, true);
    }
}

void ShipHold::instantlyAndDestructivelyDockSquadron(Squadron* squadron, bool stayDocked)
{
    const DockPathStatic* launch = getPathFor(squadron, PathType_Launch, false);
    const int32_t dockIndex = getPathIndexFor(squadron, PathType_Dock, false);
    const DockPathStatic* dock = dockIndex >= 0 ? getShipHoldStatic()->getDockPath(static_cast<uint32_t>(dockIndex)) : nullptr;
    Ship* ship = squadron->m_ship;
    if (dock == nullptr) {
        dbTracefAux("trying to instantly dock %s with %s, no dock path!", NameOf(ship), NameOf(m_myShip));
        return;
    }
    if (launch == nullptr) {
        dbTracefAux("trying to instantly dock %s with %s, no launch path!", NameOf(ship), NameOf(m_myShip));
        return;
    }
    if (launch->m_latch && !dock->m_latch) {
        dbTracefAux("trying to instantly dock %s with %s, the only launch path is a latch path!", NameOf(ship),
                    NameOf(m_myShip));
        return;
    }
    squadron->setActiveCommand(nullptr);
    squadron->setInactiveCommand(nullptr);
    squadron->instantDockWith(m_myShip->getEntID(), stayDocked, false, false, true);
    if (!dock->m_latch) {
        if (squadron->m_sleeping && squadron->m_formation != nullptr)
            squadron->anesthetizeFormation(squadron->m_formation);
        else
            squadron->anesthetize();
    }
    if (ship == nullptr)
        return;
    if (dock->m_latch && dock->getPointCount() > 0) {
        const DockPathPointStatic* last = dock->getPoint(dock->getPointCount() - 1);
        // It slides onto the point over the latch interpolation time, as every latch does.
        m_myShip->latchObject(ship, last->m_position, last->m_orientation, false);
        // A command docked at once has chosen no path: the path is the one the ship sits on.
        DockCommand* command = DockCommandOf(squadron);
        if (command != nullptr && command->m_dockPathID < 0)
            command->m_dockPathID = dockIndex;
        ship->setLatchPathID(static_cast<uint8_t>(command != nullptr ? command->m_dockPathID : dockIndex));
    } else {
        ship->setInRenderList(false);
    }
}

void ShipHold::hyperspaceInSquadron(Squadron* squadron)
{
    if (squadron->m_formation != nullptr)
        squadron->m_formation->setShipsToInitialPositions();
    squadron->rouse();
    squadron->orderParadeCommand(m_myShip->getEntID(), PlayerIndexOf(m_myShip->getPlayerOwner()), kOriginInternal,
                                 kParadeModeHyperspaceIn);
}

// ---- Rally point ----

void ShipHold::setRallyPoint(const vector3& point)
{
    m_rallyPoint = point;
    if (m_myShip->isZombie()) {
        m_rallyPointHeading = vector3(0.0f, 0.0f, 1.0f);
    } else {
        const vector3 carrier = m_myShip->getPosition();
        vector3 heading(point.x - carrier.x, 0.0f, point.z - carrier.z);
        if (heading.x == 0.0f && heading.z == 0.0f)
            heading = vector3(0.0f, 0.0f, 1.0f);
        else
            heading.normalize();
        m_rallyPointHeading = heading;
        if (Player* owner = m_myShip->getPlayerOwner()) {
            const std::vector<Squadron*> squadrons(owner->m_ownedSquadrons.begin(), owner->m_ownedSquadrons.end());
            for (Squadron* squadron : squadrons) {
                Command* command = squadron->getActiveCommand();
                if (command == nullptr || command->getCommandType() != COMMAND_RallyParade)
                    continue;
                auto* parade = static_cast<RallyParadeCommand*>(command);
                if (parade->getWhatWeAreParadingWith() == m_myShip)
                    parade->unregisterParadeSpot();
            }
        }
    }
    m_rallyObject = EntID();
}

void ShipHold::changePlayerOwner(Player* newOwner)
{
    if (!shipHoldCanAcceptNewDockLaunchRequests())
        return;
    const std::vector<Squadron*> inHold(m_squadsInHold.begin(), m_squadsInHold.end());
    float delay = 0.0f;
    for (Squadron* squadron : inHold) {
        squadron->orderLaunchCommand(m_myShip->getEntID(), PlayerIndexOf(newOwner), kOriginInternal, false, delay);
        delay += UniverseUpdatePeriod;
    }
}

// ---- The tick ----

void ShipHold::repairSquadron(Squadron* squadron, float dt)
{
    Ship* ship = squadron->m_ship;
    const float max = ship->getMaxHealth();
    const float health = ship->getCurrentHealth();
    if (health >= max)
        return;
    const float rate = getShipHoldStatic()->getRepairRateFor(DockFamilyOf(ship));
    ship->increaseHealth(std::min(max - health, dt * rate), false);
    if (ship->getCurrentHealth() >= max)
        ship->setCurrentHealth(max);
}

void ShipHold::giveFirstOrderAfterLaunch(Squadron* squadron, Ent* rallyObject)
{
    const Ship* ship = squadron->m_ship;
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (squadron->m_pInactiveCommand != nullptr || squadron->m_inactiveWhenDocked || type == nullptr)
        return;
    const BaseCommandStaticInfo* move = type->commandData[COMMAND_Move].get();
    if (move == nullptr || MoveCommandStaticInfo::exclusive(move))
        return;
    Player* owner = ship->getPlayerOwner();
    if (owner != m_myShip->getPlayerOwner())
        return;
    const int32_t player = PlayerIndexOf(owner);
    const EntID carrier = m_myShip->getEntID();
    if (rallyObject == nullptr) {
        squadron->orderRallyParadeCommand(carrier, player, kOriginInternal);
        return;
    }
    const EntType kind = rallyObject->getEntType();
    if (kind == EntType::Asteroid || kind == EntType::Salvage) {
        if (squadron->canExecuteOrder(OrderType::Resource)) {
            Selection targets;
            targets.push_back(rallyObject);
            squadron->orderResourceCommand(targets, player, kOriginInternal);
        } else {
            squadron->orderMoveToEntCommand(rallyObject->getEntID(), vector3::zero, player, kOriginInternal);
        }
        return;
    }
    Ship* rallyShip = rallyObject->getEntID().getShipPtr();
    if (rallyShip == nullptr) {
        squadron->orderRallyParadeCommand(carrier, player, kOriginInternal);
        return;
    }
    const Command* active = rallyShip->getActiveCommand();
    const Player* rallyOwner = rallyShip->getPlayerOwner();
    if (active != nullptr && active->getCommandType() == COMMAND_FormHyperspaceGate &&
        static_cast<const FormHyperspaceGateCommand*>(active)->m_State == FORMHYPERSPACEGATESTATE_Ready) {
        squadron->orderHyperspaceViaGateCommand(rallyShip->getEntID(), player, kOriginInternal);
    } else if (squadron->canExecuteOrder(OrderType::Attack) && rallyOwner != nullptr && rallyOwner != owner &&
               !Alliance::isAllied(rallyOwner->m_playerIndex, player)) {
        Selection targets;
        targets.push_back(rallyShip);
        squadron->orderAttackCommand(targets, player, kOriginInternal, false, false, vector3::zero, false);
    } else if (rallyShip != m_myShip) {
        if (rallyShip->getParadeFormation() != nullptr)
            squadron->orderParadeCommand(rallyShip->getEntID(), player, kOriginInternal, kParadeModeNormal);
        else
            squadron->orderMoveToEntCommand(rallyShip->getEntID(), vector3::zero, player, kOriginInternal);
    }
}

void ShipHold::update(float dt)
{
    const ShipHoldStatic* data = getShipHoldStatic();
    if (m_myShip == nullptr || data == nullptr)
        return;
    const EntID carrierID = m_myShip->getEntID();

    // 1. Only squadrons still on their way here stay on the way.
    refreshShipsDocking();

    // 2. The rally point follows its object (this tick's rally object).
    Ent* rallyObject = updateRallyPoint();

    // 3. The squadrons beyond the hold's parking capacity, which step 4 launches rather than keeps.
    SquadronList pastCapacity(SquadronList::SL_Transient);
    getSquadronsPastParkingCapacity(pastCapacity);

    // 4. From the last squadron in to the first.
    const bool canAccept = shipHoldCanAcceptNewDockLaunchRequests();
    const Player* carrierOwner = m_myShip->getPlayerOwner();
    float launchDelay = 0.0f;
    bool repaired = false;
    Squadron* replenish = nullptr;
    for (size_t i = m_squadsInHold.size(); i-- > 0;) {
        if (i >= m_squadsInHold.size())
            continue;
        Squadron* squadron = m_squadsInHold[i];
        Ship* ship = squadron->m_ship;
        if (ship == nullptr)
            continue;
        ship->setPosition(m_myShip->getPosition());
        DockCommand* dock = DockCommandOf(squadron);
        if (dock == nullptr)
            continue;
        Command* inactive = squadron->m_pInactiveCommand;
        if (inactive != nullptr && inactive->getCommandType() == COMMAND_SalCap) {
            const Ship* captured = ship->getShipBeingSalCap().getShipPtr();
            if (captured != nullptr && captured->getSalCapManager() != nullptr)
                captured->getSalCapManager()->update(0.0f);
            squadron->removeInactiveCommand();
        }

        bool unloaded = false;
        if (data->m_dropOffRate > 0.0f && squadron->getResources() > 0) {
            unloadResources(ship, dt);
            unloaded = true;
        }

        const ShipStatic* type = ship->getShipStatic();
        if (type == nullptr)
            continue;
        bool needsService = false;
        bool batchDocked = false;
        if (type->buildBatch < 2) {
            needsService = data->getRepairRateFor(DockFamilyOf(ship)) > 0.0f && DamageOf(ship) > kRepaired;
            if (needsService && !repaired) {
                repairSquadron(squadron, dt);
                repaired = true;
            }
            batchDocked = true;
        } else if (squadron->m_strikeGroup == nullptr) {
            batchDocked = true;
        } else {
            batchDocked = StrikeGroup::isBatchDocked(squadron);
            if (replenish == nullptr && StrikeGroup::needsReplenishment(squadron, this, m_myShip)) {
                needsService = true;
                if (batchDocked) {
                    replenish = squadron;
                    repaired = true;
                }
            } else if (StrikeGroup::needsRepairs(squadron, this)) {
                needsService = true;
                if (batchDocked && StrikeGroup::repairBatchShips(squadron, this, dt))
                    repaired = true;
            }
        }

        const DockPathStatic* path = getPathFor(squadron, PathType_Dock, true);
        const bool latched = ship->isLatched();
        bool launch = false;
        if (!canAccept && (path == nullptr || (path->m_latch && latched))) {
            launch = true;
        } else {
            if (!batchDocked || needsService || unloaded || m_autoLaunch == ShipHoldStayDockedAlways || !canAccept ||
                dock->m_stayDocked || dock->m_launchTime > 0.0f)
                continue;
            if (path == nullptr || pastCapacity.has(squadron) || m_autoLaunch == ShipHoldLaunch || latched ||
                squadron->tryToGetCommand(COMMAND_Resource) != nullptr || ship->getPlayerOwner() != carrierOwner) {
                launch = true;
            } else {
                const std::vector<int32_t>& stay = data->m_stayDockedFamilies;
                launch = std::find(stay.begin(), stay.end(), DockFamilyOf(ship)) == stay.end();
            }
        }
        if (!launch)
            continue;
        if (!squadron->orderLaunchCommand(carrierID, PlayerIndexOf(ship->getPlayerOwner()), kOriginInternal,
                                          squadron->m_inactiveWhenDocked, launchDelay))
            continue;
        launchDelay += UniverseUpdatePeriod;
        giveFirstOrderAfterLaunch(squadron, rallyObject);
        removeFromUIOrder(squadron);
    }

    // 5. The one batch found short of ships in step 4 (and wholly docked) is topped up, once a tick.
    if (replenish != nullptr)
        StrikeGroup::replenishBatchShips(replenish, this, dt);
}
