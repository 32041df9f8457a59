// What a completed click or band box does, by the interface's command mode: the orders both
// editions give (each on the picked objects or by the selected ships, then back to the normal
// mode), an add, a look through the camera, an order of the edition's own, or a selection. What
// an add or a selection does to the lists, and the edition's own orders, are its
// MainUIImpl_selection.cpp's.
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"

void MainUIImpl::selectionProcess(const Selection& given, bool select)
{
    if (given.empty())
        return;
    // The lists the orders read change as they go: work on a copy.
    const Selection picked(MainUISel::kSelUnwatched, given);
    if (issueModeOrder(picked) || issueEditionModeOrder(picked))
        return;
    switch (m_commandMode) {
    case MUI_CM_Add:
        addPicked(picked);
        return;
    case MUI_CM_Eye:
        MainUISel::SelFocusOn(picked);
        return;
    default:
        // Every other mode, and a mode outside the known ones, selects.
        break;
    }
    if (select)
        selectPicked(picked);
}

bool MainUIImpl::issueModeOrder(const Selection& targets)
{
    const Selection& selected = m_selector.getSelected();
    switch (m_commandMode) {
    case MUI_CM_Attack:
        IssueAttackCommand(targets);
        break;
    case MUI_CM_ForceAttack:
        IssueForceAttackCommand(targets);
        break;
    case MUI_CM_Guard:
        IssueGuardCommand(targets);
        break;
    case MUI_CM_Harvest: {
        bool harvesterGiven = false;
        for (Ent* ent : targets)
            if (Ship* ship = MainUISel::SelAsShip(ent); ship != nullptr && ship->isCurrentlyAble(AB_Harvest))
                harvesterGiven = true;
        if (harvesterGiven) {
            issueHarvestCommand(targets);
        } else {
            Selection resources(MainUISel::kSelUnwatched);
            targets.getElements(selIsEntHarvestable, resources);
            issueHarvestCommand(selected, resources);
        }
        break;
    }
    case MUI_CM_Dock:
        IssueDockCommand(targets);
        break;
    case MUI_CM_Repair:
        IssueRepairCommand(targets);
        break;
    case MUI_CM_Cloak:
        issueCloakCommand(selected);
        break;
    case MUI_CM_Capture:
        IssueCaptureCommand(targets);
        break;
    case MUI_CM_ShipRelativeMove:
        issueRelativeMoveCommand(selected, targets[0]->getEntID());
        break;
    case MUI_CM_FormGate: {
        Selection gates(MainUISel::kSelUnwatched);
        targets.getElements(selIsEntSingleHyperspaceGate, gates);
        if (!gates.empty())
            issueFormHyperspaceGateCommand(selected, gates);
        break;
    }
    case MUI_CM_HyperspaceViaGate:
        IssueHyperspaceCommand(targets);
        break;
    case MUI_CM_SpecialAttack:
        IssueSpecialAttackCommand(targets);
        break;
    case MUI_CM_SetRallyObject:
        setRallyPoint(selected, targets[0]->getEntID());
        break;
    case MUI_CM_DefenseField:
        issueDefenseFieldCommand(selected);
        break;
    case MUI_CM_Salvage: {
        Selection salvageable(MainUISel::kSelUnwatched);
        targets.getElements(selIsEntSalvageable, salvageable);
        if (!salvageable.empty())
            if (Ship* ship = MainUISel::SelAsShip(salvageable[0]))
                issueSalvageCommand(selected, ship);
        break;
    }
    default:
        return false;
    }
    commandModeTransition(MUI_CM_Normal, false, false);
    return true;
}
