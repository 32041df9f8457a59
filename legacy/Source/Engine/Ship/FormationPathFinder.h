// Route planning for legacy formations as far as their flight reaches it: the route from the
// formation's place to its target. The search round obstacles comes with the legacy formation
// commands; until then the route is the straight line. Game thread only.
#pragma once

#include <list>

#include "Source/Mathlib/vector3.h"

class Formation;

// stand-in: qv_formations_prevel
class FormationPathFinder {
public:
    // The route from start to end (start first, end last) for a formation of that size whose
    // ships fly round families from `family` on.
    static void findPath(float radius, float height, int family, const vector3& start, const vector3& end,
                         std::list<vector3>& route, Formation* formation);
};
