// This edition's handlers of cancel, the temporary path's end, attack, capture, a hot-key group,
// the three modifier keys and zoom. The temporary path is the waypoint manager's editing path;
// cancel walks the interface state one case at a time and closes screens in the order they were
// opened; the modifiers set the selection-click flag only where a left click on a target should
// attack; zoom asks the camera's control for its fixed factor.
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUICommands_parts.h"

#include <string>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

namespace muiCmd {

using namespace parts;

namespace {

// The hot-key group numbers bindings and scripts may give (the selector keeps 20 lists).
constexpr int32_t kFirstGroup = 1;
constexpr int32_t kLastGroup = 20;
// The camera's zoom factor while the zoom key drives it.
constexpr float kZoomFactor = 2.15f;

// The screens a cancel may close, at most one per cancel.
const char* const kEscapeScreens[] = {"RightClickMenu",   "ObjectivesList",   "DiplomacyScreen",  "EventsScreen",
                                      "NewBuildMenu",     "NewResearchMenu",  "NewLaunchMenu",    "BuildQueueMenu",
                                      "UnitCapInfoPopup", "StrikeGroupsMenu", "TacticsMenu",      "ChatScreen"};

bool IsEscapeScreen(const std::string& name)
{
    for (const char* screen : kEscapeScreens) {
        if (_stricmp(name.c_str(), screen) == 0)
            return true;
    }
    return false;
}

// The first active screen, in the order the screens were opened, that a cancel closes.
void CloseOneScreen(MainUIImpl& ui)
{
    for (const std::string& name : ui.m_activeScreens) {
        if (IsEscapeScreen(name)) {
            const std::string closing = name;
            ui.deactivateScreen(closing.c_str());
            return;
        }
    }
}

bool SkipPending()
{
    return universe != nullptr && universe->canSkip() && !universe->isSkipping();
}

// Marks the skip requested and fades the interface out over a second.
void RequestSkip(MainUIImpl& ui)
{
    universe->setSkipping(true);
    ui.fadeOut(1.0f, 1.0f);
}

// A modifier's mode: any mode but 0 is entered as a command's (forced), 0 plainly.
void ModifierMode(MainUIImpl& ui, int32_t mode) { ui.commandModeTransition(mode, mode != MUI_CM_Normal, false); }

// The attack mode a modifier gives with the selection-click flag: a left click on a target attacks.
void ModifierAttack(MainUIImpl& ui)
{
    ModifierMode(ui, MUI_CM_Attack);
    ui.m_explicitCommand = true;
}

// Shift and Control also drive the move disc in its move mode: down lifts it into its height mode,
// up (unless the left button holds the height drag) leaves it and puts the cursor back on the disc.
void DiscHeight(MainUIImpl& ui)
{
    if (!ui.m_movepad.isMode(0))
        return;
    if (First(ui) == 0)
        ui.enterMovepadHeightMode();
    else if (!ui.m_left.held && ui.leaveMovepadHeightMode())
        ui.placeCursorOnDisc();
}

bool ForceAttackWith(const MainUIImpl& ui, int32_t key) { return ui.m_forceAttackEnabled && ui.isKeyHeld(key); }

}  // namespace

// ---- Escape --------------------------------------------------------------------------------------

void CancelCommand(MainUIImpl& ui)
{
    if (CancelTakenFirst(ui))
        return;
    switch (ui.getUIState()) {
    case MUI_MoveState:
    case MUI_HyperspaceState:
    case MUI_RallyPointState:
    case MUI_MineRadiusState:
    case MUI_MoveAttackState:
        DiscAway(ui);
        ui.setUIState(MUI_NormalState);
        break;
    case MUI_SelectionState:
        if (ui.m_leftHold == &MainUIImpl::uiSelectHold && !ui.inCameraMotion()) {
            ui.m_left.held = false;
            ui.m_leftHold = &MainUIImpl::uiNULL;
        }
        ui.m_selector.clearSelecting();
        ui.setUIState(MUI_NormalState);
        break;
    case MUI_WaypointState:
        EndWaypointCommand(ui);
        break;
    case MUI_WaypointMoveState:
        ui.setUIState(MUI_NormalState);
        DiscAway(ui);
        break;
    case MUI_TempWaypointState:
        EndTempWaypointCommand(ui, true, false);
        break;
    case MUI_NormalState:
        if (SkipPending()) {
            RequestSkip(ui);
            return;
        }
        if (ui.getCommandMode() != MUI_CM_Normal && ui.isCommandModeForced()) {
            Leave(ui);
        } else if (!ui.m_selector.getSelected().empty() || !ui.m_selector.getSelectedUncontrollable().empty()) {
            ui.m_selector.clearSelected();
            ui.m_selector.clearSelectedUncontrollable();
        } else {
            CloseOneScreen(ui);
        }
        break;
    default:
        break;
    }
    if (SkipPending())
        RequestSkip(ui);
}

// ---- Waypoints -----------------------------------------------------------------------------------

// This edition's temporary path is the waypoint manager's editing path; an attack move has no
// temporary form here.
void EndTempWaypointCommand(MainUIImpl& ui, bool finish, bool)
{
    if (universe != nullptr) {
        WaypointManager& waypoints = universe->getWaypointManager();
        if (WaypointPath* path = waypoints.getEditingPath()) {
            const std::vector<vector3> points = path->getPathPoints();
            ui.issueMoveWaypointCommand(ui.m_selector.getSelected(), points, true, false,
                                        ui.m_selector.getFirstMouseOver());
        }
        waypoints.cancelPath();
    }
    DiscAway(ui);
    if (finish) {
        ui.setUIState(MUI_NormalState);
        Leave(ui);
    }
    ui.m_tempPathExists = false;
}

// ---- Camera --------------------------------------------------------------------------------------

void ZoomCommand(MainUIImpl& ui)
{
    ++ui.m_zoomSteps;
    if (g_pCameraCommand == nullptr)
        return;
    g_pCameraCommand->getControl().setZoomFactor(kZoomFactor);
    g_pCameraCommand->cameraZoom(First(ui) != 0);
}

// ---- Targeted commands ---------------------------------------------------------------------------

void AttackCommand(MainUIImpl& ui)
{
    if (Second(ui) == 0) {
        Toggle(ui, MUI_CM_Attack);
        return;
    }
    const Selection ships = Able(ui, AB_Attack);
    if (ships.empty())
        return;
    if (Ent* target = LivingTarget(ui)) {
        Leave(ui);
        ui.issueAttackCommand(ships, TargetsOf(target, selIsEntAttackable), false, false);
    } else {
        Enter(ui, MUI_CM_Attack);
    }
}

void CaptureCommand(MainUIImpl& ui)
{
    const Selection ships = Able(ui, AB_Capture);
    if (ships.empty())
        return;
    Ent* target = Targeted(ui);
    if (target != nullptr && target->getEntType() == EntType::Ship)
        ui.issueCaptureCommand(ships, TargetsOf(target, nullptr));
    else
        ui.commandModeTransition(MUI_CM_Capture, false, false);
}

// ---- Modifiers -----------------------------------------------------------------------------------

// A zero first argument is the key going down, nonzero the key coming up. The modes change only
// while selecting or in the normal state.
void ShiftModifierCommand(MainUIImpl& ui)
{
    ui.setKeyHeld(kShift, First(ui) == 0);
    if (InSelectionOrNormal(ui)) {
        const bool forceAttack = ForceAttackWith(ui, kControl);
        if (First(ui) == 0)
            ModifierMode(ui, forceAttack ? MUI_CM_ForceAttack : MUI_CM_Add);
        else
            ModifierMode(ui, forceAttack ? MUI_CM_Attack : ui.isKeyHeld(kAlt) ? MUI_CM_Eye : MUI_CM_Normal);
    }
    DiscHeight(ui);
}

void ControlModifierCommand(MainUIImpl& ui)
{
    ui.setKeyHeld(kControl, First(ui) == 0);
    if (InSelectionOrNormal(ui)) {
        const bool forceAttack = ForceAttackWith(ui, kShift);
        if (First(ui) != 0) {
            if (forceAttack)
                ModifierAttack(ui);
            else
                ModifierMode(ui, ui.isKeyHeld(kAlt) ? MUI_CM_Eye : MUI_CM_Normal);
        } else if (!ui.m_selector.getSelected().empty()) {
            if (forceAttack)
                ModifierMode(ui, MUI_CM_ForceAttack);
            else
                ModifierAttack(ui);
        }
    }
    DiscHeight(ui);
}

void FocusModifierCommand(MainUIImpl& ui)
{
    ui.setKeyHeld(kAlt, First(ui) == 0);
    if (!InSelectionOrNormal(ui))
        return;
    if (First(ui) == 0)
        ModifierMode(ui, MUI_CM_Eye);
    else if (ui.isKeyHeld(kShift))
        ModifierMode(ui, ForceAttackWith(ui, kControl) ? MUI_CM_ForceAttack : MUI_CM_Add);
    else if (ui.isKeyHeld(kControl))
        ModifierAttack(ui);
    else
        ModifierMode(ui, MUI_CM_Normal);
}

// ---- Groups --------------------------------------------------------------------------------------

// Bindings and scripts may give any number: only the selector's groups are acted on.
void SelectGroupCommand(MainUIImpl& ui)
{
    const int32_t group = First(ui);
    if (group < kFirstGroup || group > kLastGroup)
        return;
    Selection* members = ui.m_selector.getHotKeyGroup(group);
    if (members == nullptr || members->empty())
        return;
    const double now = ui.now();
    Selection& selected = ui.m_selector.getSelected();
    if (ui.m_lastGroup == group && now - ui.m_lastGroupTime < kDoublePressSeconds && selected.equalContents(*members)) {
        ui.m_cameraFocus = selected;
        ++ui.m_cameraFocusChanges;
        if (g_pCameraCommand != nullptr)
            g_pCameraCommand->focus(selected, true, false, true);
    } else {
        if (!ui.isKeyHeld(kShift))
            ui.m_selector.clearSelected();
        ui.m_selector.clearSelectedUncontrollable();
        ui.m_selector.selectHotKeyGroup(group);
    }
    ui.m_lastGroupTime = now;
    ui.m_lastGroup = group;
    ui.publishHotkeyGroupEvent(group, ui.m_selector.getSelected(), 1);
}

}  // namespace muiCmd
