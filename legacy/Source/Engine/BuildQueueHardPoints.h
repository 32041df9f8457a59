// Where this edition's build queue finds its builder's free hardpoints: those of the ship's
// hardpoint manager that hold no subsystem, in hardpoint order. The queue's reservations ask only
// this.
#pragma once

#include <vector>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"

namespace BuildQueueHardPoints {

// Appends the builder's free hardpoints to `out`, in hardpoint order.
inline void FreeOf(const Ship& builder, std::vector<HardPoint*>& out)
{
    for (HardPoint* hardPoint : builder.getHardPointManager().getHardPoints()) {
        if (hardPoint->isFree())
            out.push_back(hardPoint);
    }
}

}  // namespace BuildQueueHardPoints
