// Clusters of squadrons around a point, for the orders that spread their squadrons over groups
// (attack, guard, repair). Stand-in: one cluster holding every squadron, in list order; the
// group-destination issue completes it in place.
#pragma once

#include <vector>

class Squadron;
class SquadronList;
class vector3;

namespace GroupifySquadrons {

// Appends one list of squadrons per cluster to `out`.
// stand-in: qv_formations
void GenerateGroups(const vector3& target, const SquadronList& squadrons, std::vector<std::vector<Squadron*>>& out);

}  // namespace GroupifySquadrons
