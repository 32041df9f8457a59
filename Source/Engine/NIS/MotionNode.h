// The motion nodes of a cinematic: paths that sample a 3D curve over a time range, leaders that
// ride a path (or their own key-framed curves) and move an invisible point, followers that move a
// real game object in their leader's frame, and cameras made of an eye follower, an optional
// target follower and lens values.
//
// Geometry uses row vectors and row-major matrix3: a point p in a frame with orientation M and
// origin P is at p * M + P, and A * B applies A first. Angles are radians, times seconds.
//
// Animation curves may be named by several node slots of one file; the nodes then hold the same
// curve jointly (shared ownership), so that releasing one slot never frees another's curve.
// Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class AnimCurve;
class Curve3D;
class Ent;

using SharedAnimCurve = std::shared_ptr<AnimCurve>;

// Three optional curves for x, y and z, held jointly with any other slot naming them.
class NodeCurves {
public:
    void attach(unsigned i, SharedAnimCurve curve)
    {
        if (i <= 2) m_curves[i] = std::move(curve);
    }
    AnimCurve* get(unsigned i) const { return i <= 2 ? m_curves[i].get() : nullptr; }
    // Components with a curve are evaluated at t; the others keep their value.
    void evaluate(float t, vector3& out) const;

private:
    SharedAnimCurve m_curves[3];
};

// Adds a key to a curve with weighted tangents: the curve keeps its Bezier segments' control points
// absolute, a third of each tangent before (in) and after (out) the key.
void addWeightedKey(AnimCurve& curve, float time, float value, float inX, float inY, float outX, float outY);

// The local orientation of rotation angles r in a rotate order: the product of the elementary
// rotations by -r[i] in the order's sequence; identity for order 0 or above 6.
matrix3 motionRotateOrderMatrix(uint32_t order, const vector3& r);

class MotionNode {
public:
    enum RotateOrder : uint32_t { kNone = 0, kXYZ = 1, kYZX = 2, kZXY = 3, kXZY = 4, kYXZ = 5, kZYX = 6 };

    MotionNode() = default;
    virtual ~MotionNode() = default;
    MotionNode(const MotionNode&) = delete;
    MotionNode& operator=(const MotionNode&) = delete;

    // The local transform at t: curves into translation and rotation, then the orientation.
    virtual void nodeUpdate(float t);
    virtual void update(float) {}
    virtual void setNodeTranslationCurve(unsigned i, SharedAnimCurve curve);
    virtual void setNodeRotationCurve(unsigned i, SharedAnimCurve curve);
    // "translateX/Y/Z" and "rotateX/Y/Z" through the setters above (true); else false.
    virtual bool setNodeMayaCurve(const std::string& channel, SharedAnimCurve curve);
    // Kept for their slots: nothing in the engine calls them.
    virtual void setLastTranslationKeyframe(const vector3& v) { m_lastKey = v; }
    virtual void getLastTranslationKeyframe(vector3& v) { v = m_lastKey; }
    virtual void getLastOrientationKeyframe(matrix3& m) { m = m_orientation; }

    void setNodeName(const std::string& name) { m_name = name; }
    const std::string& getNodeName() const { return m_name; }
    void setNodeTranslation(const vector3& v) { m_translation = v; }
    void setNodeRotation(const vector3& v) { m_rotation = v; }
    const vector3& getNodeTranslation() const { return m_translation; }
    const vector3& getNodeRotation() const { return m_rotation; }
    const matrix3& getNodeOrientation() const { return m_orientation; }
    void setRotateOrder(uint32_t order) { m_rotateOrder = order; }
    uint32_t getRotateOrder() const { return m_rotateOrder; }
    void reverseAxis(int axis)
    {
        if (axis >= 0 && axis <= 2) m_reverseAxis[axis] = true;
    }
    bool isAxisReversed(int axis) const { return axis >= 0 && axis <= 2 && m_reverseAxis[axis]; }
    AnimCurve* getNodeTranslationCurve(unsigned i) const { return m_translationCurves ? m_translationCurves->get(i) : nullptr; }
    AnimCurve* getNodeRotationCurve(unsigned i) const { return m_rotationCurves ? m_rotationCurves->get(i) : nullptr; }

    // The live object or null.
    Ent* getEnt() const;
    const EntID& getEntID() const { return m_object; }
    void setEntID(const EntID& id) { m_object = id; }
    vector3 getEntPosition() const;
    // Render-interpolated position and orientation; a newborn object's current ones.
    vector3 getEntInterpolPosition() const;
    matrix3 getEntInterpolCoordSys() const;
    void setSnap(bool on) { m_snap = on; }
    bool getSnap() const { return m_snap; }

protected:
    std::string m_name;
    vector3 m_translation;
    vector3 m_rotation;
    matrix3 m_orientation = matrix3::ident;
    bool m_reverseAxis[3] = {false, false, false};
    std::unique_ptr<NodeCurves> m_translationCurves;
    std::unique_ptr<NodeCurves> m_rotationCurves;
    EntID m_object;
    uint32_t m_rotateOrder = kNone;
    bool m_snap = false;
    vector3 m_lastKey;
};

class MotionPath {
public:
    MotionPath() = default;
    MotionPath(const MotionPath&) = delete;
    MotionPath& operator=(const MotionPath&) = delete;

    void setCurve3D(Curve3D* curve) { m_curve = curve; }
    Curve3D* getCurve3D() const { return m_curve; }
    void setTimes(float start, float end)
    {
        m_start = start;
        m_end = end;
    }
    float getStartTime() const { return m_start; }
    float getEndTime() const { return m_end; }
    // "frontTwist" replaces the twist curve, "uValue" the position curve (true); a null curve
    // changes nothing (true); any other name takes nothing (false).
    bool setMayaCurve(const std::string& name, SharedAnimCurve curve);
    AnimCurve* getPositionCurve() const { return m_positionCurve.get(); }
    AnimCurve* getTwistCurve() const { return m_twistCurve.get(); }
    void setFollow(bool on) { m_follow = on; }
    bool getFollow() const { return m_follow; }
    void setParametric(bool on) { m_parametric = on; }
    bool getParametric() const { return m_parametric; }
    void setTwistAxis(int32_t axis) { m_twistAxis = axis; }
    int32_t getTwistAxis() const { return m_twistAxis; }
    void setUpAxis(int32_t axis) { m_upAxis = axis; }
    void addSegment(float t)
    {
        m_segments.push_back(t);
        m_segmentTotal += t;
    }
    float getSegmentTotal() const { return m_segmentTotal; }
    size_t segmentCount() const { return m_segments.size(); }
    float getCacheTime() const { return m_cacheTime; }

    // Position and orientation at t, clamped to the range; cached by time. Without a curve the
    // last sample (the origin at first) stands.
    void evaluate(float t, vector3& pos, matrix3& orient);
    // Position and unit tangent at the share u of the curve's arc length.
    void evaluateArcLength(float u, vector3& pos, vector3& tangent) const;

private:
    Curve3D* m_curve = nullptr;
    SharedAnimCurve m_positionCurve;
    SharedAnimCurve m_twistCurve;
    bool m_follow = false;
    bool m_parametric = false;
    std::vector<float> m_segments;
    float m_segmentTotal = 0.0f;
    int32_t m_twistAxis = 2;
    int32_t m_upAxis = 1;
    float m_start = 0.0f;
    float m_end = 0.0f;
    float m_cacheTime = 1.17549435e-38f;
    vector3 m_cachePosition;
    matrix3 m_cacheOrientation = matrix3::ident;
};

class MotionLeader : public MotionNode {
public:
    MotionLeader();
    ~MotionLeader() override;

    void attachToMotionPath(MotionPath* path);
    MotionPath* getMotionPath() const { return m_path; }
    // The point the leader moves (never in the universe).
    Ent* leaderPoint() const { return m_point; }
    void update(float t, const vector3& origin, const matrix3& originOrient);
    void renderTimeUpdate(float dt);
    void setLastTranslationKeyframe(const vector3& v) override { m_lastKey = v; }
    void getLastTranslationKeyframe(vector3& v) override { v = m_lastKey; }
    void getLastOrientationKeyframe(matrix3& m) override { m = m_orientation; }

private:
    MotionPath* m_path = nullptr;
    Ent* m_point = nullptr;  // owned; not in the universe
};
