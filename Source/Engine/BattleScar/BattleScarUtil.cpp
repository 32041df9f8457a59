/*
 * Cuts triangles out of a reference mesh around a point and prepares them as a decal.
 * findIntersectGeom fills parallel vertex, index and triangle lists; the area, normal and scale
 * helpers measure them, projectUVs writes texture coordinates, and pruneUntexturedTris drops
 * triangles by those coordinates, so it must run after the projection. The area shares from
 * triListAreaInSphere, optionally passed through normalizeTriAreas, weight averageNormal.
 * Separately, createFX attaches effects to a finished scar's decals and repairScars takes old
 * scars away. Function-level static buffers and a static random stream are shared between calls,
 * which ties the code to one thread.
 */
#include "Source/Engine/BattleScar/BattleScarUtil.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/RandomStream.h"

namespace {

vector3 Position(const FatVertex& v)
{
    const float* p = BattleScarVertex::position(v);
    return vector3(p[0], p[1], p[2]);
}
vector3 Normal(const FatVertex& v)
{
    const float* n = BattleScarVertex::normal(v);
    return vector3(n[0], n[1], n[2]);
}

vector3 Normalised(const vector3& v)
{
    const float length = v.length();
    // Written as a negated test so that a NaN length also takes the fallback instead of spreading
    // through the result.
    if (!(length > 0.0f))
        return vector3(0.0f, 0.0f, 1.0f);
    return v * (1.0f / length);
}

size_t TriangleCount(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices)
{
    // The shorter list decides and a partial triangle is ignored: 7 vertices with 6 indices count
    // as 2 triangles.
    return std::min(vertices.size(), indices.size()) / 3;
}

const FatVertex* Corner(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices, size_t k,
                        int i)
{
    // Only k is bounded, by TriangleCount; the index values themselves must already lie inside
    // vertices.
    return &vertices[indices[3 * k + i]];
}

}  // namespace

namespace BattleScarUtil {

float random()
{
    // The display's own stream: it may differ between peers and is never read by the simulation.
    static RandomStream fallback(false);
    // The local stream stands in while the game's streams do not exist, so callers can ask for a
    // value at any time.
    RandomStream& stream = randomStreams != nullptr ? randomStreams->stream(GameRandomStreams::kStreamCount - 1)
                                                    : fallback;
    const float value = randomUnit(stream.hashRandom());
    // The top draws round to 1 in single precision; keep the value inside [0, 1).
    return value < 1.0f ? value : 0.99999994f;
}

vector3 triangleNormal(const FatVertex* corners)
{
    // Uses the stored corner normals, not the edges, so the winding of the corners has no effect.
    // The sum needs no division by three because normalising removes its length.
    return Normalised(Normal(corners[0]) + Normal(corners[1]) + Normal(corners[2]));
}

FatVertex makeVertex(const vector3& position, const vector3& normal)
{
    FatVertex v = {};
    float* p = BattleScarVertex::position(v);
    p[0] = position.x;
    p[1] = position.y;
    p[2] = position.z;
    p[3] = 1.0f;
    float* n = BattleScarVertex::normal(v);
    n[0] = normal.x;
    n[1] = normal.y;
    n[2] = normal.z;
    n[3] = 1.0f;
    return v;
}

int findIntersectGeom(const vector3& centre, float radius, const DecalRefMesh* mesh, std::vector<FatVertex>& vertices,
                      std::vector<unsigned short>& indices, std::vector<unsigned short>& triangles)
{
    // The outputs are emptied before the mesh is tested, so a null mesh returns 0 with empty lists
    // and not the previous hit's triangles.
    vertices.clear();
    indices.clear();
    triangles.clear();
    if (mesh == nullptr)
        return 0;
    // Kept between calls to reuse its memory; it must be cleared each time and the function must
    // not be re-entered.
    static std::vector<unsigned short> faces;
    faces.clear();
    mesh->intersect(centre, radius, faces);
    vector3 positions[3];
    vector3 normals[3];
    for (const unsigned short face : faces) {
        // A triangle naming a vertex or normal beyond the lists is malformed data: passed over.
        if (!refTriangle(*mesh, face, positions, normals))
            continue;
        // Every triangle gets three vertices of its own, even where the source shares corners, so
        // the third kept triangle uses 6, 7 and 8. Pruning depends on this layout.
        const unsigned short base = static_cast<unsigned short>(vertices.size());
        for (int i = 0; i < 3; ++i) {
            vertices.push_back(makeVertex(positions[i], normals[i]));
            indices.push_back(static_cast<unsigned short>(base + i));
        }
        // Added only after the corners were read, so entry k here stays the source of vertices 3k
        // to 3k + 2.
        triangles.push_back(face);
    }
    return static_cast<int>(triangles.size());
}

void getTrianglesVertices(const std::vector<unsigned short>& triangles, const DecalRefMesh* mesh,
                          std::vector<FatVertex>& vertices, std::vector<unsigned short>& kept)
{
    if (mesh == nullptr)
        return;
    vector3 positions[3];
    vector3 normals[3];
    for (const unsigned short face : triangles) {
        if (!refTriangle(*mesh, face, positions, normals))
            continue;
        for (int i = 0; i < 3; ++i)
            vertices.push_back(makeVertex(positions[i], normals[i]));
        // The lists are not cleared and no indices are written. kept lines up with the vertices
        // only if both lists matched on entry.
        kept.push_back(face);
    }
}

// Estimates the overlap by splitting the triangle at its edge midpoints and counting each final
// piece wholly or not at all. depth is roughly a budget of pieces, divided by 4 per level: 64 goes
// to 16, 4 and 1, giving up to 64 pieces, while anything below 4 is not split. Every final piece
// overwrites lastArea, so it ends as the area of the last piece visited.
float triAreaInSphereHelper(const vector3& a, const vector3& b, const vector3& c, float area, const vector3& centre,
                            float radiusSquared, int depth, float minimumArea, float* lastArea)
{
    if (depth < 4 || area < minimumArea) {
        if (lastArea != nullptr)
            *lastArea = area;
        const vector3 centroid = (a + b + c) * (1.0f / 3.0f);
        const vector3 d = centroid - centre;
        // The centroid decides for the whole piece, and one exactly on the sphere counts as
        // outside.
        return dot(d, d) < radiusSquared ? area : 0.0f;
    }
    const vector3 ab = (a + b) * 0.5f;
    const vector3 bc = (b + c) * 0.5f;
    const vector3 ca = (c + a) * 0.5f;
    // Midpoint splitting makes four pieces of equal area, so the area is handed down and not
    // measured again.
    const float quarter = area * 0.25f;
    const int next = depth / 4;
    return triAreaInSphereHelper(a, ab, ca, quarter, centre, radiusSquared, next, minimumArea, lastArea) +
           triAreaInSphereHelper(ab, b, bc, quarter, centre, radiusSquared, next, minimumArea, lastArea) +
           triAreaInSphereHelper(ca, bc, c, quarter, centre, radiusSquared, next, minimumArea, lastArea) +
           triAreaInSphereHelper(ab, bc, ca, quarter, centre, radiusSquared, next, minimumArea, lastArea);
}

float triListAreaInSphere(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices,
                          const vector3& centre, float radiusSquared, int depth, float minimumArea,
                          std::vector<float>& areas, float* lastArea)
{
    areas.clear();
    float total = 0.0f;
    for (size_t k = 0; k < TriangleCount(vertices, indices); ++k) {
        const vector3 a = Position(*Corner(vertices, indices, k, 0));
        const vector3 b = Position(*Corner(vertices, indices, k, 1));
        const vector3 c = Position(*Corner(vertices, indices, k, 2));
        // Half the length of the edges' cross product: sides 3 and 4 at a right angle give 12 and
        // an area of 6.
        const float area = cross(b - a, c - a).length() * 0.5f;
        const float inside =
            triAreaInSphereHelper(a, b, c, area, centre, radiusSquared, depth, minimumArea, lastArea);
        // One entry per triangle, zeros included, so areas can be indexed by triangle number.
        areas.push_back(inside);
        total += inside;
    }
    return total;
}

void normalizeTriAreas(std::vector<float>& areas, float total)
{
    if (areas.empty())
        return;
    // total should be the sum of the list for the shares to add up to 1: areas 1 and 3 with total
    // 4 become 0.25 and 0.75.
    if (total > 0.0f) {
        for (float& area : areas)
            area /= total;
        return;
    }
    // When no area was counted inside the sphere, all triangles weigh the same, 0.25 each for
    // four, which also avoids dividing by zero.
    const float each = 1.0f / static_cast<float>(areas.size());
    for (float& area : areas)
        area = each;
}

vector3 averageNormal(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices,
                      const std::vector<float>& areas)
{
    vector3 sum(0.0f, 0.0f, 0.0f);
    for (size_t k = 0; k < TriangleCount(vertices, indices) && k < areas.size(); ++k) {
        const FatVertex corners[3] = {*Corner(vertices, indices, k, 0), *Corner(vertices, indices, k, 1),
                                      *Corner(vertices, indices, k, 2)};
        // Larger shares pull the result further. Scaling all areas alike does not change the
        // direction, so raw areas and normalised ones serve equally; normals that cancel out end
        // as (0, 0, 1).
        sum = sum + triangleNormal(corners) * areas[k];
    }
    return Normalised(sum);
}

void randomOrient(const vector3& n, vector3& u, vector3& v)
{
    // A zero normal has no plane: the loop below would never end, so it takes a fixed frame.
    if (!(std::fabs(n.x) >= 0.3f || std::fabs(n.y) >= 0.3f || std::fabs(n.z) >= 0.3f)) {
        v = vector3(0.0f, 0.0f, 1.0f);
        u = cross(n, v);
        return;
    }
    // Picks two components at random and solves the third so that dot(n, v) is 0; for n = (0, 0,
    // 1) that gives (a, b, 0). The divisor is a component of at least 0.3 in size, which a unit
    // normal always has, since its largest is at least about 0.577. Only an all-zero draw is
    // repeated, as it has no direction.
    do {
        const float a = random();
        const float b = random();
        if (std::fabs(n.z) >= 0.3f)
            v = vector3(a, b, -(n.x * a + n.y * b) / n.z);
        else if (std::fabs(n.x) >= 0.3f)
            v = vector3(-(n.y * a + n.z * b) / n.x, a, b);
        else
            v = vector3(a, -(n.x * a + n.z * b) / n.y, b);
    } while (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f);
    v = Normalised(v);
    // v must be unit length first, so that u is too for a unit n. The order sets the handedness: n
    // along z and v along y give u along minus x.
    u = cross(n, v);
}

float averageTexScale(const vector3& n, const std::vector<FatVertex>& vertices,
                      const std::vector<unsigned short>& indices, const std::vector<float>&)
{
    const size_t count = TriangleCount(vertices, indices);
    if (count == 0)
        return 0.0f;
    const float share = 1.0f / static_cast<float>(count);
    float sum = 0.0f;
    for (size_t k = 0; k < count; ++k) {
        const FatVertex corners[3] = {*Corner(vertices, indices, k, 0), *Corner(vertices, indices, k, 1),
                                      *Corner(vertices, indices, k, 2)};
        const float c = dot(triangleNormal(corners), n);
        // The inverse cosine is how much a slanted triangle stretches the projected texture: one
        // facing n adds 1 and one at 60 degrees adds 2, averaging 1.5. The absolute value treats
        // back-facing triangles alike, and an edge-on one is left out of the sum to avoid dividing
        // by zero.
        if (c != 0.0f)
            sum += (1.0f / std::fabs(c)) * share;
    }
    return sum;
}

void projectUVs(const vector3& origin, const vector3& n, const vector3& u, const vector3& v, float uScale,
                float vScale, float radius, std::vector<FatVertex>& vertices, matrix3* history, vector3* historyOrigin)
{
    // Maps the width 2 * radius to one texture at scale 1, with the origin at 0.5. With radius 2
    // the factor is 0.25, so 2 units along u reach 1 and -2 units reach 0; scale 2 halves that
    // reach. radius must not be zero.
    const float uFactor = uScale / (2.0f * radius);
    const float vFactor = vScale / (2.0f * radius);
    for (FatVertex& vertex : vertices) {
        const vector3 d = Position(vertex) - origin;
        BattleScarVertex::uv0(vertex)[0] = uFactor * dot(d, u) + 0.5f;
        BattleScarVertex::uv0(vertex)[1] = vFactor * dot(d, v) + 0.5f;
    }
    // The column order u, v, n matters: createFX reads an object's historyFrame column by column
    // as the axes of the effect's transform.
    if (history != nullptr) {
        history->PutVector3InCol(0, u);
        history->PutVector3InCol(1, v);
        history->PutVector3InCol(2, n);
    }
    if (historyOrigin != nullptr)
        *historyOrigin = origin;
}

void pruneUntexturedTris(std::vector<FatVertex>& vertices, std::vector<unsigned short>& indices,
                         std::vector<unsigned short>& triangles, bool checkU, bool checkV)
{
    size_t kept = 0;
    // Vertices, indices and source triangles are compacted together, so only triangles present in
    // all three lists are considered.
    const size_t count = std::min(TriangleCount(vertices, indices), triangles.size());
    for (size_t k = 0; k < count; ++k) {
        const FatVertex* c[3] = {Corner(vertices, indices, k, 0), Corner(vertices, indices, k, 1),
                                 Corner(vertices, indices, k, 2)};
        bool outside = false;
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !checkU) || (axis == 1 && !checkV))
                continue;
            const float a = BattleScarVertex::uv0(*c[0])[axis], b = BattleScarVertex::uv0(*c[1])[axis],
                        d = BattleScarVertex::uv0(*c[2])[axis];
            // Drops a triangle only when all three corners lie beyond the same edge. Corners at
            // -0.5, 0.5 and 1.5 stay, because the texture crosses between them. An unchecked axis
            // drops nothing, which suits a texture that repeats along it.
            outside = outside || (a <= 0.0f && b <= 0.0f && d <= 0.0f) || (a >= 1.0f && b >= 1.0f && d >= 1.0f);
        }
        if (outside)
            continue;
        // Kept triangles move down in place, and kept never passes k, so unread triangles survive
        // as long as each owns its own three vertices. The corners are copied first because a
        // write could hit a slot that another corner still points to.
        const FatVertex copy[3] = {*c[0], *c[1], *c[2]};
        for (int i = 0; i < 3; ++i) {
            vertices[3 * kept + i] = copy[i];
            indices[3 * kept + i] = static_cast<unsigned short>(3 * kept + i);
        }
        triangles[kept] = triangles[k];
        ++kept;
    }
    vertices.resize(3 * kept);
    indices.resize(3 * kept);
    triangles.resize(kept);
}

void createFX(const BattleScarManager::Object* object, BattleScarManager::Object::Decal* decal, const char* name,
              float scale, const matrix4& local)
{
    if (object == nullptr || decal == nullptr || name == nullptr || name[0] == '\0')
        return;
    FXManager* effects = FXManager::Instance();
    const FXManager::Handle handle = effects->ObjectCreate(name, nullptr, 2);
    // A failed creation leaves the decal's effect list untouched, so each record added here
    // carries a handle that was valid.
    if (!handle.isValid())
        return;
    // local applies first, then the joint; the record keeps local alone, without the joint's
    // placement.
    effects->ObjectSetTransform(handle, local * object->jointTransform);
    effects->ObjectSetScale(handle, scale);
    decal->effects.push_back({name, scale, handle, local});
}

void createFX(BattleScarManager::Object* object, const char* name, float scale)
{
    if (object == nullptr || object->getDecalList().empty())
        return;
    matrix4 local = matrix4::ident;
    // Frame columns become matrix rows because the transform keeps its axes in rows 0 to 2 and its
    // position in row 3. Starting from the identity leaves the last column correct.
    for (int row = 0; row < 3; ++row)
        local.PutVector3InRow(row, object->historyFrame.GetCol(row));
    local.PutVector3InRow(3, object->historyOrigin);
    createFX(object, object->getDecalList().front(), name, scale, local);
}

// Walks the list in order, spending excess as it goes. With 10 to spend and old scars worth 4, 5
// and 3, it removes the first two, stops at the third because only 1 is left, and returns 9.
float repairScars(float excess, float time, std::vector<BattleScarManager::Handle>& list, BattleScarStats& stats)
{
    BattleScarManager* manager = BattleScarManager::instance();
    float removed = 0.0f;
    bool any = false;
    stats.findMinDamageBegin();
    for (const BattleScarManager::Handle& handle : list) {
        const BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
        if (scar == nullptr)
            continue;
        // A scar that is too young is passed over and the walk goes on, whereas one that is too
        // large ends it, even if smaller ones follow.
        if (time - scar->birthTime < 5.0f)
            continue;
        const float d = stats.getTriEquivDamage(scar->triangles);
        if (d > excess)
            break;
        // The statistics drop the scar before its object is destroyed, and d was read earlier
        // still; scar must not be used after the destruction.
        stats.rmvScar(handle);
        if (manager != nullptr)
            manager->objectDestroy(handle);
        stats.findMinDamageSample(d);
        excess -= d;
        removed += d;
        any = true;
    }
    stats.findMinDamageEnd();
    // The list is left alone inside the loop, since erasing there would break the iteration; it is
    // validated once afterwards, and only if something was removed.
    if (any && manager != nullptr)
        manager->validate(list);
    return removed;
}

}  // namespace BattleScarUtil
