// What the shared clicks (MainUIImpl_clickDispatch.cpp) ask of this edition: a right click in the
// selection state acts on what is under the cursor as it is; a right click on space in the
// temporary-waypoint state adds a point to the interface's own path, or ends the path
// as an attack move when it comes back near its first point.
#pragma once

#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"

namespace MainUIClickSeams {

inline void RightClickTargets(Selection&) {}

inline void TempPathPointInSpace(MainUIImpl& ui)
{
    const vector3 point = ui.m_movepad.getMoveTo();
    if (ui.m_tempPath.size() > 1 && (point - ui.m_tempPath.front()).lengthSquared() < 250000.0f) {
        muiCmd::EndTempWaypointCommand(ui, true, true);
        return;
    }
    ui.m_tempPath.push_back(point);
    ui.m_tempPathObjects.push_back(nullptr);
    ui.m_movepad.resetHeight();
}

}  // namespace MainUIClickSeams
