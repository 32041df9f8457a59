// How this edition's build queue reads a job type: its build item, the type id it builds and
// whether the owner's unit caps are used up for it. The queue's shared code asks only these.
#pragma once

#include <cstdint>

#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"

namespace BuildQueueItems {

inline BuildData* ItemOf(const BuildJobType* type) { return type != nullptr ? type->m_pBuildData : nullptr; }

inline uint32_t ThingOf(const BuildJobType* type) { return type->typeIdToBuild; }

// Whether the job type counts against the owner's unit caps and none is left for its family and
// ship type (a builder without an owner has none).
inline bool CapsUsedUp(const Player* owner, const BuildJobType* type)
{
    if (!type->m_useUnitCaps)
        return false;
    return owner == nullptr || owner->getUnitCapsLeftForShip(type->m_UCFamilyIndex, type->m_UCShipTypeIndex) == 0;
}

}  // namespace BuildQueueItems
