// This edition's zoom between the normal view and the sensors view: the letterbox bars come in and
// go out with the zoom, the way back starts only from the open view, the camera moves only from a
// quarter of the way out, the clip planes are the viewport's own (saved and given back), and the
// head-up display draws through the renderer's table with the frame's time driving both the
// plane's flash and the template's animations.
#include "Source/Engine/SensorsManager.h"

#include <algorithm>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsManagerCamera.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/SoundManager/SoundManager.h"

using sensorsview::Controller;

namespace {

// The longest step one frame may advance the zoom, so a stalled frame does not skip it.
constexpr float kViewMaxZoomStep = 0.1f;
constexpr BooleanCap kHUDCaps[] = {1 /* depth test */, 16 /* line smoothing */, 6 /* blending */, kCapListEnd};

}  // namespace

// The flash advances where the head-up display draws, by the frame's time it is given.
void SensorsManager::advanceFlash(float) {}

// The patches are the sound engine's: none are loaded before the sound manager starts.
void SensorsManager::loadSounds()
{
    if (SoundManager::i() != nullptr) {
        m_ambience.Load(kAmbiencePatch);
        m_zoomInSound.Load(kZoomInPatch);
        m_zoomOutSound.Load(kZoomOutPatch);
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
    beginOpening();
    publish();
}

void SensorsManager::switchFrom()
{
    if (m_zoomState != Open)
        return;
    const SensorsTuning& t = smTuning();
    if (t.widescreen && m_mainUIImpl != nullptr)
        m_mainUIImpl->wideScreenOut(t.zoomTime);
    beginClosingFromOpen();
    publish();
}

void SensorsManager::doZoom(float dt)
{
    const SensorsTuning& t = smTuning();
    const float step = std::min(dt, kViewMaxZoomStep);
    if (m_zoomState == Closing) {
        closingStep(step);
        return;
    }
    if (m_zoomState != Opening)
        return;
    m_zoomTimer += step;
    zoomUpdate(m_zoomTimer, t.zoomTime);
    if (m_zoomTimer > t.zoomTime) {
        openingDone();
    } else if (m_zoomTimer >= t.zoomTime * t.zoomMainView) {
        setFarView();
        if (CameraCommand* cc = Controller())
            cc->useInterpolation(false);
        updateCamera();
    }
}

// The viewport's planes, saved when the far view comes in; a view that never reached it keeps
// its planes when it closes.
void SensorsManager::saveClips()
{
    if (g_pViewportState == nullptr)
        return;
    m_savedNearClip = g_pViewportState->nearClip;
    m_savedFarClip = g_pViewportState->farClip;
}

void SensorsManager::setActiveNearClip(float distance)
{
    if (g_pViewportState != nullptr)
        g_pViewportState->nearClip = distance;
}

void SensorsManager::setActiveFarClip(float distance)
{
    if (g_pViewportState != nullptr)
        g_pViewportState->farClip = distance;
}

void SensorsManager::restoreClips()
{
    if (g_pViewportState == nullptr || !(m_savedFarClip > 0.0f))
        return;
    g_pViewportState->nearClip = m_savedNearClip;
    g_pViewportState->farClip = m_savedFarClip;
}

bool SensorsManager::nearViewTakesFleet() { return false; }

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
        m_flashTimer += dt;
        HUDFrame frame;
        prepareHUD(frame);
        const vector3 origin(0.0f, 0.0f, 0.0f), one(1.0f, 1.0f, 1.0f);
        if (CameraCommand* cc = Controller())
            world->display3D(&cc->getCamera(), &origin, &one, 1.0f, frame.params, 6, frame.values.flags, dt);
        recordHUD(frame);
    }
    if (gl != nullptr) {
        gl->restoreCaps(&changed);
        gl->setSrcBlend(src);
        gl->setDestBlend(dest);
    }
}
