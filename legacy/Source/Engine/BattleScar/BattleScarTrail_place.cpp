// Where a legacy trail scar's hit goes: on the end of a recent trail of the same weapon (a new dash
// and dot, or the last dash stretched when the hit lies on its line) or as a new trail's start dot.
// Every change is held as the object's pending change until the event ends; a step that finds no
// textured triangle or cannot store a decal aborts the whole event.
#include "Source/Engine/BattleScar/BattleScarTrail.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/BattleScar/BattleScarVertex.h"
#include "Source/Engine/Decal/DecalRefMesh.h"

namespace BattleScarTrail {

namespace {

using Decal = BattleScarManager::Object::Decal;

// The cut geometry every dot and dash step works in (the legacy edition draws on one thread).
BattleScarUtil::TempMesh& Scratch()
{
    // Every step refills this one mesh, so nothing in it may be relied on after another placement
    // step has been called.
    static BattleScarUtil::TempMesh mesh;
    return mesh;
}

// A zero vector normalises to +z.
vector3 Unit(const vector3& v)
{
    const float length = v.length();
    return length > 0.0f ? v * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
}

// The result points into the decal's sample list, so it is good only until that decal gains a
// sample or is deleted. Null means no decal or no samples.
const vector3* LastCentre(const Decal* decal)
{
    return decal != nullptr && !decal->samples.empty() ? &decal->samples.back().centre : nullptr;
}

// The pruned cut appended to the object as a decal of the texture and kind with its sphere; none,
// and the event aborted, when no triangle is left or the decal mesh cannot be stored.
Decal* StoreDecal(Obj* object, const BattleScarUtil::TempMesh& mesh, const BattleScarManager::DamageTarget& target,
                  const BattleScarManager::DecalSample& sphere, int32_t texture, int32_t kind, bool& abort)
{
    if (mesh.triangles.empty()) {
        abort = true;
        return nullptr;
    }
    // The decal joins the object before its mesh is known to be stored, so a failure has to take
    // it off again. Callers then need not remove it.
    Decal* decal = object->createDecal();
    decal->decal = BattleScarManager::instance()->getDecalManager()->DecalNew();
    if (decal->decal == nullptr || !decal->decal->SetMesh(target.mesh, mesh.vertices, mesh.indices, mesh.triangles)) {
        abort = true;
        object->deleteLastDecal();
        return nullptr;
    }
    decal->samples.push_back(sphere);
    decal->decal->setTextureIndex(texture);
    decal->kind = kind;
    return decal;
}

}  // namespace

bool Type::onDamage(BattleScarManager::DamageTarget& target)
{
    // Once a step has aborted the event, its remaining targets are refused, since the whole event
    // is going to be undone.
    if (m_event.abort)
        return false;
    matrix4 inverse;
    invertMatrix(target.jointTransform, inverse);
    // The hit arrives in the space the joint transform leads to; its inverse brings it into the
    // joint's space, where trail centres and meshes are compared.
    const vector3 position = m_event.info.position * inverse;
    Obj* trail = findTrailToExtend(position, target);
    const bool placed = trail != nullptr ? extendTrail(trail, position, target) : newTrail(position, target);
    if (!placed)
        return false;
    m_event.touched.push_back(target.jointScars);
    return true;
}

// Returns the first trail in the joint's list that passes every test, not the nearest one. Null
// sends the hit to a new trail.
Obj* Type::findTrailToExtend(const vector3& position, const BattleScarManager::DamageTarget& target) const
{
    if (target.jointScars == nullptr)
        return nullptr;
    for (const BattleScarManager::Handle& handle : *target.jointScars) {
        BattleScarManager::Object* object = BattleScarManager::objectGet(handle);
        if (object == nullptr || object->getType() != this)
            continue;
        Obj* trail = static_cast<Obj*>(object);
        // A trail with a pending change is passed over, so one event changes it at most once. The
        // age is counted from birthTime, which each extension renews, so a trail stays open while
        // hits come no more than 1 second apart.
        if (trail->pending != Obj::Pending_None || trail->source != static_cast<int32_t>(m_event.source) ||
            m_event.time - trail->birthTime > 1.0f || trail->getDecalList().empty())
            continue;
        const Decal* last = trail->getDecalList().back();
        // The last decal must have been cut from the same mesh as this target, because a dash
        // stretch adds faces of the target's mesh to it by index.
        if (last->decal == nullptr || last->decal->getRefMesh() != target.mesh)
            continue;
        const vector3* end = LastCentre(last);
        if (end == nullptr)
            continue;
        const vector3 d = position - *end;
        // Squared distances are compared, so no root is needed; a hit at exactly the maximum
        // distance is already too far.
        if (dot(d, d) < maxExtendDistSquared)
            return trail;
    }
    return nullptr;
}

bool Type::extendTrail(Obj* object, const vector3& position, BattleScarManager::DamageTarget& target)
{
    // Only a trail ending in a later dot has a dash and so a line to compare with. One that is
    // still a lone start dot goes straight to its first dash below.
    if (object->getDecalList().back()->kind == Kind_Dot) {
        // newTrail records its own object in the event, so this returns at once and leaves the old
        // trail unchanged.
        if (needNewTexTransform(object, position, target))
            return newTrail(position, target);
        const TextureTransform& t = object->textureTransform;
        // Taking away the parts along the normal and along u leaves the sideways distance from the
        // dash line. With radius 2 and tolerance 0.25 the limit is 0.5, compared as 0.25 squared.
        vector3 lateral = position - t.origin;
        lateral = lateral - t.normal * dot(lateral, t.normal);
        lateral = lateral - t.u * dot(lateral, t.u);
        const float tolerance = radius * lateralTolerance;
        bool placed = false;
        if (dot(lateral, lateral) > tolerance * tolerance)
            placed = newDashDot(object, position, target);
        else
            placed = extendDashDot(object, position, target) || newDashDot(object, position, target);
        if (!placed)
            return false;
    } else if (!newDashDot(object, position, target)) {
        return false;
    }
    object->birthTime = m_event.time;
    object->setTransform(target.jointTransform);
    m_event.scars.push_back(object->getHandle());
    return true;
}

bool Type::newTrail(const vector3& position, BattleScarManager::DamageTarget& target)
{
    BattleScarManager* manager = BattleScarManager::instance();
    const BattleScarManager::Handle handle = manager->objectCreate(this);
    Obj* object = static_cast<Obj*>(BattleScarManager::objectGet(handle));
    if (object == nullptr)
        return false;
    if (newDotDecal(object, position, Kind_StartDot, target, true) == nullptr) {
        // The object was created before its first dot was cut, so it is destroyed when the hit
        // leaves no dot; no empty trail enters the joint's list.
        manager->objectDestroy(handle);
        return false;
    }
    object->birthTime = m_event.time;
    object->setTransform(target.jointTransform);
    object->bounds = Collision::Sphere(position, radius);
    // The whole trail is new in this event, so its bounds are set directly, with no earlier sphere
    // to keep.
    object->pending = Obj::Pending_One;
    if (target.jointScars != nullptr)
        target.jointScars->push_back(handle);
    m_event.scars.push_back(handle);
    return true;
}

bool Type::needNewTexTransform(const Obj* object, const vector3& position, BattleScarManager::DamageTarget& target)
{
    TextureTransform here;
    // After a first success the event's dot projection is settled and is compared as it stands;
    // before that, one is measured from the geometry around the hit.
    if (m_event.successes() > 0) {
        here = m_dot;
    } else {
        BattleScarUtil::TempMesh& mesh = Scratch();
        // With no geometry there is nothing to compare, so the trail keeps its projection, and the
        // placement steps that follow find the same lack and fail.
        if (BattleScarUtil::findIntersectGeom(position, radius, target.mesh, mesh.vertices, mesh.indices,
                                              mesh.triangles) == 0)
            return false;
        getDotTexTxfm(mesh.vertices, mesh.indices, position, here);
    }
    const TextureTransform& t = object->textureTransform;
    // For unit normals a product under 0.5 means the surface has turned by more than 60 degrees
    // since the trail's projection was set.
    if (dot(t.normal, here.normal) < 0.5f)
        return true;
    float ratio = t.uScale / here.uScale;
    // Turning the ratio over makes the test the same both ways: scales 1.0 and 1.3 give 0.77, then
    // 1.3, and need a new trail; 1.0 and 1.2 give 1.2 and do not.
    if (ratio < 1.0f)
        ratio = 1.0f / ratio;
    return ratio > 1.25f;
}

void Type::getDotTexTxfm(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices,
                         const vector3& centre, TextureTransform& out)
{
    const float r2 = radius * radius;
    const float total = BattleScarUtil::triListAreaInSphere(vertices, indices, centre, r2, 16,
                                                            3.14159265358979f * r2 * 0.05f, m_areas, nullptr);
    // The areas become weights, so triangles with more surface inside the sphere count for more in
    // both the normal and the texture scale.
    BattleScarUtil::normalizeTriAreas(m_areas, total);
    out.origin = centre;
    out.normal = BattleScarUtil::averageNormal(vertices, indices, m_areas);
    BattleScarUtil::randomOrient(out.normal, out.u, out.v);
    // The scale is averaged about the normal found just before, so the normal must come first. U
    // and V share it, which keeps the dot's proportions.
    out.uScale = BattleScarUtil::averageTexScale(out.normal, vertices, indices, m_areas);
    out.vScale = out.uScale;
}

Decal* Type::newDotDecal(Obj* object, const vector3& position, int32_t kind, BattleScarManager::DamageTarget& target,
                         bool history)
{
    BattleScarUtil::TempMesh& mesh = Scratch();
    if (BattleScarUtil::findIntersectGeom(position, radius, target.mesh, mesh.vertices, mesh.indices,
                                          mesh.triangles) == 0)
        return nullptr;
    // The projection is chosen once per event and kept for later targets, so the mark lines up
    // across them. A start dot measures its own; a later dot borrows the dash's, so m_dash must be
    // set before this call.
    if (m_event.successes() == 0) {
        if (kind == Kind_StartDot) {
            getDotTexTxfm(mesh.vertices, mesh.indices, position, m_dot);
        } else {
            m_dot = m_dash;
            m_dot.origin = position;
        }
    }
    matrix3 frame;
    vector3 origin;
    BattleScarUtil::projectUVs(m_dot.origin, m_dot.normal, m_dot.u, m_dot.v, m_dot.uScale, m_dot.vScale, radius,
                               mesh.vertices, &frame, &origin);
    // Triangles are pruned by the coordinates just projected, so this has to follow projectUVs.
    BattleScarUtil::pruneUntexturedTris(mesh.vertices, mesh.indices, mesh.triangles, true, true);
    Decal* decal = StoreDecal(object, mesh, target, {position, radius}, m_event.dotTexture, kind, m_event.abort);
    if (decal == nullptr)
        return nullptr;
    if (history) {
        object->historyFrame = frame;
        object->historyOrigin = origin;
    }
    return decal;
}

bool Type::newDashDot(Obj* object, const vector3& position, BattleScarManager::DamageTarget& target)
{
    Decal* previous = object->getDecalList().back();
    // The dash goes in before its dot, giving the order start dot, dash, dot that extendDashDot
    // counts on when it takes decals off the end.
    if (newDashDecal(object, position, target) == nullptr)
        return false;
    bool result = true;
    // The start dot takes the dash's projection, so that the dash's mask meets it.
    if (previous->kind == Kind_StartDot && previous->decal != nullptr && LastCentre(previous) != nullptr) {
        std::vector<FatVertex> vertices;
        std::vector<unsigned short> indices;
        std::vector<unsigned short> triangles;
        previous->decal->GetMesh(vertices, indices, triangles);
        // Only the origin differs from the dash's projection. The dot keeps its own centre,
        // triangles and reference mesh, and just its texture coordinates are rewritten.
        TextureTransform t = m_dash;
        t.origin = *LastCentre(previous);
        BattleScarUtil::projectUVs(t.origin, t.normal, t.u, t.v, t.uScale, t.vScale, radius, vertices, nullptr,
                                   nullptr);
        if (!previous->decal->SetMesh(previous->decal->getRefMesh(), vertices, indices, triangles)) {
            m_event.abort = true;
            result = false;
        }
    }
    if (newDotDecal(object, position, Kind_Dot, target, false) == nullptr) {
        // The dash stored above is now the last decal; without a dot at its end it is taken off
        // again.
        object->deleteLastDecal();
        return false;
    }
    object->pending = Obj::Pending_Two;
    // The wider sphere is kept apart from bounds, which still describes the trail as it was in
    // case the event is undone.
    object->pendingBounds = mergeBoundSphere(Collision::Sphere(position, radius), object->bounds);
    return result;
}

Decal* Type::newDashDecal(Obj* object, const vector3& position, BattleScarManager::DamageTarget& target)
{
    const vector3* start = LastCentre(object->getDecalList().back());
    if (start == nullptr)
        return nullptr;
    // The centre is copied, so the rest of the step does not depend on the sample list.
    const vector3 s = *start;
    BattleScarUtil::TempMesh& mesh = Scratch();
    if (BattleScarUtil::findIntersectGeom(position, radius, target.mesh, mesh.vertices, mesh.indices,
                                          mesh.triangles) == 0)
        return nullptr;
    if (m_event.successes() == 0) {
        const TextureTransform& t = object->textureTransform;
        m_dash.origin = position;
        m_dash.normal = t.normal;
        m_dash.uScale = t.uScale;
        m_dash.vScale = t.vScale;
        if (!(position == s)) {
            // The direction is flattened into the projection plane, then two cross products give
            // the axes. With normal (0,0,1) and d (1,0,0), v is (0,1,0) and u is (-1,0,0), so u
            // points from the hit back to the start, as the mask projection expects.
            vector3 d = Unit(position - s);
            d = Unit(d - t.normal * dot(d, t.normal));
            m_dash.v = Unit(cross(t.normal, d));
            m_dash.u = cross(t.normal, m_dash.v);
        }
    }
    assignDashUVs(s, m_dash, mesh.vertices);
    BattleScarUtil::pruneUntexturedTris(mesh.vertices, mesh.indices, mesh.triangles, false, true);
    return StoreDecal(object, mesh, target, {position, radius}, m_event.dashTexture, Kind_Dash, m_event.abort);
}

void Type::assignDashUVs(const vector3& start, const TextureTransform& t, std::vector<FatVertex>& vertices) const
{
    // The aspect scales U only: with an aspect of 0.25 and equal scales, U is projected at a
    // quarter of the V scale, which keeps the image from being squashed along the dash.
    BattleScarUtil::projectUVs(t.origin, t.normal, t.u, t.v, dashAspect * t.uScale, t.vScale, radius, vertices,
                               nullptr, nullptr);
    projectMaskUVs(t.origin, start, t, radius, vertices);
}

void Type::projectMaskUVs(const vector3& a, const vector3& b, const TextureTransform& t, float radius,
                          std::vector<FatVertex>& vertices)
{
    // With A at 0 and B 4 units along u, the factor is 0.125, so U is 0.25 at A, 0.5 halfway and
    // 0.75 at B. B must lie on the positive u side of A; the length has lost its sign.
    const float length = std::fabs(dot(b - a, t.u));
    // A dash of no length keeps its whole mask on its start.
    const float uFactor = length > 0.0f ? 0.5f / length : 0.0f;
    const float vFactor = radius > 0.0f ? t.vScale / (2.0f * radius) : 0.0f;
    for (FatVertex& vertex : vertices) {
        const float* p = BattleScarVertex::position(vertex);
        const vector3 d = vector3(p[0], p[1], p[2]) - a;
        // The mask's pair sits right after the diffuse pair, which is left untouched.
        float* mask = vertex.values + kFatUV + 2;
        mask[0] = 0.25f + dot(d, t.u) * uFactor;
        mask[1] = 0.5f + dot(d, t.v) * vFactor;
    }
}

bool Type::extendDashDot(Obj* object, const vector3& position, BattleScarManager::DamageTarget& target)
{
    // A stretch needs a start dot, a dash and an end dot, so that a decal is left to measure from
    // once two are taken off.
    if (object->getDecalList().size() < 3)
        return false;
    // The stretch continues this trail's own dash, whatever the last event's dashes were.
    if (m_event.successes() == 0)
        m_dash = object->textureTransform;
    // The end dot and dash are taken off but kept, and the work is done on a copy of the dash, so
    // that a failure can put back the originals.
    Decal* endDot = object->popbackDecal();
    Decal* dash = object->popbackDecal();
    const vector3* start = LastCentre(object->getDecalList().back());
    Decal* stretched = start != nullptr ? object->duplicateDecal(dash) : nullptr;
    const TextureTransform& t = object->textureTransform;
    vector3 onLine = position;
    const vector3 offset = position - t.origin;
    if (!(offset == vector3(0.0f, 0.0f, 0.0f)))
        onLine = position - t.v * dot(offset, t.v);
    Decal* newDot = stretched != nullptr ? newDotDecal(object, onLine, Kind_Dot, target, false) : nullptr;
    if (newDot != nullptr && extendDashDecal(object, stretched, newDot, onLine, *start, target)) {
        object->pending = Obj::Pending_Replace;
        // The object now holds the replaced pair, which is what allows the stretch to be undone.
        object->savedFirst = endDot;
        object->savedSecond = dash;
        object->pendingBounds = mergeBoundSphere(Collision::Sphere(onLine, radius), object->bounds);
        return true;
    }
    // The new decals are removed from the end, the dot before the dash, and the originals return
    // in their old order. A dot that failed to store has already removed itself.
    if (newDot != nullptr)
        object->deleteLastDecal();
    if (stretched != nullptr)
        object->deleteLastDecal();
    object->pushbackDecal(dash);
    object->pushbackDecal(endDot);
    return false;
}

bool Type::extendDashDecal(Obj* object, Decal* dash, const Decal* newDot, const vector3& newEnd,
                           const vector3& start, BattleScarManager::DamageTarget& target)
{
    if (dash->decal == nullptr || newDot->decal == nullptr)
        return false;
    std::vector<FatVertex> vertices;
    std::vector<unsigned short> indices;
    std::vector<unsigned short> triangles;
    dash->decal->GetMesh(vertices, indices, triangles);
    std::vector<unsigned short> added;
    // Faces the dash already covers are left out, otherwise the overlap of the new dot and the old
    // dash would be drawn twice.
    for (const unsigned short face : newDot->decal->GetTriIndices()) {
        if (std::find(triangles.begin(), triangles.end(), face) == triangles.end())
            added.push_back(face);
    }
    const TextureTransform& t = object->textureTransform;
    std::vector<FatVertex> extra;
    std::vector<unsigned short> extraFaces;
    BattleScarUtil::getTrianglesVertices(added, target.mesh, extra, extraFaces);
    // Only the added vertices get diffuse coordinates, from the trail's stored projection, so the
    // old part of the dash does not shift and the new part continues it.
    BattleScarUtil::projectUVs(t.origin, t.normal, t.u, t.v, dashAspect * t.uScale, t.vScale, radius, extra, nullptr,
                               nullptr);
    for (FatVertex& vertex : extra) {
        // The added faces come as a plain vertex list, so each vertex takes the next free index;
        // the index is read before the push.
        indices.push_back(static_cast<unsigned short>(vertices.size()));
        vertices.push_back(vertex);
    }
    triangles.insert(triangles.end(), extraFaces.begin(), extraFaces.end());
    // The mask must cover the new length, so all vertices are redone. On a dash grown from 2 to 4
    // units, a point 1 unit from the start goes from U 0.5 to 0.625.
    projectMaskUVs(newEnd, start, t, radius, vertices);
    if (!dash->decal->SetMesh(dash->decal->getRefMesh(), vertices, indices, triangles)) {
        m_event.abort = true;
        return false;
    }
    // The new end becomes the dash's latest sample, after the mesh is stored, so a failed stretch
    // adds none.
    dash->samples.push_back({newEnd, radius});
    return true;
}

Collision::Sphere Type::mergeBoundSphere(const Collision::Sphere& a, const Collision::Sphere& b)
{
    const vector3 between = b.Center - a.Center;
    const float distance = between.length();
    // Spheres of radius 1 at x 0 and x 4 give r = (1 + 1 + 4) / 2 = 3 and a centre at 0 + (3 - 1)
    // = 2, spanning -1 to 5. With equal centres the direction falls back to +z, so nothing is
    // divided by zero.
    const float r = (a.Radius + b.Radius + distance) * 0.5f;
    const vector3 d = distance > 0.0f ? between * (1.0f / distance) : vector3(0.0f, 0.0f, 1.0f);
    return Collision::Sphere(a.Center + d * (r - a.Radius), r);
}

}  // namespace BattleScarTrail
