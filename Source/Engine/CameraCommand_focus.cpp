// The camera command's focus checks in this edition: a focus is legal while the local player owns
// or sees one of its objects; an illegal or stuck one refocuses on the fleet, unless the start
// camera came from the command line.
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include <cstdio>
#include <strings.h>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraList.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"

using CameraCommandParts::kTemporary;

// Runs two countdowns against the current focus and, when one falls below zero, tries to replace
// it with a history entry for the local player's awake ships. The legality test decides whether
// the countdowns refill or drain; one qualifying member is enough, and an empty selection never
// qualifies. m_focus links the steps: a legal new focus refills both countdowns on the next check.
bool isLegalToFocusOn(const Selection& selection)
{
    if (selection.empty())
        return false;
    for (const Ent* ent : selection) {
        if (selIsEntCurrentPlayers(ent) || ent->isInRenderList())
            return true;
    }
    return false;
}

bool CameraCommand::focusOnFleet()
{
    if (m_focus != nullptr && !m_focus->m_params.userControl)
        return false;
    if (CFG_NoFleetFocus < 0)
        CFG_NoFleetFocus = CmdLine::Exist("forceFleetFocus") ? 1 : 0;
    if (CFG_NoFleetFocus == 1) {
        char text[128];
        vector3 target, eye;
        // All three numbers must parse, as in "100,0,-50"; a bad target or eye leaves the focus as
        // it was.
        if (!CmdLine::Get("Camera_Target", text, sizeof(text)) ||
            std::sscanf(text, "%f,%f,%f", &target.x, &target.y, &target.z) != 3)
            return false;
        if (CmdLine::Get("Camera_Eye", text, sizeof(text)) &&
            std::sscanf(text, "%f,%f,%f", &eye.x, &eye.y, &eye.z) == 3)
            focusOnPointGivenEye(target, eye, false, true);
        return false;
    }
    if (universe == nullptr)
        return false;
    for (const FocusPoint* point : universe->getFocusPoints()) {
        if (strcasecmp(point->name.c_str(), "FROM_CMD") == 0)
            return false;
    }
    // Comes before the ship checks, so pending pan is dropped even when they end the call without
    // a new focus.
    m_pan = vector3::zero;
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    const Player* player = universe->getPlayer(local);
    if (player == nullptr || player->getAwakeShips().empty())
        return false;
    // A local selection, because the cull below removes members from it.
    Selection fleet(kTemporary, player->getAwakeShips());
    if (ccFocusCullRadiusMean(fleet, CullRadiusSquared(), nullptr) == 0)
        return false;
    if (m_focus != nullptr) {
        FocalPoint* point = m_history->appendMatchingCamera(fleet, m_focus->m_params, m_camera.getPosition());
        if (point == nullptr)
            return false;
        m_focus = point;
        // Set after the append, so the maximum replaces any distance the entry took from the old
        // camera.
        m_focus->m_params.distance = m_camera.getMaxDistance();
        m_focus->m_params.held = false;
    } else {
        m_focus = m_history->append(fleet);
    }
    return true;
}

// Needs a non-null m_focus. A refocus that fails leaves the expired countdown below zero, so the
// next call with an illegal focus tries again.
void CameraCommand::ensureValidFocus(float dt)
{
    if (isLegalToFocusOn(m_focus->m_selection)) {
        m_illegalFocusTimer = 10000.0f;
        m_stuckSelectionTimer = 5.0f;
        return;
    }
    if (m_collapseOnTimeout)
        m_illegalFocusTimer -= dt;
    else
        m_illegalFocusTimer = 10000.0f;
    // At dt 0.5, ten calls bring 5 to 0 and the eleventh to -0.5, which refocuses. An empty
    // selection waits for the 10000 countdown instead.
    if (!m_focus->m_selection.empty())
        m_stuckSelectionTimer -= dt;
    else
        m_stuckSelectionTimer = 5.0f;
    if (m_illegalFocusTimer < 0.0f || m_stuckSelectionTimer < 0.0f)
        focusOnFleet();
}
