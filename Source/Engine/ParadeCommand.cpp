#include "Source/Engine/ParadeCommand.h"

namespace {

const SaveData kRows[2] = {
    SaveRow::Kind("m_host", QV_SAVE_OFFSET(ParadeCommand, m_host), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_mode", QV_SAVE_OFFSET(ParadeCommand, m_mode), 4, 1, SDF_Determ),
};

}  // namespace

ParadeCommand::ParadeCommand(Squadron* squadron, const EntID& host, ParadeMode mode, CommandOrigin origin)
    : Command(squadron, origin), m_host(host), m_mode(mode)
{
}

ParadeCommand::ParadeCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool ParadeCommand::update(float) { return finishAtFirstUpdate("ParadeCommand::update"); }

bool ParadeCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_Parade)
        return true;
    const auto* other = static_cast<const ParadeCommand*>(newCommand);
    return other->m_host != m_host || other->m_mode != m_mode;
}

bool ParadeCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "ParadeCommand", kRows); }

bool ParadeCommand::restore(SaveGameData* data) { return restoreWith(data, "ParadeCommand", kRows); }
