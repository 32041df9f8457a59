// Stations for squadrons sent together to one place, and the commands that take them there.
//
// Each lone squadron and each strike group (through its centre squadron) gets a station near the
// destination, laid out as a tidy block facing the direction of travel: stations are bucketed by
// their ships' auto-formation family (higher priorities further back), cut into walls of at most 3
// rows of at most 5, the walls spaced one behind the other along the heading, and within a row the
// squadrons keep their left-to-right order across the heading. A pure function of the simulation
// state, so every peer computes the same stations. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/AutoFormation/DestinationFormationWalls.h"
#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector3.h"

class Squadron;
class SquadronList;
class StrikeGroup;

namespace DestinationFormation {

// A request, as the orders fill it.
struct DestinationInfo {
    enum Kind : int32_t { Kind_Move = 0, Kind_MoveToEnt = 1, Kind_Hyperspace = 2, Kind_Waypoints = 3 };

    // The player of every command given.
    uint8_t player = 0;
    // The object of a move-to-object request.
    EntID target;
    bool attackMove = false;
    // Kind 3: the path wraps around at its end.
    bool looped = false;
    int32_t kind = Kind_Move;
    SquadronList* squadrons = nullptr;
    // The squadrons leave their strike groups first.
    bool split = false;
    // An interface-only request: nothing happens.
    bool preview = false;
    bool explicitHeading = false;
    vector3 heading;
    // Where the move starts (null: from where the squadrons are).
    const vector3* origin = nullptr;
    // The destination, the first waypoint of kind 3, or for kind 1 an offset from the target (null:
    // the zero vector), and the number of points it starts.
    const vector3* destination = nullptr;
    uint32_t pointCount = 1;
};

// One squadron or strike group to be placed.
struct StationInfo {
    // The strike group (null for a lone squadron) and the squadron: the lone one, or the group's
    // centre squadron.
    StrikeGroup* strikeGroup = nullptr;
    Squadron* squadron = nullptr;
    // The lead ship type's auto-formation family (-1: none).
    int32_t family = -1;
    // Its deterministic position, and its extents relative to it.
    vector3 position;
    vector3 extentsMin;
    vector3 extentsMax;
    // The result.
    vector3 station;
    bool flag = false;
};

// Gives each squadron of the request its command at its station. Nothing for a null request, a
// null list or a preview; squadrons without a lead ship or extents (and strike groups whose centre
// squadron is missing, shipless or without extents) get no command.
void ResolvePositions(DestinationInfo* request);
// Fills the station of every entry: a block round `destination` facing `heading`.
void Generate(std::vector<StationInfo>& stations, const vector3& destination, const vector3& heading, const vector3& up,
              Spacing spacing);
}  // namespace DestinationFormation
