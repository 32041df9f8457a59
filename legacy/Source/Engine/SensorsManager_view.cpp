// This edition's zoom between the normal view and the sensors view: the letterbox bars come in and
// go out with the zoom, the way back starts only from the open view, the clip planes are the
// viewport's own (saved and given back), and the head-up display draws through the renderer's
// table with the frame's time driving both the plane's flash and the template's animations.
#include "Source/Engine/SensorsManager.h"

#include <algorithm>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsManagerCamera.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/SoundManager/SoundManager.h"

using sensorsview::Clamp01;
using sensorsview::Controller;

namespace {

// The longest step one frame may advance the zoom, so a stalled frame does not skip it.
constexpr float kViewMaxZoomStep = 0.1f;
constexpr BooleanCap kHUDCaps[] = {1 /* depth test */, 16 /* line smoothing */, 6 /* blending */, kCapListEnd};

// stand-in: qv_uitoolkit_prevel
void ShowFilterLegend(bool on) { StandIn::record(on ? "UI::SMFiltersMenu::Show" : "UI::SMFiltersMenu::Hide"); }

}  // namespace

// The flash advances where the head-up display draws, by the frame's time it is given.
void SensorsManager::advanceFlash(float) {}

// This edition's sound manager keeps the patches: none are loaded before it starts.
void SensorsManager::loadSounds()
{
    if (SoundManager* sound = SoundManager::i()) {
        sound->LoadPatch(m_ambience, kAmbiencePatch);
        sound->LoadPatch(m_zoomInSound, kZoomInPatch);
        sound->LoadPatch(m_zoomOutSound, kZoomOutPatch);
    }
}

Player* SensorsManager::localPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

void SensorsManager::switchTo()
{
    if (m_zoomState != Closed)
        return;
    const SensorsTuning& t = smTuning();
    if (t.widescreen && m_mainUIImpl != nullptr)
        m_mainUIImpl->wideScreenIn(t.zoomTime, t.letterboxAspect, false);
    playUnplaced(m_zoomOutSound, 0.0f);
    m_ambienceChannel = playUnplaced(m_ambience, t.zoomTime);
    if (SoundManager* sound = SoundManager::i())
        sound->setInSensorsManager(true);

    m_active = true;
    m_zoomTimer = 0.0f;
    m_zoomState = Opening;

    m_nearDistance = m_zoomProxy->getDistance();
    m_savedMaxDistance = m_zoomProxy->getMaxDistance();
    m_savedMinDistance = m_zoomProxy->getMinDistance();
    m_zoomOutDistance = ClampDistance(m_zoomOutDistance, t.minZoomOutDistance, t.maxZoomOutDistance);

    CameraCommand* cc = Controller();
    if (cc != nullptr) {
        m_nearOrbit = cc->getCamera().getParam();
        m_farOrbit = m_nearOrbit;
        m_farOrbit.distance = m_zoomOutDistance;
        m_farOrbit.held = false;
        cc->useInterpolation(false);
        if (FocalPoint* focus = cc->getFocus())
            focus->m_params = cc->getCamera().getParam();
    }
    m_zoomProxy->setMaxDistance(t.maxZoomOutDistance);
    if (cc != nullptr)
        cc->allowControl(false);
    publish();
}

void SensorsManager::beginClosing()
{
    if (CameraCommand* cc = Controller()) {
        m_farOrbit = cc->getCamera().getParam();
        m_nearOrbit = m_farOrbit;
        m_nearOrbit.distance = m_nearDistance;
        m_nearOrbit.held = false;
    }
    m_zoomProxy->setMinDistance(m_savedMinDistance);
    if (CameraCommand* cc = Controller()) {
        cc->useInterpolation(false);
        cc->allowControl(false);
    }
}

void SensorsManager::switchFrom()
{
    if (m_zoomState != Open)
        return;
    const SensorsTuning& t = smTuning();
    if (t.widescreen && m_mainUIImpl != nullptr)
        m_mainUIImpl->wideScreenOut(t.zoomTime);
    // The next opening returns to the distance the player left.
    m_zoomOutDistance = m_zoomProxy->getDistance();
    playUnplaced(m_zoomInSound, 0.0f);
    stopAmbience(t.zoomTime);
    if (SoundManager* sound = SoundManager::i())
        sound->setInSensorsManager(false);
    m_active = false;
    m_zoomTimer = t.zoomTime;
    m_zoomState = Closing;
    beginClosing();
    publish();
}

void SensorsManager::doZoom(float dt)
{
    const SensorsTuning& t = smTuning();
    const float step = std::min(dt, kViewMaxZoomStep);
    CameraCommand* cc = Controller();
    if (m_zoomState == Opening) {
        m_zoomTimer += step;
        zoomUpdate(m_zoomTimer, t.zoomTime);
        if (m_zoomTimer > t.zoomTime) {
            m_zoomState = Open;
            updateCamera();
            m_zoomProxy->setMinDistance(t.minZoomOutDistance);
            if (g_pViewportState != nullptr)
                g_pViewportState->nearClip = t.nearClipPlane;
            if (cc != nullptr) {
                cc->allowControl(true);
                cc->useInterpolation(true);
            }
            m_zoomFraction = 1.0f;
        } else if (m_zoomTimer >= t.zoomTime * t.zoomMainView) {
            setFarView();
            if (cc != nullptr)
                cc->useInterpolation(false);
            updateCamera();
        }
    } else if (m_zoomState == Closing) {
        m_zoomTimer -= step;
        zoomUpdate(m_zoomTimer, t.zoomTime);
        if (m_zoomTimer <= 0.0f) {
            m_zoomState = Closed;
            setNearView();
            updateCamera();
            closeForGood();
        } else if (m_zoomTimer <= t.zoomTime * t.zoomMainView) {
            setNearView();
            updateOrbitStart();
            updateCamera();
            if (cc != nullptr)
                cc->useInterpolation(false);
        } else {
            if (cc != nullptr)
                cc->useInterpolation(false);
            updateOrbitStart();
            updateCamera();
        }
    }
}

void SensorsManager::setFarView()
{
    if (m_farView)
        return;
    const SensorsTuning& t = smTuning();
    m_farView = true;
    if (g_pViewportState != nullptr) {
        m_savedNearClip = g_pViewportState->nearClip;
        m_savedFarClip = g_pViewportState->farClip;
        g_pViewportState->farClip = t.farClipPlane;
    }
    if (m_mainUIImpl != nullptr) {
        m_savedMoveRange = m_mainUIImpl->m_movepad.getMaxMovementDistance();
        m_mainUIImpl->m_movepad.setMaxMovementDistance(t.maxMovementDistance);
    }
    if (viewMode() != 1) {
        setViewMode(1);
        ShowFilterLegend(true);
    }
}

void SensorsManager::setNearView()
{
    if (!m_farView)
        return;
    m_farView = false;
    if (g_pViewportState != nullptr) {
        g_pViewportState->nearClip = m_savedNearClip;
        g_pViewportState->farClip = m_savedFarClip;
    }
    if (m_mainUIImpl != nullptr)
        m_mainUIImpl->m_movepad.setMaxMovementDistance(m_savedMoveRange);
    if (viewMode() == 1) {
        setViewMode(0);
        ShowFilterLegend(false);
    }
    CameraCommand* cc = Controller();
    if (cc != nullptr && cc->getFocus() != nullptr)
        cc->getCamera().setParam(cc->getFocus()->m_params);
}

void SensorsManager::closeForGood()
{
    m_zoomProxy->setMaxDistance(m_savedMaxDistance);
    if (CameraCommand* cc = Controller()) {
        cc->useInterpolation(true);
        cc->allowControl(true);
    }
    m_zoomProxy->SetDistance(m_nearDistance);
    // Saved when the far view came into force; a view that never reached it keeps its planes.
    if (g_pViewportState != nullptr && m_savedFarClip > 0.0f) {
        g_pViewportState->nearClip = m_savedNearClip;
        g_pViewportState->farClip = m_savedFarClip;
    }
    if (Background* sky = gameRenderGetBackground())
        sky->setColourMultiplier(1.0f);
}

void SensorsManager::drawHUD() { drawHUD(0.0f); }

void SensorsManager::drawHUD(float dt)
{
    rndTable* gl = Core::m_gl;
    CapChanges changed{};
    unsigned int src = 0, dest = 0;
    if (gl != nullptr) {
        gl->ensureCaps(kHUDCaps, &changed);
        src = gl->getSrcBlend();
        dest = gl->getDestBlend();
        gl->setSrcBlend(srcalphaBlend);
        gl->setDestBlend(invsrcalphaBlend);
    }
    ATITemplate* world = smWorldTemplate();
    if (world != nullptr) {
        const SensorsTuning& t = smTuning();
        const float period = SensorsTuning::kFlashOnTime + SensorsTuning::kFlashOffTime;
        m_flashTimer += dt;
        if (m_flashTimer > period)
            m_flashTimer -= period;
        uint32_t flags = m_worldPlaneFlash && m_flashTimer >= SensorsTuning::kFlashOnTime ? 4u : 0u;

        const float p = Clamp01(m_zoomTimer / t.zoomTime);
        float size = 0.0f;
        if (universe != nullptr) {
            const vector3& bounds = universe->getWorldBoundsOuter();
            size = std::max(bounds.x, bounds.z) * t.worldPlaneToWorldBoundSize;
        }
        vector4 planeColour = t.worldPlaneColour, lineColour = t.worldLineColour;
        float horizon = m_zoomProxy->getMaxDistance();
        if (m_zoomState == Opening || m_zoomState == Closing) {
            horizon = m_savedMaxDistance + (horizon - m_savedMaxDistance) * p;
            planeColour.w = std::min(planeColour.w * p, 1.0f);
            lineColour.w = std::min(lineColour.w * p, 1.0f);
        }
        CameraCommand* cc = Controller();
        const Camera* camera = cc != nullptr ? &cc->getCamera() : nullptr;
        const float eyeY = camera != nullptr ? camera->getPosition().y : 1.0f;
        flags += eyeY > 0.0f ? 1u : 2u;

        const vector3 planeScale(size, 1.0f, size);
        const float hs = horizon * t.horizonToCameraZoom;
        const vector3 horizonScale(hs, hs, hs);
        const vector3 target = cc != nullptr ? cc->getCamera().getTarget() : vector3(0.0f, 0.0f, 0.0f);

        ATIParameter params[6];
        params[1].kind = ATIParameter::Scale;
        params[1].value.p = &planeScale;
        params[2].kind = ATIParameter::Scale;
        params[2].value.p = &horizonScale;
        params[3].kind = ATIParameter::Position;
        params[3].value.p = &target;
        params[4].kind = ATIParameter::Colour;
        params[4].value.p = &planeColour;
        params[5].kind = ATIParameter::Colour;
        params[5].value.p = &lineColour;
        const vector3 origin(0.0f, 0.0f, 0.0f), one(1.0f, 1.0f, 1.0f);
        if (camera != nullptr)
            world->display3D(camera, &origin, &one, 1.0f, params, 6, flags, dt);

        m_lastHUD.flags = flags;
        m_lastHUD.planeSize = size;
        m_lastHUD.horizonScale = hs;
        m_lastHUD.planeColour = planeColour;
        m_lastHUD.lineColour = lineColour;
        ++m_lastHUD.count;
    }
    if (gl != nullptr) {
        gl->restoreCaps(&changed);
        gl->setSrcBlend(src);
        gl->setDestBlend(dest);
    }
}
