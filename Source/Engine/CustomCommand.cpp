#include "Source/Engine/CustomCommand.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(CustomCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

CustomCommand::CustomCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(squadron, origin), m_target(target)
{
}

CustomCommand::CustomCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool CustomCommand::update(float) { return finishAtFirstUpdate("CustomCommand::update"); }

bool CustomCommand::canLatentBeInterrupted(CommandType newType, Command* newCommand)
{
    return !(newCommand != nullptr && newType == COMMAND_Custom &&
             static_cast<const CustomCommand*>(newCommand)->m_target == m_target);
}

bool CustomCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "CustomCommand", kRows); }

bool CustomCommand::restore(SaveGameData* data) { return restoreWith(data, "CustomCommand", kRows); }
