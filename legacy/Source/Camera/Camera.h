// The legacy camera as far as the objects' drawing and zoom limit read it: where its eye is, its
// vertical field of view in degrees and its aspect ratio, and the camera the frame draws through
// (its viewport's). The view, projection, frustum and the orbit and interpolated cameras come with
// the legacy camera update. Game thread only.
#pragma once

#include "Source/Mathlib/vector3.h"

// stand-in: qv_camera_prevel
class Camera {
public:
    Camera() = default;
    virtual ~Camera();

    virtual const vector3& getPosition() const { return m_position; }
    void setPosition(const vector3& position) { m_position = position; }
    virtual float getVerticalFOV() const { return m_verticalFOV; }
    virtual void setVerticalFOV(float degrees) { m_verticalFOV = degrees; }
    virtual float getAspectRatio() const { return m_aspect; }
    virtual void setAspectRatio(float aspect) { m_aspect = aspect; }

    // The camera of the viewport drawn now, or null (a camera deleted while current is forgotten).
    static Camera* getCurrent();
    static void setCurrent(Camera* camera);

private:
    vector3 m_position;
    float m_verticalFOV = 70.0f;
    float m_aspect = 4.0f / 3.0f;
};
