#include "Source/Engine/CaptureCommand.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(CaptureCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

CaptureCommand::CaptureCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(squadron, origin), m_target(target)
{
}

CaptureCommand::CaptureCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool CaptureCommand::update(float) { return finishAtFirstUpdate("CaptureCommand::update"); }

bool CaptureCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    return !(newCommand != nullptr && newType == COMMAND_Capture &&
             static_cast<const CaptureCommand*>(newCommand)->m_target == m_target);
}

bool CaptureCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "CaptureCommand", kRows); }

bool CaptureCommand::restore(SaveGameData* data) { return restoreWith(data, "CaptureCommand", kRows); }
