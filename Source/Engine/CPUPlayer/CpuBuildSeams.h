// What the build manager asks of builders' queues, build items and unit caps, and how its jobs
// leave, where the editions differ: here the queues know their kinds and generic subsystem types,
// the caps are the supply, and jobs leave as build orders through the simulation proxy.
#pragma once

#include <cstdint>
#include <memory>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"

inline bool CpuQueueBuildingSubSystems(const BuildQueue& queue) { return queue.isBuilding(BuildQueue::SubSystems); }
inline bool CpuQueueCanBuildSubSystem(const BuildQueue& queue, uint32_t genericType)
{
    return queue.canBuildSubSystem(genericType);
}
// What the queue builds for a subsystem of that generic type; 0 when it offers none.
inline uint32_t CpuQueueSubSystemThing(const BuildQueue& queue, uint32_t genericType)
{
    const BuildJobType* item = queue.getBuildableItemByGenericSubSystemTypeId(genericType);
    return item != nullptr && item->buildData != nullptr ? item->buildData->m_thingId : 0;
}

inline const BuildData* CpuJobItem(const BuildJobType& type) { return type.buildData; }
inline uint32_t CpuBuildItemThing(const BuildData& item) { return item.m_thingId; }
inline uint32_t CpuBuildItemSubSystemType(const BuildData& item) { return item.m_genericSubSystemType; }

inline uint32_t CpuProductionHardpoints(const Ship& ship) { return ship.getNumberOfFamilyHardpoints(SSF_Production); }

// The unit-caps family of that name; negative when there is none.
inline int32_t CpuUnitCapFamilyIndex(const char* name)
{
    return FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps).GetFamilyIndex(name, false, false);
}
inline int32_t CpuUnitCapMax(Universe& world, const Player& player, int32_t family)
{
    return static_cast<int32_t>(world.getUnitCaps().GetPlayerSupply(&player, family));
}
// A job whose caps are used up: it would never finish.
inline bool CpuJobOutOfUnitCaps(const Player& player, const BuildJobType& type)
{
    return type.useUnitCaps && type.buildData != nullptr && player.getUnitCapsLeftForShip(type.buildData->m_static) <= 0.0f;
}

inline void CpuSendBuild(SimProxy& proxy, uint32_t player, const Ship& builder, uint32_t thing)
{
    proxy.SendOrder(std::make_unique<BuildOrder>(player, builder.getEntID(), thing, true, EntID(), 1));
}
inline void CpuSendCancelBuild(SimProxy& proxy, uint32_t player, const Ship& builder, uint32_t jobId)
{
    proxy.SendOrder(std::make_unique<BuildOrder>(player, builder.getEntID(), jobId, false, EntID(), 1));
}
