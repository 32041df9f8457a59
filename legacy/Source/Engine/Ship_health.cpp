// What a change of a legacy ship's health tells its owner, and the damage a gate jump pulled short
// deals.
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipDamageReports.h"

// Below the maximum only, a change adds to the recent changes, and the changed health is held
// against the health one more change of the same size away: a blow that will take the ship under
// the critically damaged fraction (kind 8) or else under the damaged fraction (kind 6) with the
// next equal blow is told now. A health landing on a fraction, and any healing, tell nothing.
void Ship::onHealthChange(float delta)
{
    EntWithMesh::onHealthChange(delta);
    const float maximum = getMaxHealth();
    const float health = m_currentHealth;
    if (!(health < maximum))
        return;
    m_recentHealthChanges += delta;
    const float now = health / maximum;
    const float next = (health + delta) / maximum;
    const float critical = ControllerTuning::criticallyDamagedFraction();
    const float damaged = ControllerTuning::damagedFraction();
    int32_t kind = 0;
    if (next < critical && critical < now)
        kind = 8;
    else if (next < damaged && damaged < now)
        kind = 6;
    if (kind == 0 || GameEventSys::Instance() == nullptr)
        return;
    GameEvent_ShipCombat event(getPlayerOwner(), kind, m_pSquadron);
    GameEventSys::Instance()->PublishEvent(event);
}

void Ship::takeDamageFromGateAbort()
{
    const auto* gate = static_cast<const HyperSpaceViaGateCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_HyperspaceViaGate));
    if (gate == nullptr)
        return;
    takeDamage(getMultiplier(HYPERSPACEABORTDAMAGE) * gate->m_abortDamageFraction * getMaxHealth(), nullptr, 0,
               RD_Damage);
}
