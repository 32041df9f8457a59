#include "Source/Engine/MainUIImpl.h"

#include <algorithm>
#include <chrono>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

#include <string>

namespace {

SquadronList ListOf(const Selection& ships)
{
    SquadronList list;
    list.convert(ships);
    return list;
}

EntID IdOf(const Ent* ent) { return ent != nullptr ? ent->getEntID() : EntID(); }

}  // namespace

// ---- Movepad -------------------------------------------------------------------------------------

void Movepad::reset()
{
    m_mode = -1;
    m_command = -1;
    m_effect = false;
    m_heightMode = false;
    m_allowMouseOver = false;
    m_shape = 0;
    m_height = 0.0f;
    m_selection.clear();
}

// ---- Selection priorities ------------------------------------------------------------------------

namespace {

struct NamedValue {
    const char* name;
    int32_t value;
};

// What the file sees: the command modes 0 to 25 (26 and 27 have no name), the object kinds, the
// relations and the abilities (30 and 32 have no name).
const NamedValue kPriorityGlobals[] = {
    {"MUI_CM_Normal", 0}, {"MUI_CM_Attack", 1}, {"MUI_CM_ForceAttack", 2}, {"MUI_CM_Add", 3}, {"MUI_CM_Eye", 4},
    {"MUI_CM_Guard", 5}, {"MUI_CM_Harvest", 6}, {"MUI_CM_Dock", 7}, {"MUI_CM_Repair", 8}, {"MUI_CM_Cloak", 9},
    {"MUI_CM_Mine", 10}, {"MUI_CM_Capture", 11}, {"MUI_CM_WaypointMove", 12}, {"MUI_CM_Move", 13},
    {"MUI_CM_ShipRelativeMove", 14}, {"MUI_CM_Hyperspace", 15}, {"MUI_CM_FormGate", 16},
    {"MUI_CM_HyperspaceViaGate", 17}, {"MUI_CM_SpecialAttack", 18}, {"MUI_CM_SetRallyObject", 19},
    {"MUI_CM_DefenseField", 20}, {"MUI_CM_MoveAttack", 21}, {"MUI_CM_Salvage", 22}, {"MUI_CM_Military", 23},
    {"MUI_CM_SalCap", 24}, {"MUI_CM_Custom", 25},
    {"EntType_Ship", 0}, {"EntType_WeaponFire", 1}, {"EntType_Volume", 2}, {"EntType_Asteroid", 3},
    {"EntType_Salvage", 4}, {"EntType_DustCloud", 5}, {"EntType_Formation", 6}, {"EntType_Missile", 7},
    {"EntType_Weapon", 8}, {"EntType_SubSystem", 9}, {"EntType_Nebula", 10}, {"EntType_DefenseField", 11},
    {"NUMBER_DetermEntTypes", 12}, {"EntType_Waypoint", 12}, {"EntType_Pebble", 13}, {"EntType_Cloud", 14},
    {"NUMBER_EntTypes", 15},
    {"SOS_Friendly", 0}, {"SOS_Allied", 1}, {"SOS_Enemy", 2}, {"SOS_Neutral", 3}, {"SOS_NumberStatuses", 4},
    {"AB_None", 0}, {"AB_Move", 1}, {"AB_Attack", 2}, {"AB_Guard", 3}, {"AB_Repair", 4}, {"AB_Cloak", 5},
    {"AB_Harvest", 6}, {"AB_Mine", 7}, {"AB_Capture", 8}, {"AB_Dock", 9}, {"AB_AcceptDocking", 10},
    {"AB_Builder", 11}, {"AB_Stop", 12}, {"AB_Hyperspace", 13}, {"AB_Parade", 14}, {"AB_FormHyperspaceGate", 15},
    {"AB_HyperspaceViaGate", 16}, {"AB_SensorPing", 17}, {"AB_SpecialAttack", 18}, {"AB_Retire", 19},
    {"AB_DefenseField", 20}, {"AB_DefenseFieldShield", 21}, {"AB_HyperspaceInhibitor", 22}, {"AB_Salvage", 23},
    {"AB_Scuttle", 24}, {"AB_UseSpecialWeaponsInNormalAttack", 25}, {"AB_Steering", 26}, {"AB_Targeting", 27},
    {"AB_Sensors", 28}, {"AB_Lights", 29}, {"AB_Custom", 31}, {"NUMBER_AbilityType", 33},
};

// The entries of one priorities table, walked from index 1 while they are tables.
void ParsePriorityTable(LuaConfig& config, const char* table, Selector::PriorityModifiers* rules, const char* path)
{
    if (!config.DoesExist(table))
        return;
    config.PushTable(table);
    int mode = -1;
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        double given = 0.0;
        if (config.GetNumber("mode", given)) {
            mode = given >= 0.0 && given < MainUIImpl::kCommandModes && given == static_cast<int>(given)
                       ? static_cast<int>(given)
                       : -2;
            if (mode == -2)
                dbWarningfAux(0, "%s: %s entry %d: mode %g is outside 0 to 27; the entry is ignored", path, table,
                              index, given);
        }
        // An entry without a mode takes the previous one's; a first one has none and is skipped.
        if (mode >= 0)
            rules[mode].Parse(config, path);
        config.PopTable();
    }
    config.PopTable();
}

}  // namespace

bool MainUIImpl::parseSelectionPriorities(const char* path)
{
    for (int32_t mode = 0; mode < kCommandModes; ++mode)
        m_mouseOverPriorities[mode] = m_bandBoxPriorities[mode] = Selector::PriorityModifiers();
    m_mouseOverMix = m_bandBoxMix = Selector::MixModifiers();
    m_modeOrder.clear();
    bool ok = false;
    {
        LuaConfig config("SelectionPriorities");
        for (const NamedValue& global : kPriorityGlobals)
            config.SetNumber(global.name, global.value);
        if (!config.LoadFile(path)) {
            dbWarningfAux(0, "%s: missing or failing; the selection priorities keep their defaults", path);
        } else if (config.GetType("MouseOverMix") != LuaConfig::LT_Table ||
                   config.GetType("BandBoxMix") != LuaConfig::LT_Table) {
            dbWarningfAux(0, "%s: \"MouseOverMix\" or \"BandBoxMix\" is missing; the selection priorities keep "
                             "their defaults", path);
        } else {
            config.PushTable("MouseOverMix");
            m_mouseOverMix.Parse(config);
            config.PopTable();
            config.PushTable("BandBoxMix");
            m_bandBoxMix.Parse(config);
            config.PopTable();
            ParsePriorityTable(config, "MouseOverPriorities", m_mouseOverPriorities, path);
            ParsePriorityTable(config, "BandBoxPriorities", m_bandBoxPriorities, path);
            if (config.GetType("ModeOrder") == LuaConfig::LT_Table) {
                config.PushTable("ModeOrder");
                double value = 0.0;
                for (int index = 1; config.GetNumber(std::to_string(index).c_str(), value); ++index)
                    m_modeOrder.push_back(static_cast<int32_t>(value));
                config.PopTable();
            }
            ok = true;
        }
    }
    // The mouse-over vote needs a mode to start from.
    if (m_modeOrder.empty())
        m_modeOrder.push_back(MUI_CM_Normal);
    return ok;
}

// ---- MainUIImpl ----------------------------------------------------------------------------------

MainUIImpl* MainUIImpl::i()
{
    static MainUIImpl ui;
    return &ui;
}

MainUIImpl::MainUIImpl()
{
    if (SensorsManager* sensors = MainUI::i()->getSensorsManager())
        sensors->setMainUIImpl(this);
    parseSelectionPriorities();
}

void MainUIImpl::reset()
{
    m_enabledCommands = kAllCommands;
    m_cursorHideCount = 0;
    m_switches = Switches();
    m_args[0] = m_args[1] = m_args[2] = 0;
    m_selectionArgument = nullptr;
    m_state = MUI_NormalState;
    m_commandMode = MUI_CM_Normal;
    m_forced = m_sticky = m_explicitCommand = false;
    m_stickyMode = MUI_CM_Normal;
    m_enabledModes = (1u << 28) - 1u;
    m_selector.clearAll();
    for (int32_t group = 1; group <= Selector::kHotKeyGroups; ++group) {
        m_selector.clearHotKeyGroup(group);
        m_selector.clearHotKeyGroupChangedFlag(group);
    }
    m_movepad.reset();
    m_keys.reset();
    m_selectionChanges = m_middlePresses = 0;
    m_bandBoxing = m_heldLeftIsBandBox = m_holdsHeightMode = false;
    m_forceAttackEnabled = true;
    m_waypointMode = m_pathInProgress = false;
    m_specialAttackKey = 0;
    m_tempPath.clear();
    m_tempPathObjects.clear();
    m_tempPathExists = false;
    m_activeScreens.clear();
    m_closedScreens.clear();
    m_userEvents.clear();
    m_cameraFocus.clear();
    m_cameraFocusChanges = 0;
    m_focusSteps = 0;
    m_zoomSteps = 0;
    m_persistentOrderFeedback = false;
    m_fadeOuts = 0;
    m_lastGroup = -1;
    m_lastGroupTime = -1.0e9;
    m_hotkeyEvents.clear();
    m_hotkeyGroupIssues = 0;
}

void MainUIImpl::setUIState(int32_t state)
{
    const int32_t old = m_state;
    m_state = state;
    if (old != MUI_MineRadiusState && state == MUI_MineRadiusState)
        ++m_cursorHideCount;
    else if (old == MUI_MineRadiusState && state != MUI_MineRadiusState)
        --m_cursorHideCount;
}

void MainUIImpl::enableCommand(uint32_t number, bool on)
{
    if (number >= kCommandCount)
        return;
    if (on)
        m_enabledCommands |= 1ull << number;
    else
        m_enabledCommands &= ~(1ull << number);
}

bool MainUIImpl::commandModeTransition(int32_t mode, bool force, bool remember)
{
    if (!isCommandModeEnabled(mode))
        return false;
    m_commandMode = mode;
    m_specialAttackKey = 0;
    m_forced = force;
    m_explicitCommand = false;
    m_sticky = remember;
    if (remember)
        m_stickyMode = mode;
    return true;
}

Selection MainUIImpl::selectedControllableShips()
{
    Selection ships(1u << SF_Unwatched);
    const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(localPlayer())) : nullptr;
    for (Ent* ent : m_selector.getSelected()) {
        if (ent->getEntType() != EntType::Ship)
            continue;
        if (static_cast<Ship*>(ent)->getPlayerOwner() == local && local != nullptr)
            ships.push_back(ent);
    }
    return ships;
}

bool MainUIImpl::isScreenActive(const char* name) const
{
    return std::find(m_activeScreens.begin(), m_activeScreens.end(), name) != m_activeScreens.end();
}

void MainUIImpl::deactivateScreen(const char* name)
{
    auto found = std::find(m_activeScreens.begin(), m_activeScreens.end(), name);
    if (found == m_activeScreens.end())
        return;
    m_activeScreens.erase(found);
    m_closedScreens.emplace_back(name);
}

void MainUIImpl::focusOnSelection(const Selection& selection)
{
    m_cameraFocus = selection;
    ++m_cameraFocusChanges;
    if (g_pCameraCommand != nullptr && !selection.empty())
        g_pCameraCommand->focusOnSelection(selection, false, false);
}

void MainUIImpl::cameraZoom()
{
    ++m_zoomSteps;
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->cameraZoom(false);
}

void MainUIImpl::toggleSensorsManager()
{
    SensorsManager* sensors = MainUI::i()->getSensorsManager();
    sensors->setOpenedByUser(!SensorsManager::isEnabled());
    sensors->toggle();
}

void MainUIImpl::fadeOut(bool, float) { ++m_fadeOuts; }

// The interface's own clock (a group key pressed twice focuses the camera): it decides only what
// this machine shows and selects, never anything the simulation or a peer sees.
double MainUIImpl::now() const
{
    if (m_clock != nullptr)
        return m_clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void MainUIImpl::publishHotkeyGroupEvent(int32_t group, const Selection& selection, int32_t code)
{
    m_hotkeyEvents.push_back({group, code, selection.count()});
}

uint32_t MainUIImpl::localPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

void MainUIImpl::issueMoveWaypointCommand(const Selection& ships, const std::vector<vector3>& points, bool,
                                          bool attackMove, Ent* target)
{
    sendMoveTempWaypointOrder(ListOf(ships), points, attackMove, false, IdOf(target), localPlayer(), true);
}

void MainUIImpl::issueAttackCommand(const Selection& ships, const Selection& targets, bool strikeGroup,
                                    bool specialAttack)
{
    sendAttackOrder(ListOf(ships), targets, specialAttack, localPlayer(), !strikeGroup);
}

void MainUIImpl::issueKamikazeCommand(const Selection& ships, const Selection& targets)
{
    sendKamikazeOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueGuardCommand(const Selection& ships, const Selection& targets)
{
    sendGuardOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships, Ent* target)
{
    Selection targets(1u << SF_Unwatched);
    if (target != nullptr)
        targets.push_back(target);
    sendResourceOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships) { issueHarvestCommand(ships, nullptr); }

void MainUIImpl::issueCaptureCommand(const Selection& ships, const Selection& targets)
{
    sendCaptureOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueSalCapCommand(const Selection& ships, const Selection& targets)
{
    sendSalCapOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueDockCommand(const Selection& ships, Ent* target)
{
    sendDockOrder(ListOf(ships), IdOf(target), localPlayer(), true);
}

void MainUIImpl::issueDockCommand(const Selection& ships) { issueDockCommand(ships, nullptr); }

void MainUIImpl::issueParadeCommand(const Selection& ships)
{
    sendParadeOrder(ListOf(ships), EntID(), localPlayer(), true);
}

void MainUIImpl::issueRetireCommand(const Selection& selection) { sendRetireOrder(ListOf(selection), localPlayer()); }

void MainUIImpl::issueHaltCommand(const Selection& selection)
{
    sendHaltOrder(ListOf(selection), localPlayer(), true);
}

void MainUIImpl::issueDefenseFieldCommand(const Selection& ships)
{
    sendDefenseFieldOrder(ListOf(ships), true, localPlayer());
}

void MainUIImpl::issueCloakCommand(const Selection& ships) { sendCloakOrder(ListOf(ships), true, localPlayer()); }

void MainUIImpl::issueCustomCommand(const Selection& ships, Ent* target)
{
    sendCustomOrder(ListOf(ships), IdOf(target), localPlayer());
}

void MainUIImpl::issueHotkeyGroupCommand(const Selection&, int32_t) { ++m_hotkeyGroupIssues; }
