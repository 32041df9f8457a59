// The tactical overlay's stage chosen by index, as the legacy interface sets it.
#include "Source/Engine/TacticalOverlay.h"

void TacticalOverlay::chooseSettingIndex(unsigned int index)
{
    m_currentStage = index < m_stages.size() ? index : 0u;
    if (!m_stages.empty())
        m_currentSwitches = m_stages[m_currentStage];
}
