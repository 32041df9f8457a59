/*
 * Carries the view from the game camera to a cinematic camera and hands the game camera a focus at
 * the end. A setter stores the camera, kind and times, then `cameraTransitionInSetup` captures
 * both views into `m_blend` and starts two clocks. `renderTimeUpdate` advances the frame clock,
 * which drives the blend or the fade, while `update` advances the game clock, which alone ends the
 * run. `getCameraTransition` turns `m_blend` into a view matrix, and `executeOutTransition` works
 * apart from both clocks.
 */
#include "Source/Engine/NIS/NISTransition.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Durations below this count as no transition at all, which also keeps `cameraBlendInRun` from
// dividing by zero.
constexpr float kInstant = 0.0001f;

// Takes its matrix by value, so the in-place transpose leaves the caller's frame alone.
matrix3 transposedFrame(matrix3 m)
{
    m.Transpose();
    return m;
}

void refreshInterpolation(MotionFollower* node)
{
    if (Ent* ent = node != nullptr ? node->getEnt() : nullptr)
        ent->getInterpolData().update(true, 1.0f);
}

// Brings a follower up to date before a blend reads its place.
void snapFollower(MotionFollower* node)
{
    if (node == nullptr)
        return;
    // The node is updated first, so that the interpolation data refreshed next comes from its
    // current place; a zero step is passed.
    node->nodeUpdate(0.0f);
    refreshInterpolation(node);
}

vector3 eyeOf(const MotionCamera* camera)
{
    vector3 eye;
    if (camera != nullptr)
        camera->getEyePosition(eye);
    return eye;
}

// The identity frame stands when there is no camera.
matrix3 eyeFrameOf(const MotionCamera* camera)
{
    matrix3 frame = matrix3::ident;
    if (camera != nullptr)
        camera->getEyeCoordSys(frame);
    return frame;
}

// The interface's fade, when there is an interface (asking for it would make one).
void setScreenFade(float fade)
{
    if (MainUI::isCreated())
        MainUI::i()->impl().fadeSet(fade);
}

}  // namespace

NISTransition::~NISTransition() = default;

void NISTransition::setCurrentCamera(MotionCamera* camera)
{
    // Only the camera is kept here: the setters that call this still store their new kind and
    // times.
    if (camera == nullptr) {
        dbTracefAux("NISTransition::setCurrentCamera - setting a NULL camera");
        return;
    }
    m_camera = camera;
}

void NISTransition::setCameraBlendIn(MotionCamera* camera, float time)
{
    setCurrentCamera(camera);
    m_duration = time;
    m_kind = kBlend;
}

void NISTransition::setCameraFadeIn(MotionCamera* camera, float fadeOut, float hold, float fadeIn)
{
    setCurrentCamera(camera);
    // The three phases run back to back: 1 s out, 0.5 s held and 1 s in give 2.5 s.
    m_duration = fadeOut + hold + fadeIn;
    m_fadeOut = fadeOut;
    m_hold = hold;
    m_fadeIn = fadeIn;
    m_kind = kFade;
}

void NISTransition::setEndFocus(const Selection& selection)
{
    m_endFocus = selection;
    m_endFocusPoint = vector3(0.0f, 0.0f, 0.0f);
    // Either form of `setEndFocus` cancels an earlier `setCameraLeave`, so the last call decides
    // the way out.
    m_leave = false;
}

void NISTransition::setEndFocus(const vector3& point)
{
    m_endFocus.clear();
    m_endFocusPoint = point;
    m_leave = false;
}

void NISTransition::cameraTransitionInSetup()
{
    m_runElapsed = 0.0f;
    m_endElapsed = 0.0f;
    // Set before the camera test, so a transition without a camera still holds for its full
    // duration.
    m_running = true;
    // Without a camera the view stays the game camera's: nothing to blend to or cut to.
    if (m_camera == nullptr)
        return;
    if (m_kind == kFade)
        cameraFadeInSetup();
    else if (m_kind == kBlend)
        cameraBlendInSetup();
}

void NISTransition::cameraBlendInSetup()
{
    m_curve = std::make_unique<AnimCurve>();
    m_curve->setWeighted(true);
    addWeightedKey(*m_curve, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    addWeightedKey(*m_curve, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    const NISGameCamera game = nisReadGameCamera();
    MotionFollower* eyeNode = m_camera->getEye();
    MotionFollower* targetNode = m_camera->getTarget();
    // The eye must be brought up to date before `eyeOf` reads it, or the blend would be built
    // towards an old place.
    snapFollower(eyeNode);
    const vector3 eye = eyeOf(m_camera);
    vector3 target;
    if (targetNode != nullptr) {
        snapFollower(targetNode);
        target = targetNode->getEntInterpolPosition();
    }
    // A camera without a target node passes null here rather than an unset point.
    m_blend = makeBlendIn(game, eye, transposedFrame(eyeFrameOf(m_camera)), m_camera->getVerticalFOV(),
                          targetNode != nullptr ? &target : nullptr);
}

void NISTransition::cameraFadeInSetup()
{
    const NISGameCamera game = nisReadGameCamera();
    refreshInterpolation(m_camera->getEye());
    refreshInterpolation(m_camera->getTarget());
    auto blend = std::make_unique<StaticBlendTransition>();
    blend->fovFrom = game.fov;
    blend->fovTo = m_camera->getVerticalFOV();
    blend->fov = game.fov;
    // The pose is taken once; `cameraFadeInRun` changes only the fade, so the shot stays still
    // after the cut.
    blend->position = eyeOf(m_camera);
    blend->look = blend->position + 2000.0f * eyeFrameOf(m_camera).GetRow(2);
    m_blend = std::move(blend);
}

bool NISTransition::update(float dt)
{
    if (!m_running)
        return false;
    // Counted apart from `m_runElapsed`, so frames drawn quickly or slowly don't change when the
    // run ends.
    m_endElapsed += dt;
    if (m_endElapsed >= m_duration || m_duration < kInstant) {
        m_running = false;
        // The game step may end a fade before a frame drew its last step, and a fade set by
        // whoever started the cinematic must not stay: the screen is left clear.
        if (m_kind == kFade) {
            m_lastFade = 0.0f;
            setScreenFade(0.0f);
        }
        return false;
    }
    return true;
}

bool NISTransition::renderTimeUpdate(float dt)
{
    // Once `update` has ended the run, a later frame does nothing here and so can't bring back a
    // fade that was just cleared.
    if (!m_running)
        return false;
    cameraTransitionInRun(dt);
    return m_running;
}

void NISTransition::cameraTransitionInRun(float dt)
{
    if (m_kind == kFade)
        cameraFadeInRun(dt);
    else if (m_kind == kBlend)
        cameraBlendInRun(dt);
}

void NISTransition::cameraBlendInRun(float dt)
{
    m_runElapsed += dt;
    if (m_blend == nullptr)
        return;
    // The curve works on the elapsed share of the duration: 0.5 s of a 2 s blend evaluates it at
    // 0.25. A blend too short to divide by goes straight to its end.
    const float x = m_duration < kInstant ? 1.0f : m_curve->evaluate(m_runElapsed / m_duration);
    m_blend->update(x);
}

void NISTransition::cameraFadeInRun(float dt)
{
    m_runElapsed += dt;
    const float fade = fadeLevel(m_runElapsed, m_fadeOut, m_hold, m_fadeIn, m_duration);
    m_lastFade = fade;
    setScreenFade(fade);
}

bool NISTransition::getCameraTransitionFade(float& fov, matrix4& view)
{
    if (m_duration <= kInstant)
        return true;
    // The cut waits for the middle of the hold: with 1 s out and 0.5 s held, the game camera keeps
    // the view until 1.25 s on the frame clock.
    if (m_runElapsed < m_fadeOut + m_hold * 0.5f || m_blend == nullptr)
        return false;
    vector3 pos;
    matrix3 orient;
    m_blend->getCamera(pos, orient);
    view = MakeCameraMatrix(pos, orient);
    return true;
}

// Answers from the stored state without testing `m_running`, so callers check `isRunning()` first.
bool NISTransition::getCameraTransition(float& fov, matrix4& view)
{
    if (m_camera == nullptr)
        return false;
    if (m_kind == kBlend) {
        if (m_blend == nullptr)
            return false;
        vector3 pos;
        matrix3 orient;
        m_blend->getCamera(pos, orient);
        view = MakeCameraMatrix(pos, orient);
        fov = m_blend->fov;
        return true;
    }
    if (m_kind == kFade)
        return getCameraTransitionFade(fov, view);
    return true;
}

void NISTransition::executeOutTransition(MotionCamera* last)
{
    if (last == nullptr)
        return;
    // Leaving takes precedence over a stored end focus, which is kept but not used.
    if (m_leave)
        leaveCameraTransition(last);
    else
        previousFocusTransition(last);
}

void NISTransition::leaveCameraTransition(MotionCamera* last)
{
    const vector3 eye = eyeOf(last);
    vector3 point;
    if (!last->getTargetInterpolPosition(point))
        point = eye - 1000.0f * eyeFrameOf(last).GetRow(2);
    // Recorded before the test for a camera command, so the getters answer even when there is none
    // to aim.
    m_outEye = eye;
    m_outFocus = point;
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->focusOnPointGivenEye(point, eye, false, true);
}

void NISTransition::previousFocusTransition(MotionCamera* last)
{
    m_outEye = eyeOf(last);
    m_outFocus = m_endFocusPoint;
    if (g_pCameraCommand == nullptr)
        return;
    // An empty selection means the point is used; that is the origin if the empty selection came
    // through `setEndFocus`.
    if (m_endFocus.empty())
        g_pCameraCommand->focusOnPoint(m_endFocusPoint);
    else
        g_pCameraCommand->focusGivenEyePosition(m_endFocus, m_outEye);
}
