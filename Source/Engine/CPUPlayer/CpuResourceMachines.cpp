// The collector and refinery state machines of the resource manager.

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

// True if the squadron holds a command of at least one of the given kinds, not necessarily the
// active one.
bool HasCommand(const Squadron& squadron, std::initializer_list<CommandType> kinds)
{
    for (CommandType kind : kinds) {
        if (squadron.tryToGetCommand(kind) != nullptr)
            return true;
    }
    return false;
}

}  // namespace

// Adds the squadrons up into one value that CounterAdvantage can weigh against another side's. An
// empty list gives a default CounterValue.
CounterValue CpuSquadronsValue(const std::vector<Squadron*>& squadrons)
{
    CounterValue value;
    for (const Squadron* squadron : squadrons)
        CalcSquadronValue(*squadron, value);
    return value;
}

// CpuController ----------------------------------------------------------------------------------

void CpuController::save(SaveStream* stream) const { stream->Write(m_squadronId); }

// Looks the squadron up by id at each call instead of keeping a pointer, so a squadron that has
// gone shows up as null. A squadron whose lead ship is missing or dead, or that now belongs to
// another player, is refused too.
Squadron* CpuController::GetSquadronPtr() const
{
    Squadron* squadron = universe != nullptr && m_squadronId != 0 ? universe->findSquadron(m_squadronId) : nullptr;
    if (squadron == nullptr)
        return nullptr;
    const Ship* ship = squadron->getLeadShip();
    if (ship == nullptr || ship->isDead() || m_common == nullptr || squadron->getPlayerOwner() != m_common->player)
        return nullptr;
    return squadron;
}

// CollectorSM ------------------------------------------------------------------------------------

CollectorSM::CollectorSM(Squadron& squadron, CpuCommon* common) : CpuController(common, squadron.m_id)
{
    // A squadron that already harvests is halted first, then sent where this player wants it.
    if (squadron.tryToGetCommand(COMMAND_Resource) != nullptr)
        m_state = Collecting;
}

CollectorSM::CollectorSM(CpuCommon* common, SaveStream* stream, bool& ok) : CpuController(common, 0)
{
    uint32_t state = 0;
    // The squadron id comes first because the base class save writes it ahead of the collector's
    // own fields.
    ok = stream->Read(m_squadronId) && stream->Read(state) && stream->Read(m_target) && stream->Read(m_reserved) &&
         !stream->overran();
    m_state = static_cast<int32_t>(state);
}

void CollectorSM::save(SaveStream* stream) const
{
    CpuController::save(stream);
    stream->Write(static_cast<uint32_t>(m_state));
    stream->Write(m_target);
    stream->Write(m_reserved);
}

// Halts the squadron if it can still be commanded, then takes it off its blob and forgets the
// blob.
void CollectorSM::SetIdle()
{
    if (Squadron* squadron = GetSquadronPtr())
        sendHaltOrder(One(*squadron), PlayerOf(m_common), true);
    m_state = Idle;
    if (ResourceBlob* blob = m_common->resourceManager->Blob(m_target)) {
        // Looks up by id alone, not through GetSquadronPtr, so a squadron that lost its lead ship
        // or changed owner is still taken off the gatherer list.
        if (Squadron* squadron = universe != nullptr ? universe->findSquadron(m_squadronId) : nullptr)
            blob->RemoveGatherer(squadron);
    }
    // Cleared last, as the blob above is found through it.
    m_target = ResourceBlob::kNone;
}

// Moves the collector on by one step: Idle to Ordered when a blob is found, Ordered to Collecting
// at the next call, and back to Idle when the blob is gone, too dangerous or overfull. False means
// the squadron is no longer this player's to command.
bool CollectorSM::Update()
{
    Squadron* squadron = GetSquadronPtr();
    if (squadron == nullptr)
        return false;
    if (squadron->m_sleeping)
        return true;
    CpuResourceManager& manager = *m_common->resourceManager;
    // The squadron's real commands overrule the stored state. One that stopped by itself falls
    // through to the search below and can get new work in this same call.
    if (m_state != Idle && HasCommand(*squadron, {COMMAND_Idle, COMMAND_Parade, COMMAND_RallyParade}))
        m_state = Idle;
    if (m_state == Collecting) {
        ResourceBlob* blob = manager.Blob(m_target);
        if (blob == nullptr) {
            // Being attacked is not enough to leave; the friendly side must also have no
            // advantage. An even match, 0, already counts as a reason to go.
            SetIdle();
        } else if (squadron->getLeadShip()->isBeingAttacked() &&
                   CounterAdvantage(blob->m_friendlyValue, blob->m_enemyValue) <= 0) {
            // With -2 free spaces the first collector raises the number to -1 and leaves, the
            // second raises it to 0 and leaves, and a third finds 0 and stays.
            SetIdle();
        } else if (blob->m_freeSpaces < 0) {
            // One collector leaves an overfull blob per think.
            ++blob->m_freeSpaces;
            SetIdle();
        }
        return true;
    }
    // Ordered lasts for one update and the blob is not checked in it; those checks begin with the
    // call after.
    if (m_state == Ordered) {
        m_state = Collecting;
        return true;
    }
    if (m_state != Idle)
        return true;
    const uint32_t best = manager.FindBestBlobToResourceFrom(squadron->getPositionDtrm());
    if (ResourceBlob* blob = manager.Blob(best)) {
        sendResourceOrder(One(*squadron), blob->m_resources, PlayerOf(m_common), true);
        m_state = Ordered;
        m_target = best;
        blob->m_gatherers.push_back_no_find(squadron);
    } else {
        // The parade order is sent only if none is held, so a collector with nothing to harvest
        // doesn't get it again at each update.
        if (!HasCommand(*squadron, {COMMAND_Parade, COMMAND_RallyParade}))
            sendParadeOrder(One(*squadron), EntID(), PlayerOf(m_common), true);
        m_target = ResourceBlob::kNone;
    }
    return true;
}

// RefinerySM -------------------------------------------------------------------------------------

RefinerySM::RefinerySM(CpuCommon* common, SaveStream* stream, bool& ok) : CpuController(common, 0)
{
    uint32_t state = 0, mobile = 0;
    // Must follow the order in save. The flag travels as a 32-bit number and is turned back into a
    // bool below.
    ok = stream->Read(m_squadronId) && stream->Read(state) && stream->Read(m_target) && stream->Read(m_dropOffPoint) &&
         stream->Read(m_capacity) && stream->Read(mobile) && !stream->overran();
    m_state = static_cast<int32_t>(state);
    m_mobile = mobile != 0;
}

void RefinerySM::save(SaveStream* stream) const
{
    CpuController::save(stream);
    stream->Write(static_cast<uint32_t>(m_state));
    stream->Write(m_target);
    stream->Write(m_dropOffPoint);
    stream->Write(m_capacity);
    stream->Write(static_cast<uint32_t>(m_mobile ? 1 : 0));
}

void RefinerySM::ForgetTargetBlob()
{
    // Claims are kept under the squadron id, which serves as the controller id in the blob's
    // interest map.
    if (ResourceBlob* blob = m_common->resourceManager->Blob(m_target))
        blob->removeControllerInterestInResID(m_squadronId);
}

void RefinerySM::Reset()
{
    // Needs the old m_target to find the blob, so it runs before the target is cleared.
    ForgetTargetBlob();
    m_target = ResourceBlob::kNone;
    m_state = Idle;
}

// Danger takes three things together: the refinery is under attack, its health is low, and the
// enemies around its fleet blob outweigh the friends.
bool RefinerySM::InDanger(Squadron& squadron) const
{
    if (!squadron.isBeingAttacked())
        return false;
    const float max = CpuTotalMaxHealth(squadron);
    // With a total maximum of 1000 the health must be below 200; exactly 200 is not yet danger.
    if (!(CpuTotalHealth(squadron) < 0.2f * max))
        return false;
    const CpuBlob* blob = m_common->blobManager != nullptr ? m_common->blobManager->FindBlob(&squadron) : nullptr;
    if (blob == nullptr)
        return false;
    // Only a real disadvantage counts here, while a collector already leaves at an even balance.
    return CounterAdvantage(CpuSquadronsValue(blob->m_members), CpuSquadronsValue(blob->m_enemies)) < 0;
}

bool RefinerySM::SquadIdle(const Squadron& squadron)
{
    const CommandType kind = ActiveKind(squadron);
    // Having no active command counts as idle, the same as the idle and parade commands.
    return kind == kCpuNoCommand || kind == COMMAND_Idle || kind == COMMAND_Parade || kind == COMMAND_RallyParade;
}

// True only when an order to flee was sent. A refinery already fleeing gives false, so the order
// is not repeated.
bool RefinerySM::FleeIfInDanger(Squadron& squadron)
{
    if (m_state == Fleeing || !InDanger(squadron))
        return false;
    const vector3 p = squadron.getPositionDtrm();
    vector3 q;
    // Without a place to flee to, the refinery keeps its state and its claim on the resource.
    if (m_common->fleetCommand == nullptr || !m_common->fleetCommand->GetBestDefendPosition(p, q, 20000.0f))
        return false;
    // Done only once a destination is known, so that other refineries can take the resource it
    // leaves.
    ForgetTargetBlob();
    const uint32_t player = PlayerOf(m_common);
    // A hyperspace jump needs both a distance above 2000 and the ability to make it; at 2000 or
    // less the squadron flies.
    if ((p - q).length() > 2000.0f && CanHyperspace(squadron, q))
        sendHyperspaceOrder(One(squadron), q, p, false, player, false);
    else
        sendMoveOrder(One(squadron), q, p, player, false, false);
    m_state = Fleeing;
    return true;
}

void RefinerySM::CollectorPaths(const Squadron& squadron, const CpuCommon* common, uint32_t& latching, uint32_t& other)
{
    // Zeroed first, so a squadron without a lead ship or a hold reports no paths of either sort.
    latching = other = 0;
    const Ship* ship = squadron.getLeadShip();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    const ShipHoldStatic* hold = type != nullptr ? type->getShipHoldStatic() : nullptr;
    if (hold == nullptr)
        return;
    const int32_t family = static_cast<int32_t>(common->resourceManager->m_resourceFamilyIndex);
    for (uint32_t i = 0; i < hold->getDockPathCount(); ++i) {
        const DockPathStatic* path = hold->getDockPath(i);
        // Counts only paths for docking that suit the resource family; the others in the hold are
        // passed over.
        if (path == nullptr || !path->isAppropriatePath(PathType_Dock, family))
            continue;
        // The conditional yields the counter itself, not a copy, so the increment lands in
        // latching or other.
        ++(path->m_latch ? latching : other);
    }
}
