// What a change of a ship's health tells its owner (the damaged and critically damaged marks
// crossed, the sum the damage assessment reads, the ship taking damage), and the damage a gate jump
// pulled short deals.
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipStatic.h"

namespace {

void PublishHealthMark(Player* owner, Squadron* squadron, int32_t subKind)
{
    if (GameEventSys::Instance() == nullptr)
        return;
    GameEvent_ShipCombat event(owner, subKind, squadron);
    GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

void Ship::onHealthChange(float change)
{
    EntWithMesh::onHealthChange(change);
    const float maxHealth = getMaxHealth();
    const float health = m_currentHealth;
    if (m_pSquadron == nullptr || !(health < maxHealth))
        return;
    m_recentHealthChanges += change;
    const float before = health - change;
    const float critical = ControllerTuning::criticallyDamagedFraction();
    const float damaged = ControllerTuning::damagedFraction();
    if (before / maxHealth > critical && health / maxHealth < critical)
        PublishHealthMark(m_playerOwner, m_pSquadron, 8);
    else if (before / maxHealth > damaged && health / maxHealth < damaged)
        PublishHealthMark(m_playerOwner, m_pSquadron, 6);
    if (change < 0.0f)
        setTakingDamage(true);
}

// A jump pulled out of hyperspace early: the type's gate-abort fraction of the maximum health,
// scaled by the abort-damage multipliers; a ship without gate data takes nothing.
void Ship::takeDamageFromGateAbort()
{
    const auto* gate =
        static_cast<const HyperSpaceViaGateCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_HyperspaceViaGate));
    if (gate == nullptr)
        return;
    takeDamage(gate->m_abortDamageFraction * getMultiplier(HYPERSPACEABORTDAMAGE) * getMaxHealth(),
               static_cast<WeaponFire*>(nullptr));
}
