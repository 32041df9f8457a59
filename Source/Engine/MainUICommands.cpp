/*
 * Carries out the numbered interface commands. dispatch stores three integers in the interface
 * engine, finds the handler in the callback table and calls it; the handler gets nothing but the
 * engine, so the integers have to be in place first. Handlers test the interface state and filter
 * the selection, then change the command mode, open the move disc or issue orders at once. The
 * disc commands share DiscToggle, which uses the interface state to tell opening from closing. The
 * two waypoint commands keep similar toggles of their own, together with path data that their end
 * steps must clear.
 */
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUICommands_parts.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Engine/recorder.h"

namespace muiCmd {

using namespace parts;

namespace {

// Order types the move disc issues.
constexpr int32_t kOrderMove = 1;
constexpr int32_t kOrderWaypointMove = 7;
constexpr int32_t kOrderHyperspace = 24;
constexpr int32_t kOrderSetRallyPoint = 34;
constexpr int32_t kOrderLayMines = 36;
constexpr int32_t kOrderAttackMove = 42;
// The selection's local flag of objects that the select-all leaves out.
constexpr uint32_t kLeftOutOfSelectAll = 0x4000000;

// The waypoint and disc handlers test this before they change any state, so during playback they
// neither open nor close anything.
bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

// Height, height mode and mode are set anew, so nothing from the disc's previous use carries over.
// The interface state is left to the caller, which has to set it: without that the next press
// would open the disc again instead of closing it.
void ShowDisc(MainUIImpl& ui, const Selection& ships, int32_t orderType)
{
    ui.m_movepad.setSelection(ships);
    ui.m_movepad.setCommand(orderType);
    ui.m_movepad.resetHeight();
    ui.m_movepad.setHeightMode(false);
    ui.m_movepad.setMode(0);
    ui.m_movepad.enableEffect(true);
}

// The disc handlers' two states: in state 10 with able ships, show the disc and go to `state`;
// in `state`, put the disc away.
template <typename Show>
void DiscToggle(MainUIImpl& ui, int32_t state, Show show)
{
    // show() has to set the new state itself. If it returns early for lack of able ships, the
    // state stays normal and the next press simply tries again. In a third state neither branch
    // runs: the hyperspace command, for example, does nothing while the move disc is up.
    if (ui.getUIState() == MUI_NormalState) {
        show();
    } else if (ui.getUIState() == state) {
        DiscAway(ui);
        ui.setUIState(MUI_NormalState);
    }
}


// Null counts as no waypoint, so the filter can be run over a selection without a check
// beforehand.
bool IsWaypoint(const Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Waypoint; }

}  // namespace

// ---- Dispatch ------------------------------------------------------------------------------------

Handler handlerOf(uint32_t number)
{
    // The table carries no count. The walk stops at the first null handler, so a pair added behind
    // that one would not be found, and of two pairs with the same number the earlier wins.
    for (const CommandCallback* entry = g_commandCallbacks; entry->handler != nullptr; ++entry) {
        if (entry->number == number)
            return entry->handler;
    }
    return nullptr;
}

void dispatch(MainUIImpl& ui, uint32_t number, int32_t first, int32_t second, int32_t third)
{
    // A disabled command returns before the arguments are written, so those of the last enabled
    // command stay in place.
    if (!ui.isCommandEnabled(number))
        return;
    // Written before the lookup, since the handler is called with the engine alone and has no
    // other way to receive them.
    ui.m_args[0] = first;
    ui.m_args[1] = second;
    ui.m_args[2] = third;
    if (const Handler handler = handlerOf(number))
        handler(ui);
}

// ---- Escape --------------------------------------------------------------------------------------


// ---- Waypoints -----------------------------------------------------------------------------------

void EndWaypointCommand(MainUIImpl& ui)
{
    // Only the path manager depends on a universe. The disc, state, mode and path flag are reset
    // in either case, so the interface cannot stay stuck in waypoint placement.
    if (universe != nullptr)
        universe->getWaypointManager().endPath();
    DiscAway(ui);
    ui.setUIState(MUI_NormalState);
    Leave(ui);
    ui.m_pathInProgress = false;
}

// Works as a toggle with two ways in: selected waypoints reopen an existing path, while a
// selection without waypoints starts a new one.
void WaypointCommand(MainUIImpl& ui)
{
    if (PlayingBack())
        return;
    // Has to come before the test for the normal state, which would return here and leave the
    // second press unable to end the path.
    if (ui.getUIState() == MUI_WaypointState) {
        EndWaypointCommand(ui);
        return;
    }
    if (ui.getUIState() != MUI_NormalState || universe == nullptr)
        return;
    Selection& selected = ui.m_selector.getSelected();
    Selection waypoints(1u << SF_Unwatched);
    selected.getElements(IsWaypoint, waypoints);
    // Waypoints take precedence over ships selected along with them. Only the first waypoint is
    // passed on, so with several selected it alone decides which path is edited.
    if (!waypoints.empty()) {
        universe->getWaypointManager().editPath(waypoints[0]);
        ui.m_movepad.setSelection(selected);
        ui.m_movepad.setCommand(kOrderWaypointMove);
        ui.focusOnSelection(selected);
    } else if (!selected.empty()) {
        // The path is created before the disc appears, so there is one to receive points as soon
        // as the player can place them.
        universe->getWaypointManager().newPath();
        ShowDisc(ui, selected, kOrderWaypointMove);
    } else {
        // With nothing selected the function stops before the mode, flag and state below are
        // touched.
        return;
    }
    Enter(ui, MUI_CM_WaypointMove);
    ui.m_pathInProgress = true;
    ui.setUIState(MUI_WaypointState);
}

// Builds a path that is kept in the interface engine and not in the waypoint manager. Nothing is
// ordered here; the second press goes to EndTempWaypointCommand, which sends the collected points
// as one order.
void TempWaypointCommand(MainUIImpl& ui)
{
    if (PlayingBack())
        return;
    if (ui.getUIState() == MUI_TempWaypointState) {
        EndTempWaypointCommand(ui, true, false);
        return;
    }
    Selection& selected = ui.m_selector.getSelected();
    if (ui.getUIState() != MUI_NormalState || selected.empty())
        return;
    ui.m_waypointMode = true;
    // Points and objects are cleared together because UndoTempWaypointCommand takes one off the
    // end of each; leftovers in either list would be matched with the wrong point.
    ui.m_tempPath.clear();
    ui.m_tempPathObjects.clear();
    ui.m_tempPathExists = true;
    ShowDisc(ui, selected, kOrderWaypointMove);
    ui.m_movepad.setAllowMouseOver(true);
    ui.setUIState(MUI_TempWaypointState);
    ui.commandModeTransition(MUI_CM_WaypointMove, true, true);
    ui.m_pathInProgress = true;
}


// A path with one point returns false when that point is removed, and true only on the next call.
// CancelCommand uses the true result to end the path.
bool UndoTempWaypointCommand(MainUIImpl& ui)
{
    if (!ui.m_tempPathExists || ui.m_tempPath.empty())
        return true;
    ui.m_tempPath.pop_back();
    // Read before the entry is popped. The object list can be empty while points remain, and an
    // entry can be null; in both cases the disc falls back to the current selection.
    Ent* removed = ui.m_tempPathObjects.empty() ? nullptr : ui.m_tempPathObjects.back();
    if (!ui.m_tempPathObjects.empty())
        ui.m_tempPathObjects.pop_back();
    if (removed != nullptr)
        ui.m_movepad.setSelection(TargetsOf(removed, nullptr));
    else
        ui.m_movepad.setSelection(ui.m_selector.getSelected());
    return false;
}

void WaypointModeCommand(MainUIImpl& ui)
{
    // Switching the mode off also takes waypoints out of the selection and leaves the other
    // objects selected. Switching it on does not touch the selection.
    ui.m_waypointMode = !ui.m_waypointMode;
    if (!ui.m_waypointMode)
        ui.m_selector.getSelected().makeElementsNot(IsWaypoint);
}

void DeleteCommand(MainUIImpl& ui)
{
    // The selection is handed over unfiltered, so ships may be among its elements.
    if (universe != nullptr)
        universe->getWaypointManager().deletePoints(ui.m_selector.getSelected());
}

// ---- Camera --------------------------------------------------------------------------------------

void FocusCommand(MainUIImpl& ui) { ui.pressMiddle(); }
void NextFocusCommand(MainUIImpl& ui) { ui.focusNext(); }
void PreviousFocusCommand(MainUIImpl& ui) { ui.focusPrevious(); }

// ---- Targeted commands ---------------------------------------------------------------------------

void SpecialAttackCommand(MainUIImpl& ui)
{
    // Zero means that no particular special attack was asked for; a nonzero value names one,
    // counted from 1.
    const int32_t key = Second(ui);
    if (key == 0) {
        if (!InSelectionOrNormal(ui))
            return;
        // A nonzero first argument ends the mode only if it is still the special attack mode, so
        // it cannot cancel a mode that another command has entered since.
        if (First(ui) == 0 && !Able(ui, AB_SpecialAttack).empty())
            Enter(ui, MUI_CM_SpecialAttack);
        else if (First(ui) != 0 && ui.getCommandMode() == MUI_CM_SpecialAttack)
            Leave(ui);
        return;
    }
    Selection ships = Able(ui, AB_SpecialAttack);
    Selection chosen(1u << SF_Unwatched);
    for (Ent* ent : ships) {
        // Keys start at 1 and indexes at 0: key 1 picks ships with index 0, key 3 those with index
        // 2. The cast needs Able to yield ships only.
        if (static_cast<Ship*>(ent)->getSpecialAttackIndex() == key - 1)
            chosen.push_back(ent);
    }
    if (chosen.empty())
        return;
    Ent* target = LivingTarget(ui);
    // A living target that is not a ship is treated like no target: the mode is entered and the
    // key is kept for the later choice of target.
    if (target != nullptr && target->getEntType() == EntType::Ship) {
        Leave(ui);
        ui.issueAttackCommand(chosen, TargetsOf(target, nullptr), true, false);
    } else {
        Enter(ui, MUI_CM_SpecialAttack);
        ui.m_specialAttackKey = key;
    }
}

void GuardCommand(MainUIImpl& ui)
{
    GuardLike(ui, AB_Guard, MUI_CM_Guard, nullptr, &MainUIImpl::issueGuardCommand);
}


void HarvestCommand(MainUIImpl& ui)
{
    if (Second(ui) == 0) {
        if (!InSelectionOrNormal(ui))
            return;
        // If the harvest mode is still on when a nonzero first argument arrives, the ships are
        // sent to harvest without a given target. If another mode has replaced it, no order goes
        // out.
        if (First(ui) != 0 && ui.getCommandMode() == MUI_CM_Harvest) {
            ui.issueHarvestCommand(Able(ui, AB_Harvest));
            Leave(ui);
        } else if (First(ui) == 0 && !Able(ui, AB_Harvest).empty()) {
            Enter(ui, MUI_CM_Harvest);
        }
        return;
    }
    // A nonzero second argument orders at once and skips the state test above. Without a living
    // target the order still goes out, in the form that names none.
    Leave(ui);
    if (Ent* target = LivingTarget(ui))
        ui.issueHarvestCommand(Able(ui, AB_Harvest), target);
    else
        ui.issueHarvestCommand(Able(ui, AB_Harvest));
}

void RepairCommand(MainUIImpl& ui)
{
    if (!InSelectionOrNormal(ui))
        return;
    // Leaving is tested first and asks for no able ship, so the mode can still be ended after the
    // last repair ship has gone from the selection. Neither argument is read, so each accepted
    // call flips the mode.
    if (ui.getCommandMode() == MUI_CM_Repair)
        Leave(ui);
    else if (!Able(ui, AB_Repair).empty())
        Enter(ui, MUI_CM_Repair);
}

void RallyObjectCommand(MainUIImpl& ui)
{
    if (!InSelectionOrNormal(ui))
        return;
    // The same toggle as in RepairCommand, but entering it requires a ship that accepts docking.
    if (ui.getCommandMode() == MUI_CM_SetRallyObject)
        Leave(ui);
    else if (!Able(ui, AB_AcceptDocking).empty())
        Enter(ui, MUI_CM_SetRallyObject);
}

// ---- Orders at once ------------------------------------------------------------------------------

void DockCommand(MainUIImpl& ui)
{
    Selection ships(1u << SF_Unwatched);
    ui.m_selector.getSelected().getElements(selShipCanDock, ships);
    // Returns before the mode is touched, so a selection that cannot dock leaves a running command
    // mode as it was.
    if (ships.empty())
        return;
    Ent* target = Targeted(ui);
    if (target != nullptr)
        ui.issueDockCommand(ships, target);
    else
        ui.issueDockCommand(ships);
    // The mode is left only after the order has been issued, and only for a nonzero second
    // argument.
    if (Second(ui) != 0)
        Leave(ui);
}

void ParadeCommand(MainUIImpl& ui)
{
    if (!InSelectionOrNormal(ui))
        return;
    const Selection ships = Able(ui, AB_Parade);
    if (!ships.empty())
        ui.issueParadeCommand(ships);
}

void RetireCommand(MainUIImpl& ui)
{
    // Tested here as well as in dispatch, so the rule also holds when the handler is called
    // directly. Several handlers below do the same.
    if (!ui.isCommandEnabled(31))
        return;
    // A nonzero second argument ends the mode and goes on in whatever interface state; with zero
    // the state has to allow the command.
    if (Second(ui) != 0)
        Leave(ui);
    else if (!InSelectionOrNormal(ui))
        return;
    ui.issueRetireCommand(ui.m_selector.getSelected());
}

void StopCommand(MainUIImpl& ui)
{
    Selection& selected = ui.m_selector.getSelected();
    // All or nothing: one object that fails the ownership test among ten selected ones means that
    // none of them is halted.
    if (selected.empty() || !selected.areAllElements(selIsEntCurrentPlayers))
        return;
    Leave(ui);
    ui.issueHaltCommand(selected);
}

void DefenseFieldCommand(MainUIImpl& ui)
{
    const Selection ships = Able(ui, AB_DefenseField);
    if (!ships.empty())
        ui.issueDefenseFieldCommand(ships);
}

void CloakCommand(MainUIImpl& ui)
{
    const Selection ships = Able(ui, AB_Cloak);
    if (!ships.empty())
        ui.issueCloakCommand(ships);
}

void SensorPingCommand(MainUIImpl& ui)
{
    // Able serves only as a gate here. Once one ship can ping, the squadrons are made from the
    // whole selection.
    if (Able(ui, AB_SensorPing).empty())
        return;
    SquadronList squadrons;
    squadrons.convert(ui.m_selector.getSelected());
    sendSensorPingOrder(squadrons, MainUIImpl::localPlayer());
}

void ScuttleCommand(MainUIImpl& ui)
{
    if (!ui.isCommandEnabled(40))
        return;
    const Selection& selected = ui.m_selector.getSelected();
    // Ships and subsystems are gathered separately and sent as two different orders. Neither
    // depends on the other, so a mixed selection sends both.
    Selection ships(1u << SF_Unwatched);
    selected.getElements(selIsEntControllableShip, ships);
    ships.makeElements(selCanEntScuttle);
    if (!ships.empty())
        sendOrderScuttle(ships, MainUIImpl::localPlayer());
    Selection subsystems(1u << SF_Unwatched);
    selected.getElements(selIsRetireableSubSystem, subsystems);
    if (!subsystems.empty())
        sendRetireSubSystemsOrder(subsystems, MainUIImpl::localPlayer());
}

// ---- The move disc -------------------------------------------------------------------------------

void MoveCommand(MainUIImpl& ui)
{
    if (!ui.isCommandEnabled(8) || PlayingBack())
        return;
    DiscToggle(ui, MUI_MoveState, [&ui] {
        Selection ships(1u << SF_Unwatched);
        int32_t order = kOrderMove;
        // In this case the selection is taken whole, without the ability test, and the order stays
        // a plain move.
        if (ui.m_selector.isSelectedOnly(2)) {
            ships = ui.m_selector.getSelected();
        } else {
            ships = Able(ui, AB_Move);
            if (ships.empty())
                return;
            // One ship is enough to change the order for all: if nine are idle and the tenth
            // belongs to a squadron whose active attack accepts move requests, the disc issues an
            // attack move for all ten. Ships without a squadron or active command do not count.
            for (Ent* ent : ships) {
                const Squadron* squadron = static_cast<Ship*>(ent)->getSquadron();
                const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
                if (command != nullptr && command->getCommandType() == COMMAND_Attack && command->canHandleMoveRequests()) {
                    order = kOrderAttackMove;
                    break;
                }
            }
        }
        ShowDisc(ui, ships, order);
        ui.setUIState(MUI_MoveState);
        Leave(ui);
    });
}

void MoveAttackCommand(MainUIImpl& ui)
{
    if (!ui.isCommandEnabled(33) || PlayingBack())
        return;
    DiscToggle(ui, MUI_MoveAttackState, [&ui] {
        int32_t abilities[2] = {AB_Move, AB_Attack};
        Selection ships(1u << SF_Unwatched);
        ui.m_selector.getSelected().getElementsParam(selShipIsCurrentlyAbleExt, abilities, ships);
        if (ships.empty())
            return;
        ShowDisc(ui, ships, kOrderAttackMove);
        ui.setUIState(MUI_MoveAttackState);
    });
}

void HyperspaceCommand(MainUIImpl& ui)
{
    if (!ui.isCommandEnabled(26) || PlayingBack())
        return;
    const Player* player = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(MainUIImpl::localPlayer()))
                                               : nullptr;
    // Stands before the toggle, so the player's flag governs closing the disc as well as opening
    // it.
    if (player == nullptr || !player->m_hyperspacing)
        return;
    DiscToggle(ui, MUI_HyperspaceState, [&ui] {
        const Selection ships = Able(ui, AB_Hyperspace);
        if (ships.empty())
            return;
        ShowDisc(ui, ships, kOrderHyperspace);
        ui.setUIState(MUI_HyperspaceState);
        Leave(ui);
    });
}

void SetRallyPoint(MainUIImpl& ui)
{
    if (!ui.isCommandEnabled(29) || PlayingBack())
        return;
    DiscToggle(ui, MUI_RallyPointState, [&ui] {
        const Selection ships = Able(ui, AB_AcceptDocking);
        if (ships.empty())
            return;
        ShowDisc(ui, ships, kOrderSetRallyPoint);
        ui.setUIState(MUI_RallyPointState);
    });
}

void DropMinesCommand(MainUIImpl& ui)
{
    if (!ui.isCommandEnabled(32) || PlayingBack())
        return;
    DiscToggle(ui, MUI_MineRadiusState, [&ui] {
        const Selection ships = Able(ui, AB_Mine);
        if (ships.empty())
            return;
        ShowDisc(ui, ships, kOrderLayMines);
        // Shape and height come after ShowDisc because that resets the height; set earlier, the
        // 400 would be lost.
        ui.m_movepad.setShape(1);
        ui.m_movepad.incHeight(400.0f);
        ui.setUIState(MUI_MineRadiusState);
    });
}

void DeployMinesCommand(MainUIImpl& ui)
{
    // Works through a command mode and leaves the disc and the interface state alone, unlike
    // DropMinesCommand.
    if (!Able(ui, AB_Mine).empty())
        ui.commandModeTransition(MUI_CM_Mine, false, false);
}

// ---- Modes without targets -----------------------------------------------------------------------

static void ModeKey(MainUIImpl& ui, uint32_t number, int32_t mode)
{
    if (!ui.isCommandEnabled(number))
        return;
    // Only a zero first argument in a fitting state toggles. Everything else goes to Leave, so a
    // nonzero argument ends the mode instead of being ignored.
    if (InSelectionOrNormal(ui) && First(ui) == 0)
        Toggle(ui, mode);
    else
        Leave(ui);
}

void MilitaryCommand(MainUIImpl& ui) { ModeKey(ui, 34, MUI_CM_Military); }
void NotInStrikeGroupCommand(MainUIImpl& ui) { ModeKey(ui, 47, MUI_CM_NotInStrikeGroup); }






// ---- Groups and selections -----------------------------------------------------------------------

void CreateGroupCommand(MainUIImpl& ui)
{
    const int32_t group = First(ui);
    Selection* members = ui.m_selector.getHotKeyGroup(group);
    if (members == nullptr)
        return;
    // Assigning an empty selection is how a group gets deleted; no order or event follows.
    if (ui.m_selector.getSelected().empty()) {
        ui.m_selector.clearHotKeyGroup(group);
        return;
    }
    const Selection ships = ui.selectedControllableShips();
    // Has to be worked out before the group is cleared, as members points at the group itself.
    // Going from A, B to A, B, C counts as grown and publishes 3. Going to A, C, repeating A, B or
    // filling an empty group publishes 2.
    const bool grown = !members->empty() && ships.contains(*members) && ships.count() > members->count();
    ui.m_selector.clearHotKeyGroup(group);
    ui.m_selector.addToHotKeyGroup(group, ships);
    ui.issueHotkeyGroupCommand(ships, group);
    ui.publishHotkeyGroupEvent(group, ships, grown ? 3 : 2);
}


void SetSelectionCommand(MainUIImpl& ui)
{
    if (First(ui) == 0 || ui.m_selectionArgument == nullptr)
        return;
    // getSelected returns a reference, so the assignment replaces the selector's own contents.
    ui.m_selector.getSelected() = *ui.m_selectionArgument;
    ui.selectedControllableShips();
    ui.selectionChanged();
}

void SelectAllVisibleCommand(MainUIImpl& ui)
{
    Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (player == nullptr)
        return;
    Selection& selected = ui.m_selector.getSelected();
    // Cleared only once a player is known, so without one the old selection survives. The result
    // replaces the selection and does not add to it.
    selected.clear();
    for (Ent* ent : player->getAwakeShips()) {
        if (selIsEntSelectable(ent) && !ent->isLocalFlagSet(kLeftOutOfSelectAll))
            selected.push_back(ent);
    }
    ui.selectionChanged();
}

void FocusHomeCommand(MainUIImpl& ui)
{
    Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (player == nullptr)
        return;
    int32_t abilities[2] = {AB_Builder, AB_AcceptDocking};
    Selection builders(1u << SF_Unwatched);
    player->getAwakeShips().getElementsParam(selShipIsCurrentlyAbleExt, abilities, builders);
    if (builders.empty())
        return;
    // Steps through the builders in a circle. With three of them and the camera on the last, i is
    // 2 and (2 + 1) % 3 gives 0, the first again. If the camera follows several objects, or one
    // that is no builder, the first is taken; the empty list was ruled out above, so index 0
    // exists.
    uint32_t next = 0;
    if (ui.m_cameraFocus.count() == 1 && builders.count() >= 2) {
        for (uint32_t i = 0; i < builders.count(); ++i) {
            if (builders[i] == ui.m_cameraFocus[0]) {
                next = (i + 1) % builders.count();
                break;
            }
        }
    }
    ui.focusOnSelection(TargetsOf(builders[next], nullptr));
}

void SensorsManagerToggle(MainUIImpl& ui) { ui.toggleSensorsManager(); }

// Sets the flag from the argument and does not flip it, so repeating the same call changes
// nothing.
void OrderFeedbackCommand(MainUIImpl& ui) { ui.m_persistentOrderFeedback = First(ui) != 0; }

}  // namespace muiCmd
