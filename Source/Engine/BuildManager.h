// A player's build items (owned, in the order added). Stand-in of what the build data asks; the
// players issue completes it in place (the build menu's lists and their saving).
#pragma once

#include <list>

#include "Source/Engine/ResearchData.h"

// stand-in: qv_players
class BuildManager {
public:
    BuildManager() = default;
    BuildManager(const BuildManager&) = delete;
    BuildManager& operator=(const BuildManager&) = delete;
    ~BuildManager()
    {
        for (BuildData* item : m_items)
            delete item;
    }

    // The build file of the player's race; false when it does not load.
    bool LoadScripts(const char*) { return true; }
    // Appends the item (owned).
    void AddBuildItem(BuildData* item) { m_items.push_back(item); }
    const std::list<BuildData*>& getBuildItems() const { return m_items; }

private:
    std::list<BuildData*> m_items;
};
