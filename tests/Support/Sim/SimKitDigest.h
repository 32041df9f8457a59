// The kit's digest of the universe's state, which the determinism checks compare tick by tick.
#pragma once

#include <cstdint>

#include "Source/Engine/Universe.h"

namespace SimKit {

// A test-only hash of the universe's state: the awake and sleeping lists in order (id, type,
// deterministic and script flags, health, the bits of position, velocity, orientation and angular
// velocity), the squadron and strike-group maps, the frame count, the total time and the states of
// the deterministic random streams 0 to 11.
uint64_t digest(Universe& u);

}  // namespace SimKit
