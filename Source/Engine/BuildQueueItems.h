// How this edition's build queue reads a job type: its build item, the thing id it builds and
// whether the owner's supply has run out for it. The queue's shared code asks only these.
#pragma once

#include <cstdint>

#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"

namespace BuildQueueItems {

inline BuildData* ItemOf(const BuildJobType* type) { return type != nullptr ? type->buildData : nullptr; }

inline uint32_t ThingOf(const BuildJobType* type) { return type->buildData != nullptr ? type->buildData->m_thingId : 0; }

// The supply left for one more ship of the job's item; the largest float for items that use no
// supply.
inline float SupplyLeft(const Player* owner, const BuildJobType* type)
{
    if (!type->useUnitCaps || owner == nullptr || type->buildData == nullptr)
        return 3.4028235e38f;
    return owner->getUnitCapsLeftForShip(type->buildData->m_static);
}

// Whether the job type counts against the owner's supply and none is left.
inline bool CapsUsedUp(const Player* owner, const BuildJobType* type)
{
    return type->useUnitCaps && SupplyLeft(owner, type) <= 0.0f;
}

}  // namespace BuildQueueItems
