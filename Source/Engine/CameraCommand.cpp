/*
 * Steers the game camera by keeping a current focal point, m_focus, whose orbit parameters say
 * where the camera should be, and moving m_camera towards them. The focus functions add or pick
 * entries in m_history, which holds the focal points, and m_focus points at one of them, so it
 * must be read again whenever the history drops or steps entries. Panning, collision and chasing
 * then work on that entry and the camera. Timed moves run by refocusing step by step:
 * setFocusDistance starts one and updateFocusDistance carries it on until its timer ends or
 * something clears the held flag. The startup function has to run before functions that use
 * m_focus unchecked.
 */
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Source/Camera/CameraControl.h"
#include "Source/Camera/CameraInterpolation.h"
#include "Source/Camera/FocusPoint.h"
#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Platform/CmdLine.h"

CameraCommand* g_pCameraCommand = nullptr;
int32_t CFG_NoFleetFocus = -1;
// Speed of the eased pan, kept between calls of calculatePan so that the motion carries on
// smoothly from one frame to the next.
vector3 panVelocity;

namespace CameraCommandParts {

// Gives the loaded tuning when there is one, else a set of defaults that is initialised on first
// use. The instance is asked for on each call, so tuning that is loaded later takes over from the
// defaults.
const CameraTuning& Tuning()
{
    if (const CameraTuning* tuning = CameraTuning::i())
        return *tuning;
    static CameraTuning defaults;
    static bool initialised = false;
    if (!initialised) {
        defaults.initialize();
        initialised = true;
    }
    return defaults;
}

// A zero vector has no direction, and dividing by its length would put NaN into the camera; it
// yields the z axis instead.
vector3 UnitOr001(const vector3& v)
{
    const float length = v.length();
    if (length == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    return v / length;
}

float ClampedDistance(float distance, const CameraOrbitTarget& camera)
{
    return ClampDistance(distance, camera.getMinDistance(), camera.getMaxDistance());
}

// False when the timers did not advance in their last step, which lets a timed camera move wait
// instead of being recomputed.
bool ScriptTimersRan()
{
    const TimerMap* timers = TimerMap::Instance();
    return timers != nullptr && timers->getLastStep() != 0.0f;
}

}  // namespace CameraCommandParts

using CameraCommandParts::ClampedDistance;
using CameraCommandParts::kTemporary;
using CameraCommandParts::Tuning;
using CameraCommandParts::UnitOr001;
using CameraCommandParts::ScriptTimersRan;
using CameraCommandParts::kPi;

namespace {

constexpr uint32_t kHistoryCapacity = 20;
// The collision proxies' type bits of objects (1, 4 and 8).
constexpr unsigned kCameraCollisionMask = 13;
constexpr float kCameraCollisionRadius = 10.0f;

// The point lies inside the object's model box, widened by `margin` on each axis, in the object's
// frame.
bool InsideObjectBox(const Ent& ent, const vector3& point, float margin)
{
    const EntStatic* stat = ent.getStatic();
    if (stat == nullptr || stat->model == nullptr)
        return false;
    // The test runs in model space: the dot product with each row of the object's axes gives the
    // point's coordinate along that axis. With a centre of 0, an extent of 50 and a margin of 10,
    // 59 is inside and 60 is not.
    const Collision::OBB local = stat->model->GetLocalOBB();
    const matrix3 axes = ent.getCoordSys();
    const vector3 d = point - ent.getPosition();
    for (int k = 0; k < 3; ++k) {
        const float along = dot(axes.GetRow(k), d);
        if (!(std::fabs(along - local.Center[k]) < local.Extents[k] + margin))
            return false;
    }
    return true;
}

// The object must have static data with a model. Objects from getCollidingObject do, as
// InsideObjectBox turns the others down.
Collision::OBB WorldBoxOf(const Ent& ent)
{
    const Collision::OBB local = ent.getStatic()->model->GetLocalOBB();
    const matrix3 axes = ent.getCoordSys();
    Collision::OBB box;
    box.Center = local.Center * axes + ent.getPosition();
    box.Axes = axes;
    box.Extents = local.Extents;
    return box;
}

// The first point where the segment from `from` to `to` enters the box.
bool FirstHit(const vector3& from, const vector3& to, const Collision::OBB& box, vector3& hit)
{
    int quantity = 0;
    vector3 points[2];
    // The segment takes a start and a direction vector, not two end points, hence the subtraction.
    // Swapping from and to yields the box's opposite face, which collideWithShips relies on.
    if (!Collision::FindIntersection(Collision::Segment(from, to - from), box, quantity, points) || quantity < 1)
        return false;
    hit = points[0];
    return true;
}

}  // namespace

// Life cycle ---------------------------------------------------------------------------------

CameraCommand::CameraCommand()
    : m_interpolation(new CameraInterpolation), m_control(new CameraControl), m_history(new CameraList(kHistoryCapacity))
{
    const CameraTuning& tuning = Tuning();
    m_camera.setMinDistance(tuning.cameraDistanceMin);
    m_camera.setMaxDistance(tuning.cameraDefaultMaxDistance);
    m_camera.setDistance(10000.0f);
}

// Deletes what the controller owns. The update hooks are only dropped from the list, so they
// remain their owners' to free.
CameraCommand::~CameraCommand()
{
    delete m_interpolation;
    delete m_control;
    delete m_history;
    m_extUpdates.clear();
    delete m_distanceMove;
}

void CameraCommand::startup()
{
    delete m_history;
    m_history = new CameraList(kHistoryCapacity);
    // The old focal point went with the old history. Clearing the pointer makes focusOnPoint
    // append a fresh entry instead of copying parameters out of freed memory.
    m_focus = nullptr;
    focusOnPoint(vector3::zero);
    loadTuning("data:ui/camera.lua");
    if (CmdLine::Exist("screenshotcam"))
        m_useShipCollision = false;
    m_cameraCut = true;
}

// Both parts read the same file; when the first one fails, the second is not loaded.
bool CameraCommand::loadTuning(const char* file)
{
    if (!m_interpolation->loadTuning(file))
        return false;
    return m_control->loadTuning(file);
}

bool CameraCommand::useShipCollision(bool on)
{
    const bool previous = m_useShipCollision;
    m_useShipCollision = on;
    return previous;
}

void CameraCommand::setupCamera(float verticalFOV, float aspectRatio, float nearClip, float farClip)
{
    m_camera.setVerticalFOV(verticalFOV);
    m_camera.setAspectRatio(aspectRatio);
    m_camera.setNearClip(nearClip);
    m_camera.setFarClip(farClip);
}

void CameraCommand::addExtUpdate(CameraCommandExtUpdate* hook) { m_extUpdates.push_back(hook); }

void CameraCommand::removeExtUpdate(CameraCommandExtUpdate* hook)
{
    const auto found = std::find(m_extUpdates.begin(), m_extUpdates.end(), hook);
    if (found != m_extUpdates.end())
        m_extUpdates.erase(found);
}

// Replaces an existing controller, so pointers to the previous one are invalid afterwards.
bool ccStartup()
{
    delete g_pCameraCommand;
    g_pCameraCommand = new CameraCommand;
    g_pCameraCommand->startup();
    return true;
}

bool ccShutdown()
{
    delete g_pCameraCommand;
    g_pCameraCommand = nullptr;
    return true;
}

// Input --------------------------------------------------------------------------------------

void CameraCommand::cameraMouseMoved(float dx, float dy) { m_control->mouseMoved(dx, dy); }

void CameraCommand::cameraForceMoved(float dx, float dy) { m_control->cameraMoved(dx, dy); }

void CameraCommand::cameraWheel(bool in)
{
    // The wheel is ignored while the focal point is closed to the user, as during the move that
    // interpolate starts.
    if (m_focus == nullptr || m_focus->m_params.userControl)
        m_control->zoom(in);
}

float CameraCommand::getLastZoomAmount() const { return m_control != nullptr ? m_control->m_lastZoom : 0.0f; }

OrbitParameters& CameraCommand::getFocalParam() { return m_focus->m_params; }

// Points from the focal target towards the eye; needs a focal point.
vector3 CameraCommand::getCameraAxis() const { return UnitOr001(m_camera.getPosition() - m_focus->m_params.target); }

// The per-frame run --------------------------------------------------------------------------

void CameraCommand::calculatePan(float dt, vector3& out)
{
    const CameraTuning& tuning = Tuning();
    out = vector3::zero;
    if (!(std::fabs(m_pan.x) + std::fabs(m_pan.y) + std::fabs(m_pan.z) > tuning.panThreshold))
        return;
    // The frame time is cut into steps for the easing, and each step continues from the out and
    // panVelocity the last one left.
    const int steps = CameraSpringSteps(tuning.panTimeSteps, dt);
    for (int i = 0; i < steps; ++i) {
        for (int k = 0; k < 3; ++k)
            EvalCubic(out[k], panVelocity[k], m_pan[k], tuning.panTrack);
    }
    m_pan -= out;
}

// Shortens the step, not the focal point, so that point plus step stays within bounds lying
// symmetrically about the origin. From 900 with a bound of 1000, a step of 300 becomes 100.
void CameraCommand::clampToWorldBounds(vector3& step) const
{
    if (m_focus == nullptr || universe == nullptr)
        return;
    const vector3& bound = universe->getWorldBoundsOuter();
    vector3 p = m_focus->m_point + step;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(p[k]) > bound[k])
            p[k] = p[k] < 0.0f ? -bound[k] : bound[k];
    }
    step = p - m_focus->m_point;
}

// Also clears held, so callers that want the flag set must do so after this call; a timed distance
// move ends at its next update when it finds the flag cleared.
void CameraCommand::ClampFocusDistance(FocalPoint* focus)
{
    focus->m_params.distance = ClampedDistance(focus->m_params.distance, m_camera);
    focus->m_params.held = false;
}

void CameraCommand::cameraChase(float dt)
{
    if (m_focus == nullptr)
        return;
    if (m_useInterpolation) {
        // Ships move each frame. Carrying the camera's target along by the same amount leaves the
        // interpolation only the user's changes to smooth, so the view does not trail behind a
        // moving ship. The first chase after a jump skips this, since the difference would then
        // include the jump.
        if (m_chasePrimed && m_focus->m_onShips) {
            const vector3 moved = m_focus->m_params.target - m_focus->m_prevTarget;
            m_camera.setTarget(m_camera.getTarget() + moved);
        }
        m_interpolation->interpolate(m_camera, m_focus->m_params, dt);
    } else {
        m_camera.setParam(m_focus->m_params);
    }
    m_chasePrimed = true;
}

Ent* CameraCommand::getCollidingObject(const vector3& eye) const
{
    if (universe == nullptr || universe->getCollisionSpan() == nullptr)
        return nullptr;
    std::vector<void*> found;
    // The sphere query is a coarse filter; the box test below decides. The first object that
    // passes is returned, not the nearest one.
    universe->getCollisionSpan()->Query(Collision::Sphere(eye, kCameraCollisionRadius), kCameraCollisionMask, found);
    const float margin = m_camera.getNearClip() + 10.0f;
    for (void* user : found) {
        Ent* ent = static_cast<Ent*>(user);
        if (InsideObjectBox(*ent, eye, margin))
            return ent;
    }
    return nullptr;
}

// Changes the focal distance when the eye is inside an object's widened box, so that the eye ends
// up behind or in front of it. Only the focal parameters are edited; the camera follows them when
// it next chases.
void CameraCommand::collideWithShips()
{
    if (m_focus == nullptr)
        return;
    const vector3 eye = m_camera.getPosition();
    Ent* object = getCollidingObject(eye);
    if (object == nullptr)
        return;
    OrbitParameters& params = m_focus->m_params;
    const float margin = m_camera.getNearClip() + 10.0f;
    // Going behind the object is the first choice when it is itself in focus or encloses the
    // target, since there is then no sensible place in front of it. Otherwise the last camera
    // action and zoom decide.
    bool pushOut = m_focus->m_selection.has(object) || InsideObjectBox(*object, params.target, margin) ||
                   m_control->m_lastAction != 2 || m_control->m_lastZoom > 0.0f;

    const vector3 w = UnitOr001(params.target - eye);
    const EntStatic* stat = object->getStatic();
    const float reach = stat->boundingSphere.Center.length() + stat->boundingSphere.Radius;
    // The segment runs through the eye along the line of sight, from a, away from the target, to
    // b, towards it. Its half length covers the bounding sphere even when that is off the object's
    // origin, so it reaches past both faces.
    const vector3 a = eye - w * reach;
    const vector3 b = eye + w * reach;
    const Collision::OBB box = WorldBoxOf(*object);
    vector3 hit;
    if (pushOut) {
        if (FirstHit(a, b, box, hit)) {
            // Entering from behind hits the face farthest from the target. With that face 500 away
            // and a margin of 15, a distance of 400 grows to 515.
            const float d = (hit - params.target).length() + margin;
            if (d > params.distance) {
                if (d > m_camera.getMaxDistance()) {
                    pushOut = false;  // behind the object is out of reach: come in front of it
                } else {
                    params.distance = d;
                    params.held = false;
                }
            }
        }
    }
    // Entering from the target's side hits the near face. With that face 300 away and a margin of
    // 15, a distance of 400 shrinks to 285. A result of 0 or less would put the eye at or past the
    // target, so it is dropped.
    if (!pushOut && FirstHit(b, a, box, hit)) {
        const float d = (hit - params.target).length() - margin;
        if (d > 0.0f && d < params.distance) {
            params.distance = d;
            params.held = false;
        }
    }
}

// Focusing -----------------------------------------------------------------------------------

float CameraCommand::CullRadiusSquared() const
{
    const float r = m_camera.getMaxDistance() * Tuning().farClipCullFactor;
    return r * r;
}

bool CameraCommand::focusedOnShips() const { return m_focus != nullptr && m_focus->m_onShips; }

Selection* CameraCommand::getFocusSelection() const { return m_history != nullptr ? m_history->getFocusSelection() : nullptr; }

bool CameraCommand::getFocusLocation(vector3& out) const
{
    if (m_focus == nullptr || m_focus->m_onShips)
        return false;
    out = m_focus->m_point;
    return true;
}

bool CameraCommand::isFocussed(const Selection& selection) const
{
    if (selection.empty() || m_focus == nullptr)
        return false;
    // Culled just as focus culls before it stores a selection; comparing the raw one would miss a
    // match whenever distant members had been left out.
    Selection culled(kTemporary, selection);
    ccFocusCullRadiusMean(culled, CullRadiusSquared(), nullptr);
    return !culled.empty() && isLegalToFocusOn(culled) && culled.equalContents(m_focus->m_selection);
}

// Looks through the whole history, not only the current focal point.
bool CameraCommand::hasFocussed(const Ent* ent) const
{
    if (ent == nullptr || m_history == nullptr)
        return false;
    for (const FocalPoint* point : m_history->entries()) {
        if (point->m_selection.has(ent))
            return true;
    }
    return false;
}

// Drops any pan still owed, as it belonged to the old focal point. When there is a focal point its
// orbit parameters are passed on to the new entry; otherwise the entry starts with its own.
FocalPoint* CameraCommand::focusOnPoint(const vector3& point)
{
    m_pan = vector3::zero;
    if (m_focus != nullptr)
        m_focus = m_history->appendMatchingCamera(point, m_focus->m_params, m_camera.getPosition());
    else
        m_focus = m_history->append(point);
    return m_focus;
}

// Places the camera at once, without easing. The distance is clamped to the camera's limits, so
// the eye can end up nearer or farther than the one passed.
FocalPoint* CameraCommand::focusOnPointGivenEye(const vector3& target, const vector3& eye, bool held, bool userControl)
{
    m_pan = vector3::zero;
    m_focus = m_history->append(target);
    m_focus->m_params.setDistanceAngleDeclination(target, eye);
    ClampFocusDistance(m_focus);
    m_camera.setParam(m_focus->m_params);
    // Set after the clamp, which clears held.
    m_focus->m_params.held = held;
    m_focus->m_params.userControl = userControl;
    return m_focus;
}

void CameraCommand::focusOnPointKeepingEyePosition(const vector3& point)
{
    m_pan = vector3::zero;
    // This is the entry being left, which must exist; it stays in the history with a distance
    // within the limits.
    ClampFocusDistance(m_focus);
    m_focus = m_history->append(point);
    m_focus->update(nullptr);
    m_focus->m_params.setDistanceAngleDeclination(point, m_camera.getPosition());
    m_camera.setParam(m_focus->m_params);
}

void CameraCommand::focusGivenEyePosition(const Selection& selection, const vector3& eye)
{
    m_pan = vector3::zero;
    ClampFocusDistance(m_focus);
    FocalPoint* point = m_history->append(selection);
    // No entry was made, so the old focal point stays current.
    if (point == nullptr)
        return;
    m_focus = point;
    // The update comes first because the next line measures from the target of the new selection.
    m_focus->update(nullptr);
    m_focus->m_params.setDistanceAngleDeclination(m_focus->m_params.target, eye);
    ClampFocusDistance(m_focus);
    m_camera.setParam(m_focus->m_params);
}

// Swaps the selection inside the current entry, so no step is added to the history. The entry's
// distance and angles are measured again from where the camera stands.
void CameraCommand::adjustFocusKeepingEyePosition(const Selection& selection)
{
    m_focus->m_selection = selection;
    m_focus->update(nullptr);
    vector3 centre;
    selection.getInterpolatedExtents(nullptr, nullptr, &centre);
    m_focus->m_params.setDistanceAngleDeclination(centre, m_camera.getPosition());
    ClampFocusDistance(m_focus);
}

void CameraCommand::focus(Ent* ent, bool keepIfSame, bool resetDistance)
{
    // Single-object requests are refused while the user has no control, so they cannot break a
    // scripted move. The overload that takes a selection has no such check.
    if (m_focus != nullptr && !m_focus->m_params.userControl)
        return;
    m_pan = vector3::zero;
    if (ent == nullptr)
        return;
    Selection one(kTemporary);
    one.push_back(ent);
    focusOnSelection(one, keepIfSame, resetDistance);
}

void CameraCommand::focus(const Selection& selection, bool keepIfSame, bool resetDistance, bool cull)
{
    m_pan = vector3::zero;
    if (selection.empty())
        return;
    // Works on a copy because culling removes members, and the caller's selection must stay whole.
    Selection copy(kTemporary, selection);
    if (cull)
        ccFocusCullRadiusMean(copy, CullRadiusSquared(), nullptr);
    if (!copy.empty())
        focusOnSelection(copy, keepIfSame, resetDistance);
}

// Adds a history entry for the selection, or only reframes the current one when keepIfSame is set
// and the contents match. The distance is then the framing distance if resetDistance is set, or
// possibly the eye's present distance if all members are on screen; otherwise it stays as
// appendMatchingCamera gave it.
void CameraCommand::focusOnSelection(const Selection& selection, bool keepIfSame, bool resetDistance)
{
    if (!isLegalToFocusOn(selection))
        return;
    m_pan = vector3::zero;
    if (m_focus == nullptr) {
        m_focus = m_history->append(selection);
        return;
    }
    if (keepIfSame && m_focus->m_selection.equalContents(selection)) {
        float framing = 0.0f;
        // The framing distance is used only when update reports a positive result; otherwise the
        // old distance stands.
        if (m_focus->update(&framing) > 0) {
            m_focus->m_params.distance = framing;
            m_focus->m_params.held = false;
        }
        return;
    }
    m_focus = m_history->appendMatchingCamera(selection, m_focus->m_params, m_camera.getPosition());
    if (m_focus == nullptr)
        return;
    if (selection.empty() || !selection.areAnyElements(&isEntMoving))
        m_focus->unlock();
    if (resetDistance) {
        float framing = 0.0f;
        if (m_focus->update(&framing) > 0) {
            m_focus->m_params.distance = framing;
            m_focus->m_params.held = false;
        }
        return;
    }
    if (selection.areAllElements(&ccIsEntOnscreen)) {
        const float current = m_camera.getDistance();
        m_focus->update(nullptr);
        // Compares the eye's distance to the new target with the current orbit distance. At 5000
        // now and 3000 to the new target, the focus is closer, and retainDistanceFocusCloser
        // decides whether 3000 is taken, which spares the camera a move in or out.
        const float d = (m_focus->m_params.target - m_camera.getPosition()).length();
        const CameraTuning& tuning = Tuning();
        if ((current > d && tuning.retainDistanceFocusCloser) || (current <= d && tuning.retainDistanceFocusFarther)) {
            m_focus->m_params.distance = d;
            m_focus->m_params.held = false;
        }
    }
}

void CameraCommand::RefocusAfterEmptyHistory(const OrbitParameters& last)
{
    // A history of nothing but point entries empties itself when stepped: keep looking where the
    // camera looked rather than leaving the controller without a focal point.
    m_focus = m_history->append(last.target);
    // Brings back angles, distance and flags, which a newly appended point does not have from the
    // old view.
    m_focus->m_params = last;
}

void CameraCommand::focusForward() { stepHistory(true); }

void CameraCommand::focusBack() { stepHistory(false); }

void CameraCommand::stepHistory(bool forward)
{
    if (m_focus == nullptr || !m_focus->m_params.userControl)
        return;
    // A copy, not a reference: stepping may remove the entry these parameters live in.
    const OrbitParameters last = m_focus->m_params;
    if (forward)
        m_history->next(true);
    else
        m_history->previous(true);
    m_focus = m_history->getCurrent();
    if (m_focus == nullptr) {
        RefocusAfterEmptyHistory(last);
        return;
    }
    preserveCameraOrientation(m_focus->m_params, last);
    // Ships may have drifted apart since this entry was made, so its stored selection is thinned
    // out again, in place.
    ccFocusCullRadiusMean(m_focus->m_selection, CullRadiusSquared(), nullptr);
}

// Drops the oldest entries until one is left, then reads the current one again, as m_focus may
// have pointed at a dropped entry.
void CameraCommand::resetCameraList()
{
    while (m_history->count() > 1)
        m_history->popFront();
    m_focus = m_history->getCurrent();
}

void CameraCommand::focusSave()
{
    if (m_focus != nullptr)
        m_savedSelection = m_focus->m_selection;
    m_savedTarget = m_camera.getTarget();
    m_savedEye = m_camera.getPosition();
    m_focusSaved = true;
}

void CameraCommand::focusRestore()
{
    if (!m_focusSaved)
        return;
    // A saved selection goes through the normal focus path and follows the ships where they are
    // now; only without one are the saved target and eye used. The save is used up either way.
    if (!m_savedSelection.empty())
        focus(m_savedSelection, true, false, true);
    else
        focusOnPointGivenEye(m_savedTarget, m_savedEye, false, true);
    focusReset();
}

void CameraCommand::focusReset()
{
    m_focusSaved = false;
    m_savedSelection.clear();
}

void CameraCommand::updateFocalPoint()
{
    if (m_focus != nullptr)
        m_focus->update(nullptr);
}

// Reduces the selection to members near each other and returns how many remain. Members within the
// radius of the mean centre are kept. The selection is rewritten only if something was dropped,
// and centreOut is not written when 0 is returned.
uint32_t ccFocusCullRadiusMean(Selection& selection, float radiusSq, vector3* centreOut)
{
    const uint32_t count = selection.count();
    if (count == 0)
        return 0;
    std::vector<vector3> centres(count);
    vector3 sum;
    for (uint32_t i = 0; i < count; ++i) {
        centres[i] = ccEntCentre(selection[i]);
        sum += centres[i];
    }
    vector3 centre = sum / static_cast<float>(count);
    std::vector<Ent*> kept;
    for (uint32_t i = 0; i < count; ++i) {
        if ((centres[i] - centre).lengthSquared() <= radiusSq)
            kept.push_back(selection[i]);
    }
    if (kept.empty()) {
        // No member near the mean: keep the densest neighbourhood.
        uint32_t best = 0, bestCount = 0;
        // Two distant groups can leave the mean in empty space. With centres at 0, 2 and 100 and a
        // radius of 10, the mean is 34 and nobody is near it; 0 and 2 each have two neighbours,
        // counting themselves, so the first wins and 100 is dropped. The cost grows with the
        // square of the count, but only in this case.
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t neighbours = 0;
            for (uint32_t j = 0; j < count; ++j) {
                if ((centres[j] - centres[i]).lengthSquared() <= radiusSq)
                    ++neighbours;
            }
            if (neighbours > bestCount) {
                bestCount = neighbours;
                best = i;
            }
        }
        if (bestCount == 0)
            return 0;
        centre = centres[best];
        for (uint32_t i = 0; i < count; ++i) {
            if ((centres[i] - centre).lengthSquared() <= radiusSq)
                kept.push_back(selection[i]);
        }
    }
    if (kept.size() != count) {
        Selection culled(kTemporary);
        for (Ent* ent : kept)
            culled.push_back_no_find(ent);
        selection = culled;
    }
    if (centreOut != nullptr)
        *centreOut = centre;
    return selection.count();
}

bool ccIsEntOnscreen(const Ent* ent) { return !ent->isLocalFlagSet(Ent::LF_OutOfView); }

// Timed moves --------------------------------------------------------------------------------

void CameraCommand::interpolate(const vector3& startTarget, const vector3& startEye, const vector3& endTarget,
                                const vector3& endEye, float time)
{
    m_startTarget = startTarget;
    m_startEye = startEye;
    m_endTarget = endTarget;
    m_endEye = endEye;
    m_interpolationTime = time;
    m_interpolating = true;
    m_interpolationElapsed = 0.0f;
    // Jumps to the start with held set and user control off, which shuts out the wheel and
    // single-object focus requests.
    focusOnPointGivenEye(startTarget, startEye, true, false);
    m_manualOverride = true;
}

void CameraCommand::setFocusDistance(const vector3& target, float distance, float minMove, float time,
                                     const EntID& object, bool userControl)
{
    if (!m_useFocusDistance)
        return;
    // The viewing direction is fixed here, before anything moves, so the camera ends at the wanted
    // distance on the side it is on now.
    const vector3 axis = getCameraAxis();
    if (time > 0.0f) {
        distance = std::min(distance, m_camera.getMaxDistance());
        distance = std::max(distance, m_camera.getMinDistance());
        const vector3 finalEye = target + axis * distance;
        const float moveSquared = (m_camera.getPosition() - finalEye).lengthSquared();
        TimerMap* timers = TimerMap::Instance();
        // Only a move longer than minMove is timed, and only if there are timers; otherwise
        // control falls through to the immediate jump below.
        if (moveSquared > minMove * minMove && timers != nullptr) {
            delete m_distanceMove;
            m_distanceMove = new FocusDistanceMove;
            m_distanceMove->object = object;
            m_distanceMove->target = target;
            m_distanceMove->offset = axis * distance;
            m_distanceMove->timer = timers->StartTimer(time);
            m_distanceMove->durationMs = time * 1000.0f;
            m_distanceMove->moveLength = std::sqrt(moveSquared);
            m_distanceMove->savedCameraFloat = m_camera.isFloatEnabled();
            // Marks the move as alive: updateFocusDistance gives up as soon as it finds held
            // cleared.
            m_focus->m_params.held = true;
            m_focus->m_params.userControl = userControl;
            m_camera.setFloatEnabled(false);
            return;
        }
    }
    focusOnPointGivenEye(target, target + axis * distance, false, true);
    // The jump made a plain point entry; attaching the object makes the camera follow it from here
    // on. An object that no longer exists leaves the point.
    if (Ent* ent = object.getEntPtr()) {
        Selection only(kTemporary);
        only.push_back(ent);
        m_focus->m_selection = only;
        m_focus->m_onShips = true;
    }
    // Keeps the next cameraChase from adding the jump to the camera's target a second time.
    m_chasePrimed = false;
}

void CameraCommand::focusToDistanceWithTime(float distance, float minMove, float time, const Ent& object)
{
    object.validateZoomDistance(distance);
    setFocusDistance(ccEntCentre(&object), distance, minMove, time, object.getEntID(), false);
}

void CameraCommand::focusToDistanceWithSpeed(float distance, float minMove, float speed, const Ent& object,
                                             bool userControl)
{
    object.validateZoomDistance(distance);
    const vector3 centre = ccEntCentre(&object);
    const vector3 finalEye = centre + getCameraAxis() * distance;
    const float length = (m_camera.getPosition() - finalEye).length();
    // Travel time from length and speed: 6000 units at 2000 a second take 3 seconds. A short move
    // or a speed that is not positive gives 0, which makes setFocusDistance jump.
    const float time = length * length > minMove * minMove && speed > 0.0f ? length / speed : 0.0f;
    setFocusDistance(centre, distance, minMove, time, object.getEntID(), userControl);
}

// Needs a move in progress. Control goes back to the user whatever the move was started with.
void CameraCommand::EndDistanceMove()
{
    m_camera.setFloatEnabled(m_distanceMove->savedCameraFloat);
    if (m_focus != nullptr)
        m_focus->m_params.userControl = true;
    delete m_distanceMove;
    m_distanceMove = nullptr;
}

// Returns true while the move is still running. Without a timer step it changes nothing and waits,
// so the camera stands still with the timers.
bool CameraCommand::updateFocusDistance()
{
    if (m_distanceMove == nullptr)
        return false;
    if (m_focus == nullptr || !m_focus->m_params.held || !m_useFocusDistance) {
        EndDistanceMove();
        return false;
    }
    if (!ScriptTimersRan())
        return true;
    FocusDistanceMove& move = *m_distanceMove;
    const float remaining = TimerMap::Instance()->GetRemainingTime(move.timer);
    Ent* object = move.object.getEntPtr();
    vector3 eye;
    if (remaining > 0.0f) {
        // Eases in and out: k falls from 2 at the start through 1 at half time to 0 at the end, so
        // half of k times moveLength is the way still to go. For a move of 1000 that is 1000, 500
        // and 0.
        const float k = 1.0f - fmCos(kPi * remaining / move.durationMs);
        // The object's centre is read again each time, so the end point travels with it; if the
        // object is gone, the last known centre is used.
        if (object != nullptr)
            move.target = ccEntCentre(object);
        const vector3 finalEye = move.target + move.offset;
        const vector3 w = UnitOr001(finalEye - m_camera.getPosition());
        eye = finalEye - w * (k * 0.5f * move.moveLength);
    } else {
        eye = (object != nullptr ? ccEntCentre(object) : move.target) + move.offset;
    }
    // Subtracting the offset from the eye gives a target that slides along with it, so the view
    // direction stays constant. Held stays set until the time is up, or the next call would break
    // the move off.
    focusOnPointGivenEye(eye - move.offset, eye, remaining > 0.0f, m_focus->m_params.userControl);
    if (remaining > 0.0f)
        return true;
    // The steps so far focused on bare points; the arrived camera is tied to the object so that it
    // keeps following.
    if (object != nullptr) {
        Selection only(kTemporary);
        only.push_back(object);
        m_focus->m_selection = only;
        m_focus->m_onShips = true;
    }
    EndDistanceMove();
    return false;
}
