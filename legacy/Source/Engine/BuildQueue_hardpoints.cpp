// The legacy builder keeps no hardpoints for queued subsystem jobs: its queue offers every
// subsystem its build families allow, and the builder's hardpoint manager finds room for a
// finished one (or builds nothing when none is left).
#include "Source/Engine/BuildQueue.h"

#include <cstdint>
#include <vector>

// Nothing is reserved: the lists stay empty.
// stand-in: qv_ships_prevel
void BuildQueue::reserveHardPoints(std::vector<HardPoint*>& free, std::vector<bool>& reserved) const
{
    free.clear();
    reserved.clear();
}

// With no reservations every subsystem type has room as far as the queue can tell.
// stand-in: qv_ships_prevel
bool BuildQueue::unreservedFits(const std::vector<HardPoint*>&, const std::vector<bool>&, uint32_t) { return true; }
