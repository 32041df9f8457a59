// The legacy driver's economy fixture (mode "economy"), driven by the squadrons' harvest orders:
// harvesters sent to asteroid fields mine, fly to a drop-off ship, dock, unload and go back; two
// sent to a rock with one place, where the second waits and moves on to the free rock the order
// also named; a loaded harvester near the depot and far from its rock docks early; a hauler picks
// up a piece of salvage and tows it home, credited once it has docked; a harvester far from the
// others empties its last rock while it goes to unload; dying ships spawn salvage. A "U" line per
// player, an "R" line per resource, an "H" line per harvester and an "E" line per harvest event.
// Further scenarios join through Scenario (one line each in the fixture's Scenarios()). It saves
// and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace EconomyFixture {

// A scenario of its own that the fixture hosts beside its harvesters.
class Scenario {
public:
    virtual ~Scenario() = default;
    // Its types, written by the definition kit every run (a loaded game finds them again by
    // name); false: the fixture refuses to start.
    virtual bool types(LegacyDefinitionKit::ShipDefinitions& definitions) = 0;
    // Its squadrons and objects in a new game (not called when a save is loaded); false, with
    // the reason, refuses.
    virtual bool world(std::string& refusal) = 0;
    // Before the world's period on every tick.
    virtual void play(SimKit::World& world, int tick) = 0;
    // Its own lines after the fixture's.
    virtual void dump(std::FILE* out, SimKit::World& world, int tick) = 0;
    // Once the world is made or loaded, before the fixture lets go of its data folder: what the
    // scenario still reads from its own folders (and then lets go of them too).
    virtual void ready() {}
};

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace EconomyFixture
