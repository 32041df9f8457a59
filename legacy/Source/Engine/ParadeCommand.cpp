// The legacy parade and rally parade. Only the squadron's first formation is steered; the others
// follow it by their own formation commands. A parade that cannot be had (no parade formation on
// the ship, a state that cannot be) is reported and ends: the squadron falls back to its inactive
// or idle command instead of waiting and reporting on every step.
#include "Source/Engine/ParadeCommand.h"

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Directions.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Paraders face the ship's travel once its horizontal speed passes 50.
constexpr float kFacingSpeedSquared = 2500.0f;
// Station is re-given on one step in eight, spread over the squadrons by their ids.
constexpr uint32_t kRestationMask = 7;
// The hyperspace state in which a jumping ship leaves, and the gate state once inside.
constexpr int32_t kJumpEntering = 2;
constexpr int32_t kGateEntered = 3;
const vector3 kUp(0.0f, 1.0f, 0.0f);

// Looks the id up afresh on each call, so callers never keep a pointer to the ship between steps.
// Null covers both an id that no longer leads to a ship and a ship that is dead but still present.
Ship* LiveShip(const EntID& id)
{
    Ship* ship = Squadron::asShip(id.getEntPtr());
    return ship != nullptr && !ship->isDead() ? ship : nullptr;
}

// Never returns null, since the result goes into a %s report and into reserveSlot. The text
// belongs to the ship's static data, so use it at once and do not store it.
const char* NameOf(const Ship* ship)
{
    return ship != nullptr && ship->getShipStatic() != nullptr ? ship->getShipStatic()->name.c_str() : "";
}

uint32_t Frame() { return universe != nullptr ? universe->m_frameCount : 0u; }

// Used as a divisor in Retaliate; 30 stands in while the tuning is not loaded.
uint32_t ScanTiming()
{
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.idleScanningForRetaliationTargetsTiming : 30u;
    // A zero in the tuning would divide by zero: every step scans.
    return timing != 0 ? timing : 1u;
}

// Tests for empty first because front() on an empty container is undefined. Callers must handle
// the null.
Formation* FirstFormation(const Squadron* squadron)
{
    return squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

// Vectors are rows here, so multiplying by the ship's frame on the right turns a body offset into
// a world one. With an identity frame and the ship at (100, 0, 0), the offset (0, 0, -20) gives
// (100, 0, -20).
vector3 WorldPoint(const Ent* ship, const vector3& bodyPoint) { return ship->getPosition() + bodyPoint * ship->getCoordSys(); }

// The nearest empty place for a sphere of that radius round `point`.
vector3 EmptySpaceNear(const vector3& point, float radius)
{
    // Starts as the wanted point, so that point is the answer when there is no universe to search.
    vector3 free = point;
    if (universe != nullptr)
        universe->FindEmptySpace(Collision::Sphere(point, radius), free);
    return free;
}

// The frame whose third row is `heading` and second (0, 1, 0).
matrix3 HeadingFrame(const vector3& heading)
{
    matrix3 m = matrix3::ident;
    physCreateCoordSysFromHeadingAndUp(m, heading, kUp);
    return m;
}

// The rotation facing `forward` with (0, 1, 0) as up, its rows the body axes.
matrix3 Facing(const vector3& forward)
{
    matrix3 m = matrix3::ident;
    m.MakeRotationToFace(forward, kUp);
    // The transpose puts the axes into rows, as the row-vector products elsewhere in these
    // commands need. Without it the result would be the inverse rotation.
    m.Transpose();
    return m;
}

// Whether a restricted or unknown move keeps the squadron from keeping station.
bool FliesOnce(const Ship* first)
{
    const ShipStatic* type = first->getShipStatic();
    const BaseCommandStaticInfo* move = type != nullptr ? type->getCommandData(LCOMMAND_Move) : nullptr;
    // Missing move data counts as restricted. Such a squadron gets one flight to a fixed point
    // instead of being re-stationed.
    return move == nullptr || MoveCommandStaticInfo::exclusive(move);
}

// Gives the first formation its flight order and copies the point into the command's saved
// m_paradePoint. The copy is made even when the squadron has no formation to move.
void Fly(Squadron* squadron, const DynamicPoint& point, DynamicPoint& remembered)
{
    FormationTargetInfo flight;
    flight.setDynamicPoint(point);
    flight.setMoveInfinitelyClose(true);
    flight.setDoPathFinding(true);
    flight.setMatchGoalHeading(true);
    remembered = point;
    if (Formation* first = FirstFormation(squadron))
        first->Move(flight);
}

// Writes the state only where it differs, so ships already launched are not set to the same state
// again.
void ShowLaunched(const Squadron* squadron)
{
    for (Ship* ship : squadron->getShips()) {
        MadState* state = ship->getMadState();
        if (state != nullptr && state->getState() != MADSTATE_Launched)
            state->setState(MADSTATE_Launched);
    }
}

// The retaliation scan both parades run on their scan steps. True when an attack was ordered: it
// replaced the parade, which must not be touched any more.
bool Retaliate(Squadron* squadron)
{
    Ship* first = squadron->getFirstShip();
    // Adding the ship's id spreads the scans over the frames. With a timing of 30 and an id number
    // of 7, the scan runs on frames 23, 53, 83 and so on.
    if (first == nullptr || (Frame() + first->getEntID().getNumberPartOfID()) % ScanTiming() != 0)
        return false;
    // One list for every scan; the attack command takes its own copy.
    static Selection targets;
    // The list is static and still holds the last scan's targets, perhaps those of another
    // squadron, so it must be emptied before it is filled.
    targets.clear();
    squadron->getRetaliationTargets(targets, static_cast<SquadronTactics>(squadron->getTactics()));
    if (targets.count() == 0)
        return false;
    // The event goes out before the attack order, while the parade is still the squadron's
    // command.
    if (GameEventSys::Instance() != nullptr) {
        GameEvent_ShipCombat event(squadron->getPlayerOwner(), 0, squadron);
        event.m_selection = targets;
        GameEventSys::Instance()->PublishEvent(event);
    }
    const Player* owner = first->getPlayerOwner();
    // This order can destroy the parade command that called in. From here on only the return value
    // may reach the caller, and the caller must not read its own members after it.
    squadron->orderAttackCommand(targets, owner != nullptr ? owner->getPlayerIndex() : 0u, Command::CO_Internal, true,
                                 false, vector3(0.0f, 0.0f, 0.0f));
    return true;
}

// The ship paraded round is leaving: docking or retiring (unless its squadron keeps passive
// actions even when turned off), jumping into hyperspace, or inside a gate.
bool CentreLeaving(const Ship* centre)
{
    // A centre without a squadron or without an active command counts as staying.
    const Squadron* squadron = centre->getSquadron();
    const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    if (command == nullptr)
        return false;
    switch (command->getCommandType()) {
    case LCOMMAND_Retire:
    case LCOMMAND_Dock:
        return !squadron->m_allowPassiveActionsEvenIfTurnedOff;
    case LCOMMAND_Hyperspace: {
        // The command type alone does not prove the class, as the two parades here share one type,
        // so the cast is checked. In any other jump state the parade goes on.
        const auto* jump = dynamic_cast<const HyperSpaceBaseCommand*>(command);
        return jump != nullptr && jump->m_State == kJumpEntering;
    }
    case LCOMMAND_HyperspaceViaGate: {
        const auto* jump = dynamic_cast<const HyperSpaceViaGateCommand*>(command);
        return jump != nullptr && jump->m_State == kGateEntered;
    }
    default:
        return false;
    }
}

// The steps before the flight both parades take: 0 becomes 1; 1 registers. False when the command
// ends here (a registration that failed, reported; a state that cannot be).
template <class Register>
bool Registered(int32_t& state, bool& initial, const char* unknownState, Register registerForParade)
{
    // The start state runs straight on into registration within the same call. Because
    // registerForParade sets the state to in parade, a new command can start, register and fly in
    // a single update.
    if (state == ParadeCommand::PS_Start) {
        state = ParadeCommand::PS_Registering;
        initial = true;
    }
    if (state == ParadeCommand::PS_Registering)
        return registerForParade();
    // A state restored from a save can hold any number, so one outside the three known values is
    // reported and ends the command.
    if (state != ParadeCommand::PS_InParade) {
        dbFatalfAux(unknownState);
        return false;
    }
    return true;
}

// The save tables of both commands. Each plain row gives an element size and a count, so m_offset
// is three elements of 4 bytes and m_initial one of 1 byte. A member whose type changes needs its
// row changed with it. The slot id is saved along with the state, so a command restored in parade
// skips registration and can still give its slot back.
struct ParadeSaveRows {
    static constexpr SaveData parade[] = {
        EntIDSaveRow::Row("m_paradeAround", QV_SAVE_OFFSET(ParadeCommand, m_paradeAround), SDF_Determ),
        SaveRow::Plain("m_paradeState", QV_SAVE_OFFSET(ParadeCommand, m_paradeState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_initial", QV_SAVE_OFFSET(ParadeCommand, m_initial), 1, 1, SDF_Determ),
        SaveRow::Embedded<DynamicPoint>("m_paradePoint", QV_SAVE_OFFSET(ParadeCommand, m_paradePoint), 1, SDF_Determ),
        SaveRow::Plain("m_offset", QV_SAVE_OFFSET(ParadeCommand, m_offset), 4, 3, SDF_Determ),
        SaveRow::Plain("m_heading", QV_SAVE_OFFSET(ParadeCommand, m_heading), 4, 3, SDF_Determ),
        SaveRow::Embedded<SlotID>("m_slotID", QV_SAVE_OFFSET(ParadeCommand, m_slotID), 1, SDF_Determ),
        SaveRow::Plain("m_paradeMode", QV_SAVE_OFFSET(ParadeCommand, m_paradeMode), 4, 1, SDF_Determ),
    };
    // The same rows as the ordinary parade but without a mode, with offsets taken from the other
    // class. The two classes are separate, so a row added to one table does not reach the other.
    static constexpr SaveData rally[] = {
        EntIDSaveRow::Row("m_paradeAround", QV_SAVE_OFFSET(RallyParadeCommand, m_paradeAround), SDF_Determ),
        SaveRow::Plain("m_paradeState", QV_SAVE_OFFSET(RallyParadeCommand, m_paradeState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_initial", QV_SAVE_OFFSET(RallyParadeCommand, m_initial), 1, 1, SDF_Determ),
        SaveRow::Embedded<DynamicPoint>("m_paradePoint", QV_SAVE_OFFSET(RallyParadeCommand, m_paradePoint), 1,
                                        SDF_Determ),
        SaveRow::Plain("m_offset", QV_SAVE_OFFSET(RallyParadeCommand, m_offset), 4, 3, SDF_Determ),
        SaveRow::Plain("m_heading", QV_SAVE_OFFSET(RallyParadeCommand, m_heading), 4, 3, SDF_Determ),
        SaveRow::Embedded<SlotID>("m_slotID", QV_SAVE_OFFSET(RallyParadeCommand, m_slotID), 1, SDF_Determ),
    };
};

}  // namespace

// ---- ParadeCommand ----

ParadeCommand::ParadeCommand(Squadron* squadron, const EntID& ship, int32_t mode, CommandOrigin origin)
    : Command(LCOMMAND_Parade, squadron, origin), m_paradeAround(ship), m_paradeMode(mode)
{
    // A warp that fails leaves no slot held and the state at start, so the first update goes
    // through registration in the ordinary way.
    if (mode != PM_Normal && !warpToParadeSpot(static_cast<ParadeMode>(mode)))
        m_paradeState = PS_Start;
}

// The members keep the defaults from the header until restoreOwn reads the saved rows over them.
ParadeCommand::ParadeCommand(SaveGameData* data) : Command(LCOMMAND_Parade, data) {}

// Unlike LiveShip this does not turn away a dead ship, so cleanUpCommand can still release the
// slot while the dead ship exists.
Ship* ParadeCommand::getWhatWeAreParadingWith() const { return Squadron::asShip(m_paradeAround.getEntPtr()); }

Ship* ParadeCommand::getClosestShipToParadeWith(Ship* ship)
{
    if (ship == nullptr || universe == nullptr)
        return nullptr;
    Ship* best = nullptr;
    float bestDistance = 0.0f;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        Ship* candidate = Squadron::asShip(ent);
        if (candidate == nullptr || candidate->isDead() || candidate == ship ||
            candidate->getPlayerOwner() != ship->getPlayerOwner() || candidate->getParadeFormation() == nullptr)
            continue;
        // Measures to the predicted meeting point, not to the candidate's present place, so a far
        // ship on a closing course can win over a nearer one flying away. Squared lengths are
        // enough for comparing: 300 and 500 become 90000 and 250000 in the same order.
        const vector3 d = ship->predictIntersectionPointWithTarget(candidate) - ship->getPosition();
        const float distance = d.lengthSquared();
        if (best == nullptr || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Reached from update through Registered, and directly from warpToParadeSpot. The state moves on
// only after a valid slot is held, so PS_InParade implies that m_offset and m_heading describe a
// slot.
bool ParadeCommand::RegisterForParade()
{
    Ship* centre = LiveShip(m_paradeAround);
    Squadron* squadron = getSquadron();
    Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    if (centre == nullptr || first == nullptr)
        return false;
    ParadeFormation* parade = centre->getParadeFormation();
    if (parade == nullptr) {
        dbFatalfAux("Ship %s has no parade formation! Make sure it has one.", NameOf(centre));
        return false;
    }
    // The first ship's type name stands for the whole squadron. The offset and heading come back
    // in the centre's body space and must go through its frame before use as world values.
    m_slotID = parade->reserveSlot(NameOf(first), m_offset, m_heading);
    if (!m_slotID.isValid())
        return false;
    m_paradeState = PS_InParade;
    // Makes the next FlyToParadePosition give the first flight order. This holds after a warp too,
    // where the ships already stand in the slot but have no order to stay with the centre.
    m_initial = true;
    return true;
}

// Records the mode first, then registers, then places the ships; the slot's offset and heading are
// not known before registration.
bool ParadeCommand::warpToParadeSpot(ParadeMode mode)
{
    m_paradeMode = mode;
    Ship* centre = LiveShip(m_paradeAround);
    Squadron* squadron = getSquadron();
    if (centre == nullptr || squadron == nullptr)
        return false;
    if (!RegisterForParade())
        return false;
    // The left factor applies first: the slot's facing within the centre's frame, then the
    // centre's own rotation, which gives a world orientation.
    const matrix3 orientation = Facing(m_heading) * centre->getCoordSys();
    vector3 position = WorldPoint(centre, m_offset);
    if (Formation* first = FirstFormation(squadron)) {
        // Only an arrival by hyperspace is shifted to free space, with half the formation's width
        // as the radius: a width of 400 asks for a sphere of radius 200. Any other mode uses the
        // exact slot.
        if (mode == PM_HyperspaceIn)
            position = EmptySpaceNear(position, 0.5f * first->getFormationWidth());
        first->setTransform(position, orientation);
        first->setShipsToInitialPositions();
    }
    if (mode == PM_HyperspaceIn) {
        // The squadron comes out of hyperspace in its slot.
        squadron->setHyperspaceProgress(0.0f, false);
    }
    return true;
}

bool ParadeCommand::update(float dt)
{
    Squadron* squadron = getSquadron();
    Ship* centre = LiveShip(m_paradeAround);
    // Checked on each step before anything else, so a centre that dies or starts to leave ends the
    // parade even in the middle of the hyperspace arrival.
    if (squadron == nullptr || centre == nullptr || CentreLeaving(centre))
        return false;
    // Progress starts at 0 in warpToParadeSpot and is advanced here until it reaches 1, when the
    // mode becomes normal and this block is skipped from then on. Registration and flight below
    // run during the arrival as well.
    if (m_paradeMode == PM_HyperspaceIn) {
        squadron->updateHyperspace(dt);
        if (squadron->getHyperspaceProgress() >= 1.0f)
            m_paradeMode = PM_Normal;
    }
    if (!Registered(m_paradeState, m_initial, "Parade Command is in an unknown state!", [this] { return RegisterForParade(); }))
        return false;
    // After a retaliation the command may be gone: nothing of it is read after the flight.
    return !FlyToParadePosition();
}

// Gives the first order, or renews it on a restation step, then scans for targets. The result is
// the reverse of update's: true means finished.
bool ParadeCommand::FlyToParadePosition()
{
    Squadron* squadron = getSquadron();
    Ship* centre = getWhatWeAreParadingWith();
    Ship* first = squadron->getFirstShip();
    if (centre == nullptr || first == nullptr)
        return true;
    if (m_initial) {
        m_initial = false;
        ShowLaunched(squadron);
        if (FliesOnce(first)) {
            // To where the slot is now, once.
            DynamicPoint point;
            // A fixed world point does not follow the ship, so both the offset and the heading are
            // turned into world values here.
            point.UseVector(WorldPoint(centre, m_offset));
            point.m_orientation = HeadingFrame(directionOrForward(m_heading * centre->getCoordSys()));
            point.invalidate();
            Fly(squadron, point, m_paradePoint);
            // Ends the parade at once, without a retaliation scan on this step. The flight order
            // has already been handed to the formation.
            return true;
        }
        DynamicPoint point;
        // This point is tied to the ship, so the offset and heading stay in body space. Turning
        // them into world values here would apply the ship's rotation twice.
        point.UseSpaceObject(centre);
        point.m_Offset = m_offset;
        point.m_OffsetInBodySpace = true;
        point.m_orientation = HeadingFrame(m_heading);
        // The velocity of the slot itself rather than of the ship's centre.
        point.m_velocity = centre->getVelocityOfBSPosition(m_offset);
        point.invalidate();
        Fly(squadron, point, m_paradePoint);
    } else if (((Frame() + squadron->getID()) & kRestationMask) == 0 && !squadron->getFormations().empty()) {
        // For a squadron with id 5 this branch runs on frames 3, 11, 19 and so on.
        const vector3 velocity = centre->getVelocityOfBSPosition(m_offset);
        // Vertical speed is left out, so climbing or diving does not count towards the threshold.
        // A velocity of (30, 80, 30) gives 1800, below 2500, and the paraders keep the ship's own
        // orientation; (40, 0, 40) gives 3200 and they face the travel.
        const vector3 ground(velocity.x, 0.0f, velocity.z);
        matrix3 goal = matrix3::ident;
        if (ground.lengthSquared() > kFacingSpeedSquared) {
            physCreateCoordSysFromHeading(goal, ground);
            // The goal was built in world space, but the point is relative to the ship. The
            // transpose of a rotation is its inverse, so multiplying by it cancels the ship's
            // rotation when that is applied again, leaving the world heading.
            matrix3 body = centre->getCoordSys();
            body.Transpose();
            goal = goal * body;
        }
        DynamicPoint point;
        point.UseSpaceObject(centre);
        point.m_Offset = m_offset;
        point.m_OffsetInBodySpace = true;
        point.m_orientation = goal;
        point.m_velocity = velocity;
        point.invalidate();
        Fly(squadron, point, m_paradePoint);
    }
    // Must stay the last step that touches the command, because an attack order may have replaced
    // it.
    Retaliate(squadron);
    return false;
}

// Releases the slot only when one is held and the formation can still be reached. Clearing the id
// afterwards makes a second call do nothing.
void ParadeCommand::cleanUpCommand()
{
    Ship* centre = getWhatWeAreParadingWith();
    ParadeFormation* parade = centre != nullptr ? centre->getParadeFormation() : nullptr;
    if (m_slotID.isValid() && parade != nullptr)
        parade->clearReservation(m_slotID);
    m_slotID = SlotID();
}

bool ParadeCommand::saveOwn(SaveGameData* data, SaveType type)
{
    // Saving and restoring must use the same chunk name and the same table.
    return SaveTable::save<ParadeSaveRows::parade>(data, "ParadeCommand", this, type);
}

bool ParadeCommand::restoreOwn(SaveGameData* data) { return data->readChunks("ParadeCommand", this, ParadeSaveRows::parade); }

// ---- RallyParadeCommand ----

RallyParadeCommand::RallyParadeCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin)
    : Command(LCOMMAND_Parade, squadron, origin), m_paradeAround(carrier)
{
}

RallyParadeCommand::RallyParadeCommand(SaveGameData* data) : Command(LCOMMAND_Parade, data) {}

Ship* RallyParadeCommand::getWhatWeAreParadingWith() const { return Squadron::asShip(m_paradeAround.getEntPtr()); }

// Follows the same steps as the ordinary parade but reserves in the rally point formation. The
// slot's offset and heading are therefore relative to the rally point's frame, not to the
// carrier's body.
bool RallyParadeCommand::RegisterForParade()
{
    Ship* centre = LiveShip(m_paradeAround);
    Squadron* squadron = getSquadron();
    Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    if (centre == nullptr || first == nullptr)
        return false;
    ParadeFormation* parade = centre->getRallyPointParadeFormation();
    if (parade == nullptr) {
        dbFatalfAux("Ship %s has no rally point parade formation! Make sure it has one.", NameOf(centre));
        return false;
    }
    m_slotID = parade->reserveSlot(NameOf(first), m_offset, m_heading);
    if (!m_slotID.isValid())
        return false;
    m_paradeState = ParadeCommand::PS_InParade;
    m_initial = true;
    return true;
}

bool RallyParadeCommand::update(float)
{
    Squadron* squadron = getSquadron();
    // Only the carrier's loss ends the command. CentreLeaving is not asked, so a carrier that
    // docks or jumps keeps its rally parade.
    if (squadron == nullptr || LiveShip(m_paradeAround) == nullptr)
        return false;
    if (!Registered(m_paradeState, m_initial, "Rally Parade Command is in an unknown state!",
                    [this] { return RegisterForParade(); }))
        return false;
    FlyToParadePosition();
    // A rally parade never ends by itself (and may have been replaced by a retaliation).
    return true;
}

void RallyParadeCommand::FlyToParadePosition()
{
    Squadron* squadron = getSquadron();
    Ship* centre = getWhatWeAreParadingWith();
    Ship* first = squadron->getFirstShip();
    if (centre == nullptr || first == nullptr)
        return;
    // The one flight order for this slot. It is given again only after a new registration sets
    // m_initial.
    if (m_initial) {
        m_initial = false;
        const ShipHold* hold = centre->getShipHold();
        vector3 origin(0.0f, 0.0f, 0.0f);
        matrix3 frame = matrix3::ident;
        if (hold != nullptr) {
            // The rally point is used as a world position, so the squadron's place stays put when
            // the carrier moves.
            origin = hold->getRallyPoint();
            physCreateCoordSysFromHeading(frame, hold->getRallyPointHeading());
        }
        ShowLaunched(squadron);
        vector3 heading = m_heading * frame;
        // Flattened before the frame is built, so the ships stand level even when the rally
        // heading is tilted.
        heading.y = 0.0f;
        heading = directionOrForward(heading);
        DynamicPoint point;
        point.UseVector(origin + m_offset * frame);
        point.m_orientation = HeadingFrame(heading);
        point.invalidate();
        Fly(squadron, point, m_paradePoint);
        // Skips the scan on this step only. On later steps m_initial is false and such ships reach
        // the scan below too.
        if (FliesOnce(first))
            return;
    }
    Retaliate(squadron);
}

// The release needs the id, so it comes before the id is cleared. Putting the state back to start
// is what makes a command that is still running register again; m_initial is then set by that
// registration.
void RallyParadeCommand::unregisterParadeSpot()
{
    Ship* centre = getWhatWeAreParadingWith();
    ParadeFormation* parade = centre != nullptr ? centre->getRallyPointParadeFormation() : nullptr;
    if (m_slotID.isValid() && parade != nullptr)
        parade->clearReservation(m_slotID);
    m_slotID = SlotID();
    m_paradeState = ParadeCommand::PS_Start;
}

void RallyParadeCommand::cleanUpCommand() { unregisterParadeSpot(); }

bool RallyParadeCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ParadeSaveRows::rally>(data, "RallyParadeCommand", this, type);
}

bool RallyParadeCommand::restoreOwn(SaveGameData* data)
{
    // Uses the same table as saveOwn. A command restored in parade keeps its slot and does not
    // reserve a second one.
    return data->readChunks("RallyParadeCommand", this, ParadeSaveRows::rally);
}
