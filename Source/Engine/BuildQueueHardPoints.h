// Where this edition's build queue finds its builder's free hardpoints: the ship's own list of
// them, in hardpoint order. The queue's reservations ask only this.
#pragma once

#include <vector>

#include "Source/Engine/Ship.h"

class HardPoint;

namespace BuildQueueHardPoints {

// Appends the builder's free hardpoints to `out`, in hardpoint order.
inline void FreeOf(const Ship& builder, std::vector<HardPoint*>& out) { builder.getFreeHardpoints(out); }

}  // namespace BuildQueueHardPoints
