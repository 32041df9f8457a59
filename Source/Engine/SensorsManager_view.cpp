// The sensors view's zoom between the normal view and the far view, the far and near view
// settings, the final restore and the head-up display of the world plane and horizon.
#include "Source/Engine/SensorsManager.h"

#include <algorithm>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsManagerCamera.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"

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
    beginOpening();
    publish();
}

void SensorsManager::switchFrom()
{
    const SensorsTuning& t = smTuning();
    if (m_zoomState == Open) {
        beginClosingFromOpen();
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
            openingDone();
        } else {
            if (m_zoomTimer >= t.zoomTime * t.zoomMainView)
                setFarView();
            if (cc != nullptr)
                cc->useInterpolation(false);
            updateCamera();
        }
    } else if (m_zoomState == Closing) {
        closingStep(step);
    }
}

// The clip planes are the display's parameters: the active ones go back to the scene's.
void SensorsManager::saveClips() {}

void SensorsManager::setActiveNearClip(float distance) { GFX_paramSet(Clips().activeNear, distance); }

void SensorsManager::setActiveFarClip(float distance) { GFX_paramSet(Clips().activeFar, distance); }

void SensorsManager::restoreClips()
{
    GFX_paramSet(Clips().activeFar, GFX_paramGet(Clips().sceneFar, kSceneFarDefault));
    GFX_paramSet(Clips().activeNear, GFX_paramGet(Clips().sceneNear, kSceneNearDefault));
}

bool SensorsManager::nearViewTakesFleet() { return true; }

void SensorsManager::drawHUD()
{
    ATITemplate* world = smWorldTemplate();
    if (world == nullptr)
        return;
    HUDFrame frame;
    prepareHUD(frame);
    const vector3 origin(0.0f, 0.0f, 0.0f), one(1.0f, 1.0f, 1.0f);
    // The template's animations run on the frames' elapsed time since the manager began.
    world->display3D(&origin, &one, 1.0f, frame.params, 6, frame.values.flags, m_blinkTime);
    recordHUD(frame);
}

void SensorsManager::drawHUD(float) { drawHUD(); }
