// The handlers of cancel, the temporary path's end, attack, capture, a hot-key group, the three
// modifier keys and zoom: the ones whose rules differ between the editions.
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUICommands_parts.h"

#include "Source/Engine/Squadron.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

namespace muiCmd {

using namespace parts;

namespace {

// The order is a priority: CancelCommand closes the first active screen it finds and stops, so
// each press closes one at most.
const char* const kEscapeScreens[] = {"RightClickMenu",   "RightClickRadialMenu", "ObjectivesList", "DiplomacyScreen",
                                      "EventsScreen",     "NewBuildMenu",         "NewResearchMenu", "NewLaunchMenu",
                                      "BuildQueueMenu",   "UnitCapInfoPopup",     "StrikeGroupsMenu", "TacticsMenu",
                                      "ChatScreen"};

// Whether the ships are the members of one strike group.
bool OneStrikeGroup(const Selection& ships)
{
    // Stays null for an empty selection, which therefore gives false. An object that is no ship,
    // or a ship outside a strike group, also gives false at once.
    const StrikeGroup* group = nullptr;
    for (Ent* ent : ships) {
        const Squadron* squadron = ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent)->getSquadron() : nullptr;
        if (squadron == nullptr || squadron->m_strikeGroup == nullptr)
            return false;
        if (group != nullptr && squadron->m_strikeGroup != group)
            return false;
        group = squadron->m_strikeGroup;
    }
    return group != nullptr;
}

// The escape's skip: a skippable moment not yet skipped is skipped (the screen fades out).
bool SkipRule(MainUIImpl& ui)
{
    // The isSkipping test keeps a repeated press from starting the fade again.
    if (universe == nullptr || !universe->canSkip() || universe->isSkipping())
        return false;
    universe->setSkipping(true);
    ui.fadeOut(1.0f, 0.0f);
    return true;
}

// The modifiers: a zero first argument is the key going down, nonzero the key coming up.
// A modifier's mode is forced, so that the mouse-over evaluation leaves it while the key is held;
// the attack mode a modifier gives is an explicit command (a left click on a target attacks it).
void ModifierMode(MainUIImpl& ui, int32_t mode)
{
    // The flag is set only if the transition was accepted; otherwise a refused attack mode would
    // still count as an explicit command.
    if (ui.commandModeTransition(mode, mode != MUI_CM_Normal, false) && mode == MUI_CM_Attack)
        ui.m_explicitCommand = true;
}

void DiscHeight(MainUIImpl& ui)
{
    // Limited to disc mode 0, the one ShowDisc sets.
    if (!ui.m_movepad.isMode(0))
        return;
    // Key down enters height mode and key up leaves it, unless m_holdsHeightMode keeps it on. The
    // cursor is moved only if the mode was really left.
    if (First(ui) == 0)
        ui.enterMovepadHeightMode();
    else if (!ui.m_holdsHeightMode && ui.leaveMovepadHeightMode())
        ui.placeCursorOnDisc();
}

}  // namespace

void CancelCommand(MainUIImpl& ui)
{
    if (CancelTakenFirst(ui))
        return;
    const int32_t state = ui.getUIState();
    // The range test relies on the disc states having consecutive values; a state inserted between
    // these two would be cancelled like a disc.
    if (state >= MUI_HyperspaceState && state <= MUI_MoveAttackState) {
        DiscAway(ui);
        ui.setUIState(MUI_NormalState);
        if (ui.m_heldLeftIsBandBox)
            ui.setBandBoxing(false);
        ui.m_selector.clearSelecting();
        EndWaypointCommand(ui);
        if (UndoTempWaypointCommand(ui))
            EndTempWaypointCommand(ui, true, false);
    }
    // Read afresh, because the block above may have just returned the interface to normal.
    if (ui.getUIState() != MUI_NormalState)
        return;
    if (SkipRule(ui))
        return;
    // One step per press: a forced mode goes first, then the selection, then a screen. With ships
    // selected and a menu open, the first press clears the selection and the next closes the menu.
    if (ui.getCommandMode() != MUI_CM_Normal && ui.isCommandModeForced()) {
        Leave(ui);
    } else if (!ui.m_selector.getSelected().empty()) {
        ui.m_selector.clearSelected();
        ui.m_selector.clearSelectedUncontrollable();
    } else {
        for (const char* screen : kEscapeScreens) {
            if (ui.isScreenActive(screen)) {
                ui.deactivateScreen(screen);
                break;
            }
        }
    }
    SkipRule(ui);
}

void EndTempWaypointCommand(MainUIImpl& ui, bool finish, bool attackMove)
{
    // Sent before the lists are cleared, since the order reads its points from them. A path
    // without points sends nothing.
    if (ui.m_tempPathExists && !ui.m_tempPath.empty())
        ui.issueMoveWaypointCommand(ui.selectedControllableShips(), ui.m_tempPath, true, attackMove,
                                    ui.m_selector.getFirstMouseOver());
    ui.m_tempPath.clear();
    ui.m_tempPathObjects.clear();
    ui.m_tempPathExists = false;
    DiscAway(ui);
    if (finish || !ui.m_tempPathExists) {
        ui.setUIState(MUI_NormalState);
        Leave(ui);
    }
    ui.m_pathInProgress = false;
}

void ZoomCommand(MainUIImpl& ui) { ui.cameraZoom(); }

void AttackCommand(MainUIImpl& ui)
{
    // Zero only toggles the mode and leaves the target to a later click; nonzero attacks the
    // current target at once.
    if (Second(ui) == 0) {
        Toggle(ui, MUI_CM_Attack);
        return;
    }
    if (Ent* target = LivingTarget(ui)) {
        Leave(ui);
        const Selection ships = Able(ui, AB_Attack);
        // The target goes through the attackable filter, and the order is told whether the
        // attackers form a single strike group.
        ui.issueAttackCommand(ships, TargetsOf(target, selIsEntAttackable), OneStrikeGroup(ships), false);
    } else {
        Enter(ui, MUI_CM_Attack);
    }
}

void CaptureCommand(MainUIImpl& ui)
{
    if (Ent* target = Targeted(ui)) {
        Leave(ui);
        ui.issueCaptureCommand(Able(ui, AB_Capture), TargetsOf(target, selIsEntCapturable));
    } else {
        // Without a target the command falls back to the mode in which one can be picked.
        Enter(ui, MUI_CM_Capture);
    }
}

void ShiftModifierCommand(MainUIImpl& ui)
{
    // Recorded before the state test, so the other modifiers see the right key even if it was
    // pressed where no mode may change.
    ui.setKeyHeld(kShift, First(ui) == 0);
    if (InSelectionOrNormal(ui)) {
        // With force attack enabled and Control held, Shift down gives the force attack mode and
        // Shift up returns to attack. Without that pair, Shift down gives the add mode, and its
        // release gives the eye mode if Alt is held, otherwise normal.
        const bool forceAttack = ui.m_forceAttackEnabled && ui.isKeyHeld(kControl);
        if (First(ui) == 0)
            ModifierMode(ui, forceAttack ? MUI_CM_ForceAttack : MUI_CM_Add);
        else
            ModifierMode(ui, forceAttack ? MUI_CM_Attack : ui.isKeyHeld(kAlt) ? MUI_CM_Eye : MUI_CM_Normal);
    }
    // Outside the state test on purpose of the disc, which is shown in interface states other than
    // normal.
    DiscHeight(ui);
}

void ControlModifierCommand(MainUIImpl& ui)
{
    ui.setKeyHeld(kControl, First(ui) == 0);
    if (InSelectionOrNormal(ui)) {
        const bool forceAttack = ui.m_forceAttackEnabled && ui.isKeyHeld(kShift);
        // The release is handled even with nothing selected, so the mode cannot stick if the
        // selection vanished while Control was held. Pressing needs a selection.
        if (First(ui) != 0)
            ModifierMode(ui, forceAttack ? MUI_CM_Attack : ui.isKeyHeld(kAlt) ? MUI_CM_Eye : MUI_CM_Normal);
        else if (!ui.m_selector.getSelected().empty())
            ModifierMode(ui, forceAttack ? MUI_CM_ForceAttack : MUI_CM_Attack);
    }
    DiscHeight(ui);
}

void FocusModifierCommand(MainUIImpl& ui)
{
    ui.setKeyHeld(kAlt, First(ui) == 0);
    if (!InSelectionOrNormal(ui))
        return;
    // Alt down overrides the other modifiers. Alt up restores what the keys still held stand for:
    // Shift with Control gives force attack where enabled, Shift alone add, Control alone attack,
    // none normal.
    if (First(ui) == 0) {
        ModifierMode(ui, MUI_CM_Eye);
    } else if (ui.isKeyHeld(kShift)) {
        ModifierMode(ui, ui.m_forceAttackEnabled && ui.isKeyHeld(kControl) ? MUI_CM_ForceAttack : MUI_CM_Add);
    } else {
        ModifierMode(ui, ui.isKeyHeld(kControl) ? MUI_CM_Attack : MUI_CM_Normal);
    }
}

void SelectGroupCommand(MainUIImpl& ui)
{
    const int32_t group = First(ui);
    Selection* members = ui.m_selector.getHotKeyGroup(group);
    if (members == nullptr || members->empty())
        return;
    const double now = ui.now();
    // The camera moves only on a quick repeat for the same group while the selection is exactly
    // that group. If Shift added the group to other ships, the contents differ and the repeat
    // selects again.
    if (ui.m_lastGroup == group && now - ui.m_lastGroupTime < kDoublePressSeconds &&
        ui.m_selector.getSelected().equalContents(*members)) {
        ui.focusOnSelection(*members);
    } else {
        // With Shift held the group joins the present selection; otherwise it replaces it.
        if (!ui.isKeyHeld(kShift))
            ui.m_selector.clearSelected();
        ui.m_selector.selectHotKeyGroup(group);
        ui.selectionChanged();
    }
    // Stored after both branches, so a third quick press is measured from the second and focuses
    // again.
    ui.m_lastGroupTime = now;
    ui.m_lastGroup = group;
    ui.publishHotkeyGroupEvent(group, *members, 1);
}

}  // namespace muiCmd
