// The camera's stored values and its projection, which both editions' cameras share.
#include "Source/Camera/Camera.h"

#include "Source/Camera/CameraUtil.h"

Camera::Camera()
    : m_view(matrix4::ident),
      m_viewRotation(matrix4::ident),
      m_projection(matrix4::ident),
      m_inputMatrix(matrix4::ident),
      m_position(0.0f, 0.0f, 1.0f),
      m_window(0.0f, 1.0f, 0.0f, 1.0f)
{
    // The identity view puts the position at the origin, replacing the initial (0, 0, 1).
    Camera::update();
}

Camera::~Camera() = default;

// The projection takes up new lens values at the next update.
void Camera::setVerticalFOV(float fov) { m_verticalFOV = fov; }
void Camera::setNearClip(float nearClip) { m_nearClip = nearClip; }
void Camera::setFarClip(float farClip) { m_farClip = farClip; }
void Camera::setAspectRatio(float aspect) { m_aspectRatio = aspect; }
float Camera::getVerticalFOV() const { return m_verticalFOV; }
float Camera::getHorizontalFOV() const { return getVerticalFOV() * m_aspectRatio; }
float Camera::getAspectRatio() const { return m_aspectRatio; }
float Camera::getNearClip() const { return m_nearClip; }
float Camera::getFarClip() const { return m_farClip; }
void Camera::setWindow(vector4& window) { m_window = window; }
vector4& Camera::getWindow() { return m_window; }
const vector3& Camera::getPosition() const { return m_position; }
// The view maps row vectors from world to camera space, so its columns are the camera's axes in
// world space. The camera looks along its own -z, hence the negated third column in
// getNormalVector.
void Camera::getUpVector(vector3& out) const { out = vector3(m_view.m[1], m_view.m[5], m_view.m[9]); }
void Camera::getRightVector(vector3& out) const { out = vector3(m_view.m[0], m_view.m[4], m_view.m[8]); }
void Camera::getNormalVector(vector3& out) const { out = vector3(-m_view.m[2], -m_view.m[6], -m_view.m[10]); }

// Derives the position from m_view, so the view must be built before this runs. The inverse's
// translation row is the eye: an unrotated view with m[14] = -5 gives (0, 0, 5).
void Camera::update()
{
    updateProjectionMatrix();
    matrix4 inverse = m_view;
    inverse.Invert();
    m_position = vector3(inverse.m[12], inverse.m[13], inverse.m[14]);
}

void Camera::setUseInputMatrix(bool use) { m_useInputMatrix = use; }
void Camera::setInputMatrix(const matrix4& m) { m_inputMatrix = m; }

void Camera::updateProjectionMatrix()
{
    // With a near or far distance of 0 or less the call below writes nothing, so this identity
    // becomes the projection instead of the previous one.
    m_projection = matrix4::ident;
    cameraGenPerspectiveWindow(m_projection, getVerticalFOV(), m_aspectRatio, m_nearClip, m_farClip, m_window);
}
