// The interface engine's orders from a pick as this edition gives them: moves along a path, jumps
// and gates, relative moves, attacks (forced and special), guards, docking, repairs and captures.
// Each filters the ships by what they can do now, turns them into a squadron list, sends one order
// with the local player's index through the send functions, and registers the ordered ships with
// the order feedback (also when no squadron could be ordered). The orders both editions give alike
// are in MainUIImpl_orders.cpp.
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_issueParts.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"

void MainUIImpl::issueMoveWaypointCommand(const Selection& ships, const std::vector<vector3>& points, bool, bool,
                                          Ent* target)
{
    if (points.empty())
        return;
    MainUIIssue::IssueStandard(ships, AB_Move, [&](const SquadronList& list, const Selection& able) {
        sendMoveWaypointOrder(list, points, MainUIIssue::IssueIdOf(target), localPlayer(), MainUIIssue::IssueSplit(able));
    });
}

void MainUIImpl::issueFormHyperspaceGateCommand(const Selection& ships, const Selection& gates)
{
    const Selection able = MainUIIssue::IssueAble(ships, AB_FormHyperspaceGate);
    const Selection partners = MainUIIssue::IssueAble(gates, AB_FormHyperspaceGate);
    if (able.empty() || partners.empty())
        return;
    // One squadron forms the gate with one partner, whatever else is selected.
    Ship* former = MainUIIssue::IssueAsShip(able[0]);
    Squadron* squadron = former != nullptr ? former->getSquadron() : nullptr;
    if (squadron == nullptr)
        return;
    SquadronList list;
    list.push_back(squadron);
    sendFormHyperspaceGateOrder(list, MainUIIssue::IssueIdOf(partners[0]), localPlayer());
    Selection formers(MainUIIssue::kIssueUnwatched);
    formers.convert(list);
    MainUIIssue::IssueFeedback(formers);
}

void MainUIImpl::issueHyperspaceCommand(const Selection& ships, const vector3& to, const vector3& from)
{
    if (!MainUIIssue::IssueMayJump(*this))
        return;
    MainUIIssue::IssueStandard(ships, AB_Hyperspace, [&](const SquadronList& list, const Selection& able) {
        sendHyperspaceOrder(list, to, from, false, localPlayer(), MainUIIssue::IssueSplit(able));
    });
}

void MainUIImpl::issueRelativeMoveCommand(const Selection& ships, EntID target)
{
    const Selection movers = MainUIIssue::IssueAble(ships, AB_Move);
    if (movers.empty())
        return;
    doRelativeMove(movers, MainUIIssue::IssueOne(target.getAliveEntPtr()), MainUIIssue::IssueAllOfAGroup(movers));
    MainUIIssue::IssueFeedback(movers);
}

void MainUIImpl::IssueForceAttackCommand(const Selection& picked)
{
    Selection targets = MainUIIssue::IssueWhere(picked, selIsEntForceAttackable);
    // Never the selection's own squadron mates.
    const Selection& selected = m_selector.getSelected();
    Selection own(MainUIIssue::kIssueUnwatched);
    own.convert(MainUIIssue::IssueSquadrons(selected));
    targets.truncate(own);
    if (!targets.empty())
        issueAttackCommand(selected, targets, MainUIIssue::IssueAllOfAGroup(selected), false);
}

void MainUIImpl::issueAttackCommand(const Selection& ships, const Selection& targets, bool allOfGroup,
                                    bool specialAttack)
{
    doAttackCommand(ships, targets, specialAttack, allOfGroup);
    MainUIIssue::IssueFeedback(ships);
}

void MainUIImpl::IssueAttackCommand(const Selection& picked)
{
    const Selection targets = MainUIIssue::IssueWhere(picked, selIsEntAttackable);
    const Selection& selected = m_selector.getSelected();
    if (!targets.empty())
        issueAttackCommand(selected, targets, MainUIIssue::IssueAllOfAGroup(selected), false);
}

void MainUIImpl::IssueGuardCommand(const Selection& picked)
{
    const Selection guarded = MainUIIssue::IssueWhere(picked, selIsEntGuardable);
    if (!guarded.empty())
        issueGuardCommand(m_selector.getSelected(), guarded);
}

void MainUIImpl::issueDockCommand(const Selection& ships)
{
    const Selection docking = MainUIIssue::IssueWhere(ships, selShipCanDock);
    if (docking.empty())
        return;
    // No carrier named: each docks with the one its dock command chooses.
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(docking);
    if (!squadrons.empty())
        sendDockOrder(squadrons, EntID(), localPlayer(), true);
    MainUIIssue::IssueFeedback(ships);
}

void MainUIImpl::IssueDockCommand(const Selection& picked)
{
    Selection carriers(MainUIIssue::kIssueUnwatched);
    for (Ent* ent : picked) {
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        if (ship != nullptr && ship->isCurrentlyAble(AB_AcceptDocking) && !selIsEntEnemy(ent))
            carriers.push_back(ent);
    }
    if (!carriers.empty())
        issueDockCommand(m_selector.getSelected(), carriers);
}

void MainUIImpl::issueDockCommand(const Selection& ships, const Selection& carriers)
{
    const bool allOfGroup = MainUIIssue::IssueAllOfAGroup(ships);
    const Selection able = MainUIIssue::IssueAble(carriers, AB_AcceptDocking);
    if (able.empty())
        return;
    doRelativeMoveForNonAble(ships, AB_Dock, carriers, allOfGroup);
    Selection dockers = MainUIIssue::IssueWhere(ships, selShipCanDock);
    if (dockers.empty())
        return;
    // A carrier is never ordered to dock, not even with another.
    dockers.truncate(able);
    Ship* carrier = MainUIIssue::IssueAsShip(able[0]);
    Selection others(MainUIIssue::kIssueUnwatched);
    Selection taken(MainUIIssue::kIssueUnwatched);
    for (Ent* ent : dockers) {
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        if (ship != nullptr && carrier != nullptr && DockCommand::canReceiveShip(carrier, ent, 0))
            taken.push_back(ent);
        else
            others.push_back(ent);
    }
    doRelativeMove(others, m_selector.getMouseOver(), allOfGroup);
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(taken);
    if (!squadrons.empty())
        sendDockOrder(squadrons, MainUIIssue::IssueIdOf(carrier), localPlayer(), !allOfGroup);
    MainUIIssue::IssueFeedback(ships);
}

void MainUIImpl::issueRepairCommand(const Selection& ships, const Selection& targets)
{
    doRelativeMoveForNonAble(ships, AB_Repair, targets, false);
    const Selection able = MainUIIssue::IssueAble(ships, AB_Repair);
    if (able.empty())
        return;
    const Selection repairable = MainUIIssue::IssueWhere(targets, selIsLatchRepairable);
    if (repairable.empty())
        return;
    // A repair always takes the repairers out of their strike groups.
    const SquadronList squadrons = MainUIIssue::IssueSquadrons(able);
    if (!squadrons.empty())
        sendRepairOrder(squadrons, repairable, localPlayer(), true);
    MainUIIssue::IssueFeedback(able);
}

void MainUIImpl::IssueCaptureCommand(const Selection& picked)
{
    const Selection capturable = MainUIIssue::IssueWhere(picked, selIsEntCapturable);
    if (capturable.empty())
        return;
    // A subsystem stands for the ship that carries it; other kinds are not captured.
    Ent* first = capturable[0];
    Ship* target = MainUIIssue::IssueAsShip(first);
    if (target == nullptr && first->getEntType() == EntType::SubSystem) {
        const HardPoint* point = static_cast<SubSystem*>(first)->getHardPoint();
        target = point != nullptr ? point->getShip() : nullptr;
    }
    if (target != nullptr)
        issueCaptureCommand(m_selector.getSelected(), MainUIIssue::IssueOne(target));
}

void MainUIImpl::issueCaptureCommand(const Selection& ships, const Selection& targets)
{
    Ent* target = targets[0];
    if (target == nullptr)
        return;
    const bool allOfGroup = MainUIIssue::IssueAllOfAGroup(ships);
    // The ships that cannot capture attack the target instead.
    doAttackForNonAble(ships, AB_Capture, MainUIIssue::IssueOne(target), allOfGroup);
    MainUIIssue::IssueStandard(ships, AB_Capture, [&](const SquadronList& list, const Selection&) {
        sendCaptureOrder(list, MainUIIssue::IssueIdOf(target), localPlayer(), !allOfGroup);
    });
}

void MainUIImpl::IssueSpecialAttackCommand(const Selection& picked)
{
    const Selection targets = MainUIIssue::IssueWhere(picked, selIsEntAttackable);
    if (targets.empty())
        return;
    const Selection& selected = m_selector.getSelected();
    if (m_specialAttackKey <= 0) {
        issueAttackCommand(selected, targets, MainUIIssue::IssueAllOfAGroup(selected), true);
        return;
    }
    // Only the ships whose special attack is the chosen one.
    Selection chosen(MainUIIssue::kIssueUnwatched);
    for (Ent* ent : selected) {
        const Ship* ship = MainUIIssue::IssueAsShip(ent);
        if (ship != nullptr && ship->isCurrentlyAble(AB_SpecialAttack) &&
            ship->getSpecialAttackIndex() == m_specialAttackKey - 1)
            chosen.push_back(ent);
    }
    if (!chosen.empty())
        issueAttackCommand(chosen, targets, MainUIIssue::IssueAllOfAGroup(chosen), true);
}
