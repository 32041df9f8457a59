/*
 * Works out a cinematic camera's lens values, depth-of-field fades and eye and target transforms.
 * The camera stores no position of its own: the getters read it from the eye and target followers
 * whenever they are asked. Starting a fade only records its two ends; renderTimeUpdate then
 * advances it by dt, so a fade moves only while that call is being made. The same call samples the
 * focal length curve at the cinematic's time t.
 */
#include "Source/Engine/NIS/MotionCamera.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionFollowerServices.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix4.h"

// ---- Cameras ----

void MotionCameraBase::setFocalLength(float focal, float aperture, float third)
{
    m_focalLength = focal;
    m_aperture = aperture;
    m_thirdLens = third;
}

float MotionCameraBase::getVerticalFOV() const
{
    return nisVerticalFOV(m_aperture, m_focalLength);
}

// Fades towards a fixed focus distance. The start values are whatever the camera shows now, so a
// fade begun halfway through another continues from there without a jump. Clearing the object and
// joint ends any earlier tracking.
void MotionCameraBase::setCameraDOFFade(float amount, float focusDistance, float duration)
{
    m_targetAmount = amount;
    m_targetFocus = focusDistance;
    m_focusObject = nullptr;
    m_focusJoint = nullptr;
    m_dofDuration = duration;
    m_dofElapsed = 0.0f;
    m_startAmount = m_amount;
    m_startFocus = m_focusDistance;
}

void MotionCameraBase::setCameraDOFFade(float amount, Ent* object, const char* jointName, float duration)
{
    m_targetAmount = amount;
    m_targetFocus = 0.0f;
    m_focusObject = object;
    m_dofDuration = duration;
    m_dofElapsed = 0.0f;
    // Cleared before the search, so a missing object, mesh or joint leaves it null and
    // distanceToDOFTarget measures to the object as a whole.
    m_focusJoint = nullptr;
    EntWithMesh* mesh = object ? object->getEntMeshPtr() : nullptr;
    if (mesh && jointName) {
        // The type's tree first; joints added beside it only when the tree has no such joint.
        HierarchyDynamic* hierarchy = mesh->getHierarchy();
        const HierarchyStatic* tree = hierarchy ? hierarchy->getSource() : nullptr;
        const HierarchyJoint* joint = tree ? tree->getJoint(jointName) : nullptr;
        if (joint) m_focusJoint = hierarchy->findStackByStatic(joint);
        if (!m_focusJoint) m_focusJoint = mesh->findExtraJointStack(jointName);
    }
    m_startAmount = m_amount;
    m_startFocus = m_focusDistance;
}

float MotionCameraBase::distanceToDOFTarget() const
{
    if (!m_focusObject) return 0.0f;
    const float cameraDistance = m_focusObject->getDistanceToCamera();
    const EntWithMesh* mesh = m_focusJoint ? m_focusObject->getEntMeshPtr() : nullptr;
    vector3 p;
    // Without a joint, a readable joint position or a camera, the object's own camera distance is
    // used instead.
    if (!mesh || !mesh->getInterpolatedJointPosition(m_focusJoint, p, false) || !g_pCameraCommand) {
        return cameraDistance;
    }
    matrix4 root;
    mesh->getRootTxfm(root);
    const Camera& camera = g_pCameraCommand->getCamera();
    // Row vectors multiply from the left: the joint goes through the mesh's root, then view, then
    // projection. The w of 1 lets the translations in those matrices take effect.
    const vector4 c = ((vector4(p.x, p.y, p.z, 1.0f) * root) * camera.getViewMatrix()) * camera.getProjectionMatrix();
    // Behind the eye the depth is no distance: the whole clip vector's length stands in for it.
    return c.z > 0.0f ? c.z : c.length();
}

// Blends linearly from start to target. With duration 2, elapsed 0.5 and dt 0.5, e becomes 1 and
// both weights are 0.5, so an amount going from 0.8 to 0.2 stands at 0.5.
void MotionCameraBase::DOFParametersUpdate(float dt)
{
    const float D = m_dofDuration;
    if (D > 0.0f) {
        // Capping at the duration keeps the weights within 0 to 1, however long the last step is.
        const float e = std::min(m_dofElapsed + dt, D);
        m_dofElapsed = e;
        if (m_targetAmount < 1.0f) {
            m_amount = ((D - e) / D) * m_startAmount + (e / D) * m_targetAmount;
            m_focusDistance = (1.0f - e / D) * m_startFocus + (e / D) * m_targetFocus;
        }
        // Measured afresh on each step, so the blend closes in on an object that moves during the
        // fade. It replaces the distance computed above, whose target is 0 for object fades.
        if (m_focusObject) m_focusDistance = (1.0f - e / D) * m_startFocus + (e / D) * distanceToDOFTarget();
        // A duration of 0 marks the fade as finished; from the next update a focus object is
        // followed directly by the branch below.
        if (e >= D) m_dofDuration = 0.0f;
    } else if (m_focusObject) {
        m_focusDistance = distanceToDOFTarget();
    }
}

void MotionCamera::setEye(MotionFollowerBase* eye) { nisCameraPoint(m_eye, eye, "MotionCamera::eye"); }

void MotionCamera::setTarget(MotionFollowerBase* target) { nisCameraPoint(m_target, target, "MotionCamera::target"); }

void MotionCamera::renderTimeUpdate(float t, float dt, const vector3&, const matrix3&)
{
    // A curve overwrites the focal length given to setFocalLength, and getVerticalFOV follows it.
    if (m_focalCurve) m_focalLength = m_focalCurve->evaluate(t);
    DOFParametersUpdate(dt);
}

void MotionCamera::getEyeInterpolPosition(vector3& out)
{
    // Without an eye the output keeps the caller's value, so it has to be initialised beforehand.
    // getEyePosition behaves the same way.
    if (m_eye) out = m_eye->getEntInterpolPosition();
}

void MotionCamera::getEyePosition(vector3& out)
{
    if (m_eye) out = m_eye->getEntPosition();
}

// The flag chooses interpolated transforms here and the objects' actual ones in getEyeCoordSys;
// nisEyeFrame does the rest.
void MotionCamera::getEyeInterpolCoordSys(matrix3& out) { nisEyeFrame(m_eye, m_target, true, out); }

void MotionCamera::getEyeCoordSys(matrix3& out) { nisEyeFrame(m_eye, m_target, false, out); }

bool MotionCamera::getTargetInterpolPosition(vector3& out)
{
    if (!m_target) return false;
    out = m_target->getEntInterpolPosition();
    return true;
}
