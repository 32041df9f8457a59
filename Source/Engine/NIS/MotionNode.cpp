/*
 * Turns key-framed curves into local transforms for cinematic nodes and carries a leader's point
 * along them. A leader's update first runs nodeUpdate, which samples translation and rotation and
 * rebuilds the orientation. It then takes the position from its MotionPath when one is attached,
 * and the orientation too when that path follows its curve, and maps both into the cinematic's
 * origin frame. A path remembers its last sample by time, so asking again at the same time does no
 * curve work.
 */
#include "Source/Engine/NIS/MotionNode.h"

#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Mathlib/fastmath.h"

namespace {

// Callers must pass an axis from 0 to 2; for another value no branch fills the matrix.
matrix3 rotate(int axis, float a)
{
    matrix3 m;
    if (axis == 0) m.MakeRotateX(a);
    if (axis == 1) m.MakeRotateY(a);
    if (axis == 2) m.MakeRotateZ(a);
    return m;
}

}  // namespace

// Key at time 2, value 10, in tangent (0.3, 3), out tangent (0.6, -3): the control points land at
// (1.9, 9) and (2.2, 9).
void addWeightedKey(AnimCurve& curve, float time, float value, float inX, float inY, float outX, float outY)
{
    curve.addKey(time, value, time - inX / 3.0f, value - inY / 3.0f, time + outX / 3.0f, value + outY / 3.0f);
}

void NodeCurves::evaluate(float t, vector3& out) const
{
    for (int i = 0; i < 3; ++i) {
        if (m_curves[i]) out[i] = m_curves[i]->evaluate(t);
    }
}

// Products read left to right in order of application, so kYZX turns about y, then z, then x. A
// node left at kNone gets identity whatever its rotation curves hold.
matrix3 motionRotateOrderMatrix(uint32_t order, const vector3& r)
{
    const matrix3 X = rotate(0, -r.x);
    const matrix3 Y = rotate(1, -r.y);
    const matrix3 Z = rotate(2, -r.z);
    switch (order) {
    case MotionNode::kXYZ: {
        matrix3 m;
        m.MakeRotateXYZ(-r.x, -r.y, -r.z);
        return m;
    }
    case MotionNode::kYZX: return Y * Z * X;
    case MotionNode::kZXY: return Z * X * Y;
    case MotionNode::kXZY: return X * Z * Y;
    case MotionNode::kYXZ: return Y * X * Z;
    case MotionNode::kZYX: return Z * Y * X;
    default: return matrix3::ident;
    }
}

// ---- MotionNode ----

void MotionNode::nodeUpdate(float t)
{
    if (m_translationCurves) m_translationCurves->evaluate(t, m_translation);
    if (m_rotationCurves) m_rotationCurves->evaluate(t, m_rotation);
    // Rebuilt even without rotation curves, so angles or an order given through the setters reach
    // the orientation at the next nodeUpdate, not before.
    m_orientation = motionRotateOrderMatrix(m_rotateOrder, m_rotation);
}

void MotionNode::setNodeTranslationCurve(unsigned i, SharedAnimCurve curve)
{
    // The holder is made with the first curve. An index above 2 is dropped by attach, and a null
    // curve empties its slot.
    if (!m_translationCurves) m_translationCurves = std::make_unique<NodeCurves>();
    m_translationCurves->attach(i, std::move(curve));
}

void MotionNode::setNodeRotationCurve(unsigned i, SharedAnimCurve curve)
{
    if (!m_rotationCurves) m_rotationCurves = std::make_unique<NodeCurves>();
    m_rotationCurves->attach(i, std::move(curve));
}

// Names must match exactly, case included. The curve is moved out on a match, so the loop has to
// return at once.
bool MotionNode::setNodeMayaCurve(const std::string& channel, SharedAnimCurve curve)
{
    static const char* const kTranslate[3] = {"translateX", "translateY", "translateZ"};
    static const char* const kRotate[3] = {"rotateX", "rotateY", "rotateZ"};
    for (unsigned i = 0; i < 3; ++i) {
        if (channel == kTranslate[i]) {
            setNodeTranslationCurve(i, std::move(curve));
            return true;
        }
        if (channel == kRotate[i]) {
            setNodeRotationCurve(i, std::move(curve));
            return true;
        }
    }
    return false;
}

Ent* MotionNode::getEnt() const { return m_object.getAliveEntPtr(); }

// Without a live object the result is the origin, which looks the same as an object standing
// there; getEnt tells the two apart.
vector3 MotionNode::getEntPosition() const
{
    const Ent* ent = getEnt();
    return ent ? ent->getPosition() : vector3::zero;
}

vector3 MotionNode::getEntInterpolPosition() const
{
    Ent* ent = getEnt();
    if (!ent) return vector3::zero;
    if (ent->isNewborn()) return ent->getPosition();
    return ent->getInterpolData().getInterpolPosition();
}

matrix3 MotionNode::getEntInterpolCoordSys() const
{
    Ent* ent = getEnt();
    if (!ent) return matrix3::ident;
    if (ent->isNewborn()) return ent->getCoordSys();
    return ent->getInterpolData().getInterpolCoordSys();
}

// ---- MotionPath ----

bool MotionPath::setMayaCurve(const std::string& name, SharedAnimCurve curve)
{
    if (name != "frontTwist" && name != "uValue") return false;
    if (!curve) return true;
    (name == "frontTwist" ? m_twistCurve : m_positionCurve) = std::move(curve);
    return true;
}

void MotionPath::evaluateArcLength(float u, vector3& pos, vector3& tangent) const
{
    auto* nurbs = dynamic_cast<NURBSCurve*>(m_curve);
    if (!nurbs) {
        if (m_curve) m_curve->evaluate(u, &pos, &tangent);
        return;
    }
    // Going through arc length gives even speed: u = 0.5 on a curve 200 long asks for the
    // parameter where 100 units have been covered. A curve of another class takes u directly as
    // its parameter.
    const float s = u * nurbs->totalLength();
    const float p = nurbs->arcLenParam2(s);
    nurbs->evaluate2(p, &pos, &tangent);
    // A zero tangent has no direction and cannot be normalized, so +z stands in for the heading.
    if (tangent.lengthSquared() > 0.0f) {
        tangent.normalize();
    } else {
        tangent = vector3(0.0f, 0.0f, 1.0f);
    }
}

void MotionPath::evaluate(float t, vector3& pos, matrix3& orient)
{
    if (t <= m_start) {
        t = m_start;
    } else if (t >= m_end) {
        t = m_end;
    }
    // The comparison uses the clamped time, so all times before the start share one sample, as do
    // all times past the end.
    if (t == m_cacheTime || !m_curve) {
        // Without a curve there is nothing to sample: the last sample stands.
        pos = m_cachePosition;
        orient = m_cacheOrientation;
        return;
    }
    // From 2 to 6, t = 3 gives u = 0.25; an empty range gives 0 instead of dividing by zero. A
    // position curve replaces this share and is read at the clamped time, not at u.
    float u = (m_end - m_start) > 0.0f ? (t - m_start) / (m_end - m_start) : 0.0f;
    if (m_positionCurve) u = m_positionCurve->evaluate(t);
    vector3 tangent(0.0f, 0.0f, 1.0f);
    if (m_parametric) {
        m_curve->evaluate(u, &pos, &tangent);
    } else {
        evaluateArcLength(u, pos, tangent);
    }
    const float twist = m_twistCurve ? m_twistCurve->evaluate(t) : 0.0f;
    // An axis outside x, y, z has no twist rotation.
    const matrix3 R = (m_twistAxis >= 0 && m_twistAxis <= 2) ? rotate(m_twistAxis, -twist) : matrix3::ident;
    matrix3 H = matrix3::ident;
    if (m_follow) physCreateCoordSysFromHeading(H, tangent);
    // The twist comes first, in the curve's own frame, and the heading then turns the twisted
    // frame along the tangent.
    orient = R * H;
    m_cachePosition = pos;
    m_cacheOrientation = orient;
    m_cacheTime = t;
}

// ---- MotionLeader ----

MotionLeader::~MotionLeader() { delete m_point; }

// The path is borrowed: the destructor deletes only the point.
void MotionLeader::attachToMotionPath(MotionPath* path)
{
    m_path = path;
    nodeUpdate(0.0f);
}

void MotionLeader::update(float t, const vector3& origin, const matrix3& originOrient)
{
    nodeUpdate(t);
    vector3 pos;
    matrix3 orient = matrix3::ident;
    if (m_path) {
        m_path->evaluate(t, pos, orient);
    } else {
        pos = m_translation;
    }
    // Unless the path follows its curve, its orientation, twist included, gives way to the node's
    // own rotation.
    if (!(m_path && m_path->getFollow())) orient = m_orientation;
    if (m_point) m_point->setTransform(pos * originOrient + origin, orient * originOrient);
}

void MotionLeader::renderTimeUpdate(float)
{
    if (m_point) m_point->getInterpolData().update(true, 1.0f);
}
