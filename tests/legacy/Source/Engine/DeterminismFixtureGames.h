// What the legacy driver's squadron-level fixtures share: the game services they run on, the
// formation patterns their ship types fly read ahead, and their squadrons placed in a row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "Source/Engine/GameEventSys.h"
#include "Source/Mathlib/vector3.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

class Squadron;

namespace FixtureGames {

// The kit's services, stopped after the world and what its objects read (the factory, the static
// data); `log` leaves the bus first (null: none was registered).
class Services : public DeterminismFixtureKit::Services {
public:
    void stop(std::unique_ptr<SimKit::World>& world, GameEventSys::Listener* log);
};

// The program's data under "data" for a fixture's start (with the listing perturbation's shuffled
// listing in front when its seed is set), taken down once the start has read what it needs.
class FixtureData {
public:
    explicit FixtureData(uint32_t listingSeed);
    ~FixtureData() { drop(); }
    FixtureData(const FixtureData&) = delete;
    FixtureData& operator=(const FixtureData&) = delete;
    bool aliased() const { return m_aliased; }
    void drop();

private:
    uint32_t m_listingSeed;
    bool m_aliased = false;
    bool m_dropped = false;
};

// The patterns the types' tactics name, read now (a formation loads its pattern when it first asks).
void loadPatterns(std::initializer_list<const char*> types);

// The ships 40 apart along x from the first, each moving at `velocity`; the formations at their
// lead ships.
void place(Squadron& squadron, const vector3& first, const vector3& velocity);

}  // namespace FixtureGames
