#include "Source/Engine/StrikeGroup.h"

#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

// stand-in: qv_formations_prevel
bool StrikeGroup::update(float)
{
    StandIn::record("StrikeGroup::update", m_id);
    return true;
}

void StrikeGroup::splitFromParentStrikeGroups(const SquadronList& squadrons)
{
    for (Squadron* squadron : squadrons) {
        if (squadron != nullptr && squadron->getStrikeGroup() != nullptr)
            squadron->removeFromStrikeGroup();
    }
}

StrikeGroup* StrikeGroup::formStrikeGroupFrom(const SquadronList& squadrons, const std::string& formation)
{
    if (universe == nullptr)
        return nullptr;
    std::vector<Squadron*> members;
    for (Squadron* squadron : squadrons) {
        if (squadron != nullptr && squadron->count() > 0)
            members.push_back(squadron);
    }
    if (members.empty())
        return nullptr;
    uint32_t id = 1;
    while (universe->findStrikeGroup(id) != nullptr)
        ++id;
    auto* group = new StrikeGroup(id);
    group->m_formation = formation;
    for (Squadron* squadron : members) {
        squadron->addToStrikeGroup(group);
        group->addSquadron(squadron);
    }
    universe->addStrikeGroup(group);
    return group;
}

// stand-in: qv_formations_prevel
std::string StrikeGroupFormationManager::getFormationNameFromID(uint32_t id)
{
    StandIn::record("StrikeGroupFormationManager::getFormationNameFromID", id);
    return std::string();
}
