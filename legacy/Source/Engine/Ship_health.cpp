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

namespace {

// The share of the maximum health a gate abort costs, as the gate command's data will name it;
// until then the ability's second further value (after the transit time), none without one.
// stand-in: qv_orders_prevel
float GateAbortDamageFraction(const BaseCommandStaticInfo& gate)
{
    return gate.m_values.size() > 1 ? gate.m_values[1] : 0.0f;
}

}  // namespace

void Ship::takeDamageFromGateAbort()
{
    const BaseCommandStaticInfo* gate = getCommandDataStatic(LCOMMAND_HyperspaceViaGate);
    if (gate == nullptr)
        return;
    takeDamage(getMultiplier(HYPERSPACEABORTDAMAGE) * GateAbortDamageFraction(*gate) * getMaxHealth(), nullptr, 0,
               RD_Damage);
}
