// The interface engine's other orders from the selection, those both editions give alike: moves,
// mines, rally points, parades, harvesting, salvage, gate jumps, halts, cloak and field switches,
// retiring, hot-key groups, and the relative moves and attacks of the ships that cannot do what
// the others were ordered. Each sends one order with the local player's index through the send
// functions and registers the ordered ships with the order feedback. The rotation, salvage-capture,
// kamikaze and custom orders only this edition has are in MainUIImpl_ordersKinds.cpp.
#include <algorithm>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_issueParts.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"


// Turns a selection and a destination or target into orders for the simulation. The usual path
// filters the ships by an ability, gathers their squadrons and hands these to a send function with
// the local player's index. Several orders go through IssueStandard with a callback that does the
// sending, while others do these steps themselves because they need extra checks or send more than
// one order. Guard, harvest and salvage also deal with ships lacking the ability, which
// doRelativeMove brings close to the target. The methods that take only targets filter them first
// and then act on the current selection.
void MainUIImpl::issueMoveCommand(const Selection& ships, const vector3& to, const vector3& from, const vector3*)
{
    // The split flag is worked out from the able ships only, so those that cannot move have no
    // influence on it.
    MainUIIssue::IssueStandard(ships, AB_Move, [&](const SquadronList& list, const Selection& able) {
        sendMoveOrder(list, to, from, localPlayer(), false, MainUIIssue::IssueSplit(able));
    });
}

// Differs from issueMoveCommand only in the true passed to sendMoveOrder, so a change to the one
// usually belongs in the other too.
void MainUIImpl::issueMoveAttackCommand(const Selection& ships, const vector3& to, const vector3& from, const vector3*)
{
    MainUIIssue::IssueStandard(ships, AB_Move, [&](const SquadronList& list, const Selection& able) {
        sendMoveOrder(list, to, from, localPlayer(), true, MainUIIssue::IssueSplit(able));
    });
}

// The minefield is described by three points, which are handed on unchanged and in this order.
void MainUIImpl::issueDropMinesCommand(const Selection& ships, const vector3& origin, const vector3& to,
                                       const vector3& corner)
{
    MainUIIssue::IssueStandard(ships, AB_Mine, [&](const SquadronList& list, const Selection&) {
        sendLayMinesOrder(list, origin, to, corner, localPlayer());
    });
}

// Concerns the ships that accept docking, not those that will later fly to the point. Nothing is
// sent unless at least one such ship yields a squadron.
void MainUIImpl::setRallyPoint(const Selection& ships, const vector3& point)
{
    const Selection able = MainUIIssue::IssueAble(ships, AB_AcceptDocking);
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
    if (!able.empty() && !squadrons.empty())
        sendSetRallyPointOrder(squadrons, localPlayer(), point);
}

// Same filter as the overload for a point, but the order carries the object's id instead of a
// fixed position.
void MainUIImpl::setRallyPoint(const Selection& ships, EntID target)
{
    const Selection able = MainUIIssue::IssueAble(ships, AB_AcceptDocking);
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
    if (!able.empty() && !squadrons.empty())
        sendSetRallyPointOrder(squadrons, localPlayer(), target);
}

void MainUIImpl::issueWaypointMoveCommand(const Selection& ships, const std::vector<vector3>& points,
                                          const vector3& position, int32_t index, bool forward, bool looped)
{
    // Without points there is no path to follow, so the method stops before any ship is processed.
    if (points.empty())
        return;
    MainUIIssue::IssueStandard(
        ships, AB_Move,
        [&](const SquadronList& list, const Selection&) {
            // Here the split flag comes from the whole selection passed in, unlike in
            // issueMoveCommand, where it comes from the able ships.
            sendMoveWaypointOrder(list, position, points, index, forward, localPlayer(), looped, MainUIIssue::IssueSplit(ships));
        },
        true);
}

void MainUIImpl::issueParadeCommand(const Selection& ships)
{
    MainUIIssue::IssueStandard(
        ships, AB_Parade,
        [&](const SquadronList& list, const Selection&) {
            // The default EntID is sent because this parade names no particular object to gather
            // at.
            sendParadeOrder(list, EntID(), localPlayer(), MainUIIssue::IssueSplit(ships));
        },
        true);
}

// Sends normal and special attacks alike; specialAttack chooses both the ability that filters the
// ships and the flag in the order. allOfGroup is passed in by the caller and sent inverted, so a
// selection that counts as all of a group is sent with false.
void MainUIImpl::doAttackCommand(const Selection& ships, const Selection& targets, bool specialAttack, bool allOfGroup)
{
    const Selection able = MainUIIssue::IssueAble(ships, specialAttack ? AB_SpecialAttack : AB_Attack);
    if (able.empty())
        return;
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
    if (!squadrons.empty() && !targets.empty())
        sendAttackOrder(squadrons, targets, specialAttack, localPlayer(), !allOfGroup);
    MainUIIssue::IssueFeedback(able);
}

void MainUIImpl::issueGuardCommand(const Selection& ships, const Selection& targets)
{
    // Taken from the full selection before it is divided, so that the relative move and the guard
    // order carry the same answer.
    const bool allOfGroup = MainUIIssue::IssueAllOfAGroup(ships);
    // This runs before the early return below, so ships that cannot guard still move to the target
    // even when no ship in the selection can guard.
    doRelativeMoveForNonAble(ships, AB_Guard, targets, allOfGroup);
    const Selection able = MainUIIssue::IssueAble(ships, AB_Guard);
    if (able.empty())
        return;
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
    if (!squadrons.empty())
        sendGuardOrder(squadrons, targets, localPlayer(), !allOfGroup);
    MainUIIssue::IssueFeedback(ships);
}

// Chooses between the overload with targets and the one without; a null host means that no
// particular host was asked for.
void MainUIImpl::issueDockCommand(const Selection& ships, Ent* host)
{
    if (host != nullptr)
        issueDockCommand(ships, MainUIIssue::IssueOne(host));
    else
        issueDockCommand(ships);
}

void MainUIImpl::IssueRepairCommand(const Selection& targets)
{
    // Targets that cannot be repaired are dropped, so a mixed set still gives an order for the
    // rest, and a set with none gives no order.
    const Selection repairable = MainUIIssue::IssueWhere(targets, selIsLatchRepairable);
    if (!repairable.empty())
        issueRepairCommand(m_selector.getSelected(), repairable);
}

// Divides a mixed selection into roles: harvesters get the resources, ships that can both accept
// docking and guard are told to guard the harvesters, and a relative move towards the target
// serves the others. Up to three orders can therefore come from one call.
void MainUIImpl::issueHarvestCommand(const Selection& ships, const Selection& targets)
{
    const bool allOfGroup = MainUIIssue::IssueAllOfAGroup(ships);
    Selection others = MainUIIssue::IssueNotAble(ships, AB_Harvest);
    Selection escorts(MainUIIssue::kIssueUnwatched);
    // The loop runs over the ships that did not pass for harvesting, so a harvester that also
    // accepts docking is not made its own escort.
    for (Ent* ent : others) {
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        if (ship != nullptr && ship->isCurrentlyAble(AB_AcceptDocking) && ship->isCurrentlyAble(AB_Guard))
            escorts.push_back(ent);
    }
    others.truncate(escorts);
    const Selection harvesters = MainUIIssue::IssueAble(ships, AB_Harvest);
    // Checked before anything is sent: without a harvester there is nobody to guard, and neither
    // the escorts nor the others get an order.
    if (harvesters.empty())
        return;
    const SquadronList escortSquadrons = MainUIIssue::IssueSquadrons(escorts);
    if (!escortSquadrons.empty()) {
        sendGuardOrder(escortSquadrons, harvesters, localPlayer(), !allOfGroup);
        MainUIIssue::IssueFeedback(escorts);
    }
    // Sent before the resources are filtered, so these ships move towards the first target even if
    // no target turns out to be harvestable.
    doRelativeMove(others, targets, allOfGroup);
    const Selection resources = MainUIIssue::IssueWhere(targets, selIsEntHarvestable);
    if (resources.empty())
        return;
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(harvesters);
    if (!squadrons.empty())
        sendResourceOrder(squadrons, resources, localPlayer(), !allOfGroup);
    MainUIIssue::IssueFeedback(harvesters);
}

// A null target falls through to the overload that names no resource.
void MainUIImpl::issueHarvestCommand(const Selection& ships, Ent* target)
{
    if (target != nullptr)
        issueHarvestCommand(ships, MainUIIssue::IssueOne(target));
    else
        issueHarvestCommand(ships);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships)
{
    // An empty target list goes out with the order, which is how a harvest order without a chosen
    // resource is expressed.
    const Selection none(MainUIIssue::kIssueUnwatched);
    MainUIIssue::IssueStandard(
        ships, AB_Harvest,
        [&](const SquadronList& list, const Selection&) {
            sendResourceOrder(list, none, localPlayer(), MainUIIssue::IssueSplit(ships));
        },
        true);
}

void MainUIImpl::issueSalvageCommand(const Selection& ships, Ship* target)
{
    // Ships that cannot salvage are sent near the target first, then the able ones get the salvage
    // order itself.
    doRelativeMoveForNonAble(ships, AB_Salvage, MainUIIssue::IssueOne(target), MainUIIssue::IssueAllOfAGroup(ships));
    MainUIIssue::IssueStandard(ships, AB_Salvage, [&](const SquadronList& list, const Selection&) {
        sendSalvageOrder(list, MainUIIssue::IssueIdOf(target), localPlayer(), MainUIIssue::IssueSplit(ships));
    });
}

void MainUIImpl::IssueHyperspaceCommand(const Selection& targets)
{
    // Only the first ready gate is used, even if several are among the targets; the empty check
    // keeps gates[0] valid.
    const Selection gates = MainUIIssue::IssueWhere(targets, selIsEntReadyHyperspaceGate);
    if (!gates.empty())
        issueHyperspaceViaGateCommand(m_selector.getSelected(), MainUIIssue::IssueIdOf(gates[0]));
}

void MainUIImpl::issueHyperspaceViaGateCommand(const Selection& ships, EntID gate)
{
    // The permission check covers the whole order, so a refusal stops every ship and not just some
    // of them.
    if (!MainUIIssue::IssueMayJump(*this))
        return;
    MainUIIssue::IssueStandard(ships, AB_HyperspaceViaGate, [&](const SquadronList& list, const Selection&) {
        sendHyperspaceViaGateOrder(list, gate, localPlayer());
    });
}

void MainUIImpl::issueHaltCommand(const Selection& selection)
{
    // One ship able to stop is enough: the whole selection stops.
    if (MainUIIssue::IssueAble(selection, AB_Stop).empty())
        return;
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(selection);
    if (!squadrons.empty())
        sendHaltOrder(squadrons, localPlayer(), MainUIIssue::IssueSplit(selection));
}

void MainUIImpl::issueCloakCommand(const Selection& ships)
{
    const Selection able = MainUIIssue::IssueAble(ships, AB_Cloak);
    if (able.empty())
        return;
    // Off only when every able ship is cloaked already.
    bool on = false;
    // One able ship that is not cloaked, or has no cloak manager, is enough to turn the order into
    // on. With three able ships of which two are cloaked, on is sent; with all three cloaked, off
    // is sent.
    for (Ent* ent : able) {
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        const CloakManager* cloak = ship != nullptr ? ship->getCloakManager() : nullptr;
        if (cloak == nullptr || !cloak->cloakingActive())
            on = true;
    }
    // The squadrons come from the full selection, not from the able ships that decided the
    // direction.
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(ships);
    if (!squadrons.empty())
        sendCloakOrder(squadrons, on, localPlayer());
}

// Toggles by the same rule as issueCloakCommand: on while any able ship has its field down, off
// once all have it up.
void MainUIImpl::issueDefenseFieldCommand(const Selection& ships)
{
    const Selection able = MainUIIssue::IssueAble(ships, AB_DefenseField);
    if (able.empty())
        return;
    bool on = false;
    for (Ent* ent : able) {
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        const DefenseFieldManager* field = ship != nullptr ? ship->getDefenseFieldManager() : nullptr;
        if (field == nullptr || !field->fieldActive())
            on = true;
    }
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(ships);
    if (!squadrons.empty())
        sendDefenseFieldOrder(squadrons, on, localPlayer());
}

void MainUIImpl::issueRetireCommand(const Selection& selection)
{
    // An empty result does not return here, because a selection of subsystems alone must still
    // reach the second part. A mixed selection can send two orders, one for squadrons and one for
    // subsystems.
    const Selection able = MainUIIssue::IssueAble(selection, AB_Retire);
    if (!able.empty()) {
        const SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
        if (!squadrons.empty())
            sendRetireOrder(squadrons, localPlayer());
    }
    const Selection subsystems = MainUIIssue::IssueWhere(selection, selIsRetireableSubSystem);
    if (!subsystems.empty())
        sendRetireSubSystemsOrder(subsystems, localPlayer());
    MainUIIssue::IssueFeedback(selection);
}

void MainUIImpl::issueHotkeyGroupCommand(const Selection&, int32_t) { ++m_hotkeyGroupIssues; }

// Sends ships to a spot beside the first target, on the side they already are, and ignores further
// targets. This serves ships that cannot carry out the order the others got.
void MainUIImpl::doRelativeMove(const Selection& ships, const Selection& targets, bool allOfGroup)
{
    if (ships.empty() || targets.empty())
        return;
    vector3 centre(0.0f, 0.0f, 0.0f);
    ships.getInterpolatedExtents(nullptr, nullptr, &centre);
    // The largest ship sets the distance, so the spot leaves room for every one of them.
    float shipsSize = 0.0f;
    for (Ent* ent : ships)
        shipsSize = std::max(shipsSize, MainUIIssue::IssueSizeOf(ent));
    Ent* target = targets[0];
    const float targetSize = MainUIIssue::IssueSizeOf(target);
    const vector3 at = target->getPosition();
    // Points from the target towards the ships with the height left out, so only the horizontal
    // direction counts.
    vector3 offset(centre.x - at.x, 0.0f, centre.z - at.z);
    // Straight above or below the target: any horizontal side will do.
    if (offset.x == 0.0f && offset.z == 0.0f)
        offset.x = 1.0f;
    // The length is both sizes plus 50. With the ships' centre at (300, 40, 400), the target at
    // the origin, a target size of 100 and a largest ship of 30, the offset (300, 0, 400) is
    // shortened from 500 to 180 and becomes (108, 0, 144). The vector must not be zero here, since
    // a zero vector has no direction to scale.
    offset.NormalizeToLength(std::fabs(targetSize) + std::fabs(shipsSize) + 50.0f);
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(ships);
    if (!squadrons.empty())
        MainUIIssue::IssueMoveToEnt(squadrons, MainUIIssue::IssueIdOf(target), offset, centre, localPlayer(),
                                    !allOfGroup);
    MainUIIssue::IssueFeedback(ships);
}

// Picks out the ships lacking the ability and passes them to doRelativeMove. If all ships have it,
// or there is no target, nothing happens.
void MainUIImpl::doRelativeMoveForNonAble(const Selection& ships, int32_t ability, const Selection& targets,
                                          bool allOfGroup)
{
    if (targets.empty())
        return;
    const Selection others = MainUIIssue::IssueNotAble(ships, ability);
    if (!others.empty())
        doRelativeMove(others, targets, allOfGroup);
}

// Counterpart of doRelativeMoveForNonAble that gives the remaining ships a normal attack, never a
// special one. doAttackCommand filters them again, so ships that cannot attack either get no
// order.
void MainUIImpl::doAttackForNonAble(const Selection& ships, int32_t ability, const Selection& targets, bool allOfGroup)
{
    if (targets.empty())
        return;
    const Selection others = MainUIIssue::IssueNotAble(ships, ability);
    if (!others.empty())
        doAttackCommand(others, targets, false, allOfGroup);
}
