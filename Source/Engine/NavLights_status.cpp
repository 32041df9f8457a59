// A ship's light power and the blink of one light on its clock: the same in every edition.
#include <algorithm>
#include <cmath>

#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"

void NavLights::setPower(float power) { m_power = std::min(std::max(power, 0.0f), 1.0f); }

float NavLights::getLightStatus(const NavLightStyle* style, float phase, float frequency) const
{
    if (m_power == 0.0f || style == nullptr)
        return 0.0f;
    const float c = (phase + m_clock) * frequency;
    const float f = c - std::floor(c);
    float w = 0.0f;
    if (f < style->climbEnd)
        w = f / style->climbEnd;
    else if (f < style->topEnd)
        w = 1.0f;
    else if (f < style->decayEnd)
        w = 1.0f - f / style->decayEnd;
    return m_power * w;
}
