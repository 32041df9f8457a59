/*
 * Supplies the lens-flare manager with the game camera's views and with a test for ships and
 * asteroids that hide a flare. gameRenderFlareServicesInstall hands over two file-level objects by
 * address, to be called through their interfaces. viewCount copies the camera's sub-view records
 * into a cache that view reads, so the count has to be asked for before the views of a frame.
 * CheckOcclusion walks the viewer's render lists and lets Occludes narrow each object down from
 * sphere to box to meshes.
 */
#include "Source/Engine/Graphics/GameRenderModules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include <string>
#include "Source/Render/Objects/LensFlare.h"

namespace {

// The lens flares' views: the game camera's records of this frame (Camera::updateSubviews).
class CameraFlareViews : public LensFlareManager::ViewSource {
public:
    // Refills the cache as a side effect, which is why m_views is mutable in a const method.
    // Entries at or beyond the returned count keep whatever they held before.
    int viewCount() const override
    {
        // globalIndex serves as the number of records and is capped at the array size; zero or a
        // negative number runs no loop and gives 0.
        const int count = std::min(Camera::m_primaryCam.globalIndex, Camera::kMaxSubviews);
        for (int i = 0; i < count; ++i) {
            const CameraInfo& R = Camera::m_subviewInfos[i];
            LensFlareManager::View& v = m_views[static_cast<size_t>(i)];
            v.view = R.view;
            v.projection = R.projection;
            v.rotation = R.backView;
            v.rotationProjection = R.backProjection;
            v.forward = R.direction;
            v.output = R.output;
            // The viewport is packed as (x0, x1, y0, y1), not corner by corner: (0, 0.5, 0, 1)
            // spans x from 0 to 0.5 and y from 0 to 1.
            v.x0 = R.viewport.x;
            v.x1 = R.viewport.y;
            v.y0 = R.viewport.z;
            v.y1 = R.viewport.w;
        }
        return count > 0 ? count : 0;
    }
    const LensFlareManager::View& view(int index) const override { return m_views[static_cast<size_t>(index)]; }
    int nearView(const vector3& position) const override { return Camera::calcNearView(position); }
    vector3 viewRay(float x, float y) const override { return Camera::calcViewRay(x, y); }
    vector3 eye() const override { return Camera::m_primaryCam.eye; }
    float nearClip() const override { return Camera::m_primaryCam.nearClip; }
    float farClip() const override { return Camera::m_primaryCam.farClip; }
    // A negative current output is given as 0, so the caller gets a number it can use as an index.
    int currentOutput() const override { return Camera::m_outputCur >= 0 ? Camera::m_outputCur : 0; }
    vector4 outputViewport(int output) const override
    {
        // An output out of range gets the full span 0 to 1 on both axes, in the same x0, x1, y0,
        // y1 packing.
        return output >= 0 && output < Camera::kMaxOutputs ? Camera::m_outputInfos[output].viewport
                                                           : vector4(0.0f, 1.0f, 0.0f, 1.0f);
    }

private:
    mutable std::array<LensFlareManager::View, Camera::kMaxSubviews> m_views;
};

LensFlareCollision gFlareCollision;
CameraFlareViews gFlareViews;

}  // namespace

void gameRenderFlareServicesInstall()
{
    // Without a flare manager nothing is installed and nothing is remembered, so the manager must
    // exist before this call.
    if (LensFlareManager* flares = LensFlareManager::Instance()) {
        flares->SetCollisionInterface(&gFlareCollision);
        flares->SetViewSource(&gFlareViews);
    }
}


// ---- The lens flares' occlusion test -------------------------------------------------------------

bool LensFlareCollision::Occludes(const Ent* ent, bool turn, const vector3& origin, const vector3& direction,
                                  float length)
{
    // An object without a mesh, or one whose last rendered frame is not the current one, cannot
    // hide a flare.
    const EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
    if (mesh == nullptr || ent->getLastRenderedFrame() != gameRenderGetCounter())
        return false;
    // The sphere of the first selection target.
    if (const SelTarg* target = ent->getSelTarg(0)) {
        // t is the distance along the segment to the point nearest the centre, which needs a
        // direction of unit length. With length 10, a centre 12 ahead and 3 aside gives t = 10 and
        // a squared gap of 4 + 9 = 13: a radius of 3 (9) rejects the object, one of 4 (16) passes
        // it on. An object without a target skips this step and goes on to the box.
        const float t = std::clamp(dot(target->m_centre - origin, direction), 0.0f, length);
        const vector3 gap = target->m_centre - (origin + direction * t);
        if (dot(gap, gap) > target->m_worldSize * target->m_worldSize)
            return false;
    }
    // The segment in the model's space: moved, scaled and (ships) turned.
    const float scale = 1.0f + ent->getCurrentDscl();
    const vector3 position = ent->getPosition();
    // Dividing the segment by the scale replaces enlarging the model: a getCurrentDscl of 0.5
    // gives a scale of 1.5, and a point 30 away from the object comes to lie 20 from the origin.
    const vector3 a = (origin - position) * (1.0f / scale);
    const vector3 b = (origin + direction * length - position) * (1.0f / scale);
    const matrix3 orientation = ent->getCoordSys();
    auto turned = [&](const vector3& v) {
        return turn ? vector3(dot(orientation.GetRow(0), v), dot(orientation.GetRow(1), v), dot(orientation.GetRow(2), v))
                    : v;
    };
    const vector3 ta = turned(a), tb = turned(b);
    const EntStatic* stat = ent->getStatic();
    if (stat == nullptr || stat->model == nullptr)
        return false;
    // The box is a cheap rejection before the meshes are walked. A segment takes its start and its
    // extent, hence tb - ta and not tb.
    if (!Collision::Intersect(stat->model->GetLocalOBB(), Collision::Segment(ta, tb - ta)))
        return false;
    // The meshes get the unturned a and b, because DetectCollision receives the orientation
    // itself; ta and tb would bring the rotation in twice. The position is zero since the points
    // are already relative to the object. The hit point is not used.
    const HierarchyDynamic* hierarchy = mesh->getHierarchy();
    vector3 hit;
    return hierarchy != nullptr &&
           hierarchy->DetectCollision(orientation, vector3(0.0f, 0.0f, 0.0f), Collision::Segment(a, b - a), hit);
}

bool LensFlareCollision::CheckOcclusion(const vector3& origin, const vector3& direction, float length) const
{
    // Without a viewer there are no render lists to search, so nothing counts as hidden.
    if (g_pViewer == nullptr)
        return false;
    // Only a yes or no is needed, so the first object that blocks the segment ends the search, and
    // asteroids are tried only when no ship does.
    for (const auto& [type, turn] : {std::pair<EntType, bool>{EntType::Ship, true}, {EntType::Asteroid, false}}) {
        Selection& list = g_pViewer->getRenderListType(type);
        for (size_t i = 0; i < list.size(); ++i)
            if (Occludes(list[i], turn, origin, direction, length))
                return true;
    }
    return false;
}
