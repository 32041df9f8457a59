/*
 * Keeps a carrier's docked squadrons, tends them and sends them out again. Squadrons enter through
 * addToHold, which puts them on the saved list m_squadsInHold and on the unsaved launch order
 * m_uiOrder. Each tick update walks the saved list, unloads and repairs, asks launchesThisTick,
 * and after an accepted launch order calls giveRallyOrder. The wait time, stay-docked flag and
 * path id of a squadron live in its dock command, so a squadron must be docked before addToHold
 * sees it. After a restore, postRestore must run to bind the paths and rebuild the launch order.
 */
#include "Source/Engine/ShipHold.h"

#include <algorithm>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Orders the hold gives on its own behalf.
constexpr Command::CommandOrigin kOriginInternal = Command::CO_Internal;
// Below these a squadron counts as empty and whole.
constexpr float kEmptyResources = 0.001f;
constexpr float kWhole = 0.001f;
// Used only when no tuning object exists.
constexpr float kDefaultMinDockingTime = 0.2f;
// The health a ship built to bring a squadron back to strength starts with.
constexpr float kReplacementHealth = 0.1f;
// The legacy order kinds a launched squadron is asked about.
constexpr uint8_t kOrderAttack = 2;
constexpr uint8_t kOrderResource = 5;
// Parade modes: round a rally ship, and round the carrier after a hyperspace arrival.
constexpr int32_t kParadeModeNormal = 0;
constexpr int32_t kParadeModeHyperspaceIn = 1;
// Ships inside die with their carrier.
constexpr Ent::ReasonDied kDiedWithCarrier = Ent::RD_ShipSpecial;

// A missing owner gives 0, the same value as a player whose index is 0.
uint32_t PlayerIndexOf(const Player* player)
{
    return player != nullptr ? static_cast<uint32_t>(player->getPlayerIndex()) : 0u;
}

// Null gives an empty string, so the %s of the traces below gets a valid pointer.
const char* NameOf(const Ent* ent) { return ent != nullptr ? ent->getEntName().c_str() : ""; }

// -1 stands for no ship or no static data; a family without an entry in the repair rates gets the
// default rate.
int32_t DockFamilyOf(const Ent* ent)
{
    return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->GetDockFamilyIndex() : -1;
}

// Null when the squadron has no dock command, so callers test the result or rely on an earlier
// test.
DockCommand* DockCommandOf(const Squadron* squadron)
{
    return static_cast<DockCommand*>(squadron->tryToGetCommand(LCOMMAND_Dock));
}

// Tests the raw amount, so the smallest positive load counts here, while the parking count allows
// a float total just under kEmptyResources.
bool CarriesResources(const Squadron* squadron)
{
    for (const Ship* ship : squadron->getShips()) {
        if (ship->getResources().Raw() > 0)
            return true;
    }
    return false;
}

float ResourcesOf(const Squadron* squadron)
{
    float total = 0.0f;
    for (const Ship* ship : squadron->getShips())
        total += ship->getResources().ToFloat();
    return total;
}

// A ship inside its carrier is not drawn: the view takes it off its render lists (they are the
// view's; nothing of them feeds the simulation).
void TakeOutOfRenderList(Ship* ship) { SimHooks::camera().putInside(ship); }

// A ship built for the local player to bring a squadron back to strength joins the interface's
// hot-key groups 1 to 19 that hold the squadron's lead ship (through its hooks; the groups are the
// view's, nothing of them feeds the simulation).
void JoinHotKeyGroups(const Ship* lead, Ship* added)
{
    // The owner is tested for null first, since an unowned ship would otherwise match when there
    // is no current player.
    if (universe != nullptr && added->getPlayerOwner() != nullptr && added->getPlayerOwner() == universe->getCurrentPlayer())
        SimHooks::interface().shipJoinsGroupsOf(lead, added);
}

// Compares the totals of the whole squadron: 299.9995 of 300 leaves 0.0005 missing and counts as
// whole, 299.5 does not.
bool NeedsHealth(const Squadron* squadron) { return squadron->getTotalMaxHealth() - squadron->getTotalHealth() > kWhole; }

// The Move record's restricted-move flag keeps launched ships from moving on.
bool MayMoveOn(const Ship* ship)
{
    // A ship without a Move record also counts as one that may not move on.
    const BaseCommandStaticInfo* move = ship->getCommandDataStatic(LCOMMAND_Move);
    return move != nullptr && !MoveCommandStaticInfo::exclusive(move);
}

}  // namespace

// Save and restore share this one table, so they stay in step. The sizes must match the members: 4
// bytes for the int32_t setting, 12 for a vector3. A member left out here has to be rebuilt in
// postRestore.
struct ShipHoldSaveRows {
    static constexpr SaveData rows[9] = {
        SaveRow::Pointer<Ship>("m_myShip", QV_SAVE_OFFSET(ShipHold, m_myShip), 1, SDF_Determ),
        SaveRow::Pointers<std::vector<DockPath*>>("m_dockPaths", QV_SAVE_OFFSET(ShipHold, m_dockPaths), SDT_VectorPtrs,
                                                  SDF_Determ),
        SaveRow::Plain("m_autoLaunch", QV_SAVE_OFFSET(ShipHold, m_autoLaunch), 4, 1, SDF_Determ),
        SaveRow::Embedded<SquadronList>("m_squadsInHold", QV_SAVE_OFFSET(ShipHold, m_squadsInHold), 1, SDF_Determ),
        SaveRow::Embedded<SquadronList>("m_squadsDocking", QV_SAVE_OFFSET(ShipHold, m_squadsDocking), 1, SDF_Determ),
        SaveRow::Plain("m_rallyPoint", QV_SAVE_OFFSET(ShipHold, m_rallyPoint), 12, 1, SDF_Determ),
        SaveRow::Plain("m_rallyPointHeading", QV_SAVE_OFFSET(ShipHold, m_rallyPointHeading), 12, 1, SDF_Determ),
        EntIDSaveRow::Row("m_rallyObject", QV_SAVE_OFFSET(ShipHold, m_rallyObject), SDF_Determ),
        SaveRow::Embedded<SquadronList>("m_squadsInterestedInDocking",
                                        QV_SAVE_OFFSET(ShipHold, m_squadsInterestedInDocking), 1, SDF_Determ),
    };
};

// ---- Lifetime ----

ShipHold::ShipHold(Ship* ship, const ShipHoldStatic* statics)
    : SaveObject(true), m_myShip(ship), m_rallyObject(ship != nullptr ? ship->getEntID() : EntID())
{
    // m_uiOrder holds plain pointers, so the observer has to be in place before any squadron
    // enters the list; otherwise a destroyed squadron would stay in the launch order.
    m_squadsInHold.Register_Observer(&m_inHoldObserver);
    const uint32_t paths = statics != nullptr ? statics->getDockPathCount() : 0;
    // Live path i is made from static path i, and postRestore relies on that same index.
    for (uint32_t i = 0; i < paths; ++i)
        m_dockPaths.push_back(DockPath::create(ship, statics->getDockPath(i)));
}

ShipHold::ShipHold(SaveGameData*) : SaveObject(true) { m_squadsInHold.Register_Observer(&m_inHoldObserver); }

ShipHold::~ShipHold()
{
    // The observer is declared after the list and so is destroyed before it; unregistering here
    // keeps the list from calling an observer that is gone.
    m_squadsInHold.Remove_Observer(&m_inHoldObserver);
    for (DockPath* path : m_dockPaths)
        delete path;
    m_dockPaths.clear();
    // Squadrons on the hull are let go; the ships of the others are inside and die with it.
    const std::vector<Squadron*> inHold(m_squadsInHold.begin(), m_squadsInHold.end());
    // Handles, not pointers: the death of one ship may affect others, so each is looked up and
    // checked again just before it is killed.
    std::vector<EntID> inside;
    for (Squadron* squadron : inHold) {
        const std::vector<Ship*> ships = squadron->getShips();
        // One latched ship decides for its whole squadron: with one of three ships latched, all
        // three live on.
        bool latched = false;
        for (const Ship* ship : ships)
            latched = latched || ship->isLatched();
        if (latched) {
            for (Ship* ship : ships) {
                if (ship->isLatched())
                    ship->unSetLatched();
            }
            squadron->orderIdleCommand(PlayerIndexOf(squadron->getPlayerOwner()), kOriginInternal);
        } else {
            for (const Ship* ship : ships)
                inside.push_back(ship->getEntID());
        }
    }
    // Without a universe the ships inside are left as they are; the paths and the latched
    // squadrons have been dealt with by now.
    if (universe == nullptr)
        return;
    for (const EntID& id : inside) {
        Ent* ship = id.getEntPtr();
        if (ship != nullptr && !ship->isDead())
            ship->makeDead(kDiedWithCarrier, 0);
    }
}

// ---- Saving ----

bool ShipHold::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ShipHoldSaveRows::rows>(data, "ShipHold", this, type);
}

bool ShipHold::restore(SaveGameData* data) { return data->readChunks("ShipHold", this, ShipHoldSaveRows::rows); }

void ShipHold::postRestore()
{
    const ShipHoldStatic* data = getShipHoldStatic();
    // An index past the type's static paths binds null: with four saved paths and three static
    // ones, path 3 gets no static data.
    for (uint32_t i = 0; i < m_dockPaths.size(); ++i) {
        if (m_dockPaths[i] != nullptr)
            m_dockPaths[i]->setStaticInfo(data != nullptr ? data->getDockPath(i) : nullptr);
    }
    // Remembers the loaded setting separately, because setAutoLaunch may change m_autoLaunch
    // later.
    m_restoredAutoLaunch = m_autoLaunch;
    m_uiOrder.clear();
    for (Squadron* squadron : m_squadsInHold) {
        // A squadron that was launching left the list when its launch began.
        const Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
        if (squadron != nullptr && (active == nullptr || active->getCommandType() != LCOMMAND_Launch))
            m_uiOrder.push_back(squadron);
    }
    m_uiChanged = true;
}

// ---- Queries ----

int32_t ShipHold::getPathIndexFor(const Squadron* squadron, PathType type, bool preferLatch) const
{
    if (squadron == nullptr)
        return -1;
    // The first ship speaks for the whole squadron; an empty squadron asks with family -1.
    return getPathIndexForFamily(DockFamilyOf(squadron->getFirstShip()), type, preferLatch);
}

// Governs launching as well as docking: when false, changePlayerOwner does nothing and
// launchesThisTick lets out only latched squadrons or those without a dock path.
bool ShipHold::shipHoldCanAcceptNewDockLaunchRequests() const
{
    return m_myShip != nullptr && m_myShip->isCurrentlyAble(AB_AcceptDocking) && m_myShip->allowPassiveActions();
}

uint32_t ShipHold::getParkingUsage() const
{
    uint32_t parked = 0;
    for (const Squadron* squadron : m_squadsInHold) {
        const DockCommand* dock = DockCommandOf(squadron);
        if (dock == nullptr || !dock->isDocked())
            continue;
        const DockPathStatic* path = getPathFor(squadron, PathType_Dock, true);
        // A squadron without any dock path still takes a place, while one that is latching, loaded
        // or damaged does not. Of five docked squadrons, one on a latch path and one damaged,
        // three are counted.
        if ((path == nullptr || !path->m_latch) && ResourcesOf(squadron) < kEmptyResources && !NeedsHealth(squadron))
            ++parked;
    }
    return parked;
}

// ---- The dock and launch commands' calls ----

void ShipHold::registerDockingSquadron(Squadron* squadron) { m_squadsDocking.push_back(squadron); }

void ShipHold::addToHold(Squadron* squadron)
{
    for (Ship* ship : squadron->getShips()) {
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(
                GameEvent_ShipDocked(squadron->getPlayerOwner(), ship->getEntID(), m_myShip->getEntID()));
        // The hold moves the ships by setting their position each tick, so they must not keep a
        // speed of their own.
        ship->setVelocity(vector3::zero);
    }
    if (DockCommand* dock = DockCommandOf(squadron)) {
        dock->m_launchTime = ITweak::i() != nullptr ? ITweak::i()->Docking.minDockingTime : kDefaultMinDockingTime;
        // With every parking place taken the squadron need not wait to go again.
        const ShipHoldStatic* data = getShipHoldStatic();
        // The newcomer is not on the list yet, so the count covers the others only: with a
        // capacity of 4, four parked squadrons set its wait to 0, three leave the minimum time.
        if (data != nullptr && getParkingUsage() >= static_cast<uint32_t>(data->m_parkingCapacity))
            dock->m_launchTime = 0.0f;
    }
    // A retiring squadron gets its docked events but never enters either list, hence the return
    // before the insertions.
    if (squadron->tryToGetCommand(LCOMMAND_Retire) != nullptr) {
        squadron->retire();
        return;
    }
    m_squadsInHold.push_back(squadron);
    m_uiOrder.push_back(squadron);
    m_uiChanged = true;
}

// ---- Squadrons made inside ----

Squadron* ShipHold::createSquadron(const char* shipType, uint32_t count)
{
    Squadron* squadron = EntFactory::instance()->createSquadron(
        "", shipType, static_cast<int32_t>(PlayerIndexOf(m_myShip->getPlayerOwner())), count);
    if (squadron == nullptr)
        return nullptr;
    // The formations are moved to the carrier before their ships take their initial positions in
    // them.
    for (Formation* formation : squadron->getFormations()) {
        formation->setTransform(m_myShip->getPosition(), m_myShip->getCoordSys());
        formation->setShipsToInitialPositions();
    }
    // Asks for a launch path, since a squadron made inside must be able to leave. Docking comes
    // before addToHold, which writes the wait time into the dock command.
    if (getPathFor(squadron, PathType_Launch, true) != nullptr) {
        squadron->instantDockWith(m_myShip->getEntID(), false);
        addToHold(squadron);
    } else {
        hyperspaceInSquadron(squadron);
    }
    return squadron;
}

// Every check comes before the first change, so a refused squadron keeps its commands and its
// place. A latch launch path is accepted only together with a latch dock path.
void ShipHold::instantlyAndDestructivelyDockSquadron(Squadron* squadron, bool stayDocked)
{
    const DockPathStatic* launch = getPathFor(squadron, PathType_Launch, false);
    const DockPathStatic* dock = getPathFor(squadron, PathType_Dock, false);
    const Ship* lead = squadron->getFirstShip();
    if (dock == nullptr) {
        dbTracefAux("trying to instantly dock %s with %s, no dock path!", NameOf(lead), NameOf(m_myShip));
        return;
    }
    if (launch == nullptr) {
        dbTracefAux("trying to instantly dock %s with %s, no launch path!", NameOf(lead), NameOf(m_myShip));
        return;
    }
    if (launch->m_latch && !dock->m_latch) {
        dbTracefAux("trying to instantly dock %s with %s, the only launch path is a latch path!", NameOf(lead),
                    NameOf(m_myShip));
        return;
    }
    // Must precede instantDockWith, or the new dock command would be killed with the old ones.
    squadron->killAllCommands();
    squadron->instantDockWith(m_myShip->getEntID(), stayDocked);
    addToHold(squadron);
    // Only squadrons that go inside are put to sleep, formation by formation when there are
    // several; a latching one stays awake on the hull.
    if (!dock->m_latch) {
        if (squadron->getFormations().size() > 1) {
            for (Formation* formation : squadron->getFormations())
                squadron->anesthetizeFormation(formation);
        } else {
            squadron->anesthetize();
        }
    }
    Ship* first = squadron->getFirstShip();
    if (first == nullptr)
        return;
    if (dock->m_latch) {
        // Only the first ship latches, at the path's last point with that point's orientation;
        // carrying it there is the latching commands' part.
        if (dock->getPointCount() > 0) {
            const DockPathPointStatic* last = dock->getPoint(dock->getPointCount() - 1);
            // The point is relative to the carrier: its offset is turned by the carrier's axes,
            // then added to the carrier's position. With the carrier unrotated at (100, 0, 0), the
            // point (0, 5, 10) gives (100, 5, 10).
            first->setTransform(m_myShip->getPosition() + last->m_position * m_myShip->getCoordSys(),
                                last->m_orientation * m_myShip->getCoordSys());
        }
        first->setLatched(m_myShip->getEntID());
        const DockCommand* command = DockCommandOf(squadron);
        // The id is kept in eight bits, so path indices have to stay below 256; without a dock
        // command path 0 is taken.
        first->setLatchPathID(static_cast<uint8_t>(command != nullptr ? command->m_dockPathID : 0));
    } else {
        for (Ship* ship : squadron->getShips())
            TakeOutOfRenderList(ship);
    }
}

void ShipHold::hyperspaceInSquadron(Squadron* squadron)
{
    for (Formation* formation : squadron->getFormations())
        formation->setShipsToInitialPositions();
    // Woken before the parade order, so the squadron is awake when it gets it.
    squadron->rouse();
    squadron->orderParadeCommand(m_myShip->getEntID(), PlayerIndexOf(m_myShip->getPlayerOwner()), kOriginInternal,
                                 kParadeModeHyperspaceIn);
}

// ---- Rally point and owner ----

void ShipHold::setRallyPoint(const vector3& point)
{
    m_rallyPoint = point;
    // This heading stands when the carrier is a zombie or the point lies straight above or below
    // it.
    vector3 heading(0.0f, 0.0f, 1.0f);
    if (!m_myShip->isZombie()) {
        const vector3 carrier = m_myShip->getPosition();
        const vector3 flat(point.x - carrier.x, 0.0f, point.z - carrier.z);
        // Height is ignored, and a zero vector must not be normalized. Carrier (10, 0, 10) and
        // point (13, 50, 14) give (3, 0, 4), hence the heading (0.6, 0, 0.8).
        if (flat.x != 0.0f || flat.z != 0.0f) {
            heading = flat;
            heading.normalize();
        }
    }
    m_rallyPointHeading = heading;
    // A fixed point replaces the rally object; with the old handle kept, the point would go on
    // following that object.
    m_rallyObject = EntID();
}

void ShipHold::changePlayerOwner(Player* newOwner)
{
    if (!shipHoldCanAcceptNewDockLaunchRequests())
        return;
    // Walks a copy, because launch orders may take squadrons off the list. No rally order follows
    // here, unlike in update.
    const std::vector<Squadron*> inHold(m_squadsInHold.begin(), m_squadsInHold.end());
    for (Squadron* squadron : inHold)
        squadron->orderLaunchCommand(m_myShip->getEntID(), PlayerIndexOf(newOwner), kOriginInternal);
}

// ---- The tick ----

bool ShipHold::repairSquadron(Squadron* squadron, float dt)
{
    const ShipHoldStatic* data = getShipHoldStatic();
    if (data == nullptr)
        return false;
    const std::vector<Ship*> ships = squadron->getShips();
    for (Ship* ship : ships) {
        const float max = ship->getMaxHealth();
        const float health = ship->getCurrentHealth();
        if (health >= max)
            continue;
        const float rate = data->getRepairRateFor(DockFamilyOf(ship));
        // Caps the gain at what is missing. With rate 10 and dt 0.1, a ship at 99.5 of 100 gains
        // 0.5 and is done; the loop then goes on to the next damaged ship, which may gain a full
        // 1.0 in the same call.
        const float gain = max - health < rate * dt ? max - health : rate * dt;
        ship->increaseHealth(gain);
        if (ship->getCurrentHealth() < max)
            return false;
        // Sets the exact maximum, so rounding in the sum leaves nothing over it.
        ship->setCurrentHealth(max);
    }
    // Every ship is whole: a squadron short of its type's size gets one more.
    Ship* lead = squadron->getFirstShip();
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    // Replacements come one at a time: with SquadronSize 5 and three whole ships, a fourth is
    // added, and a fifth only once later calls have healed the fourth.
    if (type == nullptr || squadron->count() >= type->SquadronSize)
        return false;
    Ship* added = EntFactory::instance()->createShip(lead->getEntName().c_str(),
                                                     static_cast<int32_t>(PlayerIndexOf(lead->getPlayerOwner())));
    if (added == nullptr)
        return false;
    added->setTransform(lead->getPosition(), lead->getCoordSys());
    squadron->addShip(added);
    added->forceCurrentHealthTo(kReplacementHealth);
    JoinHotKeyGroups(lead, added);
    return false;
}

bool ShipHold::launchesThisTick(Squadron* squadron, bool canAccept, bool unloading, bool needsRepair) const
{
    // The caller must have made sure that the squadron has a dock command; it is read below
    // without a test.
    const DockCommand* dock = DockCommandOf(squadron);
    const DockPathStatic* path = getPathFor(squadron, PathType_Dock, true);
    const Ship* lead = squadron->getFirstShip();
    const bool latched = lead != nullptr && lead->isLatched();
    if (!canAccept) {
        // A squadron inside stays; one on the hull, or one that has no way back in, goes.
        if (path != nullptr && !path->m_latch)
            return false;
        if (path != nullptr && path->m_latch && !latched)
            return false;
        return true;
    }
    // Each of these holds the squadron back under any launch setting, but only while the carrier
    // accepts requests; the branch above ignores them.
    if (m_autoLaunch == ShipHoldStayDockedAlways || unloading || needsRepair || dock->m_stayDocked ||
        dock->m_launchTime > 0.0f)
        return false;
    if (m_autoLaunch != ShipHoldStayDockedUpToLimit)
        return true;
    const ShipHoldStatic* data = getShipHoldStatic();
    // The comparison is strict because a parked squadron is in the count itself: with a capacity
    // of 4 it may stay as one of four, and goes when five are parked. Latched, resource-gathering
    // and foreign squadrons never park.
    if (path == nullptr || data == nullptr || getParkingUsage() > static_cast<uint32_t>(data->m_parkingCapacity) ||
        latched || squadron->tryToGetCommand(LCOMMAND_Resource) != nullptr ||
        squadron->getPlayerOwner() != m_myShip->getPlayerOwner())
        return true;
    const int32_t family = DockFamilyOf(lead);
    for (int32_t parks : data->m_stayDockedFamilies) {
        if (parks == family)
            return false;
    }
    return true;
}

void ShipHold::giveRallyOrder(Squadron* squadron, Ent* rallyObject)
{
    const Ship* lead = squadron->getFirstShip();
    Player* owner = squadron->getPlayerOwner();
    // An inactive command the squadron already has is left to stand, so the hold gives no order of
    // its own over it.
    if (lead == nullptr || squadron->getInactiveCommand() != nullptr || !MayMoveOn(lead) ||
        owner != m_myShip->getPlayerOwner())
        return;
    const uint32_t player = PlayerIndexOf(owner);
    const EntID carrier = m_myShip->getEntID();
    if (rallyObject == nullptr) {
        squadron->orderRallyParadeCommand(carrier, player, kOriginInternal);
        return;
    }
    const EntType kind = rallyObject->getEntType();
    if (kind == EntType::Asteroid || kind == EntType::Salvage) {
        // A squadron that cannot gather resources just flies to the object.
        if (squadron->canExecuteOrder(static_cast<OrderType>(kOrderResource))) {
            Selection targets;
            targets.push_back(rallyObject);
            squadron->orderResourceCommand(targets, player, kOriginInternal);
        } else {
            squadron->orderMoveToEntCommand(rallyObject->getEntID(), vector3::zero, player, kOriginInternal);
        }
        return;
    }
    Ship* rallyShip = Squadron::asShip(rallyObject);
    // An object that is neither asteroid, salvage nor ship is treated like no rally object at all.
    if (rallyShip == nullptr) {
        squadron->orderRallyParadeCommand(carrier, player, kOriginInternal);
        return;
    }
    const Squadron* rallySquadron = rallyShip->getSquadron();
    const Command* gate = rallySquadron != nullptr ? rallySquadron->tryToGetCommand(LCOMMAND_FormHyperspaceGate) : nullptr;
    // Tested before friend or foe, so a ready gate is used whoever owns the ship.
    if (gate != nullptr && static_cast<const FormHyperspaceGateCommand*>(gate)->m_State == FormHyperspaceGateCommand::kReady) {
        squadron->orderHyperspaceViaGateCommand(rallyShip->getEntID(), player, kOriginInternal);
        return;
    }
    const Player* rallyOwner = rallyShip->getPlayerOwner();
    // A ship without an owner counts as friendly and is not attacked.
    const bool friendly = rallyOwner == nullptr || rallyOwner == owner ||
                          Alliance::isAllied(rallyOwner->getPlayerIndex(), owner->getPlayerIndex());
    // A squadron that cannot attack falls through and parades or moves to the enemy ship like to
    // any other.
    if (!friendly && squadron->canExecuteOrder(static_cast<OrderType>(kOrderAttack))) {
        Selection targets;
        targets.push_back(rallyShip);
        squadron->orderAttackCommand(targets, player, kOriginInternal, false, false, vector3::zero);
        return;
    }
    // The carrier is its own rally object from construction on, so by default a launched squadron
    // gets no further order here.
    if (rallyShip == m_myShip)
        return;
    if (rallyShip->getParadeFormation() != nullptr)
        squadron->orderParadeCommand(rallyShip->getEntID(), player, kOriginInternal, kParadeModeNormal);
    else
        squadron->orderMoveToEntCommand(rallyShip->getEntID(), vector3::zero, player, kOriginInternal);
}

void ShipHold::update(float dt)
{
    const ShipHoldStatic* data = getShipHoldStatic();
    if (m_myShip == nullptr || data == nullptr)
        return;
    const EntID carrierID = m_myShip->getEntID();

    // 1. The docking lists.
    refreshShipsDocking();

    // 2. The rally point follows its object (this tick's rally object).
    Ent* rallyObject = updateRallyPoint();

    // 3. From the last squadron in to the first; one squadron is repaired a tick.
    const bool canAccept = shipHoldCanAcceptNewDockLaunchRequests();
    bool repaired = false;
    // Launching can shorten the list during the walk, so the index is checked again each time. If
    // five squadrons drop to three while i is 4, then i = 3 is skipped and the walk goes on at 2.
    for (size_t i = m_squadsInHold.size(); i-- > 0;) {
        if (i >= m_squadsInHold.size())
            continue;
        Squadron* squadron = m_squadsInHold[i];
        // Done before the dock command test, so squadrons without one are carried along too.
        for (Ship* ship : squadron->getShips())
            ship->setPosition(m_myShip->getPosition());
        if (DockCommandOf(squadron) == nullptr)
            continue;

        // Stays true for the tick that empties the last ship, so the squadron can launch from the
        // next tick at the earliest.
        bool unloading = false;
        if (data->m_dropOffRate > 0.0f && CarriesResources(squadron)) {
            for (Ship* ship : squadron->getShips()) {
                if (ship->getResources().Raw() > 0)
                    unloadResources(ship, dt);
            }
            unloading = true;
        }

        const float rate = data->getRepairRateFor(DockFamilyOf(squadron->getFirstShip()));
        // A family with rate 0 is never held back for repair, so its squadrons may launch damaged.
        // The value is taken before the repair, so a squadron healed this tick still waits for the
        // next.
        const bool needsRepair = rate > 0.0f && NeedsHealth(squadron);
        // The walk runs backwards, so the last damaged squadron in is served first; the others
        // wait, still held by needsRepair.
        if (needsRepair && !repaired) {
            repairSquadron(squadron, dt);
            repaired = true;
        }

        if (!launchesThisTick(squadron, canAccept, unloading, needsRepair))
            continue;
        // A refused launch leaves the squadron in both lists, to be tried again next tick. The
        // rally order comes only after an accepted launch.
        if (!squadron->orderLaunchCommand(carrierID, PlayerIndexOf(squadron->getPlayerOwner()), kOriginInternal))
            continue;
        giveRallyOrder(squadron, rallyObject);
        removeFromUIOrder(squadron);
    }
}

void ShipHold::NotVisibleAnymore(Squadron* squadron)
{
    // Removes every entry of the squadron and does nothing if there is none; m_squadsInHold is
    // left alone, so update still tends the squadron.
    m_uiOrder.erase(std::remove(m_uiOrder.begin(), m_uiOrder.end(), squadron), m_uiOrder.end());
}
