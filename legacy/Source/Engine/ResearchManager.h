// A legacy player's research: every research item of its race's research file is in the master
// list (load order, owned) and in one of the locked, pending, queued, done and restricted lists;
// prerequisites met move a locked item to pending and back. The upgrades researched are applied to
// each ship a squadron brings (a ship is counted). Paying for research, its queue and its orders'
// work come with the research progress. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SaveRows.h"
#include "Source/Engine/Saveable.h"

class Player;
class Ship;

class ResearchManager : public Saveable {
public:
    explicit ResearchManager(Player* player = nullptr) : m_pPlayer(player) {}
    ResearchManager(const ResearchManager&) = delete;
    ResearchManager& operator=(const ResearchManager&) = delete;
    ~ResearchManager() override;

    // The chunk "ResearchManager", written inside the player's record: the player, the six lists
    // (object references), the paused flag and the ships upgraded.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "ResearchManager"; }
    bool isDeterministic() const override { return true; }

    // Runs the research file: every table of its top-level table "research" becomes an item of
    // this player. A file that does not load is a fatal report naming it, and the player gets no
    // items; false then.
    bool LoadScripts(const char* path);
    // The path last given to LoadScripts (not saved).
    const std::string& getLoadedPath() const { return m_path; }
    uint32_t getItemCount() const { return static_cast<uint32_t>(m_MasterList.size()); }
    // Files the item (owned): pending when its prerequisites are met, else locked.
    void AddResearchItem(ResearchData* item);
    ResearchData* GetResearchData(uint32_t id) const;
    bool ResearchItemIsDone(uint32_t id) const;
    const std::list<ResearchData*>& getResearch() const { return m_MasterList; }
    // Sets the ship's permanent multipliers and abilities from the researched upgrades (none yet).
    void ApplyAllUpgradesToShip(Ship* ship)
    {
        if (ship != nullptr)
            ++m_shipsUpgraded;
    }
    // The ships handed to ApplyAllUpgradesToShip so far.
    uint32_t getShipsUpgraded() const { return m_shipsUpgraded; }
    void update(float dt);
    void CancelAllResearch();
    // Re-evaluates what can be researched (after ships changed hands).
    void CheckResearchTree();
    // A subsystem of the player started working: research it unlocks may start.
    void CheckLockedResearch();
    // One stopped working: research that needs it waits.
    void CheckPendingResearch();

    // Starting, cancelling and moving an item to the top of the queue; a preview changes only what
    // the sending side shows before its order travels. The queue comes with the legacy production:
    // these are only reported.
    void StartResearch(uint32_t item, float elapsed, bool preview);
    void CancelResearch(uint32_t item, bool preview);
    void MoveResearchToTop(uint32_t item, bool preview);
    // The pause the interface shows, toggled at once when the player asks (the research's own pause
    // flag toggles when the order runs). Interface state, never saved.
    void toggleUIPaused() { m_uiPaused = !m_uiPaused; }
    bool isUIPaused() const { return m_uiPaused; }

    // Saved members.
    Player* m_pPlayer;
    std::list<ResearchData*> m_RestrictedResearch;
    std::list<ResearchData*> m_DoneResearch;
    std::list<ResearchData*> m_ResearchQueue;
    std::list<ResearchData*> m_PendingResearch;
    std::list<ResearchData*> m_LockedResearch;
    std::list<ResearchData*> m_MasterList;
    bool m_paused = false;
    // The ships handed to ApplyAllUpgradesToShip, saved so that a loaded game counts on.
    uint32_t m_shipsUpgraded = 0;

private:
    std::string m_path;
    bool m_uiPaused = false;
    bool m_changed = false;
};
