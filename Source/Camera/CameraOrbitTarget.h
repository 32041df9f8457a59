// A camera that looks at a target point from a distance and a direction: an orbit angle about
// the world's vertical axis, a declination below (positive) or above (negative) the target and a
// roll about the line of sight, all in degrees.
//
// The placement is R = Ry(-orbit) * Rx(declination) * Rz(roll) (row vectors); the eye lies at
// target + distance * (column 2 of R), so at orbit 0 and declination 0 it is on the +z side of
// the target, a positive declination puts it below, a growing orbit moves it towards -x. A world
// point p maps to (p - target) * R + (0, 0, -distance).
#pragma once

#include <cstdint>

#include "Source/Camera/Camera.h"

// The declination is kept within this many degrees of the horizon.
constexpr float kOrbitMaxDeclination = 89.942696f;

struct OrbitParameters {
    vector3 target;
    // Kept in [0, 360] by the camera's update.
    float orbit = 0.0f;
    float declination = 0.0f;
    float roll = 0.0f;
    float distance = 1.0f;
    // An automatic move holds the camera; every user change, setTarget, setDistance and
    // incDistance clears it.
    bool held = false;
    // User input may change the placement while it is held.
    bool userControl = true;

    // orbit, declination and roll as one vector.
    const vector3& orientation() const { return *reinterpret_cast<const vector3*>(&orbit); }
    vector3& orientation() { return *reinterpret_cast<vector3*>(&orbit); }

    // Takes the target and derives distance, orbit and declination from the eye. The orbit is
    // kept (and the result is false) when the eye lies straight behind the target on +z; a
    // coincident eye and target keep the declination too.
    bool setDistanceAngleDeclination(const vector3& target, const vector3& eye);
    vector3 getEye() const;
};

class CameraOrbitTarget : public Camera {
public:
    enum CameraMode : int32_t {
        // Any other mode leaves the view at the identity.
        CameraMode_Orbit = 0,
    };

    CameraOrbitTarget();
    ~CameraOrbitTarget() override;

    // Clamps the distance and declination, wraps the orbit by one step and builds the view from
    // the placement, blended with the playing camera action when actions are allowed.
    void update() override;

    virtual void setCameraMode(CameraMode mode);
    virtual void setTarget(const vector3& target);
    // The limits are stored without clamping the current distance.
    virtual void setMinDistance(float d);
    virtual void setMaxDistance(float d);
    virtual void setDistance(float d);
    virtual void setOrientation(const vector3& orbitDeclinationRoll);
    // Stored unchecked; update() wraps and clamps.
    virtual void setOrbit(float orbit);
    virtual void setDeclination(float declination);
    virtual void setRoll(float roll);
    virtual const vector3& getTarget() const;
    virtual float getMinDistance() const;
    virtual float getMaxDistance() const;
    virtual float getDistance() const;
    virtual const vector3& getOrientation() const;
    virtual float getOrbit() const;
    virtual float getDeclination() const;
    virtual float getRoll() const;
    virtual void incDistance(float dx);
    virtual void incOrbit(float d);
    // Clamps at once.
    virtual void incDeclination(float d);
    virtual void incRoll(float d);
    // The point the view is built around.
    virtual vector3 updateGetTarget();

    void allowActions(bool allow) { m_allowActions = allow; }
    // Copied whole, unclamped: the next update() clamps.
    void setParam(const OrbitParameters& param) { m_param = param; }
    const OrbitParameters& getParam() const { return m_param; }

protected:
    // The distance limited to the range, the declination clamped, the orbit wrapped by one step;
    // the hold cleared.
    void clampPlacement();
    // The view (and its rotation) of the orbit mode around `target` from the given placement, or
    // from the input matrix when one is used; the identity in any other mode.
    void buildView(const vector3& target, float distance, float roll, float declination, float orbit);

    bool m_allowActions = false;
    CameraMode m_cameraMode = CameraMode_Orbit;
    OrbitParameters m_param;
    float m_minDistance = 0.0f;
    float m_maxDistance = 3.4028235e38f;
};

// The value clamped to [-kOrbitMaxDeclination, kOrbitMaxDeclination].
float ClampDeclination(float declination);
// The value clamped to [minimum, maximum]: the minimum when below it, else at most the maximum.
float ClampDistance(float distance, float minimum, float maximum);
