// The base of every in-game camera, and the process-wide description of the views drawn this
// frame.
//
// Conventions: points are row vectors (p' = p * M). The view matrix maps world coordinates to
// camera coordinates; the camera looks along its -z axis, x is right and y up. So the right
// vector is column 0 of the view matrix, the up vector column 1 and the view direction the
// negated column 2; the eye is the translation row of the inverted view. Angles of view are in
// degrees. A window or viewport (left, right, bottom, top) holds fractions 0 to 1 of the screen.
//
// A camera's setters only store; its owner calls update() before the values are used.
//
// The static records (one primary view, up to 24 sub-views, up to 2 outputs) are rewritten by
// updateSubviews() once per drawn frame, before the world is drawn, and read during that draw:
// all on the game thread, without locks.
#pragma once

#include <cstdint>

#include "Source/Mathlib/Frustum.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxTypes.h"

// One view as the renderer and the picking code read it.
struct CameraInfo {
    float aspect = 1.0f;
    float verticalFOV = 0.0f;
    float tanHalfFOV = 0.0f;
    float invTanHalfFOV = 1.0f;
    // -1 first: the frustum comes from the projection; otherwise the left, right, top and bottom
    // slopes given to Frustum::setFromFOVs after the near distance.
    float fovExtents[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float backFOV = 0.0f;
    float nearClip = 0.0f;
    float invNearClip = 1.0f;
    float farClip = 0.0f;
    vector3 nearCentre;
    vector3 direction;
    vector3 up;
    vector3 right;
    vector3 eye;
    matrix4 view;
    matrix4 inverseView;
    matrix4 projection;
    matrix4 backView;
    matrix4 backProjection;
    Frustum frustum;
    displayRect pixelRect{};
    vector4 viewport;
    int32_t maskBit = 0;
    int32_t ordinal = 0;
    int32_t output = 0;
    int32_t globalIndex = 0;
    int32_t facet = 0;
    // -1 not an eye of a head-mounted display, 0 left, 1 right.
    int32_t vrEye = -1;

    // Completes a record whose aspect, field of view, extents, near distance, view and
    // projection are set: the tangents, inverse view, eye and axes, and the world frustum.
    void build();
};

class Camera {
public:
    static constexpr int kMaxSubviews = 24;
    static constexpr int kMaxOutputs = 2;

    // The defaults, then update(): a new camera has its projection and an eye at the origin.
    Camera();
    virtual ~Camera();

    virtual void setVerticalFOV(float fov);
    virtual void setNearClip(float nearClip);
    virtual void setFarClip(float farClip);
    virtual void setAspectRatio(float aspect);
    virtual float getVerticalFOV() const;
    // getVerticalFOV() times the aspect ratio (no trigonometric conversion).
    virtual float getHorizontalFOV() const;
    virtual float getAspectRatio() const;
    virtual float getNearClip() const;
    virtual float getFarClip() const;
    virtual void setWindow(vector4& window);
    virtual vector4& getWindow();
    virtual const vector3& getPosition() const;
    virtual void getUpVector(vector3& out) const;
    virtual void getRightVector(vector3& out) const;
    virtual void getNormalVector(vector3& out) const;
    // Recomputes the projection, then the eye from the inverted view.
    virtual void update();

    void setUseInputMatrix(bool use);
    void setInputMatrix(const matrix4& m);
    void updateProjectionMatrix();
    // The camera's view frustum in world coordinates.
    void createFrustum(Frustum& f);
    const Frustum& getFrustum() const { return m_frustum; }
    const matrix4& getViewMatrix() const { return m_view; }
    const matrix4& getViewRotation() const { return m_viewRotation; }
    const matrix4& getProjectionMatrix() const { return m_projection; }
    // The unit world direction through the screen point (x, y) of this camera's view: (0.5, 0.5)
    // is the centre, y grows upwards. A degenerate direction gives (0, 0, 1).
    void getMouseRay(float x, float y, vector3& out) const;

    // Fills the static records for this frame from this camera and the renderer's sub-views, and
    // hands the renderer its matrices. With `resetHistory` the previous-frame matrices equal the
    // current ones (no motion between frames).
    void updateSubviews(bool resetHistory);

    // The sub-view whose near centre is nearest to `p` (an earlier one wins a tie), or -1.
    static int calcNearView(const vector3& p, int unused = 0);
    // The unit ray through the screen point (x, y) of the sub-view whose viewport centre is
    // nearest to it; (0, 0, 1) when there is no sub-view or the ray is degenerate.
    static vector3 calcViewRay(float x, float y, int unused = 0);
    // Whether the sphere lies inside any sub-view's frustum.
    static bool calcInFrustums(const vector3& centre, float radius);

    // The whole viewport. Its last six integers hold frame totals: maskBit the mask of all views
    // filled, ordinal their number, output the number of outputs, globalIndex the number of
    // sub-view records, facet the number of facets, vrEye the number of eyes.
    static CameraInfo m_primaryCam;
    static CameraInfo m_subviewInfos[kMaxSubviews];
    // Only pixelRect, viewport, output and eye are filled.
    static CameraInfo m_outputInfos[kMaxOutputs];
    // The record drawing code is using (-1: none, use m_primaryCam).
    static int32_t m_subviewCur;
    static int32_t m_outputCur;

protected:
    matrix4 m_view;
    matrix4 m_viewRotation;
    matrix4 m_projection;
    matrix4 m_inputMatrix;
    bool m_useInputMatrix = false;
    vector3 m_position;
    vector4 m_window;
    float m_verticalFOV = 70.0f;
    float m_aspectRatio = 1.0f;
    float m_nearClip = 3.0f;
    float m_farClip = 900000.0f;
    Frustum m_frustum;
};
