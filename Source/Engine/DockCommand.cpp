/*
 * Carries out a squadron's dock order as a state machine: choose a carrier, fly to it, choose a
 * dock path, queue, reserve the path, open the door, fly in and enter the hold. update() runs one
 * step method per state in a loop; a step that returns true lets the next state run in the same
 * update, one that returns false ends the update. The steps share the carrier, the path id, the
 * reservation flag and m_movementState, where 0 means the state's flight has still to be issued.
 * The DOCKSTATE values are compared by order, so their sequence decides what can be interrupted,
 * cleaned up or regrouped. Up to the open door the command can start over; past it, it can't.
 */
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/SalCapManager.h"

#include <cfloat>
#include <cmath>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Animation state of a ship sitting docked.
constexpr int32_t kMadStateDocked = 24;
// The carrier's door states: opened by 11 + door index.
constexpr int32_t kMadDoorOpen = 11;
// Within this squared distance of the path's first point the formation moves with the carrier.
constexpr float kMatchCarrierDistanceSquared = 40000.0f;
// Seconds between two stall checks on the approach.
constexpr float kReissueTime = 3.0f;
// Least change in distance between two updates that counts as progress; FlyToDockShip sends the
// flight again below it.
constexpr float kStalledDistance = 0.05f;
// Squared like the other tolerances: 10000 means within 100 units of the queue place.
constexpr float kQueueArrivalToleranceSquared = 10000.0f;
constexpr float kDefaultBatchlingDockDelay = 1.25f;
// Band width used when the tuning is absent or zero, so band() can't divide by zero.
constexpr uint32_t kDefaultDockingBand = 500;
// Stands for no place given yet: the first real queue offset differs from it, so the comparison in
// the queue states sees a change.
const vector3 kQueuedAfresh(FLT_MAX, FLT_MAX, FLT_MAX);

// Plain rows give element size, then count: m_queuePosition is 4 and 3, three four-byte floats.
// save() and restore() both use this table, so a field whose type changes needs its row changed as
// well, and a new row needs the array size raised.
const SaveData kDockCommandRows[21] = {
    SaveRow::Kind("m_dockWith", QV_SAVE_OFFSET(DockCommand, m_dockWith), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_dockState", QV_SAVE_OFFSET(DockCommand, m_dockState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_dockPathID", QV_SAVE_OFFSET(DockCommand, m_dockPathID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_dockingMainFormation", QV_SAVE_OFFSET(DockCommand, m_dockingMainFormation), 1, 1, SDF_Determ),
    SaveRow::Plain("m_dockTime", QV_SAVE_OFFSET(DockCommand, m_dockTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(DockCommand, m_movementState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_IReservedPath", QV_SAVE_OFFSET(DockCommand, m_IReservedPath), 1, 1, SDF_Determ),
    SaveRow::Plain("m_queuePosition", QV_SAVE_OFFSET(DockCommand, m_queuePosition), 4, 3, SDF_Determ),
    SaveRow::Plain("m_orderedToDockWithSpecificShip", QV_SAVE_OFFSET(DockCommand, m_orderedToDockWithSpecificShip), 1,
                   1, SDF_Determ),
    SaveRow::Plain("m_approachDistance", QV_SAVE_OFFSET(DockCommand, m_approachDistance), 4, 1, SDF_Determ),
    SaveRow::Plain("m_launchTime", QV_SAVE_OFFSET(DockCommand, m_launchTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_stayDocked", QV_SAVE_OFFSET(DockCommand, m_stayDocked), 1, 1, SDF_Determ),
    SaveRow::Plain("m_dockLatchOverride", QV_SAVE_OFFSET(DockCommand, m_dockLatchOverride), 4, 1, SDF_Determ),
    SaveRow::Plain("m_dockWithLastID", QV_SAVE_OFFSET(DockCommand, m_dockWithLastID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_stopAtShip", QV_SAVE_OFFSET(DockCommand, m_stopAtShip), 1, 1, SDF_Determ),
    SaveRow::Plain("m_ignoreAllegiance", QV_SAVE_OFFSET(DockCommand, m_ignoreAllegiance), 1, 1, SDF_Determ),
    SaveRow::Plain("m_dockPathFailCount", QV_SAVE_OFFSET(DockCommand, m_dockPathFailCount), 4, 1, SDF_Determ),
    SaveRow::Plain("m_instaDock", QV_SAVE_OFFSET(DockCommand, m_instaDock), 1, 1, SDF_Determ),
    SaveRow::Plain("m_nextBatchlingDockTime", QV_SAVE_OFFSET(DockCommand, m_nextBatchlingDockTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_lastDistanceToDock", QV_SAVE_OFFSET(DockCommand, m_lastDistanceToDock), 4, 1, SDF_Determ),
    SaveRow::Plain("m_reissueTimer", QV_SAVE_OFFSET(DockCommand, m_reissueTimer), 4, 1, SDF_Determ),
};

// Indexed directly by m_dockState, so the order must follow the enum. The extra entry gives the
// count value itself a name, since getDebugStrings accepts it too.
const char* const kDockCommandStateNames[DOCKSTATE_NumDockStates + 1] = {
    "DOCKSTATE_OrderGiven",        "DOCKSTATE_FindBestDockShip",
    "DOCKSTATE_FlyToDockShip",     "DOCKSTATE_FindBestPathOnShip",
    "DOCKSTATE_RegisterForQueue",  "DOCKSTATE_FlyToBehindQueue",
    "DOCKSTATE_WaitForLeaderInQueue", "DOCKSTATE_Queue",
    "DOCKSTATE_BookPath",          "DOCKSTATE_FlyToDockPathStartPoint",
    "DOCKSTATE_OpenDoor",          "DOCKSTATE_SplitSquadronIntoFormations",
    "DOCKSTATE_DockFormations",    "DOCKSTATE_PutSquadronInShip",
    "DOCKSTATE_Docked",            "DOCKSTATE_UnInitialized",
    "DOCKSTATE_NumDockStates",
};

// Gives -1 for a null object, one without a mesh and one without an owner; dynamic_cast turns null
// into null, so callers needn't check first.
int32_t DockPlayerIndexOf(const Ent* object)
{
    const auto* withMesh = dynamic_cast<const EntWithMesh*>(object);
    const Player* owner = withMesh != nullptr ? withMesh->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

// Gives -1 when there is no object or no type. dockingFamily() takes the larger of two families,
// so a missing object loses there to a real one.
int32_t DockFamilyOfEnt(const Ent* object)
{
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    return type != nullptr ? type->GetDockFamilyIndex() : -1;
}

// The object latched first to the ship, or none.
EntWithMesh* FirstLatched(const Ship* ship)
{
    if (ship == nullptr)
        return nullptr;
    const std::vector<EntWithMesh*> latched = ship->getAllLatchedObjects();
    return latched.empty() ? nullptr : latched.front();
}

// A cinematic ship takes no salvage. (Whether a ship is hidden is the view's business and never
// decides a dock.)
bool IsNIS(const Ent* object) { return (object->getDeterministicFlags() & Ent::DF_NIS) != 0; }

// A squadron without a batch, or none at all, counts as one ship, so a test for more than 1 means
// a real batch.
uint32_t BatchShipCount(const Squadron* squadron)
{
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    return batch != nullptr ? batch->m_count : 1;
}

// The static_cast is unchecked: it holds as long as COMMAND_Dock belongs to DockCommand alone.
DockCommand* DockOf(const Squadron* squadron)
{
    return squadron != nullptr ? static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
}

// Whether another squadron of the squadron's batch is in the final approach of a dock.
bool BatchMateInFinalApproach(const Squadron* squadron)
{
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    if (batch == nullptr)
        return false;
    // Slots of the batch may be empty, and several ships may belong to the squadron asked about;
    // both are passed over.
    for (uint32_t i = 0; i < batch->m_count; ++i) {
        const Ship* ship = batch->m_ships[i];
        const Squadron* mate = ship != nullptr ? ship->getSquadron() : nullptr;
        if (mate == nullptr || mate == squadron)
            continue;
        const DockCommand* dock = DockOf(mate);
        // The range starts with waiting in the queue and stops before Docked, so a mate already in
        // the hold no longer counts.
        if (dock != nullptr && dock->m_dockState >= DOCKSTATE_Queue && dock->m_dockState <= DOCKSTATE_PutSquadronInShip)
            return true;
    }
    return false;
}

// Null while no tuning is loaded; each caller brings its own fallback value.
const ITweak::DockingTweaks* Docking()
{
    return ITweak::i() != nullptr ? &ITweak::i()->Docking : nullptr;
}

// Better carrier first: guarding the docker, then the lower score (distance band plus crowding),
// then the higher drop-off rate for harvesters, then the lower id.
struct CompareDockTargets {
    // The object whose family and position are compared. It may be something latched to the ship
    // rather than the ship itself; see getClosestShipToDockWith.
    const Ent* docker = nullptr;
    bool harvester = false;
    bool salvageCapture = false;

    // Cuts a distance into whole bands so that carriers at nearly the same distance tie and the
    // later rules decide. With a width of 500, a distance of 990 is band 1 and 1240 is band 2.
    int32_t band(const vector3& meet, const vector3& from) const
    {
        const ITweak::DockingTweaks* tweak = Docking();
        const uint32_t size = tweak != nullptr && tweak->dockingDistanceBandSize != 0 ? tweak->dockingDistanceBandSize
                                                                                      : kDefaultDockingBand;
        return static_cast<int32_t>(static_cast<uint32_t>((meet - from).length()) / size);
    }

    // Lower is better: the docker's distance band plus the average crowd per suiting path, in
    // whole numbers. With two suiting paths and three ships that fit both, crowd is 6, 6 / 2 = 3,
    // and in band 2 the score is 5.
    int32_t score(const Ship* carrier) const
    {
        const int32_t family = DockFamilyOfEnt(docker);
        // Distances are measured to the predicted meeting point, so a carrier on the move is
        // judged by where the docker would reach it.
        const vector3 meet = DockCommand::predictIntersectionPointWithTarget(docker, carrier);
        const int32_t own = band(meet, docker->getPosition());
        const ShipHoldStatic* hold = holdStaticOf(carrier);
        int32_t suiting = 0;
        int32_t crowd = 0;
        if (hold != nullptr && carrier->getShipHold() != nullptr) {
            for (const DockPathStatic* path : hold->m_staticDockPaths) {
                if (path == nullptr || !path->isAppropriatePath(PathType_Dock, family))
                    continue;
                ++suiting;
                // A heading squadron is counted once for every suiting path it could use, which is
                // why the sum is divided by the number of suiting paths below.
                for (const Squadron* heading : carrier->getShipHold()->m_squadsInterestedInDocking) {
                    const Ship* lead = heading != nullptr ? heading->getLeadShip() : nullptr;
                    if (lead == nullptr || lead == docker)
                        continue;
                    // Rivals count if they are nearer, level or at most one band farther out: for
                    // a docker in band 2, a ship in band 3 counts and one in band 4 doesn't.
                    if (band(meet, lead->getPosition()) - 1 <= own &&
                        path->isAppropriatePath(PathType_Dock, DockFamilyOfEnt(lead)))
                        ++crowd;
                }
            }
        }
        // A carrier without a suiting path has no crowd to share out; testing for it avoids a
        // division by zero.
        return (suiting > 0 ? crowd / suiting : 0) + own;
    }

    // True when the carrier's squadron has a guard command active and the docker is among its
    // targets.
    bool guards(const Ship* carrier) const
    {
        const Squadron* squadron = carrier->getSquadron();
        const auto* guard = squadron != nullptr ? dynamic_cast<const GuardCommand*>(squadron->getActiveCommand()) : nullptr;
        if (guard == nullptr)
            return false;
        Selection targets;
        guard->getTargets(targets);
        return targets.has(docker);
    }

    // Compares rule by rule and moves on only at a tie. The id comes last, so two carriers that
    // are equal in everything else are still ordered, and the choice doesn't depend on the order
    // in which ships are listed.
    bool better(const Ship* lhs, const Ship* rhs) const
    {
        if (salvageCapture) {
            // The lower number goes first here, so 1 beats 2. A carrier with 0 doesn't get this
            // far in a salvage search, because canReceiveShip turns it down.
            const int32_t a = lhs->getShipStatic()->canBeDockForSalvageCapture;
            const int32_t b = rhs->getShipStatic()->canBeDockForSalvageCapture;
            if (a != b)
                return a < b;
        }
        // A guarding carrier wins whatever its score, so this has to stay ahead of the score
        // comparison.
        const bool guardsL = guards(lhs);
        if (guardsL != guards(rhs))
            return guardsL;
        const int32_t scoreL = score(lhs);
        const int32_t scoreR = score(rhs);
        if (scoreL != scoreR)
            return scoreL < scoreR;
        if (harvester) {
            const float rateL = holdStaticOf(lhs) != nullptr ? holdStaticOf(lhs)->m_dropOffRate : 0.0f;
            const float rateR = holdStaticOf(rhs) != nullptr ? holdStaticOf(rhs)->m_dropOffRate : 0.0f;
            if (rateL != rateR)
                return rateL > rateR;
        }
        return lhs->getID() < rhs->getID();
    }
};

}  // namespace

DockCommand::DockCommand(Squadron* squadron, const EntID& dockWith, bool stayDocked, CommandOrigin origin,
                         bool stopAtShip, bool ignoreAllegiance, bool orderedToSpecificShip, int32_t dockPathFailCount)
    : Command(squadron, origin),
      m_queuePosition(kQueuedAfresh),
      m_stayDocked(stayDocked),
      m_stopAtShip(stopAtShip),
      m_ignoreAllegiance(ignoreAllegiance),
      m_dockPathFailCount(dockPathFailCount)
{
    setDockWithShip(dockWith);
    // An order from outside that names an existing object binds the squadron to it. An internal
    // order doesn't, unless the caller passes the flag, as propegateCommandTo does.
    m_orderedToDockWithSpecificShip =
        orderedToSpecificShip || (origin != CO_Internal && dockWith.getEntPtr() != nullptr);
    if (squadron != nullptr && squadron->m_strikeGroupMember != nullptr)
        squadron->m_strikeGroupMember->m_flags &= ~StrikeGroupMember::InCarrier;
}

DockCommand::DockCommand(SaveGameData* data) : Command(data) {}

Ship* DockCommand::getDockWithShip() const { return m_dockWith.getShipPtr(); }

Ship* DockCommand::leadShip() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

// Null without a carrier, a hold or a chosen path. The sign is tested before the cast, since -1
// would turn into a huge unsigned index.
const DockPathStatic* DockCommand::getStaticPath() const
{
    const ShipHoldStatic* hold = holdStaticOf(getDockWithShip());
    return hold != nullptr && m_dockPathID >= 0 ? hold->getDockPath(static_cast<uint32_t>(m_dockPathID)) : nullptr;
}

// Skips the whole flight, and works only on a command that hasn't started. m_instaDock tells
// PutSquadronInShip or Docked to take the squadron out of its strike group's formation, which the
// normal way does at the path's start point. With putInHold false the command goes straight to
// Docked and makes no addToHold call.
void DockCommand::setAsDocked(bool putInHold)
{
    if (m_dockState != DOCKSTATE_OrderGiven)
        return;
    m_instaDock = true;
    if (Ship* lead = leadShip(); lead != nullptr && lead->getMadState() != nullptr)
        lead->getMadState()->setState(kMadStateDocked);
    m_dockState = putInHold ? DOCKSTATE_PutSquadronInShip : DOCKSTATE_Docked;
}

// Up to the choice of a path the given path replaces any other. In RegisterForQueue the path
// already chosen stays and `path` is ignored; any later state refuses.
bool DockCommand::forceOntoDockPath(int32_t path, bool queue)
{
    if (m_dockState <= DOCKSTATE_FindBestPathOnShip)
        m_dockPathID = path;
    else if (m_dockState != DOCKSTATE_RegisterForQueue)
        return false;
    RegisterForQueueInternal(queue);
    return true;
}

bool DockCommand::bookPathForBatchMember(int32_t)
{
    BookPath();
    return true;
}

// ---- The tick --------------------------------------------------------------------------------

bool DockCommand::update(float dt)
{
    m_launchTime -= dt;
    Ship* carrier = getDockWithShip();
    Ship* lead = leadShip();
    // A carrier that changes sides stops being usable in the middle of an approach, unless the
    // order ignores allegiance.
    const bool usable = carrier != nullptr && (m_ignoreAllegiance || Alliance::isAllied(DockPlayerIndexOf(carrier),
                                                                                         DockPlayerIndexOf(lead)));
    // Having no carrier is normal while one is still being chosen, so that case takes neither
    // branch. A carrier whose hold stops docking only resets the command while it can still be
    // interrupted.
    if (usable) {
        if (carrier->getShipHold() != nullptr && !carrier->getShipHold()->shipHoldCanContiueDocking() &&
            canBeInterrupted(COMMAND_Idle, nullptr))
            resetCommand();
    } else if (carrier != nullptr || m_dockState > DOCKSTATE_FindBestDockShip) {
        // Gone or gone over: before the door the command starts again; past it the squadron is
        // launched (a launch the squadron refuses when the carrier is gone ends the command).
        if (!canBeInterrupted(COMMAND_Idle, nullptr)) {
            m_pSquadron->orderLaunchCommand(m_dockWith, DockPlayerIndexOf(lead), CO_Internal, false, 0.0f);
            return false;
        }
        resetCommand();
    }

    // A fail count of 0 means the tries for a path are used up; a negative count is never lowered
    // and so sets no limit. Starting at 2, the second failed try leaves 0 and the next update
    // returns false here.
    if ((m_dockState == DOCKSTATE_OpenDoor && m_stopAtShip) || m_dockPathFailCount == 0)
        return false;
    // Stops falling once it is below zero, and a negative value means that a stall check is due.
    if (m_reissueTimer >= 0.0f)
        m_reissueTimer -= dt;

    // Goes on until a step returns false, so a squadron already near its carrier can pass through
    // several states in one update. A step that returns true must have changed m_dockState, or
    // this loop would not end.
    for (;;) {
        switch (m_dockState) {
        case DOCKSTATE_OrderGiven:
            if (!OrderGiven())
                return true;
            break;
        case DOCKSTATE_FindBestDockShip:
            // Unlike the flying and waiting steps, a failure here makes update() return false:
            // without a carrier there is nothing to wait for.
            if (!FindBestDockShip())
                return false;
            break;
        case DOCKSTATE_FlyToDockShip:
            if (!FlyToDockShip())
                return true;
            break;
        case DOCKSTATE_FindBestPathOnShip:
            if (!FindBestPathOnShip())
                return true;
            break;
        case DOCKSTATE_RegisterForQueue:
            if (!RegisterForQueue())
                return true;
            break;
        case DOCKSTATE_FlyToBehindQueue:
            if (!FlyToBehindQueue())
                return true;
            break;
        case DOCKSTATE_WaitForLeaderInQueue:
            if (!WaitForLeaderInQueue())
                return true;
            break;
        case DOCKSTATE_Queue:
            if (!Queue(dt))
                return true;
            break;
        case DOCKSTATE_BookPath:
            if (!BookPath())
                return true;
            break;
        case DOCKSTATE_FlyToDockPathStartPoint:
            if (!FlyToDockPathStartPoint())
                return true;
            break;
        case DOCKSTATE_OpenDoor:
            // Tested again although update() tests it at the top, because the loop can reach this
            // state within the same update.
            if (m_stopAtShip)
                return false;
            if (!OpenDoor())
                return true;
            break;
        case DOCKSTATE_SplitSquadronIntoFormations:
            if (!SplitSquadronIntoFormations())
                return true;
            break;
        case DOCKSTATE_DockFormations:
            if (!DockFormations())
                return true;
            break;
        case DOCKSTATE_PutSquadronInShip:
            if (!PutSquadronInShip())
                return true;
            break;
        case DOCKSTATE_Docked:
            Docked();
            return true;
        case DOCKSTATE_UnInitialized:
            dbFatalfAux("\nUninitialized DockState!");
            return false;
        default:
            dbFatalfAux("\nUnknown DockState!");
            return false;
        }
    }
}

// ---- The state steps -------------------------------------------------------------------------

bool DockCommand::OrderGiven()
{
    m_movementState = 0;
    if (m_pSquadron->m_strikeGroup != nullptr)
        m_pSquadron->m_strikeGroup->groupDock(m_pSquadron->m_strikeGroupMemIndex);
    m_dockState = DOCKSTATE_FindBestDockShip;
    return true;
}

// Keeps a carrier that is already set and still exists, and chooses one otherwise. It also decides
// whether FlyToDockShip has to issue a new flight.
bool DockCommand::FindBestDockShip()
{
    Ship* lead = leadShip();
    if (m_dockWith.getShipPtr() == nullptr) {
        Ship* chosen = nullptr;
        // A strike group docks together: the carrier its first docking squadron flies to.
        Ship* groupCarrier = m_pSquadron->m_strikeGroup != nullptr ? m_pSquadron->m_strikeGroup->getDockingShip() : nullptr;
        // The group's carrier is passed over if this command set out for it last, so a reset
        // doesn't lead straight back to it by way of the group.
        if (groupCarrier != nullptr && static_cast<int32_t>(groupCarrier->getID()) != m_dockWithLastID) {
            chosen = groupCarrier;
            // Marked as a specific order so that FlyToDockShip doesn't look for a better carrier
            // on the way and part the squadron from its group.
            m_orderedToDockWithSpecificShip = true;
        } else if (m_orderedToDockWithSpecificShip && m_dockWithLastID != 0)
            chosen = nullptr;
        else if (lead != nullptr && lead->m_beingSalCap)
            chosen = salvageCaptureCarrier(lead);
        else if (lead != nullptr)
            chosen = getClosestShipToDockWith(lead, DQO_Any, false, -1);
        // Reached when no carrier suits, or when a squadron bound to a specific ship has set out
        // once and lost it; such a squadron isn't sent to another ship.
        if (chosen == nullptr) {
            m_dockWith = EntID();
            return false;
        }
        setDockWithShip(chosen->getEntID());
    }
    Ship* carrier = getDockWithShip();
    // Depends on the carrier, so it must come after the choice.
    m_approachDistance = calculateApproachDistance();
    m_dockState = DOCKSTATE_FlyToDockShip;
    m_movementState = 0;
    if (carrier != nullptr && static_cast<int32_t>(carrier->getID()) != m_dockWithLastID) {
        Selection targets;
        targets.push_back(carrier);
        if (m_pSquadron != nullptr && GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(
                GameEvent_CommandGiven(m_pSquadron->getPlayerOwner(), COMMAND_Dock, m_pSquadron, &targets));
    } else {
        // Same carrier as last time: no event, and the flight counts as issued. If the squadron
        // isn't moving, the stall check in FlyToDockShip sends it again.
        m_movementState = 1;
    }
    m_dockWithLastID = carrier != nullptr ? static_cast<int32_t>(carrier->getID()) : 0;
    return true;
}

// Returns true only once the approach distance is reached. Until then it keeps the flight going
// and, for an order without a specific ship, looks for a better carrier from time to time.
bool DockCommand::FlyToDockShip()
{
    Ship* carrier = getDockWithShip();
    Ship* lead = leadShip();
    if (carrier == nullptr || lead == nullptr || m_pSquadron->m_formation == nullptr)
        return false;
    // A strike group's follower keeps its station: its leading member's ship measures the approach.
    const StrikeGroupMember* leading = m_pSquadron->getLeadingMember(nullptr);
    // Falls back to the squadron's own lead ship when there is no leading member or that member
    // has no ship.
    const Ship* reference = leading != nullptr && leading->shipPtr != nullptr ? leading->shipPtr : lead;
    const float distance = (reference->getPosition() - carrier->getPosition()).length();
    if (distance < m_approachDistance) {
        m_dockState = DOCKSTATE_FindBestPathOnShip;
        m_movementState = 0;
        m_reissueTimer = -1.0f;
        return true;
    }
    // The distance is stored on each update that isn't stalled, so this compares with the update
    // before. Once the timer has run out, going from 1200.00 to 1199.97 is a change of 0.03, below
    // 0.05, and the flight is issued again.
    if (m_reissueTimer < 0.0f && std::fabs(m_lastDistanceToDock - distance) < kStalledDistance) {
        m_movementState = 0;
    } else {
        m_lastDistanceToDock = distance;
        if (m_movementState == 1 && !m_orderedToDockWithSpecificShip && universe != nullptr) {
            const ITweak::DockingTweaks* tweak = Docking();
            // Used as a number of frames. Adding the ship's id spreads the searches over different
            // frames: with a period of 10, ship 23 searches on frame 107 and ship 24 on frame 106.
            const uint32_t period = tweak != nullptr ? tweak->timeForReChoosingDockShipTenths : 10;
            // A period below one frame (the tuning under 0.1 s) chooses again on every frame.
            if (period == 0 || (universe->m_frameCount + lead->getID()) % period == 0) {
                // 2 asks for a carrier with a latch path, 1 for one with an inside path; any other
                // value accepts both kinds.
                const int32_t option =
                    m_dockLatchOverride == 2 ? DQO_Latch : (m_dockLatchOverride == 1 ? DQO_Inside : DQO_Any);
                Ship* better = getClosestShipToDockWith(lead, option, false, -1);
                if (better != nullptr && better != carrier) {
                    // A new carrier means a new flight, issued below in this same update, and an
                    // approach distance worked out again for the new ship.
                    m_movementState = 0;
                    setDockWithShip(better->getEntID());
                    m_approachDistance = calculateApproachDistance();
                    carrier = better;
                }
            }
        }
    }
    if (m_movementState == 0) {
        FlyToSpaceObject target(carrier, vector3::zero);
        target.setDoPathFinding(true);
        m_pSquadron->m_formation->flyTo(target);
        // Gives the flight three seconds to get going before a lack of movement counts as a stall.
        m_reissueTimer = kReissueTime;
        m_lastDistanceToDock = 0.0f;
        m_movementState = 1;
    }
    return false;
}

bool DockCommand::FindBestPathOnShip()
{
    if (GetAndReserveBestDockingPath()) {
        m_dockState = DOCKSTATE_RegisterForQueue;
        m_movementState = 0;
        return true;
    }
    // No path suits: the formation stops and the state stays, so the next update tries again.
    if (m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->stop();
    if (m_dockPathFailCount > 0)
        --m_dockPathFailCount;
    return false;
}

bool DockCommand::RegisterForQueue()
{
    // In a strike group the group queues the ship or its whole batch (moving this command on).
    if (m_pSquadron->m_strikeGroup != nullptr)
        return StrikeGroup::addBatchToDockQueue(m_pSquadron, m_dockPathID);
    RegisterForQueueInternal(true);
    return true;
}

// Leads to one of three states. Without queueing, the squadron waits for its leader. With
// queueing, a lone squadron goes straight to booking if the path has no queue and no reservation;
// otherwise it joins the queue.
void DockCommand::RegisterForQueueInternal(bool queue)
{
    int32_t next = DOCKSTATE_WaitForLeaderInQueue;
    if (queue) {
        DockPath* path = getDockPath();
        // A batch queues even when the path is free, because Queue() is the step that sends its
        // mates in one at a time.
        if (path != nullptr &&
            (BatchShipCount(m_pSquadron) > 1 || !path->getDockQueue().isQueueEmpty() || path->isReserved())) {
            path->getDockQueue().addToQueue(m_pSquadron);
            m_queuePosition = kQueuedAfresh;
            next = DOCKSTATE_FlyToBehindQueue;
        } else {
            next = DOCKSTATE_BookPath;
        }
    }
    m_dockState = next;
    m_movementState = 0;
}

void DockCommand::flyToQueuePlace(bool behind)
{
    Ship* carrier = getDockWithShip();
    if (carrier == nullptr || m_pSquadron->m_formation == nullptr)
        return;
    vector3 position, heading, up;
    getQueuePosition(position, heading, up);
    // The way to the back of the queue uses path finding and stops short of the place. Moving up
    // inside the queue goes to the exact place without path finding.
    if (behind) {
        const ITweak::DockingTweaks* tweak = Docking();
        // The shift is along z of the position handed over with the carrier, not along the heading
        // that getQueuePosition returned.
        position += vector3(0.0f, 0.0f, -(tweak != nullptr ? tweak->FlyBehindQueueDistance : 0.0f));
    }
    FlyToSpaceObject target(carrier, position, heading, up);
    target.setDoPathFinding(behind);
    if (!behind)
        target.setMoveInfinitelyClose(true);
    m_pSquadron->m_formation->flyTo(target);
}

bool DockCommand::FlyToBehindQueue()
{
    DockPath* path = getDockPath();
    if (path == nullptr)
        return false;
    vector3 offset;
    path->getDockQueue().getQueuePosition(m_pSquadron, offset);
    Squadron* leader = m_pSquadron->getBatchLeader();
    if (leader != nullptr && leader != m_pSquadron) {
        // A batch queues through its leader. A member that gets here first gives the leader its
        // queue place and this state, then waits; it returns false, so its new state first runs on
        // the next update.
        if (DockCommand* leaderDock = DockOf(leader)) {
            leaderDock->m_dockState = DOCKSTATE_FlyToBehindQueue;
            leaderDock->m_movementState = 0;
            m_dockState = DOCKSTATE_WaitForLeaderInQueue;
            path->getDockQueue().swapQueueSquadron(m_pSquadron, leader);
            return false;
        }
    }
    // Flies again only when the place has changed or no flight was issued yet, not on every
    // update.
    if (!(offset == m_queuePosition) || m_movementState == 0) {
        m_movementState = 1;
        m_queuePosition = offset;
        flyToQueuePlace(true);
    }
    if (m_pSquadron->FormationsFinishedMovementGoals(false, kQueueArrivalToleranceSquared)) {
        m_dockState = DOCKSTATE_Queue;
        m_movementState = 0;
        return true;
    }
    return false;
}

// Holds a batch member back until its group or leader lets it go on, then sends it to book the
// path without queueing.
bool DockCommand::WaitForLeaderInQueue()
{
    if (m_pSquadron->m_strikeGroup != nullptr) {
        if (!StrikeGroup::batchIsDockedOrDocking(m_pSquadron))
            return false;
        m_dockState = DOCKSTATE_BookPath;
        m_movementState = 0;
        return true;
    }
    // A batch outside a strike group follows its leader.
    Squadron* leader = m_pSquadron->getBatchLeader();
    const DockCommand* leaderDock = leader != nullptr && leader != m_pSquadron ? DockOf(leader) : nullptr;
    // The leader has to reach BookPath first. A leader that is missing, is this squadron or has no
    // dock command holds nobody back.
    if (leaderDock != nullptr && leaderDock->m_dockState < DOCKSTATE_BookPath)
        return false;
    m_dockState = DOCKSTATE_BookPath;
    m_movementState = 0;
    return true;
}

// Only the front of the queue can leave it. The others stay here and move up whenever their place
// changes.
bool DockCommand::Queue(float dt)
{
    DockPath* path = getDockPath();
    if (path == nullptr)
        return false;
    DockQueue& queue = path->getDockQueue();
    if (queue.atFrontOfQueue(m_pSquadron)) {
        // Runs only at the front, so the delay between batch mates doesn't pass while the batch is
        // still moving up.
        m_nextBatchlingDockTime -= dt;
        const bool batch = m_pSquadron->m_batch != nullptr && BatchShipCount(m_pSquadron) > 1;
        // A lone squadron waits until the path is free. A batch waits only for its delay, since a
        // mate sent in ahead books the path and would block the rest. With a delay of 1.25 and
        // updates of 0.1, the thirteenth update brings it to -0.05 and lets the next one go.
        const bool waitForPath = path->isReserved() && (!batch || m_nextBatchlingDockTime > 0.0f);
        // A batch at the front sends its waiting mates in one by one, a delay apart, before its
        // leader goes.
        if (!waitForPath && batch && m_pSquadron->m_strikeGroup != nullptr &&
            StrikeGroup::dequeueDockingBatchMember(m_pSquadron, m_dockPathID)) {
            const ITweak* tweak = ITweak::i();
            m_nextBatchlingDockTime = tweak != nullptr ? tweak->StrikeGroupInfo.batchlingDockDelay : 1.25f;
            return false;
        }
        if (!waitForPath) {
            // Has to happen before the state changes: cleanUpCommand takes a squadron out of the
            // queue only in FlyToBehindQueue and Queue, so later on it would stay listed.
            queue.removeFromQueue(m_pSquadron);
            m_dockState = DOCKSTATE_BookPath;
            m_movementState = 0;
            return true;
        }
    }
    vector3 offset;
    queue.getQueuePosition(m_pSquadron, offset);
    if (!(offset == m_queuePosition)) {
        m_queuePosition = offset;
        flyToQueuePlace(false);
    }
    return false;
}

// Reserves the path and records who uses it. Without a batch leader the squadron books for itself;
// in a batch the first to arrive reserves in the leader's name and the others leave that booking
// as it is.
bool DockCommand::BookPath()
{
    DockPath* path = getDockPath();
    Ship* carrier = getDockWithShip();
    if (path == nullptr || carrier == nullptr)
        return false;
    Squadron* leader = m_pSquadron->getBatchLeader();
    if (leader == nullptr) {
        path->reserve();
        path->setLastUser(leadShip());
    } else if (!path->isReserved()) {
        path->reserve();
        path->setLastUser(leader->getLeadShip());
    }
    // Set for every squadron that books, even if a mate made the reservation. DockFormations and
    // cleanUpCommand read it to know whether there is one to give back.
    m_IReservedPath = true;
    if (carrier->getShipHold() != nullptr)
        carrier->getShipHold()->registerDockingSquadron(m_pSquadron);
    m_dockState = DOCKSTATE_FlyToDockPathStartPoint;
    m_movementState = 0;
    return true;
}

bool DockCommand::FlyToDockPathStartPoint()
{
    Ship* carrier = getDockWithShip();
    const DockPathStatic* path = getStaticPath();
    Formation* formation = m_pSquadron->m_formation;
    if (carrier == nullptr || path == nullptr || path->getPointCount() == 0 || formation == nullptr)
        return false;
    // The first pass issues the flight and separates the ship from its strike group's formation.
    // It then waits an update, so the arrival test below isn't made in the same step as the flight
    // order.
    if (m_movementState == 0) {
        flyFormationToStartOfPath(formation);
        m_movementState = 1;
        if (m_pSquadron->m_strikeGroupMember != nullptr)
            StrikeGroup::groupAlone(m_pSquadron->m_strikeGroupMember, nullptr);
        return false;
    }
    const DockPathPointStatic& first = *path->getPoint(0);
    // The path point is stored relative to the carrier; this turns it into a world position that
    // follows the ship.
    const vector3 start = carrier->getPositionOfBSPosition(first.m_position);
    const Ship* lead = leadShip();
    const float distanceSquared = lead != nullptr ? (lead->getPosition() - start).lengthSquared() : FLT_MAX;
    if (distanceSquared < kMatchCarrierDistanceSquared)
        formation->matchAdditionalVelocityWith(carrier, 1.0f, 1.0f);
    // Either the formation reports its flight finished or the lead ship is within the point's own
    // tolerance. Without a lead ship the distance is FLT_MAX, which leaves the first test to
    // decide.
    if (m_pSquadron->FormationsFinishedMovementGoals(false, 0.0f) || distanceSquared <= first.m_toleranceSquared) {
        m_dockState = DOCKSTATE_OpenDoor;
        m_movementState = 0;
        return true;
    }
    return false;
}

bool DockCommand::OpenDoor()
{
    Ship* carrier = getDockWithShip();
    const DockPathStatic* path = getStaticPath();
    if (carrier == nullptr || path == nullptr)
        return false;
    // Every door has its own state: door index 2 gives 13.
    const int32_t open = kMadDoorOpen + path->m_doorIndex;
    MadState* mad = carrier->getMadState();
    // 1 means the opening was already asked for, and the step waits until the carrier shows the
    // state. A door that isn't animated, is already open or belongs to a carrier without animation
    // states lets the squadron through at once.
    if (m_movementState == 1) {
        if (mad != nullptr && !mad->getState(open))
            return false;
    } else if (path->m_animated && mad != nullptr && !mad->getState(open)) {
        mad->setState(open);
        m_movementState = 1;
        return false;
    }
    m_dockState = DOCKSTATE_SplitSquadronIntoFormations;
    m_movementState = 0;
    return true;
}

// Sets the lead ship's docked animation state and moves on; the formation isn't divided here. From
// this state on canBeInterrupted refuses other commands and resetCommand does nothing.
bool DockCommand::SplitSquadronIntoFormations()
{
    if (Ship* lead = leadShip(); lead != nullptr && lead->getMadState() != nullptr)
        lead->getMadState()->setState(kMadStateDocked);
    m_dockState = DOCKSTATE_DockFormations;
    return true;
}

// Waits out a start delay beside the carrier, hands the formation over to its dock command, gives
// the path back as soon as it can and ends when that command is gone.
bool DockCommand::DockFormations()
{
    Ship* carrier = getDockWithShip();
    const DockPathStatic* path = getStaticPath();
    Formation* formation = m_pSquadron->m_formation;
    const ShipStatic* type = leadShip() != nullptr ? leadShip()->getShipStatic() : nullptr;
    if (carrier == nullptr || path == nullptr || formation == nullptr)
        return false;
    const float between = type != nullptr ? type->dockTimeBetweenTwoFormations : 1.0f;
    if (m_movementState == 0) {
        m_dockingMainFormation = false;
        // Started so that the wait until m_dockTime passes `between` lasts exactly
        // dockTimeBeforeStart. With the fallbacks of 1 and 2 it begins at -1 and passes 1 after
        // two seconds.
        m_dockTime = between - (type != nullptr ? type->dockTimeBeforeStart : 2.0f);
        m_movementState = 1;
        return false;
    }
    // Repeated on every update until the dock begins, because the carrier may be moving and the
    // start point moves with it.
    if (!m_dockingMainFormation) {
        flyFormationToStartOfPath(formation);
        formation->matchAdditionalVelocityWith(carrier, 1.0f, 1.0f);
    }
    m_dockTime += universe != nullptr ? universe->getTimeDelta() : UniverseUpdatePeriod;
    // Happens once: the flag set here keeps the dock command from being issued again.
    if (m_dockTime > between && !m_dockingMainFormation) {
        m_dockTime -= between;
        m_dockingMainFormation = true;
        formation->reposition(true);
        formation->Dock(carrier, static_cast<uint32_t>(m_dockPathID));
    }
    // Early release for plain inside paths, so that the next in the queue can book while this
    // formation is still flying in. An animated path is kept until PutSquadronInShip, and a latch
    // path isn't released in either step.
    if (m_dockingMainFormation && !path->m_latch && !path->m_animated && m_IReservedPath) {
        const FormationCommand* running = formation->getFormationCommand();
        const auto* docking = running != nullptr && running->getType() == FormationCommand::Dock
                                  ? static_cast<const FormationDockCommand*>(running)
                                  : nullptr;
        Squadron* leader = m_pSquadron->getBatchLeader();
        // A dock command that has already ended counts as past the release point. In a batch the
        // leader alone releases, so a mate that goes in earlier doesn't free the path for others.
        if ((docking == nullptr ||
             static_cast<int32_t>(docking->getCurrentPointIndex()) >= path->m_releaseIndex) &&
            (leader == nullptr || leader == m_pSquadron)) {
            if (DockPath* live = getDockPath())
                live->clearReservation(0);
            m_IReservedPath = false;
        }
    }
    // The flag is needed: without it, a flight to the start point that has just finished would
    // look like a finished dock.
    if (m_dockingMainFormation && formation->getFormationCommand() == nullptr) {
        m_dockState = DOCKSTATE_PutSquadronInShip;
        m_movementState = 0;
        return true;
    }
    return false;
}

bool DockCommand::PutSquadronInShip()
{
    Ship* carrier = getDockWithShip();
    if (carrier == nullptr || carrier->getShipHold() == nullptr)
        return false;
    // Only after setAsDocked. A squadron that has a strike group but no member entry yet waits
    // here, as there is nothing to take out of formation. Clearing the flag afterwards keeps
    // Docked() from doing this work again.
    if (m_instaDock) {
        if (m_pSquadron->m_strikeGroup != nullptr && m_pSquadron->m_strikeGroupMember == nullptr)
            return false;
        if (m_pSquadron->m_strikeGroupMember != nullptr) {
            StrikeGroup::groupAlone(m_pSquadron->m_strikeGroupMember, nullptr);
            m_pSquadron->m_strikeGroupMember->m_flags &= ~StrikeGroupMember::InCarrier;
        }
        m_instaDock = false;
    }
    const DockPathStatic* path = getStaticPath();
    // A latched ship stays outside, so it is neither put to sleep nor made to give back its path
    // here. No path at all, as after setAsDocked, is treated like an inside path.
    if (path == nullptr || !path->m_latch) {
        if (path != nullptr && path->m_animated && m_IReservedPath) {
            if (DockPath* live = getDockPath())
                live->clearReservation(0);
            m_IReservedPath = false;
        }
        m_pSquadron->anesthetizeSquadronOnly();
    }
    carrier->getShipHold()->addToHold(m_pSquadron);
    m_dockState = DOCKSTATE_Docked;
    m_movementState = 0;
    return true;
}

// Runs on every update while docked. It has work to do just once, when setAsDocked went straight
// to this state and the strike group part is still open.
void DockCommand::Docked()
{
    if (!m_instaDock)
        return;
    if (m_pSquadron->m_strikeGroupMember != nullptr) {
        StrikeGroup::groupAlone(m_pSquadron->m_strikeGroupMember, nullptr);
        m_pSquadron->m_strikeGroupMember->m_flags &= ~StrikeGroupMember::InCarrier;
    }
    m_instaDock = false;
}

// ---- Choices ---------------------------------------------------------------------------------

int32_t DockCommand::dockingFamily() const
{
    const Ship* lead = leadShip();
    int32_t family = DockFamilyOfEnt(lead);
    const int32_t latched = DockFamilyOfEnt(FirstLatched(lead));
    // The larger family index wins: a ship of family 2 with something of family 5 latched to it
    // needs a path for 5. With nothing latched the -1 loses to the ship's own family.
    return latched > family ? latched : family;
}

// The larger of the scaled reach of the longest suiting path and the two ships' radii together. A
// reach of 600 with a multiplier of 1.5 gives 900, which beats radii of 250; without tuning the
// reach counts as 0 and the radii decide.
float DockCommand::calculateApproachDistance() const
{
    const Ship* carrier = getDockWithShip();
    const Ship* lead = leadShip();
    const ShipHoldStatic* hold = holdStaticOf(carrier);
    if (carrier == nullptr || lead == nullptr)
        return 0.0f;
    if (hold == nullptr || hold->m_staticDockPaths.empty()) {
        dbFatalfAux("\nShip trying to dock with ship that has no docking paths");
        return lead->getBoundingSphere().Radius + carrier->getBoundingSphere().Radius;
    }
    const float longest = furthestPathReach(hold, dockingFamily());
    const ITweak::DockingTweaks* tweak = Docking();
    const float scaled = longest * (tweak != nullptr ? tweak->approachDistanceMultiplier : 0.0f);
    const float radii = lead->getBoundingSphere().Radius + carrier->getBoundingSphere().Radius;
    return scaled > radii ? scaled : radii;
}

bool DockCommand::preferPath(const DockPathStatic* path, const ShipHoldStatic* hold) const
{
    return prefersPath(m_dockLatchOverride, *path, *hold, DockFamilyOfEnt(leadShip()));
}

// Chooses the cheapest suiting path and stores its index; the reservation itself is made in
// BookPath. False if no path suits.
bool DockCommand::GetAndReserveBestDockingPath()
{
    // A path set earlier stays, whether forceOntoDockPath or a batch mate chose it.
    if (m_dockPathID >= 0)
        return true;
    Ship* carrier = getDockWithShip();
    Ship* lead = leadShip();
    const ShipHoldStatic* hold = holdStaticOf(carrier);
    if (carrier == nullptr || lead == nullptr)
        return false;
    if (hold == nullptr || hold->m_staticDockPaths.empty() || carrier->getShipHold() == nullptr) {
        dbFatalfAux("Ship (%s) trying to dock with ship (%s) that has no docking paths", lead->getEntName().c_str(),
                    carrier->getEntName().c_str());
        return false;
    }
    const ShipStatic* carrierType = carrier->getShipStatic();
    const int32_t family = dockingFamily();
    int32_t best = -1;
    float bestCost = 0.0f;
    bool bestPreferred = false;
    for (uint32_t i = 0; i < hold->getDockPathCount(); ++i) {
        const DockPathStatic* path = hold->getDockPath(i);
        DockPath* live = carrier->getShipHold()->getDockLaunchPath(i);
        if (path == nullptr || live == nullptr || path->getPointCount() < 2 ||
            !path->isAppropriatePath(PathType_Dock, family))
            continue;
        const vector3 start = carrier->getPositionOfBSPosition(path->getPoint(0)->m_position);
        // Distance to the start point, plus a charge per waiting squadron, plus a fixed charge if
        // reserved. Two waiting at 300 each, 450 units away and 500 for a reserved path come to
        // 1550.
        const float cost = static_cast<float>(live->getDockQueue().squadronsInQueue()) *
                               carrierType->dockQueueSelectionQueueMultiplier +
                           (lead->getPosition() - start).length() +
                           (live->isReserved() ? carrierType->dockQueueSelectionOccupiedMultiplier : 0.0f);
        const bool preferred = preferPath(path, hold);
        // The first argument says whether there is a best path yet; until then bestCost and
        // bestPreferred hold only their starting values.
        if (beatsBestPath(best >= 0, cost, bestCost, preferred, bestPreferred)) {
            best = static_cast<int32_t>(i);
            bestCost = cost;
            bestPreferred = preferred;
        }
    }
    if (best < 0)
        return false;
    m_dockPathID = best;
    // The whole batch must use one path, so the choice is written to each mate, whose own call
    // then returns at the top.
    if (const ShipBatch* batch = m_pSquadron->m_batch) {
        for (uint32_t i = 0; i < batch->m_count; ++i) {
            const Ship* ship = batch->m_ships[i];
            DockCommand* mate = ship != nullptr ? DockOf(ship->getSquadron()) : nullptr;
            if (mate != nullptr)
                mate->m_dockPathID = best;
        }
    }
    return true;
}

// Without a path all three results are zero, not left unset.
void DockCommand::getQueuePosition(vector3& position, vector3& heading, vector3& up)
{
    const DockPathStatic* path = getStaticPath();
    DockPath* live = getDockPath();
    if (path == nullptr || live == nullptr || path->getPointCount() == 0) {
        position = heading = up = vector3::zero;
        return;
    }
    vector3 offset;
    live->getDockQueue().getQueuePosition(m_pSquadron, offset);
    queuePlace(*path, offset, position, heading, up);
}

void DockCommand::flyFormationToStartOfPath(Formation* formation)
{
    Ship* carrier = getDockWithShip();
    const DockPathStatic* path = getStaticPath();
    if (formation == nullptr || carrier == nullptr || path == nullptr || path->getPointCount() == 0)
        return;
    const DockPathPointStatic& first = *path->getPoint(0);
    // Rows 2 and 1 of the point's orientation serve as heading and up, in the order
    // FlyToSpaceObject takes them. A point without a rotation leaves the facing open.
    FormationTargetInfo target = first.m_useRotation ? FlyToSpaceObject(carrier, first.m_position,
                                                                        first.m_orientation.GetRow(2),
                                                                        first.m_orientation.GetRow(1))
                                                     : FlyToSpaceObject(carrier, first.m_position);
    target.setDoPathFinding(true);
    target.setDisableFlightManeuvers(true);
    if (first.m_useRotation)
        target.setEnforceMaxAngles(false);
    formation->flyTo(target);
}

// Whether the carrier could take the docker at all, by hold, race rule and kinds of path. It
// doesn't look at queues or reservations.
bool DockCommand::canReceiveShip(const Ship* carrier, const Ent* docker, int32_t option, bool salvageCapture)
{
    const ShipHoldStatic* hold = holdStaticOf(carrier);
    if (carrier == nullptr || carrier->getShipHold() == nullptr || hold == nullptr)
        return false;
    const ShipStatic* carrierType = carrier->getShipStatic();
    if (salvageCapture && (carrierType->canBeDockForSalvageCapture == 0 || IsNIS(carrier)))
        return false;
    if (const auto* dockerShip = dynamic_cast<const Ship*>(docker)) {
        // The race rule applies only between different players, and either an override on the ship
        // or an explicit permission for this carrier type lifts it. A docker that isn't a ship
        // skips it.
        if (DockPlayerIndexOf(dockerShip) != DockPlayerIndexOf(carrier) && dockerShip->getShipStatic() != nullptr &&
            dockerShip->getShipStatic()->dontDockWithOtherRaceShips && !dockerShip->getOverrideDock() &&
            !dockerShip->getShipStatic()->CanDockWith(carrierType))
            return false;
    }
    const int32_t family = DockFamilyOfEnt(docker);
    bool latch = false;
    bool inside = false;
    for (const DockPathStatic* path : hold->m_staticDockPaths) {
        // Asks for two points and a suiting family just as GetAndReserveBestDockingPath does; if
        // the two tests differed, a squadron could fly to a carrier and find no path there.
        if (path == nullptr || path->getPointCount() < 2 || !path->isAppropriatePath(PathType_Dock, family))
            continue;
        latch = latch || path->m_latch;
        inside = inside || !path->m_latch;
    }
    // The Only options demand that the other kind is absent. A carrier with one inside and one
    // latch path passes for DQO_Inside, DQO_Latch and the default, but fails for DQO_InsideOnly
    // and DQO_LatchOnly.
    switch (option) {
    case DQO_Inside:
        return inside;
    case DQO_InsideOnly:
    case DQO_InsideOnlyAnyPlayer:
        return inside && !latch;
    case DQO_LatchOnly:
        return latch && !inside;
    case DQO_Latch:
        return latch;
    default:
        return inside || latch;
    }
}

// Searches on behalf of the first registered capturer, so owner, family and distance are the
// capturer's and not those of the captured ship. Null when nobody is registered.
Ship* DockCommand::salvageCaptureCarrier(const Ship* captured)
{
    const SalCapManager* salCap = captured != nullptr ? captured->getSalCapManager() : nullptr;
    Ship* capturer = salCap != nullptr && !salCap->m_registeredShips.empty() ? salCap->m_registeredShips.front().getShipPtr()
                                                                            : nullptr;
    return capturer != nullptr ? getClosestShipToDockWith(capturer, DQO_InsideOnly, true, -1) : nullptr;
}

// Takes the best carrier by CompareDockTargets, which need not be the nearest one. Null if none
// passes the filters.
Ship* DockCommand::getClosestShipToDockWith(Ship* ship, int32_t option, bool salvageCapture, int32_t playerIndex)
{
    if (ship == nullptr || universe == nullptr)
        return nullptr;
    const Squadron* squadron = ship->getSquadron();
    const Ent* docker = ship;
    EntWithMesh* latched = FirstLatched(ship);
    // An object latched to the ship stands in for it if its family is at least as high, so the
    // carrier must have a path that suits the load. This is left out while the squadron has a
    // salvage command.
    if (latched != nullptr && (squadron == nullptr || squadron->tryToGetCommand(COMMAND_SalCap) == nullptr) &&
        DockFamilyOfEnt(latched) >= DockFamilyOfEnt(ship))
        docker = latched;
    const bool harvester = squadron != nullptr && squadron->tryToGetCommand(COMMAND_Resource) != nullptr;
    const int32_t own = DockPlayerIndexOf(ship);
    const int32_t player = playerIndex == -1 ? own : playerIndex;
    CompareDockTargets compare{docker, harvester, salvageCapture};
    Ship* best = nullptr;
    const Selection& awake = universe->getAwakeEntsOfType(EntType::Ship);
    for (uint32_t i = 0; i < awake.size(); ++i) {
        auto* candidate = dynamic_cast<Ship*>(awake[i]);
        if (candidate == nullptr || candidate == ship || candidate->isDead() || candidate->getPlayerOwner() == nullptr)
            continue;
        // A harvester needs somewhere to unload, so a carrier without a positive drop-off rate is
        // no use to it.
        if (harvester && (holdStaticOf(candidate) == nullptr || !(candidate->getResourceDropOffRate() > 0.0f)))
            continue;
        // Another player's carrier is accepted for any-player searches or if it is allied with the
        // ship's owner. A salvage capture in any other search takes the chosen player's own
        // carriers only.
        if (option != DQO_InsideOnlyAnyPlayer && DockPlayerIndexOf(candidate) != player) {
            if (salvageCapture || !Alliance::isAllied(DockPlayerIndexOf(candidate), own))
                continue;
        }
        if (!candidate->isCurrentlyAble(AB_AcceptDocking) || !canReceiveShip(candidate, docker, option, salvageCapture))
            continue;
        if (best == nullptr || compare.better(candidate, best))
            best = candidate;
    }
    return best;
}

// ---- The squadron's questions ----------------------------------------------------------------

bool DockCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // Comes first, so it also blocks a launch or a repeated dock order: one member turning away
    // would upset a batch that is already queueing or going in.
    if (BatchMateInFinalApproach(m_pSquadron))
        return false;
    if (newType == COMMAND_Dock && newCommand != nullptr) {
        auto* other = static_cast<DockCommand*>(newCommand);
        // A second order to the same carrier is refused after its settings are copied over, so the
        // running dock keeps its path and its place in the queue. The id test stops two orders
        // without a carrier from counting as the same.
        if (other->m_dockWith == m_dockWith && m_dockWith.getID() != 0) {
            m_orderedToDockWithSpecificShip = other->m_orderedToDockWithSpecificShip;
            m_stayDocked = other->m_stayDocked;
            return false;
        }
    }
    if (newType == COMMAND_Launch)
        return m_dockState == DOCKSTATE_Docked;
    // While the door is opening the squadron can still turn away; once it goes in, it can't.
    return m_dockState <= DOCKSTATE_OpenDoor;
}

void DockCommand::resetCommand()
{
    if (m_dockState > DOCKSTATE_OpenDoor)
        return;
    // Salvage-capture code keeps the carrier it chose; everyone else chooses again.
    const EntID keep = m_orderedToDockWithSpecificShip && m_commandOrigin == CO_SalCap ? m_dockWith : EntID();
    // The carrier to keep was read before this call, because cleanUpCommand clears m_dockWith. It
    // also clears the path id, so a path is chosen afresh.
    cleanUpCommand();
    m_dockWith = keep;
    m_dockState = DOCKSTATE_OrderGiven;
    m_movementState = 0;
}

void DockCommand::cleanUpCommand()
{
    if (m_pSquadron == nullptr)
        return;
    // The path is looked up and its queue place and reservation given back before the path id and
    // carrier are cleared at the end.
    DockPath* path = getDockPath();
    if (path != nullptr && (m_dockState == DOCKSTATE_FlyToBehindQueue || m_dockState == DOCKSTATE_Queue) &&
        path->getDockQueue().isSquadInQueue(m_pSquadron))
        path->getDockQueue().removeFromQueue(m_pSquadron);
    // Guarded by the flag, so a squadron that hasn't booked doesn't free a path that somebody else
    // holds.
    if (m_IReservedPath && path != nullptr)
        path->clearReservation(0);
    m_IReservedPath = false;
    // A squadron that reached Docked is left as it is; one that breaks off earlier goes back to
    // its group's default.
    if (m_dockState <= DOCKSTATE_PutSquadronInShip && m_pSquadron->m_strikeGroupMember != nullptr)
        StrikeGroup::groupDefault(m_pSquadron);
    m_dockPathID = -1;
    m_dockWith = EntID();
    Command::cleanUpCommand();
}

void DockCommand::emergencyCleanUp()
{
    Ship* carrier = getDockWithShip();
    if (carrier != nullptr && m_pSquadron != nullptr)
        abandonCarrierPath(carrier, m_pSquadron, getDockPath(), m_IReservedPath);
    Command::emergencyCleanUp();
}

// Avoidance of the carrier ends when the door is open. The collision exemption below begins one
// state later, when the formation really flies in.
Ent* DockCommand::getEntToNotAvoid() const
{
    return m_dockState >= DOCKSTATE_SplitSquadronIntoFormations ? m_dockWith.getEntPtr() : nullptr;
}

Ent* DockCommand::getEntToNotCollideWith() const
{
    return m_dockState >= DOCKSTATE_DockFormations ? m_dockWith.getEntPtr() : nullptr;
}

vector3 DockCommand::getDestinationDtrm() const
{
    const Ent* carrier = m_dockWith.getEntPtr();
    return carrier != nullptr ? carrier->getPosition() : Command::getDestinationDtrm();
}

// Uses the carrier's interpolated centre, while getDestinationDtrm uses its plain position; the
// two results can differ for the same carrier.
vector3 DockCommand::getDestinationVis() const
{
    const Ent* carrier = m_dockWith.getEntPtr();
    return carrier != nullptr ? carrier->getInterpolatedGeometricCenter() : Command::getDestinationVis();
}

// Refused from the choice of a path onward, when the squadron may hold a path, a queue place or a
// reservation. Before that the squadron's inactive command has the say. A squadron set down by
// setAsDocked may join until its flag is cleared.
bool DockCommand::canJoinStrikeGroup() const
{
    if (m_instaDock)
        return true;
    if (m_dockState >= DOCKSTATE_FindBestPathOnShip)
        return false;
    const Command* inactive = m_pSquadron != nullptr ? m_pSquadron->m_pInactiveCommand : nullptr;
    return inactive == nullptr || inactive->canJoinStrikeGroup();
}

bool DockCommand::canLeaveStrikeGroup() const
{
    if (m_dockState >= DOCKSTATE_FindBestPathOnShip)
        return false;
    const Command* inactive = m_pSquadron != nullptr ? m_pSquadron->m_pInactiveCommand : nullptr;
    return inactive == nullptr || inactive->canLeaveStrikeGroup();
}

void DockCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    if (m_dockState >= 0 && m_dockState <= DOCKSTATE_NumDockStates)
        out.push_back(DebugString{kDockCommandStateNames[m_dockState], {0.8f, 0.8f, 1.0f, 1.0f}});
    if (m_orderedToDockWithSpecificShip)
        out.push_back(DebugString{"orderedToDockWithSpecificShip", {0.8f, 0.8f, 1.0f, 1.0f}});
}

// Matters only while this squadron stands in the queue for its batch. The new leader takes over
// its place and its state, and this squadron then waits like any other member.
void DockCommand::strikeGroupLeaderIsChanging(Squadron* newLeader, bool sameBatch)
{
    if (!sameBatch || (m_dockState != DOCKSTATE_FlyToBehindQueue && m_dockState != DOCKSTATE_Queue))
        return;
    DockPath* path = getDockPath();
    DockCommand* leaderDock = DockOf(newLeader);
    if (path == nullptr || leaderDock == nullptr)
        return;
    path->getDockQueue().swapQueueSquadron(m_pSquadron, newLeader);
    leaderDock->m_dockState = m_dockState;
    // Hands over the rest of the delay as well, so a change of leader doesn't send the next mate
    // in too early.
    if (m_dockState == DOCKSTATE_Queue)
        leaderDock->m_nextBatchlingDockTime = m_nextBatchlingDockTime;
    m_dockState = DOCKSTATE_WaitForLeaderInQueue;
}

// A squadron that is already docking has its settings changed in place, which keeps its state; any
// other gets a new order if it can carry one out. False means that neither was possible.
bool DockCommand::propegateCommandTo(Squadron* other)
{
    if (other == nullptr)
        return false;
    if (other->getActiveCommand() != nullptr && other->getActiveCommand()->getCommandType() == COMMAND_Dock) {
        auto* dock = static_cast<DockCommand*>(other->getActiveCommand());
        dock->setDockWithShip(m_dockWith);
        dock->m_stayDocked = m_stayDocked;
        dock->m_stopAtShip = m_stopAtShip;
        dock->m_ignoreAllegiance = m_ignoreAllegiance;
        dock->m_orderedToDockWithSpecificShip = m_orderedToDockWithSpecificShip;
        dock->m_dockPathFailCount = m_dockPathFailCount;
        return true;
    }
    if (other->canExecuteOrder(OrderType::Dock)) {
        // The order is internal, so the constructor won't bind it to the named carrier by itself;
        // that is why the flag is passed along.
        other->orderDockCommand(m_dockWith, DockPlayerIndexOf(other->getLeadShip()), CO_Internal, m_stayDocked, m_stopAtShip,
                                m_ignoreAllegiance, m_orderedToDockWithSpecificShip, m_dockPathFailCount);
        return true;
    }
    return false;
}

// Uses the same label and table as restore(); the two must stay in step for saved data to be read
// back.
bool DockCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "DockCommand", kDockCommandRows); }

bool DockCommand::restore(SaveGameData* data) { return restoreWith(data, "DockCommand", kDockCommandRows); }
