#include "Source/Engine/SalCapCommand.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Custom("m_targets", QV_SAVE_OFFSET(SalCapCommand, m_targets), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
};

}  // namespace

SalCapCommand::SalCapCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
    : Command(squadron, origin)
{
    commandTargetIds(targets, m_targets);
}

SalCapCommand::SalCapCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool SalCapCommand::update(float) { return finishAtFirstUpdate("SalCapCommand::update"); }


bool SalCapCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_SalCap)
        return true;
    const auto* other = static_cast<const SalCapCommand*>(newCommand);
    const EntID mine = m_targets.empty() ? EntID() : m_targets[0];
    const EntID theirs = other->m_targets.empty() ? EntID() : other->m_targets[0];
    return mine != theirs;
}
bool SalCapCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "SalCapCommand", kRows); }

bool SalCapCommand::restore(SaveGameData* data) { return restoreWith(data, "SalCapCommand", kRows); }
