// The legacy joint hierarchy instance over its static tree (lookups are the tree's, drawing is
// HierarchyRender.cpp; the animators it hosts are both editions', HierarchyDynamic_animators.cpp).
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

#include <cmath>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/ParentMesh.h"

HierarchyDynamic::HierarchyDynamic(HierarchyStatic* tree) : m_static(tree)
{
    // The holds are sized before any stack points at one.
    m_holds.assign(tree != nullptr ? tree->getJoints().size() : 0, AnimJointHold());
    m_stacks.reserve(m_holds.size());
    m_parents.reserve(m_holds.size());
    m_animators.push_back(&s_animatorHold);
    m_holdFirst = true;
    if (tree != nullptr && tree->getRoot() != nullptr)
        mirror(tree->getRoot(), -1);
}

HierarchyDynamic::~HierarchyDynamic()
{
    releaseAnimators();
}

// The joint and its siblings with their subtrees, parent before children, under the stack
// `parent` (-1: the root's); joints the root does not reach have no stack.
void HierarchyDynamic::mirror(const HierarchyJoint* joint, int32_t parent)
{
    for (; joint != nullptr && m_stacks.size() < m_holds.size(); joint = joint->nextSibling) {
        AnimJointHold& hold = m_holds[m_stacks.size()];
        hold.setMatrixToHold(joint->localRotation, joint->localPosition);
        const auto index = static_cast<int32_t>(m_stacks.size());
        JointAnimStack& entry = m_stacks.emplace_back();
        entry.push(&hold);
        entry.dirty = 0;
        entry.joint = joint;
        entry.matrix = joint->concatMatrix;
        m_parents.push_back(parent);
        mirror(joint->firstChild, index);
    }
}

HierarchyJoint* HierarchyDynamic::getJoint(const char* name) const
{
    return m_static != nullptr && name != nullptr ? m_static->getJoint(name) : nullptr;
}

bool HierarchyDynamic::hasMeshes() const
{
    if (m_static == nullptr)
        return false;
    for (const auto& joint : m_static->getJoints()) {
        if (!joint->meshIndices.empty())
            return true;
    }
    return false;
}

namespace {

// The renderer's primitive of independent triangles (its numbering; the tree needs no renderer).
constexpr uint32_t kTriangleList = 514;

// The triangle lists of one basic mesh: each group's triangle-list primitives over its vertices
// (while it holds them) or over the positions it kept when its vertex array took them.
void AddTriangles(const BasicMesh* mesh, std::vector<JointAnimStack::Triangles>& out)
{
    if (mesh == nullptr)
        return;
    for (uint32_t g = 0; g < mesh->getNumTriGroups(); ++g) {
        const BasicMesh::TriGroup& group = mesh->getTriGroup(g);
        const bool own = !group.vertices.empty();
        if (!own && group.positions.size() < 3)
            continue;
        for (const auto& primitives : group.primitiveGroups) {
            if (primitives.type != kTriangleList || primitives.indices.size() < 3)
                continue;
            JointAnimStack::Triangles list;
            list.positions = own ? group.vertices[0].values + kFatPosition : group.positions.data();
            list.stride = own ? sizeof(FatVertex) / sizeof(float) : 3;
            list.vertexCount = static_cast<uint32_t>(own ? group.vertices.size() : group.positions.size() / 3);
            list.indices = primitives.indices.data();
            list.triangleCount = static_cast<uint32_t>(primitives.indices.size() / 3);
            out.push_back(list);
        }
    }
}

// Hands one joint at `matrix` with the triangles of its meshes to fn.
void HandOver(const HierarchyJoint* joint, const matrix4& matrix, const ParentMesh* mesh,
              void (*fn)(const JointAnimStack*, void*), void* user, JointAnimStack& stack)
{
    stack.joint = joint;
    stack.matrix = matrix;
    stack.meshes.clear();
    if (mesh != nullptr) {
        for (int32_t index : joint->meshIndices)
            AddTriangles(mesh->getSubMesh(index, 0), stack.meshes);
    }
    fn(&stack, user);
}

void WalkJoint(const HierarchyJoint* joint, const ParentMesh* mesh, void (*fn)(const JointAnimStack*, void*),
               void* user, JointAnimStack& stack)
{
    for (; joint != nullptr; joint = joint->nextSibling) {
        HandOver(joint, joint->concatMatrix, mesh, fn, user, stack);
        WalkJoint(joint->firstChild, mesh, fn, user, stack);
    }
}

// A world point or direction into the frame whose rows are `rows` and whose origin is `origin`.
vector3 IntoFrame(const vector3& p, const matrix3& rows, const vector3& origin)
{
    return mulTranspose(p - origin, rows);
}

matrix3 RowsOf(const matrix4& m)
{
    matrix3 r;
    for (int row = 0; row < 3; ++row)
        r.PutVector3InRow(row, m.GetRow(row));
    return r;
}

}  // namespace

void HierarchyDynamic::walk(void (*fn)(const JointAnimStack*, void*), void* user) const
{
    if (m_static == nullptr || m_static->getRoot() == nullptr || fn == nullptr)
        return;
    const auto* mesh = dynamic_cast<const ParentMesh*>(m_static->getParentMesh());
    JointAnimStack stack;
    if (!isAnimating()) {
        WalkJoint(m_static->getRoot(), mesh, fn, user, stack);
        return;
    }
    // Where the animators have the joints this frame: each stack's top over its parent's place
    // (the stacks are in the walk's order, parents first).
    std::vector<matrix4> placed(m_stacks.size());
    for (size_t i = 0; i < m_stacks.size(); ++i) {
        const JointAnimStack& entry = m_stacks[i];
        const matrix4& local = *entry.top()->updateCoordSys(entry.joint);
        placed[i] = m_parents[i] < 0 ? local : local * placed[static_cast<size_t>(m_parents[i])];
        HandOver(entry.joint, placed[i], mesh, fn, user, stack);
    }
}

bool HierarchyDynamic::jointFrame(const HierarchyJoint* joint, matrix4& out) const
{
    const JointAnimStack* stack = joint != nullptr ? findStackByStatic(joint) : nullptr;
    if (stack == nullptr)
        return false;
    if (!isAnimating()) {
        out = joint->concatMatrix;
        return true;
    }
    // The stack's top over each parent's, as the walk composes them.
    out = matrix4::ident;
    for (int32_t i = static_cast<int32_t>(stack - m_stacks.data()); i >= 0; i = m_parents[static_cast<size_t>(i)]) {
        const JointAnimStack& entry = m_stacks[static_cast<size_t>(i)];
        out = out * *entry.top()->updateCoordSys(entry.joint);
    }
    return true;
}

void HierarchyDynamic::updateJointTxfm()
{
    const bool animating = isAnimating();
    for (size_t i = 0; i < m_stacks.size(); ++i) {
        JointAnimStack& entry = m_stacks[i];
        if (entry.joint == nullptr)
            continue;
        if (!animating) {
            entry.matrix = entry.joint->concatMatrix;
        } else {
            const matrix4& local = *entry.top()->updateCoordSys(entry.joint);
            entry.matrix = m_parents[i] < 0 ? local : local * m_stacks[static_cast<size_t>(m_parents[i])].matrix;
        }
        entry.dirty = 0;
    }
}

bool HierarchyDynamic::getConcatenatedDeterministicMatrix(const HierarchyJoint* joint, matrix4& out) const
{
    if (joint == nullptr || findStackByStatic(joint) == nullptr)
        return false;
    std::vector<matrix4> placed;
    placeJoints(placed);
    out = frameOf(joint, placed);
    return true;
}

void HierarchyDynamic::placeJoints(std::vector<matrix4>& placed) const
{
    placed.clear();
    if (!isAnimating())
        return;
    // While an animator runs, the joints stand where the simulation has them: each stack's
    // deterministic top over its parent's place (the stacks are parents first).
    placed.resize(m_stacks.size());
    for (size_t i = 0; i < m_stacks.size(); ++i) {
        const JointAnimStack& entry = m_stacks[i];
        const matrix4& local = *entry.top()->GetDeterministicMatrix(entry.joint);
        placed[i] = m_parents[i] < 0 ? local : local * placed[static_cast<size_t>(m_parents[i])];
    }
}

const matrix4& HierarchyDynamic::frameOf(const HierarchyJoint* joint, const std::vector<matrix4>& placed) const
{
    const JointAnimStack* stack = placed.empty() ? nullptr : findStackByStatic(joint);
    return stack != nullptr ? placed[static_cast<size_t>(stack - m_stacks.data())] : joint->concatMatrix;
}

bool HierarchyDynamic::DetectCollision(const matrix3& orientation, const vector3& position,
                                       const Collision::Segment& segment, Collision::QV2_Point& result) const
{
    if (m_static == nullptr)
        return false;
    std::vector<matrix4> placed;
    placeJoints(placed);
    bool hit = false;
    for (const auto& joint : m_static->getJoints()) {
        const Collision::Mesh* collision = joint->getCollisionMesh();
        if (collision == nullptr)
            continue;
        const matrix4& frame = frameOf(joint.get(), placed);
        // World -> model -> joint: the object's rows and position, then the joint's frame.
        const matrix3 jointRows = RowsOf(frame);
        const vector3 jointOrigin = frame.GetRow(3);
        const vector3 from = IntoFrame(IntoFrame(segment.Origin, orientation, position), jointRows, jointOrigin);
        const vector3 to = IntoFrame(IntoFrame(segment.End(), orientation, position), jointRows, jointOrigin);
        Collision::QV2_Point local{vector3::zero, vector3::zero, result.DistanceSqr, result.T};
        if (!collision->FindIntersection(Collision::Segment(from, to - from), local) || !(local.T < result.T))
            continue;
        hit = true;
        const vector3 model = local.Position * jointRows + jointOrigin;
        result.Position = model * orientation + position;
        result.Normal = (local.Normal * jointRows) * orientation;
        result.T = local.T;
        const vector3 along = result.Position - segment.Origin;
        result.DistanceSqr = along.lengthSquared();
    }
    return hit;
}

namespace {

bool HasBox(const Collision::OBB& box)
{
    return box.Extents.x > 0.0f || box.Extents.y > 0.0f || box.Extents.z > 0.0f;
}

// The outward normal of the box face a surface point lies on: the axis along which the point
// stands farthest out for the box's size (the first such axis when two tie, at an edge).
vector3 FaceNormal(const Collision::OBB& box, const vector3& point)
{
    const vector3 offset = point - box.Center;
    int best = -1;
    float bestReach = -1.0f;
    float bestSide = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = dot(offset, box.Axis(i));
        const float extent = i == 0 ? box.Extents.x : (i == 1 ? box.Extents.y : box.Extents.z);
        if (!(extent > 0.0f))
            continue;
        const float reach = std::fabs(along) / extent;
        if (reach > bestReach) {
            best = i;
            bestReach = reach;
            bestSide = along < 0.0f ? -1.0f : 1.0f;
        }
    }
    return best < 0 ? vector3(0.0f, 0.0f, 1.0f) : box.Axis(best) * bestSide;
}

// Where a segment (in the box's frame) crosses the box's surface, as fractions along it with the
// face normals; a segment wholly inside crosses nothing.
template <class Offer>
bool BoxCrossings(const Collision::OBB& box, const Collision::Segment& segment, Offer offer)
{
    int quantity = 0;
    vector3 points[2];
    if (!Collision::FindIntersection(segment, box, quantity, points) || quantity <= 0)
        return false;
    const float lengthSq = segment.Direction.lengthSquared();
    for (int i = 0; i < quantity; ++i) {
        const float distanceSq = (points[i] - segment.Origin).lengthSquared();
        const float fraction = lengthSq > 0.0f ? std::sqrt(distanceSq / lengthSq) : 0.0f;
        offer(points[i], FaceNormal(box, points[i]), fraction);
    }
    return true;
}

}  // namespace

bool HierarchyDynamic::hasCollisionShapes() const
{
    if (m_static == nullptr)
        return false;
    for (const auto& joint : m_static->getJoints()) {
        if (joint->getCollisionMesh() != nullptr || HasBox(joint->box))
            return true;
    }
    return false;
}

bool HierarchyDynamic::DetectCollisions(const matrix3& orientation, const vector3& position,
                                        const Collision::Segment& segment, Collision::PointPair& pair) const
{
    if (m_static == nullptr)
        return false;
    // Scratch kept between queries for its capacity only (every shot asks; game thread only).
    static std::vector<matrix4> placed;
    placeJoints(placed);
    bool any = false;
    // A crossing in a joint's frame, placed back into the world; the smallest fraction enters, the
    // largest leaves (the earlier joint keeps a tie).
    auto offer = [&](const vector3& point, const vector3& normal, float fraction, const matrix3& rows,
                     const vector3& origin) {
        Collision::QV2_Point world;
        world.Position = (point * rows + origin) * orientation + position;
        world.Normal = (normal * rows) * orientation;
        world.DistanceSqr = (world.Position - segment.Origin).lengthSquared();
        world.T = fraction;
        if (!any || fraction < pair.Entry.T)
            pair.Entry = world;
        if (!any || fraction > pair.Exit.T)
            pair.Exit = world;
        any = true;
    };
    for (const auto& joint : m_static->getJoints()) {
        const Collision::Mesh* mesh = joint->getCollisionMesh();
        if (mesh == nullptr && !HasBox(joint->box))
            continue;
        const matrix4& frame = frameOf(joint.get(), placed);
        const matrix3 rows = RowsOf(frame);
        const vector3 origin = frame.GetRow(3);
        const vector3 from = IntoFrame(IntoFrame(segment.Origin, orientation, position), rows, origin);
        const vector3 to = IntoFrame(IntoFrame(segment.End(), orientation, position), rows, origin);
        const Collision::Segment local(from, to - from);
        if (mesh != nullptr) {
            // The joint's own triangles; its box only bounds them.
            Collision::PointPair crossings{{vector3::zero, vector3::zero, 3.4028235e38f, 3.4028235e38f},
                                           {vector3::zero, vector3::zero, 0.0f, -1.0f}};
            if (!mesh->FindIntersection(local, crossings))
                continue;
            offer(crossings.Entry.Position, crossings.Entry.Normal, crossings.Entry.T, rows, origin);
            offer(crossings.Exit.Position, crossings.Exit.Normal, crossings.Exit.T, rows, origin);
            continue;
        }
        BoxCrossings(joint->box, local, [&](const vector3& point, const vector3& normal, float fraction) {
            offer(point, normal, fraction, rows, origin);
        });
    }
    return any;
}
