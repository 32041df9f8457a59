// A legacy player's catalogue of build items: those it may build now, in load order, and those
// mission scripts restricted, in the order they were restricted, read from its race's build file.
// The build queues of its builder ships offer the allowed items whose prerequisites are met.
//
// Ownership: the manager owns every item of both lists (an item is in exactly one of them) and
// deletes them with itself; it lives inside its player, whose record carries its chunk. Game thread
// only.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SaveRows.h"
#include "Source/Engine/Saveable.h"

class Player;

class BuildManager : public Saveable {
public:
    explicit BuildManager(Player* player = nullptr) : m_pPlayer(player) {}
    BuildManager(const BuildManager&) = delete;
    BuildManager& operator=(const BuildManager&) = delete;
    ~BuildManager() override;

    // Runs the build file: every table of its top-level table "build" becomes an item of this
    // player. A file that does not load is a fatal report naming it, and the player gets no items;
    // false then.
    bool LoadScripts(const char* path);
    // The path last given to LoadScripts (not saved).
    const std::string& getLoadedPath() const { return m_path; }
    // Appends the item (owned) to the allowed items.
    void AddBuildItem(BuildData* item);
    // Whether an allowed item builds the same thing.
    bool canBuild(const BuildData* item) const;
    bool IsRestricted(uint32_t typeId) const;
    // Moves the first allowed item of that type to the end of the restricted items; false when
    // none has it.
    bool Restrict(uint32_t typeId);
    // The reverse: to the end of the allowed items.
    bool Unrestrict(uint32_t typeId);
    // The first allowed item of that type id; restricted items are not searched.
    BuildData* GetBuildData(uint32_t typeId) const;
    // Whether an item was added, restricted or unrestricted (or a game loaded) since the last call;
    // clears it.
    bool ChangedSinceLastCheck();

    const std::list<BuildData*>& getBuildItems() const { return m_BuildData; }
    const std::list<BuildData*>& getRestrictedItems() const { return m_RestrictedData; }
    uint32_t getItemCount() const { return static_cast<uint32_t>(m_BuildData.size() + m_RestrictedData.size()); }
    Player* getPlayer() const { return m_pPlayer; }

    // The chunk "BuildManager", written inside the player's record: both lists (object references)
    // and the player.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override { m_changed = true; }
    const char* saveToken() const override { return "BuildManager"; }
    bool isDeterministic() const override { return true; }

    std::list<BuildData*> m_BuildData;
    std::list<BuildData*> m_RestrictedData;
    Player* m_pPlayer;

private:
    std::string m_path;
    bool m_changed = false;
};
