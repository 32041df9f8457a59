#include "Source/Engine/RepairByLatchingCommand.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"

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

// stand-in: qv_orders
bool RepairByLatchingCommand::update(float) { return finishAtFirstUpdate("RepairByLatchingCommand::update"); }

bool RepairByLatchingCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "RepairByLatchingCommand", kRows); }

bool RepairByLatchingCommand::restore(SaveGameData* data) { return restoreWith(data, "RepairByLatchingCommand", kRows); }

// stand-in: qv_orders
Ent* RepairByLatchingCommand::getBestTarget(Squadron*, const Selection& targets)
{
    StandIn::record("RepairByLatchingCommand::getBestTarget", targets.count());
    return targets.empty() ? nullptr : targets[0];
}
