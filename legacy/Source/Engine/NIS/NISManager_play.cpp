// This edition's playing, movie mode, camera hand-over and card drawing of the cinematic manager.
// Movie mode and the hand-over are display state: they switch the interface, the sound and the
// camera, and pause the universe's ordinary objects through the universe's own cinematic pause.
#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The renderer's capabilities and blend factors the cards change.
constexpr unsigned kCardTexturing = 8;
constexpr unsigned kCardBlending = 6;
constexpr unsigned kCardSourceBlend = 772;
constexpr unsigned kCardDestinationBlend = 773;
constexpr uint32_t kCardVertexFormat = 0x1008;

// The renderer state the cards change, saved when made and given back when it goes out of scope
// (also when drawing throws).
class NISCardState {
public:
    // The initialisers read the renderer's present state, so the object has to be made before the
    // first card setting is changed. Made later, it would save the cards' own settings and give
    // those back.
    explicit NISCardState(rndTable& gl)
        : m_gl(gl), m_texturing(gl.getCap(kCardTexturing)), m_blending(gl.getCap(kCardBlending)),
          m_source(gl.getSrcBlend()), m_destination(gl.getDestBlend()), m_colour(gl.getVertexColour())
    {
    }
    // Gives back exactly the five values the constructor read: two capabilities, two blend factors
    // and the vertex colour. A further piece of state changed for the cards needs a member here
    // and a line in both places. The texture bound for a card is not among them.
    ~NISCardState()
    {
        m_gl.setCap(kCardTexturing, m_texturing);
        m_gl.setCap(kCardBlending, m_blending);
        m_gl.setSrcBlend(m_source);
        m_gl.setDestBlend(m_destination);
        m_gl.setVertexColour(m_colour);
    }
    // A copy would give the same state back a second time, at the end of its own scope, over
    // whatever had been set since.
    NISCardState(const NISCardState&) = delete;
    NISCardState& operator=(const NISCardState&) = delete;

private:
    rndTable& m_gl;
    bool m_texturing;
    bool m_blending;
    unsigned m_source;
    unsigned m_destination;
    vector4 m_colour;
};

// Null before the main UI is created, so movie mode can be entered without one.
MainUI* Interface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

constexpr int kCountdownRegion = Subtitle::Region_Countdown;

// The camera lives inside the camera controller; without a controller there is none, and the
// callers return early or skip their camera steps.
CameraQV* GameCamera() { return g_pCameraCommand != nullptr ? &g_pCameraCommand->getCamera() : nullptr; }

}  // namespace

// The card's opacity on a straight line from its first value to its second, over the fade period
// that begins at its start time. With values 0, 1, 10 and 2 the result is 0 up to time 10, 0.5 at
// 11 and 1 from 12 onwards.
float NISManager::cardAlpha(const NISCard& card, float renderTime)
{
    const float from = card.values[0];
    const float to = card.values[1];
    const float start = card.values[2];
    const float fade = card.values[3];
    // Written as a negated comparison so that a zero, negative or not-a-number period all take
    // this way out. The card then shows its final opacity at once, even before its start time, and
    // the division below has a positive divisor.
    if (!(fade > 0.0f))
        return to;
    // Limiting the elapsed time to 0 .. fade holds the first value before the start and the second
    // after the end, instead of running on past either.
    float elapsed = renderTime - start;
    if (elapsed < 0.0f)
        elapsed = 0.0f;
    if (elapsed > fade)
        elapsed = fade;
    return from + elapsed / fade * (to - from);
}

// Plays a loaded cinematic by name at a given origin. Null means that the name is not loaded or
// that another cinematic holds the screen; the one playing goes on undisturbed in both cases.
NIS* NISManager::play(const char* name, const vector3& position, const matrix3& orientation)
{
    NIS* nis = getLoaded(name);
    if (nis == nullptr)
        return nullptr;
    m_active = true;
    if (m_playing != nullptr) {
        dbTracefAux("NISManager::play(%s) - there is an NIS currently playing, wait for it to end or call "
                    "NISManager::stop() first\n",
                    name);
        return nullptr;
    }
    // The order of these three steps matters. Movie mode hands the present camera focus to
    // m_playing, so that is set first, and it stores the game's field of view in m_savedFov, which
    // the start then takes as the value to blend back to.
    m_playing = nis;
    movieMode(true, false, false, false);
    nis->start(position, orientation, m_savedFov);
    return nis;
}

// Plays by handle, at the world's origin and unrotated, and reports its refusals only by trace.
// Unlike the form by name it lifts an ordinary pause of the universe first and lets the caller
// keep the interface.
void NISManager::play(uint32_t handle, bool keepInterface)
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
    if (universe != nullptr)
        universe->pauseUniverse(false);
    movieMode(true, keepInterface, false, false);
    nis->start(vector3::zero, matrix3::ident, m_savedFov);
}

// Puts back the orbit, declination, roll and distance saved by movie mode, or by freeCamera when
// the camera was last taken back from the player. The argument has no influence.
void NISManager::giveOrbitBack(bool)
{
    CameraQV* camera = GameCamera();
    if (camera == nullptr)
        return;
    // Works on a copy of the current parameters, so the fields that are not written below keep the
    // values they have now.
    OrbitParameters params = camera->getParam();
    params.orbit = m_savedOrbit[0];
    params.declination = m_savedOrbit[1];
    params.roll = m_savedOrbit[2];
    params.distance = m_savedOrbit[3];
    params.held = false;
    camera->setParam(params);
    camera->setRoll(m_savedOrbit[2]);
    // updateCamera drives the camera by a matrix; that has to be off for the restored orbit to
    // count.
    camera->setUseInputMatrix(false);
}

// Ends the playing cinematic and leaves movie mode; false when nothing plays. The orbit is given
// back before the way out of the cinematic is executed, and the cinematic stays in m_playing until
// its own stop has finished.
bool NISManager::stop()
{
    NIS* nis = m_playing;
    if (nis == nullptr)
        return false;
    giveOrbitBack(true);
    nis->setAtEnd();
    nis->executeOutTransition();
    // Both answers are taken before the cinematic is stopped and handed on afterwards, when
    // m_playing is already null.
    const bool widescreenAtEnd = nis->getWidescreenAtEnd();
    const bool stayFaded = nis->getStayFadedAtEnd();
    nis->stop();
    m_playing = nullptr;
    exitMovieMode(widescreenAtEnd, stayFaded);
    m_active = false;
    return true;
}

// Entering saves each display setting and then overrides it; leaving is passed on to
// exitMovieMode. The last two arguments matter only for leaving, keepInterface only for entering.
// Entering twice without leaving would save the overridden values and lose the game's own.
void NISManager::movieMode(bool on, bool keepInterface, bool widescreenAtEnd, bool stayFaded)
{
    if (!on) {
        exitMovieMode(widescreenAtEnd, stayFaded);
        return;
    }
    if (!keepInterface && s_interface.disable != nullptr)
        s_interface.disable();
    if (NavLightManager* lights = NavLightManager::instance())
        m_savedNavLightSpeed = lights->getSpeedMultiplier();
    if (MainUI* ui = Interface()) {
        ui->enableMainUI(false);
        if (!m_skippable)
            ui->disableCommand(0);
        ui->hideCursor(true);
        ui->enableMouseOver(false);
        ui->enableDrawGUI(false);
    }
    if (FogOfWarVis* fog = FogOfWarVis::Instance()) {
        m_savedFogOfWar = fog->m_enabled;
        fog->m_enabled = false;
    }
    m_savedAutoLOD = AutoLOD::Pass().enabled;
    AutoLOD::Pass().enabled = false;
    // The volumes are saved though nothing here changes them: the script commands SFXVolume,
    // speechVolume and musicVolume do so while the cinematic runs.
    if (SoundManager* sound = SoundManager::i()) {
        m_savedSpeech = sound->GetSpeechEnabled();
        sound->EnableSpeech(false);
        m_savedVolumes[0] = sound->SFXGetVolume();
        m_savedVolumes[1] = sound->SpeechGetVolume();
        m_savedVolumes[2] = sound->MusicGetVolume();
    }
    if (Subtitle* subtitles = Subtitle::instance())
        if (Subtitle_Region* region = subtitles->GetRegion(kCountdownRegion)) {
            m_savedSubtitleAlpha = region->GetTextAlphaFactor();
            region->SetTextAlphaFactor(0.0f);
        }
    // Only one of the two focus forms is filled below, so both are emptied first; otherwise the
    // focus of an earlier cinematic could survive.
    m_savedFocusSelection.clear();
    m_savedFocusPoint = vector3();
    if (CameraCommand* controller = g_pCameraCommand) {
        CameraQV& camera = controller->getCamera();
        camera.setFloatEnabled(false);
        // Read before the overrides further down, so that the saved values are those of the game's
        // camera.
        m_savedOrbitParameters = camera.getParam();
        const OrbitParameters& params = m_savedOrbitParameters;
        m_savedOrbit[0] = params.orbit;
        m_savedOrbit[1] = params.declination;
        m_savedOrbit[2] = params.roll;
        m_savedOrbit[3] = params.distance;
        m_savedFov = camera.getVerticalFOV();
        // The game's focus becomes the cinematic's end focus, as ships or as a point. The script's
        // focus command can replace it later.
        if (controller->focusedOnShips()) {
            if (const Selection* ships = controller->getFocusSelection())
                m_savedFocusSelection = *ships;
            if (m_playing != nullptr)
                m_playing->setEndFocus(m_savedFocusSelection);
        } else {
            controller->getFocusLocation(m_savedFocusPoint);
            if (m_playing != nullptr)
                m_playing->setEndFocus(m_savedFocusPoint);
        }
        // From here the cinematic positions the camera: no interpolation and no player control
        // until freeCamera or the end of movie mode. useShipCollision returns the former setting,
        // which is kept for later.
        controller->manualOverride(true);
        controller->useInterpolation(false);
        controller->allowControl(false);
        m_savedShipCollision = controller->useShipCollision(false);
    }
    setCinematicPause(true);
    m_restoreInterface = true;
}

void NISManager::restoreDetail() { AutoLOD::Pass().enabled = m_savedAutoLOD; }

// The idle float movie mode turned off comes back.
void NISManager::releaseCameraHold(CameraCommand& camera) { camera.getCamera().setFloatEnabled(true); }

void NISManager::setCinematicPause(bool on)
{
    if (universe != nullptr)
        universe->setCinematicPause(on);
}

// Lends the camera to the player during a cinematic and takes it back. Lending restores the saved
// orbit and the controls; taking back first saves the orbit the player has reached, so a later
// giveOrbitBack returns there and not to the orbit from before the cinematic.
void NISManager::freeCamera(bool free)
{
    m_cameraFree = free;
    CameraCommand* controller = g_pCameraCommand;
    if (controller == nullptr)
        return;
    if (free) {
        giveOrbitBack(true);
        controller->manualOverride(false);
        controller->useInterpolation(true);
        controller->allowControl(true);
        return;
    }
    const OrbitParameters& params = controller->getCamera().getParam();
    m_savedOrbit[0] = params.orbit;
    m_savedOrbit[1] = params.declination;
    m_savedOrbit[2] = params.roll;
    m_savedOrbit[3] = params.distance;
    controller->manualOverride(true);
    controller->useInterpolation(false);
    controller->allowControl(false);
}

// Copies the cinematic's present view into the game camera, once for each call. When the cinematic
// supplies no view, the camera is left on its own orbit.
void NISManager::updateCamera()
{
    if (m_playing == nullptr)
        return;
    // The viewport's angle goes in as the starting value; a successful call to the cinematic
    // replaces it.
    m_viewFov = g_pViewportState != nullptr ? g_pViewportState->verticalFOV : m_viewFov;
    CameraQV* camera = GameCamera();
    // Switched off before the question is asked, so that a refusal does not leave the camera held
    // on the matrix of an earlier frame.
    if (camera != nullptr)
        camera->setUseInputMatrix(false);
    if (!m_playing->getCurrentCameraParameters(m_viewFov, m_viewMatrix))
        return;
    if (camera == nullptr)
        return;
    camera->setUseInputMatrix(true);
    camera->setInputMatrix(m_viewMatrix);
    // The renderer and the camera each hold a field of view, so both are given the same one before
    // the camera updates.
    gameRendererSetVerticalFOV(m_viewFov);
    camera->setVerticalFOV(m_viewFov);
    camera->update();
}

// Draws the cards in the order they were recorded, later ones over earlier ones, then whatever the
// cinematic draws itself. The time has to be on the same clock as the cards' start times.
void NISManager::render2D(float time)
{
    if (!m_active)
        return;
    if (!m_cards.empty() && Core::m_gl != nullptr) {
        rndTable& gl = *Core::m_gl;
        // Declared ahead of the four settings below and alive until the end of this block, so the
        // cinematic's own drawing meets the restored state.
        NISCardState saved(gl);
        gl.setCap(kCardTexturing, true);
        gl.setCap(kCardBlending, true);
        gl.setSrcBlend(kCardSourceBlend);
        gl.setDestBlend(kCardDestinationBlend);
        for (const auto& card : m_cards) {
            const float alpha = cardAlpha(*card, time);
            // A card this faint would not be visible, so its texture bind and its quad are saved.
            // It stays in the list and can show again at another time.
            if (alpha < 0.001f)
                continue;
            if (card->texture != nullptr)
                card->texture->bind();
            gl.setVertexColour(vector4(1.0f, 1.0f, 1.0f, alpha));
            // The card's corners: its first (position) and second (size) points.
            const float x0 = card->position.x, y0 = card->position.y;
            // The second point is a corner and not an extent: position (10, 20) with size (110,
            // 70) gives a quad 100 wide and 50 high.
            const float x1 = card->size.x, y1 = card->size.y;
            const float corners[4][4] = {{x0, y0, 0.0f, 1.0f}, {x1, y0, 1.0f, 1.0f}, {x1, y1, 1.0f, 0.0f},
                                         {x0, y1, 0.0f, 0.0f}};
            // Zeroed first, so the components not written below, among them the third of the
            // position, are 0.
            FatVertex quad[4] = {};
            for (int i = 0; i < 4; ++i) {
                quad[i].values[kFatPosition] = corners[i][0];
                quad[i].values[kFatPosition + 1] = corners[i][1];
                quad[i].values[kFatPosition + 3] = 1.0f;
                quad[i].values[kFatUV] = corners[i][2];
                quad[i].values[kFatUV + 1] = corners[i][3];
            }
            gl.renderPrimitive(quadPrim, 4, quad, kCardVertexFormat);
        }
    }
    if (m_playing != nullptr)
        m_playing->render2D();
}
