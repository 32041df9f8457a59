/*
 * Drives one craft through capturing a ship, harvesting technology from it or towing salvage home.
 * update first checks that the target can still be had, then runs the step for m_State: fly near,
 * register for a point, latch, and from there wait for other craft, tow, or harvest and fly off.
 * The target's SalCapManager is shared by the craft working on it, and its registrations and state
 * tell a command whether the points are full and the target is under way. Registration must come
 * before the flight to the latch point. The journey home is handed to a dock command.
 */
#include "Source/Engine/SalCapCommand.h"

#include <algorithm>
#include <cstdint>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandSight.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Directions.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapDockListener.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr float kDefaultApproachDistance = 200.0f;
// Waiting longer than this for the other craft is news once per wait.
constexpr float kWaitingEventTime = 30.0f;
// A salvage object credited and spent fades out over this long.
constexpr float kSpentSalvageDieTime = 1.5f;
// Salvage is credited as salvage income.
constexpr int32_t kIncomeSalvage = 4;

enum SalCapEventKind : int32_t {
    kStarting = 15,
    kGrabbedTarget = 16,
    kWaiting = 17,
    kReturningTarget = 18,
    kHarvestedTech = 20,
    kTechnologyReturned = 21,
    kLatchedTarget = 23,
};

const SaveData kSalCapCommandRows[6] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(SalCapCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(SalCapCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_techHarvested", QV_SAVE_OFFSET(SalCapCommand, m_techHarvested), 4, 1, SDF_Determ),
    SaveRow::Plain("m_unLatchPoint", QV_SAVE_OFFSET(SalCapCommand, m_unLatchPoint), 4, 3, SDF_Determ),
    SaveRow::Plain("m_timeSinceSalCapStart", QV_SAVE_OFFSET(SalCapCommand, m_timeSinceSalCapStart), 4, 1, SDF_Determ),
    SaveRow::Custom("m_entsToCapture", QV_SAVE_OFFSET(SalCapCommand, m_entsToCapture), &commandSaveIdList,
                    &commandRestoreIdList, SDF_Determ),
};

// getDebugStrings indexes this by m_State, so the entries must stay in the order of the state
// enumeration, one for each value from Initial to ReturningToBaseWithTech.
const char* const kSalCapCommandStateNames[13] = {
    "SALCAPSTATE_Initial",
    "SALCAPSTATE_MovingToTarget",
    "SALCAPSTATE_MovingToLatchPoint",
    "SALCAPSTATE_HarvestingTech",
    "",
    "SALCAPSTATE_WaitForLatchPointsFull",
    "",
    "SALCAPSTATE_WaitForTargetReleased",
    "SALCAPSTATE_ReturningToDockWithTarget",
    "",
    "",
    "SALCAPSTATE_ReturningToBaseWithTarget",
    "SALCAPSTATE_ReturningToBaseWithTech",
};

Ship* SalCapAsShip(Ent* ent) { return ent != nullptr ? ent->getShipPtr() : nullptr; }

Salvage* AsSalvage(Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::Salvage ? static_cast<Salvage*>(ent) : nullptr;
}

SalCapManager* AbilityOf(Ent* ent)
{
    Ship* ship = SalCapAsShip(ent);
    return ship != nullptr ? ship->getSalCapManager() : nullptr;
}

// The points held: by the craft latched to the target and by the one that has the target in tow
// (it holds its point while the target hangs on it).
int32_t HeldPoints(const SalCapManager* ability, const Ship* target)
{
    // Latching is looked at from both sides because latchWithTarget turns it round: the target
    // lets go of the craft that starts the tow, and that craft takes hold of the target. Counting
    // one side only would drop the total by one at that moment, and the waiting craft would see a
    // free point.
    int32_t held = 0;
    for (const EntID& id : ability->m_registeredShips) {
        const Ship* craft = id.getShipPtr();
        if (craft != nullptr && (holdsLatched(target, craft) || holdsLatched(craft, target)))
            ++held;
    }
    return held;
}

bool AllPointsHeld(const SalCapManager* ability, const Ship* target)
{
    // With three slots, two craft latched to the target and a third towing it count 3 and pass; a
    // third still flying in leaves 2 and fails. A target with no slots passes at once.
    return HeldPoints(ability, target) >= static_cast<int32_t>(ability->m_shipSlots.size());
}

int32_t PlayerIndexOf(const Ship* ship)
{
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

}  // namespace

// ---- Life -------------------------------------------------------------------------------------

SalCapCommand::SalCapCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
    : Command(squadron, origin)
{
    // The first id becomes the target and the whole list is kept, so changeCaptureeTarget can fall
    // back on the others later.
    commandTargetIds(targets, m_entsToCapture);
    if (!m_entsToCapture.empty())
        m_target = m_entsToCapture.front();
    if (SalCapDockListener* listener = SalCapDockListener::Instance())
        listener->add(this);
}

SalCapCommand::SalCapCommand(SaveGameData* data) : Command(data) {}

SalCapCommand::~SalCapCommand()
{
    SalCapDockListener* listener = SalCapDockListener::Instance();
    if (listener != nullptr && !listener->remove(this))
        dbFatalfAux("Couldn't unregister SalCapCommand 0x%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
}

void SalCapCommand::postRestore(SaveGameData* data)
{
    Command::postRestore(data);
    if (SalCapDockListener* listener = SalCapDockListener::Instance())
        listener->add(this);
}

bool SalCapCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "SalCapCommand", kSalCapCommandRows); }

bool SalCapCommand::restore(SaveGameData* data) { return restoreWith(data, "SalCapCommand", kSalCapCommandRows); }

// ---- Answers ----------------------------------------------------------------------------------

Ship* SalCapCommand::craft() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

float SalCapCommand::approachDistance() const
{
    const auto* info = static_cast<const SalCapCommandStaticInfo*>(getStaticInfo());
    return info != nullptr ? info->m_approachDistance : kDefaultApproachDistance;
}

// The record's first flag is read and kept, and nothing uses it.
bool SalCapCommand::instantGrab() const
{
    const auto* info = static_cast<const SalCapCommandStaticInfo*>(getStaticInfo());
    // latchWithTarget reads this answer: when true, the craft takes the target as soon as it has
    // latched, without waiting for the other points or needing a ship to dock with. No record
    // means false.
    return info != nullptr && info->m_instantGrab;
}

bool SalCapCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // A repeated order for the same target is refused, so giving it twice does not throw away a
    // capture in progress. A different target, another kind of command or a null command may
    // interrupt.
    if (newCommand == nullptr || newType != COMMAND_SalCap)
        return true;
    return static_cast<const SalCapCommand*>(newCommand)->m_target != m_target;
}

Ent* SalCapCommand::getEntToNotAvoid() const
{
    // Null means the target gets no exemption from avoidance, which suits a craft still on its way
    // or one that has let go. For the latching flight latchingEntToNotAvoid decides. In the
    // remaining states the target itself is exempt, as a craft cannot both keep clear of an object
    // and stay latched to it.
    if (m_State == Initial || m_State == MovingToTarget || m_State == DetachedWithTech || m_State == WaitForHoldReleased ||
        m_State > ReturningToBaseWithTech)
        return nullptr;
    if (m_State == MovingToLatchPoint)
        return latchingEntToNotAvoid(*this, m_target.getEntPtr());
    return m_target.getEntPtr();
}

Ent* SalCapCommand::getEntToNotCollideWith() const { return getEntToNotAvoid(); }

vector3 SalCapCommand::getDestinationDtrm() const { return commandTargetDestination(*this, m_target.getEntPtr(), false); }

vector3 SalCapCommand::getDestinationVis() const { return commandTargetDestination(*this, m_target.getEntPtr(), true); }

void SalCapCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    if (m_State >= Initial && m_State <= ReturningToBaseWithTech)
        out.push_back(DebugString{kSalCapCommandStateNames[m_State], {0.8f, 0.8f, 1.0f, 1.0f}});
}

bool SalCapCommand::seen(const Ent* target) const { return commandSeesTarget(*this, target); }

void SalCapCommand::publish(int32_t kind) const
{
    Ship* own = craft();
    if (own != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_SalCapEvent(own->getPlayerOwner(), kind, own, m_target.getEntPtr()));
}

// Takes the first acceptable id in the order of the list, not the nearest. A ship passes if this
// craft is seen to share in its capture already or is latched to it, or if it has room: with a
// capacity of 4 and 3 registered there is room, unless all its slots are latched. Salvage passes
// if it is already this craft's or has a free space. Dead objects and ships without a manager are
// skipped.
Ent* SalCapCommand::getBestTarget() const
{
    Ship* own = craft();
    for (const EntID& id : m_entsToCapture) {
        Ent* candidate = id.getAliveEntPtr();
        if (candidate == nullptr)
            continue;
        if (Ship* ship = SalCapAsShip(candidate)) {
            const SalCapManager* ability = ship->getSalCapManager();
            if (ability == nullptr)
                continue;
            if ((seen(ship) && own != nullptr && own->isShipInvolvedInSameSalCap(ship)) || holdsLatched(ship, own) ||
                (ability->registeredCount() < ability->capacity() && !ability->hasAllSlotsLatched()))
                return candidate;
        } else if (Salvage* salvage = AsSalvage(candidate)) {
            if (holdsLatched(salvage, own) || salvage->getResourcingSpaceFor(own) != nullptr ||
                (own != nullptr && own->getWhatWeAreLatchedTo() == salvage) || salvage->getNumberOfFreeResourcingSpaces() > 0)
                return candidate;
        }
    }
    return nullptr;
}

// ---- Steps ------------------------------------------------------------------------------------

void SalCapCommand::setCaptureAnimation() const
{
    // Only a craft whose capture state is inactive is switched to active. resetCommand sets the
    // inactive state, so a call to both must put this one last.
    Ship* own = craft();
    const MadState* mad = own != nullptr ? own->getMadState() : nullptr;
    if (mad != nullptr && mad->getState(MADSTATE_CaptureInActive))
        own->setMadStateOn(MADSTATE_CaptureActive);
}

void SalCapCommand::moveToTarget(Ent* target)
{
    Ship* own = craft();
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (own != nullptr && formation != nullptr && target != nullptr) {
        // The goal lies on the line from target to craft, so the craft stops on its own side. At
        // the default distance of 200 it is 140 from the target's position, well inside the 200
        // plus bounding radius that update accepts as arrived.
        const vector3 away = directionOrForward(own->getPosition() - target->getPosition());
        FormationTargetInfo flight;
        flight.getDynamicPoint().UseSpaceObjectAtWorldOffset(target, away * (0.7f * approachDistance()));
        flight.setDoPathFinding(true);
        formation->Move(flight);
    }
    m_State = MovingToTarget;
}

void SalCapCommand::moveToLatchPoint(Ent* target)
{
    Ship* own = craft();
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    auto* mesh = target != nullptr ? target->getEntMeshPtr() : nullptr;
    if (own != nullptr && formation != nullptr && mesh != nullptr) {
        Salvage* salvage = AsSalvage(target);
        // The point is the one reserved for this craft by registerShip, so registration must come
        // first. Without a point no latch flight is issued.
        const LatchManager::LatchPoint* point = nullptr;
        if (salvage != nullptr)
            point = salvage->getResourcingSpaceFor(own);
        else if (const SalCapManager* ability = AbilityOf(target))
            point = ability->getPointFor(own);
        if (point != nullptr) {
            DynamicPoint approach;
            // The approach offset is kept for detachWithTechnology, which flies the craft back out
            // to it relative to the target's body.
            m_unLatchPoint = FormationLatchCommand::getLatchPoint(approach, own, mesh, point->position, point->orientation,
                                                                  salvage != nullptr, true)
                                 ? approach.m_Offset
                                 : own->getPosition();
            formation->Latch(target->getEntID(), point->position, point->orientation, salvage != nullptr);
        }
    }
    m_State = MovingToLatchPoint;
}

void SalCapCommand::shutDownCaptureeCommand(Ship* target) const
{
    Squadron* theirs = target != nullptr ? target->getSquadron() : nullptr;
    if (theirs == nullptr)
        return;
    if (theirs->tryToGetCommand(COMMAND_Resource) != nullptr || theirs->tryToGetCommand(COMMAND_Capture) != nullptr ||
        theirs->tryToGetCommand(COMMAND_Dock) != nullptr)
        theirs->orderIdleCommand(PlayerIndexOf(target), CO_SalCap);
}

void SalCapCommand::dockWith(Ship* dockShip, int32_t attempts, bool latchOverride)
{
    Squadron* squadron = m_pSquadron;
    // The returning states end this command at their next update, so it is set aside before the
    // dock order takes over. The latch override is written afterwards because it belongs to the
    // dock command that the order brings in.
    squadron->makeCurrentCommandInactive();
    squadron->orderDockCommand(dockShip->getEntID(), PlayerIndexOf(craft()), CO_SalCap, false, false, false, true, attempts);
    if (latchOverride) {
        if (auto* docking = dynamic_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)))
            docking->m_dockLatchOverride = 1;
    }
}

// Settles what a craft does once latched. False means it is not latched or has no ship to dock
// with, and update then looks for another target. Otherwise it harvests a target that has
// technology, waits for more craft, or, as the one that fills the last point, starts the journey
// home.
bool SalCapCommand::latchWithTarget(Ship* target)
{
    Ship* own = craft();
    SalCapManager* ability = target->getSalCapManager();
    if (ability == nullptr || !holdsLatched(target, own))
        return false;
    if (ability->getTechnologyAmount() > 0.0f) {
        m_State = HarvestingTech;
        ability->setSalvageCapturingState(SalCapManager::HarvestingTech);
        return true;
    }
    const bool grab = instantGrab();
    Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DQO_InsideOnly, true, -1);
    if (dockShip == nullptr && !grab) {
        target->unLatchObject(own);
        return false;
    }
    const bool docking = ability->dockWithCapturer();
    // A craft that latches while another already tows the target home only holds its point.
    const bool underWay = ability->getState() >= SalCapManager::ReturningToBase;
    bool stillFree = false;
    // Take a target with two slots: the first craft finds one point held, sets Latching and waits;
    // the second finds two held and goes on. An instant grab goes on with the first craft.
    if (!underWay && (AllPointsHeld(ability, target) || grab)) {
        shutDownCaptureeCommand(target);
        if (docking || grab) {
            // The latch is turned round in this order: the target lets go of the craft before the
            // craft takes hold of the target, so the two do not hold each other.
            target->unLatchObject(own);
            own->latchObject(target, false);
            ability->setSalvageCapturingState(grab ? SalCapManager::Held : SalCapManager::CapturerDocking);
        } else {
            ability->setSalvageCapturingState(SalCapManager::ReturningToBase);
        }
    } else {
        if (!underWay)
            ability->setSalvageCapturingState(SalCapManager::Latching);
        stillFree = true;
    }
    if (ability->registeredCount() == static_cast<int32_t>(ability->m_shipSlots.size()) || grab)
        target->m_beingSalCap = true;
    if (grab) {
        m_pSquadron->makeCurrentCommandInactive();
        m_pSquadron->orderIdleCommand(PlayerIndexOf(own), CO_SalCap);
        own->setHeldSalCapShip(target);
        publish(kGrabbedTarget);
        publish(kLatchedTarget);
        m_State = HoldingTarget;
    } else if (stillFree) {
        // Points still free: wait for the other craft, latched.
        m_State = WaitForLatchPointsFull;
        m_timeSinceSalCapStart = 0.0f;
    } else if (docking) {
        // This craft holds the target now and tows it home.
        const ShipHold* hold = target->getShipHold();
        if (hold != nullptr && hold->areDockedShipsLatched()) {
            m_State = WaitForHoldReleased;
        } else {
            dockWith(dockShip, -1, false);
            publish(kReturningTarget);
            m_State = ReturningToDockWithTarget;
        }
    } else {
        // Here the target flies itself in. Its dock and move abilities are switched back on before
        // its squadron gets the dock order, and this craft stays latched and goes to the waiting
        // state.
        for (int32_t ability : {AB_Dock, AB_Move})
            target->m_tempAbilityDisabled[ability] = false;
        if (Squadron* theirs = target->getSquadron()) {
            theirs->orderDockCommand(dockShip->getEntID(), PlayerIndexOf(own), CO_SalCap, false, false, true, true, 10);
            if (auto* theirDock = dynamic_cast<DockCommand*>(theirs->tryToGetCommand(COMMAND_Dock)))
                theirDock->m_dockLatchOverride = 1;
        }
        publish(kReturningTarget);
        publish(kGrabbedTarget);
        m_timeSinceSalCapStart = 0.0f;
        m_State = WaitForLatchPointsFull;
    }
    setCaptureAnimation();
    return true;
}

bool SalCapCommand::latchWithSalvage(Salvage* salvage)
{
    Ship* own = craft();
    if (!holdsLatched(salvage, own))
        return false;
    salvage->unLatchObject(own);
    own->latchObject(salvage, false);
    Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DQO_InsideOnly, false, -1);
    if (dockShip == nullptr)
        return false;
    dockWith(dockShip, 5, true);
    setCaptureAnimation();
    m_State = ReturningToDockWithSalvage;
    return true;
}

float SalCapCommand::harvestedTech(Ship* target)
{
    // Progress is only read here, and capped at 1.0, the value update takes as finished. Once it
    // is above 0 the event goes out at each call, which is once per update while harvesting.
    const SalCapManager* ability = target != nullptr ? target->getSalCapManager() : nullptr;
    m_techHarvested = std::min(1.0f, ability != nullptr ? ability->m_techHarvestProgress : 0.0f);
    if (m_techHarvested > 0.0f)
        publish(kHarvestedTech);
    return m_techHarvested;
}

void SalCapCommand::detachWithTechnology(Ship* target)
{
    Ship* own = craft();
    target->unLatchObject(own);
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (formation == nullptr)
        return;
    FormationTargetInfo flight;
    DynamicPoint& point = flight.getDynamicPoint();
    // The goal is an offset in the target's body space, so it moves and turns with the target. The
    // fields are written directly, so invalidate has to come after them.
    point.UseSpaceObject(target);
    point.m_Offset = m_unLatchPoint;
    point.m_OffsetInBodySpace = true;
    point.invalidate();
    formation->Move(flight);
}

bool SalCapCommand::returnWithTechnology()
{
    Ship* dockShip = DockCommand::getClosestShipToDockWith(craft(), DQO_Any, true, -1);
    if (dockShip == nullptr)
        return false;
    // The order matters: resetCommand gives back the registration, sets the capture animation
    // inactive and puts the state to Initial, so animation and state are set after it. It leaves
    // m_target and m_techHarvested alone, which shipHasDocked needs to report the technology.
    resetCommand();
    setCaptureAnimation();
    m_State = ReturningToBaseWithTech;
    dockWith(dockShip, -1, false);
    return true;
}

bool SalCapCommand::changeCaptureeTarget()
{
    Ship* own = craft();
    if (own == nullptr)
        return false;
    Ent* current = m_target.getEntPtr();
    // Registration and latch are given up before the search, so no point stays reserved on a
    // target that is left. If nothing suits, false ends the command.
    if (SalCapManager* ability = AbilityOf(current)) {
        ability->unRegisterShip(own);
        current->getEntMeshPtr()->unLatchObject(own);
    } else if (Salvage* salvage = AsSalvage(current)) {
        salvage->unRegisterShip(own);
        salvage->unLatchObject(own);
    }
    Ent* best = getBestTarget();
    if (best == nullptr)
        return false;
    m_target = best->getEntID();
    m_State = Initial;
    return true;
}

void SalCapCommand::creditSalvage(Salvage* salvage) const
{
    Ship* own = craft();
    if (salvage == nullptr || own == nullptr)
        return;
    if (Player* player = own->getPlayerOwner())
        player->increaseResourceUnits(salvage->getResourceValue(), kIncomeSalvage);
    // The value is paid out first, then set to zero before the salvage dies, so a second call
    // would pay nothing.
    salvage->setResourceValue(QV2_Fixed<10>());
    salvage->makeDead(Ent::RD_None, 0, nullptr);
    salvage->setMyEntDieTime(kSpentSalvageDieTime);
    salvage->unRegisterShip(own);
}

// Returns false in both cases, so a caller that returns this result ends the command; the parade
// order is given only when there is a ship to go to.
bool SalCapCommand::paradeHome(bool salvageCapture)
{
    Ship* own = craft();
    Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DQO_Any, salvageCapture, -1);
    if (dockShip != nullptr)
        m_pSquadron->orderParadeCommand(dockShip->getEntID(), PlayerIndexOf(own), CO_SalCap, 0);
    return false;
}

// ---- The tick ---------------------------------------------------------------------------------

bool SalCapCommand::update(float dt)
{
    if (getStaticInfo() == nullptr)
        return false;
    Ship* own = craft();
    Ent* target = m_target.getEntPtr();
    Ship* targetShip = SalCapAsShip(target);
    Salvage* salvage = AsSalvage(target);
    SalCapManager* ability = AbilityOf(target);
    const bool gone = target == nullptr || target->isDead() || target->isZombie();
    const bool released = ability != nullptr && ability->getState() == SalCapManager::Held;
    const bool carriedByAnother =
        salvage != nullptr && salvage->isLatched() && salvage->getWhatWeAreLatchedTo() != static_cast<Ent*>(own);
    // These checks come before the state's step. The command ends when the target is gone, when
    // its manager is in the Held state, or when salvage is latched to something other than this
    // craft. The target's manager and that of a ship this craft still holds are told of the
    // release first.
    if (gone || released || carriedByAnother) {
        if (ability != nullptr)
            ability->handleCaptureRelease();
        Ship* held = own != nullptr ? own->getHeldSalCapShip().getShipPtr() : nullptr;
        if (SalCapManager* heldAbility = held != nullptr ? held->getSalCapManager() : nullptr)
            heldAbility->handleCaptureRelease();
        if (own != nullptr)
            own->setHeldSalCapShip(nullptr);
        return false;
    }
    if (own == nullptr || own->isDead() || (targetShip != nullptr && (ability == nullptr || targetShip->isShipBeingCaptured())) ||
        m_State > ReturningToBaseWithTech)
        return false;
    Formation* formation = m_pSquadron->m_formation;
    switch (m_State) {
    case Initial: {
        Ship* held = own->getHeldSalCapShip().getShipPtr();
        // A craft that still holds a ship from an earlier grab only lets it go in this update; the
        // state stays Initial and the flight starts at the next one.
        if (held != nullptr) {
            if (SalCapManager* heldAbility = held->getSalCapManager())
                heldAbility->handleCaptureRelease();
            own->setHeldSalCapShip(nullptr);
        } else {
            publish(kStarting);
            moveToTarget(target);
        }
        return true;
    }
    case MovingToTarget: {
        if (!seen(target) || (ability != nullptr && ability->getState() >= SalCapManager::Waiting))
            return changeCaptureeTarget();
        const float reach = approachDistance() + target->getBoundingSphere().Radius;
        // The distance is passed squared: 200 plus a radius of 50 gives 250, passed as 62500.
        if (formation == nullptr || !formation->finishedMovementGoals(false, reach * reach, false))
            return true;
        // Registration reserves the point that moveToLatchPoint asks for. When it is refused the
        // state does not change, so the craft tries again at the next update.
        if (targetShip != nullptr) {
            if (ability == nullptr || !ability->registerShip(own, true))
                return true;
            own->setShipBeingSalCap(targetShip);
        } else if (salvage == nullptr || !salvage->registerShip(own)) {
            return true;
        }
        moveToLatchPoint(target);
        // The craft leaves its strike group only now that it has a point; cleanUpCommand asks for
        // the group's default only in the two states before this.
        if (m_pSquadron->m_strikeGroup != nullptr)
            m_pSquadron->removeFromStrikeGroup(false);
        return true;
    }
    case MovingToLatchPoint: {
        const FormationCommand* flying = formation != nullptr ? formation->getFormationCommand() : nullptr;
        if (flying != nullptr && flying->getType() == FormationCommand::Latch &&
            !static_cast<const FormationLatchCommand*>(flying)->isLatched())
            return true;
        if (targetShip != nullptr) {
            const LatchManager* latches = targetShip->getLatchManager();
            if (latches != nullptr && !latches->hasObjectFinishedInterpolation(own->getEntID()))
                return true;
            if (!latchWithTarget(targetShip))
                return changeCaptureeTarget();
            publish(kLatchedTarget);
            return true;
        }
        if (!latchWithSalvage(salvage))
            return changeCaptureeTarget();
        return true;
    }
    case HarvestingTech:
        if (harvestedTech(targetShip) >= 1.0f) {
            detachWithTechnology(targetShip);
            m_State = DetachedWithTech;
        }
        return true;
    case DetachedWithTech:
        if (formation != nullptr && formation->finishedMovementGoals(false, 0.0f, false))
            return returnWithTechnology();
        return true;
    case WaitForLatchPointsFull:
        if (ability != nullptr && AllPointsHeld(ability, targetShip)) {
            own->unLatchObject(targetShip);
            m_State = WaitForTargetReleased;
        } else if (m_timeSinceSalCapStart >= 0.0f) {
            // The timer runs up from 0 and past 30 is set to -1, which stops the counting, so the
            // event goes out once. Coming back from WaitForTargetReleased sets it to 0 and allows
            // another.
            m_timeSinceSalCapStart += dt;
            if (m_timeSinceSalCapStart > kWaitingEventTime) {
                publish(kWaiting);
                m_timeSinceSalCapStart = -1.0f;
            }
        }
        return true;
    case WaitForHoldReleased: {
        const ShipHold* hold = targetShip->getShipHold();
        if (hold == nullptr || hold->areDockedShipsLatched())
            return true;
        Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DQO_InsideOnly, true, -1);
        if (dockShip != nullptr) {
            dockWith(dockShip, -1, false);
            m_State = ReturningToDockWithTarget;
        }
        return true;
    }
    case WaitForTargetReleased:
        if (ability != nullptr && !AllPointsHeld(ability, targetShip)) {
            m_State = WaitForLatchPointsFull;
            m_timeSinceSalCapStart = 0.0f;
            return true;
        }
        if (ability != nullptr && ability->getState() >= SalCapManager::CaptureDocking)
            return paradeHome(true);
        for (int32_t disabled : {AB_Move, AB_Attack, AB_Dock, AB_Builder, AB_Hyperspace, AB_HyperspaceViaGate, AB_Retire,
                                 AB_Scuttle, AB_Steering, AB_Targeting, AB_Lights})
            own->m_tempAbilityDisabled[disabled] = true;
        own->m_tempAbilitiesSet = true;
        return true;
    case ReturningToDockWithTarget:
    case ReturningToDockWithSalvage:
    case ReturningToBaseWithTech:
        if (DockCommand::getClosestShipToDockWith(own, DQO_Any, false, -1) == nullptr)
            return false;
        // shipHasDocked may have credited the salvage already; the test for dead keeps it from
        // being credited again.
        if (salvage != nullptr && !salvage->isDead())
            creditSalvage(salvage);
        return paradeHome(false);
    case HoldingTarget:
        return true;
    case ReturningToBaseWithTarget:
        if (ability != nullptr)
            ability->finishSalvageCapture(nullptr);
        return paradeHome(true);
    default:
        return false;
    }
}

// ---- Interruptions ----------------------------------------------------------------------------

void SalCapCommand::resetCommand()
{
    Ship* own = craft();
    if (own != nullptr) {
        Ent* target = m_target.getEntPtr();
        if (SalCapManager* ability = AbilityOf(target)) {
            // A target in the Held state stays with the craft: nothing is unregistered or
            // unlatched and m_State is kept.
            if (ability->getState() == SalCapManager::Held)
                return;
            ability->unRegisterShip(own);
            Squadron* theirs = target->getShipPtr()->getSquadron();
            if (m_State == WaitForTargetReleased && theirs != nullptr && ability->getState() <= SalCapManager::Held)
                theirs->orderIdleCommand(getPlayerIndex(), CO_SalCap);
        } else if (Salvage* salvage = AsSalvage(target)) {
            salvage->unRegisterShip(own);
        }
        // Either side can hold the latch, the target before a tow and the craft during it, so both
        // are tested.
        if (auto* mesh = target != nullptr ? target->getEntMeshPtr() : nullptr) {
            if (holdsLatched(mesh, own))
                mesh->unLatchObject(own);
            if (holdsLatched(own, mesh))
                own->unLatchObject(mesh);
        }
        own->setMadStateOn(MADSTATE_CaptureInActive);
        own->setHeldSalCapShip(nullptr);
        own->setShipBeingSalCap(nullptr);
    }
    m_State = Initial;
}

void SalCapCommand::cleanUpCommand()
{
    if (m_pSquadron != nullptr) {
        // Read before resetCommand, which sets the state to Initial and would make this true
        // whatever the craft had been doing.
        const bool choosing = m_State == Initial || m_State == MovingToTarget;
        resetCommand();
        if (choosing && m_pSquadron->m_strikeGroupMember != nullptr)
            StrikeGroup::groupDefault(m_pSquadron);
    }
    Command::cleanUpCommand();
}

void SalCapCommand::dockingInterrupted()
{
    // Goes back to waiting and latches the craft to the target again if needed. If the craft still
    // has the target in tow, the WaitForLatchPointsFull step lets it go once the points are all
    // held.
    m_State = WaitForLatchPointsFull;
    Ship* own = craft();
    Ship* target = m_target.getShipPtr();
    if (target != nullptr && own != nullptr && !holdsLatched(target, own))
        target->latchObject(own, false);
}

void SalCapCommand::shipHasDocked(const EntID& ship, const EntID&)
{
    Ship* own = craft();
    if (own == nullptr || ship.getID() != own->getID())
        return;
    Ent* target = m_target.getEntPtr();
    const SalCapManager* ability = AbilityOf(target);
    // m_techHarvested outlives resetCommand, so it still tells here that this craft brought
    // technology home.
    if (ability != nullptr && ability->getTechnologyAmount() > 0.0f && m_techHarvested > 0.0f)
        publish(kTechnologyReturned);
    Salvage* salvage = AsSalvage(target);
    if (salvage != nullptr && !salvage->isDead())
        creditSalvage(salvage);
}
