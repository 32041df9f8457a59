// Animates a gun joint (turret base, elevation or recoiling muzzle) for its weapon. Stand-in: the
// binding, the weapon and the hierarchy it was made for, and an update that never ends; the
// animation issue gives it motion. Its owner (the ship or subsystem whose weapon it drives) keeps
// and deletes it together with the weapon.
#pragma once

#include "Source/Engine/RenderAnim/MeshAnimator.h"

class HierarchyDynamic;
class Weapon;
struct GunBinding;

// stand-in: qv_rendermodels
class AnimatorGun : public MeshAnimator {
public:
    AnimatorGun(const GunBinding& binding, Weapon* weapon, HierarchyDynamic* hierarchy);
    bool update(float) override { return true; }

    const GunBinding& getBinding() const { return *m_binding; }
    Weapon* getWeapon() const { return m_weapon; }
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }

private:
    const GunBinding* m_binding;
    Weapon* m_weapon;
    HierarchyDynamic* m_hierarchy;
};
