#include "Source/Engine/HyperSpaceViaGateCommand.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Kind("m_gate", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_gate), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

HyperSpaceViaGateCommand::HyperSpaceViaGateCommand(Squadron* squadron, const EntID& gate, CommandOrigin origin)
    : HyperSpaceBaseCommand(squadron, origin), m_gate(gate)
{
}

HyperSpaceViaGateCommand::HyperSpaceViaGateCommand(SaveGameData* data) : HyperSpaceBaseCommand(data) {}

// stand-in: qv_orders
bool HyperSpaceViaGateCommand::update(float) { return finishAtFirstUpdate("HyperSpaceViaGateCommand::update"); }

bool HyperSpaceViaGateCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_HyperspaceViaGate)
        return true;
    return static_cast<const HyperSpaceViaGateCommand*>(newCommand)->m_gate != m_gate;
}

bool HyperSpaceViaGateCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "HyperSpaceViaGateCommand", kRows); }

bool HyperSpaceViaGateCommand::restore(SaveGameData* data) { return restoreWith(data, "HyperSpaceViaGateCommand", kRows); }
