// Clusters of squadrons around a point, for the orders that spread their squadrons over groups
// (attack, guard, repair). Each squadron with a lead ship is a sphere (a "blob") at its formation's
// position, 2.5 formation widths across; blobs are taken nearest the target first, and a blob
// that overlaps a nearer one joins that one's cluster with its whole cluster, so overlapping
// spheres chain into one cluster. A pure function of the simulation state.
#pragma once

#include <vector>

#include "Source/Mathlib/vector3.h"

class Squadron;
class SquadronList;

namespace GroupifySquadrons {

struct Blob {
    Squadron* squadron = nullptr;
    vector3 position;
    float radius = 0.0f;
    // Distance from the target to the sphere's surface.
    float nearDistance = 0.0f;
    // The index of its cluster.
    size_t group = 0;
};

// Appends one list of squadrons per cluster to `out`, in the order of the clusters' nearest
// members; clusters emptied by a merge give empty lists, which callers skip. Squadrons without a
// lead ship are left out.
void GenerateGroups(const vector3& target, const SquadronList& squadrons, std::vector<std::vector<Squadron*>>& out);
// The sphere of one squadron: its (first) formation's position and 2.5 formation widths; false for
// a squadron without a lead ship or formation, which is left out. Each edition reaches its
// squadrons' formations its own way.
bool SquadGetFunc(const Squadron& squadron, vector3& position, float& radius);
// The same over blobs whose position and radius are given (their distances and clusters are
// filled): the clusters as indices into `blobs`.
void GenerateGroups(const vector3& target, std::vector<Blob>& blobs, std::vector<std::vector<size_t>>& out);

}  // namespace GroupifySquadrons
