// Cutting a legacy point scar: the decal mesh around the point, textured, its untextured and
// back-facing triangles dropped (a dropped triangle changes places with the last), laid into the
// decal pool and placed with its target.
#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include <algorithm>
#include <utility>

#include "Source/Engine/Decal/DecalRefMesh.h"

namespace BattleScarPoint {

namespace {

// Drops triangle k of the temporary mesh: its three vertices and its entry change places with
// the last ones and go.
void DropTriangle(BattleScarUtil::TempMesh& mesh, size_t k)
{
    // The mesh must hold at least one triangle, since an empty one would wrap this subtraction.
    // Triangle k owns vertices 3k to 3k+2: with four triangles and k = 1, vertices 3 to 5 change
    // places with 9 to 11 and nine vertices remain. The index list is not touched, so the caller
    // has to rebuild it.
    const size_t last = mesh.triangles.size() - 1;
    for (int i = 0; i < 3; ++i)
        std::swap(mesh.vertices[3 * k + i], mesh.vertices[3 * last + i]);
    mesh.vertices.resize(3 * last);
    std::swap(mesh.triangles[k], mesh.triangles[last]);
    mesh.triangles.pop_back();
}

}  // namespace

// The object is made first because the texture projection writes its history frame straight into
// it; every path that does not end in a finished decal destroys it again at the bottom. Finding no
// geometry, or losing every triangle, just returns false, while a failed projection or a refused
// decal also sets the event's abort flag.
bool Type::onDamagePoint(const vector3& position, BattleScarManager::DamageTarget& target)
{
    BattleScarManager* manager = BattleScarManager::instance();
    const BattleScarManager::Handle handle = manager->objectCreate(this);
    Obj* scar = static_cast<Obj*>(BattleScarManager::objectGet(handle));
    // The mesh is a member reused from point to point, so the last point's triangles must go
    // first.
    m_mesh.reset();

    bool made = false;
    if (BattleScarUtil::findIntersectGeom(position, m_event.radius, target.mesh, m_mesh.vertices, m_mesh.indices,
                                          m_mesh.triangles) != 0) {
        if (!assignUVs(position, m_mesh, &scar->historyFrame, &scar->historyOrigin)) {
            m_event.abort = true;
        } else {
            BattleScarUtil::pruneUntexturedTris(m_mesh.vertices, m_mesh.indices, m_mesh.triangles, true, true);
            const vector3& n = m_event.normal;
            // A zero normal gives no direction to cull against, so every triangle left by the
            // pruning stays.
            if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) {
                // After a drop, k stays put, because the former last triangle now sits there and
                // has not been tested.
                for (size_t k = 0; k < m_mesh.triangles.size() && 3 * k + 2 < m_mesh.vertices.size();) {
                    const FatVertex* c = &m_mesh.vertices[3 * k];
                    const vector3 sum(BattleScarVertex::normal(c[0])[0] + BattleScarVertex::normal(c[1])[0] + BattleScarVertex::normal(c[2])[0],
                                      BattleScarVertex::normal(c[0])[1] + BattleScarVertex::normal(c[1])[1] + BattleScarVertex::normal(c[2])[1],
                                      BattleScarVertex::normal(c[0])[2] + BattleScarVertex::normal(c[1])[2] + BattleScarVertex::normal(c[2])[2]);
                    // Only the sign matters, so the summed normals need no averaging. Against n =
                    // (0, 0, 1), corner z values of 1, 1 and -0.5 sum to 1.5 and the triangle
                    // stays; a sum of exactly 0 stays too.
                    if (dot(sum, n) < 0.0f)
                        DropTriangle(m_mesh, k);
                    else
                        ++k;
                }
                // The drops moved vertices about, so the indices are renumbered 0, 1, 2 and so on
                // to match the new order.
                m_mesh.indices.resize(m_mesh.vertices.size());
                for (size_t i = 0; i < m_mesh.indices.size(); ++i)
                    m_mesh.indices[i] = static_cast<unsigned short>(i);
            }
            if (!m_mesh.vertices.empty()) {
                BattleScarManager::Object::Decal* decal = scar->createDecal();
                decal->decal = manager->getDecalManager()->DecalNew();
                if (decal->decal != nullptr &&
                    decal->decal->SetMesh(target.mesh, m_mesh.vertices, m_mesh.indices, m_mesh.triangles)) {
                    decal->samples.push_back({position, m_event.radius});
                    decal->decal->setTextureIndex(m_event.texture);
                    scar->birthTime = m_event.time;
                    scar->bounds = Collision::Sphere(position, m_event.radius);
                    scar->setTransform(target.jointTransform);
                    // The handle enters the joint's, the type's and the event's lists only once
                    // the decal has its mesh, so an object destroyed below was never listed here.
                    if (target.jointScars != nullptr)
                        target.jointScars->push_back(handle);
                    manager->validate(objects);
                    objects.push_back(handle);
                    m_event.scars.push_back(handle);
                    // Counts what is left after pruning and culling, added up over the event's
                    // points.
                    m_event.triangles += static_cast<int32_t>(m_mesh.triangles.size());
                    made = true;
                } else {
                    m_event.abort = true;
                }
            }
        }
    }
    if (!made)
        manager->objectDestroy(handle);
    return made;
}

}  // namespace BattleScarPoint
