// The interface engine's selection: what a completed click or band box does to the local player's
// selection, and which targeted order it gives when a command mode is active; what the selected
// ships can do (the nine ability bits the mouse handling chooses command modes by). The lists are
// the selector's; nothing here reaches the simulation except through the issue operations.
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
    const Selection& selected = m_selector.getSelected();
    auto normal = [this] { commandModeTransition(MUI_CM_Normal, false, false); };
    switch (m_commandMode) {
    case MUI_CM_Attack:
        IssueAttackCommand(picked);
        normal();
        return;
    case MUI_CM_ForceAttack:
        IssueForceAttackCommand(picked);
        normal();
        return;
    case MUI_CM_Add: {
        m_selector.clearSelectedUncontrollable();
        Selection own(MainUISel::kSelUnwatched);
        picked.getElements(selIsEntCurrentPlayers, own);
        if (picked.areAllElements(selIsEntAWaypoint)) {
            // Waypoints only ever join or replace the selection.
            if (selected.areAllElements(selIsEntAWaypoint))
                m_selector.addToSelected(own, false);
            else
                m_selector.moveToSelected(own, nullptr);
        } else {
            if (!own.empty() && selected.contains(own)) {
                m_selector.removeFromSelected(own);
            } else {
                m_selector.addToSelected(own, false);
                selectedControllableShips();
            }
            Selection waypoints(MainUISel::kSelUnwatched);
            selected.getElements(selIsEntAWaypoint, waypoints);
            m_selector.removeFromSelected(waypoints);
        }
        selectionChanged();
        return;
    }
    case MUI_CM_Eye:
        MainUISel::SelFocusOn(picked);
        return;
    case MUI_CM_Guard:
        IssueGuardCommand(picked);
        normal();
        return;
    case MUI_CM_Harvest: {
        bool harvesterPicked = false;
        for (Ent* ent : picked)
            if (Ship* ship = MainUISel::SelAsShip(ent); ship != nullptr && ship->isCurrentlyAble(AB_Harvest))
                harvesterPicked = true;
        if (harvesterPicked) {
            issueHarvestCommand(picked);
        } else {
            Selection resources(MainUISel::kSelUnwatched);
            picked.getElements(selIsEntHarvestable, resources);
            issueHarvestCommand(selected, resources);
        }
        normal();
        return;
    }
    case MUI_CM_Dock:
        IssueDockCommand(picked);
        normal();
        return;
    case MUI_CM_Repair:
        IssueRepairCommand(picked);
        normal();
        return;
    case MUI_CM_Cloak:
        issueCloakCommand(selected);
        normal();
        return;
    case MUI_CM_Capture:
        IssueCaptureCommand(picked);
        normal();
        return;
    case MUI_CM_ShipRelativeMove:
        issueRelativeMoveCommand(selected, picked[0]->getEntID());
        normal();
        return;
    case MUI_CM_FormGate: {
        Selection gates(MainUISel::kSelUnwatched);
        picked.getElements(selIsEntSingleHyperspaceGate, gates);
        if (!gates.empty())
            issueFormHyperspaceGateCommand(selected, gates);
        normal();
        return;
    }
    case MUI_CM_HyperspaceViaGate:
        IssueHyperspaceCommand(picked);
        normal();
        return;
    case MUI_CM_SpecialAttack:
        IssueSpecialAttackCommand(picked);
        normal();
        return;
    case MUI_CM_SetRallyObject:
        setRallyPoint(selected, picked[0]->getEntID());
        normal();
        return;
    case MUI_CM_DefenseField:
        issueDefenseFieldCommand(selected);
        normal();
        return;
    case MUI_CM_Salvage: {
        Selection salvageable(MainUISel::kSelUnwatched);
        picked.getElements(selIsEntSalvageable, salvageable);
        if (!salvageable.empty())
            if (Ship* ship = MainUISel::SelAsShip(salvageable[0]))
                issueSalvageCommand(selected, ship);
        normal();
        return;
    }
    default:
        // Every other mode, and a mode this edition does not know, selects.
        break;
    }
    if (!select)
        return;
    Selection chosen(MainUISel::kSelUnwatched);
    bool allOwn = true;
    for (Ent* ent : picked) {
        switch (ent->getEntType()) {
        case EntType::Waypoint:
            if (m_waypointMode && selIsEntSelectable(ent))
                chosen.push_back(ent);
            break;
        case EntType::SubSystem:
            if (selIsEntSelectable(ent))
                chosen.push_back(ent);
            break;
        case EntType::Ship:
            appendShipGroup(ent, chosen);
            allOwn = allOwn && selIsEntCurrentPlayers(ent);
            break;
        default:
            break;
        }
    }
    if (!allOwn) {
        m_selector.moveToSelectedUncontrollable(chosen);
        selectionChanged();
        return;
    }
    m_selector.moveToSelected(chosen, nullptr);
    if (chosen.areAnyElements(selIsEntControllableShip))
        selectedControllableShips();
    selectionChanged();
}

void MainUIImpl::selectionChanged()
{
    m_abilityBits = 0;
    m_abilitiesStale = false;
    static const struct {
        int32_t ability;
        uint32_t bit;
    } kAbilities[] = {{AB_Attack, AbAttack},
                      {AB_Guard, AbGuard},
                      {AB_Repair, AbRepair},
                      {AB_Harvest, AbHarvest},
                      {AB_HyperspaceViaGate, AbHyperspaceViaGate},
                      {AB_FormHyperspaceGate, AbFormGate},
                      {AB_Salvage, AbSalvage}};
    const Selection& selected = m_selector.getSelected();
    bool everyCanCapture = true;
    for (Ent* ent : selected) {
        const Ship* ship = MainUISel::SelAsShip(ent);
        if (ship == nullptr)
            continue;
        for (const auto& entry : kAbilities)
            if (ship->isCurrentlyAble(entry.ability))
                m_abilityBits |= entry.bit;
        if (selShipCanDock(ship))
            m_abilityBits |= AbDock;
        everyCanCapture = everyCanCapture && ship->isCurrentlyAble(AB_Capture);
    }
    // A selection without ships has no ship unable to capture.
    if (!selected.empty() && everyCanCapture)
        m_abilityBits |= AbCapture;
}
