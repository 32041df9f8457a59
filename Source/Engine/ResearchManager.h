// A player's research: its list of completed research items (owned, in the order completed) and
// the upgrades they give ships. Stand-in of what the simulation asks; the players issue completes
// it in place.
#pragma once

#include <cstdint>
#include <list>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/StandIn.h"

class Ship;

class ResearchManager {
public:
    ResearchManager() = default;
    ResearchManager(const ResearchManager&) = delete;
    ResearchManager& operator=(const ResearchManager&) = delete;
    ~ResearchManager()
    {
        for (ResearchData* item : m_research)
            delete item;
    }

    // Applies every upgrade of the player's completed research that affects the ship's type.
    void ApplyAllUpgradesToShip(Ship*) { StandIn::record("ResearchManager::ApplyAllUpgradesToShip"); }
    // Appends the item (owned).
    void AddResearchItem(ResearchData* item) { m_research.push_back(item); }
    bool ResearchItemIsDone(uint32_t researchId) const
    {
        for (const ResearchData* item : m_research) {
            if (item->m_researchId == researchId)
                return true;
        }
        return false;
    }
    const std::list<ResearchData*>& getCompletedResearch() const { return m_research; }

private:
    std::list<ResearchData*> m_research;
};
