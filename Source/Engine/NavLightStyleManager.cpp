// The styles by name: each loaded once (NavLightStyleManager_load.cpp) and kept until shut-down.
#include "Source/Engine/NavLightStyleManager.h"

NavLightStyleManager::~NavLightStyleManager()
{
    for (auto& entry : m_styles)
        delete entry.second;
}

NavLightStyle* NavLightStyleManager::findStyle(const std::string& name)
{
    const auto found = m_styles.find(name);
    return found != m_styles.end() ? found->second : loadStyle(name);
}

void NavLightStyle::setTimes(float climb, float topWait, float decay, float bottomWait)
{
    climbEnd = climb;
    topEnd = climbEnd + topWait;
    decayEnd = topEnd + decay;
    period = decayEnd + bottomWait;
    // Four times of 1 end at 1, 2, 3 and 4 and become 0.25, 0.5, 0.75 and 1. Times adding up to 1
    // or less stay as they are, and the rest of the cycle is dark.
    if (period > 1.0f) {
        const float whole = period;
        climbEnd /= whole;
        topEnd /= whole;
        decayEnd /= whole;
        period /= whole;
    }
}
