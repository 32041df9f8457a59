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
#include "Source/Render/Objects/LensFlare.h"

namespace {

// The collision proxies' type bits of objects (1, 4 and 8).
constexpr unsigned kFlareBlockerMask = 13;

// The lens flares' collision service: whether a segment meets the oriented box of any object of
// the universe. It only reads the universe (its collision span and the objects' places).
class WorldSegmentTest : public LensFlareManager::CollisionInterface {
public:
    bool segmentBlocked(const vector3& start, const vector3& direction, float length) override
    {
        if (universe == nullptr || universe->getCollisionSpan() == nullptr || !(length > 0.0f))
            return false;
        const Collision::Segment segment(start, direction * length);
        m_found.clear();
        universe->getCollisionSpan()->Query(segment, kFlareBlockerMask, m_found);
        for (void* user : m_found) {
            const Ent* ent = static_cast<const Ent*>(user);
            const EntStatic* stat = ent != nullptr ? ent->getStatic() : nullptr;
            if (stat == nullptr || stat->model == nullptr)
                continue;
            const Collision::OBB local = stat->model->GetLocalOBB();
            const matrix3 axes = ent->getCoordSys();
            Collision::OBB box;
            box.Center = local.Center * axes + ent->getPosition();
            box.Axes = axes;
            box.Extents = local.Extents;
            if (Collision::Intersect(box, segment))
                return true;
        }
        return false;
    }

private:
    std::vector<void*> m_found;
};

// The lens flares' views: the game camera's records of this frame (Camera::updateSubviews).
class CameraFlareViews : public LensFlareManager::ViewSource {
public:
    int viewCount() const override
    {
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
    int currentOutput() const override { return Camera::m_outputCur >= 0 ? Camera::m_outputCur : 0; }
    vector4 outputViewport(int output) const override
    {
        return output >= 0 && output < Camera::kMaxOutputs ? Camera::m_outputInfos[output].viewport
                                                           : vector4(0.0f, 1.0f, 0.0f, 1.0f);
    }

private:
    mutable std::array<LensFlareManager::View, Camera::kMaxSubviews> m_views;
};

WorldSegmentTest gFlareCollision;
CameraFlareViews gFlareViews;

}  // namespace

void gameRenderFlareServicesInstall()
{
    if (LensFlareManager* flares = LensFlareManager::Instance()) {
        flares->SetCollisionInterface(&gFlareCollision);
        flares->SetViewSource(&gFlareViews);
    }
}

// stand-in: qv_gamerender
bool smStartup() { return StandIn::succeeds("smStartup"); }
// stand-in: qv_gamerender
bool smShutdown() { return StandIn::succeeds("smShutdown"); }
// stand-in: qv_gamerender
bool sensorsBlobsStartup() { return StandIn::succeeds("sensorsBlobsStartup"); }
// stand-in: qv_gamerender
bool sensorsBlobsShutdown() { return StandIn::succeeds("sensorsBlobsShutdown"); }

bool BgLightAnim::Startup() { return StandIn::succeeds("BgLightAnim::Startup"); }
bool BgLightAnim::Shutdown() { return StandIn::succeeds("BgLightAnim::Shutdown"); }

uint32_t BgLightAnim::s_updates = 0;

void BgLightAnim::Update(float) { ++s_updates; }

namespace {
FogManager* gFog = nullptr;
}

bool FogManager::startup()
{
    if (gFog == nullptr)
        gFog = new FogManager();
    return StandIn::succeeds("FogManager::startup");
}

void FogManager::shutdown()
{
    delete gFog;
    gFog = nullptr;
}

FogManager* FogManager::i() { return gFog; }

void FogManager::updateFog(float) { ++m_updates; }

void FogManager::setFogActive(bool active) { m_active = active; }

void FogManager::applyFog() { ++m_applies; }
