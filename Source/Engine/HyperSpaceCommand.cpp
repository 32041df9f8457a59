/*
 * Drives a jump as a state machine: update handles departure, arrival and recovery, while the
 * hyperspace manager handles the transit. A paid jump starts in state 0 and an off-map jump in
 * state 1; both then fade out in 2 and wait in 3. The manager's call to exitHyperspace or
 * dropOutOfHyperspace settles m_destination and sets 4, so the next update can place the squadron
 * there, fade it in during 5 and count down m_Time in 6. The base class supplies the free-space
 * search, the placement and the chained save chunks.
 */
#include "Source/Engine/HyperSpaceCommand.h"

#include <cmath>
#include <cstdint>

#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// State and timer are stored along with the destination and heading, so a loaded jump resumes in
// the phase where it was saved.
const SaveData kHyperSpaceRows[8] = {
    SaveRow::Plain("m_destination", QV_SAVE_OFFSET(HyperSpaceCommand, m_destination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_forward", QV_SAVE_OFFSET(HyperSpaceCommand, m_forward), 4, 3, SDF_Determ),
    SaveRow::Plain("m_up", QV_SAVE_OFFSET(HyperSpaceCommand, m_up), 4, 3, SDF_Determ),
    SaveRow::Plain("m_useForwardUp", QV_SAVE_OFFSET(HyperSpaceCommand, m_useForwardUp), 1, 1, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(HyperSpaceCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(HyperSpaceCommand, m_Time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bUseEffects", QV_SAVE_OFFSET(HyperSpaceCommand, m_bUseEffects), 1, 1, SDF_Determ),
    SaveRow::Plain("m_offMap", QV_SAVE_OFFSET(HyperSpaceCommand, m_offMap), 1, 1, SDF_Determ),
};

// The base has no fields to store, but its chunk still has a place in the sequence that
// restoreHyperspaceWith reads.
constexpr SaveData kBaseRows[1] = {
    SaveRow::Kind("Nothing", 0, SDT_Nothing, 0, 0, SDF_Determ),
};

void Publish(const GameEventSys::Event& event)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(event);
}

// A jump is below this speed before it leaves the map.
float MinSpeedForHyperspace()
{
    // The limit is 5 when no tweak data exists.
    return ITweak::i() != nullptr ? ITweak::i()->HyperSpace.minSpeedForHyperspace : 5.0f;
}

}  // namespace

// ---- The base ----

bool HyperSpaceBaseCommand::ableToEnterHyperspace() const
{
    const Ship* ship = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr;
    const ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
    // Only a busy hold blocks the jump; a missing squadron, lead ship or hold counts as able.
    return hold == nullptr || hold->shipHoldHasNoCurrentDockLaunchActivity();
}

vector3 HyperSpaceBaseCommand::freeSpaceNear(const vector3& point) const
{
    // Starts as the requested point, so that point is returned when there is no universe to
    // search. A formation 400 wide searches with a radius of 200, and a squadron without a
    // formation with 0.
    vector3 out = point;
    const Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (universe != nullptr)
        universe->FindEmptySpace(Collision::Sphere(point, formation != nullptr ? 0.5f * formation->getFormationWidth() : 0.0f), out);
    return out;
}

void HyperSpaceBaseCommand::placeSquadron(const vector3& position, bool orient, const vector3& forward, const vector3& up)
{
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr)
        return;
    if (Formation* formation = squadron->m_formation) {
        formation->setPosition(position);
        if (orient) {
            matrix3 frame;
            physCreateCoordSysFromHeadingAndUp(frame, forward, up);
            formation->setCoordSys(frame);
        }
        // Comes after the position and frame are set, so that the ships line up on the new
        // placement. The home location below is read after this step and therefore records the
        // arrival point, not the departure point.
        formation->setShipsToInitialPositions();
    }
    if (const Ship* ship = squadron->getLeadShip())
        squadron->setLastHomeLoc(ship->getPosition(), ship->getCoordSys().GetRow(2));
}

void HyperSpaceBaseCommand::jumpEffectToEnd() { HyperspaceManager::stopHyperspaceEffectsFor(m_pSquadron); }

void HyperSpaceBaseCommand::cleanUpCommand()
{
    HyperspaceManager::stopHyperspaceEffectsFor(m_pSquadron);
    Command::cleanUpCommand();
}

void HyperSpaceBaseCommand::emergencyCleanUp()
{
    // The squadron is released before the base clean-up, so it does not stay in transit after its
    // command is gone.
    if (m_pSquadron != nullptr && universe != nullptr && m_pSquadron->isInHyperspace())
        universe->getHyperspaceManager().dropOutOfHyperspace(*m_pSquadron);
    Command::emergencyCleanUp();
}

bool HyperSpaceBaseCommand::saveHyperspaceWith(SaveGameData* data, SaveType type, const char* chunk,
                                               std::span<const SaveData> rows)
{
    // The chunks are chained with &&, so the first failure stops the rest. restoreHyperspaceWith
    // must keep the same order.
    return data->saveChunksOf(*this, chunk, this, rows, type) &&
           SaveTable::saveOf<kBaseRows>(data, *this, "HyperSpaceBaseCommand", this, type) && Command::save(data, type);
}

bool HyperSpaceBaseCommand::restoreHyperspaceWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows)
{
    return data->readChunksOf(*this, chunk, this, rows) &&
           data->readChunksOf(*this, "HyperSpaceBaseCommand", this, kBaseRows) && Command::restore(data);
}

// ---- The jump ----

HyperSpaceCommand::HyperSpaceCommand(Squadron* squadron, const vector3& destination, const vector3& forward,
                                     const vector3& up, CommandOrigin origin)
    : HyperSpaceBaseCommand(squadron, origin), m_destination(destination), m_useForwardUp(true), m_forward(forward), m_up(up)
{
}

HyperSpaceCommand::HyperSpaceCommand(Squadron* squadron, CommandOrigin origin, bool useEffects)
    : HyperSpaceBaseCommand(squadron, origin), m_useForwardUp(true), m_offMap(true), m_State(1), m_bUseEffects(useEffects)
{
    // Keeps the heading at departure, so the squadron returns facing the same way unless
    // setOrientation changes it.
    if (squadron != nullptr && squadron->m_formation != nullptr) {
        const matrix3 frame = squadron->m_formation->getCoordSys();
        m_forward = frame.GetRow(2);
        m_up = frame.GetRow(1);
    }
}

HyperSpaceCommand::HyperSpaceCommand(SaveGameData* data) : HyperSpaceBaseCommand(data) {}

bool HyperSpaceCommand::update(float dt)
{
    // Runs down in each state, but only state 6 reads it, after state 5 has set it afresh.
    m_Time -= dt;
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr)
        return false;
    HyperspaceManager* manager = universe != nullptr ? &universe->getHyperspaceManager() : nullptr;
    switch (m_State) {
    case 0: {
        // A busy hold only delays the jump, and the test repeats on the next update; a refusal by
        // the manager below ends the command.
        if (!ableToEnterHyperspace())
            return true;
        if (manager == nullptr || !manager->canHyperspace(*squadron))
            return false;
        // jumpCost already returns the scaled value, hence FromRaw: 150 units arrive as 153600,
        // and an ordinary conversion would scale them a second time. Owning exactly the price is
        // enough.
        const QV2_Fixed<10> cost = QV2_Fixed<10>::FromRaw(jumpCost(*squadron, m_destination));
        Player* owner = squadron->getPlayerOwner();
        if (owner == nullptr || owner->getNumResourceUnitsFixedPoint().Raw() < cost.Raw()) {
            Publish(GameEvent_HyperspaceStatus(owner, 6, squadron));
            return false;
        }
        // Payment comes after the last check that can fail, and the state moves on in the same
        // update, so a jump is charged once.
        owner->decreaseResourceUnits(cost);
        m_State = 2;
        squadron->stopFormations();
        if (m_bUseEffects)
            HyperspaceManager::playHyperspaceEffectsFor(squadron, true);
        Publish(GameEvent_HyperspaceStatus(owner, 0, squadron));
        return true;
    }
    case 1: {
        const Ship* ship = squadron->getLeadShip();
        // Without a lead ship there is no speed to wait for, and the fade starts at once. A speed
        // exactly at the limit also passes.
        if (ship != nullptr && ship->getLastSpeed() > MinSpeedForHyperspace())
            return true;
        m_State = 2;
        if (m_bUseEffects)
            HyperspaceManager::playHyperspaceEffectsFor(squadron, true);
        return true;
    }
    case 2:
        // Advances the fade, which is complete at a progress of 1; only then does the manager
        // receive the squadron.
        squadron->updateHyperspace(dt);
        if (squadron->m_hyperspaceProgress >= 1.0f)
            enterManager();
        return true;
    // Returning true keeps the command alive during the transit; one of the manager's callbacks
    // moves it on.
    case 3:
        return true;
    case 4:
        arrive();
        return true;
    case 5:
        // With effects, the fade-in must finish before the recovery time starts. Without them both
        // are skipped, and the next update ends the command.
        if (m_bUseEffects) {
            squadron->updateHyperspace(dt);
            if (squadron->m_hyperspaceProgress < 1.0f)
                return true;
            squadron->setHyperspaceTransitionState(false);
            const Ship* ship = squadron->getLeadShip();
            m_Time = ship != nullptr ? ship->getHyperspaceRecoveryTime() : 0.0f;
        } else {
            squadron->setHyperspaceTransitionState(false);
            m_Time = 0.0f;
        }
        m_State = 6;
        return true;
    case 6:
        // With a recovery time of 0.25 and steps of 0.1, the timer reads 0.15, 0.05 and then
        // -0.05, so the third update ends the command.
        return m_Time > 0.0f;
    default:
        dbFatalfAux("unknown state (%d) in the hyperspace command", m_State);
        return false;
    }
}

void HyperSpaceCommand::enterManager()
{
    // Set before the manager is called, so that a callback made during that call could set state 4
    // without being overwritten here.
    m_State = 3;
    if (universe == nullptr || m_pSquadron == nullptr)
        return;
    if (m_offMap)
        universe->getHyperspaceManager().hyperspaceOffMap(*m_pSquadron);
    else
        universe->getHyperspaceManager().hyperspaceSquadron(*m_pSquadron);
}

void HyperSpaceCommand::arrive()
{
    // Placement comes before the effects, so they play with the squadron already at its
    // destination.
    placeSquadron(m_destination, m_useForwardUp, m_forward, m_up);
    if (m_bUseEffects)
        HyperspaceManager::playHyperspaceEffectsFor(m_pSquadron, false);
    m_State = 5;
}

float HyperSpaceCommand::getTransitTime() const
{
    const Ship* ship = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr;
    return ship != nullptr ? ship->getHyperspaceTransitTime() : 0.0f;
}

void HyperSpaceCommand::exitHyperspace()
{
    m_State = 4;
    // The search runs on leaving hyperspace, not when the order is given, because the spot may
    // have filled up in the meantime.
    m_destination = freeSpaceNear(m_destination);
}

void HyperSpaceCommand::dropOutOfHyperspace()
{
    m_State = 4;
    // Replaces the ordered destination, so arrive places the squadron near where it was pulled
    // out. The requested heading still applies.
    if (m_pSquadron != nullptr)
        m_destination = freeSpaceNear(m_pSquadron->getPositionDtrm());
}

void HyperSpaceCommand::jumpEffectToEnd()
{
    // Cuts a running fade short with one very large time step. A fade-out then goes straight to
    // the manager, and a fade-in goes on to its recovery time, which is still waited out. In other
    // states only the effects stop.
    if (m_pSquadron != nullptr && m_State == 2) {
        m_pSquadron->updateHyperspace(10000.0f);
        enterManager();
    } else if (m_pSquadron != nullptr && m_State == 5) {
        m_pSquadron->updateHyperspace(10000.0f);
        const Ship* ship = m_pSquadron->getLeadShip();
        m_Time = ship != nullptr ? ship->getHyperspaceRecoveryTime() : 0.0f;
        m_State = 6;
    }
    HyperSpaceBaseCommand::jumpEffectToEnd();
}

void HyperSpaceCommand::cleanUpCommand()
{
    // Without a squadron the whole chain is skipped, the base command's clean-up included.
    if (m_pSquadron != nullptr)
        HyperSpaceBaseCommand::cleanUpCommand();
}

// Once the squadron has left hyperspace, this is the free spot chosen for arrival, which can
// differ from the point ordered.
vector3 HyperSpaceCommand::getDestinationDtrm() const { return m_destination; }

vector3 HyperSpaceCommand::getDestinationVis() const { return m_destination; }

bool HyperSpaceCommand::save(SaveGameData* data, SaveType type)
{
    return saveHyperspaceWith(data, type, "HyperSpaceCommand", kHyperSpaceRows);
}

bool HyperSpaceCommand::restore(SaveGameData* data)
{
    return restoreHyperspaceWith(data, "HyperSpaceCommand", kHyperSpaceRows);
}
