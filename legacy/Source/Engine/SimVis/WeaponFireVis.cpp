/*
 * Decides through ordered early exits whether a weapon fire shows; only the final shooter test
 * updates the remembered answer.
 */
#include "Source/Engine/SimVis/WeaponFireVis.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"

bool WeaponFireVis::isVisible(int32_t player)
{
    if (m_fire == nullptr)
        return false;
    const FogOfWarVis* fog = FogOfWarVis::Instance();
    const auto* fire = dynamic_cast<const WeaponFire*>(m_fire);
    // Negative players must leave here: the cast below would turn -1 into 4294967295.
    if (fog == nullptr || !fog->m_enabled || fire == nullptr || player < 0)
        return true;
    Ent* shooter = fire->getOwner();
    // Still 1 from init() if no call reached the shooter test.
    if (shooter == nullptr)
        return m_lastVisible != 0;
    const bool visible = shooter->getVisibility().getVisibility(static_cast<uint32_t>(player)) > VisSecondary;
    m_lastVisible = visible ? 1 : 0;
    return visible;
}
