#include "Source/Engine/GuardCommand.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"

namespace {

const SaveData kRows[2] = {
    SaveRow::Custom("m_entsToGuard", QV_SAVE_OFFSET(GuardCommand, m_entsToGuard), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
    SaveRow::Plain("m_offset", QV_SAVE_OFFSET(GuardCommand, m_offset), 4, 3, SDF_Determ),
};

}  // namespace

GuardCommand::GuardCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset)
    : Command(squadron, origin), m_offset(offset)
{
    commandTargetIds(targets, m_entsToGuard);
}

GuardCommand::GuardCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool GuardCommand::update(float) { return finishAtFirstUpdate("GuardCommand::update"); }

bool GuardCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "GuardCommand", kRows); }

bool GuardCommand::restore(SaveGameData* data) { return restoreWith(data, "GuardCommand", kRows); }

// stand-in: qv_orders
Ent* GuardCommand::getBestTarget(Squadron*, const Selection& targets)
{
    StandIn::record("GuardCommand::getBestTarget", targets.count());
    return targets.empty() ? nullptr : targets[0];
}
