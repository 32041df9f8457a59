// Random scars for mission scripts, as both editions make them: hits drawn on the model's
// collision mesh (later triangles the likelier) from the scars' random stream, offered to the
// object's scars until enough took or the health cap or the budget stops them.
#include <algorithm>
#include <cmath>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The model's collision mesh: that of the first joint in pre-order that has one, with the joint's
// rest transform (identity for the root).
const Collision::Mesh* CollisionMeshOf(const HierarchyJoint* joint, matrix4& jointMatrix)
{
    for (; joint != nullptr; joint = joint->nextSibling) {
        if (joint->getCollisionMesh() != nullptr) {
            jointMatrix = joint->concatMatrix;
            return joint->getCollisionMesh();
        }
        if (const Collision::Mesh* mesh = CollisionMeshOf(joint->firstChild, jointMatrix))
            return mesh;
    }
    return nullptr;
}

}  // namespace

void RenderModelScars::fillScar(const char* scarType, unsigned long count)
{
    if (count == 0)
        return;
    const float time = universe != nullptr ? universe->getTotalTime() : 0.0f;
    int failures = 50;
    unsigned long successes = 0;
    while (failures > 0 && successes < count) {
        BattleScarManager::DamageInfo info;
        if (!genDamageEvent(info))
            return;
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        onWeaponHit(scarType, info, time, 0, result);
        if (result == BattleScarManager::Result_HealthCap || result == BattleScarManager::Result_TriangleBudget)
            return;
        if (result == BattleScarManager::Result_Scarred)
            ++successes;
        else
            --failures;
    }
}

bool RenderModelScars::genDamageEvent(BattleScarManager::DamageInfo& info)
{
    const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
    matrix4 jointMatrix = matrix4::ident;
    const Collision::Mesh* mesh = nullptr;
    if (type != nullptr && type->model != nullptr && type->model->hierarchy != nullptr)
        mesh = CollisionMeshOf(type->model->hierarchy->getRoot(), jointMatrix);
    if (mesh == nullptr || mesh->Indices().size() < 3) {
        dbFatalfAux("Unable to generate battle scars for (%s) as there is no collision mesh!",
                    type != nullptr ? type->name.c_str() : "");
        return false;
    }
    const std::vector<vector3>& vertices = mesh->Vertices();
    const std::vector<uint16_t>& indices = mesh->Indices();
    const uint32_t n = static_cast<uint32_t>(indices.size() / 3);
    // Later triangles are the likelier: the square root bends the draw towards the end.
    const float u0 = BattleScarUtil::random();
    const uint32_t triangle = std::min(n - 1, static_cast<uint32_t>(static_cast<float>(n) * std::sqrt(u0)));
    vector3 c[3];
    for (int i = 0; i < 3; ++i) {
        const uint16_t index = indices[3 * triangle + i];
        c[i] = index < vertices.size() ? vertices[index] : vector3(0.0f, 0.0f, 0.0f);
    }
    vector3 normal = cross(c[1] - c[0], c[2] - c[0]);
    const float length = normal.length();
    normal = length > 0.0f ? normal * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    const float u1 = BattleScarUtil::random();
    const float u2 = BattleScarUtil::random();
    vector3 point = c[0] * u1 + c[1] * (u2 * (1.0f - u1)) + c[2] * ((1.0f - u2) * (1.0f - u1));

    const matrix4 toWorld = jointMatrix * rootTransform();
    point = point * toWorld;
    normal = RotateVector(normal, toWorld);
    info.position = point;
    info.direction = normal * -1.0f;
    info.normal = normal;
    info.damage = 0.0f;
    return true;
}
