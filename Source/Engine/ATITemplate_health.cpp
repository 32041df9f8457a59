// A health template's colour for a health fraction, by the interface's thresholds.
#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/mainuiRender.h"

const vector4& ATITemplateHealth::ATIGetHealthColour(float fraction) const
{
    if (fraction > muiHurtHealthValue)
        return healthColours[OK];
    if (fraction > muiDyingHealthValue)
        return healthColours[Hurt];
    return healthColours[Dying];
}
