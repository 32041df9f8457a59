#include "Source/Engine/RotateCommand.h"

namespace {

const SaveData kRotateRows[3] = {
    SaveRow::Plain("m_origin", QV_SAVE_OFFSET(RotateCommand, m_origin), 4, 3, SDF_Determ),
    SaveRow::Plain("m_direction", QV_SAVE_OFFSET(RotateCommand, m_direction), 4, 3, SDF_Determ),
    SaveRow::Plain("m_rotateState", QV_SAVE_OFFSET(RotateCommand, m_rotateState), 4, 1, SDF_Determ),
};

}  // namespace

RotateCommand::RotateCommand(Squadron* squadron, const vector3& direction, const vector3& origin,
                             CommandOrigin commandOrigin)
    : Command(squadron, commandOrigin), m_origin(origin), m_direction(direction)
{
}

RotateCommand::RotateCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool RotateCommand::update(float) { return finishAtFirstUpdate("RotateCommand::update"); }

bool RotateCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "RotateCommand", kRotateRows); }

bool RotateCommand::restore(SaveGameData* data) { return restoreWith(data, "RotateCommand", kRotateRows); }
