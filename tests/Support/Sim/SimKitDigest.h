// The kit's digest of the universe's state, which the determinism checks compare tick by tick.
#pragma once

#include <cstdint>

#include "Source/Engine/Universe.h"

class Command;

namespace SimKit {

// A test-only hash of the universe's state: the awake and sleeping lists in order (id, type,
// deterministic and script flags, health, the bits of position, velocity, orientation and angular
// velocity; the live state of each gun of a ship or subsystem that has guns; the owner and target
// of weapon fire and the launcher, gun and target of missiles), the squadron and strike-group maps, the frame count, the total time and the states of
// the deterministic random streams 0 to 11.
uint64_t digest(Universe& u);
// The state a command is in (its state number where it has one, 0 otherwise), which the digest
// and the squadron fixture's lines carry.
int32_t commandStateOf(const Command* command);

}  // namespace SimKit
