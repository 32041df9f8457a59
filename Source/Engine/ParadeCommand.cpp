/*
 * Keeps a squadron in a reserved slot around a host ship, or in one laid out at the host's rally
 * point, with one command class for each. Either update first notes arrival and regroups the
 * squadron, then registers for a slot, then flies to it and scans for enemies to answer. The state
 * runs from PS_New through PS_Registering to PS_Registered, or to PS_NoSlot, which ends the
 * command. Steps common to both are free helpers that work on references to the command's fields.
 * The slot reserved on registration is given back in cleanUpCommand, and a retaliation attack may
 * replace the command, so the scan comes last.
 */
#include "Source/Engine/ParadeCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Directions.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Squared distance within which a squadron counts as arrived at its slot (50 units).
constexpr float kInPositionSquared = 2500.0f;
// Squared horizontal speed of the host (50 units/s) above which the paraders face its travel.
constexpr float kFacingSpeedSquared = 2500.0f;
// Later flights re-aim on one tick in eight.
constexpr uint32_t kReflyPeriod = 8;
// World up for the facing frames. It also serves as the up axis for headings given in the host's
// body space.
const vector3 kUp(0.0f, 1.0f, 0.0f);
const vector3 kForward(0.0f, 0.0f, 1.0f);

// What a parade's update does next.
enum FlyResult { Keep, End, Replaced };

// Null covers a missing, dead or zombie ship alike, so callers need a single test before using the
// host.
Ship* LiveShip(const EntID& id)
{
    Ship* ship = id.getShipPtr();
    return ship != nullptr && !ship->isDead() && !ship->isZombie() ? ship : nullptr;
}

// Points into the static data's own string, so nothing is copied. It never yields null, which lets
// the result go straight into the %s messages and reserveSlot.
const char* NameOf(const Ent* ent)
{
    return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->name.c_str() : "";
}

// Without a universe the frame is 0, which keeps the tick tests below well defined.
uint32_t Frame() { return universe != nullptr ? universe->m_frameCount : 0u; }

// The result is used as a divisor in Retaliate, so a tweak value of 0 is raised to 1, which means
// a scan every frame. Without tweak data the period is 30 frames.
uint32_t RetaliationScanTiming()
{
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.idleScanningForRetaliationTargetsTiming : 30u;
    return timing > 0 ? timing : 1u;
}

// The frame facing `forward`, its rows the body axes (side, up, forward).
matrix3 Facing(const vector3& forward, const vector3& up)
{
    matrix3 m = matrix3::ident;
    m.MakeRotationToFace(forward, up);
    // The rotation has the axes in its columns. The transpose moves them to the rows, which is the
    // layout the products with host and rally frames below rely on.
    m.Transpose();
    return m;
}

// Sends the formation to the flight's point and stores that point in the command. The stored copy
// is what Destination reports, and it is updated even if the squadron has no formation to move.
void Fly(Squadron* squadron, FormationTargetInfo& flight, DynamicPoint& remembered)
{
    flight.setMoveInfinitelyClose(true);
    flight.setDoPathFinding(true);
    flight.setMatchGoalHeading(true);
    remembered = flight.getDynamicPoint();
    if (squadron->m_formation != nullptr)
        squadron->m_formation->flyTo(flight);
}

// The retaliation scan both parades run: on its ticks and unless passive, the squadron attacks the
// enemies in its retaliation range. True when an attack was ordered (the parade is then replaced
// and must not be touched).
bool Retaliate(Squadron* squadron)
{
    Ship* lead = squadron->getLeadShip();
    // Adding the lead ship's id number spreads the scans of different squadrons over the period.
    // With a period of 30 and number 7, the scan runs on frames 23, 53, 83 and so on.
    if (lead == nullptr || (Frame() + lead->getEntID().getNumberPartOfID()) % RetaliationScanTiming() != 0 ||
        squadron->getTactics() == PASSIVE)
        return false;
    Selection targets(SelectionFlagMask(2));
    squadron->getRetaliationTargets(targets);
    if (targets.empty())
        return false;
    // The combat event takes its copy of the targets before the attack is ordered.
    if (GameEventSys* events = GameEventSys::Instance()) {
        GameEvent_ShipCombat combat(squadron->getPlayerOwner(), 0, squadron);
        combat.m_selection = targets;
        events->PublishEvent(combat);
    }
    const Player* owner = lead->getPlayerOwner();
    // A lead ship without an owner gives the order player index -1.
    squadron->orderAttackCommand(targets, owner != nullptr ? owner->m_playerIndex : -1, Command::CO_Internal, true, false,
                                 vector3::zero, false);
    return true;
}

// The command must already be known to be one of the two parades: whatever is not COMMAND_Parade
// is cast to the rally kind unchecked. BatchInPosition ensures this by comparing the kind first.
bool InPosition(const Command* command)
{
    if (command->getCommandType() == COMMAND_Parade)
        return static_cast<const ParadeCommand*>(command)->m_inParadePosition;
    return static_cast<const RallyParadeCommand*>(command)->m_inParadePosition;
}

// This squadron is in position and so is every squadron of its build batch running a parade of
// the same kind.
bool BatchInPosition(const Squadron* squadron, bool inPosition, CommandType kind)
{
    if (!inPosition)
        return false;
    const ShipBatch* batch = squadron->m_batch;
    // A squadron outside a batch waits for nobody, so its own arrival is enough.
    if (batch == nullptr)
        return true;
    // Both limits apply, so the index stays within kMaxShips even if the count is larger.
    for (uint32_t i = 0; i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
        const Ship* ship = batch->m_ships[i];
        const Squadron* mate = ship != nullptr ? ship->getSquadron() : nullptr;
        // The batch lists ships, so a squadron with several ships may be met more than once. That
        // only repeats the same test.
        if (mate == nullptr || mate == squadron)
            continue;
        const Command* command = mate->getActiveCommand();
        // Only mates still on this kind of parade can hold the others back. In a batch of three
        // where one has gone off to attack, the remaining two regroup as soon as both have
        // arrived.
        if (command != nullptr && command->getCommandType() == kind && !InPosition(command))
            return false;
    }
    return true;
}

// Arrival is a latch: once set, it stays set even if the squadron later drifts from the slot. It
// is tested only in PS_Registered, because before that the squadron has no slot to have reached.
void NoteArrival(Squadron* squadron, int32_t state, bool& inPosition)
{
    if (!inPosition && state == ParadeCommand::PS_Registered && squadron->m_formation != nullptr &&
        squadron->m_formation->finishedMovementGoals(true, kInPositionSquared, false))
        inPosition = true;
}

// Regroups a single time per command. The flag is shared with cleanUpCommand, which does the
// regrouping itself if the parade ends before this point.
void RegroupOnceArrived(Squadron* squadron, bool inPosition, CommandType kind, bool& regrouped)
{
    if (!regrouped && BatchInPosition(squadron, inPosition, kind)) {
        StrikeGroup::groupDefault(squadron);
        regrouped = true;
    }
}

// Gives the slot back to the host's parade (or rally-point parade) formation.
void ReleaseSlot(const EntID& host, bool rally, const SlotID& slot)
{
    // If the host is gone or dead there is no formation to give the slot back to, and nothing
    // happens.
    Ship* ship = LiveShip(host);
    ParadeFormation* parade =
        ship == nullptr ? nullptr : (rally ? ship->getRallyPointParadeFormation() : ship->getParadeFormation());
    if (parade != nullptr)
        parade->clearReservation(slot);
}

// The registration step both parades take each update: a new parade registers; true when it is
// registered and flies on, else `keep` is what the update answers.
template <class Register>
bool Registered(int32_t& state, bool& initial, Register registerForParade, bool& keep)
{
    // A new parade falls through to the next test, so it tries to register in this same update.
    if (state == ParadeCommand::PS_New) {
        state = ParadeCommand::PS_Registering;
        initial = true;
    }
    if (state == ParadeCommand::PS_Registering) {
        if (registerForParade())
            return true;
        // A failed registration ends the command only when it set PS_NoSlot. If it failed because
        // the lead ship or host was missing, the state stays PS_Registering and the next update
        // tries again.
        keep = state != ParadeCommand::PS_NoSlot;
        return false;
    }
    if (state != ParadeCommand::PS_Registered) {
        dbFatalfAux("Parade Command is in an unknown state!");
        keep = false;
        return false;
    }
    return true;
}

// The registered point, the host while registering, else the caller's fallback.
vector3 Destination(const EntID& host, int32_t state, const DynamicPoint& point, const vector3& fallback)
{
    // A plain lookup, not LiveShip: a host that is dead but still resolves keeps its parade point
    // as the destination.
    const Ship* ship = host.getShipPtr();
    if (ship != nullptr && state == ParadeCommand::PS_Registered)
        return point.freshPosition();
    if (ship != nullptr && (state == ParadeCommand::PS_New || state == ParadeCommand::PS_Registering))
        return ship->getPosition();
    return fallback;
}

// These rows serve both save and restore. The numbers after the offset are element size and count,
// so a vector is 4 and 3. A new field needs its own row and a larger array size.
const SaveData kParadeRows[10] = {
    SaveRow::Kind("m_paradeAround", QV_SAVE_OFFSET(ParadeCommand, m_paradeAround), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_paradeState", QV_SAVE_OFFSET(ParadeCommand, m_paradeState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_initial", QV_SAVE_OFFSET(ParadeCommand, m_initial), 1, 1, SDF_Determ),
    SaveRow::Embedded<SlotID>("m_slotID", QV_SAVE_OFFSET(ParadeCommand, m_slotID), 1, SDF_Determ),
    SaveRow::Plain("m_offset", QV_SAVE_OFFSET(ParadeCommand, m_offset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_heading", QV_SAVE_OFFSET(ParadeCommand, m_heading), 4, 3, SDF_Determ),
    SaveRow::Embedded<DynamicPoint>("m_paradePoint", QV_SAVE_OFFSET(ParadeCommand, m_paradePoint), 1, SDF_Determ),
    SaveRow::Plain("m_paradeMode", QV_SAVE_OFFSET(ParadeCommand, m_paradeMode), 4, 1, SDF_Determ),
    SaveRow::Plain("m_inParadePosition", QV_SAVE_OFFSET(ParadeCommand, m_inParadePosition), 1, 1, SDF_Determ),
    SaveRow::Plain("m_regrouped", QV_SAVE_OFFSET(ParadeCommand, m_regrouped), 1, 1, SDF_Determ),
};

// The same fields as the table above except m_paradeMode, which the rally parade does not have.
const SaveData kRallyRows[9] = {
    SaveRow::Kind("m_paradeAround", QV_SAVE_OFFSET(RallyParadeCommand, m_paradeAround), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_paradeState", QV_SAVE_OFFSET(RallyParadeCommand, m_paradeState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_initial", QV_SAVE_OFFSET(RallyParadeCommand, m_initial), 1, 1, SDF_Determ),
    SaveRow::Embedded<SlotID>("m_slotID", QV_SAVE_OFFSET(RallyParadeCommand, m_slotID), 1, SDF_Determ),
    SaveRow::Plain("m_offset", QV_SAVE_OFFSET(RallyParadeCommand, m_offset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_heading", QV_SAVE_OFFSET(RallyParadeCommand, m_heading), 4, 3, SDF_Determ),
    SaveRow::Embedded<DynamicPoint>("m_paradePoint", QV_SAVE_OFFSET(RallyParadeCommand, m_paradePoint), 1, SDF_Determ),
    SaveRow::Plain("m_inParadePosition", QV_SAVE_OFFSET(RallyParadeCommand, m_inParadePosition), 1, 1, SDF_Determ),
    SaveRow::Plain("m_regrouped", QV_SAVE_OFFSET(RallyParadeCommand, m_regrouped), 1, 1, SDF_Determ),
};

}  // namespace

// ---- ParadeCommand ----

ParadeCommand::ParadeCommand(Squadron* squadron, const EntID& host, ParadeMode mode, CommandOrigin origin)
    : Command(squadron, origin), m_paradeAround(host), m_paradeMode(mode)
{
    // An id of 0 means that the caller named no host, so the nearest suitable ship is chosen. If
    // there is none, the id stays empty.
    if (m_paradeAround.getID() == 0) {
        Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (Ship* closest = lead != nullptr ? getClosestShipToParadeWith(lead) : nullptr)
            m_paradeAround = closest->getEntID();
    }
    // A normal parade skips the warp and flies in. Other modes place the squadron at once, and
    // warpToParadeSpot then sets the state itself. If the warp fails, the parade falls back to
    // registering from update.
    if (mode == PM_Normal || !warpToParadeSpot(mode)) {
        m_paradeState = PS_New;
        m_initial = true;
    }
}

ParadeCommand::ParadeCommand(SaveGameData* data) : Command(data) {}

// Looks for a host among the awake ships: same owner, a living ship in a squadron, with a parade
// formation and a different ship type from the one asking. Returns null if none qualifies.
Ship* ParadeCommand::getClosestShipToParadeWith(Ship* ship)
{
    if (ship == nullptr || universe == nullptr)
        return nullptr;
    Ship* best = nullptr;
    float bestDistance = 0.0f;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        Ship* candidate = ent != nullptr ? ent->getEntID().getShipPtr() : nullptr;
        if (candidate == nullptr || candidate->isDead() || candidate == ship ||
            candidate->getPlayerOwner() != ship->getPlayerOwner() || candidate->getSquadron() == nullptr ||
            candidate->getShipStatic() == ship->getShipStatic() || candidate->getParadeFormation() == nullptr)
            continue;
        // The distance is measured to where the ship would meet the candidate, not to where the
        // candidate is now. It stays squared, since it is only compared.
        const vector3 d = ship->predictIntersectionPointWithTarget(candidate) - ship->getPosition();
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // On a tie the ship found first stays. With squared distances 900, 400 and 400 the second
        // candidate wins.
        if (best != nullptr && distance >= bestDistance)
            continue;
        // No two ships parade round each other.
        const Command* theirs = candidate->getSquadron()->getActiveCommand();
        if (theirs != nullptr && theirs->getCommandType() == COMMAND_Parade &&
            static_cast<const ParadeCommand*>(theirs)->getWhatWeAreParadingWith() == ship)
            continue;
        // The best distance is updated only after the mutual-parade test, so a rejected ship
        // cannot shut out a farther one that would do.
        best = candidate;
        bestDistance = distance;
    }
    return best;
}

// Puts the squadron directly into its slot without a flight. False means that nothing was placed
// and the state is untouched, so the constructor can fall back to a normal registration.
bool ParadeCommand::warpToParadeSpot(int32_t mode)
{
    Ship* host = m_paradeAround.getShipPtr();
    Squadron* squadron = m_pSquadron;
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (host == nullptr || lead == nullptr)
        return false;
    ParadeFormation* parade = host->getParadeFormation();
    if (parade == nullptr) {
        dbFatalfAux("Ship %s has no parade formation! Make sure it has one.", NameOf(host));
        return false;
    }
    // The reservation also supplies the slot's offset and heading, both in the host's body space,
    // which the lines below turn into world terms.
    m_slotID = parade->reserveSlot(NameOf(lead), m_offset, m_heading);
    if (!m_slotID.isValid())
        return false;
    // The slot's facing is applied first and the host's own frame second, giving a world
    // orientation.
    const matrix3 orientation = Facing(m_heading, kUp) * host->getCoordSys();
    vector3 position = host->getPositionOfBSPosition(m_offset);
    if (Formation* formation = squadron->m_formation) {
        // An arrival from hyperspace needs clear room for the whole formation, so the search uses
        // half its width as the radius: 200 for a width of 400. The position may end up away from
        // the slot, and the first flight then closes the gap.
        if (mode == PM_HyperspaceIn && universe != nullptr) {
            universe->FindEmptySpace(Collision::Sphere(position, 0.5f * formation->getFormationWidth()), position);
        }
        // The formation is placed before its ships, which then take their initial positions in it.
        formation->setPositionAndOrientation(position, orientation);
        formation->setShipsToInitialPositions();
    }
    // Read after the ships were placed, so the home location is the new one. Row 2 is the forward
    // axis.
    squadron->setLastHomeLoc(lead->getPosition(), lead->getCoordSys().GetRow(2));
    // Registration in update is skipped from here, as the slot is already held. m_initial still
    // makes the first update issue a flight that follows the host.
    m_paradeState = PS_Registered;
    m_initial = true;
    return true;
}

// Finds a slot, first by sharing that of a strike-group mate, then by reserving a new one. False
// with the state unchanged means try again; false with PS_NoSlot means give up.
bool ParadeCommand::RegisterForParade()
{
    Squadron* squadron = m_pSquadron;
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    Ship* host = LiveShip(m_paradeAround);
    if (lead == nullptr || host == nullptr)
        return false;
    StrikeGroup* group = squadron->m_strikeGroup;
    if (!m_slotID.isValid() && group != nullptr) {
        // Members of one strike group share one slot.
        for (int32_t i = 0; i < group->getMemberLast(); ++i) {
            const StrikeGroupMember* member = group->getMemberWithIndex(i);
            const Squadron* mate = member != nullptr && member->shipPtr != nullptr ? member->shipPtr->getSquadron() : nullptr;
            if (mate == nullptr || mate == squadron)
                continue;
            const Command* command = mate->getActiveCommand();
            if (command == nullptr || command->getCommandType() != COMMAND_Parade)
                continue;
            const auto* theirs = static_cast<const ParadeCommand*>(command);
            Ship* theirHost = LiveShip(theirs->m_paradeAround);
            if (!theirs->m_slotID.isValid() || theirHost == nullptr || theirHost->getParadeFormation() == nullptr)
                continue;
            // The slot only has meaning in the mate's host formation, so offset, heading and host
            // are taken over with it, even if this squadron was meant to parade round another
            // ship.
            m_slotID = theirs->m_slotID;
            m_offset = theirs->m_offset;
            m_heading = theirs->m_heading;
            m_paradeAround = theirs->m_paradeAround;
            host = theirHost;
            // Counts this squadron as a further user of the slot, since its own cleanUpCommand
            // will clear a reservation later.
            host->getParadeFormation()->incReservation(m_slotID);
            break;
        }
    }
    if (!m_slotID.isValid()) {
        ParadeFormation* parade = host->getParadeFormation();
        if (parade == nullptr) {
            dbFatalfAux("Ship %s has no parade formation! Make sure it has one.", NameOf(host));
            m_paradeState = PS_NoSlot;
            return false;
        }
        // A squadron without a group, or in a group that is only a batch, reserves under its lead
        // ship's name. A real strike group reserves under one common name.
        const bool alone = group == nullptr || group->isBatch() != 0;
        m_slotID = parade->reserveSlot(alone ? NameOf(lead) : "STRIKEGROUP", m_offset, m_heading);
        if (!m_slotID.isValid()) {
            m_paradeState = PS_NoSlot;
            return false;
        }
    }
    m_paradeState = PS_Registered;
    // Makes FlyToParadePosition, which follows in this same update, issue the first flight.
    m_initial = true;
    return true;
}

// Returning false ends the command. The host is checked before anything else, because a dead or
// departing host makes the slot worthless.
bool ParadeCommand::update(float dt)
{
    Squadron* squadron = m_pSquadron;
    Ship* host = LiveShip(m_paradeAround);
    if (squadron == nullptr || host == nullptr)
        return false;
    if (const Squadron* hostSquadron = host->getSquadron()) {
        const Command* command = hostSquadron->getActiveCommand();
        // A host squadron without a command is treated as idle, so the parade goes on.
        const CommandType kind = command != nullptr ? command->getCommandType() : COMMAND_Idle;
        if ((kind == COMMAND_Retire || kind == COMMAND_Dock) && !hostSquadron->m_allowPassiveActionsEvenIfTurnedOff)
            return false;
        if (kind == COMMAND_Hyperspace && static_cast<const HyperSpaceCommand*>(command)->m_State == 2)
            return false;
    }
    if (m_paradeMode == PM_HyperspaceIn) {
        squadron->updateHyperspace(dt);
        // Once the transition is complete the parade counts as a normal one. canBeInterrupted
        // compares modes, so a later normal parade order round the same host no longer replaces
        // it.
        if (squadron->m_hyperspaceProgress >= 1.0f) {
            squadron->setHyperspaceTransitionState(false);
            m_paradeMode = PM_Normal;
        }
    }
    // Arrival is judged on the flight ordered in earlier updates, and so comes before a new one is
    // issued.
    NoteArrival(squadron, m_paradeState, m_inParadePosition);
    RegroupOnceArrived(squadron, m_inParadePosition, COMMAND_Parade, m_regrouped);
    bool keep = true;
    if (!Registered(m_paradeState, m_initial, [this] { return RegisterForParade(); }, keep))
        return keep;
    return !FlyToParadePosition();
}

// True when the command is finished. An attack answering enemies replaces the command: the update
// then returns at once (true keeps the squadron from finishing what is no longer there).
bool ParadeCommand::FlyToParadePosition()
{
    Squadron* squadron = m_pSquadron;
    Ship* host = m_paradeAround.getShipPtr();
    Ship* lead = squadron->getLeadShip();
    if (host == nullptr || lead == nullptr)
        return true;
    // Set on each registration and cleared here, so the launch and the first flight happen once.
    if (m_initial) {
        m_initial = false;
        lead->handleLaunch();
        const BaseCommandStaticInfo* move = lead->getShipStatic() != nullptr ? lead->getShipStatic()->commandData[COMMAND_Move].get()
                                                                        : nullptr;
        if (move == nullptr || MoveCommandStaticInfo::exclusive(move)) {
            // A ship without free movement flies once to where the slot is now and is done.
            const vector3 facing = directionOrForward(host->getPositionOfBSPosition(m_heading) - host->getPosition());
            DynamicPoint point;
            // A fixed world position, taken now: the point does not follow the host afterwards.
            point.UseVector(host->getPositionOfBSPosition(m_offset));
            point.m_orientation = Facing(facing, kUp);
            point.invalidate();
            FormationTargetInfo flight;
            flight.setDynamicPoint(point);
            Fly(squadron, flight, m_paradePoint);
            squadron->setLastHomeEnt(m_paradeAround, m_offset);
            return true;
        }
        DynamicPoint point;
        // Here the point is tied to the host, with the offset in its body space, so the slot moves
        // and turns along with it.
        point.UseSpaceObject(host);
        point.m_Offset = m_offset;
        point.m_OffsetInBodySpace = true;
        point.m_orientation = Facing(m_heading, kUp);
        // The velocity at the slot, not at the host's centre, so it belongs to the very point the
        // squadron must hold.
        point.m_velocity = host->getVelocityOfBSPosition(m_offset);
        point.invalidate();
        FormationTargetInfo flight;
        flight.setDynamicPoint(point);
        Fly(squadron, flight, m_paradePoint);
        // The squadron id staggers the re-aiming. Id 5 re-aims on frames 3, 11, 19 and so on,
        // which keeps many paraders from doing it on the same tick.
        squadron->setLastHomeEnt(m_paradeAround, m_offset);
    } else if ((Frame() + squadron->m_id) % kReflyPeriod == 0 && squadron->m_formation != nullptr) {
        const vector3 velocity = host->getVelocityOfBSPosition(m_offset);
        const vector3 ground(velocity.x, 0.0f, velocity.z);
        matrix3 orientation = matrix3::ident;
        // Climbing and diving do not count. A velocity of 40 along both x and z gives 3200 and
        // passes; 30 along both gives 1800, and the identity orientation is kept.
        if (ground.x * ground.x + ground.z * ground.z > kFacingSpeedSquared) {
            matrix3 heading;
            physCreateCoordSysFromHeading(heading, ground);
            matrix3 frameT = host->getCoordSys();
            frameT.Transpose();
            orientation = frameT * heading;
        }
        DynamicPoint point;
        point.UseSpaceObject(host);
        point.m_Offset = m_offset;
        point.m_OffsetInBodySpace = true;
        point.m_orientation = orientation;
        point.m_velocity = velocity;
        point.invalidate();
        FormationTargetInfo flight;
        flight.setDynamicPoint(point);
        Fly(squadron, flight, m_paradePoint);
        squadron->setLastHomeEnt(m_paradeAround, m_offset);
    }
    // The result is not needed, but the call must stay last: if an attack was ordered, no member
    // may be touched after it.
    Retaliate(squadron);
    return false;
}

// Another kind of command always gets through. A parade does so only with a different host or
// mode, so repeating the same order does not cost the squadron its slot.
bool ParadeCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_Parade)
        return true;
    const auto* other = static_cast<const ParadeCommand*>(newCommand);
    return other->m_paradeAround != m_paradeAround || other->m_paradeMode != m_paradeMode;
}

vector3 ParadeCommand::getDestinationDtrm() const
{
    return Destination(m_paradeAround, m_paradeState, m_paradePoint, Command::getDestinationDtrm());
}

vector3 ParadeCommand::getDestinationVis() const
{
    return Destination(m_paradeAround, m_paradeState, m_paradePoint, Command::getDestinationVis());
}

// The slot is released while host and slot id are still known, and both are then cleared so that
// it is not released again. If the squadron never regrouped on arrival, it does so now.
void ParadeCommand::cleanUpCommand()
{
    ReleaseSlot(m_paradeAround, false, m_slotID);
    if (!m_regrouped && m_pSquadron != nullptr)
        StrikeGroup::groupDefault(m_pSquadron);
    m_paradeAround = EntID();
    m_slotID = SlotID();
}

bool ParadeCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "ParadeCommand", kParadeRows); }

bool ParadeCommand::restore(SaveGameData* data) { return restoreWith(data, "ParadeCommand", kParadeRows); }

// ---- RallyParadeCommand ----

RallyParadeCommand::RallyParadeCommand(Squadron* squadron, const EntID& host, CommandOrigin origin)
    : Command(squadron, origin), m_paradeAround(host), m_initial(true)
{
}

RallyParadeCommand::RallyParadeCommand(SaveGameData* data) : Command(data) {}

// The same steps as ParadeCommand's registration, but with the rally-point formation and only
// mates on a rally parade.
bool RallyParadeCommand::RegisterForParade()
{
    Squadron* squadron = m_pSquadron;
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    Ship* host = LiveShip(m_paradeAround);
    if (lead == nullptr || host == nullptr)
        return false;
    StrikeGroup* group = squadron->m_strikeGroup;
    if (!m_slotID.isValid() && group != nullptr) {
        const SquadronList& mates = group->getSquadrons();
        for (size_t i = 0; i < mates.size(); ++i) {
            const Squadron* mate = mates[i];
            if (mate == nullptr || mate == squadron)
                continue;
            const Command* command = mate->getActiveCommand();
            if (command == nullptr || command->getCommandType() != COMMAND_RallyParade)
                continue;
            const auto* theirs = static_cast<const RallyParadeCommand*>(command);
            if (!theirs->m_slotID.isValid() || LiveShip(theirs->m_paradeAround) == nullptr)
                continue;
            m_slotID = theirs->m_slotID;
            m_offset = theirs->m_offset;
            m_heading = theirs->m_heading;
            break;
        }
    }
    if (!m_slotID.isValid()) {
        ParadeFormation* parade = host->getRallyPointParadeFormation();
        if (parade == nullptr) {
            dbFatalfAux("Ship %s has no rally point parade formation! Make sure it has one.", NameOf(host));
            m_paradeState = ParadeCommand::PS_NoSlot;
            return false;
        }
        const ShipBatch* batch = squadron->m_batch;
        // The squadron counts as alone if its batch is at least as large as the strike group. A
        // batch count of 5 with a group of 5 squadrons uses the lead ship's name; with a group of
        // 8 it uses the common one.
        const bool alone = group == nullptr || (batch != nullptr && batch->m_count >= group->getSquadrons().size());
        m_slotID = parade->reserveSlot(alone ? NameOf(lead) : "STRIKEGROUP", m_offset, m_heading);
        if (!m_slotID.isValid()) {
            m_paradeState = ParadeCommand::PS_NoSlot;
            return false;
        }
    }
    m_paradeState = ParadeCommand::PS_Registered;
    m_initial = true;
    return true;
}

// The host's own command is not looked at, so a host that docks or retires does not end this
// parade. It ends when the host is lost or no slot is free, or when another command takes over.
bool RallyParadeCommand::update(float)
{
    Squadron* squadron = m_pSquadron;
    Ship* host = LiveShip(m_paradeAround);
    if (squadron == nullptr || host == nullptr)
        return false;
    NoteArrival(squadron, m_paradeState, m_inParadePosition);
    RegroupOnceArrived(squadron, m_inParadePosition, COMMAND_RallyParade, m_regrouped);
    bool keep = true;
    if (!Registered(m_paradeState, m_initial, [this] { return RegisterForParade(); }, keep))
        return keep;
    FlyToParadePosition();
    return true;
}

void RallyParadeCommand::FlyToParadePosition()
{
    Squadron* squadron = m_pSquadron;
    Ship* host = m_paradeAround.getShipPtr();
    // One flight per registration is enough, because the target is a fixed point in the world and
    // is not re-aimed.
    if (m_initial && host != nullptr) {
        m_initial = false;
        const ShipHold* hold = host->getShipHold();
        // Without a ship hold the rally point is the world origin, with unrotated axes.
        const vector3 origin = hold != nullptr ? hold->getRallyPoint() : vector3::zero;
        const matrix3 frame = hold != nullptr ? Facing(directionOrForward(hold->getRallyPointHeading()), kUp) : matrix3::ident;
        // The offset is turned into the rally frame, whose rows are side, up and forward. With the
        // heading along +x, an offset of (0, 0, 100) lands 100 units along +x from the rally
        // point.
        const vector3 target = origin + m_offset * frame;
        vector3 facing = m_heading * frame;
        // Dropping the vertical part keeps the paraders level. It also changes the vector's length
        // and can leave it zero, so directionOrForward is applied again.
        facing.y = 0.0f;
        facing = directionOrForward(facing);
        DynamicPoint point;
        point.UseVector(target);
        point.m_orientation = Facing(facing, kUp);
        point.invalidate();
        FormationTargetInfo flight;
        flight.setDynamicPoint(point);
        Fly(squadron, flight, m_paradePoint);
        // The home is a location, not an offset from the host as in ParadeCommand, since the rally
        // point does not move with the ship.
        squadron->setLastHomeLoc(target, facing);
    }
    Retaliate(squadron);
}

// Gives up the slot but keeps the host. With the state back at PS_New, the next update registers
// again and, through m_initial, orders a fresh flight.
void RallyParadeCommand::unregisterParadeSpot()
{
    ReleaseSlot(m_paradeAround, true, m_slotID);
    m_slotID = SlotID();
    m_paradeState = ParadeCommand::PS_New;
}

// Only a rally parade round the same host is refused, which keeps the present slot. There is no
// mode to compare here.
bool RallyParadeCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    return newCommand == nullptr || newType != COMMAND_RallyParade ||
           static_cast<const RallyParadeCommand*>(newCommand)->m_paradeAround != m_paradeAround;
}

vector3 RallyParadeCommand::getDestinationDtrm() const
{
    return Destination(m_paradeAround, m_paradeState, m_paradePoint, Command::getDestinationDtrm());
}

vector3 RallyParadeCommand::getDestinationVis() const
{
    return Destination(m_paradeAround, m_paradeState, m_paradePoint, Command::getDestinationVis());
}

// Releases the slot before forgetting its id, and regroups the squadron if arrival never did. The
// host id is left as it was.
void RallyParadeCommand::cleanUpCommand()
{
    ReleaseSlot(m_paradeAround, true, m_slotID);
    if (!m_regrouped && m_pSquadron != nullptr)
        StrikeGroup::groupDefault(m_pSquadron);
    m_slotID = SlotID();
}

bool RallyParadeCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "RallyParadeCommand", kRallyRows);
}

bool RallyParadeCommand::restore(SaveGameData* data) { return restoreWith(data, "RallyParadeCommand", kRallyRows); }
