// What the shared clicks (MainUIImpl_clickDispatch.cpp) ask of this edition: a right click in the
// selection state acts on what is under the cursor with the ships of the first one's squadron; a
// right click on space in the temporary-waypoint state adds a point at the disc's destination to the waypoint
// manager's path, which the disc then shows, its height back at 0.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/WaypointManager.h"

namespace MainUIClickSeams {

inline void RightClickTargets(Selection& targets)
{
    Ent* first = targets.empty() ? nullptr : targets[0];
    const Squadron* squadron =
        first != nullptr && first->getEntType() == EntType::Ship ? static_cast<Ship*>(first)->getSquadron() : nullptr;
    if (squadron == nullptr)
        return;
    for (Ent* ship : squadron->getShipSelection())
        if (!targets.has(ship))
            targets.push_back(ship);
}

inline void TempPathPointInSpace(MainUIImpl& ui)
{
    WaypointManager* waypoints = ui.getWaypointManager();
    if (waypoints == nullptr)
        return;
    const Selection added(1u << SF_Unwatched, waypoints->addPoint(ui.m_movepad.getMoveTo()));
    ui.m_movepad.setSelection(added);
    ui.m_movepad.resetHeight();
}

}  // namespace MainUIClickSeams
