// The joint lists of a model's scars as both editions keep them: one list per joint in the
// hierarchy's walk order, the targets a hit offers (one per reference mesh a joint carries, with
// that joint's list), removal, and repair when the object heals.
#include <algorithm>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SimVis/RenderModelScars.h"

namespace {

// The targets of one hit, rebuilt for every hit (game thread only).
struct TargetBuild {
    matrix4 entTransform;
    std::vector<BattleScarManager::DamageTarget> targets;
    int32_t joint = 0;
    std::vector<std::vector<BattleScarManager::Handle>>* jointScars = nullptr;
};
TargetBuild s_build;

void AddJointTargets(const JointAnimStack* stack, void* user)
{
    TargetBuild& build = *static_cast<TargetBuild*>(user);
    const matrix4 world = stack->matrix * build.entTransform;
    if (stack->joint != nullptr && static_cast<size_t>(build.joint) < build.jointScars->size()) {
        for (const DecalRefMesh* mesh : stack->joint->getDecalRefMeshes())
            build.targets.push_back({mesh, &(*build.jointScars)[build.joint], world});
    }
    ++build.joint;
}

}  // namespace

std::vector<BattleScarManager::DamageTarget>& RenderModelScars::hitTargets(const matrix4& entTransform)
{
    s_build.entTransform = entTransform;
    s_build.targets.clear();
    s_build.joint = 0;
    s_build.jointScars = &m_jointScars;
    if (m_hierarchy != nullptr)
        m_hierarchy->walk(&AddJointTargets, &s_build);
    return s_build.targets;
}

void RenderModelScars::removeAllScars()
{
    BattleScarManager* manager = BattleScarManager::instance();
    for (std::vector<BattleScarManager::Handle>& list : m_jointScars) {
        if (manager != nullptr) {
            for (const BattleScarManager::Handle& handle : list)
                manager->objectDestroy(handle);
        }
        list.clear();
    }
}

size_t RenderModelScars::scarCount() const
{
    size_t count = 0;
    for (const std::vector<BattleScarManager::Handle>& list : m_jointScars)
        count += static_cast<size_t>(std::count_if(list.begin(), list.end(), BattleScarManager::isValid));
    return count;
}

void RenderModelScars::setHierarchy(const HierarchyDynamic* hierarchy)
{
    m_hierarchy = hierarchy;
    if (m_jointScars.empty() && hierarchy != nullptr)
        m_jointScars.resize(hierarchy->getStacks().size());
}

void RenderModelScars::onHealthChange()
{
    if (m_hierarchy == nullptr || m_ent == nullptr)
        return;
    const float health = m_ent->getCurrentHealth();
    BattleScarManager* manager = BattleScarManager::instance();
    if (health > m_lastHealth && manager != nullptr) {
        const float missing = m_ent->getMaxHealth() - health;
        if (manager->needRepair(missing, m_stats))
            manager->onRepair(missing, m_time, m_stats, m_jointScars);
    }
    m_lastHealth = health;
}
