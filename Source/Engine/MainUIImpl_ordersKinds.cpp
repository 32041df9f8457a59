// The interface engine's orders of the kinds this edition alone has: turning in place, salvage
// capture, kamikaze runs and the ship types' custom commands. Each sends one order with the local
// player's index and registers the ordered ships with the order feedback.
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

// Sends the rotate, salvage-capture, kamikaze and custom orders, each through IssueStandard, which
// is given the ability to ask for and a callback that sends. IssueSalCapCommand and
// IssueKamikazeCommand first reduce the targets to those that qualify and then pair them with the
// current selection. Salvage capture and custom orders also send the ships lacking the ability
// near the target beforehand. Turning has no ability of its own here: it asks for AB_Move, and the
// middle button in MOVE supplies its two points from the disc.
void MainUIImpl::issueRotateCommand(const Selection& ships, const vector3& to, const vector3& from, const vector3*)
{
    MainUIIssue::IssueStandard(ships, AB_Move,
             [&](const SquadronList& list, const Selection&) { sendRotateOrder(list, to, from, localPlayer()); });
}

void MainUIImpl::IssueSalCapCommand(const Selection& targets)
{
    Selection chosen(MainUIIssue::kIssueUnwatched);
    // The type check narrows the predicate further: only ships and salvage are kept, so a
    // subsystem is dropped even if the predicate accepts it.
    for (Ent* ent : targets)
        if (selIsEntSalvageCapturable(ent) &&
            (ent->getEntType() == EntType::Ship || ent->getEntType() == EntType::Salvage))
            chosen.push_back(ent);
    if (!chosen.empty())
        issueSalCapCommand(m_selector.getSelected(), chosen);
}

void MainUIImpl::issueSalCapCommand(const Selection& ships, const Selection& targets)
{
    // Ships unable to capture gather near the first target only, whereas the capture order below
    // carries the whole target list. The empty check keeps targets[0] from being read when there
    // is none.
    doRelativeMoveForNonAble(ships, AB_SalCap, MainUIIssue::IssueOne(targets.empty() ? nullptr : targets[0]), MainUIIssue::IssueAllOfAGroup(ships));
    MainUIIssue::IssueStandard(ships, AB_SalCap, [&](const SquadronList& list, const Selection&) {
        sendSalCapOrder(list, targets, localPlayer(), MainUIIssue::IssueSplit(ships));
    });
}

void MainUIImpl::IssueKamikazeCommand(const Selection& targets)
{
    // Uses the same attackable test as the vote for the Attack mode, so a target that cannot be
    // attacked cannot be rammed.
    const Selection attackable = MainUIIssue::IssueWhere(targets, selIsEntAttackable);
    if (!attackable.empty())
        issueKamikazeCommand(m_selector.getSelected(), attackable);
}

void MainUIImpl::issueKamikazeCommand(const Selection& ships, const Selection& targets)
{
    MainUIIssue::IssueStandard(ships, AB_Kamikaze, [&](const SquadronList& list, const Selection&) {
        // The check sits inside the callback, so with no targets the ships are still processed by
        // IssueStandard but no order is sent.
        if (!targets.empty())
            sendKamikazeOrder(list, targets, localPlayer(), MainUIIssue::IssueSplit(ships));
    });
}

void MainUIImpl::IssueCustomCommand(const Selection& targets)
{
    if (!targets.empty())
        if (Ship* ship = MainUIIssue::IssueAsShip(targets[0]))
            issueCustomCommand(targets, ship);
}

void MainUIImpl::issueCustomCommand(const Selection& ships, Ent* target)
{
    // Both steps use the same target: ships without a custom command move near it, and the able
    // ones get the order with its id.
    doRelativeMoveForNonAble(ships, AB_Custom, MainUIIssue::IssueOne(target), MainUIIssue::IssueAllOfAGroup(ships));
    MainUIIssue::IssueStandard(ships, AB_Custom, [&](const SquadronList& list, const Selection&) {
        sendCustomOrder(list, MainUIIssue::IssueIdOf(target), localPlayer());
    });
}
