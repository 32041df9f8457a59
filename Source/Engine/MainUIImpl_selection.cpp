// The interface engine's selection: what a completed click or band box does to the local player's
// selection, and which targeted order it gives when a command mode is active; what the selected
// ships can do. A clicked ship's group and the selection's announcements are in
// MainUIImpl_shipGroup.cpp. The lists are the selector's;
// nothing here reaches the simulation except through the issue operations.
#include <algorithm>
#include <cmath>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Platform/CoreInput.h"


namespace {

const Ship* ShipBehind(const Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    if (ent->getEntType() == EntType::Ship)
        return static_cast<const Ship*>(ent);
    if (ent->getEntType() == EntType::SubSystem) {
        const HardPoint* point = static_cast<const SubSystem*>(ent)->getHardPoint();
        return point != nullptr ? point->getShip() : nullptr;
    }
    return nullptr;
}

}  // namespace

void MainUIImpl::selectionProcess(const Selection& given, bool bandBox)
{
    if (given.empty())
        return;
    // The lists the orders read change as they go: work on a copy.
    const Selection targets(MainUISel::kSelUnwatched, given);
    const Selection& selected = m_selector.getSelected();
    auto normal = [this] { commandModeTransition(MUI_CM_Normal, false, false); };
    switch (m_commandMode) {
    case MUI_CM_Attack:
        IssueAttackCommand(targets);
        normal();
        return;
    case MUI_CM_ForceAttack:
        IssueForceAttackCommand(targets);
        normal();
        return;
    case MUI_CM_Add: {
        m_selector.clearSelectedUncontrollable();
        Selection own(MainUISel::kSelUnwatched);
        targets.getElements(MainUISel::SelIsLocalPlayers, own);
        if (targets.areAllElements(selIsEntAWaypoint)) {
            Selection waypoints(MainUISel::kSelUnwatched);
            targets.getElements(selIsEntAWaypoint, waypoints);
            if (selected.areAllElements(selIsEntAWaypoint))
                m_selector.addToSelected(waypoints, true);
            else
                m_selector.moveToSelected(waypoints, waypoints.empty() ? nullptr : waypoints[0]);
        } else {
            if (!own.empty() && selected.contains(own)) {
                Selection drop(MainUISel::kSelUnwatched, own);
                m_selector.removeFromSelected(drop);
            } else {
                m_selector.addToSelected(own, true);
                publishShipsSelected();
            }
            Selection waypoints(MainUISel::kSelUnwatched);
            selected.getElements(selIsEntAWaypoint, waypoints);
            for (Ent* waypoint : waypoints)
                m_selector.removeFromSelected(waypoint);
        }
        selectionChanged();
        return;
    }
    case MUI_CM_Eye:
        MainUISel::SelFocusOn(targets);
        return;
    case MUI_CM_Guard:
        IssueGuardCommand(targets);
        normal();
        return;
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
        normal();
        return;
    }
    case MUI_CM_Dock:
        IssueDockCommand(targets);
        normal();
        return;
    case MUI_CM_Repair:
        IssueRepairCommand(targets);
        normal();
        return;
    case MUI_CM_Cloak:
        issueCloakCommand(selected);
        normal();
        return;
    case MUI_CM_Capture:
        IssueCaptureCommand(targets);
        normal();
        return;
    case MUI_CM_ShipRelativeMove:
        issueRelativeMoveCommand(selected, targets[0]->getEntID());
        normal();
        return;
    case MUI_CM_FormGate: {
        Selection gates(MainUISel::kSelUnwatched);
        targets.getElements(selIsEntSingleHyperspaceGate, gates);
        if (!gates.empty())
            issueFormHyperspaceGateCommand(selected, gates);
        normal();
        return;
    }
    case MUI_CM_HyperspaceViaGate:
        IssueHyperspaceCommand(targets);
        normal();
        return;
    case MUI_CM_SpecialAttack:
        IssueSpecialAttackCommand(targets);
        normal();
        return;
    case MUI_CM_SetRallyObject:
        setRallyPoint(selected, targets[0]->getEntID());
        normal();
        return;
    case MUI_CM_DefenseField:
        issueDefenseFieldCommand(selected);
        normal();
        return;
    case MUI_CM_Salvage: {
        Selection salvageable(MainUISel::kSelUnwatched);
        targets.getElements(selIsEntSalvageable, salvageable);
        if (!salvageable.empty())
            if (Ship* ship = MainUISel::SelAsShip(salvageable[0]))
                issueSalvageCommand(selected, ship);
        normal();
        return;
    }
    case MUI_CM_SalCap:
        IssueSalCapCommand(targets);
        normal();
        return;
    case MUI_CM_Custom:
        IssueCustomCommand(targets);
        normal();
        return;
    default:
        break;
    }
    if (!bandBox)
        return;
    // The box selects: the objects' groups, the look-only list as soon as one ship is not ours.
    const bool waypointsVisible = m_waypointMode;
    Selection chosen(MainUISel::kSelUnwatched);
    bool own = true;
    for (Ent* ent : targets) {
        switch (ent->getEntType()) {
        case EntType::Waypoint:
            if (waypointsVisible && selIsEntSelectable(ent))
                chosen.push_back(ent);
            break;
        case EntType::SubSystem:
            if (selIsEntSelectable(ent))
                chosen.push_back(ent);
            break;
        case EntType::Ship:
            appendShipGroup(ent, chosen);
            own = own && MainUISel::SelIsLocalPlayers(ent);
            break;
        default:
            break;
        }
    }
    if (!own) {
        m_selector.moveToSelectedUncontrollable(chosen);
    } else {
        m_selector.clearSelectedUncontrollable();
        m_selector.moveToSelected(chosen, chosen.empty() ? nullptr : chosen[0]);
        if (chosen.areAnyElements(selIsEntControllableShip))
            publishShipsSelected();
    }
    selectionChanged();
}

void MainUIImpl::selectionChanged()
{
    m_abilityBits = 0;
    m_abilitiesStale = false;
    static const struct {
        int32_t ability;
        uint32_t bit;
    } kAbilities[] = {{AB_Attack, AbAttack},   {AB_Guard, AbGuard},
                      {AB_Repair, AbRepair},   {AB_Harvest, AbHarvest},
                      {AB_HyperspaceViaGate, AbHyperspaceViaGate}, {AB_FormHyperspaceGate, AbFormGate},
                      {AB_Salvage, AbSalvage}, {AB_SalCap, AbSalCap},
                      {AB_Custom, AbCustom}};
    const Selection& selected = m_selector.getSelected();
    bool anyShip = false, everyCanCapture = true;
    for (uint32_t i = 0; i < selected.size(); ++i) {
        const Ship* ship = ShipBehind(selected[i]);
        if (ship == nullptr)
            continue;
        anyShip = true;
        for (const auto& entry : kAbilities)
            if (ship->isCurrentlyAble(entry.ability))
                m_abilityBits |= entry.bit;
        if (selShipCanDock(ship))
            m_abilityBits |= AbDock;
        everyCanCapture = everyCanCapture && ship->isCurrentlyAble(AB_Capture);
    }
    if (anyShip && everyCanCapture)
        m_abilityBits |= AbCapture;
}
