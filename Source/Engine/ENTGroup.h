// Named groups of squadrons for the mission scripts. Stand-in of what the level library makes
// (groups by name, squadrons added); the players issue completes it (saving, queries).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/SaveableStandIn.h"

class Squadron;

class ENTGroup {
public:
    explicit ENTGroup(const std::string& name) : m_name(name) {}
    const std::string& getName() const { return m_name; }
    void addSquadronToENTGroup(Squadron* squadron) { m_squadrons.push_back(squadron); }
    const std::vector<Squadron*>& getSquadrons() const { return m_squadrons; }

private:
    std::string m_name;
    std::vector<Squadron*> m_squadrons;
};

// stand-in: qv_players
class ENTGroupManager : public SaveableStandIn {
public:
    ENTGroupManager() : SaveableStandIn("ENTGroupManager", true) {}
    // The group of that name, made empty when there is none.
    ENTGroup* addENTGroup(const std::string& name)
    {
        if (ENTGroup* group = findENTGroup(name))
            return group;
        m_groups.push_back(std::make_unique<ENTGroup>(name));
        return m_groups.back().get();
    }
    ENTGroup* findENTGroup(const std::string& name) const
    {
        for (const auto& group : m_groups) {
            if (group->getName() == name)
                return group.get();
        }
        return nullptr;
    }
    size_t groupCount() const { return m_groups.size(); }

private:
    std::vector<std::unique_ptr<ENTGroup>> m_groups;
};
