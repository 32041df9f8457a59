// The legacy de-spawn's steps and record; bringing it back is both editions' (DeSpawnCommand_spawn.cpp).
#include "Source/Engine/DeSpawnCommand.h"

#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

// Runs one step per call and lets m_State carry the position between calls, so a step whose
// condition fails is tried again on the next update. A lost squadron ends the command in whichever
// state it is.
bool DeSpawnCommand::update(float dt)
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return finish();
    switch (m_State) {
    case 0:
        // Until both hold, the state stays 0 and nothing has been changed yet.
        if (ableToEnterHyperspace() && universe != nullptr) {
            squadron->FormFormations(1);
            universe->getHyperspaceManager().hyperspaceOffMap(*squadron);
            m_State = 1;
        }
        return true;
    // No step here leaves this state: exitHyperspace or dropOutOfHyperspace sets 2 from outside,
    // and the following update places the squadron.
    case 1:
        return true;
    case 2: {
        const vector3 at = m_repositionForCollision ? freeSpaceNear(squadron, m_destination) : m_destination;
        placeFirstFormation(squadron, at, true, m_forward, m_up);
        // Without effects there is no fade to wait for, so placing and finishing happen in the
        // same update.
        if (!m_useHyperspaceEffects) {
            m_State = 4;
            return finish();
        }
        HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
        m_State = 3;
        return true;
    }
    case 3:
        if (!m_useHyperspaceEffects)
            return finish();
        squadron->updateHyperspace(dt);
        // At progress 0.4 the comparison is true and finish is not called; at 1.0 it is false and
        // finish gives the result.
        return squadron->getHyperspaceProgress() < 1.0f || finish();
    default:
        return finish();
    }
}

// Saving and restoring share these rows, so both sides agree on layout. The numbers are item size
// and count: a vector is 4 and 3, 12 bytes.
struct DeSpawnCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(DeSpawnCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Plain("m_destination", QV_SAVE_OFFSET(DeSpawnCommand, m_destination), 4, 3, SDF_Determ),
        SaveRow::Plain("m_useHyperspaceEffects", QV_SAVE_OFFSET(DeSpawnCommand, m_useHyperspaceEffects), 1, 1, SDF_Determ),
        SaveRow::Plain("m_forward", QV_SAVE_OFFSET(DeSpawnCommand, m_forward), 4, 3, SDF_Determ),
        SaveRow::Plain("m_up", QV_SAVE_OFFSET(DeSpawnCommand, m_up), 4, 3, SDF_Determ),
        SaveRow::Plain("m_repositionForCollision", QV_SAVE_OFFSET(DeSpawnCommand, m_repositionForCollision), 1, 1,
                       SDF_Determ),
    };
};

bool DeSpawnCommand::saveOwn(SaveGameData* data, SaveType type)
{
    // The base's part follows the own rows, in the order restoreOwn reads them, and is skipped
    // when they fail.
    return SaveTable::save<DeSpawnCommandSaveRows::rows>(data, "DeSpawnCommand", this, type) && saveHyperspaceBase(data, type);
}

bool DeSpawnCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("DeSpawnCommand", this, DeSpawnCommandSaveRows::rows) && restoreHyperspaceBase(data);
}
