// The legacy program's camera: one view and its frustum, nothing of the head-mounted or faceted
// views the renderer of this edition never had.
//
// Row vectors; the view matrix maps the world into the camera, which looks down its -z axis: the
// right vector is column 0 of the view, the up vector column 1, the view direction column 2
// negated, the eye the translation row of the inverted view. The orbiting subclasses keep beside
// it the same view with a zero translation row, which the sky is drawn with.
//
// The virtual slots keep the order the subclasses and the camera command were written against.
// Setters store only; the owner calls update() before reading. Game thread only.
#pragma once

#include "Source/Mathlib/Frustum.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera {
public:
    // Identity view, window (0, 1, 0, 1), 70 degrees, aspect 1, clips 3 and 900000; updated once.
    Camera();
    virtual ~Camera();
    // Degrees, of the whole height of the view.
    virtual void setVerticalFOV(float fov);
    // Distances along the view; the frustum does not use them, only the projection.
    virtual void setNearClip(float nearClip);
    virtual void setFarClip(float farClip);
    // Width over height of the window the camera draws into.
    virtual void setAspectRatio(float aspect);
    // The stored values, as set (no clamping anywhere).
    virtual float getVerticalFOV() const;
    // Degrees times the aspect ratio, not the angle of the wider side.
    virtual float getHorizontalFOV() const;
    virtual float getAspectRatio() const;
    virtual float getNearClip() const;
    virtual float getFarClip() const;
    // (left, right, bottom, top) as fractions of the full view; the projection draws that part.
    virtual void setWindow(vector4& window);
    virtual vector4& getWindow();
    // The eye in the world as the last update() found it.
    virtual const vector3& getPosition() const;
    // The camera's axes in the world, read from the view matrix.
    virtual void getUpVector(vector3& out) const;
    virtual void getRightVector(vector3& out) const;
    // The direction the camera looks in (the view's column 2 negated).
    virtual void getNormalVector(vector3& out) const;
    // The unit ray through (x, y) of the view, both in 0..1, y up.
    void getMouseRay(float x, float y, vector3& out) const;
    // The projection from the window and perspective values; the eye from the inverted view.
    virtual void update();
    // An input matrix, when used, replaces the view the orbiting subclasses would build.
    void setUseInputMatrix(bool use);
    // Kept until replaced; used only while setUseInputMatrix(true) holds.
    void setInputMatrix(const matrix4& m);
    // Identity, then the perspective of the window (cameraGenPerspectiveWindow).
    void updateProjectionMatrix();
    // Five planes from the field of view alone, moved to the eye along the camera's axes.
    void createFrustum(Frustum& f);
    // The one frustum: what the orbiting subclasses made of the last view.
    const Frustum& getFrustum() const { return m_frustum; }
    // World to camera, translation in elements 12 to 14.
    const matrix4& getViewMatrix() const { return m_view; }
    // The sky's view: the rotation of the view without its translation.
    const matrix4& getViewRotation() const { return m_viewRotation; }
    // As update() built it from the window.
    const matrix4& getProjectionMatrix() const { return m_projection; }
    // The camera of the viewport drawn now, or null. Whoever sets it clears it before the camera
    // goes away.
    static Camera* getCurrent();
    static void setCurrent(Camera* camera);

protected:
    // World to camera, then the same without translation, the projection and the input matrix.
    matrix4 m_view, m_viewRotation, m_projection, m_inputMatrix;
    bool m_useInputMatrix = false;
    vector3 m_position;
    vector4 m_window;
    // Degrees; width over height; the clip distances.
    float m_verticalFOV = 70.0f, m_aspectRatio = 1.0f, m_nearClip = 3.0f, m_farClip = 900000.0f;
    Frustum m_frustum;
};
