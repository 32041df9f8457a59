// The battle scars of one object's visual: turns a weapon hit into one damage target per joint
// reference mesh, keeps each joint's scars (joints numbered in the hierarchy's walk order, the
// order drawing uses), repairs scars when the object heals, hands a joint's scars to the ship
// renderer and fills a model with random scars for mission scripts.
//
// Display state: nothing here is saved or read by the simulation (save and restore write and read
// nothing; a restored game starts without scars). The visual owns it; every scar goes with it.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"

class Ent;
class HierarchyDynamic;
class MeshRenderProxy;
class SaveGameData;
class Camera;

class RenderModelScars {
public:
    // Without an object: ignores hits and health changes until bound (a visual made bare).
    RenderModelScars() = default;
    explicit RenderModelScars(const Ent* ent);
    // Restored: the statistics are set up in postRestore.
    RenderModelScars(const Ent* ent, SaveGameData*) : m_ent(ent) {}
    ~RenderModelScars();
    RenderModelScars(const RenderModelScars&) = delete;
    RenderModelScars& operator=(const RenderModelScars&) = delete;

    void removeAllScars();
    void setHierarchy(const HierarchyDynamic* hierarchy);
    void onWeaponHit(const char* scarType, const BattleScarManager::DamageInfo& info, float time, long source,
                     BattleScarManager::DamageResult& result);
    // Repairs when health rose: scars older than 5 s until they stand for no more than is missing.
    void onHealthChange();
    void updateBattleScars(const Camera&, float time) { m_time = time; }
    void setTime(float time) { m_time = time; }
    // The scars of the joint (walk order) to the proxy; nothing for an index outside the lists.
    void gatherJoint(MeshRenderProxy* proxy, int joint, const matrix4& transform) const;
    // The walk-order number of the joint whose static index is given (the index the hierarchy's
    // drawing passes), -1 when the hierarchy has no such joint.
    int walkIndexOf(int staticJointIndex) const;
    // Up to `count` random scars; stops at the health cap or the budget (result 2 or 3) or after
    // 50 other failures.
    void fillScar(const char* scarType, unsigned long count);
    // A random hit on the object's collision mesh; false (fatal report) without one.
    bool genDamageEvent(BattleScarManager::DamageInfo& info);

    bool save(SaveGameData*) const { return true; }
    bool restore(SaveGameData*) { return true; }
    void postRestore(SaveGameData*) { setupInternal(); }

    const BattleScarStats& getStats() const { return m_stats; }
    const std::vector<std::vector<BattleScarManager::Handle>>& getJointScars() const { return m_jointScars; }
    // The joint lists for hits whose targets are built elsewhere (a model drawn without an object).
    std::vector<std::vector<BattleScarManager::Handle>>& jointScars() { return m_jointScars; }
    size_t scarCount() const;

private:
    void setupInternal();
    // The object's root transform, which the model's collision mesh is placed by.
    matrix4 rootTransform() const;
    // The damage targets of a hit on the object at that transform (valid until the next hit).
    std::vector<BattleScarManager::DamageTarget>& hitTargets(const matrix4& entTransform);

    const Ent* m_ent = nullptr;
    const HierarchyDynamic* m_hierarchy = nullptr;
    float m_time = 0.0f;
    float m_lastHealth = 0.0f;
    BattleScarStats m_stats;
    std::vector<std::vector<BattleScarManager::Handle>> m_jointScars;
};
