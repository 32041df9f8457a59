// A subsystem's strength and the multipliers and abilities its type gives the ship it sits on, in
// the tick's modifier step. Both programs compile it.
#include "Source/Engine/Subsystems/SubSystem.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Mathlib/matrix3.h"

// ---- Health ----

float SubSystem::getActivity() const
{
    const HardPointStatic* statics = m_hardPoint != nullptr ? m_hardPoint->getStatic() : nullptr;
    if (statics == nullptr || statics->m_healthType == HP_INDESTRUCTIBLE || statics->m_healthType == HP_SHIP)
        return 1.0f;
    const float maximum = getMaxHealth();
    return maximum > 0.0f ? getCurrentHealth() / maximum : 0.0f;
}

// ---- Modifiers ----

void SubSystem::applyMultipliersAndAbilities()
{
    const SubSystemStatic* type = getSubSystemStatic();
    if (type == nullptr || type->modifierApplier.empty() || m_hardPoint == nullptr)
        return;
    vector3 position;
    matrix3 orientation;
    m_hardPoint->getWorldCoords(position, orientation);
    // The effects act for the ship the subsystem sits on, from the hardpoint.
    type->modifierApplier.applyModifierEffects(getShip(), position, getActivity(), &m_modifierTargets);
}
