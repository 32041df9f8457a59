// The legacy refinery state machine's own part: a squadron of several refinery ships offers each
// ship's collector slots, a jump must leave half its cost again in the bank, the refineries of a
// blob share the ring round its collectors in the order of their speed, and a refinery already at
// rest is not halted again.

#include <vector>

#include "Source/Engine/CPUPlayer/CpuDecisions.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuMachineOrders.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/CpuSquadronFormation.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

using CpuMachines::ActiveKind;
using CpuMachines::One;
using CpuMachines::PlayerOf;

// The capacity comes from the ships the squadron has when the machine is made. The resource
// manager must already exist, since its cpResourcersPerPath is read without a null test.
RefinerySM::RefinerySM(Squadron& squadron, CpuCommon* common, bool mobile)
    : CpuController(common, squadron.m_id), m_mobile(mobile)
{
    uint32_t flagged = 0, plain = 0;
    CollectorPaths(squadron, common, flagged, plain);
    m_capacity = CpuDecisions::CollectorSlots(flagged, plain, static_cast<uint32_t>(squadron.getShips().size()),
                                              common->resourceManager->cpResourcersPerPath);
}

// The bank must hold strictly more than one and a half times the cost: a jump costing 400 is
// refused at 600 and allowed at 601. With no simProxy the bank counts as 0, so even a free jump is
// refused.
bool RefinerySM::CanHyperspace(Squadron& squadron, const vector3& to) const
{
    if (!squadron.canExecuteOrder(OrderType::Hyperspace))
        return false;
    Selection ships;
    for (Ship* ship : squadron.getShips())
        ships.push_back(ship);
    const float cost = 1.5f * HyperspaceManager::costOfHyperspacingShips(ships, squadron.getPositionDtrm(), to);
    return cost < static_cast<float>(m_common->simProxy != nullptr ? m_common->simProxy->GetRU() : 0u);
}

// Leaves m_target alone, so the caller sets that itself. The point starts at the blob's centre
// because the search may return without writing it, and the refinery then still has somewhere to
// go.
void RefinerySM::SendRefineryToBlob(Squadron& squadron, ResourceBlob& blob)
{
    vector3 point = blob.m_centre;
    FindBestDropOffPosition(blob, point, false);
    sendMoveOrder(One(squadron), point, CpuHelper::FormationPos(squadron), PlayerOf(m_common), false, true);
    m_dropOffPoint = point;
    m_state = Moving;
}

// One think: danger first, then the state. A flight that ends or a target that is gone falls
// through to the search for a blob at the bottom, in the same think.
bool RefinerySM::Update()
{
    Squadron* squadron = GetSquadronPtr();
    if (squadron == nullptr || squadron->isAsleep() || !m_mobile)
        return true;
    CpuResourceManager& manager = *m_common->resourceManager;
    const uint32_t player = PlayerOf(m_common);
    // Ends the think when it returns true, so no drop-off order given below can replace the
    // flight.
    if (FleeIfInDanger(*squadron))
        return true;
    if (m_state == Fleeing) {
        // The flight lasts while the squadron is both in danger and still busy; the end of either
        // one frees it.
        if (InDanger(*squadron) && !SquadIdle(*squadron))
            return true;
        Reset();
    } else if (m_state == Moving || m_state == AtDropOff) {
        ResourceBlob* blob = manager.Blob(m_target);
        if (blob == nullptr) {
            Reset();
        } else {
            // A blob holding 99 is given up, one holding 100 is kept as long as it lists a
            // resource.
            if (blob->RUs() < 100 || blob->m_resources.empty()) {
                // The refinery's place and claim are withdrawn before the search, so the old blob
                // no longer counts it when the blobs are compared.
                blob->RemoveRefinery(squadron);
                blob->removeControllerInterestInResID(m_squadronId);
                const uint32_t old = m_target;
                m_target = ResourceBlob::kNone;
                const uint32_t chosen = manager.FindBestBlobForRefinery(old, *squadron);
                blob = manager.Blob(chosen);
                if (blob == nullptr) {
                    m_state = Idle;
                    return true;
                }
                m_target = chosen;
            }
            // True after a switch to a blob that does not list it yet, and also when the lists
            // were emptied meanwhile. The new order ends the think, so arrival is not tested
            // against a command just sent.
            if (!blob->m_refineries.has(squadron)) {
                blob->m_refineries.push_back_no_find(squadron);
                m_lastRefineryCount = blob->m_refineryCountSnapshot;
                SendRefineryToBlob(*squadron, *blob);
                return true;
            }
            if (m_state == Moving) {
                // Arrival is an idle squadron or one within 100 units, compared as squares: 60 and
                // 70 off on two axes gives 8500 and counts, 80 and 80 gives 12800 and does not.
                const CommandType kind = ActiveKind(*squadron);
                if (kind == COMMAND_Idle ||
                    CpuHelper::DistSq(CpuHelper::FormationPos(*squadron), m_dropOffPoint) < 10000.0f)
                    m_state = AtDropOff;
            }
            // Starting from the present point means a search that finds nothing leaves a distance
            // of 0, and no order is sent.
            vector3 point = m_dropOffPoint;
            FindBestDropOffPosition(*blob, point, true);
            // The point must shift by more than 100 units before the refinery is ordered again, so
            // small changes round the collectors do not restart its move at each think.
            if (CpuHelper::DistSq(point, m_dropOffPoint) > 10000.0f) {
                sendMoveOrder(One(*squadron), point, CpuHelper::FormationPos(*squadron), player, false, true);
                m_state = Moving;
                m_dropOffPoint = point;
            }
            return true;
        }
    } else if (m_state != Idle) {
        return true;
    }
    // Idle: the blob that most needs a drop-off point; with none, stand still unless at rest already.
    const uint32_t chosen = manager.FindBestBlobForRefinery(ResourceBlob::kNone, *squadron);
    if (ResourceBlob* blob = manager.Blob(chosen)) {
        m_target = chosen;
        if (!blob->m_refineries.has(squadron))
            blob->m_refineries.push_back_no_find(squadron);
        SendRefineryToBlob(*squadron, *blob);
    } else if (CpuDecisions::HaltIdleRefinery(static_cast<int32_t>(ActiveKind(*squadron)))) {
        sendHaltOrder(One(*squadron), player, true);
    }
    return true;
}

// Writes out in its last line alone; every earlier return keeps the caller's value. It also
// changes the blob, adding this squadron to the refineries, sorting them and recording a claim.
void RefinerySM::FindBestDropOffPosition(ResourceBlob& blob, vector3& out, bool)
{
    if (blob.m_resources.empty())
        return;
    Squadron* self = universe != nullptr ? universe->findSquadron(m_squadronId) : nullptr;
    if (self != nullptr && !blob.m_refineries.has(self))
        blob.m_refineries.push_back_no_find(self);
    // Works on a copy, because the blob's own list is cleared and refilled below.
    std::vector<Squadron*> list(blob.m_refineries.begin(), blob.m_refineries.end());
    if (list.size() >= 2) {
        std::vector<float> speeds;
        for (const Squadron* squadron : list)
            speeds.push_back(CpuMachines::FirstShipSpeed(squadron, -1.0f));
        std::vector<Squadron*> sorted;
        for (size_t i : CpuDecisions::RefineryOrder(speeds))
            sorted.push_back(list[i]);
        list.swap(sorted);
        // The sorted order goes back into the blob, so the next refinery to ask starts from the
        // same list.
        blob.m_refineries.clear();
        for (Squadron* squadron : list)
            blob.m_refineries.push_back_no_find(squadron);
    }
    uint32_t index = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->m_id == m_squadronId)
            index = static_cast<uint32_t>(i);
    }
    vector3 centre;
    float radius = 0.0f;
    // The list can be empty when this squadron is not found and the blob has no refineries;
    // list[0] is read just below.
    if (list.empty() || !blob.getCentreAndRadiusOfCollectors(centre, radius))
        return;
    // Directions are all taken from the first refinery's position, and the index sets this one's
    // share: the second of three passes 1 and 3.
    const vector3 d = CpuDecisions::DropOffDirection(centre, CpuHelper::FormationPos(*list[0]), index,
                                                     static_cast<uint32_t>(list.size()));
    // Looks from a point beyond the collectors: with a radius of 300 it lies at centre + d * 600,
    // which favours a resource on this refinery's side.
    Resource* resource = blob.getClosestBusyResourceTo(centre + d * (2.0f * radius), m_squadronId);
    if (resource == nullptr)
        return;
    m_claimedResource = resource->getEntID().getID();
    blob.addControllerInterestInResID(m_squadronId, m_claimedResource);
    CpuDecisions::DropOffClearance clearance;
    clearance.resourceRadius = resource->GetAOESphere().Radius;
    // Without a collector these fields keep their defaults. A collector flying no formation counts
    // as having no extent, and 2 and 20 stand in when the tweaks are not loaded.
    if (const Ship* largest = blob.getLargestCollector()) {
        const Squadron* collector = largest->getSquadron();
        clearance.hasCollector = true;
        clearance.collectorExtentX = collector != nullptr && CpuFirstFormation(*collector) != nullptr
                                         ? CpuFirstFormation(*collector)->getFormationExtents().x
                                         : 0.0f;
        clearance.pathfindRadiusMultiplier =
            ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusMultiplier : 2.0f;
        clearance.pathfindRadiusAddition =
            ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusAddition : 20.0f;
    }
    // The lead ship's radius stands for the whole squadron, however many refinery ships it has.
    if (self != nullptr && self->getLeadShip() != nullptr) {
        clearance.hasShips = true;
        clearance.refineryRadius = self->getLeadShip()->GetAOESphere().Radius;
    }
    out = CpuDecisions::DropOffPoint(resource->getPosition(), d, clearance);
}
