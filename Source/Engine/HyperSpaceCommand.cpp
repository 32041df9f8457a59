#include "Source/Engine/HyperSpaceCommand.h"

namespace {

const SaveData kHyperSpaceRows[8] = {
    SaveRow::Plain("m_destination", QV_SAVE_OFFSET(HyperSpaceCommand, m_destination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_useForwardUp", QV_SAVE_OFFSET(HyperSpaceCommand, m_useForwardUp), 1, 1, SDF_Determ),
    SaveRow::Plain("m_forward", QV_SAVE_OFFSET(HyperSpaceCommand, m_forward), 4, 3, SDF_Determ),
    SaveRow::Plain("m_up", QV_SAVE_OFFSET(HyperSpaceCommand, m_up), 4, 3, SDF_Determ),
    SaveRow::Plain("m_offMap", QV_SAVE_OFFSET(HyperSpaceCommand, m_offMap), 1, 1, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(HyperSpaceCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(HyperSpaceCommand, m_Time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bUseEffects", QV_SAVE_OFFSET(HyperSpaceCommand, m_bUseEffects), 1, 1, SDF_Determ),
};

}  // namespace

HyperSpaceCommand::HyperSpaceCommand(Squadron* squadron, const vector3& destination, const vector3& forward,
                                     const vector3& up, CommandOrigin origin)
    : HyperSpaceBaseCommand(squadron, origin), m_destination(destination), m_useForwardUp(true), m_forward(forward), m_up(up)
{
}

HyperSpaceCommand::HyperSpaceCommand(Squadron* squadron, CommandOrigin origin, bool useEffects)
    : HyperSpaceBaseCommand(squadron, origin), m_offMap(true), m_State(1), m_bUseEffects(useEffects)
{
}

HyperSpaceCommand::HyperSpaceCommand(SaveGameData* data) : HyperSpaceBaseCommand(data) {}

// stand-in: qv_orders
bool HyperSpaceCommand::update(float) { return finishAtFirstUpdate("HyperSpaceCommand::update"); }

vector3 HyperSpaceCommand::getDestinationDtrm() const { return m_offMap ? Command::getDestinationDtrm() : m_destination; }

bool HyperSpaceCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "HyperSpaceCommand", kHyperSpaceRows);
}

bool HyperSpaceCommand::restore(SaveGameData* data) { return restoreWith(data, "HyperSpaceCommand", kHyperSpaceRows); }
