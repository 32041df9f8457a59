// A player's catalogue of build items: those the player may build now, in load order, and those
// mission scripts restricted, in the order they were restricted. Each player holds one by value;
// the build queues of its production ships offer the allowed items whose prerequisites are met.
//
// Ownership: the manager owns every item of both lists (an item is in exactly one of them) and
// deletes them with itself. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Saveable.h"

class LuaConfig;
class Player;

// Reads a race's build or research file: for every table of its top-level table `table`, in
// traversal order, `create` makes one item of the player, and the loading screen moves on after
// it (and before it too with `refreshBefore`). A file without that table has no items. False,
// traced with the path, when the file does not load; entries that are not tables are traced with
// the path and skipped.
bool LoadItemTables(const char* path, const char* table, Player* player, void (*create)(LuaConfig&, Player*),
                    bool refreshBefore);

class BuildManager : public Saveable {
public:
    explicit BuildManager(Player* player = nullptr) : m_pPlayer(player) {}
    BuildManager(const BuildManager&) = delete;
    BuildManager& operator=(const BuildManager&) = delete;
    ~BuildManager() override;

    // Reads a race's build file: every table of its top-level table "build" becomes an item of this
    // player. False (reported with the path: a trace here, a fatal report in the legacy edition)
    // when the file does not load; entries that are not tables are traced with the path and
    // skipped (BuildManager_scripts.cpp).
    bool LoadScripts(const char* path);
    // The path LoadScripts was last given (not saved).
    const std::string& getLoadedPath() const { return m_path; }
    // Appends the item (owned) to the allowed items.
    void AddBuildItem(BuildData* item);
    // Whether an allowed item builds the same thing.
    bool canBuild(const BuildData* item) const;
    bool IsRestricted(uint32_t thingId) const;
    // Moves the first allowed item of that thing to the end of the restricted items; false when no
    // allowed item has it.
    bool Restrict(uint32_t thingId);
    // The reverse: to the end of the allowed items.
    bool Unrestrict(uint32_t thingId);
    BuildData* GetBuildData(uint32_t thingId) const;
    BuildData* GetRestrictedBuildData(uint32_t thingId) const;
    // Returns whether an item was added, restricted or unrestricted (or a game loaded) since the last
    // call, and clears it.
    bool ChangedSinceLastCheck();

    const std::list<BuildData*>& getBuildItems() const { return m_BuildData; }
    const std::list<BuildData*>& getRestrictedItems() const { return m_RestrictedData; }
    // Both lists' items.
    uint32_t getItemCount() const { return static_cast<uint32_t>(m_BuildData.size() + m_RestrictedData.size()); }
    Player* getPlayer() const { return m_pPlayer; }
    void setPlayer(Player* player) { m_pPlayer = player; }

    // Under "BuildManager": both lists (object references) and the player.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override { m_changed = true; }
    const char* saveToken() const override { return "BuildManager"; }
    bool isDeterministic() const override { return true; }

    Player* m_pPlayer;
    std::list<BuildData*> m_BuildData;
    std::list<BuildData*> m_RestrictedData;

private:
    std::string m_path;
    bool m_changed = false;
};
