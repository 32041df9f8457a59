// Strike groups: the batches of their squadrons. Forming a group from a list of squadrons, and
// what a batch does as one: docking, launching, joining and leaving, repairs and replenishment.
#include <algorithm>
#include <cstdint>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupInternal.h"
#include "Source/Engine/Universe.h"

using StrikeGroupInternal::FormationCRC;
using StrikeGroupInternal::SquadronOf;
using StrikeGroupInternal::StanceIndex;

// ---- Lists of squadrons --------------------------------------------------------------------

bool StrikeGroup::formStrikeGroupBatch(SquadronList& squadrons, const std::string& formationName)
{
    if (squadrons.empty() || universe == nullptr)
        return false;
    // A formation name the manager doesn't know gives a negative index, and then no group is
    // formed. The caller gets true only when formWithHistory hands back a group.
    const int32_t index = StrikeGroupFormationManager::getInstance()->getSGFormationByName(formationName);
    return index >= 0 && formWithHistory(squadrons, index, 3, nullptr) != nullptr;
}

namespace {

// Accepts null, and also gives null for a squadron with no dock command, so callers need to test
// only the one pointer.
DockCommand* DockOf(const Squadron* squadron)
{
    return squadron != nullptr ? static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
}

// A squadron without a dock command counts as not docked, the same as one still on its way in.
bool Docked(const Squadron* squadron)
{
    const DockCommand* dock = DockOf(squadron);
    return dock != nullptr && dock->isDocked();
}

// Every ship of the batch with its squadron (ships without one are skipped).
template <typename Fn>
void ForEachBatchSquadron(const ShipBatch* batch, Fn fn)
{
    // A null batch ends the loop before anything is read from it. The count is capped at kMaxShips
    // so that the index stays inside m_ships, and empty slots are passed over. The walk can't be
    // stopped early: fn sees every remaining ship.
    for (uint32_t i = 0; batch != nullptr && i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
        if (Squadron* squadron = batch->m_ships[i] != nullptr ? batch->m_ships[i]->getSquadron() : nullptr)
            fn(*batch->m_ships[i], *squadron);
    }
}

// Reads the batch without a null check, so test the pointer before calling.
bool BatchFull(const ShipBatch* batch) { return batch->m_count >= batch->m_expectedSize; }

}  // namespace

// A squadron without a batch answers for itself. In a batch the answer starts as true and a single
// mate can turn it false.
bool StrikeGroup::isBatchDocked(Squadron* squadron)
{
    if (squadron == nullptr)
        return false;
    if (squadron->m_batch == nullptr)
        return Docked(squadron);
    bool docked = true;
    ForEachBatchSquadron(squadron->m_batch, [&](Ship&, Squadron& mate) {
        const StrikeGroupMember* member = mate.m_strikeGroupMember;
        // Only mates that have a member entry and aren't flagged OutOfHold can hold the batch
        // back. With two mates docked and a third flagged OutOfHold, the batch counts as docked.
        if (member != nullptr && (member->m_flags & StrikeGroupMember::OutOfHold) == 0 && !Docked(&mate))
            docked = false;
    });
    return docked;
}

namespace {

// Whether some squadron of the squadron's batch passes the test (false without a batch).
template <typename Test>
bool AnyOfBatch(const Squadron* squadron, Test test)
{
    bool found = false;
    // Once found is true the test is no longer run, though the walk goes on to the end of the
    // batch.
    if (squadron != nullptr)
        ForEachBatchSquadron(squadron->m_batch, [&](Ship&, Squadron& mate) { found = found || test(mate); });
    return found;
}

bool Launching(const Squadron& squadron) { return squadron.tryToGetCommand(COMMAND_Launch) != nullptr; }

}  // namespace

// True while some mate has a launch command or is in a parade that hasn't regrouped yet. Needs a
// batch: without one the answer is false.
bool StrikeGroup::isBatchLaunching(const Squadron* squadron)
{
    return AnyOfBatch(squadron, [](const Squadron& mate) {
        if (Launching(mate))
            return true;
        // A parade command settles the answer for this mate, so the rally parade is looked at only
        // when there is none.
        if (const auto* parade = static_cast<const ParadeCommand*>(mate.tryToGetCommand(COMMAND_Parade)))
            return !parade->m_regrouped;
        const auto* rally = static_cast<const RallyParadeCommand*>(mate.tryToGetCommand(COMMAND_RallyParade));
        return rally != nullptr && !rally->m_regrouped;
    });
}

// Narrower than isBatchLaunching: a mate that is past its launch command and still in a parade
// doesn't count here.
bool StrikeGroup::isBatchLaunchingOnly(const Squadron* squadron) { return AnyOfBatch(squadron, Launching); }

// One mate whose active command refuses is enough to keep the whole batch out. Mates with no
// active command don't object, and without a batch nobody is asked and the answer is true.
bool StrikeGroup::canBatchJoinStrikeGroup(const Squadron* squadron)
{
    return !AnyOfBatch(squadron, [](const Squadron& mate) {
        return mate.getActiveCommand() != nullptr && !mate.getActiveCommand()->canJoinStrikeGroup();
    });
}

// Works like canBatchJoinStrikeGroup, but asks the active commands about leaving.
bool StrikeGroup::canBatchLeaveStrikeGroup(const Squadron* squadron)
{
    return !AnyOfBatch(squadron, [](const Squadron& mate) {
        return mate.getActiveCommand() != nullptr && !mate.getActiveCommand()->canLeaveStrikeGroup();
    });
}

// True while the batch has fewer ships than expected, for example 2 of 3. A squadron without a
// batch has nothing to fill up.
bool StrikeGroup::needsReplenishment(Squadron* squadron, ShipHold*, Ship*)
{
    return squadron != nullptr && squadron->m_batch != nullptr && !BatchFull(squadron->m_batch);
}

bool StrikeGroup::needsRepairs(Squadron* squadron, ShipHold* hold)
{
    if (squadron == nullptr || squadron->m_batch == nullptr)
        return false;
    // Missing ships count as a need for repairs by themselves, whatever the hold can do and
    // however healthy the others are.
    if (!BatchFull(squadron->m_batch))
        return true;
    const ShipHoldStatic* data = hold != nullptr ? hold->getShipHoldStatic() : nullptr;
    bool damaged = false;
    ForEachBatchSquadron(squadron->m_batch, [&](Ship& ship, Squadron& mate) {
        const int32_t family = ship.getStatic() != nullptr ? ship.getStatic()->GetDockFamilyIndex() : -1;
        // Damage counts only if this hold has a positive repair rate for the ship's dock family;
        // without hold data nothing does. The margin of 0.001 keeps float rounding from reading as
        // damage: 99.9995 of 100 passes as full health.
        if (data != nullptr && data->getRepairRateFor(family) > 0.0f &&
            mate.getTotalHealth(false) < mate.getTotalMaxHealth(false) - 0.001f)
            damaged = true;
    });
    return damaged;
}

// Advances repairs by dt seconds' worth of the hold's rate and returns true while some ship is
// still short of full health. It goes through the squadrons of the whole strike group, not only
// those of the batch.
bool StrikeGroup::repairBatchShips(Squadron* squadron, ShipHold* hold, float dt)
{
    StrikeGroup* group = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    const ShipHoldStatic* data = hold != nullptr ? hold->getShipHoldStatic() : nullptr;
    if (group == nullptr || data == nullptr)
        return false;
    bool stillDamaged = false;
    for (Squadron* mate : group->m_allSquadrons) {
        Ship* ship = mate != nullptr ? mate->m_ship : nullptr;
        if (ship == nullptr)
            continue;
        const float missing = ship->getMaxHealth() - ship->getCurrentHealth();
        // Written as a negated comparison so that a NaN is skipped along with zero and negative
        // values.
        if (!(missing > 0.0f))
            continue;
        const int32_t family = ship->getStatic() != nullptr ? ship->getStatic()->GetDockFamilyIndex() : -1;
        // The step is capped at what is missing: with 5 missing, a rate of 20 and dt 0.5, the 10
        // on offer becomes 5.
        const float step = std::min(missing, data->getRepairRateFor(family) * dt);
        if (step > 0.0f)
            ship->increaseHealth(step, false);
        // A step that covers the rest sets health to exactly the maximum, so rounding in the
        // addition can't leave a sliver that would keep the ship listed as damaged.
        if (step >= missing)
            ship->forceCurrentHealthTo(ship->getMaxHealth());
        else
            stillDamaged = true;
    }
    return stillDamaged;
}

// Adds at most one ship per call and returns true only when it did, so a batch short of two ships
// needs two calls.
bool StrikeGroup::replenishBatchShips(Squadron* squadron, ShipHold* hold, float)
{
    ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    Ship* lead = squadron != nullptr ? squadron->m_ship : nullptr;
    if (batch == nullptr || BatchFull(batch) || lead == nullptr || hold == nullptr || lead->getStatic() == nullptr)
        return false;
    // The batch's first ship names the place beside which the newcomer is remembered.
    const Squadron* firstMate = batch->m_ships[0] != nullptr ? batch->m_ships[0]->getSquadron() : nullptr;
    const uint32_t firstID = firstMate != nullptr ? firstMate->m_id : 0;
    // The newcomer copies the type and owner of the squadron's own ship.
    Squadron* made = hold->createSquadron(lead->getStatic()->name.c_str(), 0, false, lead->getPlayerOwner());
    if (made == nullptr || made->m_ship == nullptr)
        return false;
    made->assignBatch(batch, true);
    // The new ship starts almost without health, which leaves the rest to repairBatchShips: at a
    // maximum of 100, 99.9 is still missing.
    made->m_ship->forceCurrentHealthTo(0.1f);
    if (StrikeGroup* group = squadron->m_strikeGroup) {
        // The member entry exists only after addMember, and the slot it returns is what the lines
        // below work on.
        const int32_t slot = group->addMember(made, -1, 0);
        StrikeGroupMember& member = group->m_members[static_cast<size_t>(slot)];
        member.group = -1;
        member.boundStance = group->m_formation != nullptr
                                 ? group->m_formation->calcSpacing(StanceIndex(group->m_stance), member.boundBase)
                                 : member.boundBase;
        group->groupAlone(slot, nullptr);
        group->relink(slot);
        --group->m_batchHolds;
        if (group->m_history != nullptr)
            group->m_history->RestoreMember(made->m_id, firstID);
    }
    return true;
}

// Returns the first living carrier that a squadron of the group is docking with, or null. On the
// way it rewrites m_groupsDock on the dock commands, so the call has an effect even if the result
// is ignored.
Ship* StrikeGroup::getDockingShip() const
{
    Ship* found = nullptr;
    for (Squadron* squadron : m_allSquadrons) {
        auto* dock = squadron != nullptr ? static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
        if (dock == nullptr)
            continue;
        // After a carrier is found, later commands get null here and so have their flag cleared,
        // leaving at most one set. With carriers dead, alive, alive the flags become false, true,
        // false.
        Ship* carrier = found == nullptr ? dock->getDockWithShip() : nullptr;
        dock->m_groupsDock = carrier != nullptr && !carrier->isDead();
        if (dock->m_groupsDock)
            found = carrier;
    }
    return found;
}

// Sends a lone ship, or all of a batch, onto the given dock path. Squadrons without a dock command
// count as accepted.
bool StrikeGroup::dockShipOrBatch(Ship* ship, int32_t path, bool queue)
{
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr)
        return false;
    if (squadron->m_batch == nullptr) {
        groupAlone(squadron->m_strikeGroupMember, nullptr);
        DockCommand* dock = DockOf(squadron);
        return dock == nullptr || dock->forceOntoDockPath(path, queue);
    }
    // The batch is brought into one combat group before its ships are sent onto the path.
    if (squadron->m_strikeGroup != nullptr)
        squadron->m_strikeGroup->groupDockingBatch(squadron->m_strikeGroupMember);
    const Squadron* leader = squadron->getBatchLeader();
    bool accepted = true;
    ForEachBatchSquadron(squadron->m_batch, [&](Ship&, Squadron& mate) {
        DockCommand* dock = DockOf(&mate);
        // Only the leader is passed the queue request; the other mates always get false. A refusal
        // makes the result false, but the remaining mates are still sent.
        if (dock != nullptr && !dock->forceOntoDockPath(path, queue && &mate == leader))
            accepted = false;
    });
    return accepted;
}

// Returns false while the batch isn't ready to queue. A batch of one, or a squadron without a
// batch, goes straight to dockShipOrBatch.
bool StrikeGroup::addBatchToDockQueue(Squadron* squadron, int32_t path)
{
    if (squadron == nullptr)
        return false;
    const ShipBatch* batch = squadron->m_batch;
    if (batch != nullptr && batch->m_count > 1 && squadron->getLeadShip() != nullptr) {
        Squadron* leader = squadron->getBatchLeader();
        bool ready = true;
        ForEachBatchSquadron(batch, [&](Ship&, Squadron& mate) {
            const DockCommand* dock = DockOf(&mate);
            // The leader's own path, once it has one, replaces the path passed in: given 2 while
            // the leader holds 5, the whole batch uses 5.
            if (dock != nullptr && &mate == leader && dock->m_dockPathID >= 0)
                path = dock->m_dockPathID;
            // States are compared by order, so this relies on the enum listing earlier docking
            // stages first. One mate that hasn't reached the path search holds back the batch.
            if (dock != nullptr && dock->m_dockState < DOCKSTATE_FindBestPathOnShip)
                ready = false;
        });
        if (!ready || leader == nullptr)
            return false;
        return dockShipOrBatch(leader->getLeadShip(), path, true);
    }
    return dockShipOrBatch(squadron->getLeadShip(), path, true);
}

bool StrikeGroup::dequeueDockingBatchMember(Squadron* squadron, int32_t path)
{
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    if (batch == nullptr || batch->m_count <= 1 || squadron->getLeadShip() == nullptr)
        return false;
    // Runs from the last slot down to slot 1 and never reaches slot 0: a count of 3 tries 2, then
    // 1. The first mate found waiting for its leader books the path, and its result is final.
    for (uint32_t i = std::min<uint32_t>(batch->m_count, ShipBatch::kMaxShips); i-- > 1;) {
        Squadron* mate = batch->m_ships[i] != nullptr ? batch->m_ships[i]->getSquadron() : nullptr;
        DockCommand* dock = DockOf(mate);
        if (dock != nullptr && dock->m_dockState == DOCKSTATE_WaitForLeaderInQueue)
            return dock->bookPathForBatchMember(path);
    }
    return false;
}

// True once no mate other than the lead ship is at a stage before opening the door. Mates without
// a dock command don't hold it back, and with no batch or no lead ship there is nothing to wait
// for.
bool StrikeGroup::batchIsDockedOrDocking(Squadron* squadron)
{
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (batch == nullptr || lead == nullptr)
        return true;
    for (uint32_t i = 1; i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
        if (batch->m_ships[i] == nullptr || batch->m_ships[i] == lead)
            continue;
        const DockCommand* dock = DockOf(batch->m_ships[i]->getSquadron());
        if (dock != nullptr && dock->m_dockState < DOCKSTATE_OpenDoor)
            return false;
    }
    return true;
}

// Gathers the member's batch into one combat group of its own, gives that the ship type's batch
// formation and returns the squadron leading it. Null means the member isn't a usable entry of
// this strike group.
Squadron* StrikeGroup::groupDockingBatch(StrikeGroupMember* member)
{
    // The emptiness test comes before the address of the first element is taken, and the range
    // test makes the pointer subtraction below valid.
    if (member == nullptr || m_memberLast <= 0 || member < &m_members[0] || member >= &m_members[0] + m_memberLast ||
        member->shipPtr == nullptr)
        return nullptr;
    Squadron* squadron = member->shipPtr->getSquadron();
    ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    if (batch == nullptr || squadron->m_strikeGroup != this)
        return nullptr;
    int32_t slot = static_cast<int32_t>(member - &m_members[0]);
    // The batch's ships in this group, and whether they share one combat group.
    int16_t shared = member->group;
    bool spread = false;
    ForEachBatchSquadron(batch, [&](Ship&, Squadron& mate) {
        if (mate.m_strikeGroup == this && mate.m_strikeGroupMember != nullptr && mate.m_strikeGroupMember->group != shared)
            spread = true;
    });
    const StrikeGroupGroup* own = getMemberGroup(member);
    // The existing combat group is kept only if it holds exactly this batch. A batch of 3 inside a
    // group of 4 has an outsider among it, so it is rebuilt.
    if (spread || own == nullptr || own->vacancies != 0 || own->curPop != static_cast<int16_t>(batch->m_count)) {
        // The squadron is set apart first, so that the mates joining it don't end up with its
        // former companions.
        groupAlone(slot, nullptr);
        ForEachBatchSquadron(batch, [&](Ship&, Squadron& mate) {
            if (&mate != squadron && mate.m_strikeGroup == this)
                groupWith(mate.m_strikeGroupMemIndex, squadron->m_strikeGroupMemIndex);
        });
        // Refreshing may move the slots; the squadron knows its own again.
        refreshMembers(true);
        slot = squadron->m_strikeGroupMemIndex;
    }
    // Looked up afresh from the slot, since the regrouping above can leave the earlier group and
    // member pointers out of date.
    StrikeGroupGroup* group = getMemberGroup(getMemberWithIndex(slot));
    if (group == nullptr)
        return nullptr;
    // Clears bits 8 to 13 and then sets bit 13, leaving the others alone: 0x4703 becomes 0x6003.
    group->flags = static_cast<uint16_t>((group->flags & 0xC0FF) | 0x2000);
    const ShipStatic* type = squadron->m_ship != nullptr ? squadron->m_ship->getShipStatic() : nullptr;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    SGFormation* batchFormation =
        type != nullptr && type->batchFormation >= 0 ? manager->getSGFormation(static_cast<uint32_t>(type->batchFormation)) : nullptr;
    // The checksum comparison means a layout is requested only when the formation really changes,
    // not on each call.
    if (batchFormation != nullptr && FormationCRC(batchFormation) != group->formCRC) {
        group->formation = batchFormation;
        group->formCRC = FormationCRC(batchFormation);
        group->flags |= StrikeGroupGroup::Layout;
    }
    const StrikeGroupMember* leader = getMemberWithIndex(group->leader);
    return leader != nullptr ? SquadronOf(*leader) : nullptr;
}
