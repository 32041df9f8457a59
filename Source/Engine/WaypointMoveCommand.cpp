#include "Source/Engine/WaypointMoveCommand.h"

#include "Source/Engine/Order.h"
#include "Source/Engine/Squadron.h"

namespace {

const SaveData kRows[9] = {
    SaveRow::Kind("m_path", QV_SAVE_OFFSET(WaypointMoveCommand, m_path), SDT_VectorVector3, 1, 0, SDF_Determ),
    SaveRow::Plain("m_forward", QV_SAVE_OFFSET(WaypointMoveCommand, m_forward), 1, 1, SDF_Determ),
    SaveRow::Plain("m_initial", QV_SAVE_OFFSET(WaypointMoveCommand, m_initial), 4, 1, SDF_Determ),
    SaveRow::Plain("m_current", QV_SAVE_OFFSET(WaypointMoveCommand, m_current), 4, 1, SDF_Determ),
    SaveRow::Plain("m_looped", QV_SAVE_OFFSET(WaypointMoveCommand, m_looped), 1, 1, SDF_Determ),
    SaveRow::Plain("m_attackMove", QV_SAVE_OFFSET(WaypointMoveCommand, m_attackMove), 1, 1, SDF_Determ),
    SaveRow::Kind("m_finalTarget", QV_SAVE_OFFSET(WaypointMoveCommand, m_finalTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_expectExtraCommand", QV_SAVE_OFFSET(WaypointMoveCommand, m_expectExtraCommand), 1, 1,
                   SDF_Determ),
    SaveRow::Pointer<Command>("m_finalCommand", QV_SAVE_OFFSET(WaypointMoveCommand, m_finalCommand), 1, SDF_Determ),
};

}  // namespace

WaypointMoveCommand::WaypointMoveCommand(Squadron* squadron, const std::vector<vector3>& path, bool forward,
                                         uint32_t startIndex, bool looped, bool attackMove, const EntID& finalTarget,
                                         CommandOrigin origin)
    : Command(squadron, origin),
      m_path(path),
      m_forward(forward),
      m_initial(startIndex),
      m_current(startIndex),
      m_looped(looped),
      m_attackMove(attackMove && squadron != nullptr && squadron->canExecuteOrder(OrderType::Attack)),
      m_finalTarget(finalTarget),
      m_expectExtraCommand(true)
{
    if (!m_path.empty() && m_current >= m_path.size())
        m_current = static_cast<uint32_t>(m_path.size() - 1);
}

WaypointMoveCommand::WaypointMoveCommand(SaveGameData* data) : Command(data) {}

WaypointMoveCommand::~WaypointMoveCommand() { delete m_finalCommand; }

// stand-in: qv_orders
bool WaypointMoveCommand::update(float)
{
    m_expectExtraCommand = false;
    return finishAtFirstUpdate("WaypointMoveCommand::update");
}

bool WaypointMoveCommand::canBeInterrupted(CommandType, Command* newCommand)
{
    if (m_expectExtraCommand && m_finalCommand == nullptr && newCommand != nullptr) {
        m_finalCommand = newCommand;
        m_expectExtraCommand = false;
        return false;
    }
    return true;
}

bool WaypointMoveCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "WaypointMoveCommand", kRows);
}

bool WaypointMoveCommand::restore(SaveGameData* data) { return restoreWith(data, "WaypointMoveCommand", kRows); }
