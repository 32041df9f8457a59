// The owner checks and the grouping both editions' orders execute through (OrderExecution.h).
#include "Source/Engine/OrderExecution.h"

#include "Source/Engine/AutoFormation/GroupifySquadrons.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace OrderExecution {

// The bound is tested while the index is unsigned, so a huge number is refused and cannot turn
// negative in the cast.
Player* actingPlayer(uint32_t player)
{
    return universe != nullptr && player < universe->getPlayerCount() ? universe->getPlayer(static_cast<int32_t>(player))
                                                                      : nullptr;
}

// An object without a mesh, or whose mesh has no owner, belongs to nobody: the answer is false for
// each player number, and so it is for null.
bool ownedBy(const Ent* ent, uint32_t player)
{
    // The mesh is only read; not every object tree offers the lookup on a const object.
    const EntWithMesh* mesh = ent != nullptr ? const_cast<Ent*>(ent)->getEntMeshPtr() : nullptr;
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    // The sign test comes first because a negative index would turn into a large unsigned number
    // in the comparison.
    return owner != nullptr && owner->m_playerIndex >= 0 && static_cast<uint32_t>(owner->m_playerIndex) == player;
}

bool ownedBy(const Squadron* squadron, uint32_t player)
{
    const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
    return owner != nullptr && owner->m_playerIndex >= 0 && static_cast<uint32_t>(owner->m_playerIndex) == player;
}

Ship* ownedShip(const EntID& ship, uint32_t player)
{
    Ent* ent = ship.getAliveEntPtr();
    // The type test must precede the static_cast below. A dead or unresolved reference, another
    // kind of object and another player's ship give the same null, so callers need a single check.
    if (ent == nullptr || ent->getEntType() != EntType::Ship || !ownedBy(ent, player))
        return nullptr;
    return static_cast<Ship*>(ent);
}

BuildQueue* ownedBuildQueue(const EntID& ship, uint32_t player)
{
    const Ship* builder = ownedShip(ship, player);
    return builder != nullptr ? builder->getBuildQueue() : nullptr;
}

ShipHold* ownedShipHold(const EntID& ship, uint32_t player)
{
    const Ship* carrier = ownedShip(ship, player);
    return carrier != nullptr ? carrier->getShipHold() : nullptr;
}

uint32_t getAveragePositionDtrm(const std::vector<Squadron*>& squadrons, vector3& out)
{
    // Floating-point addition depends on order; starting from zero and following the list gives
    // each peer the same rounding for the same list.
    vector3 sum = vector3::zero;
    for (const Squadron* squadron : squadrons)
        sum += squadron->getPositionDtrm();
    const auto count = static_cast<uint32_t>(squadrons.size());
    // As the squadron list's mean: the sum times the reciprocal of the count.
    out = count != 0 ? sum * (1.0f / static_cast<float>(count)) : vector3::zero;
    return count;
}

std::vector<GroupedSquadron> group(const SquadronList& squadrons)
{
    std::vector<GroupedSquadron> grouped;
    if (squadrons.empty())
        return grouped;
    vector3 centre;
    // This is the list's own mean over all squadrons and seeds the clustering; the function above
    // then gives the mean of a single cluster.
    squadrons.getAveragePositionDtrm(centre);
    std::vector<std::vector<Squadron*>> clusters;
    GroupifySquadrons::GenerateGroups(centre, squadrons, clusters);
    for (const std::vector<Squadron*>& cluster : clusters) {
        if (cluster.empty())
            continue;
        // Offsets are relative to the cluster and not to the whole list: two squadrons at x 10 and
        // 14 have their centre at 12 and get offsets -2 and 2, wherever the other clusters are.
        vector3 clusterCentre;
        getAveragePositionDtrm(cluster, clusterCentre);
        for (Squadron* squadron : cluster)
            grouped.push_back({squadron, squadron->getPositionDtrm() - clusterCentre});
    }
    return grouped;
}

}  // namespace OrderExecution
