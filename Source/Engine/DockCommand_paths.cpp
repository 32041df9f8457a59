// The path rules every dock command follows, whichever carrier and squadron it works with: how far
// out the squadron stops approaching, which of a carrier's paths it prefers and when a candidate
// path takes the place of the best one so far.
#include "Source/Engine/DockCommand.h"

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Mathlib/matrix3.h"

float DockCommand::furthestPathReach(const ShipHoldStatic* hold, int32_t family)
{
    float furthest = 0.0f;
    if (hold == nullptr)
        return furthest;
    for (const DockPathStatic* path : hold->m_staticDockPaths) {
        if (path == nullptr || path->getPointCount() == 0 || !path->isAppropriatePath(PathType_Dock, family))
            continue;
        const float reach = (path->getPoint(0)->m_position + path->m_queueOrigin).length();
        if (reach > furthest)
            furthest = reach;
    }
    return furthest;
}

bool DockCommand::prefersPath(int32_t latchOverride, const DockPathStatic& path, const ShipHoldStatic& hold,
                              int32_t family)
{
    if (latchOverride == 1)
        return !path.m_latch;
    if (latchOverride == 2)
        return path.m_latch;
    bool inside = false;
    for (int32_t stay : hold.m_stayDockedFamilies)
        inside = inside || stay == family;
    return inside ? !path.m_latch : path.m_latch;
}

bool DockCommand::beatsBestPath(bool haveBest, float cost, float bestCost, bool preferred, bool bestPreferred)
{
    if (!haveBest)
        return true;
    return cost < bestCost ? (!bestPreferred || preferred) : (!bestPreferred && preferred);
}

void DockCommand::queuePlace(const DockPathStatic& path, const vector3& offset, vector3& position, vector3& heading,
                             vector3& up)
{
    if (path.getPointCount() == 0) {
        position = heading = up = vector3::zero;
        return;
    }
    matrix3 frame;
    physCreateCoordSysFromHeadingAndUp(frame, path.m_queueDirection, path.m_queueUp);
    position = path.getPoint(0)->m_position + path.m_queueOrigin + offset.x * frame.GetRow(0) +
               offset.y * frame.GetRow(1) + offset.z * frame.GetRow(2);
    heading = path.m_queueDirection;
    up = path.m_queueUp;
}
