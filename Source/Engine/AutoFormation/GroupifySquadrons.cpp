#include "Source/Engine/AutoFormation/GroupifySquadrons.h"

#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"

namespace GroupifySquadrons {

void GenerateGroups(const vector3&, const SquadronList& squadrons, std::vector<std::vector<Squadron*>>& out)
{
    StandIn::record("GroupifySquadrons::GenerateGroups", static_cast<uint32_t>(squadrons.size()));
    if (squadrons.empty())
        return;
    out.emplace_back(squadrons.begin(), squadrons.end());
}

}  // namespace GroupifySquadrons
