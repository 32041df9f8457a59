// The subsystems' part of the legacy ship fixture (DeterminismShipFixture.cpp calls it): what
// happens to the frigates' subsystems on the fixture's periods, and their lines in each period's dump.
#pragma once

#include <cstdio>

namespace FixtureSubSystems {

// Before the period's ticks: on period 60 the first subsystem of every ship with hardpoints is
// emptied (a damageable one goes inactive and comes back a second later), on period 90 the
// second is struck beyond its health (a destroyable one blows up, its ship takes the collateral
// damage, its hardpoint removes it), on period 120 each ship fits a new subsystem of its first
// hardpoint's default type on a free hardpoint (it deploys).
void play(int tick);

// "S tick ship hardpoint state health" per hardpoint of every ship with hardpoints, in the
// universe's list order ("-" for a free hardpoint).
void dump(std::FILE* out, int tick);

}  // namespace FixtureSubSystems
