#include "Source/Engine/SalvageCommand.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(SalvageCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

SalvageCommand::SalvageCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(squadron, origin), m_target(target)
{
}

SalvageCommand::SalvageCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool SalvageCommand::update(float) { return finishAtFirstUpdate("SalvageCommand::update"); }

bool SalvageCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    return !(newCommand != nullptr && newType == COMMAND_Salvage &&
             static_cast<const SalvageCommand*>(newCommand)->m_target == m_target);
}

bool SalvageCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "SalvageCommand", kRows); }

bool SalvageCommand::restore(SaveGameData* data) { return restoreWith(data, "SalvageCommand", kRows); }
