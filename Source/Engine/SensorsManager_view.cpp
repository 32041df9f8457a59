// The sensors view's zoom between the normal view and the far view, the far and near view
// settings, the final restore and the head-up display of the world plane and horizon.
#include "Source/Engine/SensorsManager.h"

#include <algorithm>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManagerCamera.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/SoundManager/SoundManager.h"

using sensorsview::Clamp01;
using sensorsview::Controller;

namespace {

// The display parameters, named once with case folding.
struct ClipParams {
    unsigned sceneFar = GFX_identGenStr("Param_Scene_FarClip", true);
    unsigned activeFar = GFX_identGenStr("Param_Active_FarClip", true);
    unsigned sceneNear = GFX_identGenStr("Param_Scene_NearClip", true);
    unsigned activeNear = GFX_identGenStr("Param_Active_NearClip", true);
};

const ClipParams& Clips()
{
    static const ClipParams params;
    return params;
}

constexpr float kSceneFarDefault = 50000.0f;
constexpr float kSceneNearDefault = 3.0f;
// The longest step one frame may advance the zoom, so a stalled frame does not skip it.
constexpr float kMaxZoomStep = 0.1f;


}  // namespace

void SensorsManager::advanceFlash(float dt) { m_flashTimer += dt; }

void SensorsManager::loadSounds()
{
    m_ambience.Load(kAmbiencePatch);
    m_zoomInSound.Load(kZoomInPatch);
    m_zoomOutSound.Load(kZoomOutPatch);
}

Player* SensorsManager::localPlayer()
{
    if (universe == nullptr || !GameSettings::Started())
        return nullptr;
    return universe->getPlayer(GameSettings::Instance()->GetLocalPlayerIndex());
}

void SensorsManager::switchTo()
{
    if (m_zoomState != Closed)
        return;
    const SensorsTuning& t = smTuning();
    SoundManager* sound = SoundManager::i();
    playUnplaced(m_zoomOutSound, 0.0f);
    m_ambienceChannel = playUnplaced(m_ambience, t.zoomTime);
    if (sound != nullptr)
        sound->setInSensorsManager(true);

    m_active = true;
    m_zoomTimer = 0.0f;
    m_zoomState = Opening;

    m_nearDistance = m_zoomProxy->getDistance();
    m_savedMaxDistance = m_zoomProxy->getMaxDistance();
    m_savedMinDistance = m_zoomProxy->getMinDistance();
    m_zoomOutDistance = ClampDistance(m_zoomOutDistance, t.minZoomOutDistance, t.maxZoomOutDistance);

    if (CameraCommand* cc = Controller()) {
        m_nearOrbit = cc->getCamera().getParam();
        m_farOrbit = m_nearOrbit;
        m_farOrbit.distance = m_zoomOutDistance;
        m_farOrbit.held = false;
        cc->useInterpolation(false);
        if (FocalPoint* focus = cc->getFocus())
            focus->m_params = cc->getCamera().getParam();
    }
    m_zoomProxy->setMaxDistance(t.maxZoomOutDistance);
    if (CameraCommand* cc = Controller())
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
    const SensorsTuning& t = smTuning();
    if (m_zoomState == Open) {
        // The next opening returns to the distance the player left.
        m_zoomOutDistance = m_zoomProxy->getDistance();
        SoundManager* sound = SoundManager::i();
        playUnplaced(m_zoomInSound, 0.0f);
        stopAmbience(t.zoomTime);
        if (sound != nullptr)
            sound->setInSensorsManager(false);
        m_active = false;
        m_zoomTimer = t.zoomTime;
        m_zoomState = Closing;
        beginClosing();
    } else if (m_zoomState == Opening) {
        // Reverses from the current point of the zoom. The far orbit keeps the distance the opening
        // was heading for, so the camera turns back where it stands instead of jumping nearer.
        m_zoomState = Closing;
        beginClosing();
        m_farOrbit.distance = m_zoomOutDistance;
        stopAmbience(t.zoomTime);
    }
    publish();
}

void SensorsManager::doZoom(float dt)
{
    const SensorsTuning& t = smTuning();
    const float step = std::min(dt, kMaxZoomStep);
    CameraCommand* cc = Controller();
    if (m_zoomState == Opening) {
        m_zoomTimer += step;
        zoomUpdate(m_zoomTimer, t.zoomTime);
        if (m_zoomTimer > t.zoomTime) {
            // A zoom shorter than one step still engages the far view before it opens.
            setFarView();
            m_zoomState = Open;
            updateCamera();
            m_zoomProxy->setMinDistance(t.minZoomOutDistance);
            GFX_paramSet(Clips().activeNear, t.nearClipPlane);
            if (cc != nullptr) {
                cc->allowControl(true);
                cc->useInterpolation(true);
            }
            m_zoomFraction = 1.0f;
        } else {
            if (m_zoomTimer >= t.zoomTime * t.zoomMainView)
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
            // A closing that reversed an opening never cleared these: the view is closed now.
            if (m_active) {
                m_active = false;
                if (SoundManager* sound = SoundManager::i())
                    sound->setInSensorsManager(false);
            }
        } else if (m_zoomTimer > t.zoomTime * t.zoomMainView) {
            if (cc != nullptr)
                cc->useInterpolation(false);
            updateOrbitStart();
            updateCamera();
        } else {
            setNearView();
            updateOrbitStart();
            updateCamera();
            if (cc != nullptr)
                cc->useInterpolation(false);
        }
    }
}

void SensorsManager::setFarView()
{
    if (m_farView)
        return;
    const SensorsTuning& t = smTuning();
    m_farView = true;
    GFX_paramSet(Clips().activeFar, t.farClipPlane);
    if (m_mainUIImpl != nullptr) {
        m_savedMoveRange = m_mainUIImpl->m_movepad.getMaxMovementDistance();
        m_mainUIImpl->m_movepad.setMaxMovementDistance(t.maxMovementDistance);
    }
    if (viewMode() != 1) {
        setViewMode(1);
        UI::SMFiltersMenu::Show();
    }
}

void SensorsManager::setNearView()
{
    if (!m_farView)
        return;
    m_farView = false;
    GFX_paramSet(Clips().activeFar, GFX_paramGet(Clips().sceneFar, kSceneFarDefault));
    GFX_paramSet(Clips().activeNear, GFX_paramGet(Clips().sceneNear, kSceneNearDefault));
    if (m_mainUIImpl != nullptr)
        m_mainUIImpl->m_movepad.setMaxMovementDistance(m_savedMoveRange);
    if (viewMode() != 0) {
        setViewMode(0);
        UI::SMFiltersMenu::Hide();
    }
    CameraCommand* cc = Controller();
    if (cc == nullptr)
        return;
    if (cc->getFocus() == nullptr)
        cc->focusOnFleet();
    if (FocalPoint* focus = cc->getFocus())
        cc->getCamera().setParam(focus->m_params);
}

void SensorsManager::closeForGood()
{
    m_zoomProxy->setMaxDistance(m_savedMaxDistance);
    if (CameraCommand* cc = Controller()) {
        cc->useInterpolation(true);
        cc->allowControl(true);
    }
    m_zoomProxy->SetDistance(m_nearDistance);
    GFX_paramSet(Clips().activeNear, GFX_paramGet(Clips().sceneNear, kSceneNearDefault));
    GFX_paramSet(Clips().activeFar, GFX_paramGet(Clips().sceneFar, kSceneFarDefault));
    if (Background* sky = gameRenderGetBackground())
        sky->setColourMultiplier(1.0f);
}

void SensorsManager::drawHUD()
{
    ATITemplate* world = smWorldTemplate();
    if (world == nullptr)
        return;
    const SensorsTuning& t = smTuning();
    const float period = SensorsTuning::kFlashOnTime + SensorsTuning::kFlashOffTime;
    if (m_flashTimer > period)
        m_flashTimer -= period;

    CameraCommand* cc = Controller();
    const float eyeY = cc != nullptr ? cc->getCamera().getPosition().y : 1.0f;
    uint32_t flags = eyeY > 0.0f ? 1u : 2u;
    if (m_worldPlaneFlash && m_flashTimer >= SensorsTuning::kFlashOnTime)
        flags |= 4u;

    const float h = Clamp01(m_zoomTimer / t.zoomTime);
    float size = 0.0f;
    if (universe != nullptr) {
        const vector3& bounds = universe->getWorldBoundsOuter();
        size = std::max(bounds.x, bounds.z) * t.worldPlaneToWorldBoundSize;
    }
    vector4 planeColour = t.worldPlaneColour, lineColour = t.worldLineColour;
    float horizon = m_zoomProxy->getMaxDistance();
    if (m_zoomState == Opening || m_zoomState == Closing) {
        horizon = m_savedMaxDistance + (horizon - m_savedMaxDistance) * h;
        planeColour.w = std::min(planeColour.w * h, 1.0f);
        lineColour.w = std::min(lineColour.w * h, 1.0f);
    }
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
    // The template's animations run on the frames' elapsed time since the manager began.
    world->display3D(&origin, &one, 1.0f, params, 6, flags, m_blinkTime);

    m_lastHUD.flags = flags;
    m_lastHUD.planeSize = size;
    m_lastHUD.horizonScale = hs;
    m_lastHUD.planeColour = planeColour;
    m_lastHUD.lineColour = lineColour;
    ++m_lastHUD.count;
}

void SensorsManager::drawHUD(float) { drawHUD(); }
