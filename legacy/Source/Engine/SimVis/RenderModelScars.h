// The battle scars of one object's visual in the legacy edition: a weapon hit becomes one damage
// target per reference mesh of the joints (joints in the hierarchy's walk order, one scar list
// each), scars heal when the object's health rises, follow the joints and are drawn by the scars'
// own pass, and are saved and restored with the visual.
//
// The scar budget of an object is battleScarMaxTriBase + battleScarMaxTriInc x the manager's
// detail, truncated toward zero; an object without a budget ignores every hit (result 4). Objects
// drawn at level of detail 2 or more, or outside the camera's frustum, or belonging to a ship in
// its hyperspace visual, neither update nor draw their scars. Display state: the simulation never reads any of it. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"

class Camera;
class Ent;
class EntWithMesh;
class HierarchyDynamic;
class SaveGameData;

class RenderModelScars {
public:
    explicit RenderModelScars(const Ent* ent);
    // Restored: restore reads the record, postRestore completes it.
    RenderModelScars(const Ent* ent, SaveGameData*) : m_ent(ent) {}
    ~RenderModelScars();
    RenderModelScars(const RenderModelScars&) = delete;
    RenderModelScars& operator=(const RenderModelScars&) = delete;

    // The object a restored record belongs to, once it is loaded.
    void bind(const Ent* ent) { m_ent = ent; }
    void removeAllScars();
    void setHierarchy(const HierarchyDynamic* hierarchy);
    // The result is 4 without a hierarchy or a budget; else the manager's answer.
    void onWeaponHit(const char* scarType, const BattleScarManager::DamageInfo& info, float time, long source,
                     BattleScarManager::DamageResult& result);
    // Repairs only when health rose since the last change.
    void onHealthChange();
    // The frame's scars of a visible object moved to the joints and asked for, at the visual's
    // alpha; nothing while scars are switched off.
    void updateBattleScars(const Camera& camera, float time);
    bool isVisible(const Camera& camera) const;
    // Whether the ship the object belongs to (itself, or the ship carrying a subsystem) is in its
    // hyperspace visual: its squadron is in hyperspace, so the ship pass draws it through the
    // plane and its scars stand still.
    static bool inHyperspaceVisual(const Ent* ent);
    void updateTransformAndVis(const EntWithMesh* mesh);
    // Asks for this object's scars and draws what was asked for.
    void directRender(const Camera& camera);
    void removeBattleScarFX();

    // The record in the visual's save data: list count, each list, last health, statistics.
    bool save(SaveGameData* data) const;
    // False (nothing kept) for a record that does not read whole.
    bool restore(SaveGameData* data);
    // The budget again from the current health and settings, then the manager finishes each list;
    // scars whose decals cannot be rebuilt leave their list and the manager.
    void postRestore();

    // Up to `count` random scars (for mission scripts); stops at the health cap or the budget
    // (result 2 or 3) or after 50 other failures.
    void fillScar(const char* scarType, unsigned long count);
    // A random hit on the model's collision mesh; false (fatal report naming the type) without one.
    bool genDamageEvent(BattleScarManager::DamageInfo& info);

    // battleScarMaxTriBase + battleScarMaxTriInc x detail, truncated (0 without a type or a manager).
    int scarBudget() const;
    // The alpha the scars are asked for at (the visual's, set each frame by its owner).
    void setAlpha(float alpha) { m_alpha = alpha; }
    float getLastHealth() const { return m_lastHealth; }
    float getTime() const { return m_time; }
    const BattleScarStats& getStats() const { return m_stats; }
    const std::vector<std::vector<BattleScarManager::Handle>>& getJointScars() const { return m_jointScars; }
    size_t scarCount() const;

private:
    void setupInternal();
    // The object's root transform, which the model's collision mesh is placed by.
    matrix4 rootTransform() const;
    std::vector<BattleScarManager::DamageTarget>& hitTargets(const matrix4& entTransform);

    const Ent* m_ent = nullptr;
    const HierarchyDynamic* m_hierarchy = nullptr;
    float m_time = 0.0f;
    float m_lastHealth = 0.0f;
    float m_alpha = 1.0f;
    BattleScarStats m_stats;
    std::vector<std::vector<BattleScarManager::Handle>> m_jointScars;
};
