#include "Source/Engine/StrikeGroup.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxIdent.h"

bool StrikeGroup::update(float)
{
    StandIn::record("StrikeGroup::update", m_id);
    return true;
}

float StrikeGroup::calcMultiplier(const Squadron* squadron, int32_t)
{
    if (squadron == nullptr || squadron->m_strikeGroup == nullptr)
        return 1.0f;
    return 1.0f;
}

Squadron* StrikeGroup::bestBatchMember(Squadron*) { return nullptr; }

void StrikeGroup::groupWith(Squadron* squadron, Squadron*)
{
    StandIn::record("StrikeGroup::groupWith", squadron != nullptr ? squadron->m_id : 0);
}

void StrikeGroup::groupDefault(Squadron* squadron)
{
    StandIn::record("StrikeGroup::groupDefault", squadron != nullptr ? squadron->m_id : 0);
}

void StrikeGroup::splitFromParentStrikeGroups(const SquadronList& squadrons)
{
    StandIn::record("StrikeGroup::splitFromParentStrikeGroups", static_cast<uint32_t>(squadrons.size()));
}

void StrikeGroup::groupAlone(StrikeGroupMember* member, SGFormation*)
{
    StandIn::record("StrikeGroup::groupAlone", member != nullptr ? member->squadID : 0);
}

int32_t StrikeGroup::convertSquadronListIntoStrikeGroups(const SquadronList& squadrons, std::vector<StrikeGroup*>& out)
{
    int32_t alone = 0;
    for (Squadron* squadron : squadrons) {
        StrikeGroup* group = squadron->m_strikeGroup;
        if (group == nullptr) {
            squadron->m_strikeGroupLayout = -1;
            ++alone;
            continue;
        }
        size_t index = 0;
        while (index < out.size() && out[index] != group)
            ++index;
        if (index == out.size())
            out.push_back(group);
        squadron->m_strikeGroupLayout = static_cast<int32_t>(index);
    }
    return alone;
}

StrikeGroup* StrikeGroup::formStrikeGroupFrom(SquadronList& squadrons, const std::string&)
{
    StandIn::record("StrikeGroup::formStrikeGroupFrom", static_cast<uint32_t>(squadrons.size()));
    return nullptr;
}

Ship* StrikeGroup::leave(SquadronList& squadrons, int32_t, int32_t)
{
    StandIn::record("StrikeGroup::leave", static_cast<uint32_t>(squadrons.size()));
    return nullptr;
}

void StrikeGroup::setStance(int32_t stance) { StandIn::record("StrikeGroup::setStance", static_cast<uint32_t>(stance)); }

bool StrikeGroup::isBatchDocked(Squadron* squadron)
{
    const auto* dock = squadron != nullptr ? static_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
    return dock != nullptr && dock->isDocked();
}

bool StrikeGroup::needsReplenishment(Squadron* squadron, ShipHold*, Ship*)
{
    StandIn::record("StrikeGroup::needsReplenishment", squadron != nullptr ? squadron->m_id : 0);
    return StandIn::answer("StrikeGroup::needsReplenishment", false);
}

bool StrikeGroup::needsRepairs(Squadron* squadron, ShipHold*)
{
    StandIn::record("StrikeGroup::needsRepairs", squadron != nullptr ? squadron->m_id : 0);
    return StandIn::answer("StrikeGroup::needsRepairs", false);
}

bool StrikeGroup::repairBatchShips(Squadron* squadron, ShipHold*, float)
{
    StandIn::record("StrikeGroup::repairBatchShips", squadron != nullptr ? squadron->m_id : 0);
    return StandIn::answer("StrikeGroup::repairBatchShips", false);
}

void StrikeGroup::replenishBatchShips(Squadron* squadron, ShipHold*, float)
{
    StandIn::record("StrikeGroup::replenishBatchShips", squadron != nullptr ? squadron->m_id : 0);
}

bool StrikeGroup::formStrikeGroupBatch(SquadronList& squadrons, const std::string& formationName)
{
    StandIn::record("StrikeGroup::formStrikeGroupBatch", static_cast<uint32_t>(squadrons.size()));
    if (squadrons.size() < 2 || universe == nullptr)
        return false;
    auto* group = new StrikeGroup;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    const int32_t index = manager->getSGFormationByName(formationName);
    group->m_currentFormation = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
    group->m_combatGroups.push_back(StrikeGroupGroup{0, static_cast<int16_t>(squadrons.size()), 0});
    for (uint32_t i = 0; i < squadrons.size(); ++i)
        group->addMember(squadrons[i], -1, 0);
    universe->addStrikeGroup(group);
    return true;
}

StrikeGroup::~StrikeGroup()
{
    if (universe == nullptr)
        return;
    for (const StrikeGroupMember& member : m_members) {
        if (Squadron* squadron = member.squadID != 0 ? universe->findSquadron(member.squadID) : nullptr)
            squadron->unsetStrikeGroupPointer(this);
    }
}

int32_t StrikeGroup::addMember(Squadron* squadron, int16_t follow, uint32_t flags)
{
    StrikeGroupMember member;
    member.follow = follow;
    member.group = m_combatGroups.empty() ? -1 : 0;
    member.m_flags = flags;
    member.squadID = squadron != nullptr ? squadron->m_id : 0;
    member.shipPtr = squadron != nullptr ? squadron->m_ship : nullptr;
    m_members.push_back(member);
    const int32_t index = static_cast<int32_t>(m_members.size() - 1);
    if (squadron != nullptr) {
        squadron->addToStrikeGroup(this);
        squadron->setStrikeGroupMember(&m_members.back(), index);
    }
    return index;
}

StrikeGroupMember* StrikeGroup::getMemberWithIndex(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < m_members.size() ? &m_members[static_cast<size_t>(index)] : nullptr;
}

StrikeGroupGroup* StrikeGroup::getMemberGroup(const StrikeGroupMember* member)
{
    if (member == nullptr || member->group < 0 || static_cast<size_t>(member->group) >= m_combatGroups.size())
        return nullptr;
    return &m_combatGroups[static_cast<size_t>(member->group)];
}

bool StrikeGroup::needsLeaderMigrate(Squadron* squadron, Ship** newLeader)
{
    StandIn::record("StrikeGroup::needsLeaderMigrate", squadron != nullptr ? squadron->m_id : 0);
    if (newLeader != nullptr)
        *newLeader = nullptr;
    return false;
}

void StrikeGroup::removeSquadron(StrikeGroupMember* member)
{
    StandIn::record("StrikeGroup::removeSquadron", member != nullptr ? member->squadID : 0);
    if (member == nullptr)
        return;
    member->squadID = 0;
    member->shipPtr = nullptr;
}

void StrikeGroup::flushLayout() { StandIn::record("StrikeGroup::flushLayout", m_id); }

bool StrikeGroup::isLeader(const Squadron* squadron) const
{
    const StrikeGroupMember* member = squadron != nullptr ? squadron->m_strikeGroupMember : nullptr;
    return squadron != nullptr && squadron->m_strikeGroup == this && member != nullptr && member->follow < 0;
}

bool StrikeGroup::ignoreAttackStyleDistance(const StrikeGroupMember*) const { return false; }

void StrikeGroup::postRestoreMember(StrikeGroup* group, Squadron* squadron, int32_t index)
{
    StandIn::record("StrikeGroup::postRestoreMember", squadron != nullptr ? squadron->m_id : 0);
    if (group == nullptr || squadron == nullptr)
        return;
    if (StrikeGroupMember* member = group->getMemberWithIndex(index))
        squadron->setStrikeGroupMember(member, index);
}

bool StrikeGroup::save(SaveGameData* data, SaveType type) { return data->saveChunks("SG", this, type); }

bool StrikeGroup::restore(SaveGameData* data) { return data->readChunks("SG", this); }
