// The interface engine's vote for the command mode a click would use, as both editions have it:
// each selected ship votes for its own best mode (each edition's bestCommandModeForShip), and the
// mode order of the selection-priorities file decides, the later mode winning a tie; and whether
// the cursor lies over the waypoint path. Display state of this machine.
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_mouseOverParts.h"
#include "Source/Engine/WaypointManager.h"

namespace {

using MainUIOver::OverShipOf;
using MainUIOver::OverWalkModeOrder;

// Whether the selection holds one of the candidates.
bool VoteOverlaps(const Selection& selected, const Selection& candidates)
{
    for (const Ent* ent : candidates)
        if (selected.has(ent))
            return true;
    return false;
}

}  // namespace

int32_t MainUIImpl::bestCommandMode(const Selection& candidates, float x, float y)
{
    const Selection& selected = m_selector.getSelected();
    if (selected.empty())
        return MUI_CM_Normal;
    std::vector<vector3>* path = nullptr;
    const bool overPath = m_waypointMode && !m_movepad.isOn() && isCursorOverWaypointPath(x, y, &m_pathPoint, &path);
    const bool overlap = VoteOverlaps(selected, candidates);
    int32_t votes[kCommandModes] = {};
    for (Ent* ent : selected) {
        const Ship* ship = OverShipOf(ent);
        if (ship == nullptr)
            continue;
        const int32_t mode = bestCommandModeForShip(ship, candidates, overPath, overlap);
        if (mode >= 0 && mode < kCommandModes)
            ++votes[mode];
    }
    const int32_t first = m_modeOrder.empty() ? MUI_CM_Normal : m_modeOrder.front();
    return OverWalkModeOrder(m_modeOrder, votes, first);
}

bool MainUIImpl::isCursorOverWaypointPath(float x, float y, vector3* point, std::vector<vector3>** path)
{
    if (m_waypointManager == nullptr)
        return false;
    if (g_pCameraCommand == nullptr)
        return false;
    const Camera& camera = g_pCameraCommand->getCamera();
    vector3 ray;
    camera.getMouseRay(x, y, ray);
    vector3 nearest;
    if (!m_waypointManager->isPointNearPath2D(camera.getPosition(), ray, &nearest))
        return false;
    if (point != nullptr)
        *point = nearest;
    m_path = m_waypointManager->getCurrentPath();
    if (path != nullptr)
        *path = &m_path;
    return true;
}
