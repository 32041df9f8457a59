// The legacy driver's scar fixture (mode "scars"): the weapons fixture (DeterminismWeaponsFixture.h),
// whose guns and missiles hit legacy/data's frigates and fighters and the battle-scar reference
// meshes their models carry, played with the view's battle scars running beside it, as the
// program runs them: the scar
// manager and the decal meshes' registry started, the hooks that answer hits installed, the
// "default" scar type of legacy/data (what the fleet's fire leaves) loaded with its textures over
// a recording renderer table, and the manager's chunk in full saves. The lines on standard output
// are the weapons fixture's, so a run with "noBattleScar" on the command line must print the same;
// on standard error the run reports what it scarred ("scar objects: peak N, at the end M"), each
// full save's scar chunk ("full save: scar chunk with N objects") and whether the game's
// deterministic save at that moment holds one ("deterministic save: no scar chunk").
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace ScarFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);
// The same with the fleet's fire leaving trail scars (mode "trailscars"): legacy/data's trail type
// (art/BattleScar/trail.lua with its dot, dash and dash mask) read as the type "default".
std::unique_ptr<DriverProtocol::Run> startTrails(const DriverProtocol::Perturbation& perturbation,
                                                 const DriverProtocol::Load& load);

// The one line of the last refused load (empty when none).
const std::string& loadRefusal();

}  // namespace ScarFixture
