// This edition's playing, movie mode, camera hand-over and card drawing of the cinematic manager.
#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

MainUI* Interface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

constexpr int kCountdownRegion = Subtitle::Region_Countdown;

}  // namespace

// m_savedFov is the angle the closing period blends back to, so movieMode, which saves it from the
// game camera, has to run before this.
void NISManager::start(NIS* nis, const vector3& position, const matrix3& orientation)
{
    nis->start(position, orientation, m_savedFov);
}

// Returns the cinematic's handle, or 0 when the name is not loaded or another cinematic is still
// playing.
uint32_t NISManager::play(const char* name, const vector3& position, const matrix3& orientation, bool keepSettings)
{
    NIS* nis = getLoaded(name);
    if (nis == nullptr)
        return 0;
    m_active = true;
    if (m_playing != nullptr) {
        dbTracefAux("NISManager::play(%s) - there is an NIS currently playing, wait for it to end or call "
                    "NISManager::stop() first\n",
                    name);
        return 0;
    }
    // Set before movieMode, which passes the end focus to m_playing; set later, the new cinematic
    // would get none.
    m_playing = nis;
    movieMode(true, false, false, false, keepSettings);
    start(nis, position, orientation);
    return nis->getHandle();
}

void NISManager::play(uint32_t handle, const QV2_Point* point, bool keepInterface, bool keepSettings)
{
    m_active = true;
    if (m_playing != nullptr) {
        dbTracefAux("NISManager::play - there is an NIS currently playing, wait for it to end or call "
                    "NISManager::stop() first\n");
        return;
    }
    NIS* nis = findByHandle(handle);
    if (nis == nullptr) {
        // A handle that names no loaded cinematic (never one, or one replaced since).
        dbTracefAux("NISManager::play - no NIS has the handle %u\n", handle);
        m_active = false;
        return;
    }
    m_playing = nis;
    // The ordinary pause is lifted first; movieMode then sets the cinematic's own pause through
    // nisPauseUniverse.
    if (universe != nullptr)
        universe->pauseUniverse(false);
    movieMode(true, keepInterface, false, false, keepSettings);
    vector3 position;
    // Without a point the cinematic plays unrotated from the default position.
    matrix3 orientation = matrix3::ident;
    if (point != nullptr) {
        position = point->getPosition();
        orientation = point->getCoordSys();
    }
    start(nis, position, orientation);
}

// Writes the saved orbit back into the focal parameters, which is done only while the camera has a
// focus; with focusOnFleet set, a camera without one is first asked to focus on the fleet. The
// roll is set on the camera itself as well, focus or not.
void NISManager::giveOrbitBack(bool focusOnFleet)
{
    CameraCommand* camera = g_pCameraCommand;
    if (camera == nullptr)
        return;
    if (focusOnFleet && camera->getFocus() == nullptr)
        camera->focusOnFleet();
    if (camera->getFocus() != nullptr) {
        OrbitParameters& params = camera->getFocalParam();
        params.orbit = m_savedOrbit[0];
        params.declination = m_savedOrbit[1];
        params.roll = m_savedOrbit[2];
        params.distance = m_savedOrbit[3];
        params.held = false;
    }
    camera->getCamera().setRoll(m_savedOrbit[2]);
}

bool NISManager::stop()
{
    NIS* nis = m_playing;
    if (nis == nullptr)
        return false;
    // Asked before executeOutTransition below, which may itself start a transition and so change
    // the answer. With an ending transition already begun or done, the orbit is left alone here.
    if (!nis->hasEndingTransition())
        giveOrbitBack(true);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().setUseInputMatrix(false);
    nis->setAtEnd();
    nis->executeOutTransition();
    const bool widescreenAtEnd = nis->getWidescreenAtEnd();
    const bool stayFaded = nis->getStayFadedAtEnd();
    nis->stop(false);
    m_playing = nullptr;
    exitMovieMode(widescreenAtEnd, stayFaded);
    m_active = false;
    return true;
}

// Ends the current cinematic for another to follow at once: movie mode is not left, and stop(true)
// leaves the universe hidden or paused as it is. Clearing m_playing matters, since both play
// methods refuse while it is set.
bool NISManager::continueToNewNIS()
{
    NIS* nis = m_playing;
    if (nis == nullptr)
        return false;
    // The orbit goes back before the next play, because movieMode reads the focal parameters again
    // and would otherwise save whatever they hold by then.
    giveOrbitBack(false);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().setUseInputMatrix(false);
    nis->setAtEnd();
    nis->executeOutTransition();
    nis->stop(true);
    m_playing = nullptr;
    m_active = false;
    return true;
}

void NISManager::movieMode(bool enter, bool keepInterface, bool widescreenAtEnd, bool stayFaded, bool keepSettings)
{
    if (!enter) {
        exitMovieMode(widescreenAtEnd, stayFaded);
        return;
    }
    if (!keepInterface && s_interface.disable != nullptr)
        s_interface.disable();
    if (NavLightManager* lights = NavLightManager::instance())
        m_savedNavLightSpeed = lights->getSpeedMultiplier();
    if (MainUI* ui = Interface()) {
        ui->enableMainUI(false);
        // Command 0 stays available while skipping is allowed.
        if (!m_skippable)
            ui->disableCommand(0);
        ui->hideCursor(true);
        ui->enableMouseOver(false);
        ui->enableDrawGUI(false);
    }
    // With keepSettings the values saved earlier stay as they are. A cinematic that follows
    // straight on from another needs this: saving again would record fog, detail and speech as
    // already switched off.
    if (!keepSettings) {
        if (FogOfWarVis* fog = FogOfWarVis::Instance()) {
            m_savedFogOfWar = fog->m_enabled;
            fog->m_enabled = false;
        }
        if (AutoLOD* lod = AutoLOD::Instance()) {
            m_savedAutoLOD = lod->IsEnabled();
            lod->SetEnabled(false);
        }
        if (SoundManager* sound = SoundManager::i()) {
            m_savedSpeech = sound->GetSpeechEnabled();
            sound->EnableSpeech(false);
            // The volumes are only recorded here, since script commands may change them during
            // play.
            m_savedVolumes[0] = sound->SFXGetVolume();
            m_savedVolumes[1] = sound->SpeechGetVolume();
            m_savedVolumes[2] = sound->MusicGetVolume();
        }
    }
    if (Subtitle* subtitles = Subtitle::instance())
        if (Subtitle_Region* region = subtitles->GetRegion(kCountdownRegion)) {
            m_savedSubtitleAlpha = region->GetTextAlphaFactor();
            region->SetTextAlphaFactor(0.0f);
        }
    m_savedFocusSelection.clear();
    m_savedFocusPoint = vector3();
    if (CameraCommand* camera = g_pCameraCommand) {
        // No timed distance change pulls the game camera while the cinematic holds it.
        camera->m_useFocusDistance = false;
        // With no focus m_focalOrbit keeps its last values, and those are what gets copied into
        // m_savedOrbit.
        if (camera->getFocus() != nullptr) {
            const OrbitParameters& params = camera->getFocalParam();
            m_focalOrbit[0] = params.orbit;
            m_focalOrbit[1] = params.declination;
            m_focalOrbit[2] = params.roll;
            m_focalOrbit[3] = params.distance;
        }
        for (int k = 0; k < 4; ++k)
            m_savedOrbit[k] = m_focalOrbit[k];
        m_savedFov = camera->getCamera().getVerticalFOV();
        // The end focus is either a selection of ships or a point in space; the one not used stays
        // cleared from above.
        if (camera->focusedOnShips()) {
            if (const Selection* ships = camera->getFocusSelection())
                m_savedFocusSelection = *ships;
            if (m_playing != nullptr)
                m_playing->setEndFocus(m_savedFocusSelection);
        } else {
            camera->getFocusLocation(m_savedFocusPoint);
            if (m_playing != nullptr)
                m_playing->setEndFocus(m_savedFocusPoint);
        }
        // From here the view comes from updateCamera, so player control and interpolation are
        // switched off; freeCamera(true) gives them back.
        camera->manualOverride(true);
        camera->useInterpolation(false);
        camera->allowControl(false);
        m_savedShipCollision = camera->useShipCollision(false);
    }
    if (universe != nullptr)
        universe->nisPauseUniverse(true);
    m_restoreInterface = true;
}

void NISManager::restoreDetail()
{
    if (AutoLOD* lod = AutoLOD::Instance())
        lod->SetEnabled(m_savedAutoLOD);
}

void NISManager::releaseCameraHold(CameraCommand& camera) { camera.m_useFocusDistance = true; }

void NISManager::setCinematicPause(bool on)
{
    if (universe != nullptr)
        universe->nisPauseUniverse(on);
}

// Copies the playing cinematic's view into the game camera. The input matrix is switched off first
// and on again only after a view was supplied, so a failed query leaves the game camera's own view
// in use.
void NISManager::updateCamera()
{
    if (m_playing == nullptr)
        return;
    CameraCommand* camera = g_pCameraCommand;
    if (camera != nullptr)
        camera->getCamera().setUseInputMatrix(false);
    float fov = 0.0f;
    matrix4 view;
    if (!m_playing->getCurrentCameraParameters(fov, view))
        return;
    m_viewFov = fov;
    m_viewMatrix = view;
    if (camera == nullptr)
        return;
    camera->getCamera().setInputMatrix(view);
    camera->getCamera().setUseInputMatrix(true);
    // The renderer and the camera each get the angle, and the camera is updated last so that it
    // works from the new matrix and angle.
    gameRendererSetVerticalFOV(fov);
    camera->getCamera().setVerticalFOV(fov);
    camera->getCamera().update();
}

void NISManager::freeCamera(bool free)
{
    CameraCommand* camera = g_pCameraCommand;
    // The flag follows the request even when there is no camera command.
    m_cameraFree = free;
    if (free) {
        giveOrbitBack(true);
        if (camera == nullptr)
            return;
        camera->getCamera().setUseInputMatrix(false);
        camera->manualOverride(false);
        camera->useInterpolation(true);
        camera->allowControl(true);
        return;
    }
    if (camera == nullptr)
        return;
    // The orbit reached while the camera was free replaces the saved one, so giveOrbitBack later
    // restores that orbit and not the one from before the cinematic.
    if (camera->getFocus() != nullptr) {
        const OrbitParameters& params = camera->getFocalParam();
        m_savedOrbit[0] = params.orbit;
        m_savedOrbit[1] = params.declination;
        m_savedOrbit[2] = params.roll;
        m_savedOrbit[3] = params.distance;
    }
    camera->manualOverride(true);
    camera->useInterpolation(false);
    camera->allowControl(false);
}

void NISManager::render2D(float)
{
    // No card state is set and nothing is drawn while m_active is off.
    if (!m_active)
        return;
    if (!m_cards.empty()) {
        // The cards' blend state, set and given back again (the cards themselves are not drawn).
        contextState state;
        state.mask = 4;
        state.blendOps[0] = BLEND_SrcAlpha;
        state.blendOps[1] = BLEND_SrcAlpha;
        state.blendOps[2] = BLEND_InvSrcAlpha;
        state.blendOps[3] = BLEND_InvSrcAlpha;
        GFX_globalSetState(&state, true);
        GFX_globalSetState(&state, false);
    }
    if (m_playing != nullptr)
        m_playing->render2D();
}
