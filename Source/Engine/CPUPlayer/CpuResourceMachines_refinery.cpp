// The refinery state machine's edition-specific part: its collector slots, when it may jump, how it
// moves between blobs and where round the collectors it stops.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuMachineOrders.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/CpuSquadronFormation.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/savestream.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

using CpuMachines::ActiveKind;
using CpuMachines::One;
using CpuMachines::PlayerOf;

namespace {

// Sort key for the refineries round a blob: FindBestDropOffPosition gives slower squadrons the
// lower slots.
float TopSpeed(const Squadron* squadron) { return CpuMachines::FirstShipSpeed(squadron, 0.0f); }

// Turns a horizontal direction about the vertical axis by whole degrees.
vector3 RotateY(const vector3& d, int32_t degrees)
{
    // The incoming height is ignored and the result is scaled back to length one, so callers can
    // multiply it by a distance. For example (0, 0, 1) turned by 90 degrees gives (1, 0, 0). A
    // vector with no horizontal part comes back as zero.
    const float a = static_cast<float>(degrees) * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    vector3 r(d.x * c + d.z * s, 0.0f, -d.x * s + d.z * c);
    const float length = r.length();
    return length > 0.0f ? vector3(r.x / length, r.y / length, r.z / length) : r;
}

float AvoidanceMultiplier() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusMultiplier : 2.0f; }
float AvoidanceAddition() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusAddition : 20.0f; }

}  // namespace

RefinerySM::RefinerySM(Squadron& squadron, CpuCommon* common, bool mobile)
    : CpuController(common, squadron.m_id), m_mobile(mobile)
{
    // Flagged paths count alone when there are some; plain ones matter only when there are none.
    // The product is cut to a whole number, so 3 paths at 1.5 collectors each give a capacity of
    // 4. The resource manager must already be set in common.
    uint32_t flagged = 0, plain = 0;
    CollectorPaths(squadron, common, flagged, plain);
    const uint32_t n = flagged != 0 ? flagged : plain;
    m_capacity = static_cast<uint32_t>(static_cast<float>(n) * common->resourceManager->cpResourcersPerPath);
}

bool RefinerySM::CanHyperspace(Squadron& squadron, const vector3& to) const
{
    const Ship* ship = squadron.getLeadShip();
    if (ship == nullptr || !squadron.canExecuteOrder(static_cast<OrderType>(24)))
        return false;
    // The jump must leave a margin of half its price: with 1000 RU a jump costing 600 passes
    // (900), one costing 700 does not (1050). Without a sim proxy the budget counts as 0.
    const float cost = 1.5f * ship->getHyperspaceCost((to - squadron.getPositionDtrm()).length());
    return cost < static_cast<float>(m_common->simProxy != nullptr ? m_common->simProxy->GetRU() : 0u);
}

void RefinerySM::SendRefineryToBlob(Squadron& squadron, ResourceBlob& blob)
{
    // Passing false forces a fresh point and claim. The point is kept in m_dropOffPoint because
    // Update measures both arrival and later drift against it. Callers set m_target themselves.
    vector3 point;
    FindBestDropOffPosition(blob, point, false);
    sendMoveOrder(One(squadron), point, CpuHelper::FormationPos(squadron), PlayerOf(m_common), false, true);
    m_dropOffPoint = point;
    m_state = Moving;
}

bool RefinerySM::Update()
{
    Squadron* squadron = GetSquadronPtr();
    if (squadron == nullptr || squadron->m_sleeping || !m_mobile)
        return true;
    CpuResourceManager& manager = *m_common->resourceManager;
    const uint32_t player = PlayerOf(m_common);
    bool reset = false;
    // The flight order reaches the squadron only when the frame runs: a squadron parked idle still
    // looks idle now, and the reset below would send it straight back.
    if (FleeIfInDanger(*squadron))
        return true;
    if (m_state == Fleeing) {
        // Flight goes on while there is danger and the squadron still has something to do.
        // Otherwise the machine resets and picks a new blob in this same update.
        if (InDanger(*squadron) && !SquadIdle(*squadron))
            return true;
        Reset();
        reset = true;
    } else if (m_state == Moving || m_state == AtDropOff) {
        ResourceBlob* blob = manager.Blob(m_target);
        // The floor of 100 RU matches the one in FindBestBlobForRefinery, so a blob given up here
        // for being nearly empty is not chosen again below.
        if (blob == nullptr || blob->RUs() < 100 || blob->m_gatherers.empty()) {
            Reset();
            reset = true;
        } else if (m_lastRefineryCount != blob->m_refineryCountSnapshot) {
            // Slots are spread by the number of refineries, so a changed count moves the angles
            // and calls for a new point. The old claim is withdrawn first, since choosing the
            // point files a new one.
            m_lastRefineryCount = blob->m_refineryCountSnapshot;
            blob->removeControllerInterestInResID(m_squadronId);
            SendRefineryToBlob(*squadron, *blob);
        } else {
            // The machine takes itself off the blob before asking, because need is collectors
            // minus the capacity of machines targeting the blob. With 6 collectors and an own
            // capacity of 6, leaving m_target set would give a need of 0 and drive the refinery
            // away; cleared, the need is 6 and it can stay.
            blob->RemoveRefinery(squadron);
            const uint32_t old = m_target;
            m_target = ResourceBlob::kNone;
            const uint32_t chosen = manager.FindBestBlobForRefinery(old, *squadron);
            ResourceBlob* next = manager.Blob(chosen);
            if (next == nullptr) {
                // The old target is cleared already; its claim goes with it.
                blob->removeControllerInterestInResID(m_squadronId);
                m_state = Idle;
                reset = true;
            } else {
                m_target = chosen;
                // Puts the squadron back in the list it was just taken from, or adds it to the new
                // blob's, without listing it twice.
                if (!next->m_refineries.has(squadron))
                    next->m_refineries.push_back_no_find(squadron);
                if (chosen != old) {
                    m_lastRefineryCount = next->m_refineryCountSnapshot;
                    blob->removeControllerInterestInResID(m_squadronId);
                    SendRefineryToBlob(*squadron, *next);
                }
            }
        }
        if (!reset) {
            ResourceBlob* target = manager.Blob(m_target);
            // Arrival means the squadron has run out of orders or is within 100 units of the point
            // (10000 is the square).
            if (m_state == Moving &&
                (ActiveKind(*squadron) == COMMAND_Idle ||
                 CpuHelper::DistSq(CpuHelper::FormationPos(*squadron), m_dropOffPoint) < 10000.0f))
                m_state = AtDropOff;
            if (m_state != Idle && target != nullptr) {
                vector3 point;
                // While the claimed resource is still the one selected, this returns the stored
                // point, so the distance is 0 and no order goes out. Only a point more than 100
                // units away sends the refinery off again, which keeps small shifts from causing
                // an order every update.
                FindBestDropOffPosition(*target, point, true);
                if (CpuHelper::DistSq(point, m_dropOffPoint) > 10000.0f) {
                    sendMoveOrder(One(*squadron), point, CpuHelper::FormationPos(*squadron), player, false, true);
                    m_state = Moving;
                    m_dropOffPoint = point;
                }
            }
            if (m_state != Idle)
                return true;
        }
    } else if (m_state != Idle) {
        return true;
    }
    // Idle: the blob that most needs a drop-off point, else stand still.
    const uint32_t chosen = manager.FindBestBlobForRefinery(ResourceBlob::kNone, *squadron);
    if (ResourceBlob* blob = manager.Blob(chosen)) {
        m_target = chosen;
        SendRefineryToBlob(*squadron, *blob);
    } else {
        const CommandType kind = ActiveKind(*squadron);
        // Launches and parades are left to finish, and a squadron already idle is not halted over
        // and over.
        if (kind != COMMAND_Idle && kind != COMMAND_Launch && kind != COMMAND_Parade && kind != COMMAND_RallyParade)
            sendHaltOrder(One(*squadron), player, true);
    }
    return true;
}

void RefinerySM::FindBestDropOffPosition(ResourceBlob& blob, vector3& out, bool keep)
{
    // The blob's centre is the answer on the early exits: no gatherers, no collector circle or no
    // busy resource.
    out = blob.m_centre;
    if (blob.m_gatherers.empty())
        return;
    std::vector<Squadron*> list(blob.m_refineries.begin(), blob.m_refineries.end());
    if (list.size() >= 2) {
        // Squadrons with a lead ship come first, then the slower before the faster. The order is
        // written back to the blob, and the position in it decides each refinery's angle.
        VRK::StdLib::Sort::sort(list.begin(), list.end(), [](const Squadron* a, const Squadron* b) {
            const bool ha = a->getLeadShip() != nullptr, hb = b->getLeadShip() != nullptr;
            if (ha != hb)
                return ha;
            return TopSpeed(a) < TopSpeed(b);
        });
        blob.m_refineries.clear();
        for (Squadron* squadron : list)
            blob.m_refineries.push_back_no_find(squadron);
    }
    Squadron* self = universe != nullptr ? universe->findSquadron(m_squadronId) : nullptr;
    size_t k = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->m_id == m_squadronId) {
            k = i;
            break;
        }
    }
    // A squadron not yet listed is appended, and k already equals the index it lands on.
    if (k == list.size() && self != nullptr) {
        list.push_back(self);
        blob.m_refineries.push_back_no_find(self);
    }
    const size_t n = list.size();
    vector3 c;
    float r = 0.0f;
    if (n == 0 || !blob.getCentreAndRadiusOfCollectors(c, r))
        return;
    // Angles are measured from the side where the first refinery already stands, so slot 0 need
    // not go round the collectors. If it stands exactly on their centre, the z axis serves
    // instead.
    const vector3 first = CpuHelper::FormationPos(*list[0]);
    vector3 reference(first.x - c.x, 0.0f, first.z - c.z);
    const float length = reference.length();
    reference = length > 0.0f ? vector3(reference.x / length, 0.0f, reference.z / length) : vector3(0.0f, 0.0f, 1.0f);
    // Three refineries stand at 0, 120 and 240 degrees. The division is whole, so seven use steps
    // of 51 and the last gap is 54. The check on n above keeps it from dividing by zero.
    const vector3 d = RotateY(reference, static_cast<int32_t>(k) * (360 / static_cast<int32_t>(n)));
    Resource* resource = blob.getClosestBusyResourceTo(c + d * (2.0f * r), m_squadronId);
    if (resource == nullptr)
        return;
    if (keep && m_target != ResourceBlob::kNone && m_common->resourceManager->Blob(m_target) == &blob &&
        resource->getEntID().getID() == m_claimedResource) {
        out = m_dropOffPoint;
        return;
    }
    m_claimedResource = resource->getEntID().getID();
    blob.addControllerInterestInResID(m_squadronId, m_claimedResource);
    // Example with the fallback tweaks: a resource of extent 200 gives 500, a collector formation
    // 50 wide adds 50 * 2 + 20 = 120, and a refinery of extent 150 brings the distance to 770.
    float clearance = resource->getOrientedBox().Extents.length() + 300.0f;
    if (const Ship* largest = blob.getLargestCollector()) {
        const Squadron* collector = largest->getSquadron();
        const float x = collector != nullptr && CpuFirstFormation(*collector) != nullptr
                            ? CpuFirstFormation(*collector)->getFormationExtents().x
                            : 0.0f;
        clearance += x * AvoidanceMultiplier() + AvoidanceAddition();
    }
    if (self != nullptr && self->getLeadShip() != nullptr)
        clearance += self->getLeadShip()->getOrientedBox().Extents.length();
    // The direction is horizontal, so the drop-off point lies at the resource's own height.
    out = resource->getPosition() + d * clearance;
}
