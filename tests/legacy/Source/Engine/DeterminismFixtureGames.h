// What the legacy driver's squadron-level fixtures share: the game services they run on, the
// formation patterns their ship types fly read ahead, and their squadrons placed in a row.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "Source/Engine/GameEventSys.h"
#include "Source/Mathlib/vector3.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

class Squadron;

namespace FixtureGames {

// The tuning, the families, the ids and the event bus, each started only when the one before it
// did; stopped after the world and what its objects read (the factory, the static data), in
// reverse.
class Services {
public:
    bool start();
    // `log` leaves the bus first (null: none was registered).
    void stop(std::unique_ptr<SimKit::World>& world, GameEventSys::Listener* log);

private:
    bool m_tuning = false, m_families = false, m_ids = false, m_events = false;
};

// The patterns the types' tactics name, read now (a formation loads its pattern when it first asks).
void loadPatterns(std::initializer_list<const char*> types);

// The ships 40 apart along x from the first, each moving at `velocity`; the formations at their
// lead ships.
void place(Squadron& squadron, const vector3& first, const vector3& velocity);

}  // namespace FixtureGames
