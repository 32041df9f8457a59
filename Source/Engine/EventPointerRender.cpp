// The event pointers' brackets, drawn from the main screen's 2D drawing: the view's part of the
// event pointers (placed through the view's camera and picking targets, drawn with the menus'
// bracket drawing, which the session installs). A pointer whose object has gone is dropped here.
// Game thread, display only.
#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Volume.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/vector2.h"

void EventPointerManager::Render()
{
    for (auto it = m_eventmap.begin(); it != m_eventmap.end();) {
        const Ent* ent = EntID(it->first).getEntPtr();
        if (ent == nullptr) {
            it = m_eventmap.erase(it);
            continue;
        }
        const vector3& centre = ent->getInterpolatedGeometricCenter();
        if (!Camera::m_primaryCam.frustum.insideFrustum(centre)) {
            ++it;
            continue;
        }
        float size = it->second.size;
        if (size == 0.0f) {
            size = ent->getBoundingSphere().Radius;
            if (const Sphere* sphere = ent->getEntType() == EntType::Volume ? dynamic_cast<const Sphere*>(ent) : nullptr)
                size = sphere->m_radius;
        }
        SelTarg bracket;
        bracket.compute(centre, size, ent->getCoordSys(), 0, 1.0f);
        if (bracket.m_screenSize < 0.04f)
            bracket.m_screenSize = 0.04f;
        if (SensorsManager::isEnabled() && g_pCameraCommand != nullptr) {
            const float d = g_pCameraCommand->getDistance();
            const float low = g_pCameraCommand->getMinDistance();
            const float high = g_pCameraCommand->getMaxDistance();
            if (high != low)
                bracket.m_screenSize += 0.031f * fmSin(-1.5707964f * (d - low) / (high - low));
        }
        if (const auto drawToTarget = SimHooks::session().drawToTarget)
            drawToTarget(vector2(180.0f, 0.0f), bracket, 1.0f, it->second.colour, 1.0f, true);
        ++it;
    }
}
