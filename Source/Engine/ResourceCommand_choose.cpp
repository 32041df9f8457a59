// How a harvester chooses: the closest resource for its lead ship (among the ones the order named,
// or over the map), what counts as empty, the comparison of two resources, and which new orders
// replace a harvest.
// Both editions compile this file against their own resources and tuning.
#include "Source/Engine/ResourceCommand.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Directions.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/ResourceCommand_tuning.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/fastmath.h"

namespace {

Ship* ShipOrNull(Ent* ent) { return ent != nullptr ? ent->getShipPtr() : nullptr; }

}  // namespace

const ITweak::ResourceTweaks& ResourceCommandTuning()
{
    // Built once, on the first call. ITweak is looked up again each time, so a reference kept from
    // before the table existed would go on showing these defaults.
    static const ITweak::ResourceTweaks defaults = {2000u,   0.5f,  0.2f,   3000.0f, 6000.0f, 100.0f * 100.0f,
                                                   50.0f * 50.0f, 200.0f, 500.0f, 1.0f / 100.0f, 800.0f,
                                                   20.0f,   45.0f};
    return ITweak::i() != nullptr ? ITweak::i()->Resource : defaults;
}

bool ResourceCommand::canBeInterrupted(CommandType, Command* newCommand)
{
    auto* other = dynamic_cast<ResourceCommand*>(newCommand);
    if (other == nullptr)
        return true;
    const std::vector<EntID>& named = other->m_resourceTargetList;
    // With target A, an order naming A and C is absorbed and the list becomes A, C; an order
    // naming only C replaces this command. An order that names nothing is absorbed too and empties
    // the list, so the next choice is made over the map.
    const bool namesTarget = std::find(named.begin(), named.end(), m_resourceTarget) != named.end();
    if (!named.empty() && !namesTarget)
        return true;
    m_resourceTargetList = named;
    m_firstTime = other->m_firstTime;
    m_speechTimer = -ResourceCommandTuning().speechWaitTime;
    return false;
}

Resource* ResourceCommand::getClosestResource(bool firstTime)
{
    Ship* ship = leadShip();
    if (ship == nullptr)
        return nullptr;
    Ship* dockShip = ShipOrNull(DockCommand::getClosestShipToDockWith(ship, 0, false, -1));
    // Exhausted, vanished and unlatchable resources leave the list for good. The front() and the
    // casts below rely on this: whatever remains resolves to an existing object of a resource
    // kind.
    m_resourceTargetList.erase(std::remove_if(m_resourceTargetList.begin(), m_resourceTargetList.end(),
                                              [](const EntID& id) {
                                                  const Ent* ent = id.getEntPtr();
                                                  return resourceEmpty(ent) || resourceUnlatchable(ent);
                                              }),
                               m_resourceTargetList.end());
    // The first choice may lie anywhere; later ones must be within MaxDistancetoNewRU of the ship.
    if (m_resourceTargetList.empty())
        return getBestTarget(!firstTime, ship, dockShip);
    // The first resource still on the list wins without any comparison, so the order's own
    // sequence decides where the ship starts.
    if (firstTime)
        return static_cast<Resource*>(m_resourceTargetList.front().getEntPtr());
    Selection list(1u << SF_Unwatched);
    for (const EntID& id : m_resourceTargetList)
        list.push_back_no_find(id.getEntPtr());
    return static_cast<Resource*>(list.minElement(CompareResources(ship, dockShip)));
}

void ResourceCommand::getAndSetClosestResource(bool firstTime)
{
    // The old interest goes first: score() counts interested ships, so a ship still registered
    // would make its own previous resource look more crowded. If nothing is found, the command is
    // left without a target.
    resetTarget();
    Resource* resource = getClosestResource(firstTime);
    if (resource == nullptr)
        return;
    // The interest raises this resource's score for harvesters that choose later, which spreads
    // them out.
    if (Ship* ship = leadShip())
        resource->registerInterest(ship);
    m_resourceTarget = resource->getEntID();
    m_resourcingSalvage = resource->isHaulingResource();
}

void ResourceCommand::resetTarget()
{
    auto* target = dynamic_cast<Resource*>(m_resourceTarget.getEntPtr());
    Ship* ship = leadShip();
    if (target != nullptr && ship != nullptr)
        target->unRegisterInterest(ship);
    m_resourceTarget = EntID();
}

Ent* ResourceCommand::getBestTarget(Squadron* squadron)
{
    Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (ship == nullptr)
        return nullptr;
    Ship* dockShip = ShipOrNull(DockCommand::getClosestShipToDockWith(ship, 0, false, -1));
    return getBestTarget(false, ship, dockShip);
}

Resource* ResourceCommand::getBestTarget(bool limitDistance, Ship* ship, Ship* dockShip)
{
    if (ship == nullptr)
        return nullptr;
    Selection candidates(1u << SF_Unwatched);
    for (EntType kind : kResourceGatherOrder)
        findInterestingResources(candidates, kind, limitDistance, ship, ship->getPosition(),
                                 ResourceCommandTuning().MaxDistancetoNewRU);
    return static_cast<Resource*>(candidates.minElement(CompareResources(ship, dockShip)));
}

// What counts as empty -------------------------------------------------------------------------

bool ResourceCommand::resourceEmpty(const Ent* ent)
{
    if (ent == nullptr || !isResourceKind(ent->getEntType()))
        return true;
    return static_cast<const Resource*>(ent)->isEmpty();
}

bool ResourceCommand::resourceUnlatchable(const Ent* ent)
{
    if (ent == nullptr || !isResourceKind(ent->getEntType()))
        return true;
    return static_cast<const Resource*>(ent)->getTotalNumberOfResourcingSpaces() == 0;
}

// CompareResources -----------------------------------------------------------------------------

int32_t CompareResources::score(const Resource& resource) const
{
    // Lower is better. With similarDistance 2000, a resource 4500 away falls in band 2; one
    // interested ship and three spaces make it 2 + 1 + 1 - 3 = 1. Negative sums become 0, so near
    // resources with room to spare tie here and are left to the later tests in Compare.
    const float distance = m_ship != nullptr ? (resource.getPosition() - m_ship->getPosition()).length() : 0.0f;
    const uint32_t similar = ResourceCommandTuning().similarDistance;
    const int64_t band = similar != 0 ? static_cast<int64_t>(static_cast<uint32_t>(distance) / similar) : 0;
    const auto& interested = const_cast<Resource&>(resource).getShipsInterestedInMe();
    const int64_t value =
        band + static_cast<int64_t>(interested.count()) + 1 - resource.getTotalNumberOfResourcingSpaces();
    return value < 0 ? 0 : static_cast<int32_t>(value);
}

int32_t CompareResources::directionBand(const Resource& resource) const
{
    // Both ships must exist; Compare returns earlier without them. The angle lies between the way
    // from ship to dock and the way from dock to resource: with the ship at x = 0 and the dock at
    // x = 10, a resource at x = 15 gives cosine 1 and band 0, while more than a right angle gives
    // at least 1.
    const vector3 d = directionOrForward(m_dockShip->getPosition() - m_ship->getPosition());
    const vector3 u = directionOrForward(resource.getPosition() - m_dockShip->getPosition());
    float cosine = dot(u, d);
    // Rounding can push the dot product of two unit vectors just past 1, outside the arc cosine's
    // domain.
    cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
    const auto band = static_cast<int32_t>(std::floor(fmACos(cosine) / (3.14159265f * 0.5f)));
    return band > 2 ? 2 : band;
}

bool CompareResources::Compare(const Ent& candidate, const Ent& best) const
{
    // Answers whether the candidate beats the best so far. The first test that tells the two apart
    // decides, so the order of the tests is their priority.
    const auto& a = static_cast<const Resource&>(candidate);
    const auto& b = static_cast<const Resource&>(best);
    // A salvage hauler stays on salvage, a miner on rocks, once past its first choice.
    const Squadron* squadron = m_ship != nullptr ? m_ship->getSquadron() : nullptr;
    const auto* command =
        squadron != nullptr ? dynamic_cast<const ResourceCommand*>(squadron->tryToGetCommand(COMMAND_Resource)) : nullptr;
    if (command != nullptr && !command->m_firstTime) {
        const bool aMatches = a.isHaulingResource() == command->m_resourcingSalvage;
        const bool bMatches = b.isHaulingResource() == command->m_resourcingSalvage;
        if (aMatches != bMatches)
            return aMatches;
    }
    // Salvage every space of which is taken loses.
    if (a.isHaulingResource() && a.getNumberOfFreeResourcingSpaces() <= 0)
        return false;
    if (b.isHaulingResource() && b.getNumberOfFreeResourcingSpaces() <= 0)
        return true;
    const int32_t scoreA = score(a);
    const int32_t scoreB = score(b);
    if (scoreA != scoreB)
        return scoreA < scoreB;
    // One that can fill the hold beats one that cannot.
    if (m_ship != nullptr) {
        // Capacity 300 with 100 aboard leaves room for 200, so at equal scores a resource holding
        // 250 beats one holding 150, even if it is farther away.
        const QV2_Fixed<10> room = QV2_Fixed<10>(m_ship->getResourceCapacity()) - m_ship->getResources();
        const bool aEnough = a.getResourceValue() >= room;
        const bool bEnough = b.getResourceValue() >= room;
        if (aEnough != bEnough)
            return aEnough;
    }
    // The direction test needs both ships; without them the id gives a fixed order that does not
    // depend on how the candidates were gathered.
    if (m_dockShip == nullptr || m_ship == nullptr)
        return a.getID() < b.getID();
    const int32_t bandA = directionBand(a);
    const int32_t bandB = directionBand(b);
    if (bandA != bandB)
        return bandA < bandB;
    return (a.getPosition() - m_ship->getPosition()).lengthSquared() <
           (b.getPosition() - m_ship->getPosition()).lengthSquared();
}

