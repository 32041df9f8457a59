#include "Source/Engine/RepairByLatchingCommand.h"

namespace {

const SaveData kRows[2] = {
    SaveRow::Custom("m_targets", QV_SAVE_OFFSET(RepairByLatchingCommand, m_targets), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
    SaveRow::Plain("m_offset", QV_SAVE_OFFSET(RepairByLatchingCommand, m_offset), 4, 3, SDF_Determ),
};

}  // namespace

RepairByLatchingCommand::RepairByLatchingCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset)
    : Command(squadron, origin), m_offset(offset)
{
    commandTargetIds(targets, m_targets);
}

RepairByLatchingCommand::RepairByLatchingCommand(SaveGameData* data) : Command(data) {}

bool RepairByLatchingCommand::update(float) { return finishAtFirstUpdate("RepairByLatchingCommand::update"); }


bool RepairByLatchingCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "RepairByLatchingCommand", kRows, 2); }

bool RepairByLatchingCommand::restore(SaveGameData* data) { return restoreWith(data, "RepairByLatchingCommand", kRows, 2); }
