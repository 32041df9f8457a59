// The build and research items the production orders act on, and views of a build queue and of
// research lists that the order suites compare.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

namespace ProductionTestKit {

inline uint32_t thing(const char* name) { return Qv2Identify::GetEntStaticId(name); }
inline uint32_t study(const char* name) { return Qv2Identify::GetResearchId(name); }

// The index of a build family of that name, added when missing.
inline int32_t buildFamily(const char* name)
{
    FamilyList& families = FamilyListMgr::instance()->buildFamily;
    if (!families.DoesExist(name, false))
        families.AddFamily(name);
    return families.GetFamilyIndex(name, false, true);
}

// Lets the player build the ship or subsystem type of that name (its record filed already) on
// builders of the family.
inline void buildItem(Player* player, const char* name, int32_t kind, int32_t family)
{
    auto* item = new BuildData;
    item->m_TypeToBuild = kind;
    item->m_ThingToBuild = name;
    item->m_Name = name;
    item->m_thingId = thing(name);
    item->m_static = staticGet(kind == BuildData::BuildSubSystem ? EntType::SubSystem : EntType::Ship, name, false);
    item->m_buildFamilyIndex = family;
    if (const auto* subSystem = dynamic_cast<const SubSystemStatic*>(item->m_static))
        item->m_genericSubSystemType = subSystem->typeStringId;
    item->m_pPlayer = player;
    player->m_BuildManager.AddBuildItem(item);
}

// A study the player may research at once, costly enough that no test completes it.
inline void costlyStudy(Player* player, const char* name)
{
    auto* item = new ResearchData;
    item->m_Name = name;
    item->m_researchId = static_cast<int32_t>(study(name));
    item->m_nCost = 100000;
    item->m_nTime = 10000;
    item->m_pPlayer = player;
    item->SetDependencies("", "", "");
    player->m_ResearchManager.AddResearchItem(item);
}

// The queued jobs' ids and the interface's jobs' ids, front first.
inline std::vector<uint32_t> jobIds(const BuildQueue* queue)
{
    std::vector<uint32_t> ids;
    for (const BuildJob* job : queue->getJobs())
        ids.push_back(job->m_id);
    return ids;
}

inline std::vector<uint32_t> uiJobIds(const BuildQueue* queue)
{
    std::vector<uint32_t> ids;
    for (const UIBuildJob* job : queue->getUIJobs())
        ids.push_back(job->m_id);
    return ids;
}

// Research items' names joined by spaces.
inline std::string names(const std::list<ResearchData*>& items)
{
    std::string joined;
    for (const ResearchData* item : items)
        joined += (joined.empty() ? "" : " ") + item->m_Name;
    return joined;
}

}  // namespace ProductionTestKit
