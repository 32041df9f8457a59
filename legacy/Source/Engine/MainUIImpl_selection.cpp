// The interface engine's selection as this edition makes it: what an add does to the local
// player's selection (waypoints only ever join or replace it), what a selecting pick does (the
// look-only list as soon as one ship is another player's), and no orders of modes of its own. The
// command modes' dispatch is MainUIImpl_modeOrders.cpp's. The lists are the selector's; nothing
// here reaches the simulation except through the orders.
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/SelectionPredicates.h"

bool MainUIImpl::issueEditionModeOrder(const Selection&) { return false; }

void MainUIImpl::addPicked(const Selection& picked)
{
    const Selection& selected = m_selector.getSelected();
    m_selector.clearSelectedUncontrollable();
    Selection own(MainUISel::kSelUnwatched);
    picked.getElements(selIsEntCurrentPlayers, own);
    if (picked.areAllElements(selIsEntAWaypoint)) {
        if (selected.areAllElements(selIsEntAWaypoint))
            m_selector.addToSelected(own, false);
        else
            m_selector.moveToSelected(own, nullptr);
        selectionChanged();
        return;
    }
    if (own.empty() || !selected.contains(own)) {
        m_selector.addToSelected(own, false);
        selectedControllableShips();
    } else {
        m_selector.removeFromSelected(own);
    }
    // Ships picked: no waypoint stays selected.
    Selection waypoints(MainUISel::kSelUnwatched);
    selected.getElements(selIsEntAWaypoint, waypoints);
    m_selector.removeFromSelected(waypoints);
    selectionChanged();
}

void MainUIImpl::selectPicked(const Selection& picked)
{
    Selection chosen(MainUISel::kSelUnwatched);
    if (!gatherPicked(picked, chosen, selIsEntCurrentPlayers)) {
        m_selector.moveToSelectedUncontrollable(chosen);
    } else {
        m_selector.moveToSelected(chosen, nullptr);
        if (chosen.areAnyElements(selIsEntControllableShip))
            selectedControllableShips();
    }
    selectionChanged();
}
