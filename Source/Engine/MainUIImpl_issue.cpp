// The interface engine's orders from a pick: moves along waypoints, jumps and gates, relative
// moves, attacks (forced and special), guards, docking, repairs and captures. Each filters the
// ships by what they can do now, turns them into a squadron list, sends one order with the local
// player's index through the send functions, and registers the ordered ships with the order
// feedback. The orders are the only thing the interface gives the simulation; what is computed
// here travels inside them, the same on every peer. The other orders are in MainUIImpl_orders.cpp.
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

// Turns the current selection, or a given list of ships, into orders against picked targets. The
// capitalised guard, dock and capture methods clean the picked targets, read the selection from
// m_selector and hand both to their lower-case namesakes, which send the order; the capitalised
// attack methods call doAttackCommand directly. Dock, repair and capture also give the ships that
// lack the ability something to do, a relative move or an attack. Whether a set is a whole strike
// group is worked out before ships are sorted out of it, because the filtered remainder could give
// another answer.
void MainUIImpl::issueHyperspaceCommand(const Selection& ships, const vector3& to, const vector3& from)
{
    if (!MainUIIssue::IssueMayJump(*this))
        return;
    const Selection able = MainUIIssue::IssueAble(ships, AB_Hyperspace);
    if (able.empty())
        return;
    SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
    // A batch jumps together: every squadron of the batches the list reaches joins it. The batches
    // met are remembered here, not marked on the batches, so that the interface writes nothing the
    // simulation keeps.
    std::vector<const ShipBatch*> met;
    // The list grows while it is walked, so the size is read again on each pass and entries are
    // reached by index. Appended squadrons are visited too, and the walk ends because a batch is
    // expanded once and a squadron is added only when absent.
    for (size_t i = 0; i < squadrons.size(); ++i) {
        const Squadron* squadron = squadrons[i];
        const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
        if (batch == nullptr || std::find(met.begin(), met.end(), batch) != met.end())
            continue;
        for (uint32_t s = 0; s < batch->m_count && s < ShipBatch::kMaxShips; ++s) {
            Ship* other = batch->m_ships[s];
            // The lead ship of the squadron at hand is skipped because that squadron is already in
            // the list.
            if (other == nullptr || other == squadron->getLeadShip() || other->getSquadron() == nullptr)
                continue;
            if (!squadrons.has(other->getSquadron()))
                squadrons.push_back(other->getSquadron());
        }
        met.push_back(batch);
    }
    // The split flag and the feedback come from the able ships the player chose, not from the
    // batch mates added above.
    if (!squadrons.empty())
        sendHyperspaceOrder(squadrons, to, from, false, localPlayer(), MainUIIssue::IssueSplit(able));
    MainUIIssue::IssueFeedback(able);
}

// The unnamed flag is ignored. A null target travels as a default EntID, and the feedback is
// registered even when no squadron could be ordered.
void MainUIImpl::issueMoveWaypointCommand(const Selection& ships, const std::vector<vector3>& points, bool,
                                          bool attackMove, Ent* target)
{
    if (points.empty())
        return;
    MainUIIssue::IssueStandard(ships, AB_Move, [&](const SquadronList& list, const Selection& able) {
        sendMoveTempWaypointOrder(list, points, attackMove, false, MainUIIssue::IssueIdOf(target), localPlayer(), MainUIIssue::IssueSplit(able));
    });
}

// Only attackable targets reach the attack, but the strike-group flag is taken from everything
// picked, so one filtered member does not turn a picked group into loose targets.
void MainUIImpl::IssueAttackCommand(const Selection& targets)
{
    const Selection attackable = MainUIIssue::IssueWhere(targets, selIsEntAttackable);
    if (attackable.empty())
        return;
    const Selection& selected = m_selector.getSelected();
    doAttackCommand(selected, attackable, false, MainUIIssue::IssueAllOfAGroup(targets));
    MainUIIssue::IssueFeedback(selected);
}

void MainUIImpl::IssueForceAttackCommand(const Selection& targets)
{
    Selection attackable = MainUIIssue::IssueWhere(targets, selIsEntForceAttackable);
    const Selection& selected = m_selector.getSelected();
    // The selection goes through its squadrons and back, so that whole squadrons, not just the
    // ships selected, are taken out of the targets. Forced fire could otherwise be turned on the
    // attackers themselves.
    Selection own(MainUIIssue::kIssueUnwatched);
    own.convert(MainUIIssue::IssueSquadrons(selected));
    attackable.truncateWithSubsystem(own);
    if (attackable.empty())
        return;
    doAttackCommand(selected, attackable, false, MainUIIssue::IssueAllOfAGroup(targets));
    MainUIIssue::IssueFeedback(selected);
}

void MainUIImpl::IssueSpecialAttackCommand(const Selection& targets)
{
    const Selection attackable = MainUIIssue::IssueWhere(targets, selIsEntAttackable);
    if (attackable.empty())
        return;
    const bool allOfGroup = MainUIIssue::IssueAllOfAGroup(MainUIIssue::IssueAble(targets, AB_Attack));
    const Selection& selected = m_selector.getSelected();
    // The key counts from 1 and the ships' special attack index from 0: key 3 picks the ships
    // whose index is 2. With a key of 0 or less the whole selection is passed on.
    if (m_specialAttackKey > 0) {
        Selection chosen(MainUIIssue::kIssueUnwatched);
        for (Ent* ent : selected) {
            const Ship* ship = MainUIIssue::IssueAsShip(ent);
            if (ship != nullptr && ship->isCurrentlyAble(AB_SpecialAttack) &&
                ship->getSpecialAttackIndex() == m_specialAttackKey - 1)
                chosen.push_back(ent);
        }
        // A key that matches no able ship gives no order and no feedback; it does not fall back to
        // the whole selection.
        if (chosen.empty())
            return;
        doAttackCommand(chosen, attackable, true, allOfGroup);
        MainUIIssue::IssueFeedback(chosen);
        return;
    }
    doAttackCommand(selected, attackable, true, allOfGroup);
    MainUIIssue::IssueFeedback(selected);
}

void MainUIImpl::issueAttackCommand(const Selection& ships, const Selection& targets, bool allOfGroup,
                                    bool specialAttack)
{
    doAttackCommand(ships, targets, specialAttack, allOfGroup);
    MainUIIssue::IssueFeedback(ships);
}

void MainUIImpl::IssueGuardCommand(const Selection& targets)
{
    Selection guarded = MainUIIssue::IssueWhere(targets, selIsEntGuardable);
    Selection guards(MainUIIssue::kIssueUnwatched);
    guards.convert(MainUIIssue::IssueSquadrons(m_selector.getSelected()));
    // A ship both selected and picked is guarded and does not guard. With A and B selected and B
    // picked, A is left as the guard. The guards' own strike groups are then taken out of the
    // guarded, which may leave nothing to order.
    guards.truncate(guarded);
    guarded.truncateWithStrikeGroup(guards);
    if (!guards.empty() && !guarded.empty())
        issueGuardCommand(guards, guarded);
}

void MainUIImpl::IssueDockCommand(const Selection& targets)
{
    Selection hosts(MainUIIssue::kIssueUnwatched);
    for (Ent* ent : targets) {
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        // A host must be a ship that can accept docking now, is not an enemy and is not held by a
        // salvage-capture craft.
        if (ship != nullptr && ship->isCurrentlyAble(AB_AcceptDocking) && !selIsEntEnemy(ent) && !MainUIIssue::IssueHeldBySalCap(ent))
            hosts.push_back(ent);
    }
    if (!hosts.empty())
        issueDockCommand(m_selector.getSelected(), hosts);
}

void MainUIImpl::issueDockCommand(const Selection& ships, const Selection& hosts)
{
    const bool allOfGroup = MainUIIssue::IssueAllOfAGroup(ships);
    const Selection accepting = MainUIIssue::IssueAble(hosts, AB_AcceptDocking);
    if (accepting.empty())
        return;
    // This runs before the check for ships that can dock, so the ships without the ability still
    // move when the method returns early.
    doRelativeMoveForNonAble(ships, AB_Dock, hosts, allOfGroup);
    Selection docking = MainUIIssue::IssueWhere(ships, selShipCanDock);
    if (docking.empty())
        return;
    // A host does not dock with itself.
    docking.truncate(accepting);
    // Ships left out of the docking list follow the object under the mouse instead of standing
    // idle.
    Selection rest(MainUIIssue::kIssueUnwatched);
    for (Ent* ent : ships)
        if (!docking.has(ent))
            rest.push_back(ent);
    doRelativeMove(rest, m_selector.getMouseOver(), allOfGroup);
    // The order names one host, so only the first accepting one is used, and each ship is tested
    // against it.
    Ship* host = MainUIIssue::IssueAsShip(accepting[0]);
    rest.clear();
    // The index advances only when a ship stays. After a removal the next one is looked for at the
    // same place: with three ships and the second refused, index 1 is read again with the size now
    // 2. A null host refuses every ship, so no order is sent.
    for (uint32_t i = 0; i < docking.size();) {
        Ent* ent = docking[i];
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        if (ship == nullptr || host == nullptr || !DockCommand::canReceiveShip(host, ent, 0, false) ||
            MainUIIssue::IssueHeldBySalCap(ent)) {
            rest.push_back(ent);
            docking.remove(ent);
            continue;
        }
        ++i;
    }
    doRelativeMove(rest, m_selector.getMouseOver(), allOfGroup);
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(docking);
    if (!squadrons.empty())
        sendDockOrder(squadrons, MainUIIssue::IssueIdOf(host), localPlayer(), !allOfGroup);
    // Feedback covers all the ships given, since those not docking were handed to a relative move.
    MainUIIssue::IssueFeedback(ships);
}

// Docking without a chosen host: the order carries a default EntID and always asks for the split
// from strike groups.
void MainUIImpl::issueDockCommand(const Selection& ships)
{
    Selection docking(MainUIIssue::kIssueUnwatched);
    for (Ent* ent : ships)
        if (selShipCanDock(ent) && !MainUIIssue::IssueHeldBySalCap(ent))
            docking.push_back(ent);
    if (docking.empty())
        return;
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(docking);
    if (!squadrons.empty())
        sendDockOrder(squadrons, EntID(), localPlayer(), true);
    MainUIIssue::IssueFeedback(ships);
}

void MainUIImpl::issueRepairCommand(const Selection& ships, const Selection& targets)
{
    doRelativeMoveForNonAble(ships, AB_Repair, targets, MainUIIssue::IssueAllOfAGroup(ships));
    const Selection able = MainUIIssue::IssueAble(ships, AB_Repair);
    if (able.empty())
        return;
    // Checked after the relative move above, so ships unable to repair move towards the targets
    // even if none of these can be repaired.
    const Selection repairable = MainUIIssue::IssueWhere(targets, selIsLatchRepairable);
    if (repairable.empty())
        return;
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
    // A repair always takes the repairers out of their strike groups.
    if (!squadrons.empty())
        sendRepairOrder(squadrons, repairable, localPlayer(), true);
    MainUIIssue::IssueFeedback(able);
}

void MainUIImpl::IssueCaptureCommand(const Selection& targets)
{
    Selection capturable = MainUIIssue::IssueWhere(targets, selIsEntCapturable);
    if (capturable.empty())
        return;
    // A subsystem stands for the ship that carries it.
    for (uint32_t i = capturable.size(); i-- > 0;) {
        // Walking from the end lets an entry be removed and its carrier appended without
        // disturbing the lower places still to be visited. Anything neither ship nor subsystem is
        // dropped, as is a subsystem without a ship.
        Ent* ent = capturable[i];
        if (ent->getEntType() == EntType::Ship)
            continue;
        capturable.remove(ent);
        if (ent->getEntType() == EntType::SubSystem)
            if (Ship* ship = static_cast<SubSystem*>(ent)->getShip())
                capturable.push_back(ship);
    }
    if (!capturable.empty())
        issueCaptureCommand(m_selector.getSelected(), capturable);
}

void MainUIImpl::issueCaptureCommand(const Selection& ships, const Selection& targets)
{
    // Ships lacking an ability are sent to the first target only, while the capture orders carry
    // the whole list. With no targets, first is null and IssueOne gives an empty selection.
    Ent* first = targets.empty() ? nullptr : targets[0];
    const bool allOfGroup = MainUIIssue::IssueAllOfAGroup(ships);
    doRelativeMoveForNonAble(ships, AB_SalCap, MainUIIssue::IssueOne(first), allOfGroup);
    const Selection salCap = MainUIIssue::IssueAble(ships, AB_SalCap);
    if (!salCap.empty()) {
        const SquadronList squadrons = MainUIIssue::IssueSquadrons(salCap);
        if (!squadrons.empty())
            sendSalCapOrder(squadrons, targets, localPlayer(), !allOfGroup);
        MainUIIssue::IssueFeedback(salCap);
    }
    doAttackForNonAble(ships, AB_Capture, MainUIIssue::IssueOne(first), allOfGroup);
    Selection capture = MainUIIssue::IssueAble(ships, AB_Capture);
    // A ship with both abilities has already had the salvage-capture order, so it is taken out
    // here and does not get a second one.
    capture.truncate(salCap);
    if (!capture.empty()) {
        const SquadronList squadrons = MainUIIssue::IssueSquadrons(capture);
        if (!squadrons.empty())
            sendCaptureOrder(squadrons, targets, localPlayer(), !allOfGroup);
        MainUIIssue::IssueFeedback(capture);
    }
}

void MainUIImpl::issueFormHyperspaceGateCommand(const Selection& ships, const Selection& gates)
{
    const Selection able = MainUIIssue::IssueAble(ships, AB_FormHyperspaceGate);
    const Selection partners = MainUIIssue::IssueAble(gates, AB_FormHyperspaceGate);
    if (able.empty() || partners.empty())
        return;
    // One squadron forms the gate with one partner.
    Ship* former = MainUIIssue::IssueAsShip(able[0]);
    // Of the able ships only the first one's squadron is used, and only its lead ship is
    // registered for feedback, however many were selected.
    Squadron* squadron = former != nullptr ? former->getSquadron() : nullptr;
    if (squadron == nullptr)
        return;
    SquadronList list;
    list.push_back(squadron);
    sendFormHyperspaceGateOrder(list, MainUIIssue::IssueIdOf(partners[0]), localPlayer());
    if (Ship* lead = squadron->getLeadShip())
        MainUIIssue::IssueFeedback(MainUIIssue::IssueOne(lead));
}

void MainUIImpl::issueRelativeMoveCommand(const Selection& ships, EntID target)
{
    const Selection able = MainUIIssue::IssueAble(ships, AB_Move);
    // A null pointer from the id gives an empty selection. The moving ships are then taken out, so
    // a ship told to move relative to itself leaves no target and nothing is sent.
    Selection targets = MainUIIssue::IssueOne(target.getAliveEntPtr());
    targets.truncateWithSubsystem(able);
    if (targets.empty())
        return;
    doRelativeMove(able, targets, MainUIIssue::IssueAllOfAGroup(able));
    MainUIIssue::IssueFeedback(able);
}
