// Playing a cinematic: the start at an origin, the simulation-tick step (clock, motion, events),
// the per-frame step (interpolated clock, cameras, the closing period's field of view), skipping,
// seeking, stopping, the view it supplies and the services its script commands call.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/Subtitle.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace nis_play {

// Stored as the closing period's start and end, this lies beyond the clock, so no field of view
// blend begins and renderTimeUpdate keeps returning true until nisOut sets real times.
constexpr float kNever = std::numeric_limits<float>::max();
// Dynamic flags the script commands set on followers.
constexpr unsigned kFocusAtEnd = 1, kRemainAtEnd = 2;
// Objects hidden before the cinematic hid the world: they stay hidden when it is shown again.
constexpr uint32_t kHiddenBefore = 0x10000000;

// For a pure rotation the transpose is the inverse, which is what a view matrix needs.
matrix3 Transposed(matrix3 m)
{
    m.Transpose();
    return m;
}


// The hide filter: scenery and the cinematic's own objects are left alone; hiding marks objects
// already hidden and leaves them; showing keeps marked objects hidden and clears their mark.
bool HideFilter(Ent* ent, bool hide)
{
    switch (ent->getEntType()) {
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Pebble:
    case EntType::Cloud: return false;
    default: break;
    }
    if ((ent->getDeterministicFlags() & Ent::DF_NIS) != 0)
        return false;
    if (hide) {
        if (ent->isLocalFlagSet(Ent::LF_Hidden)) {
            ent->setLocalFlag(kHiddenBefore, true);
            return false;
        }
        return true;
    }
    if (ent->isLocalFlagSet(kHiddenBefore)) {
        ent->setLocalFlag(kHiddenBefore, false);
        return false;
    }
    return true;
}

}  // namespace nis_play

// Puts the cinematic at its beginning. The origin has to be set and the followers started before
// update(0.0f), which poses everything from the origin and runs the events at time 0 unless the
// opening transition holds it back.
void NIS::start(const vector3& position, const matrix3& orientation, float returnFov)
{
    m_script->start();
    m_returnFov = returnFov;
    m_time = 0.0f;
    m_renderTime = 0.0f;
    m_nextEvent = 0;
    setOrigin(position, orientation);
    m_universeHidden = false;
    m_widescreenAtEnd = false;
    m_outStart = m_outEnd = nis_play::kNever;
    m_outStartFov = 0.0f;
    m_blendedFov = 0.0f;
    for (auto& [name, follower] : m_followers)
        follower->start();
    m_currentCamera = nullptr;
    // The first camera in the table is current until a script command picks another; the table is
    // sorted by name, so the names decide which one that is.
    if (!m_cameras.empty()) {
        m_currentCamera = m_cameras.begin()->second.get();
        m_transitionIn->setCameraFadeIn(m_currentCamera, 0.0f, 0.0f, 0.0f);
    }
    update(0.0f);
    m_transitionIn->cameraTransitionInSetup();
}

// Poses everything for time t. Leaders go first, then followers, then cameras, so an object that
// reads one from an earlier group gets this step's pose and not the last one's. Snap is set on
// leaders and followers only.
void NIS::runMotion(float t, bool snap)
{
    for (auto& [name, leader] : m_leaders) {
        if (snap)
            leader->setSnap(true);
        leader->update(t, m_origin, m_originOrient);
    }
    for (auto& [name, follower] : m_followers) {
        if (snap)
            follower->setSnap(true);
        follower->update(t, m_origin, m_originOrient);
    }
    for (auto& [name, camera] : m_cameras)
        camera->update(t, m_origin, m_originOrient);
}

void NIS::dispatch(const NISEvent& event)
{
    m_script->runCode(event.follower, event.follower != nullptr ? event.follower->getEnt() : nullptr, event.code.c_str());
}

void NIS::runEvents(float t)
{
    // Depends on m_events being sorted by time: with events at 1, 2 and 2.5 and t at 2, the first
    // two run and the third waits.
    while (m_nextEvent < m_events.size() && m_events[m_nextEvent].time <= t) {
        // The index moves on before the code runs, so a command that comes back into this loop
        // continues with the next event and does not repeat its own.
        const size_t index = m_nextEvent++;
        dispatch(m_events[index]);
    }
}

// One simulation step. While paused, or while the opening transition's update returns true, the
// clock stands still and no event runs. Motion precedes events, so commands act on objects already
// posed for the new time.
void NIS::update(float dt)
{
    if (m_paused || m_transitionIn->update(dt))
        return;
    m_transitionOut->update(dt);
    m_time += dt;
    runMotion(m_time, false);
    runEvents(m_time);
}

// One frame's step. False tells the caller that the closing period is over; a pause or an opening
// transition that holds the frame returns true.
bool NIS::renderTimeUpdate(float dt)
{
    if (m_paused)
        return true;
    // The frame lies part of a tick past m_time: at a rate of 10, a fraction of 0.5 adds 0.05
    // seconds.
    m_renderTime = Interpolator::m_simulationFraction / UniverseUpdateRate + m_time;
    if (m_transitionIn->renderTimeUpdate(dt))
        return true;
    for (auto& [name, leader] : m_leaders)
        leader->renderTimeUpdate(dt);
    for (auto& [name, follower] : m_followers)
        follower->renderTimeUpdate(dt);
    for (auto& [name, camera] : m_cameras)
        camera->renderTimeUpdate(m_renderTime, dt, m_origin, m_originOrient);
    if (m_renderTime > m_outStart) {
        // Blends from the camera's angle to the game's: from 60 to 40, a quarter of the way
        // through gives 55. A period of no length goes straight to the return angle, which avoids
        // dividing by zero.
        const float span = m_outEnd - m_outStart;
        if (span > 0.0f) {
            const float a = std::clamp((m_renderTime - m_outStart) / span, 0.0f, 1.0f);
            m_blendedFov = m_outStartFov + (m_returnFov - m_outStartFov) * a;
        } else {
            m_blendedFov = m_returnFov;
        }
    }
    m_transitionOut->renderTimeUpdate(dt);
    return m_renderTime <= m_outEnd;
}

// Moving forward runs each event passed on the way; moving back only repositions m_nextEvent and
// undoes nothing. At time 5 of 10 with events at 1, 3 and 6, a seek to 2 makes the event at 3 next
// and runs none, while a seek to 7 runs the one at 6.
void NIS::seek(float t)
{
    t = std::clamp(t, 0.0f, m_length);
    if (t < m_time) {
        // Back in time: the first event after t becomes the next one.
        m_nextEvent = 0;
        while (m_nextEvent < m_events.size() && m_events[m_nextEvent].time <= t)
            ++m_nextEvent;
    }
    m_time = t;
    runMotion(m_time, false);
    runEvents(m_time);
}

bool NIS::skip()
{
    // Refused during the closing, or in the last stretch reserved for a skip transition: with a
    // length of 30 and a transition of 2, from just past 28.
    if (m_script->isWideScreenOut() || (m_skipTransition != 0 && m_time > m_length - m_skipTransitionTime))
        return false;
    // While this is set playSpeech stays silent and the script's cameraBlendOut and cameraFadeOut
    // do nothing.
    m_skipping = true;
    for (auto& [name, follower] : m_followers) {
        follower->destroyEffects();
        if (Ship* ship = nisShipOf(follower->getEnt())) {
            Squadron* squadron = ship->getSquadron();
            if (auto* jump = squadron != nullptr ? dynamic_cast<HyperSpaceBaseCommand*>(squadron->getActiveCommand()) : nullptr)
                jump->jumpEffectToEnd();
        }
    }
    const float cut = m_length - m_skipTransitionTime;
    float last = -nis_play::kNever;
    // The test looks at the last time handled, so with cut at 28 and events at 10, 27, 28.5 and
    // 29, the one at 28.5 still runs and the one at 29 does not.
    while (m_nextEvent < m_events.size() && last < cut) {
        const NISEvent& event = m_events[m_nextEvent];
        if (event.time > last) {
            last = event.time;
            m_time = event.time;
            runMotion(m_time, true);
        }
        ++m_nextEvent;
        dispatch(event);
    }
    if (!m_events.empty()) {
        // With a transition time of zero or more this is the pose at cut, while the clock goes to
        // the full length. A cinematic without events keeps its clock and pose.
        runMotion(std::min(cut, std::max(m_length, m_events.back().time)), true);
        m_time = m_length;
    }
    m_skipping = false;
    renderTimeUpdate(0.0f);
    if (m_skipTransition == 3) {
        m_transitionOut->setCameraBlendOut(m_skipCamera, m_skipTransitionTime);
        m_transitionOut->executeOutTransition(m_currentCamera);
    }
    return true;
}

// Turns a cinematic's object into an ordinary one for normal play. An object that is not a ship,
// or a ship with no squadron, gets just the first part of this.
void NIS::handleRemainAtEnd(MotionFollowerBase& follower)
{
    Ent* object = follower.getEnt();
    if (object == nullptr)
        return;
    object->setNISShip(false);
    object->setLocalFlag(Ent::LF_LODLocked, false);
    Ship* ship = nisShipOf(object);
    if (ship == nullptr)
        return;
    ship->setInvincible(false);
    Squadron* squadron = ship->getSquadron();
    if (squadron == nullptr)
        return;
    if (follower.getEntGroupName()[0] != '\0' && universe != nullptr)
        if (ENTGroup* group = universe->getENTGroupManager().addENTGroup(follower.getEntGroupName()))
            group->addSquadronToENTGroup(squadron);
    if (Formation* formation = squadron->getRootFormation()) {
        formation->reposition(true);
        formation->stop();
    }
    // The cinematic took the controller's leave to run when it made the ship; without it back the
    // next tick's steering check would switch the controller off again and the ship never fly.
    if (ShipController* controller = ship->getShipController()) {
        controller->stop();
        controller->m_shipLetsRun = true;
    }
    ship->enableControllerSteering(true);
    if (EngineTrailSystem* trails = ship->getEngineTrails())
        trails->enableThrustUpdate(true);
    squadron->setTactics(static_cast<SquadronTactics>(1));
    const int32_t player = nisOwnerIndex(*ship);
    // Keep moving to the named group's place, or else the named volume's; otherwise halt through
    // the order road, as a player's halt would.
    const char* target = follower.getKeepMovingTarget();
    if (follower.isDynamicFlagSet(MotionFollowerBase::kKeepMoving) && target[0] != '\0') {
        ENTGroup* group = universe != nullptr ? universe->getENTGroupManager().getENTGroup(target) : nullptr;
        if (group != nullptr) {
            squadron->orderMoveCommand(group->getPosition(), player, false, Command::CO_Script);
            return;
        }
        // A name that matches neither a group nor a volume falls through to the halt below.
        if (Volume* volume = GameQuery::FindVolumeByName(target, QV2_VT_Any)) {
            squadron->orderMoveCommand(volume->getPosition(), player, false, Command::CO_Script);
            return;
        }
    }
    SquadronList halted;
    halted.push_back(squadron);
    sendHaltOrder(halted, static_cast<uint32_t>(player), false);
}

// Followers flagged to remain hand their objects over to normal play; the others are stopped. When
// another cinematic continues from this one, the hidden or paused universe is left as it is.
void NIS::stop(bool continuing)
{
    for (auto& [name, follower] : m_followers) {
        if (follower->isDynamicFlagSet(nis_play::kRemainAtEnd))
            handleRemainAtEnd(*follower);
        else
            follower->stop();
    }
    if (continuing)
        return;
    if (m_universeHidden)
        hideUniverse(false);
    if (universe != nullptr && universe->isNISPaused())
        universe->nisPauseUniverse(false);
}

// Counts a finished transition too, so executeOutTransition below does not start a second one and
// NISManager::stop leaves the orbit alone.
bool NIS::hasEndingTransition() const { return m_transitionOut->isRunning() || m_transitionOut->isDone(); }

void NIS::executeOutTransition()
{
    if (!hasEndingTransition())
        m_transitionOut->executeOutTransition(m_currentCamera);
}

// The opening transition takes precedence over the ending one, and either over the current camera.
// False means there is no view to show, and the outputs may then be unset.
bool NIS::getCurrentCameraParameters(float& fov, matrix4& view)
{
    if (m_currentCamera == nullptr)
        return false;
    if (m_transitionIn->isRunning())
        return m_transitionIn->getCameraTransition(fov, view);
    if (m_transitionOut->isRunning())
        return m_transitionOut->getCameraTransition(fov, view);
    vector3 eye;
    m_currentCamera->getEyeInterpolPosition(eye);
    vector3 target;
    if (m_currentCamera->getTargetInterpolPosition(target)) {
        matrix3 heading;
        // The heading points from the target back to the eye: an eye at 0, 0, 10 looking at the
        // origin gives 0, 0, 10.
        physCreateCoordSysFromHeading(heading, eye - target);
        view = MakeCameraMatrix(eye, nis_play::Transposed(heading));
    } else {
        matrix3 orientation;
        m_currentCamera->getEyeInterpolCoordSys(orientation);
        view = MakeCameraMatrix(eye, nis_play::Transposed(orientation));
    }
    // start sets m_blendedFov to 0, which stands for no closing blend yet.
    fov = m_blendedFov > 0.0f ? m_blendedFov : m_currentCamera->getVerticalFOV();
    return true;
}

// No focus blur is reported during a transition, when the view need not be the current camera's.
bool NIS::getCurrentCameraDOF(float& a, float& b)
{
    if (m_currentCamera == nullptr || m_transitionIn->isRunning() || m_transitionOut->isRunning())
        return false;
    a = m_currentCamera->getDOFAmount();
    b = m_currentCamera->getDOFFocusDistance();
    return true;
}

// ---- script services ----

MotionCameraBase* NIS::cameraNamed(const char* name) const { return getMotionCamera(name != nullptr ? name : ""); }

void NIS::setCurrentCamera(const char* name)
{
    if (MotionCameraBase* camera = cameraNamed(name))
        m_currentCamera = camera;
}

void NIS::setCameraBlendIn(const char* name, float t)
{
    setCurrentCamera(name);
    m_transitionIn->setCameraBlendIn(cameraNamed(name), t);
}

void NIS::setCameraFadeIn(const char* name, float a, float b, float c)
{
    setCurrentCamera(name);
    m_transitionIn->setCameraFadeIn(cameraNamed(name), a, b, c);
}

// Unlike setCameraFadeOut, which only prepares the transition for executeOutTransition to start
// later, this starts it at once.
void NIS::setCameraBlendOut(const char* name, float t)
{
    setCurrentCamera(name);
    m_transitionOut->setCameraBlendOut(cameraNamed(name), t);
    m_transitionOut->executeOutTransition(m_currentCamera);
}

void NIS::setCameraFadeOut(const char* name, float a, float b, float c)
{
    setCurrentCamera(name);
    m_transitionOut->setCameraFadeOut(cameraNamed(name), a, b, c);
}

// Recorded for skip, which uses it once the events have been run through; the current camera does
// not change here.
void NIS::setCameraBlendOutOnSkip(const char* name, float t)
{
    m_skipTransition = 3;
    m_skipTransitionTime = t;
    m_skipCamera = cameraNamed(name);
}

void NIS::setCameraFadeOutOnSkip(const char* name, float t, float, float) { setCameraBlendOutOnSkip(name, t); }

void NIS::setCameraLeave() { m_transitionOut->setCameraLeave(); }

void NIS::wideScreenOut(float t)
{
    nisOut(t);
    // nisOut sets this flag to true, so it must be cleared after that call.
    m_widescreenAtEnd = false;
    if (MainUI::isCreated() && MainUI::i() != nullptr)
        MainUI::i()->wideScreenOut(t);
}

void NIS::nisOut(float t)
{
    // The closing period is measured on the cinematic's own clock, where the command ran: the end
    // it gives is where the simulation tick ends the play. The frame's render time differs from
    // machine to machine (and is never set where nothing draws), so it must not decide that tick;
    // the frames blend over the same period as they reach it.
    m_outStart = m_time;
    m_outEnd = m_time + t;
    m_outStartFov = m_currentCamera != nullptr ? m_currentCamera->getVerticalFOV() : m_returnFov;
    m_widescreenAtEnd = true;
}

void NIS::hideUniverse(bool hide)
{
    m_universeHidden = hide;
    if (universe != nullptr)
        universe->hideByFilter(&nis_play::HideFilter, hide);
}

void NIS::pauseUniverse(bool pause)
{
    if (universe != nullptr)
        universe->nisPauseUniverse(pause);
}

// An empty selection is not passed on, which leaves the end focus as it was.
void NIS::focus()
{
    Selection selection;
    for (auto& [name, follower] : m_followers)
        if (follower->isDynamicFlagSet(nis_play::kFocusAtEnd))
            if (Ent* object = follower->getEnt())
                selection.push_back(object);
    if (!selection.empty())
        m_transitionOut->setEndFocus(selection);
}

void NIS::speechSetDirectory(const char* folder)
{
    char text[300];
    std::snprintf(text, sizeof text, "data:sound/speech/nis/%s/", folder != nullptr ? folder : "");
    m_speechFolder = text;
}

void NIS::setSMPTE(std::unique_ptr<SMPTE> overlay) { m_smpte = std::move(overlay); }

void NIS::removeSMPTE() { m_smpte.reset(); }

void NIS::playSpeech(const char* id, int actor, float duration)
{
    if (m_skipping || id == nullptr || id[0] == '\0')
        return;
    Subtitle* subtitles = Subtitle::instance();
    if (subtitles == nullptr)
        return;
    SoundManager* sound = SoundManager::i();
    // Copied into a string because the path is replaced below, and a bare pointer might then no
    // longer hold the old text.
    const std::string remembered = sound != nullptr && sound->GetSubtitlePath() != nullptr ? sound->GetSubtitlePath() : "";
    if (sound != nullptr)
        sound->SetSubtitlePath(m_speechFolder.c_str());
    // A leading dollar sign is dropped from the first of the two ids only: $100 is passed as 100
    // and then as $100.
    subtitles->add(actor, id[0] == '$' ? id + 1 : id, id, duration, 1, false);
    if (sound != nullptr)
        sound->SetSubtitlePath(remembered.c_str());
}
