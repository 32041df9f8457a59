// The launch menu's order of the squadrons inside, the same in both editions: a squadron leaves it
// when its launch is ordered or it leaves the hold, and every change is marked for the menu.
#include "Source/Engine/ShipHold.h"

#include <algorithm>

bool ShipHold::UIChangedSinceLastView()
{
    const bool changed = m_uiChanged;
    m_uiChanged = false;
    return changed;
}

void ShipHold::removeFromUIOrder(const Squadron* squadron)
{
    const auto it = std::find(m_uiOrder.begin(), m_uiOrder.end(), squadron);
    if (it != m_uiOrder.end())
        m_uiOrder.erase(it);
    m_uiChanged = true;
}

void ShipHold::removeLaunchingSquadronFromHold(Squadron* squadron)
{
    m_squadsInHold.remove(squadron);
    removeFromUIOrder(squadron);
}
