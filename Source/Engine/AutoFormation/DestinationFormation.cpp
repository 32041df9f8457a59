#include "Source/Engine/AutoFormation/DestinationFormation.h"

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"

namespace DestinationFormation {

void ResolvePositions(DestinationInfo* request)
{
    if (request == nullptr || request->squadrons == nullptr)
        return;
    if (request->preview) {
        StandIn::record("DestinationFormation::ResolvePositions preview", static_cast<uint32_t>(request->squadrons->size()));
        return;
    }
    StandIn::record("DestinationFormation::ResolvePositions", static_cast<uint32_t>(request->kind));
    if (request->split)
        StrikeGroup::splitFromParentStrikeGroups(*request->squadrons);
    const vector3 destination = request->destination != nullptr ? *request->destination : vector3::zero;
    const int32_t player = request->player;
    // A copy: a command given may change the request's list.
    const SquadronList squadrons(*request->squadrons);
    for (Squadron* squadron : squadrons) {
        switch (request->kind) {
        case DestinationInfo::Kind_Move:
            squadron->orderMoveCommand(destination, player, request->attackMove, Command::CO_Order);
            break;
        case DestinationInfo::Kind_MoveToEnt:
            squadron->orderMoveToEntCommand(request->target, destination, player, Command::CO_Order);
            break;
        case DestinationInfo::Kind_Hyperspace:
            squadron->orderHyperspaceCommand(destination, vector3(0, 0, 1), vector3(0, 1, 0), player, Command::CO_Order);
            break;
        case DestinationInfo::Kind_Waypoints:
            if (request->destination != nullptr && request->pointCount > 0) {
                const std::vector<vector3> path(request->destination, request->destination + request->pointCount);
                squadron->orderWaypointMoveCommand(player, path, true, 0, request->looped, request->attackMove,
                                                   request->target, Command::CO_Order);
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace DestinationFormation
