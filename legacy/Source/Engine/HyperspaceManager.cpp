#include "Source/Engine/HyperspaceManager.h"

#include <algorithm>

#include "Source/Engine/StandIn.h"

// stand-in: qv_weapons_prevel
void HyperspaceManager::update(float) { StandIn::record("HyperspaceManager::update"); }

// stand-in: qv_weapons_prevel
void HyperspaceManager::addInhibitor(const EntID& id)
{
    if (std::find(m_inhibitors.begin(), m_inhibitors.end(), id.getID()) == m_inhibitors.end())
        m_inhibitors.push_back(id.getID());
}

// stand-in: qv_weapons_prevel
void HyperspaceManager::removeInhibitor(const EntID& id)
{
    m_inhibitors.erase(std::remove(m_inhibitors.begin(), m_inhibitors.end(), id.getID()), m_inhibitors.end());
}
