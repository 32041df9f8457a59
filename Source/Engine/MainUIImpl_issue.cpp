// The interface engine's orders from the selection: each filters the ships by what they can do now,
// turns them into a squadron list, sends one order with the local player's index through the send
// functions, and registers the ordered ships with the order feedback so that the player sees where
// they go. Ships that cannot do the ordered thing are, for several orders, sent to the target by a
// ship-relative move or told to attack it instead. The orders are the only thing the interface
// gives the simulation; what is computed here travels inside them, the same on every peer.
#include <algorithm>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/MainUIImpl.h"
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

namespace {

constexpr uint32_t kIssueUnwatched = 1u << SF_Unwatched;

Selection IssueAble(const Selection& ships, int32_t ability)
{
    Selection out(kIssueUnwatched);
    ships.getElementsParam(selShipIsCurrentlyAble, &ability, out);
    return out;
}

Selection IssueNotAble(const Selection& ships, int32_t ability)
{
    Selection out(kIssueUnwatched);
    ships.getElementsNotParam(selShipIsCurrentlyAble, &ability, out);
    return out;
}

Selection IssueWhere(const Selection& set, Selection::Predicate keep)
{
    Selection out(kIssueUnwatched);
    set.getElements(keep, out);
    return out;
}

Selection IssueOne(Ent* ent)
{
    Selection out(kIssueUnwatched);
    if (ent != nullptr)
        out.push_back(ent);
    return out;
}

SquadronList IssueSquadrons(const Selection& ships)
{
    SquadronList list;
    list.convert(ships);
    return list;
}

bool IssueAllOfAGroup(const Selection& set) { return StrikeGroup::isSelectionAllOfAStrikeGroup(set); }
bool IssueSplit(const Selection& set) { return !IssueAllOfAGroup(set); }

void IssueFeedback(const Selection& ships) { OrderFeedbackManager::registerRecentlyOrderedShips(ships); }

EntID IssueIdOf(const Ent* ent) { return ent != nullptr ? ent->getEntID() : EntID(); }

Ship* IssueAsShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

bool IssueHeldBySalCap(const Ent* ent)
{
    const Ship* ship = ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<const Ship*>(ent) : nullptr;
    return ship != nullptr && ship->getHoldingSalCapShip() != nullptr;
}

// The standard form: the able members; nothing when none is; the order for their squadrons when
// there are any; the feedback of `feedbackOf` (the able members unless the order says otherwise),
// also when no squadron could be ordered.
template <class Send>
void IssueStandard(const Selection& ships, int32_t ability, Send send, bool feedbackOfAll = false)
{
    const Selection able = IssueAble(ships, ability);
    if (able.empty())
        return;
    const SquadronList squadrons = IssueSquadrons(able);
    if (!squadrons.empty())
        send(squadrons, able);
    IssueFeedback(feedbackOfAll ? ships : able);
}

// The object's size for a ship-relative move: its bounding radius.
float IssueSizeOf(const Ent* ent) { return ent != nullptr ? ent->GetAOESphere().Radius : 0.0f; }

}  // namespace

// ---- Positional orders ---------------------------------------------------------------------------

void MainUIImpl::issueMoveCommand(const Selection& ships, const vector3& to, const vector3& from, const vector3*)
{
    IssueStandard(ships, AB_Move, [&](const SquadronList& list, const Selection& able) {
        sendMoveOrder(list, to, from, localPlayer(), false, IssueSplit(able));
    });
}

void MainUIImpl::issueMoveAttackCommand(const Selection& ships, const vector3& to, const vector3& from, const vector3*)
{
    IssueStandard(ships, AB_Move, [&](const SquadronList& list, const Selection& able) {
        sendMoveOrder(list, to, from, localPlayer(), true, IssueSplit(able));
    });
}

void MainUIImpl::issueRotateCommand(const Selection& ships, const vector3& to, const vector3& from, const vector3*)
{
    IssueStandard(ships, AB_Move,
             [&](const SquadronList& list, const Selection&) { sendRotateOrder(list, to, from, localPlayer()); });
}

namespace {

// Whether the current player may jump (a mission script can forbid it).
bool IssueMayJump(const MainUIImpl& ui)
{
    const Player* player = ui.getCurrentPlayer();
    if (player == nullptr && universe != nullptr)
        player = universe->getPlayer(static_cast<int32_t>(MainUIImpl::localPlayer()));
    return player != nullptr && player->m_hyperspacing;
}

}  // namespace

void MainUIImpl::issueHyperspaceCommand(const Selection& ships, const vector3& to, const vector3& from)
{
    if (!IssueMayJump(*this))
        return;
    const Selection able = IssueAble(ships, AB_Hyperspace);
    if (able.empty())
        return;
    SquadronList squadrons = IssueSquadrons(able);
    // A batch jumps together: every squadron of the batches the list reaches joins it. The batches
    // met are remembered here, not marked on the batches, so that the interface writes nothing the
    // simulation keeps.
    std::vector<const ShipBatch*> met;
    for (size_t i = 0; i < squadrons.size(); ++i) {
        const Squadron* squadron = squadrons[i];
        const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
        if (batch == nullptr || std::find(met.begin(), met.end(), batch) != met.end())
            continue;
        for (uint32_t s = 0; s < batch->m_count && s < ShipBatch::kMaxShips; ++s) {
            Ship* other = batch->m_ships[s];
            if (other == nullptr || other == squadron->getLeadShip() || other->getSquadron() == nullptr)
                continue;
            if (!squadrons.has(other->getSquadron()))
                squadrons.push_back(other->getSquadron());
        }
        met.push_back(batch);
    }
    if (!squadrons.empty())
        sendHyperspaceOrder(squadrons, to, from, false, localPlayer(), IssueSplit(able));
    IssueFeedback(able);
}

void MainUIImpl::issueDropMinesCommand(const Selection& ships, const vector3& origin, const vector3& to,
                                       const vector3& corner)
{
    IssueStandard(ships, AB_Mine, [&](const SquadronList& list, const Selection&) {
        sendLayMinesOrder(list, origin, to, corner, localPlayer());
    });
}

void MainUIImpl::setRallyPoint(const Selection& ships, const vector3& point)
{
    const Selection able = IssueAble(ships, AB_AcceptDocking);
    const SquadronList squadrons = IssueSquadrons(able);
    if (!able.empty() && !squadrons.empty())
        sendSetRallyPointOrder(squadrons, localPlayer(), point);
}

void MainUIImpl::setRallyPoint(const Selection& ships, EntID target)
{
    const Selection able = IssueAble(ships, AB_AcceptDocking);
    const SquadronList squadrons = IssueSquadrons(able);
    if (!able.empty() && !squadrons.empty())
        sendSetRallyPointOrder(squadrons, localPlayer(), target);
}

void MainUIImpl::issueWaypointMoveCommand(const Selection& ships, const std::vector<vector3>& points,
                                          const vector3& position, int32_t index, bool forward, bool looped)
{
    if (points.empty())
        return;
    IssueStandard(
        ships, AB_Move,
        [&](const SquadronList& list, const Selection&) {
            sendMoveWaypointOrder(list, position, points, index, forward, localPlayer(), looped, IssueSplit(ships));
        },
        true);
}

void MainUIImpl::issueMoveWaypointCommand(const Selection& ships, const std::vector<vector3>& points, bool,
                                          bool attackMove, Ent* target)
{
    if (points.empty())
        return;
    IssueStandard(ships, AB_Move, [&](const SquadronList& list, const Selection& able) {
        sendMoveTempWaypointOrder(list, points, attackMove, false, IssueIdOf(target), localPlayer(), IssueSplit(able));
    });
}

void MainUIImpl::issueParadeCommand(const Selection& ships)
{
    IssueStandard(
        ships, AB_Parade,
        [&](const SquadronList& list, const Selection&) {
            sendParadeOrder(list, EntID(), localPlayer(), IssueSplit(ships));
        },
        true);
}

// ---- Targeted orders -----------------------------------------------------------------------------

void MainUIImpl::IssueAttackCommand(const Selection& targets)
{
    const Selection attackable = IssueWhere(targets, selIsEntAttackable);
    if (attackable.empty())
        return;
    const Selection& selected = m_selector.getSelected();
    doAttackCommand(selected, attackable, false, IssueAllOfAGroup(targets));
    IssueFeedback(selected);
}

void MainUIImpl::IssueForceAttackCommand(const Selection& targets)
{
    Selection attackable = IssueWhere(targets, selIsEntForceAttackable);
    const Selection& selected = m_selector.getSelected();
    Selection own(kIssueUnwatched);
    own.convert(IssueSquadrons(selected));
    attackable.truncateWithSubsystem(own);
    if (attackable.empty())
        return;
    doAttackCommand(selected, attackable, false, IssueAllOfAGroup(targets));
    IssueFeedback(selected);
}

void MainUIImpl::IssueSpecialAttackCommand(const Selection& targets)
{
    const Selection attackable = IssueWhere(targets, selIsEntAttackable);
    if (attackable.empty())
        return;
    const bool allOfGroup = IssueAllOfAGroup(IssueAble(targets, AB_Attack));
    const Selection& selected = m_selector.getSelected();
    if (m_specialAttackKey > 0) {
        Selection chosen(kIssueUnwatched);
        for (Ent* ent : selected) {
            const Ship* ship = IssueAsShip(ent);
            if (ship != nullptr && ship->isCurrentlyAble(AB_SpecialAttack) &&
                ship->getSpecialAttackIndex() == m_specialAttackKey - 1)
                chosen.push_back(ent);
        }
        if (chosen.empty())
            return;
        doAttackCommand(chosen, attackable, true, allOfGroup);
        IssueFeedback(chosen);
        return;
    }
    doAttackCommand(selected, attackable, true, allOfGroup);
    IssueFeedback(selected);
}

void MainUIImpl::issueAttackCommand(const Selection& ships, const Selection& targets, bool allOfGroup,
                                    bool specialAttack)
{
    doAttackCommand(ships, targets, specialAttack, allOfGroup);
    IssueFeedback(ships);
}

void MainUIImpl::doAttackCommand(const Selection& ships, const Selection& targets, bool specialAttack, bool allOfGroup)
{
    const Selection able = IssueAble(ships, specialAttack ? AB_SpecialAttack : AB_Attack);
    if (able.empty())
        return;
    const SquadronList squadrons = IssueSquadrons(able);
    if (!squadrons.empty() && !targets.empty())
        sendAttackOrder(squadrons, targets, specialAttack, localPlayer(), !allOfGroup);
    IssueFeedback(able);
}

void MainUIImpl::IssueGuardCommand(const Selection& targets)
{
    Selection guarded = IssueWhere(targets, selIsEntGuardable);
    Selection guards(kIssueUnwatched);
    guards.convert(IssueSquadrons(m_selector.getSelected()));
    guards.truncate(guarded);
    guarded.truncateWithStrikeGroup(guards);
    if (!guards.empty() && !guarded.empty())
        issueGuardCommand(guards, guarded);
}

void MainUIImpl::issueGuardCommand(const Selection& ships, const Selection& targets)
{
    const bool allOfGroup = IssueAllOfAGroup(ships);
    doRelativeMoveForNonAble(ships, AB_Guard, targets, allOfGroup);
    const Selection able = IssueAble(ships, AB_Guard);
    if (able.empty())
        return;
    const SquadronList squadrons = IssueSquadrons(able);
    if (!squadrons.empty())
        sendGuardOrder(squadrons, targets, localPlayer(), !allOfGroup);
    IssueFeedback(ships);
}

void MainUIImpl::IssueDockCommand(const Selection& targets)
{
    Selection hosts(kIssueUnwatched);
    for (Ent* ent : targets) {
        const Ship* ship = IssueAsShip(ent);
        if (ship != nullptr && ship->isCurrentlyAble(AB_AcceptDocking) && !selIsEntEnemy(ent) && !IssueHeldBySalCap(ent))
            hosts.push_back(ent);
    }
    if (!hosts.empty())
        issueDockCommand(m_selector.getSelected(), hosts);
}

void MainUIImpl::issueDockCommand(const Selection& ships, const Selection& hosts)
{
    const bool allOfGroup = IssueAllOfAGroup(ships);
    const Selection accepting = IssueAble(hosts, AB_AcceptDocking);
    if (accepting.empty())
        return;
    doRelativeMoveForNonAble(ships, AB_Dock, hosts, allOfGroup);
    Selection docking = IssueWhere(ships, selShipCanDock);
    if (docking.empty())
        return;
    // A host does not dock with itself.
    docking.truncate(accepting);
    Selection rest(kIssueUnwatched);
    for (Ent* ent : ships)
        if (!docking.has(ent))
            rest.push_back(ent);
    doRelativeMove(rest, m_selector.getMouseOver(), allOfGroup);
    Ship* host = IssueAsShip(accepting[0]);
    rest.clear();
    for (uint32_t i = 0; i < docking.size();) {
        Ent* ent = docking[i];
        const Ship* ship = IssueAsShip(ent);
        if (ship == nullptr || host == nullptr || !DockCommand::canReceiveShip(host, ent, 0, false) ||
            IssueHeldBySalCap(ent)) {
            rest.push_back(ent);
            docking.remove(ent);
            continue;
        }
        ++i;
    }
    doRelativeMove(rest, m_selector.getMouseOver(), allOfGroup);
    const SquadronList squadrons = IssueSquadrons(docking);
    if (!squadrons.empty())
        sendDockOrder(squadrons, IssueIdOf(host), localPlayer(), !allOfGroup);
    IssueFeedback(ships);
}

void MainUIImpl::issueDockCommand(const Selection& ships, Ent* host)
{
    if (host != nullptr)
        issueDockCommand(ships, IssueOne(host));
    else
        issueDockCommand(ships);
}

void MainUIImpl::issueDockCommand(const Selection& ships)
{
    Selection docking(kIssueUnwatched);
    for (Ent* ent : ships)
        if (selShipCanDock(ent) && !IssueHeldBySalCap(ent))
            docking.push_back(ent);
    if (docking.empty())
        return;
    const SquadronList squadrons = IssueSquadrons(docking);
    if (!squadrons.empty())
        sendDockOrder(squadrons, EntID(), localPlayer(), true);
    IssueFeedback(ships);
}

void MainUIImpl::IssueRepairCommand(const Selection& targets)
{
    const Selection repairable = IssueWhere(targets, selIsLatchRepairable);
    if (!repairable.empty())
        issueRepairCommand(m_selector.getSelected(), repairable);
}

void MainUIImpl::issueRepairCommand(const Selection& ships, const Selection& targets)
{
    doRelativeMoveForNonAble(ships, AB_Repair, targets, IssueAllOfAGroup(ships));
    const Selection able = IssueAble(ships, AB_Repair);
    if (able.empty())
        return;
    const Selection repairable = IssueWhere(targets, selIsLatchRepairable);
    if (repairable.empty())
        return;
    const SquadronList squadrons = IssueSquadrons(able);
    // A repair always takes the repairers out of their strike groups.
    if (!squadrons.empty())
        sendRepairOrder(squadrons, repairable, localPlayer(), true);
    IssueFeedback(able);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships, const Selection& targets)
{
    const bool allOfGroup = IssueAllOfAGroup(ships);
    Selection others = IssueNotAble(ships, AB_Harvest);
    Selection escorts(kIssueUnwatched);
    for (Ent* ent : others) {
        const Ship* ship = IssueAsShip(ent);
        if (ship != nullptr && ship->isCurrentlyAble(AB_AcceptDocking) && ship->isCurrentlyAble(AB_Guard))
            escorts.push_back(ent);
    }
    others.truncate(escorts);
    const Selection harvesters = IssueAble(ships, AB_Harvest);
    if (harvesters.empty())
        return;
    const SquadronList escortSquadrons = IssueSquadrons(escorts);
    if (!escortSquadrons.empty()) {
        sendGuardOrder(escortSquadrons, harvesters, localPlayer(), !allOfGroup);
        IssueFeedback(escorts);
    }
    doRelativeMove(others, targets, allOfGroup);
    const Selection resources = IssueWhere(targets, selIsEntHarvestable);
    if (resources.empty())
        return;
    const SquadronList squadrons = IssueSquadrons(harvesters);
    if (!squadrons.empty())
        sendResourceOrder(squadrons, resources, localPlayer(), !allOfGroup);
    IssueFeedback(harvesters);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships, Ent* target)
{
    if (target != nullptr)
        issueHarvestCommand(ships, IssueOne(target));
    else
        issueHarvestCommand(ships);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships)
{
    const Selection none(kIssueUnwatched);
    IssueStandard(
        ships, AB_Harvest,
        [&](const SquadronList& list, const Selection&) {
            sendResourceOrder(list, none, localPlayer(), IssueSplit(ships));
        },
        true);
}

void MainUIImpl::IssueCaptureCommand(const Selection& targets)
{
    Selection capturable = IssueWhere(targets, selIsEntCapturable);
    if (capturable.empty())
        return;
    // A subsystem stands for the ship that carries it.
    for (uint32_t i = capturable.size(); i-- > 0;) {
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
    Ent* first = targets.empty() ? nullptr : targets[0];
    const bool allOfGroup = IssueAllOfAGroup(ships);
    doRelativeMoveForNonAble(ships, AB_SalCap, IssueOne(first), allOfGroup);
    const Selection salCap = IssueAble(ships, AB_SalCap);
    if (!salCap.empty()) {
        const SquadronList squadrons = IssueSquadrons(salCap);
        if (!squadrons.empty())
            sendSalCapOrder(squadrons, targets, localPlayer(), !allOfGroup);
        IssueFeedback(salCap);
    }
    doAttackForNonAble(ships, AB_Capture, IssueOne(first), allOfGroup);
    Selection capture = IssueAble(ships, AB_Capture);
    capture.truncate(salCap);
    if (!capture.empty()) {
        const SquadronList squadrons = IssueSquadrons(capture);
        if (!squadrons.empty())
            sendCaptureOrder(squadrons, targets, localPlayer(), !allOfGroup);
        IssueFeedback(capture);
    }
}

void MainUIImpl::issueSalvageCommand(const Selection& ships, Ship* target)
{
    doRelativeMoveForNonAble(ships, AB_Salvage, IssueOne(target), IssueAllOfAGroup(ships));
    IssueStandard(ships, AB_Salvage, [&](const SquadronList& list, const Selection&) {
        sendSalvageOrder(list, IssueIdOf(target), localPlayer(), IssueSplit(ships));
    });
}

void MainUIImpl::IssueSalCapCommand(const Selection& targets)
{
    Selection chosen(kIssueUnwatched);
    for (Ent* ent : targets)
        if (selIsEntSalvageCapturable(ent) &&
            (ent->getEntType() == EntType::Ship || ent->getEntType() == EntType::Salvage))
            chosen.push_back(ent);
    if (!chosen.empty())
        issueSalCapCommand(m_selector.getSelected(), chosen);
}

void MainUIImpl::issueSalCapCommand(const Selection& ships, const Selection& targets)
{
    doRelativeMoveForNonAble(ships, AB_SalCap, IssueOne(targets.empty() ? nullptr : targets[0]), IssueAllOfAGroup(ships));
    IssueStandard(ships, AB_SalCap, [&](const SquadronList& list, const Selection&) {
        sendSalCapOrder(list, targets, localPlayer(), IssueSplit(ships));
    });
}

void MainUIImpl::IssueKamikazeCommand(const Selection& targets)
{
    const Selection attackable = IssueWhere(targets, selIsEntAttackable);
    if (!attackable.empty())
        issueKamikazeCommand(m_selector.getSelected(), attackable);
}

void MainUIImpl::issueKamikazeCommand(const Selection& ships, const Selection& targets)
{
    IssueStandard(ships, AB_Kamikaze, [&](const SquadronList& list, const Selection&) {
        if (!targets.empty())
            sendKamikazeOrder(list, targets, localPlayer(), IssueSplit(ships));
    });
}

void MainUIImpl::IssueHyperspaceCommand(const Selection& targets)
{
    const Selection gates = IssueWhere(targets, selIsEntReadyHyperspaceGate);
    if (!gates.empty())
        issueHyperspaceViaGateCommand(m_selector.getSelected(), IssueIdOf(gates[0]));
}

void MainUIImpl::issueHyperspaceViaGateCommand(const Selection& ships, EntID gate)
{
    if (!IssueMayJump(*this))
        return;
    IssueStandard(ships, AB_HyperspaceViaGate, [&](const SquadronList& list, const Selection&) {
        sendHyperspaceViaGateOrder(list, gate, localPlayer());
    });
}

void MainUIImpl::issueFormHyperspaceGateCommand(const Selection& ships, const Selection& gates)
{
    const Selection able = IssueAble(ships, AB_FormHyperspaceGate);
    const Selection partners = IssueAble(gates, AB_FormHyperspaceGate);
    if (able.empty() || partners.empty())
        return;
    // One squadron forms the gate with one partner.
    Ship* former = IssueAsShip(able[0]);
    Squadron* squadron = former != nullptr ? former->getSquadron() : nullptr;
    if (squadron == nullptr)
        return;
    SquadronList list;
    list.push_back(squadron);
    sendFormHyperspaceGateOrder(list, IssueIdOf(partners[0]), localPlayer());
    if (Ship* lead = squadron->getLeadShip())
        IssueFeedback(IssueOne(lead));
}

void MainUIImpl::IssueCustomCommand(const Selection& targets)
{
    if (!targets.empty())
        if (Ship* ship = IssueAsShip(targets[0]))
            issueCustomCommand(targets, ship);
}

void MainUIImpl::issueCustomCommand(const Selection& ships, Ent* target)
{
    doRelativeMoveForNonAble(ships, AB_Custom, IssueOne(target), IssueAllOfAGroup(ships));
    IssueStandard(ships, AB_Custom, [&](const SquadronList& list, const Selection&) {
        sendCustomOrder(list, IssueIdOf(target), localPlayer());
    });
}

// ---- Orders on the ships alone -------------------------------------------------------------------

void MainUIImpl::issueHaltCommand(const Selection& selection)
{
    // One ship able to stop is enough: the whole selection stops.
    if (IssueAble(selection, AB_Stop).empty())
        return;
    const SquadronList squadrons = IssueSquadrons(selection);
    if (!squadrons.empty())
        sendHaltOrder(squadrons, localPlayer(), IssueSplit(selection));
}

void MainUIImpl::issueCloakCommand(const Selection& ships)
{
    const Selection able = IssueAble(ships, AB_Cloak);
    if (able.empty())
        return;
    // Off only when every able ship is cloaked already.
    bool on = false;
    for (Ent* ent : able) {
        const Ship* ship = IssueAsShip(ent);
        const CloakManager* cloak = ship != nullptr ? ship->getCloakManager() : nullptr;
        if (cloak == nullptr || !cloak->cloakingActive())
            on = true;
    }
    const SquadronList squadrons = IssueSquadrons(ships);
    if (!squadrons.empty())
        sendCloakOrder(squadrons, on, localPlayer());
}

void MainUIImpl::issueDefenseFieldCommand(const Selection& ships)
{
    const Selection able = IssueAble(ships, AB_DefenseField);
    if (able.empty())
        return;
    bool on = false;
    for (Ent* ent : able) {
        const Ship* ship = IssueAsShip(ent);
        const DefenseFieldManager* field = ship != nullptr ? ship->getDefenseFieldManager() : nullptr;
        if (field == nullptr || !field->fieldActive())
            on = true;
    }
    const SquadronList squadrons = IssueSquadrons(ships);
    if (!squadrons.empty())
        sendDefenseFieldOrder(squadrons, on, localPlayer());
}

void MainUIImpl::issueRetireCommand(const Selection& selection)
{
    const Selection able = IssueAble(selection, AB_Retire);
    if (!able.empty()) {
        const SquadronList squadrons = IssueSquadrons(able);
        if (!squadrons.empty())
            sendRetireOrder(squadrons, localPlayer());
    }
    const Selection subsystems = IssueWhere(selection, selIsRetireableSubSystem);
    if (!subsystems.empty())
        sendRetireSubSystemsOrder(subsystems, localPlayer());
    IssueFeedback(selection);
}

void MainUIImpl::issueRelativeMoveCommand(const Selection& ships, EntID target)
{
    const Selection able = IssueAble(ships, AB_Move);
    Selection targets = IssueOne(target.getAliveEntPtr());
    targets.truncateWithSubsystem(able);
    if (targets.empty())
        return;
    doRelativeMove(able, targets, IssueAllOfAGroup(able));
    IssueFeedback(able);
}

void MainUIImpl::issueHotkeyGroupCommand(const Selection&, int32_t) { ++m_hotkeyGroupIssues; }

// ---- Supporting operations -----------------------------------------------------------------------

void MainUIImpl::doRelativeMove(const Selection& ships, const Selection& targets, bool allOfGroup)
{
    if (ships.empty() || targets.empty())
        return;
    vector3 centre(0.0f, 0.0f, 0.0f);
    ships.getInterpolatedExtents(nullptr, nullptr, &centre);
    float shipsSize = 0.0f;
    for (Ent* ent : ships)
        shipsSize = std::max(shipsSize, IssueSizeOf(ent));
    Ent* target = targets[0];
    const float targetSize = IssueSizeOf(target);
    const vector3 at = target->getPosition();
    vector3 offset(centre.x - at.x, 0.0f, centre.z - at.z);
    // Straight above or below the target: any horizontal side will do.
    if (offset.x == 0.0f && offset.z == 0.0f)
        offset.x = 1.0f;
    offset.NormalizeToLength(std::fabs(targetSize) + std::fabs(shipsSize) + 50.0f);
    const SquadronList squadrons = IssueSquadrons(ships);
    if (!squadrons.empty())
        sendMoveToEntOrder(squadrons, IssueIdOf(target), offset, centre, localPlayer(), !allOfGroup);
    IssueFeedback(ships);
}

void MainUIImpl::doRelativeMoveForNonAble(const Selection& ships, int32_t ability, const Selection& targets,
                                          bool allOfGroup)
{
    if (targets.empty())
        return;
    const Selection others = IssueNotAble(ships, ability);
    if (!others.empty())
        doRelativeMove(others, targets, allOfGroup);
}

void MainUIImpl::doAttackForNonAble(const Selection& ships, int32_t ability, const Selection& targets, bool allOfGroup)
{
    if (targets.empty())
        return;
    const Selection others = IssueNotAble(ships, ability);
    if (!others.empty())
        doAttackCommand(others, targets, false, allOfGroup);
}
