// A player's research: the research items (owned, in the order added) and the upgrades the
// completed ones give ships. Stand-in of what the simulation asks; the players issue completes it
// in place (the research queue, its events and its saving).
#pragma once

#include <cstdint>
#include <list>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/StandIn.h"

class Ship;

// stand-in: qv_players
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

    // The research file of the player's race; false when it does not load.
    bool LoadScripts(const char*) { return true; }
    // One tick of the research queue.
    void update(float) {}
    // Items whose prerequisites changed move between the locked and pending lists.
    void CheckLockedResearch() {}
    void CheckPendingResearch() {}
    void CheckResearchTree() {}
    // Every queued item is cancelled (and refunded).
    void CancelAllResearch() {}
    // Applies every upgrade of the player's completed research that affects the ship's type.
    void ApplyAllUpgradesToShip(Ship*) { StandIn::record("ResearchManager::ApplyAllUpgradesToShip"); }
    // Appends the item (owned).
    void AddResearchItem(ResearchData* item) { m_research.push_back(item); }
    // Whether an item of that research id is done.
    bool ResearchItemIsDone(uint32_t researchId) const
    {
        for (const ResearchData* item : m_research) {
            if (static_cast<uint32_t>(item->m_researchId) == researchId && item->isDone())
                return true;
        }
        return false;
    }
    // The completed items, in list order.
    const std::list<ResearchData*>& getCompletedResearch() const
    {
        m_completed.clear();
        for (ResearchData* item : m_research) {
            if (item->isDone())
                m_completed.push_back(item);
        }
        return m_completed;
    }
    const std::list<ResearchData*>& getResearch() const { return m_research; }

    // The research queue as the orders change it (stand-ins: recorded with the item; displayOnly:
    // the sender's interface copy alone).
    bool StartResearch(uint32_t id, float, bool displayOnly)
    {
        StandIn::record(displayOnly ? "ResearchManager::StartResearch(display)" : "ResearchManager::StartResearch", id);
        return true;
    }
    bool CancelResearch(uint32_t id, bool displayOnly)
    {
        StandIn::record(displayOnly ? "ResearchManager::CancelResearch(display)" : "ResearchManager::CancelResearch", id);
        return true;
    }
    bool MoveResearchToTop(uint32_t id, bool displayOnly)
    {
        StandIn::record(displayOnly ? "ResearchManager::MoveResearchToTop(display)" : "ResearchManager::MoveResearchToTop",
                        id);
        return true;
    }
    // Research makes no progress while paused (the simulation's flag), and the interface's copy,
    // which the sender flips at once for display.
    void togglePaused() { m_paused = !m_paused; }
    void toggleUIPaused() { m_uiPaused = !m_uiPaused; }
    bool isPaused() const { return m_paused; }
    bool isUIPaused() const { return m_uiPaused; }
    bool m_paused = false;
    bool m_uiPaused = false;

private:
    std::list<ResearchData*> m_research;
    mutable std::list<ResearchData*> m_completed;
};
