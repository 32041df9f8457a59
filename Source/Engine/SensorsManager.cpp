/*
 * Runs the zoom between the normal game view and the far sensors view, and holds the tuning values
 * both ends of it use. A zoom blends the camera between a near and a far orbit by a fraction taken
 * from a timer, while the clip planes, zoom limits, move range, sounds and filters are switched
 * and later put back. What an opening saves, a closing restores, so the begin, step and end
 * methods depend on their order. The current manager publishes its zoom state and blink alpha
 * through atomics, which the static queries read without touching the manager itself.
 */
#include "Source/Engine/SensorsManager.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManagerCamera.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// ---- Statics ------------------------------------------------------------------------------------

vector4 SensorsManager::DotInfo::miscPixelColour(0.5f, 0.5f, 0.5f, 1.0f);
// The dot sizes and colours here are starting values that smStartup overwrites from the tuning
// file, key by key. smResetTuning doesn't bring them back.
float SensorsManager::DotInfo::miscPixelSize = 2.0f;
vector4 SensorsManager::DotInfo::friendlyPixelColour(0.0f, 1.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::alliedPixelColour(1.0f, 1.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::enemyPixelColour(1.0f, 0.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::neutralPixelColour(0.9f, 0.9f, 0.3f, 1.0f);
float SensorsManager::DotInfo::friendlyPixelSize = 1.0f;
float SensorsManager::DotInfo::alliedPixelSize = 1.0f;
float SensorsManager::DotInfo::enemyPixelSize = 1.0f;
vector4 SensorsManager::DotInfo::missilePixelColour(1.0f, 0.349f, 0.199f, 1.0f);
float SensorsManager::DotInfo::missilePixelSize = 4.0f;
float SensorsManager::s_highlightMaxAlpha = 0.3f;

// The newest manager is the current one. Each remembers the one before it in m_previous, and the
// destructor hands the role back.
SensorsManager* SensorsManager::s_current = nullptr;
// Points at the view mode held by the current manager's interface, or is null when there is none,
// in which case the queries use FallbackModeWord.
std::atomic<std::atomic<int32_t>*> SensorsManager::s_modeWord{nullptr};
std::atomic<float> SensorsManager::s_zoomStateWord{0.0f};
std::atomic<float> SensorsManager::s_blinkAlphaWord{1.0f};

using sensorsview::Clamp01;
using sensorsview::Controller;

namespace {

// The least camera distance while free zoom is on.
constexpr float kFreeZoomMinDistance = 20.0f;

const char* const kTuningFile = "Data:UI\\SensorsManager\\SensorsManager.lua";

// A function-local static, so the tuning exists whenever it is first asked for. The blink table is
// derived from two other fields, hence the rebuild before first use.
SensorsTuning& TuningStore()
{
    static SensorsTuning tuning = [] {
        SensorsTuning t;
        t.rebuildBlink();
        return t;
    }();
    return tuning;
}

// Owned here: smStartup makes it, smShutdown deletes it, and it stays null if the file has no
// "worldGraphics" table.
ATITemplate* gWorldTemplate = nullptr;

// These bits must agree with the flags prepareHUD sets: 1 for an eye above the world plane, 2 for
// below, 4 for the dark part of a flash.
ATIPossibleVisFlag gVisFlags[] = {
    {"SVF_Above", 1},
    {"SVF_Below", 2},
    {"SVF_FlashOff", 4},
    {nullptr, 0},
};


}  // namespace

// ---- Tuning -------------------------------------------------------------------------------------

void smReadColour(LuaConfig& config, const char* key, vector4& out)
{
    if (config.GetType(key) != LuaConfig::LT_Table)
        return;
    // All four numbers are needed. An array of three changes nothing rather than setting part of
    // the colour.
    float c[4];
    if (config.GetFloatArray(key, c, 4) == 4)
        out = vector4(c[0], c[1], c[2], c[3]);
}

void smReadFloat(LuaConfig& config, const char* key, float& out)
{
    if (config.GetType(key) == LuaConfig::LT_Number)
        config.GetFloat(key, out);
}

SensorsTuning& smTuning() { return TuningStore(); }

// Resets the tuning values and what is copied or derived from them. The world template and the
// DotInfo statics are left alone.
void smResetTuning()
{
    TuningStore() = SensorsTuning();
    TuningStore().rebuildBlink();
    SensorsManager::s_highlightMaxAlpha = TuningStore().highlightMaxAlpha;
}

ATITemplate* smWorldTemplate() { return gWorldTemplate; }

// Splits a blink cycle, phase 0 to 1, into rise, on, fall and off. With T = 0.1 and F = 0.5 the
// alpha rises until 0.1, holds 1 until 0.5, falls until 0.6 and is 0 for the rest. The segments
// are in order only while T <= F and F + T <= 1. Call it after changing either value.
void SensorsTuning::rebuildBlink()
{
    const float T = blinkTransitionTime, F = blinkOnFraction;
    blink[0] = {0.0f, T, 0.0f, 1.0f};
    blink[1] = {T, F, 1.0f, 1.0f};
    blink[2] = {F, F + T, 1.0f, 0.0f};
    blink[3] = {F + T, 1.0f, 0.0f, 0.0f};
}

// Takes the first segment whose end reaches the phase and interpolates within it. With T = 0.1,
// phase 0.05 lies halfway up the rise and gives 0.5. A phase past the last segment gives 0.
float SensorsTuning::blinkAt(float phase) const
{
    for (const BlinkSegment& s : blink) {
        if (s.end >= phase) {
            const float span = s.end - s.start;
            // A transition time of 0 makes segments of no length, which would otherwise divide by
            // zero.
            const float u = span != 0.0f ? (phase - s.start) / span : 0.0f;
            return s.startAlpha * (1.0f - u) + s.endAlpha * u;
        }
    }
    return 0.0f;
}

// Reads the tuning over the present values and brings the things derived from it up to date. It
// reports success even when the file doesn't load.
bool smStartup()
{
    SensorsManager::createOutlines();
    SensorsTuning& t = TuningStore();
    LuaConfig config("SensorsManager");
    // A missing file leaves every default.
    const bool loaded = config.LoadFile(kTuningFile);
    // Registered before the world template is created below, and removed in smShutdown after that
    // template is deleted.
    ATIPossibleVisFlagsAdd(gVisFlags);
    if (loaded) {
        smReadFloat(config, "smTwkBlinkTime", t.blinkTime);
        smReadFloat(config, "smTwkZoomTime", t.zoomTime);
        smReadFloat(config, "smTwkZoomMainView", t.zoomMainView);
        smReadFloat(config, "smTwkZoomOutDistance", t.zoomOutDistance);
        smReadFloat(config, "smTwkMinZoomOutDistance", t.minZoomOutDistance);
        smReadFloat(config, "smTwkMaxZoomOutDistance", t.maxZoomOutDistance);
        smReadFloat(config, "smTwkNearClipPlane", t.nearClipPlane);
        smReadFloat(config, "smTwkFarClipPlane", t.farClipPlane);
        smReadFloat(config, "smTwkFocusCull", t.focusCull);
        smReadFloat(config, "smTwkMaxMovementDistance", t.maxMovementDistance);
        if (config.GetType("smTwkWidescreen") == LuaConfig::LT_Number)
            config.GetBool("smTwkWidescreen", t.widescreen);
        smReadFloat(config, "smTwkBlinkOnFraction", t.blinkOnFraction);
        smReadFloat(config, "smTwkBlinkTransitionTime", t.blinkTransitionTime);
        smReadFloat(config, "smTwkHighlightMaxAlpha", t.highlightMaxAlpha);
        using D = SensorsManager::DotInfo;
        smReadColour(config, "friendlyPixelColour", D::friendlyPixelColour);
        smReadColour(config, "alliedPixelColour", D::alliedPixelColour);
        smReadColour(config, "enemyPixelColour", D::enemyPixelColour);
        smReadColour(config, "neutralPixelColour", D::neutralPixelColour);
        smReadFloat(config, "friendlyPixelSize", D::friendlyPixelSize);
        smReadFloat(config, "alliedPixelSize", D::alliedPixelSize);
        smReadFloat(config, "enemyPixelSize", D::enemyPixelSize);
        smReadFloat(config, "missilePixelSize", D::missilePixelSize);
        smReadColour(config, "missilePixelColour", D::missilePixelColour);
        smReadFloat(config, "miscPixelSize", D::miscPixelSize);
        smReadColour(config, "miscPixelColour", D::miscPixelColour);
        smReadColour(config, "worldPlaneColour", t.worldPlaneColour);
        smReadColour(config, "worldLineColour", t.worldLineColour);
        smReadFloat(config, "worldPlaneToWorldBoundSize", t.worldPlaneToWorldBoundSize);
        smReadFloat(config, "horizonToCameraZoom", t.horizonToCameraZoom);
        smReadFloat(config, "letterboxAspect", t.letterboxAspect);
        if (config.GetType("worldGraphics") == LuaConfig::LT_Table) {
            // Drops the template of an earlier start-up, so running this twice doesn't leak it.
            delete gWorldTemplate;
            gWorldTemplate = new ATITemplate(config, "worldGraphics");
        }
    }
    // This static is a copy of the tuning value, so it has to be set again after the file is read,
    // and likewise in smResetTuning.
    SensorsManager::s_highlightMaxAlpha = t.highlightMaxAlpha;
    if (const CameraTuning* camera = CameraTuning::i())
        MainUI::i()->setSensorsThreshold(camera->cameraDistanceMax, t.minZoomOutDistance, 1.0f);
    // Must follow the reading of the on fraction and transition time, or blinkAt would go on using
    // segments made from the old ones.
    t.rebuildBlink();
    return true;
}

bool smShutdown()
{
    SensorsManager::destroyOutlines();
    delete gWorldTemplate;
    gWorldTemplate = nullptr;
    ATIPossibleVisFlagsRemove(gVisFlags);
    return true;
}

namespace {

// The zoom-out distance of the game's manager at `point` between the sensors view's limits.
void ZoomOutBetweenLimits()
{
    // A linear blend: with limits of 6000 and 16000 and a zoomMainView of 0.3 the distance becomes
    // 9000. Without a manager there is nothing to set.
    const SensorsTuning& t = TuningStore();
    if (SensorsManager* manager = SensorsManager::current())
        manager->setInitialZoomOutDistance(t.minZoomOutDistance +
                                           (t.maxZoomOutDistance - t.minZoomOutDistance) * t.zoomMainView);
}

// Raises a distance to the camera's default maximum if it is below it, so that neither sensors
// limit set by a call falls under the normal view's range. Without camera tuning it passes through
// unchanged.
float AtLeastDefaultMax(float d)
{
    if (const CameraTuning* camera = CameraTuning::i())
        return d < camera->cameraDefaultMaxDistance ? camera->cameraDefaultMaxDistance : d;
    return d;
}

}  // namespace

// Besides moving the limit, this replaces the zoom-out distance the current manager had
// remembered, as smSetMaxCameraDistance does too.
void smSetMinCameraDistance(float distance)
{
    TuningStore().minZoomOutDistance = AtLeastDefaultMax(distance);
    ZoomOutBetweenLimits();
}

void smSetMaxCameraDistance(float distance)
{
    TuningStore().maxZoomOutDistance = AtLeastDefaultMax(distance);
    ZoomOutBetweenLimits();
}

float smGetHighlightMaxAlpha() { return TuningStore().highlightMaxAlpha; }

// ---- The camera zoom proxy ----------------------------------------------------------------------

void SMCameraZoomProxy::EnableFreeZoom(bool on)
{
    // A repeated call must do nothing: enabling twice would save the free-zoom limits over the
    // real ones, and those would then be lost.
    if (on == m_freeZoom)
        return;
    CameraCommand* cc = Controller();
    if (on) {
        if (cc != nullptr) {
            CameraQV& camera = cc->getCamera();
            // From here until free zoom ends, the getters answer from these saved values and the
            // setters change them, while the camera itself runs on the wider limits.
            m_distance = camera.getDistance();
            m_minDistance = camera.getMinDistance();
            m_maxDistance = camera.getMaxDistance();
            camera.setMinDistance(kFreeZoomMinDistance);
            camera.setMaxDistance(TuningStore().maxZoomOutDistance);
        }
        m_freeZoom = true;
        return;
    }
    m_freeZoom = false;
    if (cc != nullptr) {
        // The limits may have been changed through the setters during free zoom, so the latest
        // ones are applied. The distance isn't put back.
        cc->getCamera().setMinDistance(m_minDistance);
        cc->getCamera().setMaxDistance(m_maxDistance);
    }
}

float SMCameraZoomProxy::getDistance() const
{
    CameraCommand* cc = Controller();
    return m_freeZoom || cc == nullptr ? m_distance : cc->getCamera().getDistance();
}

float SMCameraZoomProxy::getMinDistance() const
{
    CameraCommand* cc = Controller();
    return m_freeZoom || cc == nullptr ? m_minDistance : cc->getCamera().getMinDistance();
}

float SMCameraZoomProxy::getMaxDistance() const
{
    CameraCommand* cc = Controller();
    return m_freeZoom || cc == nullptr ? m_maxDistance : cc->getCamera().getMaxDistance();
}

void SMCameraZoomProxy::setMinDistance(float d)
{
    CameraCommand* cc = Controller();
    if (m_freeZoom || cc == nullptr)
        m_minDistance = d;
    else
        cc->getCamera().setMinDistance(d);
}

void SMCameraZoomProxy::setMaxDistance(float d)
{
    CameraCommand* cc = Controller();
    if (m_freeZoom || cc == nullptr)
        m_maxDistance = d;
    else
        cc->getCamera().setMaxDistance(d);
}

void SMCameraZoomProxy::SetDistance(float d)
{
    CameraCommand* cc = Controller();
    // The distance goes to the focal point rather than to the camera. During free zoom, or with no
    // controller or focus, it is merely remembered in m_distance.
    if (!m_freeZoom && cc != nullptr && cc->getFocus() != nullptr) {
        cc->getFocus()->m_params.distance = d;
        cc->getFocus()->m_params.held = false;
        return;
    }
    m_distance = d;
}

// ---- Lifetime -----------------------------------------------------------------------------------

SensorsManager::SensorsManager(MainUI* ui) : m_mainUI(ui)
{
    m_nearOrbit.distance = 1.0f;
    m_farOrbit.distance = 1.0f;
    m_nearOrbit.target = m_farOrbit.target = vector3(0.0f, 0.0f, 0.0f);
    m_zoomProxy = new SMCameraZoomProxy;
    // This manager has to become the current one before publish is called, because publish ignores
    // a manager that isn't.
    m_previous = s_current;
    s_current = this;
    initialize();
    publish();
}

SensorsManager::~SensorsManager()
{
    // The view is still in sensors mode, so the close is finished at once instead of over several
    // frames, giving back clips, limits, move range and control. These calls use the zoom proxy,
    // which is why it is deleted afterwards.
    if (viewMode() == 1) {
        switchFrom();
        setNearView();
        closeForGood();
    }
    delete m_zoomProxy;
    m_zoomProxy = nullptr;
    stopAmbience(0.0f);
    // A manager that isn't current leaves the published words as they are. Otherwise the previous
    // one takes over, or, if there is none, the words return to closed and fully lit.
    if (s_current == this) {
        s_current = m_previous;
        MainUIImpl* impl = m_previous != nullptr ? m_previous->m_mainUIImpl : nullptr;
        s_modeWord.store(impl != nullptr ? &impl->sensorsViewModeWord() : nullptr, std::memory_order_release);
        if (m_previous != nullptr) {
            m_previous->publish();
        } else {
            s_zoomStateWord.store(0.0f, std::memory_order_release);
            s_blinkAlphaWord.store(1.0f, std::memory_order_release);
        }
    }
}

// The release stores here pair with the acquire loads in getZoomState and getBlinkAlpha.
void SensorsManager::publish() const
{
    if (s_current != this)
        return;
    s_zoomStateWord.store(zoomState(), std::memory_order_release);
    s_blinkAlphaWord.store(m_blinkAlpha, std::memory_order_release);
}

void SensorsManager::initialize()
{
    m_zoomState = Closed;
    // Taken from the tuning without a range check; beginOpening clamps it before it is used for a
    // zoom.
    m_zoomOutDistance = TuningStore().zoomOutDistance;
    m_blinkTime = 0.0f;
    m_blinkAlpha = 1.0f;
    m_active = false;
    loadSounds();
}

void SensorsManager::setMainUIImpl(MainUIImpl* impl)
{
    m_mainUIImpl = impl;
    if (s_current == this)
        s_modeWord.store(impl != nullptr ? &impl->sensorsViewModeWord() : nullptr, std::memory_order_release);
}

int32_t SensorsManager::viewMode() const { return m_mainUIImpl != nullptr ? m_mainUIImpl->getSensorsViewMode() : 0; }

void SensorsManager::setViewMode(int32_t mode)
{
    if (m_mainUIImpl != nullptr)
        m_mainUIImpl->setSensorsViewMode(mode);
}

// Gives -1 when there is no sound manager, which stopAmbience takes to mean that no channel is
// playing.
long SensorsManager::playUnplaced(const PatchID& patch, float fade)
{
    void (*noCallback)(long) = nullptr;
    SoundManager* sound = SoundManager::i();
    return sound != nullptr ? sound->PlayPatch(patch, -1, noCallback, -1L, fade) : -1;
}

void SensorsManager::stopAmbience(float fade)
{
    if (m_ambienceChannel >= 0 && SoundManager::i() != nullptr)
        SoundManager::i()->StopPatch(m_ambienceChannel, fade);
    // Forgotten even when nothing could be stopped, so a second call has no effect on a channel
    // number that may since be in use elsewhere.
    m_ambienceChannel = -1;
}

bool SensorsManager::isCameraZoomEnabled() const { return !m_zoomProxy->isFreeZoom(); }

// ---- Queries ------------------------------------------------------------------------------------

namespace {

// The mode while no sensors manager publishes its engine's word (no in-game interface, or one
// going): asking must not make an interface.
std::atomic<int32_t>& FallbackModeWord()
{
    static std::atomic<int32_t> word{0};
    return word;
}

}  // namespace

bool SensorsManager::isEnabled()
{
    const std::atomic<int32_t>* word = s_modeWord.load(std::memory_order_acquire);
    if (word == nullptr)
        word = &FallbackModeWord();
    return word->load(std::memory_order_acquire) == 1;
}

// Stores the mode and nothing more: no zoom is started here. A mode stored in the fallback word
// isn't carried over when an interface's own word takes its place.
void SensorsManager::setEnabled(bool enabled)
{
    std::atomic<int32_t>* word = s_modeWord.load(std::memory_order_acquire);
    if (word == nullptr)
        word = &FallbackModeWord();
    word->store(enabled ? 1 : 0, std::memory_order_release);
}

// Holds until the current manager next publishes, which update does each time it runs.
void SensorsManager::setBlinkAlpha(float alpha) { s_blinkAlphaWord.store(alpha, std::memory_order_release); }

float SensorsManager::getZoomState() { return s_zoomStateWord.load(std::memory_order_acquire); }

bool SensorsManager::isBlinkOn() { return getBlinkAlpha() > 0.5f; }

float SensorsManager::getBlinkAlpha() { return s_blinkAlphaWord.load(std::memory_order_acquire); }

// The fraction is of the timer, which beginOpening starts at 0 and beginClosingFromOpen at the
// full zoom time. With a zoom time of 2 and the timer at 0.5 it is 0.25 in either direction.
float SensorsManager::zoomState() const
{
    switch (m_zoomState) {
    case Open:
        return 1.0f;
    case Opening:
    case Closing:
        return Clamp01(m_zoomTimer / TuningStore().zoomTime);
    default:
        return 0.0f;
    }
}

void SensorsManager::setInitialZoomOutDistance(float distance)
{
    m_zoomOutDistance =
        ClampDistance(distance, TuningStore().minZoomOutDistance, TuningStore().maxZoomOutDistance);
}

// ---- Commands -----------------------------------------------------------------------------------

void SensorsManager::toggle()
{
    if (!m_toggleAllowed)
        return;
    // An opening can be turned round halfway, but a toggle during a closing is ignored.
    if (m_zoomState == Closed)
        switchTo();
    else if (m_zoomState == Open || m_zoomState == Opening)
        switchFrom();
}

void SensorsManager::dragFocus(const Selection& selection)
{
    if (!m_toggleAllowed)
        return;
    // cullAndFocus changes the selection it is given, so the caller's is copied first.
    Selection copy(selection);
    cullAndFocus(copy);
    switchFrom();
}

void SensorsManager::cullAndFocus(Selection& selection)
{
    // Nothing selected means focusing on all the local player's awake ships. Without a local
    // player the selection stays empty.
    if (selection.empty()) {
        if (Player* player = localPlayer())
            selection = player->getAwakeShips();
    }
    const float cull = TuningStore().focusCull;
    // The cull distance is passed squared: a focusCull of 3000 goes in as 9,000,000.
    ccFocusCullRadiusMean(selection, cull * cull, nullptr);
    if (CameraCommand* cc = Controller())
        cc->adjustFocusKeepingEyePosition(selection);
}

// The sense is reversed: allowing the normal camera zoom means switching free zoom off.
void SensorsManager::enableCameraZoom(bool on) { m_zoomProxy->EnableFreeZoom(!on); }

void SensorsManager::addSensorsPlane(float height, float scale, const vector4& colour)
{
    // The cloud outlines keep the planes they are cut on.
    addOutlinePlane(height, scale, colour);
}

// ---- Zoom steps both editions take ---------------------------------------------------------------

void SensorsManager::zoomSounds(bool out)
{
    const SensorsTuning& t = TuningStore();
    SoundManager* sound = SoundManager::i();
    if (out) {
        playUnplaced(m_zoomOutSound, 0.0f);
        // The channel is kept so that the closing can fade out this very sound, over the same zoom
        // time.
        m_ambienceChannel = playUnplaced(m_ambience, t.zoomTime);
    } else {
        playUnplaced(m_zoomInSound, 0.0f);
        stopAmbience(t.zoomTime);
    }
    if (sound != nullptr)
        sound->setInSensorsManager(out);
}

// Saves the near state, then sets up the two orbits and takes control from the player. The rest of
// the zoom relies on the values stored here.
void SensorsManager::beginOpening()
{
    const SensorsTuning& t = TuningStore();
    zoomSounds(true);

    m_active = true;
    m_zoomTimer = 0.0f;
    m_zoomState = Opening;

    // Must be read before the maximum is raised below. beginClosing gives back the minimum,
    // closeForGood the maximum and the distance.
    m_nearDistance = m_zoomProxy->getDistance();
    m_savedMaxDistance = m_zoomProxy->getMaxDistance();
    m_savedMinDistance = m_zoomProxy->getMinDistance();
    // The limits may have moved since this distance was remembered.
    m_zoomOutDistance = ClampDistance(m_zoomOutDistance, t.minZoomOutDistance, t.maxZoomOutDistance);

    if (CameraCommand* cc = Controller()) {
        m_nearOrbit = cc->getCamera().getParam();
        // The far orbit differs from the near one in distance, so the zoom moves straight out
        // along the present line of sight.
        m_farOrbit = m_nearOrbit;
        m_farOrbit.distance = m_zoomOutDistance;
        m_farOrbit.held = false;
        cc->useInterpolation(false);
        // The focal point takes over the camera's present orbit, so both start the zoom from the
        // same place.
        if (FocalPoint* focus = cc->getFocus())
            focus->m_params = cc->getCamera().getParam();
    }
    m_zoomProxy->setMaxDistance(t.maxZoomOutDistance);
    if (CameraCommand* cc = Controller())
        cc->allowControl(false);
}

void SensorsManager::beginClosing()
{
    if (CameraCommand* cc = Controller()) {
        // The start is wherever the camera is now, not where the opening would have ended, so the
        // zoom in begins without a jump.
        m_farOrbit = cc->getCamera().getParam();
        m_nearOrbit = m_farOrbit;
        m_nearOrbit.distance = m_nearDistance;
        m_nearOrbit.held = false;
    }
    // openingDone raised the minimum to the sensors view's limit, and the way back passes below
    // that. The maximum stays raised until closeForGood, as the camera is still far out.
    m_zoomProxy->setMinDistance(m_savedMinDistance);
    if (CameraCommand* cc = Controller()) {
        cc->useInterpolation(false);
        cc->allowControl(false);
    }
}

void SensorsManager::beginClosingFromOpen()
{
    // The next opening returns to the distance the player left.
    m_zoomOutDistance = m_zoomProxy->getDistance();
    zoomSounds(false);
    m_active = false;
    // closingStep counts the timer down, so it starts full.
    m_zoomTimer = TuningStore().zoomTime;
    m_zoomState = Closing;
    beginClosing();
}

void SensorsManager::openingDone()
{
    const SensorsTuning& t = TuningStore();
    m_zoomState = Open;
    updateCamera();
    // Raised at the end of the opening and not at its start, since the zoom begins at distances
    // below this limit.
    m_zoomProxy->setMinDistance(t.minZoomOutDistance);
    setActiveNearClip(t.nearClipPlane);
    if (CameraCommand* cc = Controller()) {
        cc->allowControl(true);
        cc->useInterpolation(true);
    }
    m_zoomFraction = 1.0f;
}

// Counts the timer down through three stages: far view, near view with the camera still moving in,
// and closed. With a zoom time of 2 and a zoomMainView of 0.25, the near view comes on once the
// timer is at 0.5 or less.
void SensorsManager::closingStep(float step)
{
    const SensorsTuning& t = TuningStore();
    CameraCommand* cc = Controller();
    m_zoomTimer -= step;
    // The timer may have gone below 0 by now. The fraction is clamped to 0, so the last
    // updateCamera lands exactly on the near orbit. The returned distance isn't needed here.
    zoomUpdate(m_zoomTimer, t.zoomTime);
    if (m_zoomTimer <= 0.0f) {
        m_zoomState = Closed;
        // Also needed here because one long step can skip the near-view stage. If that stage has
        // run, the call returns at once.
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
        // Comes before updateCamera so that a longer near distance counts in the same frame.
        updateOrbitStart();
        updateCamera();
        if (cc != nullptr)
            cc->useInterpolation(false);
    }
}

void SensorsManager::setFarView()
{
    // A second call would save the far clip planes and move range as if they were the normal ones.
    if (m_farView)
        return;
    const SensorsTuning& t = TuningStore();
    m_farView = true;
    saveClips();
    setActiveFarClip(t.farClipPlane);
    if (m_mainUIImpl != nullptr) {
        m_savedMoveRange = m_mainUIImpl->m_movepad.getMaxMovementDistance();
        m_mainUIImpl->m_movepad.setMaxMovementDistance(t.maxMovementDistance);
    }
    // The same mode can also be set through setEnabled. If it is already 1, the filters are left
    // as they are.
    if (viewMode() != 1) {
        setViewMode(1);
        showFilters(true);
    }
}

// Undoes setFarView, then settles what the camera looks at. Without a preceding setFarView it does
// nothing, so the restored values are ones that were saved.
void SensorsManager::setNearView()
{
    if (!m_farView)
        return;
    m_farView = false;
    restoreClips();
    if (m_mainUIImpl != nullptr)
        m_mainUIImpl->m_movepad.setMaxMovementDistance(m_savedMoveRange);
    if (viewMode() != 0) {
        setViewMode(0);
        showFilters(false);
    }
    CameraCommand* cc = Controller();
    if (cc == nullptr)
        return;
    if (cc->getFocus() == nullptr && nearViewTakesFleet())
        cc->focusOnFleet();
    // Asked for again because focusOnFleet may have just supplied a focus.
    if (FocalPoint* focus = cc->getFocus())
        cc->getCamera().setParam(focus->m_params);
}

void SensorsManager::closeForGood()
{
    // The normal maximum comes back before the near distance is set, now that the camera has
    // finished moving in.
    m_zoomProxy->setMaxDistance(m_savedMaxDistance);
    if (CameraCommand* cc = Controller()) {
        cc->useInterpolation(true);
        cc->allowControl(true);
    }
    m_zoomProxy->SetDistance(m_nearDistance);
    restoreClips();
    if (Background* sky = gameRenderGetBackground())
        sky->setColourMultiplier(1.0f);
}

// Works out the world plane's and horizon's size, colour and visibility flags for a frame. The
// parameters point into the frame itself, so it must not be moved or destroyed while they are in
// use.
void SensorsManager::prepareHUD(HUDFrame& frame)
{
    const SensorsTuning& t = TuningStore();
    const float period = SensorsTuning::kFlashOnTime + SensorsTuning::kFlashOffTime;
    // Takes off one period instead of resetting to 0, so the overshoot is kept and the rhythm
    // doesn't drift.
    if (m_flashTimer > period)
        m_flashTimer -= period;

    CameraCommand* cc = Controller();
    const float eyeY = cc != nullptr ? cc->getCamera().getPosition().y : 1.0f;
    // An eye exactly on the plane counts as below. Without a camera the height of 1 selects above.
    uint32_t flags = eyeY > 0.0f ? 1u : 2u;
    if (m_worldPlaneFlash && m_flashTimer >= SensorsTuning::kFlashOnTime)
        flags |= 4u;

    const float h = Clamp01(m_zoomTimer / t.zoomTime);
    float size = 0.0f;
    if (universe != nullptr) {
        const vector3& bounds = universe->getWorldBoundsOuter();
        // The larger horizontal bound is used both ways, which keeps the plane square and covers
        // the longer side. Without a universe the size is 0.
        size = std::max(bounds.x, bounds.z) * t.worldPlaneToWorldBoundSize;
    }
    vector4 planeColour = t.worldPlaneColour, lineColour = t.worldLineColour;
    float horizon = m_zoomProxy->getMaxDistance();
    // During a zoom the horizon grows from the normal maximum distance to the raised one, and the
    // plane fades with it. From 8000 to 20000 at h = 0.5 the horizon is 14000 and the colours have
    // half their alpha.
    if (m_zoomState == Opening || m_zoomState == Closing) {
        horizon = m_savedMaxDistance + (horizon - m_savedMaxDistance) * h;
        planeColour.w = std::min(planeColour.w * h, 1.0f);
        lineColour.w = std::min(lineColour.w * h, 1.0f);
    }
    frame.planeScale = vector3(size, 1.0f, size);
    const float hs = horizon * t.horizonToCameraZoom;
    frame.horizonScale = vector3(hs, hs, hs);
    frame.target = cc != nullptr ? cc->getCamera().getTarget() : vector3(0.0f, 0.0f, 0.0f);
    frame.values.flags = flags;
    frame.values.planeSize = size;
    frame.values.horizonScale = hs;
    frame.values.planeColour = planeColour;
    frame.values.lineColour = lineColour;

    // 0 is an empty parameter; the items refer to the rest by index.
    ATIParameter* params = frame.params;
    params[1].kind = ATIParameter::Scale;
    params[1].value.p = &frame.planeScale;
    params[2].kind = ATIParameter::Scale;
    params[2].value.p = &frame.horizonScale;
    params[3].kind = ATIParameter::Position;
    params[3].value.p = &frame.target;
    params[4].kind = ATIParameter::Colour;
    params[4].value.p = &frame.values.planeColour;
    params[5].kind = ATIParameter::Colour;
    params[5].value.p = &frame.values.lineColour;
}

void SensorsManager::recordHUD(const HUDFrame& frame)
{
    // The count belongs to the record and not to the frame, so it is kept aside while the values
    // are overwritten.
    const uint32_t count = m_lastHUD.count;
    m_lastHUD = frame.values;
    m_lastHUD.count = count + 1;
}

// ---- Per frame ----------------------------------------------------------------------------------

void SensorsManager::update(float dt)
{
    // The flash, zoom and blink are advanced before publishing, so that the static queries see
    // this frame's values.
    advanceFlash(dt);
    doZoom(dt);
    blinkUpdate(dt);
    publish();
}

// Turns the timer into the fraction that updateCamera blends by, so it has to run first. It also
// sets the background's brightness, from 1 in the near view through 0.7 at halfway to 0.4 when
// fully out.
float SensorsManager::zoomUpdate(float t, float total)
{
    m_zoomFraction = Clamp01(t / total);
    if (gameRenderGetBackground() != nullptr && m_mainUI != nullptr)
        m_mainUI->setBackgroundDim((1.0f - m_zoomFraction) * 0.6f + 0.4f);
    return m_nearDistance + (m_zoomOutDistance - m_nearDistance) * m_zoomFraction;
}

void SensorsManager::updateCamera()
{
    CameraCommand* cc = Controller();
    if (cc == nullptr)
        return;
    CameraQV& camera = cc->getCamera();
    // Both orbits follow the camera's present target, so a focus that moves during the zoom isn't
    // pulled back to where the zoom began.
    const vector3 target = camera.getParam().target;
    m_nearOrbit.target = target;
    m_farOrbit.target = target;
    m_nearOrbit.held = false;
    m_farOrbit.held = false;
    // Angles come from the near orbit; the distance is then replaced by the blend. Near 2000 and
    // far 12000 at a fraction of 0.25 give 4500.
    camera.setParam(m_nearOrbit);
    camera.setDistance(m_nearOrbit.distance * (1.0f - m_zoomFraction) + m_farOrbit.distance * m_zoomFraction);
    if (FocalPoint* focus = cc->getFocus()) {
        // The focal point's own held flag survives the copy, which would otherwise overwrite it
        // with the camera's.
        const bool held = focus->m_params.held;
        focus->m_params = camera.getParam();
        focus->m_params.held = held;
    }
}

// Lengthens the near orbit if the focused objects now need more distance to be framed, using a
// temporary focal point. It doesn't shorten it, so a close selection leaves the player's old
// distance alone.
void SensorsManager::updateOrbitStart()
{
    CameraCommand* cc = Controller();
    Selection* selection = cc != nullptr ? cc->getFocusSelection() : nullptr;
    if (selection == nullptr || selection->empty())
        return;
    FocalPoint point(*selection);
    float framing = 0.0f;
    point.update(&framing);
    if (framing > m_nearOrbit.distance) {
        m_nearOrbit.distance = framing;
        m_nearOrbit.held = false;
    }
}

void SensorsManager::blinkUpdate(float dt)
{
    m_blinkTime += dt;
    // The fractional part of the running time is the phase, so a cycle lasts one second of dt:
    // 3.25 gives 0.25.
    const float phase = m_blinkTime - std::floor(m_blinkTime);
    m_blinkAlpha = TuningStore().blinkAt(phase);
}
