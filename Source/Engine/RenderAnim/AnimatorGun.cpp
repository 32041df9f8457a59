#include "Source/Engine/RenderAnim/AnimatorGun.h"

#include "Source/Engine/StandIn.h"

AnimatorGun::AnimatorGun(const GunBinding& binding, Weapon* weapon, HierarchyDynamic* hierarchy)
    : m_binding(&binding), m_weapon(weapon), m_hierarchy(hierarchy)
{
    StandIn::record("AnimatorGun");
}
