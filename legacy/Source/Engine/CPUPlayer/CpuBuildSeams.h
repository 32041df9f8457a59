// What the build manager asks of builders' queues, build items and unit caps, and how its jobs
// leave, where the editions differ. A legacy queue offers job types made from the owner's build
// items and tells its kinds by its jobs' build data; a subsystem is known by its type name alone
// (there are no generic subsystem types); the caps are counted in squadrons per family and ship
// type; jobs leave through the build order's send functions.
#pragma once

#include <cstdint>

#include "Source/Engine/BuildJob.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"

inline bool CpuQueueBuildingSubSystems(const BuildQueue& queue)
{
    for (const BuildJob* job : queue.getJobs()) {
        const BuildJobType* type = job->m_jobTypeOwner;
        if (type != nullptr && type->m_pBuildData != nullptr && type->m_pBuildData->m_TypeToBuild == BuildData::BuildSubSystem)
            return true;
    }
    return false;
}
// What the queue builds for a subsystem of that type name; 0 when it offers none.
inline uint32_t CpuQueueSubSystemThing(const BuildQueue& queue, uint32_t typeStringId)
{
    for (const BuildJobType* type : queue.getJobTypes()) {
        const BuildData* item = type != nullptr ? type->m_pBuildData : nullptr;
        if (item != nullptr && item->m_TypeToBuild == BuildData::BuildSubSystem && item->m_subSystemTypeId == typeStringId)
            return type->typeIdToBuild;
    }
    return 0;
}
inline bool CpuQueueCanBuildSubSystem(const BuildQueue& queue, uint32_t typeStringId)
{
    return CpuQueueSubSystemThing(queue, typeStringId) != 0;
}

inline const BuildData* CpuJobItem(const BuildJobType& type) { return type.m_pBuildData; }
inline uint32_t CpuBuildItemThing(const BuildData& item) { return item.thingId(); }
inline uint32_t CpuBuildItemSubSystemType(const BuildData& item) { return item.m_subSystemTypeId; }

inline uint32_t CpuProductionHardpoints(const Ship& ship)
{
    return ship.getHardPointManager().getNumberOfFamilyHardpoints(SSF_Production);
}

// The unit-caps family of that name; negative when there is none (asked first: a legacy list
// reports an unknown name as fatal, and a script asking is no fault).
inline int32_t CpuUnitCapFamilyIndex(const char* name)
{
    const FamilyList& families = FamilyListMgr::instance()->unitcapsFamily;
    return name != nullptr && families.DoesExist(name) ? families.GetFamilyIndex(name) : -1;
}
// The legacy cap of the player's race for the family, in place of a supply.
inline int32_t CpuUnitCapMax(Universe& world, const Player& player, int32_t family)
{
    return static_cast<int32_t>(world.getUnitCaps().GetFamilyUnitCaps(player.getRace(), family));
}
// A job whose caps are used up: it would never finish.
inline bool CpuJobOutOfUnitCaps(const Player& player, const BuildJobType& type)
{
    return type.m_useUnitCaps && type.m_pBuildData != nullptr &&
           player.getUnitCapsLeftForShip(type.m_UCFamilyIndex, type.m_UCShipTypeIndex) == 0;
}

inline void CpuSendBuild(SimProxy&, uint32_t player, const Ship& builder, uint32_t thing)
{
    sendBuildOrder(builder.getEntID(), player, thing, EntID());
}
inline void CpuSendCancelBuild(SimProxy&, uint32_t player, const Ship& builder, uint32_t jobId)
{
    sendCancelBuildOrder(builder.getEntID(), player, jobId);
}
