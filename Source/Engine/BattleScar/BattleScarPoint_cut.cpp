// Cutting a point scar in this edition: the decal mesh's triangles that face away from the
// projection are dropped keeping the order of the others.
#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include "Source/Engine/Decal/DecalRefMesh.h"

namespace BattleScarPoint {

// Marks one joint's mesh for the current hit. The scar object is created first because assignUVs
// writes into its history fields, so each failing exit has to destroy the handle again. A plain
// false leaves this joint without a mark; false with m_event.abort set gives up the hit as a
// whole.
bool Type::onDamagePoint(const vector3& position, BattleScarManager::DamageTarget& target)
{
    BattleScarManager* manager = BattleScarManager::instance();
    const BattleScarManager::Handle handle = manager->objectCreate(this);
    Obj* scar = static_cast<Obj*>(BattleScarManager::objectGet(handle));

    if (BattleScarUtil::findIntersectGeom(position, m_event.radius, target.mesh, m_mesh.vertices, m_mesh.indices,
                                          m_mesh.triangles) == 0) {
        manager->objectDestroy(handle);
        return false;
    }
    if (!assignUVs(position, m_mesh, &scar->historyFrame, &scar->historyOrigin)) {
        m_event.abort = true;
        manager->objectDestroy(handle);
        return false;
    }
    BattleScarUtil::pruneUntexturedTris(m_mesh.vertices, m_mesh.indices, m_mesh.triangles, true, true);
    const vector3& n = m_event.normal;
    // A zero normal gives no direction to test against, so the triangles then stay as they are.
    if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) {
        // Faces turned away from the projection would show the mark through the hull.
        size_t kept = 0;
        // Compacts in place: kept never exceeds k, so no unread triangle is overwritten. Each
        // triangle owns three consecutive vertices, and its indices are rewritten to match. If
        // triangle 1 of 0, 1, 2 is dropped, triangle 2 moves to vertices 3 to 5 with indices 3, 4,
        // 5.
        for (size_t k = 0; k < m_mesh.triangles.size(); ++k) {
            const FatVertex* c = &m_mesh.vertices[3 * k];
            const vector3 sum(BattleScarVertex::normal(c[0])[0] + BattleScarVertex::normal(c[1])[0] + BattleScarVertex::normal(c[2])[0], BattleScarVertex::normal(c[0])[1] + BattleScarVertex::normal(c[1])[1] + BattleScarVertex::normal(c[2])[1],
                              BattleScarVertex::normal(c[0])[2] + BattleScarVertex::normal(c[1])[2] + BattleScarVertex::normal(c[2])[2]);
            // Only the sign matters, so the sum of the corner normals needs no normalising. A
            // triangle exactly edge-on (0) is kept.
            if (dot(sum, n) < 0.0f)
                continue;
            for (int i = 0; i < 3; ++i) {
                m_mesh.vertices[3 * kept + i] = c[i];
                m_mesh.indices[3 * kept + i] = static_cast<unsigned short>(3 * kept + i);
            }
            m_mesh.triangles[kept] = m_mesh.triangles[k];
            ++kept;
        }
        m_mesh.vertices.resize(3 * kept);
        m_mesh.indices.resize(3 * kept);
        m_mesh.triangles.resize(kept);
    }
    // Either filter above can leave nothing; a scar without triangles is not kept.
    if (m_mesh.triangles.empty()) {
        manager->objectDestroy(handle);
        return false;
    }

    BattleScarManager::Object::Decal* decal = scar->createDecal();
    decal->decal = manager->getDecalManager()->DecalNew();
    if (!decal->decal->SetMesh(target.mesh, m_mesh.vertices, m_mesh.indices, m_mesh.triangles)) {
        m_event.abort = true;
        manager->objectDestroy(handle);
        return false;
    }
    decal->samples.push_back({position, m_event.radius});
    decal->textureIndex = m_event.texture;
    scar->birthTime = m_event.time;
    scar->bounds = Collision::Sphere(position, m_event.radius);
    scar->jointTransform = target.jointTransform;
    if (target.jointScars != nullptr)
        target.jointScars->push_back(handle);
    // Recorded even when the target has no joint list, so the event knows each scar it placed.
    m_event.scars.push_back(handle);
    m_event.triangles += static_cast<int32_t>(m_mesh.triangles.size());
    return true;
}

}  // namespace BattleScarPoint
