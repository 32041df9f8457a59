// A legacy player's research as far as the player and the object factory reach it: the research
// script of its race read by path, its step, cancelling and re-checking, and the upgrades
// researched so far applied to each ship a squadron brings (none is researched yet, so a ship is
// only counted). The research tree, its progress and its save come with the legacy production.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/SaveRows.h"
#include "Source/Engine/Saveable.h"

class Player;
class Ship;

// stand-in: qv_players_prevel
class ResearchManager : public Saveable {
public:
    explicit ResearchManager(Player* player = nullptr) : m_player(player) {}

    // The chunk "ResearchManager", written inside the player's record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "ResearchManager"; }
    bool isDeterministic() const override { return true; }

    // Runs the script; false when it does not load. The number of its "research" table's entries
    // is kept (the items themselves come with the production).
    bool LoadScripts(const char* path);
    const std::string& getLoadedPath() const { return m_path; }
    uint32_t getItemCount() const { return m_items; }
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
    // The entries of a script's table counted by position from 1 (0 without the table); -1 when
    // the script does not load.
    static int32_t CountScriptEntries(const char* path, const char* table);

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

private:
    static const SaveData s_rows[3];

    Player* m_player;
    std::string m_path;
    uint32_t m_items = 0;
    uint32_t m_shipsUpgraded = 0;
    bool m_uiPaused = false;
};
