// A cinematic's cameras: an eye follower, an optional target follower and the lens values, with
// the focal length's curve and the depth-of-field fades.
#pragma once

#include <memory>

#include "Source/Engine/NIS/MotionFollower.h"

class Ent;
class JointAnimStack;

// Keeps the lens and fade state and leaves the source of the eye and target to the derived class.
// The fade functions are not virtual, so derived cameras share one behaviour and have to call
// DOFParametersUpdate themselves.
class MotionCameraBase {
public:
    MotionCameraBase() = default;
    virtual ~MotionCameraBase() = default;
    MotionCameraBase(const MotionCameraBase&) = delete;
    MotionCameraBase& operator=(const MotionCameraBase&) = delete;

    virtual void setTarget(MotionFollowerBase* target) = 0;
    virtual void setEye(MotionFollowerBase* eye) = 0;
    virtual void setFocalLength(float focal, float aperture, float third);
    virtual MotionFollowerBase* getTarget() = 0;
    virtual MotionFollowerBase* getEye() = 0;
    virtual float getFocalLength() const { return m_focalLength; }
    // Degrees, from the aperture and the focal length.
    virtual float getVerticalFOV() const;
    virtual void update(float t, const vector3& origin, const matrix3& originOrient) = 0;
    // Takes both the cinematic's time t, for sampling curves, and the elapsed dt, for advancing
    // fades.
    virtual void renderTimeUpdate(float t, float dt, const vector3& origin, const matrix3& originOrient) = 0;
    virtual void getEyeInterpolPosition(vector3& out) = 0;
    virtual void getEyeInterpolCoordSys(matrix3& out) = 0;
    // False means there is no target and the output was not written.
    virtual bool getTargetInterpolPosition(vector3& out) = 0;
    virtual void getEyePosition(vector3& out) = 0;
    virtual void getEyeCoordSys(matrix3& out) = 0;
    virtual void draw3d(int mode, const vector3& origin, const matrix3& originOrient) = 0;

    float getAperture() const { return m_aperture; }
    float getThirdLens() const { return m_thirdLens; }
    void setCameraDOFFade(float amount, float focusDistance, float duration);
    void setCameraDOFFade(float amount, Ent* object, const char* jointName, float duration);
    // Gives 0 when no focus object is set.
    float distanceToDOFTarget() const;
    // Adds dt to the elapsed time, so it belongs once in each rendered step; a second call would
    // run the fade at double speed.
    void DOFParametersUpdate(float dt);
    float getDOFAmount() const { return m_amount; }
    float getDOFFocusDistance() const { return m_focusDistance; }
    const JointAnimStack* getDOFFocusJoint() const { return m_focusJoint; }
    void setSnap(bool on) { m_snap = on; }

protected:
    // The default aperture of 0 makes the field of view 0 until setFocalLength supplies one, since
    // a focal length curve changes only this value.
    float m_focalLength = 10.0f;
    float m_aperture = 0.0f;
    float m_thirdLens = 0.0f;
    // Above 0 only while a fade is running; the update that completes the fade sets it back to 0.
    float m_dofDuration = 0.0f;
    float m_dofElapsed = 0.0f;
    float m_targetAmount = 1.0f;
    float m_targetFocus = 0.0f;
    // Borrowed, and read on updates even after the fade has ended, so the object has to stay alive
    // until another fade replaces it. Null means the focus distance is a fixed one.
    Ent* m_focusObject = nullptr;
    // Belongs to the focus object's mesh and is meaningful only together with m_focusObject.
    JointAnimStack* m_focusJoint = nullptr;
    // Copies of the current values taken when the fade was set. They stay fixed while m_amount and
    // m_focusDistance move, which keeps the blend linear.
    float m_startAmount = 1.0f;
    float m_startFocus = 0.0f;
    float m_amount = 1.0f;
    float m_focusDistance = 0.0f;
    bool m_snap = false;
};

class MotionCamera : public MotionCameraBase {
public:
    void setTarget(MotionFollowerBase* target) override;
    void setEye(MotionFollowerBase* eye) override;
    MotionFollowerBase* getTarget() override { return m_target; }
    MotionFollowerBase* getEye() override { return m_eye; }
    // Without a curve the focal length stays at its last value.
    void setFocalLengthCurve(SharedAnimCurve curve) { m_focalCurve = std::move(curve); }
    AnimCurve* getFocalLengthCurve() const { return m_focalCurve.get(); }
    // Empty because the lens work happens in renderTimeUpdate and the followers carry the
    // positions.
    void update(float, const vector3&, const matrix3&) override {}
    void renderTimeUpdate(float t, float dt, const vector3& origin, const matrix3& originOrient) override;
    void getEyeInterpolPosition(vector3& out) override;
    void getEyeInterpolCoordSys(matrix3& out) override;
    bool getTargetInterpolPosition(vector3& out) override;
    void getEyePosition(vector3& out) override;
    void getEyeCoordSys(matrix3& out) override;
    void draw3d(int, const vector3&, const matrix3&) override {}

private:
    // Either may be null: without an eye the eye getters write nothing, and without a target the
    // camera takes the eye's own orientation.
    MotionFollowerBase* m_eye = nullptr;
    MotionFollowerBase* m_target = nullptr;
    SharedAnimCurve m_focalCurve;
};
