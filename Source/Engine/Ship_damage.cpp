// A ship's damage reports to its owner (the combat event, the periodic assessment of the damage
// taken lately) and the damage a gate jump pulled short deals.
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"

namespace {

void PublishCombat(Player* owner, Squadron* squadron, int32_t subKind)
{
    if (GameEventSys::Instance() == nullptr)
        return;
    GameEvent_ShipCombat event(owner, subKind, squadron);
    GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

GameEvent_ShipCombat::GameEvent_ShipCombat(Player* player, int32_t subKind, Squadron* squadron)
    : GameEvent_Combat(player, subKind), m_squadron(squadron), m_selection(SelectionFlagMask(2))
{
}

int32_t Ship::damageAssessmentPeriod()
{
    // The tuning file must hold 0.1 s or more; a smaller value would make the period 0 ticks.
    const int32_t period = static_cast<int32_t>(ControllerTuning::numberOfSecondsForDamageAssesment() * 10.0f);
    return period >= 1 ? period : 1;
}

void Ship::updateDamageAssesment()
{
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    const uint32_t period = static_cast<uint32_t>(damageAssessmentPeriod());
    if ((getEntID().getNumberPartOfID() + frame) % period != 0)
        return;
    if (m_recentHealthChanges < 0.0f) {
        const float damage = -m_recentHealthChanges;
        const int32_t kind = damage / getMaxHealth() > ControllerTuning::heavyDamageFraction() ? 5 : 3;
        PublishCombat(m_playerOwner, m_pSquadron, kind);
    }
    m_recentHealthChanges = 0.0f;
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
