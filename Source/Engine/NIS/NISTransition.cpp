/*
 * Runs the camera's way into and out of a cinematic. A setter picks the kind, camera and times, a
 * setup call then reads both cameras and builds the blend, renderTimeUpdate moves it along each
 * drawn frame and getCameraTransition hands out the resulting view. The way in keeps two clocks,
 * one for what is drawn and one in update that decides when it ends, while the way out ends itself
 * from renderTimeUpdate. The setup calls have to follow the setters, since they act on the kind
 * and camera stored by then.
 */
#include "Source/Engine/NIS/NISTransition.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Takes its argument by value because Transpose works in place, so the caller's matrix stays as it
// was.
matrix3 transposed(matrix3 m)
{
    m.Transpose();
    return m;
}

// Brings a node and its entity up to date without advancing time. The node goes first, so that the
// interpolation data is refreshed from the updated entity and the interpolated positions read
// afterwards match it.
void snapNode(MotionFollowerBase* node)
{
    if (!node) return;
    node->nodeUpdate(0.0f);
    if (Ent* ent = node->getEnt()) ent->getInterpolData().update(true, 1.0f);
}

vector3 eyePosition(MotionCameraBase* camera)
{
    vector3 eye;
    if (camera) camera->getEyeInterpolPosition(eye);
    return eye;
}

matrix3 eyeOrientation(MotionCameraBase* camera)
{
    matrix3 m = matrix3::ident;
    if (camera) camera->getEyeInterpolCoordSys(m);
    return m;
}

float cameraFov(MotionCameraBase* camera) { return camera ? camera->getVerticalFOV() : 45.0f; }

}  // namespace

// ---- NISTransition ----

NISTransition::~NISTransition() = default;

// The key handles lie at thirds in x, so x runs evenly and only y is eased: the curve sets off at
// linear pace and slows to a stop. Half way through the time it gives 0.125 + 0.375 + 0.125 =
// 0.625.
std::unique_ptr<AnimCurve> NISTransition::defaultCurve()
{
    auto curve = std::make_unique<AnimCurve>();
    curve->setWeighted(true);
    // Tangents (1, 1) out of the first key and (1, 0) into the last, kept as the segment's
    // absolute Bezier control points (a third of each tangent from its key).
    addWeightedKey(*curve, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    addWeightedKey(*curve, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    return curve;
}

// A null camera leaves the earlier one in place. The setters that call this still store their kind
// and times.
void NISTransition::setCurrentCamera(MotionCameraBase* camera)
{
    if (!camera) {
        dbTracefAux("NISTransition::setCurrentCamera - setting a NULL camera");
        return;
    }
    m_camera = camera;
}

float NISTransition::ease(float x)
{
    // Built on demand for a transition whose setup did not make a curve.
    if (!m_curve) m_curve = defaultCurve();
    return m_curve->evaluate(x);
}

bool NISTransition::getCameraTransitionFade(float elapsed, float& fov, matrix4& view)
{
    // With times 0.5, 1 and 0.5 the switch comes at 1.0, in the middle of the black hold, where
    // the jump between cameras cannot be seen. On false, fov and view are left untouched.
    if (elapsed < m_fade[0] + m_fade[1] * 0.5f || !m_blend) return false;
    vector3 pos;
    matrix3 orient;
    m_blend->getCamera(pos, orient);
    view = MakeCameraMatrix(pos, orient);
    fov = m_blend->fov;
    return true;
}

// ---- NISTransitionIn ----

void NISTransitionIn::setCameraBlendIn(MotionCameraBase* camera, float duration)
{
    setCurrentCamera(camera);
    m_inDuration = duration;
    m_kind = kBlendIn;
}

void NISTransitionIn::setCameraFadeIn(MotionCameraBase* camera, float a, float b, float c)
{
    setCurrentCamera(camera);
    m_fade[0] = a;
    m_fade[1] = b;
    m_fade[2] = c;
    m_inDuration = a + b + c;
    m_kind = kFadeIn;
}

// Restarts both clocks and must run before either update, since both do nothing until m_running is
// set. A kind of kNone builds no blend.
void NISTransitionIn::cameraTransitionInSetup()
{
    m_runElapsed = 0.0f;
    m_elapsed = 0.0f;
    m_running = true;
    m_done = false;
    if (m_kind == kFadeIn) cameraFadeInSetup();
    if (m_kind == kBlendIn) cameraBlendInSetup();
}

void NISTransitionIn::cameraBlendInSetup()
{
    m_curve = defaultCurve();
    const NISGameCamera game = nisReadGameCamera();
    MotionFollowerBase* eyeNode = m_camera ? m_camera->getEye() : nullptr;
    MotionFollowerBase* targetNode = m_camera ? m_camera->getTarget() : nullptr;
    // Both nodes are snapped before anything is read, so that the eye, orientation and target
    // below describe the same moment.
    snapNode(eyeNode);
    snapNode(targetNode);
    const vector3 eye = eyePosition(m_camera);
    const float fov = cameraFov(m_camera);
    vector3 target;
    if (targetNode) target = targetNode->getEntInterpolPosition();
    // A null target tells makeBlendIn that the camera has no target node, leaving it the
    // orientation to work from.
    m_blend = makeBlendIn(game, eye, transposed(eyeOrientation(m_camera)), fov, targetNode ? &target : nullptr);
}

void NISTransitionIn::cameraFadeInSetup()
{
    const NISGameCamera game = nisReadGameCamera();
    // Only the interpolation data is refreshed here, without the nodeUpdate that snapNode does,
    // and not at all when the cinematic reports isQV1.
    if (m_nis == nullptr || !m_nis->isQV1()) {
        for (MotionFollowerBase* node : {m_camera ? m_camera->getEye() : nullptr, m_camera ? m_camera->getTarget() : nullptr}) {
            if (Ent* ent = node ? node->getEnt() : nullptr) ent->getInterpolData().update(true, 1.0f);
        }
    }
    auto blend = std::make_unique<StaticBlendTransition>();
    // All three are the same, so the field of view stays at the game camera's value for the whole
    // fade.
    blend->fovFrom = game.fov;
    blend->fovTo = game.fov;
    blend->fov = game.fov;
    blend->position = eyePosition(m_camera);
    blend->look = blend->position + 2000.0f * eyeOrientation(m_camera).GetRow(2);
    m_blend = std::move(blend);
}

bool NISTransitionIn::renderTimeUpdate(float dt)
{
    if (!m_running) return false;
    if (m_kind == kBlendIn) {
        m_runElapsed += dt;
        // A duration near zero goes straight to the end of the blend and avoids the division.
        const float x = m_inDuration < 0.0001f ? 1.0f : ease(m_runElapsed / m_inDuration);
        if (m_blend) m_blend->update(x);
    } else if (m_kind == kFadeIn) {
        const float e = m_runElapsed += dt;
        const float fade = fadeLevel(e, m_fade[0], m_fade[1], m_fade[2], m_inDuration);
        m_lastFade = fade;
        MainUI::i()->fadeSet(fade);
    }
    // Reaching the duration does not end the transition here; only update clears m_running, so
    // frames drawn before that still get a camera and a fade.
    return m_running;
}

// Counts m_elapsed apart from the m_runElapsed of the drawn frames, so the two can differ by some
// frames. A duration under 0.0001 ends on the first call.
bool NISTransitionIn::update(float dt)
{
    if (!m_running) return false;
    m_elapsed += dt;
    if (m_elapsed >= m_inDuration || m_inDuration < 0.0001f) {
        m_running = false;
        m_done = false;
        return false;
    }
    return true;
}

bool NISTransitionIn::getCameraTransition(float& fov, matrix4& view)
{
    if (m_kind == kBlendIn && m_blend) {
        vector3 pos;
        matrix3 orient;
        m_blend->getCamera(pos, orient);
        view = MakeCameraMatrix(pos, orient);
        fov = m_blend->fov;
        return true;
    }
    // Uses the drawn clock, the same one that set the fade level, so the camera switches while
    // that frame's screen is black.
    if (m_kind == kFadeIn) return getCameraTransitionFade(m_runElapsed, fov, view);
    return true;
}

// ---- NISTransitionOut ----

NISTransitionOut::~NISTransitionOut()
{
    // A transition destroyed midway still gives the game camera its end focus. The selection is
    // still alive here, as members are destroyed after this body.
    if (m_running) cameraBlendOutEnd();
}

void NISTransitionOut::setCameraBlendOut(MotionCameraBase* camera, float duration)
{
    setCurrentCamera(camera);
    m_outDuration = duration;
    m_kind = kBlendOut;
}

void NISTransitionOut::setCameraFadeOut(MotionCameraBase* camera, float a, float b, float c)
{
    setCurrentCamera(camera);
    m_fade[0] = a;
    m_fade[1] = b;
    m_fade[2] = c;
    m_outDuration = a + b + c;
    m_kind = kFadeOut;
}

// The last setter called decides the kind. To blend towards a focus, set the focus first and the
// blend after it; the other way round the kind becomes kFocus and no blend is made.
void NISTransitionOut::setEndFocus(const Selection& selection)
{
    m_endFocus = selection;
    m_endFocusPoint = vector3::zero;
    m_kind = kFocus;
}

void NISTransitionOut::setEndFocus(const vector3& point)
{
    // Cleared because aimAtEndFocus prefers a selection and uses the point only when the selection
    // is empty.
    m_endFocus.clear();
    m_endFocusPoint = point;
    m_kind = kFocus;
}

void NISTransitionOut::aimAtEndFocus()
{
    if (!g_pCameraCommand) return;
    if (!m_endFocus.empty()) {
        g_pCameraCommand->focusGivenEyePosition(m_endFocus, eyePosition(m_camera));
    } else {
        g_pCameraCommand->focusOnPoint(m_endFocusPoint);
    }
}

void NISTransitionOut::executeOutTransition(MotionCameraBase* camera)
{
    m_outRunElapsed = 0.0f;
    m_outElapsed = 0.0f;
    m_running = true;
    // The camera passed in is only a fallback for when no setter stored one.
    if (!m_camera) m_camera = camera;
    switch (m_kind) {
    // The aim is done at once, but m_running stays set until the next renderTimeUpdate finds the
    // duration used up.
    case kFocus: aimAtEndFocus(); break;
    case kLeave: {
        const vector3 eye = eyePosition(m_camera);
        MotionFollowerBase* target = m_camera ? m_camera->getTarget() : nullptr;
        const vector3 look = target ? target->getEntInterpolPosition() : eye - 1000.0f * eyeOrientation(m_camera).GetRow(2);
        if (g_pCameraCommand) g_pCameraCommand->focusOnPointGivenEye(look, eye, false, true);
        break;
    }
    case kBlendOut: cameraBlendOutSetup(); break;
    case kFadeOut: break;
    default: m_running = false; break;
    }
}

void NISTransitionOut::cameraBlendOutSetup()
{
    m_curve = defaultCurve();
    // The game camera is aimed before it is read, so the blend heads for where it will look after
    // the cinematic.
    aimAtEndFocus();
    const NISGameCamera game = nisReadGameCamera();
    const vector3 eye = eyePosition(m_camera);
    const float fov = cameraFov(m_camera);
    MotionFollowerBase* targetNode = m_camera ? m_camera->getTarget() : nullptr;
    // With a target node the eye and the look point are blended separately. Without one there is
    // only an eye, so position and orientation are blended instead.
    if (targetNode) {
        snapNode(targetNode);
        auto blend = std::make_unique<TwoNodeBlendTransition>();
        blend->fovFrom = fov;
        blend->fovTo = game.fov;
        blend->fov = fov;
        blend->eyeFrom = eye;
        blend->eyeTo = game.position;
        blend->lookFrom = targetNode->getEntInterpolPosition();
        blend->lookTo = game.target;
        blend->eye = blend->eyeFrom;
        blend->look = blend->lookFrom;
        m_blend = std::move(blend);
    } else {
        auto blend = std::make_unique<OneNodeBlendTransition>(eye, transposed(eyeOrientation(m_camera)), game.position,
                                                              game.orientation);
        blend->fovFrom = fov;
        blend->fovTo = game.fov;
        blend->fov = fov;
        m_blend = std::move(blend);
    }
}

bool NISTransitionOut::renderTimeUpdate(float dt)
{
    if (!m_running) return false;
    if (m_kind == kBlendOut && m_blend) {
        m_outRunElapsed += dt;
        float x = 1.0f;
        if (m_outDuration >= 0.0001f) x = ease(m_outRunElapsed / m_outDuration);
        // Only the one-node blend follows a moving game camera; the two-node blend keeps the ends
        // read at setup. The new ends must be in place before the update below uses them.
        if (auto* one = dynamic_cast<OneNodeBlendTransition*>(m_blend.get())) {
            // The game camera may have moved: both ends are read again.
            if (g_pCameraCommand) {
                g_pCameraCommand->updateFocalPoint();
                g_pCameraCommand->getCamera().setUseInputMatrix(false);
                g_pCameraCommand->getCamera().update();
            }
            const NISGameCamera game = nisReadGameCamera();
            one->setEnds(eyePosition(m_camera), transposed(eyeOrientation(m_camera)), game.position, game.orientation);
        }
        m_blend->update(x);
    } else if (m_kind == kFadeOut) {
        m_outRunElapsed += dt;
    }
    // Counted for every kind, unlike m_outRunElapsed, so a focus or leave also finishes here, on
    // its first call if no duration was set.
    m_outElapsed += dt;
    if (m_outElapsed >= m_outDuration || m_outDuration < 0.0001f) {
        cameraBlendOutEnd();
        return false;
    }
    return true;
}

// Finishes every kind of way out, not just blends. Clearing m_running keeps the destructor from
// doing it a second time. The selection is focused again here, while an end point is not.
void NISTransitionOut::cameraBlendOutEnd()
{
    m_running = false;
    m_done = true;
    if (!m_endFocus.empty() && g_pCameraCommand) g_pCameraCommand->focus(m_endFocus, false, false, true);
}

bool NISTransitionOut::getCameraTransition(float& fov, matrix4& view)
{
    // The blend is kept after the end, so this goes on giving its last view.
    if (m_kind == kBlendOut && m_blend) {
        vector3 pos;
        matrix3 orient;
        m_blend->getCamera(pos, orient);
        view = MakeCameraMatrix(pos, orient);
        fov = m_blend->fov;
        return true;
    }
    // A fade-out supplies no camera of its own.
    if (m_kind == kFadeOut) return false;
    return true;
}
