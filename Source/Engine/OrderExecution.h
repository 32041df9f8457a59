// What executing orders share: the owner checks and the common steps of the squadron orders.
//
// Owner checks: an order acts on behalf of the player its header names, and a peer may send any
// order in its player's name; so execution only touches squadrons, build queues and holds that
// player owns. Every peer checks alike (the owners are simulation state), so a refused order is
// refused everywhere and the peers stay in step.
//
// Common steps: split (the squadrons leave their strike groups), alone (a squadron flies outside
// its group's formation), grouping (offsets of the squadrons from the centres of their clusters)
// and the destination request handed to the group-destination resolver.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

class BuildQueue;
class Ent;
class Player;
class Ship;
class ShipHold;
class Squadron;

namespace OrderExecution {

// The acting player's player object, null for an index with no player.
Player* actingPlayer(uint32_t player);
// Whether the player owns the object (a ship, a subsystem or another object with an owner).
bool ownedBy(const Ent* ent, uint32_t player);
bool ownedBy(const Squadron* squadron, uint32_t player);
// The listed squadrons the player owns, in list order (a transient list).
SquadronList ownedSquadrons(const SquadronList& squadrons, uint32_t player);
// The living ship the reference names when the player owns it, else null.
Ship* ownedShip(const EntID& ship, uint32_t player);
// A build count from the wire is bounded, so that a hostile peer cannot hold every peer in one
// loop; the sender predicts no more than this either, so that its predicted job ids stay in step
// with the jobs the order adds.
constexpr int32_t kMaxJobsPerOrder = 256;
// That ship's build queue / hold, null when it has none (or is not the player's).
BuildQueue* ownedBuildQueue(const EntID& ship, uint32_t player);
ShipHold* ownedShipHold(const EntID& ship, uint32_t player);

// Split: with `split` set, the squadrons leave their parent strike groups.
void split(const SquadronList& squadrons, bool split);
// Alone: a squadron of a strike group acts outside its group's formation.
void alone(Squadron* squadron);
// The mean of the squadrons' deterministic positions, summed from zero in list order in single
// precision; the number of squadrons. Callers pass non-empty groups.
uint32_t getAveragePositionDtrm(const std::vector<Squadron*>& squadrons, vector3& out);

// One squadron of a grouped order and its offset from the centre of its cluster.
struct GroupedSquadron {
    Squadron* squadron;
    vector3 offset;
};
// Grouping: the squadrons clustered around their mean position, each with its deterministic
// position minus its cluster's mean, cluster by cluster.
std::vector<GroupedSquadron> group(const SquadronList& squadrons);

// The destination request of the move, move-to-object, hyperspace and temporary-waypoint orders.
struct Destination {
    uint32_t player = 0;
    EntID target;
    int32_t kind = 0;  // 0 move, 1 move to an object, 2 hyperspace, 3 waypoints
    bool split = false;
    bool attackMove = false;
    bool looped = false;
    const vector3* origin = nullptr;
    const vector3* points = nullptr;
    uint32_t pointCount = 1;
    // The interface's preview of the request: the resolver returns at once.
    bool preview = false;
};
void requestDestination(SquadronList& squadrons, const Destination& destination);

}  // namespace OrderExecution
