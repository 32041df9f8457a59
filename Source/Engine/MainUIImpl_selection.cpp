// The interface engine's selection as this edition makes it: what an add does to the local
// player's selection, what a selecting band box does (the look-only list as soon as one ship is not
// ours), and the orders of this edition's own modes (salvage capture, custom commands). The command
// modes' dispatch is MainUIImpl_modeOrders.cpp's. The lists are the selector's; nothing here
// reaches the simulation except through the orders.
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/SelectionPredicates.h"

bool MainUIImpl::issueEditionModeOrder(const Selection& targets)
{
    switch (m_commandMode) {
    case MUI_CM_SalCap:
        IssueSalCapCommand(targets);
        break;
    case MUI_CM_Custom:
        IssueCustomCommand(targets);
        break;
    default:
        return false;
    }
    commandModeTransition(MUI_CM_Normal, false, false);
    return true;
}

void MainUIImpl::addPicked(const Selection& targets)
{
    const Selection& selected = m_selector.getSelected();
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
}

void MainUIImpl::selectPicked(const Selection& targets)
{
    Selection chosen(MainUISel::kSelUnwatched);
    const bool own = gatherPicked(targets, chosen, MainUISel::SelIsLocalPlayers);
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
