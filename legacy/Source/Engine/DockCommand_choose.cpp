// How a legacy dock command chooses: the carrier (the closest by distance band and crowding, a
// guard of the docking ship first, ties to the lower id or, for a harvester, the hold with the
// greater drop-off number), whether a carrier can receive a ship, and the path (queue, distance
// and booking costed, the preferred kind of path first).
#include <cstdint>

#include "Source/Engine/CompareDockTargets.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The ability of accepting docking ships.
constexpr int32_t kAbilityAcceptDocking = 10;
// Band width used when there is no tweak object or its band size is zero.
constexpr uint32_t kDefaultBandSize = 500;

// Null when the carrier, its type or the type's hold data is missing, so callers need a single
// check.
const ShipHoldStatic* ChooserHoldData(const Ship* carrier)
{
    const ShipStatic* type = carrier != nullptr ? carrier->getShipStatic() : nullptr;
    return type != nullptr ? type->getShipHoldStatic() : nullptr;
}

// A missing object or static gives -1, which the path tests then receive as the family.
int32_t ChooserFamilyOf(const Ent* ent)
{
    return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->GetDockFamilyIndex() : -1;
}

uint32_t ChooserBandSize()
{
    const ITweak* tweak = ITweak::i();
    const uint32_t size = tweak != nullptr ? tweak->Docking.dockingDistanceBandSize : kDefaultBandSize;
    // The size is used as a divisor in score(), so a tweak of zero must not get through.
    return size != 0 ? size : kDefaultBandSize;
}

bool ChooserHasResourceCommand(const Ship* ship)
{
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr && squadron->tryToGetCommand(LCOMMAND_Resource) != nullptr;
}

// Counts the dock paths that accept the family; a carrier without hold data gives 0, which score()
// has to handle before dividing.
uint32_t ChooserPathsFor(const Ship* carrier, int32_t family)
{
    uint32_t count = 0;
    if (const ShipHoldStatic* hold = ChooserHoldData(carrier)) {
        for (const DockPathStatic* path : hold->m_staticDockPaths) {
            if (path != nullptr && path->isAppropriatePath(PathType_Dock, family))
                ++count;
        }
    }
    return count;
}

}  // namespace

// A carrier guards the docker when its squadron's guard command holds the docker in its list.
bool CompareDockTargets::guards(const Ship* carrier, const Ship* docker)
{
    const Squadron* squadron = carrier != nullptr ? carrier->getSquadron() : nullptr;
    const Command* command = squadron != nullptr ? squadron->tryToGetCommand(LCOMMAND_Guard) : nullptr;
    // The cast gives null both for no command and for a command of another class, so the one test
    // below covers both.
    const auto* guard = dynamic_cast<const GuardCommand*>(command);
    return guard != nullptr && docker != nullptr && guard->m_entsToGuard.has(docker);
}

// Lower is better: the distance band of the meeting point plus the average crowding per usable
// path. With bands of 500, a meeting point 1700 away is band 3; three nearby squadrons that each
// fit both of two usable paths make a crowding of 6, halved to 3, so the score is 6.
int32_t CompareDockTargets::score(const Ship& carrier) const
{
    const uint32_t bandSize = ChooserBandSize();
    const vector3 meet = DockCommand::predictIntersectionPointWithTarget(m_docker, &carrier);
    const uint32_t band = static_cast<uint32_t>((meet - m_docker->getPosition()).length()) / bandSize;
    const int32_t family = DockCommand::dockingFamilyOf(m_docker);
    const uint32_t paths = ChooserPathsFor(&carrier, family);
    uint32_t crowding = 0;
    if (const ShipHold* hold = carrier.getShipHold()) {
        for (const Squadron* docking : hold->m_squadsInterestedInDocking) {
            const Ship* first = docking != nullptr ? docking->getFirstShip() : nullptr;
            // An empty squadron takes no room, and the docker must not count its own squadron as
            // competition when it leads it.
            if (first == nullptr || first == m_docker)
                continue;
            // One band is taken off, so squadrons up to one band farther out than the docker still
            // count: against band 3, a squadron in band 4 gives 3 and counts, one in band 5 gives
            // 4 and is skipped. The subtraction is signed because band 0 gives -1, which would
            // wrap to a huge number if unsigned.
            const int64_t away =
                static_cast<int64_t>(static_cast<uint32_t>((docking->getPositionDtrm() - meet).length()) / bandSize) - 1;
            if (away > static_cast<int64_t>(band))
                continue;
            const int32_t theirs = ChooserFamilyOf(first);
            if (const ShipHoldStatic* data = ChooserHoldData(&carrier)) {
                for (const DockPathStatic* path : data->m_staticDockPaths) {
                    // Only a path both families can use is contested, so a squadron adds one for
                    // each such path and nothing when it needs different ones.
                    if (path != nullptr && path->isAppropriatePath(PathType_Dock, family) &&
                        path->isAppropriatePath(PathType_Dock, theirs))
                        ++crowding;
                }
            }
        }
    }
    // Without a usable path the crowding is 0 as well, and the score is just the band. The product
    // is truncated: one squadron sharing one of two paths gives 0.5, which adds nothing.
    const float share = paths != 0 ? 1.0f / static_cast<float>(paths) : 0.0f;
    return static_cast<int32_t>(static_cast<float>(crowding) * share) + static_cast<int32_t>(band);
}

// True when a is the better carrier. Both arguments must be ships, since they are cast without a
// check.
bool CompareDockTargets::Compare(const Ent& a, const Ent& b) const
{
    const auto& carrierA = static_cast<const Ship&>(a);
    const auto& carrierB = static_cast<const Ship&>(b);
    const bool guardA = guards(&carrierA, m_docker);
    const bool guardB = guards(&carrierB, m_docker);
    const Squadron* squadB = carrierB.getSquadron();
    const bool bGuardsAnyone = squadB != nullptr && squadB->tryToGetCommand(LCOMMAND_Guard) != nullptr;
    // If b's squadron has no guard command, guardB is false, so this test and the next together
    // put a guard of the docker ahead of a carrier that is not one. Two guards, or two that are
    // not, go on to the score.
    if (bGuardsAnyone && guardA != guardB)
        return guardA;
    if (!bGuardsAnyone && guardA)
        return true;
    const int32_t scoreA = score(carrierA);
    const int32_t scoreB = score(carrierB);
    if (scoreA != scoreB)
        return scoreA < scoreB;
    // Equal rates give false whichever way round the two are passed, so the search keeps the
    // carrier it met first; the id is not consulted here.
    if (m_resource) {
        const ShipHoldStatic* holdA = ChooserHoldData(&carrierA);
        const ShipHoldStatic* holdB = ChooserHoldData(&carrierB);
        const float rateA = holdA != nullptr ? holdA->m_dropOffRate : 0.0f;
        const float rateB = holdB != nullptr ? holdB->m_dropOffRate : 0.0f;
        return rateA > rateB;
    }
    return carrierA.getEntID().getID() < carrierB.getEntID().getID();
}

// The first object the ship carries, by its latch manager's records (in the order they came).
const Ent* DockCommand::firstLatchedObject(const Ship* ship)
{
    const LatchManager* latches = ship != nullptr ? ship->getLatchManager() : nullptr;
    if (latches == nullptr)
        return nullptr;
    // The list is a local copy, but the pointer returned is an element's value and does not depend
    // on the list staying alive.
    const std::vector<EntWithMesh*> carried = latches->getLatchedObjects();
    return carried.empty() ? nullptr : carried.front();
}

// The carried object's family wins when its index is at least the ship's own: ship 2 carrying 4
// docks as 4, ship 2 carrying 1 docks as 2.
int32_t DockCommand::dockingFamilyOf(const Ship* ship)
{
    const int32_t own = ChooserFamilyOf(ship);
    const Ent* first = firstLatchedObject(ship);
    const int32_t carried = ChooserFamilyOf(first);
    return first != nullptr && carried >= own ? carried : own;
}

// Sorts the paths fitting the docker into latch and plain ones, then tests the option against the
// two flags. A hold with one of each passes DQO_Any, DQO_HasPlain and DQO_HasLatch but fails both
// "only" options.
bool DockCommand::canReceiveShip(const Ship* carrier, const Ent* docker, int32_t option)
{
    const ShipHoldStatic* hold = ChooserHoldData(carrier);
    if (carrier == nullptr || carrier->getShipHold() == nullptr || hold == nullptr)
        return false;
    // The docker may be a carried object that is not a ship, and then the race rule is skipped.
    // The carrier's type needs no check here, as hold data was already found through it.
    if (docker != nullptr && docker->getEntType() == EntType::Ship) {
        const ShipStatic* type = static_cast<const Ship*>(docker)->getShipStatic();
        if (type != nullptr && type->dontDockWithOtherRaceShips && !carrier->getShipStatic()->CanDockWith(type))
            return false;
    }
    const int32_t family = ChooserFamilyOf(docker);
    bool latch = false;
    bool plain = false;
    for (const DockPathStatic* path : hold->m_staticDockPaths) {
        if (path == nullptr || !path->isAppropriatePath(PathType_Dock, family))
            continue;
        (path->m_latch ? latch : plain) = true;
    }
    switch (option) {
    case DQO_Any: return latch || plain;
    case DQO_HasPlain: return plain;
    case DQO_OnlyPlain: return plain && !latch;
    case DQO_OnlyLatch: return latch && !plain;
    case DQO_HasLatch: return latch;
    default: return false;
    }
}

// Scans the awake ships once and keeps the best so far; null when no carrier qualifies.
Ship* DockCommand::getClosestShipToDockWith(Ship* ship, int32_t option)
{
    if (ship == nullptr || universe == nullptr)
        return nullptr;
    const Ent* latched = firstLatchedObject(ship);
    // Same rule as dockingFamilyOf(), but it keeps the object itself, because canReceiveShip()
    // also looks at its type.
    const Ent* reference = latched != nullptr && ChooserFamilyOf(latched) >= ChooserFamilyOf(ship) ? latched : ship;
    const bool resource = ChooserHasResourceCommand(ship);
    const Player* ours = ship->getPlayerOwner();
    const CompareDockTargets better(ship, resource);
    Ship* best = nullptr;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        Ship* candidate = Squadron::asShip(ent);
        if (candidate == nullptr || candidate == ship || candidate->isDead() || candidate->getPlayerOwner() == nullptr)
            continue;
        // A harvester passes over carriers with no drop-off rate, however close they are.
        if (resource && candidate->getResourceDropOffRate() <= 0.0f)
            continue;
        const Player* theirs = candidate->getPlayerOwner();
        // A ship without an owner finds no carrier; otherwise the carrier must belong to the same
        // player or an ally.
        if (ours == nullptr ||
            (theirs != ours && !ours->isAlliedWith(theirs)))
            continue;
        if (!candidate->isCurrentlyAble(kAbilityAcceptDocking) || !canReceiveShip(candidate, reference, option))
            continue;
        if (best == nullptr || better.Compare(*candidate, *best))
            best = candidate;
    }
    return best;
}

// The last two arguments are ignored.
Ship* DockCommand::getClosestShipToDockWith(Ship* ship, int32_t option, bool, int32_t)
{
    return getClosestShipToDockWith(ship, option);
}

// Carrier and ship must not be null. With multipliers of 1000 for the queue and 500 for a booking,
// two queued squadrons, a distance of 800 and a booked path cost 2000 + 800 + 500 = 3300.
float DockCommand::pathCost(const Ship* carrier, uint32_t index, const Ship* ship)
{
    const ShipHoldStatic* hold = ChooserHoldData(carrier);
    const DockPathStatic* info = hold != nullptr ? hold->getDockPath(index) : nullptr;
    const DockPath* path = carrier->getShipHold() != nullptr ? carrier->getShipHold()->getDockLaunchPath(index) : nullptr;
    if (info == nullptr || path == nullptr || info->getPointCount() == 0)
        return 0.0f;
    const ShipStatic* type = carrier->getShipStatic();
    // Path points are kept in the carrier's axes, so the first is turned and then moved into the
    // world before measuring.
    const vector3 start = info->getPoint(0)->m_position * carrier->getCoordSys() + carrier->getPosition();
    const float queued = static_cast<float>(path->getDockQueue().squadronsInQueue());
    return queued * type->dockQueueSelectionQueueMultiplier + (ship->getPosition() - start).length() +
           (path->isReserved() ? 1.0f : 0.0f) * type->dockQueueSelectionOccupiedMultiplier;
}

// Hold data and path are dereferenced unchecked; stepChoosePath() has tested both before it calls.
bool DockCommand::preferPath(const Ship* carrier, uint32_t index, int32_t family) const
{
    const ShipHoldStatic* hold = ChooserHoldData(carrier);
    return prefersPath(m_dockLatchOverride, *hold->getDockPath(index), *hold, family);
}

// Returns true only once a path is stored and the command has moved on to kJoinQueue. A carrier
// with no paths marks the command failed; one whose paths do not fit the family leaves m_failed
// alone.
bool DockCommand::stepChoosePath()
{
    Ship* ship = carrier();
    Ship* docker = firstShip();
    const ShipHoldStatic* hold = ChooserHoldData(ship);
    if (ship == nullptr || docker == nullptr)
        return false;
    if (hold == nullptr || hold->getDockPathCount() == 0) {
        // Nothing to wait for: the squadron falls back to its other command.
        dbFatalfAux("Ship (%s) trying to dock with ship (%s) that has no docking paths",
                    docker->getShipStatic()->getName().c_str(), ship->getShipStatic()->getName().c_str());
        m_failed = true;
        return false;
    }
    const int32_t family = dockingFamilyOf(docker);
    int32_t best = -1;
    float bestCost = 0.0f;
    bool bestPreferred = false;
    for (uint32_t j = 0; j < hold->getDockPathCount(); ++j) {
        const DockPathStatic* info = hold->getDockPath(j);
        if (info == nullptr || !info->isAppropriatePath(PathType_Dock, family))
            continue;
        const float cost = pathCost(ship, j, docker);
        const bool preferred = preferPath(ship, j, family);
        // The first argument says whether a path has been picked yet, as the starting bestCost of
        // 0 is no real cost.
        if (beatsBestPath(best >= 0, cost, bestCost, preferred, bestPreferred)) {
            best = static_cast<int32_t>(j);
            bestCost = cost;
            bestPreferred = preferred;
        }
    }
    if (best < 0) {
        if (Formation* formation = getSquadron()->getFormations().empty() ? nullptr : getSquadron()->getFormations().front())
            formation->stop();
        return false;
    }
    m_dockPathID = best;
    advance(kJoinQueue);
    return true;
}
