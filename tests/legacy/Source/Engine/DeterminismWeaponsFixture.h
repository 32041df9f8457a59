// The legacy driver's weapons fixture (mode "weapons"): two fleets of legacy/data's frigates, their
// mounts and weapon types made in code (a fixed gun with its slave barrel, a gimbled beam, turrets
// firing sphere bursts and bursts of bullets, a missile launcher and a mine layer), each ship firing
// at an enemy set through its weapon target with the enemy fleet as its secondaries, a defense
// field around a flagship and two fighters ramming on a kamikaze attack. A "W" line per weapon of
// each frigate and an "F" line of the shots and missiles in flight per period; it saves and goes on
// from a saved game, its periods after a load those of the run that was not saved.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace LegacyDefinitionKit {
class ShipDefinitions;
}

namespace WeaponsFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

// The fixture's battle at another size, for the benchmark: `perSide` frigates a side in rows of
// ten, no fighters' ram beyond the fixture's, no lines.
class Battle {
public:
    explicit Battle(int perSide);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;
    bool started() const;
    // The period's orders, then the period.
    void play(int tick);

private:
    std::unique_ptr<DriverProtocol::Run> m_run;
};

// Writes the fixture's weapon definitions into `definitions` (read as the ships mount them), makes
// its fire and missile types and fits the frigate type with its mounts; false when the frigate
// type is not loaded. The benchmark's battle uses them too.
bool makeTypes(LegacyDefinitionKit::ShipDefinitions& definitions);

}  // namespace WeaponsFixture
