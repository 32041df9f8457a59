// The camera command's focus checks in this edition: any focus that holds something is legal; one
// left empty for 10000 seconds of frames goes back to the local player's fleet, unless the camera
// was started from the command line (the focus point "FROM_CMD").
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include <strings.h>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraList.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"

bool isLegalToFocusOn(const Selection& selection) { return !selection.empty(); }

void CameraCommand::ensureValidFocus(float dt)
{
    if (isLegalToFocusOn(m_focus->m_selection)) {
        m_illegalFocusTimer = 10000.0f;
        return;
    }
    m_illegalFocusTimer -= dt;
    if (m_illegalFocusTimer < 0.0f)
        focusOnFleet();
}

bool CameraCommand::focusOnFleet()
{
    if ((m_focus != nullptr && !m_focus->m_params.userControl) || universe == nullptr)
        return false;
    const std::vector<FocusPoint*>& points = universe->getFocusPoints();
    for (const FocusPoint* point : points) {
        if (strcasecmp(point->name.c_str(), "FROM_CMD") == 0)
            return false;
    }
    m_pan = vector3::zero;
    const Player* local = universe->getCurrentPlayer();
    if (local == nullptr)
        return false;
    Selection fleet(CameraCommandParts::kTemporary, local->getAwakeShips());
    if (fleet.empty() || ccFocusCullRadiusMean(fleet, CullRadiusSquared(), nullptr) == 0)
        return false;
    if (m_focus == nullptr) {
        m_focus = m_history->append(fleet);
        return m_focus != nullptr;
    }
    FocalPoint* matching = m_history->appendMatchingCamera(fleet, m_focus->m_params, m_camera.getPosition());
    if (matching == nullptr)
        return false;
    m_focus = matching;
    m_focus->m_params.distance = m_camera.getMaxDistance();
    m_focus->m_params.held = false;
    return true;
}
