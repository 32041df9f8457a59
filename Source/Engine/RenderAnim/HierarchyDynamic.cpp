/*
 * Keeps a joint tree as a flat pre-ordered array and runs transform updates and collision queries
 * as single passes over it. mirrorStatic has to run first: it fills the stacks and records in
 * closeCount how far to climb after each entry, which lets later passes follow parents without
 * recursion. Transform passes keep one matrix per level in static scratch arrays, so they must not
 * overlap. Vectors are rows: a point stands left of its matrix, a child's matrix left of its
 * parent's, and the translation is row 3.
 */
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

// HierarchyDynamic ----------------------------------------------------------------------------

namespace {

// Zero extents mark a joint that has no box.
bool HasBox(const Collision::OBB& box) { return box.Extents != vector3::zero; }

// The rotation rows of a transform.
matrix3 Rotation(const matrix4& m)
{
    matrix3 r;
    for (int row = 0; row < 3; ++row)
        r.PutVector3InRow(row, m.GetRow(row));
    return r;
}

// A world point in the placed hierarchy's model space.
vector3 ToModel(const vector3& w, const matrix3& orientation, const vector3& position)
{
    // The transpose equals the inverse only for a pure rotation, so the orientation must carry no
    // scale.
    matrix3 inverse = orientation;
    inverse.Transpose();
    return (w - position) * inverse;
}
vector3 DirectionToModel(const vector3& d, const matrix3& orientation)
{
    matrix3 inverse = orientation;
    inverse.Transpose();
    return d * inverse;
}

// The segment in the frame of a joint whose transform is D (rotation transposed, translation
// removed).
Collision::Segment IntoJointFrame(const Collision::Segment& segment, const matrix4& d)
{
    const matrix3 rotation = Rotation(d);
    return Collision::Segment(DirectionToModel(segment.Origin - d.GetRow(3), rotation),
                              DirectionToModel(segment.Direction, rotation));
}

Collision::QV2_Point FreshPoint()
{
    Collision::QV2_Point point;
    point.Position = vector3::zero;
    point.Normal = vector3::zero;
    // The largest float lets the first real hit win the "smaller T" comparisons.
    point.DistanceSqr = FLT_MAX;
    point.T = FLT_MAX;
    return point;
}

// The box candidates of a segment through a joint box, in the joint's frame; false when the box is
// empty or missed.
template <class Offer>
bool BoxCandidates(const Collision::Segment& segment, const Collision::OBB& box, Offer offer)
{
    if (!HasBox(box))
        return false;
    int count = 0;
    vector3 points[2];
    if (!Collision::FindIntersection(segment, box, count, points))
        return false;
    const float length = segment.Direction.length();
    // The box test yields points without normals, so the reversed segment direction stands in. A
    // segment of zero length gets the Z axis, which avoids a division by zero.
    const vector3 normal = length > 0.0f ? -(segment.Direction / length) : vector3(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        const float distanceSqr = (points[i] - segment.Origin).lengthSquared();
        // T is the fraction of the segment's length: a hit 4 units along a segment of length 10
        // gives distanceSqr 16 and T 0.4. A hit at the origin gives 0 without dividing, which also
        // covers a segment of zero length.
        const float fraction = distanceSqr > 0.0f ? std::sqrt(distanceSqr) / length : 0.0f;
        offer(points[i], normal, distanceSqr, fraction);
    }
    return true;
}

// Moves a hit out of a local frame. The normal is only rotated, and DistanceSqr and T stay as they
// are because a rotation and a shift keep lengths.
void Carry(Collision::QV2_Point& point, const matrix3& rotation, const vector3& translation)
{
    point.Position = point.Position * rotation + translation;
    point.Normal = point.Normal * rotation;
}

}  // namespace

HierarchyDynamic::~HierarchyDynamic() { releaseAnimators(); }

bool HierarchyDynamic::mirrorStatic(HierarchyStatic* source)
{
    m_source = source;
    const size_t count = source != nullptr ? source->getJoints().size() : 0;
    // Sized in full before the walk because the stacks store pointers to these elements; growing
    // the vector later would leave those pointers dangling.
    m_holds.assign(count, AnimJointHold());
    m_stacks.assign(count, JointAnimStack());
    // The check on the front slot keeps the shared hold animator from being inserted twice if the
    // hierarchy is mirrored again.
    if (m_animators.empty() || m_animators.front() != &s_animatorHold)
        m_animators.insert(m_animators.begin(), &s_animatorHold);
    m_holdFirst = true;
    std::vector<int> depths;
    const size_t filled =
        source != nullptr && source->getRoot() != nullptr ? walkToMirror(source->getRoot(), 0, 0, depths) : 0;
    // Hidden or too deep subtrees leave unused entries at the end, which are cut off here.
    m_stacks.resize(filled);
    for (size_t i = 0; i < filled; ++i) {
        // Levels climbed after this entry: 0 into a child, 1 to a sibling, more back up the tree;
        // after the last entry, back above the root.
        const int next = i + 1 < filled ? depths[i + 1] : 0;
        // For a root with children B and D, where B has a child C, the depths are 0, 1, 2, 1 and
        // the close counts 0, 0, 2, 2. After C the level goes from 2 to 2 + 1 - 2 = 1, which is
        // D's level, and after D it is back at 0.
        m_stacks[i].closeCount = static_cast<uint8_t>(next > depths[i] ? 0 : depths[i] - next + 1);
        // This writes into the static tree: the joint gets its slot in m_stacks. Skipped joints
        // keep whatever index they had, so an index alone does not prove that a joint is mirrored.
        const_cast<HierarchyJoint*>(m_stacks[i].joint)->index = static_cast<int32_t>(i);
    }
    return updateJointTxfm(true);
}

size_t HierarchyDynamic::walkToMirror(const HierarchyJoint* joint, size_t index, int depth, std::vector<int>& depths)
{
    if (!joint->isVisible())
        return 0;
    // The transform passes write slot level + 1, so with 32 levels the deepest joint allowed has
    // depth 30 and uses slot 31. One level more would write past the scratch arrays.
    if (depth >= kMaxLevels - 1) {
        dbWarningfAux(0, "Joint '%s' lies deeper than %d levels in its model's hierarchy; it and its subtree are "
                      "not animated or drawn.", joint->name.c_str(), kMaxLevels - 1);
        return 0;
    }
    AnimJointHold& hold = m_holds[index];
    hold.setMatrixToHold(joint->localRotation, joint->localPosition);
    JointAnimStack& entry = m_stacks[index];
    // The hold goes on first and so lies at the bottom of the stack, giving top() a joint to
    // return when no animator drives this one.
    entry.push(&hold);
    entry.dirty = 0;
    entry.joint = joint;
    entry.matrix = joint->concatMatrix;
    entry.hasMeshes = joint->meshIndices.empty() ? 0 : 1;
    depths.push_back(depth);
    size_t filled = 1;
    for (const HierarchyJoint* child = joint->firstChild; child != nullptr; child = child->nextSibling)
        filled += walkToMirror(child, index + filled, depth + 1, depths);
    return filled;
}

bool HierarchyDynamic::updateJointTxfm(bool force)
{
    static matrix4 matrixStack[kMaxLevels];
    static bool gotAnimatorStack[kMaxLevels];
    int level = 0;
    for (JointAnimStack& entry : m_stacks) {
        // A single animated joint is just the hold, so a second one means an animator is at work.
        // A moving parent also moves its children, and dirty forces a recompute even when neither
        // applies.
        bool moving = entry.animJoints.size() > 1 || (level > 0 && gotAnimatorStack[level]);
        moving = moving || entry.dirty != 0;
        gotAnimatorStack[level + 1] = moving;
        if (moving || force) {
            const matrix4& local = *entry.top()->updateCoordSys(entry.joint);
            // Slot level holds the parent's transform and slot level + 1 this joint's. The root
            // has no parent and takes its local matrix unchanged.
            matrixStack[level + 1] = level == 0 ? local : local * matrixStack[level];
            entry.matrix = matrixStack[level + 1];
            entry.dirty = 0;
        } else if (entry.closeCount == 0) {
            // An unmoved joint with children must still publish its matrix, since a moving child
            // multiplies by this slot and would otherwise pick up one left by another branch. A
            // leaf has no reader and skips the copy.
            matrixStack[level + 1] = entry.matrix;
        }
        level = level + 1 - entry.closeCount;
    }
    return true;
}

bool HierarchyDynamic::getConcatenatedDeterministicMatrix(const HierarchyJoint* joint, matrix4& out) const
{
    static matrix4 matrixStack[kMaxLevels];
    static bool gotAnimatorStack[kMaxLevels];
    int level = 0;
    for (const JointAnimStack& entry : m_stacks) {
        // Unlike updateJointTxfm, this pass ignores dirty and changes no entry; joints that are
        // not moving contribute their stored matrix.
        const bool moving = entry.animJoints.size() > 1 || (level > 0 && gotAnimatorStack[level]);
        gotAnimatorStack[level + 1] = moving;
        if (moving) {
            const matrix4& local = *entry.top()->GetDeterministicMatrix(entry.joint);
            matrixStack[level + 1] = level == 0 ? local : local * matrixStack[level];
        } else if (entry.closeCount == 0 || entry.joint == joint) {
            // The requested joint may be a leaf, so its matrix is copied here even though no child
            // needs it.
            matrixStack[level + 1] = entry.matrix;
        }
        // Pre-order puts all ancestors ahead of the joint, so the pass can stop as soon as it is
        // reached.
        if (entry.joint == joint) {
            out = matrixStack[level + 1];
            return true;
        }
        level = level + 1 - entry.closeCount;
    }
    return false;
}

void HierarchyDynamic::walk(void (*fn)(const JointAnimStack*, void*), void* user) const
{
    for (const JointAnimStack& entry : m_stacks)
        fn(&entry, user);
}

// Collision queries ---------------------------------------------------------------------------

bool HierarchyDynamic::DetectCollision(const matrix3& orientation, const vector3& position,
                                       const Collision::Segment& segment, Collision::QV2_Point& point) const
{
    const Collision::Segment model(ToModel(segment.Origin, orientation, position),
                                   DirectionToModel(segment.Direction, orientation));
    // Only a candidate that replaces the caller's point is placed into the world: the caller's
    // point is in world space already and must not be placed a second time when a hit lies
    // farther along than what it holds.
    auto offer = [&](Collision::QV2_Point candidate, const matrix4& d) {
        // Written as a negated "less than" so that an equal T, or one that is not a number, also
        // leaves the caller's point alone.
        if (!(candidate.T < point.T))
            return;
        // Two steps, in this order: through the joint's matrix first, then through the hierarchy's
        // pose into the world.
        Carry(candidate, Rotation(d), d.GetRow(3));
        Carry(candidate, orientation, position);
        point = candidate;
    };
    for (const JointAnimStack& entry : m_stacks) {
        const matrix4& d = *entry.top()->GetDeterministicMatrix(entry.joint);
        const Collision::Segment local = IntoJointFrame(model, d);
        bool hit = false;
        if (const Collision::Mesh* mesh = entry.joint->getCollisionMesh()) {
            Collision::QV2_Point fresh = FreshPoint();
            hit = mesh->FindIntersection(local, fresh);
            if (hit)
                offer(fresh, d);
        } else {
            hit = BoxCandidates(local, entry.joint->box,
                                [&](const vector3& p, const vector3& n, float distanceSqr, float fraction) {
                                    offer(Collision::QV2_Point{p, n, distanceSqr, fraction}, d);
                                });
        }
        // True means the segment met a joint, not that the point changed: if the caller's T is 0.3
        // and the hit lies at 0.6, the result is true and the point stays.
        if (hit)
            return true;
    }
    return false;
}

bool HierarchyDynamic::DetectCollision(const matrix3& orientation, const vector3& position,
                                       const Collision::Segment& segment, vector3& point) const
{
    // Starting from a fresh point makes the hit found the one returned, with no earlier result to
    // beat.
    Collision::QV2_Point hit = FreshPoint();
    if (!DetectCollision(orientation, position, segment, hit))
        return false;
    point = hit.Position;
    return true;
}

bool HierarchyDynamic::DetectCollisions(const matrix3& orientation, const vector3& position,
                                        const Collision::Segment& segment, Collision::PointPair& pair) const
{
    const Collision::Segment model(ToModel(segment.Origin, orientation, position),
                                   DirectionToModel(segment.Direction, orientation));
    // Keeps the smallest T as entry and the largest as exit over all joints, so joint order does
    // not decide the result. Hits at 0.2, 0.7 and 0.5 leave 0.2 and 0.7, given a pair that starts
    // wide open.
    auto offer = [&pair](const Collision::QV2_Point& candidate) {
        if (candidate.T < pair.Entry.T)
            pair.Entry = candidate;
        if (candidate.T > pair.Exit.T)
            pair.Exit = candidate;
    };
    bool any = false;
    for (const JointAnimStack& entry : m_stacks) {
        const matrix4& d = *entry.top()->GetDeterministicMatrix(entry.joint);
        const Collision::Segment local = IntoJointFrame(model, d);
        if (const Collision::Mesh* mesh = entry.joint->getCollisionMesh()) {
            Collision::PointPair fresh{FreshPoint(), FreshPoint()};
            // The exit starts at the low end, opposite to the entry, because it is replaced by
            // larger values of T.
            fresh.Exit.DistanceSqr = 0.0f;
            fresh.Exit.T = 1.1754944e-38f;
            if (!mesh->FindIntersection(local, fresh))
                continue;
            any = true;
            Carry(fresh.Entry, Rotation(d), d.GetRow(3));
            Carry(fresh.Exit, Rotation(d), d.GetRow(3));
            offer(fresh.Entry);
            offer(fresh.Exit);
        } else {
            // The call stands left of the "or" on purpose: with any first, short-circuiting would
            // skip the boxes of all joints after the first hit.
            any = BoxCandidates(local, entry.joint->box,
                                [&offer, &d](const vector3& p, const vector3& n, float distanceSqr, float fraction) {
                                    Collision::QV2_Point candidate{p, n, distanceSqr, fraction};
                                    Carry(candidate, Rotation(d), d.GetRow(3));
                                    offer(candidate);
                                }) ||
                  any;
        }
    }
    if (!any)
        return false;
    Carry(pair.Entry, orientation, position);
    Carry(pair.Exit, orientation, position);
    return true;
}

bool HierarchyDynamic::DetectCollision(const matrix3& orientation, const vector3& position,
                                       const Collision::OBB& box) const
{
    Collision::OBB model = box;
    model.Center = ToModel(box.Center, orientation, position);
    matrix3 inverse = orientation;
    inverse.Transpose();
    // A rotation keeps the box's size, so only the centre and axes change and the extents carry
    // over from the copy.
    model.Axes = box.Axes * inverse;
    for (const JointAnimStack& entry : m_stacks) {
        if (HasBox(entry.joint->box) && Collision::Intersect(entry.joint->box, model))
            return true;
    }
    return false;
}

bool HierarchyDynamic::DetectCollision(const matrix3& orientationA, const vector3& positionA,
                                       const HierarchyDynamic* other, const matrix3& orientationB,
                                       const vector3& positionB, Collision::QV2_Point& contact, int32_t level) const
{
    if (other == nullptr || level <= 0)
        return false;
    // The twelve edges of a box as corner pairs of Collision::OBB::ComputeVertices.
    static constexpr int kEdges[12][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}, {4, 5}, {4, 7},
                                          {6, 5}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<vector3> meshWorld;
    for (const JointAnimStack& entry : m_stacks) {
        const Collision::Mesh* mesh = entry.joint->getCollisionMesh();
        if (mesh == nullptr)
            continue;
        Collision::OBB world = entry.joint->box;
        world.Center = world.Center * orientationA + positionA;
        world.Axes = world.Axes * orientationA;
        // This box overlap is the cheap filter: a joint whose box misses the other hierarchy costs
        // no edge tests.
        if (!other->DetectCollision(orientationB, positionB, world))
            continue;
        if (level == 1) {
            // No edge is tested, so no contact is found: the centre of the touching box stands for
            // it, with the normal from this hierarchy towards the other.
            contact.Position = world.Center;
            const vector3 normal = positionB - positionA;
            // Two hierarchies at the same position give no direction to normalise, so the Z axis
            // is used.
            contact.Normal =
                normal.lengthSquared() > 0.0f ? normal * (1.0f / normal.length()) : vector3(0.0f, 0.0f, 1.0f);
            return true;
        }
        vector3 corners[8];
        world.ComputeVertices(corners);
        bool meshPlaced = false;
        for (const auto& edge : kEdges) {
            const Collision::Segment segment(corners[edge[0]], corners[edge[1]] - corners[edge[0]]);
            // The other hierarchy's segment query gives its contact in world space already: it is
            // returned as it is, not placed by this hierarchy a second time.
            if (!other->DetectCollision(orientationB, positionB, segment, contact))
                continue;
            if (level == 2)
                return true;
            const std::vector<vector3>& vertices = mesh->Vertices();
            const std::vector<uint16_t>& indices = mesh->Indices();
            // The vertices are placed only once a box edge has hit, and at most once per joint;
            // the joint's later edges reuse them.
            if (!meshPlaced) {
                const matrix4& d = *entry.top()->GetDeterministicMatrix(entry.joint);
                meshWorld.resize(vertices.size());
                for (size_t v = 0; v < vertices.size(); ++v) {
                    const vector3 local = vertices[v] * Rotation(d) + d.GetRow(3);
                    meshWorld[v] = local * orientationA + positionA;
                }
                meshPlaced = true;
            }
            // Writing j + 1 < size, not j < size - 1, keeps an empty index list from wrapping the
            // unsigned size around to a huge bound.
            for (size_t j = 0; j + 1 < indices.size(); ++j) {
                // Pairs that point outside the vertex array are skipped, not read.
                if (indices[j] >= meshWorld.size() || indices[j + 1] >= meshWorld.size())
                    continue;
                const vector3& from = meshWorld[indices[j]];
                const Collision::Segment meshEdge(from, meshWorld[indices[j + 1]] - from);
                // When no mesh edge hits, the search goes on with the next box edge and then with
                // the next joint.
                if (other->DetectCollision(orientationB, positionB, meshEdge, contact))
                    return true;
            }
        }
    }
    return false;
}
