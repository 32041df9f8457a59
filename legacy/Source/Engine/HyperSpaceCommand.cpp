// The legacy jump and the hyperspace base it shares with the gate jump and the de-spawn. Each step
// counts the recovery timer down, then acts by state; the hyperspace manager carries the squadron
// between states 3 and 4. A state the command cannot be in is reported once and ends the command
// (the squadron falls back to its next command) rather than being reported on every step.
#include "Source/Engine/HyperSpaceCommand.h"

#include <cstdint>

#include "Source/Engine/DockPath.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Whether the carrier's hold has a squadron on its way in, one queued on a path, or a path booked.
bool HoldIsBusy(const ShipHold& hold)
{
    if (!hold.m_squadsDocking.empty())
        return true;
    // Null entries in the path list are skipped. A path counts as busy on either ground, a
    // squadron in its queue or a booking with the queue still empty.
    for (const DockPath* path : hold.m_dockPaths) {
        if (path != nullptr && (!path->getDockQueue().isQueueEmpty() || path->isReserved()))
            return true;
    }
    return false;
}

// Does nothing while there is no event system. The owner may be null, because stepWaiting also
// reports a squadron that has no owner.
void PublishStatus(Squadron* squadron, Player* owner, int32_t status)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_HyperspaceStatus(owner, status, squadron));
}

// The tweak value is read on each call; 5.0 stands in while no tweak object exists.
float MinSpeedForHyperspace()
{
    return ITweak::i() != nullptr ? ITweak::i()->HyperSpace.minSpeedForHyperspace : 5.0f;
}

// Null without a universe, so callers test the result before using it.
HyperspaceManager* Manager() { return universe != nullptr ? &universe->getHyperspaceManager() : nullptr; }

}  // namespace

// ---- The base ----------------------------------------------------------------------------------

struct HyperSpaceBaseSaveRows {
    // The base has no field of its own to save. The state lives in the base class, but each jump
    // command writes it in its own rows.
    static constexpr SaveData rows[] = {
        SaveRow::Kind("Nothing", 0, SDT_Nothing, 0, 0, SDF_Determ),
    };
};

// One ship with a busy hold keeps the whole squadron back, since squadrons still docking would
// otherwise be caught in the jump. Ships without a hold don't matter, and a missing squadron
// counts as able.
bool HyperSpaceBaseCommand::ableToEnterHyperspace() const
{
    const Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return true;
    for (const Ship* ship : squadron->getShips()) {
        const ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
        if (hold != nullptr && HoldIsBusy(*hold))
            return false;
    }
    return true;
}

Formation* HyperSpaceBaseCommand::firstFormation(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

// The search sphere has half the formation's width as its radius: a formation 300 wide looks for
// room for a sphere of 150. Without a formation the radius is 0. The result starts as the
// requested point, so without a universe that point comes back unchanged.
vector3 HyperSpaceBaseCommand::freeSpaceNear(const Squadron* squadron, const vector3& point)
{
    vector3 out = point;
    const Formation* formation = firstFormation(squadron);
    if (universe != nullptr)
        universe->FindEmptySpace(Collision::Sphere(point, formation != nullptr ? 0.5f * formation->getFormationWidth() : 0.0f),
                                 out);
    return out;
}

// Position and frame are set before the ships are put on their places, so the ships are laid out
// in the new frame and not the old one. Forward and up are read only when orient is true; the gate
// jump passes zero vectors with false and keeps the formation's facing.
void HyperSpaceBaseCommand::placeFirstFormation(Squadron* squadron, const vector3& position, bool orient,
                                                const vector3& forward, const vector3& up)
{
    Formation* formation = firstFormation(squadron);
    if (formation == nullptr)
        return;
    formation->setPosition(position);
    if (orient) {
        matrix3 frame = matrix3::ident;
        physCreateCoordSysFromHeadingAndUp(frame, forward, up);
        formation->setCoordSys(frame);
    }
    formation->setShipsToInitialPositions();
}

void HyperSpaceBaseCommand::jumpEffectToEnd() { HyperspaceManager::stopHyperspaceEffectsFor(getSquadron()); }

// Effects are stopped first, so a jump that ends early leaves none running. The gate jump
// overrides this with an empty body and doesn't get here.
void HyperSpaceBaseCommand::cleanUpCommand()
{
    HyperspaceManager::stopHyperspaceEffectsFor(getSquadron());
    Command::cleanUpCommand();
}

bool HyperSpaceBaseCommand::saveHyperspaceBase(SaveGameData* data, SaveType type)
{
    return SaveTable::save<HyperSpaceBaseSaveRows::rows>(data, "HyperSpaceBaseCommand", this, type);
}

bool HyperSpaceBaseCommand::restoreHyperspaceBase(SaveGameData* data)
{
    return data->readChunks("HyperSpaceBaseCommand", this, HyperSpaceBaseSaveRows::rows);
}

// ---- The jump ----------------------------------------------------------------------------------

HyperSpaceCommand::HyperSpaceCommand(Squadron* squadron, const vector3& destination, const vector3& forward,
                                     const vector3& up, CommandOrigin origin)
    : HyperSpaceBaseCommand(LCOMMAND_Hyperspace, squadron, origin),
      m_destination(destination), m_useForwardUp(true), m_forward(forward), m_up(up)
{
}

// The off-map jump begins in state 1 and so never runs stepWaiting: it pays nothing and isn't
// tested against the hold or the manager. The state belongs to the base class, so it has to be
// assigned in the body and not in the initialiser list.
HyperSpaceCommand::HyperSpaceCommand(Squadron* squadron, CommandOrigin origin, bool useEffects)
    : HyperSpaceBaseCommand(LCOMMAND_Hyperspace, squadron, origin), m_offMap(true), m_bUseEffects(useEffects)
{
    m_State = 1;
}

float HyperSpaceCommand::getTransitTime() const
{
    const Ship* first = getSquadron() != nullptr ? getSquadron()->getFirstShip() : nullptr;
    return first != nullptr ? first->getHyperspaceTransitTime() : 0.0f;
}

// Only the state and the destination change here. The next update runs state 4, which places the
// formation at m_destination; overwriting that with the current position is what keeps the
// squadron from being moved to the original goal.
void HyperSpaceCommand::dropOutOfHyperspace()
{
    // Pulled out early: the squadron comes out where it is.
    m_State = 4;
    if (getSquadron() != nullptr)
        m_destination = getSquadron()->getPositionDtrm();
}

// Shared by the paid jump and the off-map jump. It uses the squadron without a null test, which
// holds because update has already ended the command when there is none.
void HyperSpaceCommand::startEntering()
{
    Squadron* squadron = getSquadron();
    squadron->FormFormations(1);
    m_State = 2;
    if (m_bUseEffects)
        HyperspaceManager::playHyperspaceEffectsFor(squadron, true);
}

// Returns true on every path: a jump that can't start yet stays in state 0 and all the tests run
// again on the next step. Nothing is paid until they have all passed.
bool HyperSpaceCommand::stepWaiting()
{
    Squadron* squadron = getSquadron();
    HyperspaceManager* manager = Manager();
    if (!ableToEnterHyperspace() || manager == nullptr || !manager->canHyperspace(*squadron))
        return true;
    const Ship* first = squadron->getFirstShip();
    const vector3 from = first != nullptr ? first->getPosition() : squadron->getPositionDtrm();
    // Cost and balance are compared as raw fixed-point numbers with 10 fraction bits: a cost of
    // 250 is 256000. A balance of exactly 256000 is enough, as only a smaller one is refused.
    const int32_t cost = fixedCost(HyperspaceManager::costOfHyperspacingShips(squadron->getShipSelection(), from, m_destination));
    Player* owner = squadron->getPlayerOwner();
    if (owner == nullptr || owner->getNumResourceUnitsFixedPoint().Raw() < cost) {
        PublishStatus(squadron, owner, 6);
        return true;
    }
    // The charge is taken once per jump, because startEntering moves the state on from 0 and this
    // step isn't reached again.
    owner->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(cost));
    startEntering();
    squadron->stopFormations();
    PublishStatus(squadron, owner, 0);
    return true;
}

// True keeps the command running. The timer falls in every state, but only state 6 reads it, and
// state 5 sets it anew just before, so what it has counted until then has no effect.
bool HyperSpaceCommand::update(float dt)
{
    m_Time -= dt;
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return finish();
    switch (m_State) {
    case 0:
        return stepWaiting();
    case 1: {
        const Ship* first = squadron->getFirstShip();
        // At the fallback limit of 5.0 a speed of 5.0 enters and 5.1 waits. With no lead ship
        // there is no speed to wait for, so entering starts at once.
        if (first == nullptr || first->getVelocity().length() <= MinSpeedForHyperspace())
            startEntering();
        return true;
    }
    case 2:
        squadron->updateHyperspace(dt);
        if (squadron->getHyperspaceProgress() >= 1.0f) {
            // The state is set before the manager takes over, so a state set by a callback during
            // that call isn't overwritten with 3.
            m_State = 3;
            if (HyperspaceManager* manager = Manager()) {
                if (m_offMap)
                    manager->hyperspaceOffMap(*squadron);
                else
                    manager->hyperspaceSquadron(*squadron);
            }
        }
        return true;
    case 3:
        // The manager carries the squadron and calls exitHyperspace or dropOutOfHyperspace.
        return true;
    case 4:
        // An off-map jump leaves m_useForwardUp false unless it is given an orientation, and then
        // the formation keeps the frame it has.
        placeFirstFormation(squadron, m_destination, m_useForwardUp, m_forward, m_up);
        if (m_bUseEffects)
            HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
        m_State = 5;
        return true;
    case 5:
        if (!m_bUseEffects) {
            // No fading in and no recovery: recovered at once, the command ends on the step
            // after the squadron came out.
            m_Time = 0.0f;
            m_State = 6;
            return finish();
        }
        squadron->updateHyperspace(dt);
        if (squadron->getHyperspaceProgress() >= 1.0f) {
            const Ship* first = squadron->getFirstShip();
            // With a recovery time of 1.0 and steps of 0.25, the timer is set here and the command
            // ends on the fourth step after it. Without a lead ship it ends on the next step.
            m_Time = first != nullptr ? first->getHyperspaceRecoveryTime() : 0.0f;
            m_State = 6;
        }
        return true;
    case 6:
        return m_Time > 0.0f || finish();
    default:
        dbFatalfAux("unknown state (%d) in the hyperspace command", m_State);
        return finish();
    }
}

struct HyperSpaceCommandSaveRows {
    // The last numbers of a plain row are element size and count: a vector is 4 and 3, a flag 1
    // and 1. A changed member type needs its row changed too.
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_destination", QV_SAVE_OFFSET(HyperSpaceCommand, m_destination), 4, 3, SDF_Determ),
        SaveRow::Plain("m_useForwardUp", QV_SAVE_OFFSET(HyperSpaceCommand, m_useForwardUp), 1, 1, SDF_Determ),
        SaveRow::Plain("m_forward", QV_SAVE_OFFSET(HyperSpaceCommand, m_forward), 4, 3, SDF_Determ),
        SaveRow::Plain("m_up", QV_SAVE_OFFSET(HyperSpaceCommand, m_up), 4, 3, SDF_Determ),
        SaveRow::Plain("m_offMap", QV_SAVE_OFFSET(HyperSpaceCommand, m_offMap), 1, 1, SDF_Determ),
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(HyperSpaceCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Plain("m_Time", QV_SAVE_OFFSET(HyperSpaceCommand, m_Time), 4, 1, SDF_Determ),
        SaveRow::Plain("m_bUseEffects", QV_SAVE_OFFSET(HyperSpaceCommand, m_bUseEffects), 1, 1, SDF_Determ),
    };
};

// Own rows go first and the base chunk second; restoreOwn reads them in the same order. A failure
// in the first skips the second.
bool HyperSpaceCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<HyperSpaceCommandSaveRows::rows>(data, "HyperSpaceCommand", this, type) &&
           saveHyperspaceBase(data, type);
}

bool HyperSpaceCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("HyperSpaceCommand", this, HyperSpaceCommandSaveRows::rows) && restoreHyperspaceBase(data);
}
