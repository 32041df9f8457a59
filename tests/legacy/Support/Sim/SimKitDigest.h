// The legacy kit's digest of the universe's state, which the determinism checks compare tick by
// tick, and the lines that name what differs.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Source/Engine/Universe.h"

namespace SimKit {

// A test-only hash of the legacy universe's state: the awake then the sleeping objects in list
// order (id, type, deterministic and script flags, health, the bits of position, velocity,
// orientation and spin; a mesh object's time of death), every squadron by id (its live members,
// its active command's kind, a jump's state and progress), the players' resource units (raw, the
// neutral player's last), the jumps in transit, the pending
// deaths and zombies, the frame count, the total time and the deterministic random
// streams 0 to 11 with the last checksum.
uint64_t digest(Universe& u);

// Every awake, then every sleeping object's fields, one line each: "O tick id field hex...".
void dumpObjects(std::FILE* out, Universe& u, int tick);
// "Q tick squadron id members": every squadron by id.
void printSquadrons(std::FILE* out, Universe& u, int tick);

}  // namespace SimKit
