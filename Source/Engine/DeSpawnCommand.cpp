/*
 * Sends a squadron off the map, holds it there and later places it at a chosen point and heading,
 * one state per step of update. The update never leaves Away by itself: exitHyperspace or
 * dropOutOfHyperspace has to set Arriving. From there the squadron is placed, and the command ends
 * at once or after the hyperspace effect has run.
 */
#include "Source/Engine/DeSpawnCommand.h"

#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// The state is saved with the rest, so a game restored in EffectRunning goes on with the effect
// without starting it again.
const SaveData kDeSpawnCommandRows[6] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(DeSpawnCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_destination", QV_SAVE_OFFSET(DeSpawnCommand, m_destination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_useHyperspaceEffects", QV_SAVE_OFFSET(DeSpawnCommand, m_useHyperspaceEffects), 1, 1, SDF_Determ),
    SaveRow::Plain("m_forward", QV_SAVE_OFFSET(DeSpawnCommand, m_forward), 4, 3, SDF_Determ),
    SaveRow::Plain("m_up", QV_SAVE_OFFSET(DeSpawnCommand, m_up), 4, 3, SDF_Determ),
    SaveRow::Plain("m_repositionForCollision", QV_SAVE_OFFSET(DeSpawnCommand, m_repositionForCollision), 1, 1,
                   SDF_Determ),
};

}  // namespace

DeSpawnCommand::DeSpawnCommand(Squadron* squadron, CommandOrigin origin) : HyperSpaceBaseCommand(squadron, origin)
{
    // The squadron comes back facing as its formation did when the order was made, unless
    // setOrientation is called. Without a formation the member defaults stay: forward along z, up
    // along y.
    if (squadron != nullptr && squadron->m_formation != nullptr) {
        const matrix3 frame = squadron->m_formation->getCoordSys();
        m_forward = frame.GetRow(2);
        m_up = frame.GetRow(1);
    }
}

DeSpawnCommand::DeSpawnCommand(SaveGameData* data) : HyperSpaceBaseCommand(data) {}

bool DeSpawnCommand::update(float dt)
{
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr)
        return false;
    switch (m_State) {
    case Start:
        // Tried again at each update until the squadron is able to enter; until then the command
        // just stays current.
        if (ableToEnterHyperspace() && universe != nullptr) {
            universe->getHyperspaceManager().hyperspaceOffMap(*squadron);
            m_State = Away;
        }
        return true;
    case Away:
        return true;
    // The destination and flags are first read here, so spawn may store them after it has told the
    // hyperspace manager to bring the squadron out.
    case Arriving: {
        if (m_repositionForCollision)
            m_destination = freeSpaceNear(m_destination);
        placeSquadron(m_destination, true, m_forward, m_up);
        if (!m_useHyperspaceEffects) {
            // The effect states are skipped on this path, so the transition state has to be ended
            // here.
            squadron->setHyperspaceTransitionState(false);
            m_State = Done;
            return false;
        }
        m_State = EffectStart;
        return true;
    }
    case EffectStart:
        HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
        m_State = EffectRunning;
        // Falling through gives the effect its first time step in the same update that starts it.
        [[fallthrough]];
    case EffectRunning:
        if (!m_useHyperspaceEffects)
            return false;
        squadron->updateHyperspace(dt);
        if (squadron->m_hyperspaceProgress < 1.0f)
            return true;
        squadron->setHyperspaceTransitionState(false);
        return false;
    default:
        return false;
    }
}

void DeSpawnCommand::jumpEffectToEnd()
{
    if (m_State == EffectRunning) {
        // One step far longer than a frame stands in for the remaining updates. With the state at
        // Done, the next update ends the command.
        if (m_pSquadron != nullptr)
            m_pSquadron->updateHyperspace(10000.0f);
        m_State = Done;
    }
    HyperSpaceBaseCommand::jumpEffectToEnd();
}

bool DeSpawnCommand::save(SaveGameData* data, SaveType type) { return saveHyperspaceWith(data, type, "DeSpawnCommand", kDeSpawnCommandRows); }

bool DeSpawnCommand::restore(SaveGameData* data) { return restoreHyperspaceWith(data, "DeSpawnCommand", kDeSpawnCommandRows); }
