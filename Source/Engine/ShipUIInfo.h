// The ship command summary: what the selected units offer, command by command, gathered once per
// drawn frame from the units' reports; and the per-command definitions (taskbar button, order-menu
// text, always-shown flag, gating interface command) read from the command definitions file.
//
// The ships report through AddShipCommandInfo (simulation side); the summary itself, the
// definitions file and the taskbar buttons belong to the in-game interface (ShipUIInfo.cpp). The
// gating question "is this interface command enabled" is asked through a hook the interface
// installs, so that the ships never reach upward. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {
class NewButton;
class CooldownFrame;
class NewUIScreen;
}  // namespace UI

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

// Ship command indices: 25-56 the custom-command slots, 57-88 the special attacks, 89-104 the
// strike-group formations, 105-120 the tactics; INFO_TaskbarTypes_MAX is the count.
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
    INFO_CMD_EMP = 11,
    INFO_CMD_MissileVolley = 12,
    INFO_CMD_BurstAttack = 13,
    INFO_CMD_DefenseField = 14,
    INFO_CMD_Cloak = 15,
    INFO_CMD_Repair = 16,
    INFO_CMD_Mines = 17,
    INFO_CMD_RallyPoint = 18,
    INFO_CMD_RallyObject = 19,
    INFO_CMD_Scuttle = 20,
    INFO_CMD_Capture = 21,
    INFO_CMD_Salvage = 22,
    INFO_CMD_SalCap = 23,
    INFO_CMD_Kamikaze = 24,
    INFO_CustomStart = 25,
    INFO_SpecialAttackStart = 57,
    INFO_FormationsStart = 89,
    INFO_TacticsStart = 105,
    INFO_TaskbarTypes_MAX = 121,
};

// The command-index names with their values, as the data files and screen files know them.
struct ShipInfoName {
    const char* name;
    int32_t value;
};
inline constexpr ShipInfoName kShipInfoNames[] = {
    {"INFO_CMD_Move", 0},         {"INFO_CMD_Attack", 1},        {"INFO_CMD_AttackMove", 2},
    {"INFO_CMD_Guard", 3},        {"INFO_CMD_Dock", 4},          {"INFO_CMD_Stop", 5},
    {"INFO_CMD_Waypoints", 6},    {"INFO_CMD_Harvest", 7},       {"INFO_CMD_Hyperspace", 8},
    {"INFO_CMD_Retire", 9},       {"INFO_CMD_SensorPing", 10},   {"INFO_CMD_EMP", 11},
    {"INFO_CMD_MissileVolley", 12}, {"INFO_CMD_BurstAttack", 13}, {"INFO_CMD_DefenseField", 14},
    {"INFO_CMD_Cloak", 15},       {"INFO_CMD_Repair", 16},       {"INFO_CMD_Mines", 17},
    {"INFO_CMD_RallyPoint", 18},  {"INFO_CMD_RallyObject", 19},  {"INFO_CMD_Scuttle", 20},
    {"INFO_CMD_Capture", 21},     {"INFO_CMD_Salvage", 22},      {"INFO_CMD_SalCap", 23},
    {"INFO_CMD_Kamikaze", 24},    {"INFO_CustomStart", 25},      {"INFO_SpecialAttackStart", 57},
    {"INFO_FormationsStart", 89}, {"INFO_TacticsStart", 105},    {"INFO_TaskbarTypes_MAX", 121},
};

// One command index summed over the selection.
struct ShipUIInfo {
    float cooldown = -1.0f;
    uint32_t activeCount = 0;
    uint32_t inactiveCount = 0;
    float cooldownDuration = -1.0f;
    uint32_t unavailableCount = 0;
    bool highlighted = false;
    bool hideCooldownText = false;

    bool offered() const { return activeCount + inactiveCount != 0; }
};

// What the definitions file says of one command index.
struct ShipCommandUIDef {
    std::string activateButtonName;
    std::wstring rightClickDisplayName;
    bool availableByDefault = false;
    int32_t mainUIDefine = -1;
    UI::NewButton* button = nullptr;
    UI::CooldownFrame* cooldownFrame = nullptr;
};

class ShipUIInfoList {
public:
    // One unit's report as given (kept for the ships' own checks).
    struct Record {
        int32_t id;
        float time;
        float maxTime;
        bool flag;
        bool running;
        bool extra;
        bool current;
    };

    // Whether an interface command is enabled; installed by the interface (none: every command is).
    static inline bool (*s_commandEnabled)(uint32_t command) = nullptr;

    // Sized and cleared; the definitions are read by LoadCustomCommandUIDefs (the interface does it
    // when it makes its list).
    ShipUIInfoList() : m_infos(INFO_TaskbarTypes_MAX) {}

    // Reads "data:UI\NewUI\CommandUIDefines.lua" (missing file or table: every default kept).
    void LoadCustomCommandUIDefs();
    // The same from a state the caller loaded (the constants must have been bound before).
    void LoadCustomCommandUIDefs(LuaConfig& config);

    // Defines the command-index names and the interface command names as Lua numbers.
    static void BindCommandUIEnums(LuaConfig& config)
    {
        for (const ShipInfoName& entry : kShipInfoNames)
            config.SetNumber(entry.name, entry.value);
        for (int32_t number = 0; number < kCommandUINameCount; ++number)
            config.SetNumber(kCommandUINames[number], number);
    }

    // One unit's report of one command.
    void AddShipCommandInfo(int32_t id, float cooldown, float duration, bool hideCooldownText, bool active,
                            bool unavailable, bool highlighted)
    {
        if (id < 0 || static_cast<size_t>(id) >= m_infos.size())
            return;
        const int32_t gate = m_defs[id].mainUIDefine;
        if (gate != -1 && s_commandEnabled != nullptr && !s_commandEnabled(static_cast<uint32_t>(gate)))
            return;
        m_records.push_back(Record{id, cooldown, duration, hideCooldownText, active, unavailable, highlighted});
        ShipUIInfo& info = m_infos[id];
        if (active)
            ++info.activeCount;
        else
            ++info.inactiveCount;
        if (unavailable)
            ++info.unavailableCount;
        if (cooldown >= 0.0f && duration >= 0.0f) {
            info.cooldown = info.cooldown == -1.0f ? cooldown : (cooldown < info.cooldown ? cooldown : info.cooldown);
            info.cooldownDuration = duration;
        }
        info.hideCooldownText = hideCooldownText;
        info.highlighted = highlighted;
        const uint32_t custom = static_cast<uint32_t>(id - INFO_CustomStart);
        if (custom < 32u)
            m_customMask |= 1u << custom;
        const uint32_t special = static_cast<uint32_t>(id - INFO_SpecialAttackStart);
        if (special < 32u)
            m_specialAttackMask |= 1u << special;
    }

    // Every summary back to nothing reported; both masks cleared.
    void reset()
    {
        for (ShipUIInfo& info : m_infos)
            info = ShipUIInfo{};
        m_customMask = m_specialAttackMask = 0;
        m_records.clear();
    }
    void clear() { reset(); }

    // Rebuilds the summaries from the interface's current selection at most once per drawn frame
    // (defined with the interface that owns the list).
    void RefreshShipCommandInfo();

    bool anyUnitsCanUseCommand(uint32_t index) const { return index < m_infos.size() && m_infos[index].offered(); }
    // The order menu's text of a command; null for an empty text or an index above 120.
    const wchar_t* getRCMenuDisplayName(uint32_t index) const
    {
        if (index >= static_cast<uint32_t>(INFO_TaskbarTypes_MAX) || m_defs[index].rightClickDisplayName.empty())
            return nullptr;
        return m_defs[index].rightClickDisplayName.c_str();
    }

    // The taskbar's buttons of the commands, found by name in a screen; and their state each frame.
    void setupInfoButton(uint32_t index, UI::NewUIScreen* screen);
    void InitializeInfoButtons(UI::NewUIScreen* screen);
    void SetStateOfInfoButtons();

    const ShipUIInfo& info(uint32_t index) const { return m_infos[index]; }
    const ShipCommandUIDef& def(uint32_t index) const { return m_defs[index]; }
    ShipCommandUIDef& def(uint32_t index) { return m_defs[index]; }
    uint32_t customMask() const { return m_customMask; }
    uint32_t specialAttackMask() const { return m_specialAttackMask; }
    const std::vector<Record>& records() const { return m_records; }

    // The interface's two command-state values the units compare with to tell a highlighted command.
    int32_t m_commandState1 = -1;
    int32_t m_commandState2 = -1;

private:
    std::vector<ShipUIInfo> m_infos;
    ShipCommandUIDef m_defs[INFO_TaskbarTypes_MAX];
    std::vector<Record> m_records;
    uint32_t m_customMask = 0;
    uint32_t m_specialAttackMask = 0;
    // The drawn frame of the last refresh, once there was one.
    uint32_t m_lastRefresh = 0;
    bool m_refreshed = false;
};
