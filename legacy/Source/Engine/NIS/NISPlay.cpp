// Playing a cinematic of this edition: the start at an origin, the simulation step (clock, motion,
// events), the frame step (interpolation, the way in, the cameras and the field of view blended
// back at the end), skipping, seeking, stopping with the kept ships handed to the game, the view
// it supplies and the services its script commands call.
#include <algorithm>
#include <cstdio>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISSpeech.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Saga/GameQuery.h"

namespace nis_play {

// The type test is what makes the static_cast valid. Null passes through as null, so callers can
// chain it onto getEnt without a test of their own.
Ship* shipOf(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

// A ship without an owner counts as player 0, so an order can still be given in a player's name.
uint32_t ownerIndex(const Ship& ship)
{
    const Player* owner = ship.getPlayerOwner();
    return owner != nullptr ? static_cast<uint32_t>(owner->m_playerIndex) : 0u;
}

// A ship without a formation is left as it is. Only the hand-over at the end of a cinematic also
// stops the formation; the hyperspace commands just reposition it.
void repositionFormation(Ship& ship, bool stop)
{
    if (Formation* formation = ship.getFormation()) {
        formation->reposition(true);
        if (stop) formation->stop();
    }
}

// Takes the matrix by value, because Transpose changes its object in place.
matrix3 transposed(matrix3 m)
{
    m.Transpose();
    return m;
}

// The level-of-detail lock the "lockLOD" command sets.
constexpr uint32_t kLODLocked = 0x2000000;

}  // namespace nis_play

// Picks the objects that hiding the universe applies to. The scenery types listed stay out of it,
// and so does an object flagged as belonging to a cinematic; the rest is taken. Hiding and showing
// again use this same filter.
bool hideUniverseFilter(Ent* object)
{
    switch (object->getEntType()) {
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Pebble:
    case EntType::Cloud: return false;
    default: break;
    }
    return (object->getDeterministicFlags() & Ent::DF_NIS) == 0;
}

// Resets the clocks and the way out, starts the followers and brings the scene to time 0. The
// script and the followers are started before update(0.0f), since that call may already run events
// which refer to them.
void NIS::start(const vector3& origin, const matrix3& orientation, float endFov)
{
    m_script->start();
    m_endFov = endFov;
    m_time = 0.0f;
    m_renderTime = 0.0f;
    m_nextEvent = 0;
    m_origin = origin;
    m_originOrient = orientation;
    m_universeHidden = false;
    m_wideScreenAtEnd = false;
    // No way out is set yet; setWayOut replaces both values when a command asks for one.
    m_viewBlendStart = m_viewBlendEnd = kNever;
    m_viewBlendFrom = 0.0f;
    m_fovOverride = 0.0f;
    for (auto& [name, follower] : m_followers) follower->start();
    // The table's own order decides which camera is first. Without a camera the member stays as it
    // was.
    if (!m_cameras.empty()) m_currentCamera = m_cameras.begin()->second.get();
    // A default way in without duration. It is set before the first update, so that a
    // cameraBlendIn or cameraFadeIn event at time 0 can replace it.
    m_transition->setCameraFadeIn(m_currentCamera, 0.0f, 0.0f, 0.0f);
    // A step of no length: it places the leaders and followers for time 0 and runs the events due
    // then, unless the transition holds the clock. The set-up of the way in follows, once those
    // events have chosen their camera.
    update(0.0f);
    m_transition->cameraTransitionInSetup();
}

// One simulation step. While the transition reports that it is busy, the clock stands still and no
// event runs. Motion comes before the events, so a script command finds its object where it
// belongs at this time.
void NIS::update(float dt)
{
    if (m_paused) return;
    if (m_transition->update(dt)) return;
    m_time += dt;
    runMotion(m_time);
    runEvents(m_time);
}

// One drawn frame; false tells the caller that the render clock has passed the end of the way out.
// A paused cinematic and a transition in progress both answer true, so neither can end it here.
bool NIS::renderTimeUpdate(float dt)
{
    if (m_paused) return true;
    // The render clock runs ahead of the simulation clock by the fraction of a tick already shown.
    // At 10 ticks a second, a time of 5.0 and a fraction of 0.5 would give 5.05.
    m_renderTime = m_time + Interpolator::m_simulationFraction / UniverseUpdateRate;
    if (m_transition->renderTimeUpdate(dt)) return true;
    for (auto& [name, leader] : m_leaders) leader->renderTimeUpdate(dt);
    for (auto& [name, follower] : m_followers) follower->renderTimeUpdate(dt);
    renderTimeUpdateCameras(m_renderTime, dt);
    return !(m_renderTime > m_viewBlendEnd);
}

// Moves the cameras, and during the way out blends the field of view towards the game's. With a
// blend from 60 to 40 between times 20 and 22, the override at 21 is 50, and from 22 on it stays
// 40.
void NIS::renderTimeUpdateCameras(float renderTime, float dt)
{
    for (auto& [name, camera] : m_cameras) camera->renderTimeUpdate(dt, renderTime);
    if (renderTime > m_viewBlendStart) {
        const float span = m_viewBlendEnd - m_viewBlendStart;
        // A way out of zero length has nothing to divide by, so the final angle applies at once.
        if (span > 0.0f) {
            const float a = std::clamp((renderTime - m_viewBlendStart) / span, 0.0f, 1.0f);
            m_fovOverride = m_viewBlendFrom + a * (m_endFov - m_viewBlendFrom);
        } else {
            m_fovOverride = m_endFov;
        }
    }
}

void NIS::runMotion(float t)
{
    for (auto& [name, leader] : m_leaders) leader->update(t, m_origin, m_originOrient);
    for (auto& [name, follower] : m_followers) follower->update(t, m_origin, m_originOrient);
}

// Runs the events due up to and including t, in list order. The list has to be sorted by time: the
// loop stops at the first event still in the future, and an earlier one behind it would wait. The
// index moves on before the code runs, so each event is left behind even if its command looks at
// the position.
void NIS::runEvents(float t)
{
    while (m_nextEvent < m_events.size() && m_events[m_nextEvent].time <= t) {
        const NISEvent& event = m_events[m_nextEvent++];
        m_script->runCode(event.follower, event.follower != nullptr ? event.follower->getEnt() : nullptr,
                          event.code.c_str());
    }
}

// Sets the clock within 0 .. m_length, which must not be negative, and replays the events from the
// first one. A forward seek repeats events that ran before as well. The render clock follows with
// the next frame step.
void NIS::seek(float t)
{
    m_time = std::clamp(t, 0.0f, m_length);
    m_nextEvent = 0;
    runMotion(m_time);
    runEvents(m_time);
}

// Supplies the view matrix and field of view for the current camera; false without a camera. A
// running transition answers in its place. Otherwise a camera with a target looks at it, and one
// without uses its own orientation.
bool NIS::getCurrentCameraParameters(float& fov, matrix4& view)
{
    if (m_currentCamera == nullptr) return false;
    if (m_transition->isRunning()) return m_transition->getCameraTransition(fov, view);
    vector3 eye;
    m_currentCamera->getEyeInterpolPosition(eye);
    vector3 target;
    // The heading is built from the target towards the eye, against the direction of view. The
    // transposed matrix is what MakeCameraMatrix is given.
    if (m_currentCamera->getTarget() != nullptr && m_currentCamera->getTargetInterpolPosition(target)) {
        matrix3 heading;
        physCreateCoordSysFromHeading(heading, eye - target);
        view = MakeCameraMatrix(eye, nis_play::transposed(heading));
    } else {
        matrix3 orientation;
        m_currentCamera->getEyeInterpolCoordSys(orientation);
        // Builds the camera's placement in the world, rotation in the upper three rows and the eye
        // in the fourth, and inverts it, because a view matrix maps the world into the camera's
        // space.
        matrix4 transform = matrix4::ident;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) transform(r, c) = orientation(r, c);
        transform(3, 0) = eye.x;
        transform(3, 1) = eye.y;
        transform(3, 2) = eye.z;
        invertMatrix(transform, view);
    }
    // Zero stands for no override; the start sets it so, and the way out makes it positive.
    fov = m_fovOverride > 0.0f ? m_fovOverride : m_currentCamera->getVerticalFOV();
    return true;
}

// Runs the remaining events at once, up to the one that begins the way out, so their lasting
// results still happen. False once the way out has begun, as there is nothing left to skip. While
// m_skipping is set, effects and speech are left out and hyperspace commands are told so.
bool NIS::skip()
{
    if (m_script->isWideScreenOut()) return false;
    m_skipping = true;
    skipInProgress();
    // Lies below any event time from 0 upwards, so motion runs for the first event too. Events
    // that share a time share one motion step: times 3, 3 and 5 move the scene twice.
    float last = -1.0f;
    while (m_nextEvent < m_events.size()) {
        const NISEvent& event = m_events[m_nextEvent];
        if (event.time > last) {
            m_time = event.time;
            runMotion(m_time);
            last = event.time;
        }
        m_script->runCode(event.follower, event.follower != nullptr ? event.follower->getEnt() : nullptr,
                          event.code.c_str());
        // The event that starts the way out stays next: the next step runs it once more.
        if (m_script->isWideScreenOut()) break;
        ++m_nextEvent;
    }
    m_skipping = false;
    return true;
}

// Clears what is still on display before the jump in time: the followers' effects, and a
// hyperspace jump in progress, whose effect is taken to its end.
void NIS::skipInProgress()
{
    for (auto& [name, follower] : m_followers) {
        follower->destroyEffects();
        Ship* ship = nis_play::shipOf(follower->getEnt());
        Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        if (auto* jump = squadron != nullptr ? dynamic_cast<HyperSpaceBaseCommand*>(squadron->getActiveCommand()) : nullptr)
            jump->jumpEffectToEnd();
    }
}

// Hands the followers marked by remainAtEnd over to the game and stops the others. It then undoes
// what the script may have left switched on: the hidden universe and the cinematic pause.
void NIS::stop()
{
    for (auto& [name, follower] : m_followers) {
        if (follower->isDynamicFlagSet(MotionFollower::kKeepInGame))
            handleRemainAtEnd(*follower);
        else
            follower->stop();
    }
    if (m_universeHidden) {
        m_universeHidden = false;
        if (universe != nullptr) universe->hideByFilter(&hideUniverseFilter, false);
    }
    if (universe != nullptr && universe->isCinematicPaused()) universe->setCinematicPause(false);
}

// Turns a cinematic object into an ordinary one. The cinematic marks come off any object; the rest
// is for a ship with a squadron, which gets its group, formation, steering and engine trails back,
// and lastly one order, either to move on or to halt.
void NIS::handleRemainAtEnd(MotionFollower& follower)
{
    Ent* object = follower.getEnt();
    if (object == nullptr) return;
    object->setNISShip(false);
    object->setAlwaysInRenderList(false);
    object->setLocalFlag(nis_play::kLODLocked, false);
    Ship* ship = nis_play::shipOf(object);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr) return;
    // An empty name means that no group was asked for.
    if (follower.getEntGroupName()[0] != '\0' && universe != nullptr)
        if (ENTGroup* group = universe->getENTGroupManager().addENTGroup(follower.getEntGroupName()))
            group->addSquadronToENTGroup(squadron);
    nis_play::repositionFormation(*ship, true);
    ship->enableControllerSteering(true);
    // The run the follower took from the controller when it made the ship: without it the next
    // tick's steering check would switch the controller off again and the ship never fly.
    if (ShipController* controller = ship->getShipController()) controller->m_shipLetsRun = true;
    if (EngineTrailSystem* trails = ship->getEngineTrails()) trails->enableThrustUpdate(true);
    squadron->setTactics(static_cast<SquadronTactics>(1));
    const uint32_t player = nis_play::ownerIndex(*ship);
    const char* target = follower.getKeepMovingTarget();
    // The target may name a group or a volume, and the group is tried first. The move goes to its
    // position at this moment; a group that moves later is not followed.
    if (follower.isDynamicFlagSet(MotionFollower::kKeepMoving) && target[0] != '\0') {
        ENTGroup* group = universe != nullptr ? universe->getENTGroupManager().getENTGroup(target) : nullptr;
        if (group != nullptr) {
            squadron->orderMoveCommand(group->getPosition(), player, false, Command::CO_Script);
            return;
        }
        if (Volume* volume = GameQuery::FindVolumeByName(target, 3)) {
            squadron->orderMoveCommand(volume->getPosition(), player, false, Command::CO_Script);
            return;
        }
    }
    // Reached when no onward movement was asked for or its target was not found. The halt keeps
    // the squadron from being left without an order.
    SquadronList halted;
    halted.push_back(squadron);
    sendHaltOrder(halted, player, true);
}

// ---- script services ----

MotionCamera* NIS::cameraNamed(const char* name) const { return getMotionCamera(name != nullptr ? name : ""); }

// An unknown name changes nothing, so the view stays with the camera in use.
void NIS::setCurrentCamera(const char* name)
{
    if (MotionCamera* camera = cameraNamed(name)) m_currentCamera = camera;
}

// The transition is told even when the name is unknown, then with a null camera, while
// m_currentCamera keeps its value.
void NIS::setCameraBlendIn(const char* name, float t)
{
    MotionCamera* camera = cameraNamed(name);
    if (camera != nullptr) m_currentCamera = camera;
    m_transition->setCameraBlendIn(camera, t);
}

void NIS::setCameraFadeIn(const char* name, float fadeOut, float hold, float fadeIn)
{
    MotionCamera* camera = cameraNamed(name);
    if (camera != nullptr) m_currentCamera = camera;
    m_transition->setCameraFadeIn(camera, fadeOut, hold, fadeIn);
}

void NIS::setEndFocus(const Selection& selection) { m_transition->setEndFocus(selection); }
void NIS::setEndFocus(const vector3& point) { m_transition->setEndFocus(point); }
void NIS::setCameraLeave() { m_transition->setCameraLeave(); }
void NIS::executeOutTransition() { m_transition->executeOutTransition(m_currentCamera); }

void NIS::setWayOut(float t)
{
    // The way out is measured from the cinematic's own clock, where the command ran on a tick:
    // the end it gives is a tick every peer reaches alike, whatever it draws. The frames blend
    // the field of view over the same period as their render clock reaches it.
    m_viewBlendStart = m_time;
    m_viewBlendEnd = m_time + t;
    // The blend starts from the angle in use when the command runs. Without a camera it starts at
    // the final angle and so stays constant.
    m_viewBlendFrom = m_currentCamera != nullptr ? m_currentCamera->getVerticalFOV() : m_endFov;
}

// The way out with the widescreen bars withdrawn over the same period; nisOut differs by recording
// that widescreen stays at the end and by leaving the UI alone.
void NIS::wideScreenOut(float t)
{
    setWayOut(t);
    m_wideScreenAtEnd = false;
    if (MainUI::isCreated() && MainUI::i() != nullptr) MainUI::i()->wideScreenOut(t);
}

void NIS::nisOut(float t)
{
    setWayOut(t);
    m_wideScreenAtEnd = true;
}

// Makes the followers marked by focusAtEnd the end focus. The marks have to be set before this
// runs, and when no marked follower has an object, the focus given earlier stands.
void NIS::focus()
{
    Selection selection;
    for (auto& [name, follower] : m_followers)
        if (follower->isDynamicFlagSet(MotionFollower::kEndFocus))
            if (Ent* object = follower->getEnt()) selection.push_back(object);
    if (!selection.empty()) m_transition->setEndFocus(selection);
}

void NIS::trailMove(MotionFollower* follower)
{
    // Looks at the translation curves near the clock and changes nothing: the command has no
    // visible effect in this edition.
    if (follower == nullptr) return;
    // The leader's curves take precedence; a follower without one is examined itself.
    MotionNode* node = follower->getLeader() != nullptr ? static_cast<MotionNode*>(follower->getLeader()) : follower;
    for (unsigned axis = 0; axis < 3; ++axis)
        if (AnimCurve* curve = node->getNodeTranslationCurve(axis)) (void)curve->evaluate(m_time);
}

// Creates the effect named by the follower's entity name, at the object's interpolated place.
// Nothing is created while skipping, as the moment for it has passed.
void NIS::triggerEffect(MotionFollower* follower, float scale)
{
    if (follower == nullptr || m_skipping) return;
    FXManager* effects = FXManager::Instance();
    if (effects == nullptr) return;
    const FXManager::Handle handle = effects->ObjectCreate(follower->getEntName(), nullptr, 2);
    if (!handle.isValid()) return;
    const matrix3 orient = follower->getEntInterpolCoordSys();
    const vector3 at = follower->getEntInterpolPosition();
    matrix4 transform = matrix4::ident;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) transform(r, c) = orient(r, c);
    transform(3, 0) = at.x;
    transform(3, 1) = at.y;
    transform(3, 2) = at.z;
    effects->ObjectSetTransform(handle, transform);
    effects->ObjectSetScale(handle, scale);
    // The follower keeps the handle, which is how hide and destroyEffect reach the effect later.
    follower->addEffect(handle);
}

// The flag remembers the state for stop, which shows the universe again if the script did not.
void NIS::hideUniverse(bool hide)
{
    m_universeHidden = hide;
    if (universe != nullptr) universe->hideByFilter(&hideUniverseFilter, hide);
}

void NIS::pauseUniverse(bool pause)
{
    if (universe != nullptr) universe->setCinematicPause(pause);
}

// Orders the object's squadron to attack the object of another follower, found by name. The
// squadron needs an owner here, as the order is given in that player's name; a missing target
// gives no order.
void NIS::attack(Ent* object, const char* followerName)
{
    Ship* ship = nis_play::shipOf(object);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr || ship->getPlayerOwner() == nullptr) return;
    MotionFollower* follower = getMotionFollower(followerName != nullptr ? followerName : "");
    Ent* target = follower != nullptr ? follower->getEnt() : nullptr;
    if (target == nullptr) return;
    Selection targets;
    targets.push_back(target);
    squadron->orderAttackCommand(targets, nis_play::ownerIndex(*ship), Command::CO_Script, false, false, vector3(0.0f, 0.0f, 0.0f));
}

void NIS::haltAttack(Ent* object)
{
    Ship* ship = nis_play::shipOf(object);
    if (Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr)
        squadron->orderIdleCommand(nis_play::ownerIndex(*ship), Command::CO_Script);
}

// Brings a ship in according to the command its squadron is carrying out: a jump is brought onto
// the map, a despawned squadron, as setInHyperspace leaves it, is spawned. Any other command means
// nothing happens. Arrival is at the ship's present position.
void NIS::hyperspaceIn(Ent* object)
{
    Ship* ship = nis_play::shipOf(object);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr) return;
    nis_play::repositionFormation(*ship, false);
    Command* command = squadron->getActiveCommand();
    if (auto* jump = dynamic_cast<HyperSpaceCommand*>(command)) {
        jump->bringOnMap(ship->getPosition(), !m_skipping);
    } else if (auto* despawn = dynamic_cast<DeSpawnCommand*>(command)) {
        despawn->spawn(ship->getPosition(), !m_skipping, true);
    }
}

void NIS::hyperspaceOut(Ent* object)
{
    Ship* ship = nis_play::shipOf(object);
    if (Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr)
        squadron->orderOffMapHyperspaceCommand(nis_play::ownerIndex(*ship), Command::CO_Script, !m_skipping);
}

// Prepares a later hyperspaceIn, which looks for the despawn command given here.
void NIS::setInHyperspace(Ent* object)
{
    Ship* ship = nis_play::shipOf(object);
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr) return;
    nis_play::repositionFormation(*ship, false);
    squadron->orderDespawnCommand(nis_play::ownerIndex(*ship), Command::CO_Internal);
}

// The line is filed under the cinematic's clock, not the render clock. Skipped time stays silent.
void NIS::playSpeech(const char* line, float time)
{
    if (m_skipping) return;
    m_speech->PlaySpeech(m_time, line, time);
}

void NIS::speechSetDirectory(const char* name) { m_speech->SetSpeechDirectory(name); }
