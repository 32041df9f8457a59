// A ship's periodic assessment of the damage it took lately, reported to its owner.
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipDamageReports.h"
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

int32_t ShipDamageAssessmentPeriod()
{
    // The tuning file must hold 0.1 s or more; a smaller value would make the period 0 ticks.
    const int32_t period = static_cast<int32_t>(ControllerTuning::numberOfSecondsForDamageAssesment() * 10.0f);
    return period >= 1 ? period : 1;
}

void Ship::updateDamageAssesment()
{
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    const uint32_t period = static_cast<uint32_t>(ShipDamageAssessmentPeriod());
    if ((getEntID().getNumberPartOfID() + frame) % period != 0)
        return;
    if (m_recentHealthChanges < 0.0f) {
        const float damage = -m_recentHealthChanges;
        const int32_t kind = damage / getMaxHealth() > ControllerTuning::heavyDamageFraction() ? 5 : 3;
        PublishCombat(m_playerOwner, m_pSquadron, kind);
    }
    m_recentHealthChanges = 0.0f;
}
