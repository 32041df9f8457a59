/*
 * Turns the record's radius and two factors into modifiers held by the applier base.
 */
#include "Source/Engine/DefenseFieldShieldStatic.h"

#include "Source/Engine/Modifiers/MultiplierContainer.h"

void DefenseFieldShieldStatic::makeEffects()
{
    // Drops the earlier modifiers first, so a repeated call does not stack them.
    clear();
    const float radius = m_values[0];
    const float dustCloud = m_values[1];
    const float nebula = m_values[2];
    if (dustCloud != 1.0f)
        addEffect(new ModifierMultiplier(DUSTCLOUDSENSITIVITY, OWNSHIPSWITHINRADIUS, AR_NONE, dustCloud, dustCloud, radius));
    if (nebula != 1.0f)
        addEffect(new ModifierMultiplier(NEBULASENSITIVITY, OWNSHIPSWITHINRADIUS, AR_NONE, nebula, nebula, radius));
}
