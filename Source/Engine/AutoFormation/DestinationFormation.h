// Stations for squadrons sent together to one place, and the commands that take them there.
// Stand-in: every squadron is sent to the destination itself (no stations are laid out yet); the
// group-destination issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector3.h"

class SquadronList;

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

// Gives each squadron of the request its command. Nothing for a null request, a null list or a
// preview (which the stand-in records apart).
// stand-in: qv_formations
void ResolvePositions(DestinationInfo* request);

}  // namespace DestinationFormation
