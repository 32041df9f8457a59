/*
 * Keeps one object's battle scars as lists of handles, one list per joint, and lets
 * BattleScarManager do the work on the scars behind them. A hit gathers damage targets and passes
 * them on together with the budget, the object's health and the running statistics. Each frame the
 * hierarchy is walked, and list i is placed at joint i and asked for at the current alpha. Loading
 * takes two steps: restore reads the record, then postRestore must run after bind, because it
 * takes the current health from the object.
 */
#include "Source/Engine/SimVis/RenderModelScars.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/savestream.h"

namespace {

// Callback for HierarchyDynamic::walk, where user must point to a std::vector<matrix4>. It adds
// one matrix per call, so an index in the vector is the joint's place in the walk.
void AppendJointTransform(const JointAnimStack* stack, void* user)
{
    static_cast<std::vector<matrix4>*>(user)->push_back(stack->matrix);
}

// The least bytes a saved list takes (its token and count), for the count check.
constexpr uint32_t kLeastList = 4 + 4;
// The record's tail: last health, then the statistics (damage per triangle, count, damage,
// triangles, whether a least damage is known, the least damage).
constexpr uint32_t kTailBytes = 4 + 4 + 4 + 4 + 4 + 1 + 4;

}  // namespace

// Takes health and statistics from the object at once, whereas the restoring constructor leaves
// them at their defaults for restore to fill.
RenderModelScars::RenderModelScars(const Ent* ent) : m_ent(ent) { setupInternal(); }

RenderModelScars::~RenderModelScars() { removeAllScars(); }

int RenderModelScars::scarBudget() const
{
    const EntStatic* type = m_ent != nullptr ? m_ent->getStatic() : nullptr;
    const BattleScarManager* manager = BattleScarManager::instance();
    if (type == nullptr || manager == nullptr)
        return 0;
    // The sum is made in float and cut once at the end: base 10, increment 5 and detail 0.5 give
    // 12.5, so a budget of 12.
    return static_cast<int>(static_cast<float>(type->battleScarMaxTriBase) +
                            static_cast<float>(type->battleScarMaxTriInc) * manager->getDetail());
}

// Sets the starting point for later health changes and sizes the statistics by the budget of this
// moment. onWeaponHit works the budget out again, so a later change of detail reaches the hits but
// not this setup.
void RenderModelScars::setupInternal()
{
    if (m_ent == nullptr)
        return;
    m_lastHealth = m_ent->getCurrentHealth();
    m_stats.setup(m_ent->getMaxHealth(), scarBudget());
}

void RenderModelScars::onWeaponHit(const char* scarType, const BattleScarManager::DamageInfo& info, float time,
                                   long source, BattleScarManager::DamageResult& result)
{
    // Set before the checks, so each early return leaves the caller with a defined answer.
    result = BattleScarManager::Result_Ignored;
    BattleScarManager* manager = BattleScarManager::instance();
    if (m_hierarchy == nullptr || m_ent == nullptr || manager == nullptr)
        return;
    const int budget = scarBudget();
    if (budget == 0)
        return;
    // hitTargets returns a reference to a list that outlives this call, so it is emptied below
    // once the manager is done with it.
    std::vector<BattleScarManager::DamageTarget>& targets = hitTargets(RenderModelGetEntTransform(m_ent));
    manager->onWeaponHit(scarType, info, time, source, budget, m_ent->getMaxHealth(), m_ent->getCurrentHealth(),
                         m_stats, targets, result);
    targets.clear();
}

// The object is tried as a ship first, and only then as a subsystem, whose ship is taken. Null, an
// object that leads to no ship, and a ship without a squadron all give false.
bool RenderModelScars::inHyperspaceVisual(const Ent* ent)
{
    Ent* object = const_cast<Ent*>(ent);
    const Ship* ship = object != nullptr ? object->getShipPtr() : nullptr;
    if (ship == nullptr && object != nullptr)
        if (const SubSystem* subsystem = object->getSubSystemPtr())
            ship = subsystem->getShip();
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr && squadron->isInHyperspace();
}

matrix4 RenderModelScars::rootTransform() const
{
    const EntWithMesh* mesh = m_ent != nullptr ? const_cast<Ent*>(m_ent)->getEntMeshPtr() : nullptr;
    return mesh != nullptr ? mesh->getRootTransform() : matrix4::ident;
}

// Being in view is read from the object's own flag, not worked out from the camera, which serves
// only to pick the level of detail. Levels 0 and 1 pass.
bool RenderModelScars::isVisible(const Camera& camera) const
{
    if (m_ent == nullptr || m_ent->isLocalFlagSet(Ent::LF_OutOfView))
        return false;
    const EntWithMesh* mesh = const_cast<Ent*>(m_ent)->getEntMeshPtr();
    return mesh != nullptr && mesh->getLOD(&camera) < 2;
}

void RenderModelScars::updateBattleScars(const Camera& camera, float time)
{
    if (m_hierarchy == nullptr || m_ent == nullptr || !BattleScarOption::GetEnable())
        return;
    const EntWithMesh* mesh = const_cast<Ent*>(m_ent)->getEntMeshPtr();
    if (mesh == nullptr)
        return;
    // Stored before the hyperspace and visibility tests, so getTime moves on for an object whose
    // scars are not being updated.
    m_time = time;
    if (inHyperspaceVisual(m_ent))
        return;
    if (isVisible(camera))
        updateTransformAndVis(mesh);
}

// Lists and joints are matched by index alone, so m_jointScars has to keep the order in which the
// hierarchy is walked.
void RenderModelScars::updateTransformAndVis(const EntWithMesh* mesh)
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (m_hierarchy == nullptr || mesh == nullptr || manager == nullptr)
        return;
    const matrix4 root = mesh->getRootTransform();
    std::vector<matrix4> joints;
    joints.reserve(m_jointScars.size());
    m_hierarchy->walk(&AppendJointTransform, &joints);
    // Bounded by both sizes: with 5 lists and 3 joints walked, lists 3 and 4 are neither moved nor
    // asked for.
    for (size_t i = 0; i < m_jointScars.size() && i < joints.size(); ++i) {
        // Translation sits in row 3, so the left matrix applies first: the joint's place in the
        // model, then the model's place in the world.
        manager->setTransform(m_jointScars[i], joints[i] * root);
        manager->addToRender(m_jointScars[i], m_alpha);
    }
}

void RenderModelScars::directRender(const Camera& camera)
{
    if (m_ent == nullptr || !isVisible(camera))
        return;
    const EntWithMesh* mesh = const_cast<Ent*>(m_ent)->getEntMeshPtr();
    updateTransformAndVis(mesh);
    // render is given only the camera, so the scars must have been placed and asked for by the
    // call above.
    if (BattleScarManager* manager = BattleScarManager::instance())
        manager->render(&camera);
}

void RenderModelScars::removeBattleScarFX()
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr)
        return;
    for (std::vector<BattleScarManager::Handle>& list : m_jointScars)
        manager->removeFX(list);
}

bool RenderModelScars::save(SaveGameData* data) const
{
    const BattleScarManager* manager = BattleScarManager::instance();
    // Without a manager only an empty set can be saved; the loop below then never runs and never
    // uses the null pointer.
    if (manager == nullptr && !m_jointScars.empty())
        return false;
    SaveStream& s = *data->getStream();
    s.Write(static_cast<uint32_t>(m_jointScars.size()));
    for (const std::vector<BattleScarManager::Handle>& list : m_jointScars)
        if (!manager->save(data, list))
            return false;
    // restore reads in this same order: count, lists, last health, statistics. A change here needs
    // the same change there and in the byte constants above.
    s.Write(m_lastHealth);
    return m_stats.save(data);
}

bool RenderModelScars::restore(SaveGameData* data)
{
    const BattleScarManager* manager = BattleScarManager::instance();
    SaveStream& s = *data->getStream();
    uint32_t count = 0;
    // The count comes from the file, so it is checked at 8 bytes a list before it sizes the
    // vector.
    if (!s.Read(count) || !data->countFits("battle scar lists", count, kLeastList))
        return false;
    std::vector<std::vector<BattleScarManager::Handle>> lists(count);
    for (std::vector<BattleScarManager::Handle>& list : lists)
        if (manager == nullptr || !manager->restore(data, list))
            return false;
    float lastHealth = 0.0f;
    BattleScarStats stats;
    // The tail is checked as one record of 25 bytes: 4 for the last health and 21 for the
    // statistics.
    if (!data->countFits("battle scar records", 1, kTailBytes) || !s.Read(lastHealth) || !stats.restore(data))
        return false;
    // The members change only after every read has succeeded. Lists held before are replaced
    // without being removed from the manager, so this expects a visual that has no scars yet.
    m_jointScars = std::move(lists);
    m_lastHealth = lastHealth;
    m_stats = stats;
    return true;
}

void RenderModelScars::postRestore()
{
    // The last health is the object's now; the statistics stand as saved: the damage a triangle
    // stands for was fixed when the visual was made, and the object's maximum health may have
    // grown since.
    if (m_ent != nullptr)
        m_lastHealth = m_ent->getCurrentHealth();
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr)
        return;
    for (std::vector<BattleScarManager::Handle>& list : m_jointScars) {
        // The manager may shorten the list, so a copy is kept to compare with: if A, B, C comes
        // back as A, C, then B is destroyed below.
        const std::vector<BattleScarManager::Handle> saved = list;
        manager->postRestore(list);
        // What the manager could not finish would otherwise stay in it, drawn by no one.
        for (const BattleScarManager::Handle& handle : saved)
            if (std::find(list.begin(), list.end(), handle) == list.end())
                manager->objectDestroy(handle);
    }
}
