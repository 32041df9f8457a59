// Stations for squadrons sent together to one place (a group move, a jump, the way out of
// hyperspace). The squadrons are bucketed by their ships' auto-formation family (higher priorities
// first, further back), each bucket cut into walls of at most 3 rows of at most 5 squadrons, the
// walls stacked along the heading; within a row the squadrons keep their left-to-right order
// across the heading. A pure function of the simulation state, so every peer computes the same
// stations. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/AutoFormation/DestinationFormationWalls.h"
#include "Source/Mathlib/vector3.h"

class Squadron;
class SquadronList;

namespace DestinationFormation {

// One squadron and its station.
struct SquadronPosition {
    Squadron* squadron = nullptr;
    vector3 position;
};

// Fills `positions` (cleared first) with one station per squadron that has a first ship, wall by
// wall and within a wall row by row from the bottom and from the left; `up` and `heading` make the
// frame the walls stand in.
void Generate(const SquadronList& squadrons, const vector3& destination, const vector3& heading, const vector3& up,
              std::vector<SquadronPosition>& positions, Spacing spacing);

}  // namespace DestinationFormation
