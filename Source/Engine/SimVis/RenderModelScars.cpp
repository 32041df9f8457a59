/*
 * Keeps the battle scars of one object's visual: hits are handed to the scar manager with the
 * object's health, triangle budget and hit targets, and the scars kept per joint are handed back
 * to the manager for drawing. Statistics are set up on construction and again at each hit that has
 * a budget, and the scars are removed on destruction.
 */
#include "Source/Engine/SimVis/RenderModelScars.h"

#include <algorithm>
#include <cmath>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

RenderModelScars::RenderModelScars(const Ent* ent) : m_ent(ent) { setupInternal(); }

RenderModelScars::~RenderModelScars() { removeAllScars(); }

void RenderModelScars::setupInternal()
{
    if (m_ent == nullptr)
        return;
    m_lastHealth = m_ent->getCurrentHealth();
    m_stats.setup(m_ent->getMaxHealth(), BattleScarManager::triScarEnt(m_ent));
}

void RenderModelScars::onWeaponHit(const char* scarType, const BattleScarManager::DamageInfo& info, float time,
                                   long source, BattleScarManager::DamageResult& result)
{
    // Set before the first return, so the caller gets a valid result whichever way the hit ends.
    result = BattleScarManager::Result_Ignored;
    BattleScarManager* manager = BattleScarManager::instance();
    if (m_hierarchy == nullptr || m_ent == nullptr || manager == nullptr)
        return;
    const int budget = BattleScarManager::triScarEnt(m_ent);
    if (budget == 0) {
        result = BattleScarManager::Result_TriangleBudget;
        return;
    }
    // The budget of the settings in force now: a visual made before the scar settings were first
    // read (a level's ships are made as it loads) would otherwise weigh every scar at nothing and
    // never repair one.
    m_stats.setup(m_ent->getMaxHealth(), budget);
    // The targets are placed with the drawn frame, so a hit is matched to the object where the
    // player sees it. The list is a reference to storage that outlives this call, hence the clear
    // afterwards, which keeps its capacity.
    std::vector<BattleScarManager::DamageTarget>& targets = hitTargets(RenderModelGetEntTransform(m_ent));
    manager->onWeaponHit(scarType, info, time, source, budget, m_ent->getMaxHealth(), m_ent->getCurrentHealth(),
                         m_stats, targets, result);
    targets.clear();
}

void RenderModelScars::gatherJoint(MeshRenderProxy* proxy, int joint, const matrix4& transform) const
{
    // The joint may lie outside the scar list, so both bounds are checked before indexing; joints
    // without scars cost no call to the manager.
    if (joint < 0 || static_cast<size_t>(joint) >= m_jointScars.size() || m_jointScars[joint].empty())
        return;
    if (BattleScarManager* manager = BattleScarManager::instance())
        manager->gatherScars(&m_jointScars[joint], proxy, transform);
}

int RenderModelScars::walkIndexOf(int staticJointIndex) const
{
    if (m_hierarchy == nullptr)
        return -1;
    const std::vector<JointAnimStack>& stacks = m_hierarchy->getStacks();
    for (size_t i = 0; i < stacks.size(); ++i) {
        // Position in the stacks and joint index are different numbers: if stacks[2] holds the
        // joint with index 5, then 5 gives 2. Stacks without a joint are skipped, and -1 means not
        // found.
        if (stacks[i].joint != nullptr && stacks[i].joint->index == staticJointIndex)
            return static_cast<int>(i);
    }
    return -1;
}

matrix4 RenderModelScars::rootTransform() const
{
    matrix4 root = matrix4::ident;
    // The cast yields null for a null object as well as for one without a mesh, and both keep the
    // identity.
    if (const EntWithMesh* withMesh = dynamic_cast<const EntWithMesh*>(m_ent))
        withMesh->getRootTxfm(root);
    return root;
}
