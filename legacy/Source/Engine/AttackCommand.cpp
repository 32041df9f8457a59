/*
 * Runs a squadron's attack as a small state machine that update advances once per tick. Each tick
 * first settles the target: GetCurrentTarget keeps the current one while isAttackable accepts it,
 * otherwise thins the list, refills it from the squadron's retaliation targets and ranks what is
 * left with CompareShipsByPriority. The state then decides which move the formations get, with the
 * attacker's tuning supplying break style, break distance and peel interval. Formations hold their
 * own copies of the work as formation commands, so a target that leaves the game must be taken off
 * their lists as well as the squadron's. The save rows tie the members to the record by name and
 * offset.
 */
#include "Source/Engine/AttackCommand.h"

#include <cmath>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntGoneHooks.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace attack_cmd {

// Gives -1 for a null object or one without static data. familyRank treats that as unlisted and
// isAttackable refuses it, so callers need no null test of their own.
int32_t AttackFamilyOf(const Ent* object)
{
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    return type != nullptr ? type->AttackFamily : -1;
}

// Null covers three cases alike: no object, no mesh and a mesh without an owner.
const Player* OwnerOf(const Ent* object)
{
    EntWithMesh* mesh = object != nullptr ? const_cast<Ent*>(object)->getEntMeshPtr() : nullptr;
    return mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
}

// An enemy of the player: an object with a mesh whose owner exists and is not allied with it.
bool IsEnemyOf(const Ent* object, int32_t player)
{
    if (object == nullptr || const_cast<Ent*>(object)->getEntMeshPtr() == nullptr)
        return false;
    // An object without an owner is not an enemy. The constructor therefore counts it as a target
    // that needs a forced attack.
    const Player* owner = OwnerOf(object);
    return owner != nullptr && !Alliance::isAllied(owner->getPlayerIndex(), player);
}

// Left squared to spare the root, so whatever it is compared with must be squared too, as
// m_BreakDistanceSqr and kArrivedSquared are.
float SquaredDistance(const vector3& a, const vector3& b)
{
    const vector3 d = a - b;
    return dot(d, d);
}

// The flight at the target with an offset in world axes: heading free, infinitely close, path
// finding on, no slowing at the goal.
FormationTargetInfo AtTarget(const Ent* target, const vector3& offset)
{
    DynamicPoint point;
    point.UseSpaceObjectAtWorldOffset(target, offset);
    FormationTargetInfo flight;
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(false);
    flight.setMoveInfinitelyClose(true);
    flight.setDoPathFinding(true);
    flight.setSlowDownAtGoal(false);
    return flight;
}

// Null when the squadron is missing or has no formations, which is why callers test the result
// before giving it an order.
Formation* FirstFormation(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

}  // namespace attack_cmd

// ---- Ranking -----------------------------------------------------------------------------------

int32_t CompareShipsByPriority::familyRank(const AttackCommandStaticInfo* tuning, int32_t family)
{
    // The priority table is indexed by family and holds places counted from 1, with 0 or less for
    // a family that has none. An entry of 1 gives rank 0, an entry of 3 gives rank 2, and an entry
    // of 0, like a family outside the table, gives 10000 and sorts last.
    if (tuning == nullptr || family < 0 || static_cast<size_t>(family) >= tuning->m_priorities.size())
        return kUnlistedRank;
    const int32_t place = tuning->m_priorities[static_cast<size_t>(family)];
    return place > 0 ? place - 1 : kUnlistedRank;
}

// Each criterion decides only when the ones before it tie. Two objects equal in everything,
// distance included, compare false both ways round, which is what lets best keep the earlier one.
bool CompareShipsByPriority::Compare(const Ent& a, const Ent& b) const
{
    const bool aliveA = a.getCurrentHealth() > 0.0f && !a.isDead();
    const bool aliveB = b.getCurrentHealth() > 0.0f && !b.isDead();
    if (aliveA != aliveB)
        return aliveA;
    const int32_t rankA = familyRank(tuning, attack_cmd::AttackFamilyOf(&a));
    const int32_t rankB = familyRank(tuning, attack_cmd::AttackFamilyOf(&b));
    if (rankA != rankB)
        return rankA < rankB;
    // Applies only when exactly one of the two is the current target. Both uses in this file pass
    // null here, so for them distance follows directly after rank.
    if (currentTarget != nullptr && (&a == currentTarget) != (&b == currentTarget))
        return &a == currentTarget;
    // With no attacker, distances are measured from the world origin.
    const vector3 from = attacker != nullptr ? attacker->getPosition() : vector3(0.0f, 0.0f, 0.0f);
    return attack_cmd::SquaredDistance(a.getPosition(), from) < attack_cmd::SquaredDistance(b.getPosition(), from);
}

// A single pass that skips null entries. Duplicates do no harm, since an object never compares
// better than itself.
Ent* CompareShipsByPriority::best(const Selection& targets) const
{
    Ent* best = nullptr;
    for (Ent* candidate : targets) {
        if (candidate == nullptr)
            continue;
        if (best == nullptr || Compare(*candidate, *best))
            best = candidate;
    }
    return best;
}

// The dynamic_cast gives null when the ship's attack data is of another type. Callers must cope
// with null: they fall back to the straight approach, the full weapon range and a peel interval of
// 0.35.
const AttackCommandStaticInfo* AttackCommand::tuningOf(const Squadron* squadron)
{
    const Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    return first != nullptr ? dynamic_cast<const AttackCommandStaticInfo*>(first->getCommandDataStatic(LCOMMAND_Attack))
                            : nullptr;
}

Ent* AttackCommand::getBestTarget(Squadron* squadron, const Selection& targets)
{
    const Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    // Without a ship there is neither tuning nor a position to rank from, so the first entry is
    // returned as it stands.
    if (first == nullptr)
        return targets.empty() ? nullptr : targets[0];
    return CompareShipsByPriority{tuningOf(squadron), first, nullptr}.best(targets);
}

// ---- What may be attacked ----------------------------------------------------------------------

bool AttackCommand::isAttackable(const Ent* object, void* command)
{
    // The tests only reject, and an object must pass them all. GetCurrentTarget runs them on the
    // current target every tick, so losing sight of it is enough to drop it.
    if (object == nullptr)
        return false;
    const int32_t family = attack_cmd::AttackFamilyOf(object);
    const Family* row = family >= 0 ? FamilyListMgr::instance()->getList(FamilyListMgr::Attack).GetFamily(family) : nullptr;
    if (row == nullptr || row->numParam == 0)
        return false;
    if ((object->getDeterministicFlags() & (Ent::DF_Dead | Ent::DF_InHyperspace | Ent::DF_Sleeping)) != 0)
        return false;
    // Written as a negated comparison so that a health that is not a number is refused as well.
    if (!(object->getCurrentHealth() > 0.0f))
        return false;
    // The untyped pointer is read as a Command without a check, so a caller may pass nothing else
    // but null.
    const auto* running = static_cast<const Command*>(command);
    const int32_t player = running != nullptr ? running->getPlayerIndex() : -1;
    const bool scripted = running != nullptr && running->getCommandOrigin() == CO_Script;
    if (!scripted && const_cast<Ent*>(object)->getVisibility().getLevel(player) != Visibility::kSeen)
        return false;
    const Player* owner = attack_cmd::OwnerOf(object);
    // Only an attack command with its force flag set gets past this. Any other kind of command
    // fails the cast and can never have an ally as its target.
    if (owner != nullptr && player >= 0 && Alliance::isAllied(owner->getPlayerIndex(), player)) {
        const auto* attack = dynamic_cast<const AttackCommand*>(running);
        if (attack == nullptr || !attack->m_forceAttack)
            return false;
    }
    return true;
}

// ---- Construction and record -------------------------------------------------------------------

namespace {

// Walks every squadron, because any of them may list the object. The object is only compared for
// removal. m_CurrentTarget needs no care here, as it holds an ID that is looked up on each use,
// not a pointer.
void ForgetGoneTarget(Ent* gone)
{
    if (universe == nullptr)
        return;
    for (const auto& [id, squadron] : universe->getSquadronIDMap()) {
        // A squadron can hold an attack in any of these three places, and one that is waiting
        // keeps its target list too. The type test before each static_cast is what makes the cast
        // valid.
        for (Command* command : {squadron->getActiveCommand(), squadron->getInactiveCommand(),
                                 squadron->getFrustratedCommand()}) {
            if (command != nullptr && command->getCommandType() == LCOMMAND_Attack)
                static_cast<AttackCommand*>(command)->m_targetList.remove(gone);
        }
        for (Formation* formation : squadron->getFormations()) {
            FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
            if (command != nullptr && command->getType() == FormationCommand::Attack)
                static_cast<FormationAttackCommand*>(command)->m_targetList.remove(gone);
            else if (command != nullptr && command->getType() == FormationCommand::Move)
                static_cast<FormationMoveCommand*>(command)->m_Targets.remove(gone);
        }
    }
}

}  // namespace

// Both constructors call this, so an attack restored from a save is covered as well as a newly
// ordered one.
void AttackCommand::watchGoneTargets() { EntGoneHooks::add(&ForgetGoneTarget); }

AttackCommand::AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                             bool specialAttack, const vector3& groupOffset)
    : Command(squadron, origin), m_groupOffset(groupOffset)
{
    watchGoneTargets();
    // Starting from the squadron's own position means an attack that never gets a target is at
    // distance zero from its goal, so the first update finishes it.
    if (squadron != nullptr)
        m_lastKnownEnemyPos = squadron->getPositionDtrm();
    const int32_t player = getPlayerIndex();
    // One target that is not an enemy forces the whole command, and the flag then lets
    // isAttackable accept allies for every entry of the list.
    for (Ent* target : targets) {
        if (!attack_cmd::IsEnemyOf(target, player))
            m_forceAttack = true;
    }
    m_retaliating = retaliating;
    const Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    // The request is granted only if the first ship can use the special attack at this moment;
    // otherwise this is an ordinary attack.
    m_specialAttack = specialAttack && first != nullptr && first->isCurrentlyAble(AB_SpecialAttack);
    m_targetList = targets;
    m_State = Start;
    const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
    // The attack value serves as the number of ships per peeled group. Zero means no peeling, and
    // the squadron then attacks as one formation.
    m_nNumberOfShipsInMicroFormations = type != nullptr && type->attackValue > 0 ? type->attackValue : 0;
}

// Each plain row states element size and count by hand, for example 4 and 3 for a vector3, so a
// member that changes type needs its row changed with it. m_ownMove has no row: it starts false
// and every update clears it.
struct AttackCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Embedded<Selection>("m_targetList", QV_SAVE_OFFSET(AttackCommand, m_targetList), 1, SDF_Determ),
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(AttackCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Plain("m_Time", QV_SAVE_OFFSET(AttackCommand, m_Time), 4, 1, SDF_Determ),
        SaveRow::Plain("m_BreakDistanceSqr", QV_SAVE_OFFSET(AttackCommand, m_BreakDistanceSqr), 4, 1, SDF_Determ),
        EntIDSaveRow::Row("m_CurrentTarget", QV_SAVE_OFFSET(AttackCommand, m_CurrentTarget), SDF_Determ),
        SaveRow::Plain("m_nNumberOfShipsInMicroFormations", QV_SAVE_OFFSET(AttackCommand, m_nNumberOfShipsInMicroFormations),
                       4, 1, SDF_Determ),
        SaveRow::Plain("m_retaliating", QV_SAVE_OFFSET(AttackCommand, m_retaliating), 1, 1, SDF_Determ),
        SaveRow::Plain("m_lastValidTargetsAttackFamilyID", QV_SAVE_OFFSET(AttackCommand, m_lastValidTargetsAttackFamilyID),
                       4, 1, SDF_Determ),
        SaveRow::Plain("m_specialAttack", QV_SAVE_OFFSET(AttackCommand, m_specialAttack), 1, 1, SDF_Determ),
        SaveRow::Plain("m_lastKnownEnemyPos", QV_SAVE_OFFSET(AttackCommand, m_lastKnownEnemyPos), 4, 3, SDF_Determ),
        SaveRow::Plain("m_forceAttack", QV_SAVE_OFFSET(AttackCommand, m_forceAttack), 1, 1, SDF_Determ),
        SaveRow::Plain("m_kamiAttack", QV_SAVE_OFFSET(AttackCommand, m_kamiAttack), 1, 1, SDF_Determ),
        SaveRow::Plain("m_groupOffset", QV_SAVE_OFFSET(AttackCommand, m_groupOffset), 4, 3, SDF_Determ),
        SaveRow::Plain("m_NDspawnedBattleEvent", QV_SAVE_OFFSET(AttackCommand, m_NDspawnedBattleEvent), 1, 1, 0),
    };
};

// Saving and restoring share the row table and the chunk name, and both must stay the same on the
// two sides for a record to be read back.
bool AttackCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<AttackCommandSaveRows::rows>(data, "AttackCommand", this, type);
}

bool AttackCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("AttackCommand", this, AttackCommandSaveRows::rows);
}

// ---- Targets -----------------------------------------------------------------------------------

void AttackCommand::scanForNewTargets()
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return;
    // A deliberate attack first looks for more of the kind it was fighting, so it carries on
    // without turning into a retaliation. Objects are appended without a check for duplicates;
    // GetCurrentTarget calls this only with an empty list.
    if (!m_retaliating) {
        Selection found;
        squadron->getRetaliationTargets(found, AGGRESSIVE);
        for (Ent* object : found) {
            if (attack_cmd::AttackFamilyOf(object) == m_lastValidTargetsAttackFamilyID)
                m_targetList.push_back(object);
        }
    }
    // Reached with an empty list when nothing of the same family was found, or when already
    // retaliating. The family no longer matters then.
    if (m_targetList.empty()) {
        Selection found;
        squadron->getRetaliationTargets(found, AGGRESSIVE);
        for (Ent* object : found)
            m_targetList.push_back(object);
        // Only an attack that found something to answer becomes a retaliation: one that found
        // nothing still flies to where its target was last seen.
        if (!m_targetList.empty())
            m_retaliating = true;
    }
}

Ent* AttackCommand::GetCurrentTarget()
{
    Squadron* squadron = getSquadron();
    Ent* current = m_CurrentTarget.getEntPtr();
    // With no ship to rank for, the current target is returned unchecked and the list is left
    // alone.
    if (squadron == nullptr || squadron->getFirstShip() == nullptr)
        return current;
    // A valid target is kept even if a better ranked one is on the list, so the squadron does not
    // switch in the middle of an approach.
    if (current != nullptr && !current->isDead() && isAttackable(current, this))
        return current;
    Selection kept;
    for (Ent* object : m_targetList) {
        if (isAttackable(object, this))
            kept.push_back(object);
    }
    m_targetList = kept;
    if (m_targetList.empty())
        scanForNewTargets();
    Ship* first = squadron->getFirstShip();
    // The old target has just been ruled out, so no current target is passed to favour.
    Ent* best = CompareShipsByPriority{tuningOf(squadron), first, nullptr}.best(m_targetList);
    if (best != nullptr) {
        // Remembered so that the next scan can look for the same family after this target is gone.
        m_lastValidTargetsAttackFamilyID = attack_cmd::AttackFamilyOf(best);
        m_CurrentTarget = best->getEntID();
        return best;
    }
    // Where the target was last seen stays, so that the squadron flies there (overwriting it with
    // the squadron's own position would end every chase where it stands).
    m_CurrentTarget = EntID();
    return nullptr;
}

// ---- The tick ----------------------------------------------------------------------------------

void AttackCommand::publishFinished()
{
    Squadron* squadron = getSquadron();
    if (GameEventSys::Instance() == nullptr || squadron == nullptr)
        return;
    GameEvent_ShipCombat event(squadron->getPlayerOwner(), kFinishedCombatKind, squadron);
    GameEventSys::Instance()->PublishEvent(event);
}

// The event goes out before the clean-up regroups the squadron. The false is meant to be returned
// straight from update, ending the command.
bool AttackCommand::finish()
{
    publishFinished();
    cleanUpCommand();
    return false;
}

// A fraction of 0.8 and a longest range of 1000 give 800. Without tuning the whole range counts,
// and without a lead ship the reach is 0.
float AttackCommand::breakReach(const Ship* lead) const
{
    const AttackCommandStaticInfo* tuning = tuningOf(getSquadron());
    const float fraction = tuning != nullptr ? tuning->m_value : 1.0f;
    return fraction * (lead != nullptr ? lead->getMaxActiveWeaponRange() : 0.0f);
}

bool AttackCommand::update(float dt)
{
    m_ownMove = false;
    // Runs down in every state but is read only while peeling off, which is why Approaching sets
    // it to zero before moving on.
    m_Time -= dt;
    // The target the approach was flown at: picking may replace it (it died or may no longer be
    // attacked), and then the approach starts again at the new one.
    const Ent* remembered = m_CurrentTarget.getEntPtr();
    // May replace or clear m_CurrentTarget, so the remembered target has to be read before this
    // call.
    Ent* target = GetCurrentTarget();
    if (target != nullptr)
        m_lastKnownEnemyPos = target->getPosition();
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return finish();
    // Past this block, every state but ToLastKnownPosition has a target and a lead ship, and the
    // cases below use both without testing. A new state must either keep to that or do its own
    // tests.
    if (m_State != ToLastKnownPosition &&
        (m_targetList.empty() || squadron == nullptr || target == nullptr || squadron->getFirstShip() == nullptr)) {
        // A retaliation ends as soon as it has no target. Other attacks end here only within 200
        // units of the last known position, 200 squared being 40000.
        if (m_retaliating ||
            attack_cmd::SquaredDistance(squadron->getPositionDtrm(), m_lastKnownEnemyPos) < kArrivedSquared)
            return finish();
        FlyToLastKnownPosition();
    }
    Ship* lead = squadron->getFirstShip();
    const AttackCommandStaticInfo* tuning = tuningOf(squadron);
    const int32_t family = attack_cmd::AttackFamilyOf(target);
    const bool styled = tuning != nullptr && tuning->m_styleTables.tuningFor(family) != nullptr;
    const int32_t breakStyle = styled ? tuning->getHowToBreakFormation(family) : StraightAndScatter;
    switch (m_State) {
    case Start:
        // Gathers the squadron into one formation, so that an order to the first formation moves
        // all of it. Each style below sets the next state itself.
        squadron->FormFormations(1);
        switch (breakStyle) {
        case StraightAndScatter:
            flyStraightAtEnemy(target, lead);
            break;
        case BreakImmediately:
            breakAllAndAttack(target);
            break;
        case ClimbAndPeelOff:
            // The break distance is left over from an earlier approach and is 0 in a new command,
            // so a first attack always climbs. On a restart against a target already within reach,
            // the squadron breaks at once.
            if (m_BreakDistanceSqr > attack_cmd::SquaredDistance(lead->getPosition(), target->getPosition()))
                breakAllAndAttack(target);
            else
                flyToAboveEnemy(target, lead);
            break;
        default:
            dbFatalfAux("Unknown Break formation style %d", breakStyle);
            return false;
        }
        return true;
    case Approaching: {
        // The formation is still flying at the old target, so the approach is ordered afresh on
        // the next tick.
        if (target != remembered) {
            m_State = Start;
            return true;
        }
        // Finishing the move counts as close too, so an approach that stops short of the break
        // distance still goes on to attack. With a reach of 800 the limit is 640000, and a lead
        // ship 700 away, at 490000, is inside it.
        const bool close = squadron->FormationFinishedMovementCommands() ||
                           m_BreakDistanceSqr > attack_cmd::SquaredDistance(lead->getPosition(), target->getPosition());
        if (breakStyle == ClimbAndPeelOff) {
            if (close) {
                m_Time = 0.0f;
                m_State = PeelingOff;
            }
        } else if (breakStyle == StraightAndScatter) {
            if (close)
                breakAllAndAttack(target);
        } else {
            dbFatalfAux("Unknown Break formation style %d", breakStyle);
            return false;
        }
        return true;
    }
    case PeelingOff:
        // One group leaves each time the timer runs out. With an interval of 0.35 and ticks of
        // 0.1, the next group goes on the fourth tick after the last.
        if (m_Time <= 0.0f) {
            Formation* first = attack_cmd::FirstFormation(squadron);
            Formation* peeled = first != nullptr && m_nNumberOfShipsInMicroFormations > 0
                                    ? squadron->PeelOffShips(first, static_cast<uint32_t>(m_nNumberOfShipsInMicroFormations),
                                                             PeelOff_FromLast)
                                    : nullptr;
            if (peeled != nullptr) {
                peeled->Attack(target, m_targetList);
                m_Time = tuning != nullptr ? tuning->m_peelOffInterval : 0.35f;
            } else {
                // No group could be split off, so the ships still in the first formation attack
                // together and peeling ends.
                if (first != nullptr)
                    first->Attack(target, m_targetList);
                m_State = AllAttacking;
            }
        }
        return true;
    case AllAttacking:
        makeSureAllAreAttacking(target);
        return true;
    case ToLastKnownPosition: {
        // A target has turned up on the way, so the attack begins again with a full approach.
        if (target != nullptr) {
            m_State = Start;
            return true;
        }
        // Arrival is judged by sight: with a visual range of 3000 the search ends within 1500 of
        // the point, as a target still there would have been noticed.
        const float half = 0.5f * (lead != nullptr ? lead->getVisualRange() : 0.0f);
        if (attack_cmd::SquaredDistance(squadron->getPositionDtrm(), m_lastKnownEnemyPos) < half * half)
            return finish();
        return true;
    }
    default:
        return false;
    }
}

// ---- The moves ---------------------------------------------------------------------------------

void AttackCommand::flyStraightAtEnemy(Ent* target, Ship* lead)
{
    const float reach = breakReach(lead);
    // Nine tenths keeps the aim point inside the break distance. With a reach of 1000 the offset
    // is at most 900, so a lead ship arriving there has already passed the limit.
    const float d = reach * 0.9f;
    // The shortened offset is stored, so later approaches start from it. A length of zero is
    // handled apart, because there is no direction to scale to.
    if (m_groupOffset.length() >= d)
        m_groupOffset = d > 0.0f ? m_groupOffset.NormalizeToLength(d) : vector3(0.0f, 0.0f, 0.0f);
    if (Formation* first = attack_cmd::FirstFormation(getSquadron()))
        first->Move(attack_cmd::AtTarget(target, m_groupOffset));
    m_BreakDistanceSqr = reach * reach;
    m_State = Approaching;
}

void AttackCommand::flyToAboveEnemy(Ent* target, Ship* lead)
{
    const float reach = breakReach(lead);
    const float d = reach * 0.9f;
    m_BreakDistanceSqr = reach * reach;
    // The aim point combines the side the squadron comes from, the group offset and a climb, then
    // is scaled back to d. With d at 900, a level approach along x and no group offset, the sum
    // (900, 900, 0) becomes about (636, 636, 0), which is 45 degrees above the target.
    vector3 away = lead->getPosition() - target->getPosition();
    away = away.length() > 0.0f ? away.NormalizeToLength(d) : vector3(0.0f, 0.0f, 0.0f);
    vector3 offset = away + m_groupOffset + vector3(0.0f, d, 0.0f);
    // The parts can cancel out, and a zero vector cannot be scaled, so the target's own position
    // is used then.
    offset = offset.length() > 0.0f ? offset.NormalizeToLength(d) : vector3(0.0f, 0.0f, 0.0f);
    if (Formation* first = attack_cmd::FirstFormation(getSquadron()))
        first->Move(attack_cmd::AtTarget(target, offset));
    m_State = Approaching;
}

void AttackCommand::breakAllAndAttack(Ent* target)
{
    Squadron* squadron = getSquadron();
    Formation* first = attack_cmd::FirstFormation(squadron);
    if (first != nullptr && m_nNumberOfShipsInMicroFormations > 0) {
        // Repeats until no further group can be split off. The size test above matters, since a
        // group size of zero would ask for empty groups.
        while (Formation* peeled = squadron->PeelOffShips(first, static_cast<uint32_t>(m_nNumberOfShipsInMicroFormations),
                                                          PeelOff_FromLast))
            peeled->Attack(target, m_targetList);
    }
    // Whatever was not peeled off attacks as well, which is the whole squadron when the group size
    // is zero.
    if (first != nullptr)
        first->Attack(target, m_targetList);
    m_State = AllAttacking;
}

// A formation that has a command is left undisturbed. Only one whose command has ended, or that
// never had one, is sent at the current target.
void AttackCommand::makeSureAllAreAttacking(Ent* target)
{
    for (Formation* formation : getSquadron()->getFormations()) {
        if (formation->getFormationCommand() == nullptr)
            formation->Attack(target, m_targetList);
    }
}

void AttackCommand::FlyToLastKnownPosition()
{
    Squadron* squadron = getSquadron();
    squadron->FormFormations(1);
    // The goal is a fixed point in space, not an object, so it does not move with the lost target.
    DynamicPoint point;
    point.UseVector(m_lastKnownEnemyPos);
    FormationTargetInfo flight;
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(false);
    flight.setMoveInfinitelyClose(false);
    flight.setDoPathFinding(true);
    if (Formation* first = attack_cmd::FirstFormation(squadron))
        first->Move(flight);
    m_State = ToLastKnownPosition;
}

void AttackCommand::kamikaze()
{
    const AttackCommandStaticInfo* tuning = tuningOf(getSquadron());
    // The flag makes a second call do nothing, so the formations are not split and ordered again.
    if (m_kamiAttack || tuning == nullptr || !tuning->allowsKamikaze())
        return;
    m_kamiAttack = true;
    Squadron* squadron = getSquadron();
    // As many formations as ships, so each ship makes its own run.
    squadron->FormFormations(squadron->count());
    Ent* target = m_CurrentTarget.getEntPtr();
    for (Formation* formation : squadron->getFormations())
        formation->Attack(target, m_targetList);
}

// ---- Slots -------------------------------------------------------------------------------------

void AttackCommand::cleanUpCommand()
{
    Command::cleanUpCommand();
    if (Squadron* squadron = getSquadron())
        squadron->FormFormations(1);
}

// The target list, current target and last known position are kept, so the next update takes up
// the same attack from its beginning.
void AttackCommand::resetCommand()
{
    if (Squadron* squadron = getSquadron())
        squadron->stopFormations();
    m_State = Start;
}

bool AttackCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // An attack style's own move order must not end the attack it serves.
    if (m_ownMove)
        return false;
    if (newCommand == nullptr)
        return true;
    auto* attack = dynamic_cast<AttackCommand*>(newCommand);
    // Any other kind of command takes over. So does a deliberate attack when this one is only a
    // retaliation.
    if (newType != LCOMMAND_Attack || attack == nullptr || (m_retaliating && !attack->m_retaliating))
        return true;
    bool anyRunning = false;
    bool allAccepted = true;
    if (Squadron* squadron = getSquadron()) {
        // The loop does not stop at the first refusal, so every attacking formation is offered the
        // new targets. A single refusal still makes the new command take over.
        for (Formation* formation : squadron->getFormations()) {
            auto* running = dynamic_cast<FormationAttackCommand*>(formation->getFormationCommand());
            if (running == nullptr)
                continue;
            anyRunning = true;
            if (!running->handleNewTargets(attack->m_targetList))
                allAccepted = false;
        }
    }
    // Before any formation is attacking, as during the approach, there is nobody to ask. The new
    // attack is then absorbed only if its list still holds the current target.
    const bool absorbed = anyRunning ? allAccepted : attack->m_targetList.has(m_CurrentTarget.getEntPtr());
    if (!absorbed)
        return true;
    // State, current target, break distance and group offset stay as they are, so the running
    // manoeuvre continues with the new list and flags.
    m_targetList = attack->m_targetList;
    m_retaliating = false;
    m_specialAttack = attack->m_specialAttack;
    m_forceAttack = attack->m_forceAttack;
    return false;
}
