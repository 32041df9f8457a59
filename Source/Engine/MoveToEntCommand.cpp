#include "Source/Engine/MoveToEntCommand.h"

#include "Source/Engine/CommandStaticInfo.h"

namespace {

const SaveData kMoveToEntRows[5] = {
    SaveRow::Plain("m_offsetInWorldSpace", QV_SAVE_OFFSET(MoveToEntCommand, m_offsetInWorldSpace), 4, 3, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(MoveToEntCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(MoveToEntCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_subDestination", QV_SAVE_OFFSET(MoveToEntCommand, m_subDestination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_useSubDestination", QV_SAVE_OFFSET(MoveToEntCommand, m_useSubDestination), 1, 1, SDF_Determ),
};

}  // namespace

MoveToEntCommand::MoveToEntCommand(Squadron* squadron, const EntID& target, const vector3& offset, CommandOrigin origin)
    : Command(squadron, origin), m_target(target), m_offsetInWorldSpace(offset)
{
}

MoveToEntCommand::MoveToEntCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool MoveToEntCommand::update(float) { return finishAtFirstUpdate("MoveToEntCommand::update"); }

void MoveToEntCommand::useSubDestination(const vector3& point)
{
    // The move-to-object record carries the move record's flag.
    const CommandStaticInfo* info = getStaticInfo();
    if (info == nullptr || info->m_flags.empty() || !info->m_flags[0])
        return;
    m_subDestination = point;
    m_useSubDestination = true;
}

bool MoveToEntCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "MoveToEntCommand", kMoveToEntRows);
}

bool MoveToEntCommand::restore(SaveGameData* data) { return restoreWith(data, "MoveToEntCommand", kMoveToEntRows); }
