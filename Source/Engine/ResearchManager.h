// A player's research: every research item of the player's race is in exactly one of five lists
// (locked, pending, queued, done, restricted); the manager moves items between them as
// prerequisites change, as orders start, cancel and reorder research, and as the front of the
// queue is paid for and completes. Only the front of the queue progresses. Each player holds one
// by value and ticks it while alive.
//
// Ownership: the manager owns every item (the master list, in load order) and deletes them with
// itself; the five lists and the display list refer to them. Game thread only.
//
// The display list and the interface's paused flag are the local interface's view: the send
// functions change them at once (the calls with `displayOnly` true) so that the player sees an
// order before it executes; they never feed the simulation and publish no event.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Saveable.h"

class Player;
class Ship;

class ResearchManager : public Saveable {
public:
    explicit ResearchManager(Player* player = nullptr) : m_pPlayer(player) {}
    ResearchManager(const ResearchManager&) = delete;
    ResearchManager& operator=(const ResearchManager&) = delete;
    ~ResearchManager() override;

    // Reads a race's research file: every table of its top-level table "research" becomes an item of
    // this player. False when the file does not load (reported with the path as the edition reports
    // it); entries that are not tables are traced with the path and skipped.
    bool LoadScripts(const char* path);
    // Files the item (owned): pending when its prerequisites are met, else locked.
    void AddResearchItem(ResearchData* item);

    // One tick: started items join the queue, items costing nothing complete, the front of the queue
    // is paid for (unless paused) and completes when fully paid.
    void update(float dt);

    // The research orders' work; the executed orders pass `displayOnly` false and fraction 0, the
    // send functions first call them with `displayOnly` true (the interface's view only). False when
    // no item of that id is in a list that allows it.
    bool StartResearch(uint32_t id, float fraction, bool displayOnly);
    bool CancelResearch(uint32_t id, bool displayOnly);
    bool MoveResearchToTop(uint32_t id, bool displayOnly);
    // The executed pause-research order flips the simulation's flag; the send function flips the
    // interface's copy at once.
    void togglePaused() { m_paused = !m_paused; }
    void toggleUIPaused() { m_uiPaused = !m_uiPaused; }
    bool isPaused() const { return m_paused; }
    bool isUIPaused() const { return m_uiPaused; }

    // The player is eliminated: every queued item is cancelled (with its refund) and pending again.
    void CancelAllResearch();
    bool RestrictResearch(uint32_t id);
    bool UnrestrictResearch(uint32_t id);
    bool GrantResearch(uint32_t id);
    void GrantAllResearch();

    // Locked items whose prerequisites are met become pending (or done when they cost nothing);
    // pending items whose prerequisites fail become locked again.
    void CheckLockedResearch();
    void CheckPendingResearch();
    void CheckResearchTree();

    ResearchData* GetResearchData(uint32_t id) const;
    bool ResearchItemIsDone(uint32_t id) const;
    bool ResearchItemIsRestricted(uint32_t id) const;
    uint32_t getNumberOfActiveResearchItems() const;
    const std::list<ResearchData*>& getMasterResearchList() const { return m_MasterList; }
    // Every item, in load order (the master list).
    const std::list<ResearchData*>& getResearch() const { return m_MasterList; }
    // The completed items, in completion order.
    const std::list<ResearchData*>& getCompletedResearch() const { return m_DoneResearch; }
    const std::list<ResearchData*>& getResearchQueue() const { return m_ResearchQueue; }
    const std::list<ResearchData*>& getPendingResearch() const { return m_PendingResearch; }
    const std::list<ResearchData*>& getLockedResearch() const { return m_LockedResearch; }
    const std::list<ResearchData*>& getRestrictedResearch() const { return m_RestrictedResearch; }
    const std::list<ResearchData*>& getDisplayList() const { return m_displayList; }
    // Returns whether anything the interface shows changed since the last call, and clears it.
    bool UIResearchListChangedSinceLastCheck();

    // Applies the upgrade of every completed item, in completion order, to one ship.
    void ApplyAllUpgradesToShip(Ship* ship);

    Player* getPlayer() const { return m_pPlayer; }
    void setPlayer(Player* player) { m_pPlayer = player; }

    // Under "ResearchManager": the player, the six lists (object references), the paused flag and
    // what the edition adds.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
#include "Source/Engine/ResearchManagerOwn.h"
    const char* saveToken() const override { return "ResearchManager"; }
    bool isDeterministic() const override { return true; }

    Player* m_pPlayer;
    std::list<ResearchData*> m_RestrictedResearch;
    std::list<ResearchData*> m_DoneResearch;
    std::list<ResearchData*> m_ResearchQueue;
    std::list<ResearchData*> m_PendingResearch;
    std::list<ResearchData*> m_LockedResearch;
    std::list<ResearchData*> m_MasterList;
    bool m_paused = false;

private:
    void completeFront(ResearchData* item);
    void publish(int32_t status, ResearchData* item) const;

    bool m_uiPaused = false;
    std::list<ResearchData*> m_displayList;
    bool m_changed = false;
};
