// The command panel's records: per command the selected ships offer, summed over the selection.
// Stand-in of what ships add to it (the records in the order added, with their arguments); the
// in-game interface issue completes it in place.
#pragma once

#include <cstdint>
#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The Lua names of the interface command numbers 0 to 46 (index = number); number 47 has none.
inline constexpr int32_t kCommandUINameCount = 47;
inline constexpr const char* kCommandUINames[kCommandUINameCount] = {
    "MUI_CancelCommand", "MUI_WaypointCommand", "MUI_WaypointModeCommand", "MUI_DeleteCommand", "MUI_FocusCommand",
    "MUI_NextFocusCommand", "MUI_PreviousFocusCommand", "MUI_AttackCommand", "MUI_MoveCommand", "MUI_StopCommand",
    "MUI_CreateGroupCommand", "MUI_SelectGroupCommand", "MUI_SetSelectionCommand", "MUI_TacticalOverlayToggleCommand",
    "MUI_DockCommand", "MUI_GuardCommand", "MUI_ParadeCommand", "MUI_HarvestCommand", "MUI_ShiftModifierCommand",
    "MUI_ControlModifierCommand", "MUI_FocusModifierCommand", "MUI_ZoomCommand", "MUI_SensorsManagerToggleCommand",
    "MUI_OrderFeedbackCommand", "MUI_SelectAllVisibleCommand", "MUI_FocusHomeCommand", "MUI_HyperspaceCommand",
    "MUI_RepairCommand", "MUI_SpecialAttackCommand", "MUI_SetRallyPoint", "MUI_SetRallyObject", "MUI_RetireCommand",
    "MUI_DropMinesCommand", "MUI_MoveAttackCommand", "MUI_MilitaryCommand", "MUI_DefenseFieldCommand",
    "MUI_CloakCommand", "MUI_CaptureCommand", "MUI_SensorPingCommand", "MUI_DeployMinesCommand", "MUI_ScuttleCommand",
    "MUI_TempWaypointCommand", "MUI_QV1SPHyperspaceCommand", "MUI_SalvageCommand", "MUI_SalCapCommand",
    "MUI_CustomCommand", "MUI_KamikazeCommand"};

enum ShipInfoId : int32_t {
    INFO_CMD_Move = 0,
    INFO_CMD_Attack = 1,
    INFO_CMD_AttackMove = 2,
    INFO_CMD_Guard = 3,
    INFO_CMD_Dock = 4,
    INFO_CMD_Stop = 5,
    INFO_CMD_Waypoints = 6,
    INFO_CMD_Harvest = 7,
    INFO_CMD_Hyperspace = 8,
    INFO_CMD_Retire = 9,
    INFO_CMD_SensorPing = 10,
    INFO_CMD_DefenseField = 14,
    INFO_CMD_Cloak = 15,
    INFO_CMD_Repair = 16,
    INFO_CMD_Mines = 17,
    INFO_CMD_RallyPoint = 18,
    INFO_CMD_RallyObject = 19,
    INFO_CMD_Scuttle = 20,
    INFO_CMD_Capture = 21,
    INFO_CMD_SalCap = 23,
    INFO_CMD_Kamikaze = 24,
    INFO_CustomStart = 25,
    INFO_SpecialAttackStart = 57,
    INFO_Count = 122,
};

// stand-in: qv_commandui
class ShipUIInfoList {
public:
    struct Record {
        int32_t id;
        float time;
        float maxTime;
        bool flag;
        bool running;
        bool extra;
        bool current;
    };
    // Ids beyond the known range are ignored.
    void AddShipCommandInfo(int32_t id, float time, float maxTime, bool flag, bool running, bool extra, bool current)
    {
        if (id < 0 || id >= INFO_Count)
            return;
        m_records.push_back(Record{id, time, maxTime, flag, running, extra, current});
    }
    const std::vector<Record>& records() const { return m_records; }
    // Defines the interface command numbers as Lua constants by their names.
    static void BindCommandUIEnums(LuaConfig& config)
    {
        for (int32_t number = 0; number < kCommandUINameCount; ++number)
            config.SetNumber(kCommandUINames[number], number);
    }
    void clear() { m_records.clear(); }
    // Rebuilds the records from the interface's current selection, at most once per drawn frame
    // (defined with the interface that owns the list).
    void RefreshShipCommandInfo();

    // The interface's two command-state values the records compare with.
    int32_t m_commandState1 = -1;
    int32_t m_commandState2 = -1;

private:
    std::vector<Record> m_records;
    // The drawn frame of the last refresh, once there was one.
    uint32_t m_lastRefresh = 0;
    bool m_refreshed = false;
};
