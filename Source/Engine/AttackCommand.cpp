/*
 * Drives a squadron's attack order as a state machine stepped by update(): choose a target,
 * approach it in a style that depends on its attack family, break off, keep the formation
 * attacking, or fly to where the last target was seen. Targets are filtered by isAttackable and
 * ranked by CompareShipsByPriority. Each tick refreshes the target before it looks at the state,
 * so the approach and attack states can rely on a target and a ship. The state, target list and
 * kamikaze flags are also changed between ticks, by competing orders and by other squadrons of the
 * strike group; going back to Start makes the next tick plan the approach anew.
 */
#include "Source/Engine/AttackCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A band index of a non-negative value: 0 for anything not above 0 (a zero band size over a zero
// distance among them), the largest index for anything beyond it (a zero band size over a distance).
uint32_t BandIndex(float value)
{
    // The negated comparison also catches NaN, which a plain "value <= 0" would let through to the
    // cast.
    if (!(value > 0.0f))
        return 0;
    // 4294967040 is the largest float below 2^32. Casting a float beyond the range of uint32_t is
    // undefined, so the clamp has to come before the cast.
    if (value >= 4294967040.0f)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

// Null when there are no tweaks; the three band getters below then fall back to their built-in
// sizes.
const ITweak::CombatInfoTweaks* Combat()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? &tweak->CombatInfo : nullptr;
}

float PriorityDistanceBand()
{
    const auto* combat = Combat();
    return combat != nullptr ? combat->priorityDistanceBandSize : 0.99f;
}

float DistanceBand()
{
    const auto* combat = Combat();
    return combat != nullptr ? combat->distanceBandSize : 0.99f;
}

uint32_t AttackerBand()
{
    const auto* combat = Combat();
    return combat != nullptr ? combat->attackerBandSize : 400u;
}

// The ship of a ship or of a subsystem; null for anything else.
const Ship* ShipOfTarget(const Ent& ent)
{
    Ent& object = const_cast<Ent&>(ent);
    if (const Ship* ship = object.getShipPtr())
        return ship;
    if (const SubSystem* sub = object.getSubSystemPtr())
        return sub->getShip();
    return nullptr;
}

// Whether ships of the player or an ally are capturing, or latched onto, the object's ship.
bool BeingTakenByFriend(const Ent& target, int32_t attackerPlayer)
{
    // A negative index stands for no player, who has no friends to take anything.
    if (attackerPlayer < 0)
        return false;
    const Ship* ship = ShipOfTarget(target);
    if (ship == nullptr)
        return false;
    const LatchPointManager* capture = ship->getCaptureManager();
    if (capture != nullptr && capture->isLatchedToPlayerOrAllyShip(attackerPlayer))
        return true;
    const LatchPointManager* latch = ship->getLatchPointManager();
    return latch != nullptr && latch->isLatchedToPlayerOrAllyShip(attackerPlayer);
}

// Gives -1 for a null object, one without a mesh and one without an owner; BeingTakenByFriend
// answers false for that index.
int32_t PlayerOf(const Ent* ent)
{
    const EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

// The facing band of a target: floor(10 cos) of the angle between the heading and the way to it.
int32_t FacingBand(const vector3& heading, const vector3& toTarget)
{
    // A target at the attacker's own position has no direction; +z is taken instead of dividing by
    // zero.
    const float length = toTarget.length();
    const vector3 way = length > 0.0f ? toTarget / length : vector3(0.0f, 0.0f, 1.0f);
    // With a heading of length 1, dead ahead gives 10 and straight behind -10. Rounding down, not
    // towards zero, keeps the two sides of the beam apart: a cosine of 0.05 gives band 0, one of
    // -0.05 gives band -1.
    return static_cast<int32_t>(std::floor(10.0f * dot(heading, way)));
}

// Rounds up, so any attacker at all lifts a ship out of band 0: with a band of 400, no attackers
// give 0, 1 to 400 give 1 and 401 give 2. A band of zero returns the plain count and so avoids the
// division. A subsystem is counted by the attackers of its ship.
uint32_t AttackersBand(const Ent& target, uint32_t band)
{
    const Ship* ship = ShipOfTarget(target);
    const uint32_t count = ship != nullptr ? ship->getShipsAttacking().count() : 0;
    if (band == 0)
        return count;
    return (count + band - 1) / band;
}

// An enemy of the player: an object with a mesh whose owner is not allied with the player.
bool IsEnemy(const Ent* object, int32_t player)
{
    // An object without a mesh is no enemy here, although isAttackable treats it as one. In the
    // constructor such a target therefore marks the order as forced.
    const EntWithMesh* mesh = object != nullptr ? object->getEntMeshPtr() : nullptr;
    if (mesh == nullptr)
        return false;
    const Player* owner = mesh->getPlayerOwner();
    return owner == nullptr || !Alliance::isAllied(owner->m_playerIndex, player);
}

// The -1 for a missing object or type lies outside the priority table, so familyPriority ranks it
// as unlisted.
int32_t AttackFamilyOf(const Ent* object)
{
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    return type != nullptr ? type->AttackFamily : -1;
}

}  // namespace

// Accepts null. The flag exists only in the static data of types with a mesh, so anything else
// fails the cast and cannot be surrounded.
bool AttackCommand::canBeSurrounded(const Ent* object)
{
    const EntStatic* type = object != nullptr && object->getEntMeshPtr() != nullptr ? object->getStatic() : nullptr;
    const auto* mesh = dynamic_cast<const EntWithMeshStatic*>(type);
    return mesh != nullptr && mesh->canSurround;
}

namespace {

float Radius(const Ent* object) { return object != nullptr ? object->getBoundingSphere().Radius : 0.0f; }

// Twice... the length of an object's half extents: a sphere's radius on every axis.
float BoundsLength(const Ent* object)
{
    // The length is the radius times the square root of 3: a radius of 100 gives about 173.2.
    const float r = Radius(object);
    return vector3(r, r, r).length();
}

// How far a focused strike-group member keeps from a target it surrounds.
float DesiredDistance(const Ent* target, const Squadron* squadron)
{
    if (target == nullptr)
        return 0.0f;
    // For a target of radius 100 and an own ship of radius 20 this is 2.5 * 173.2 + 2 * 34.6,
    // about 502.
    float distance = 2.5f * BoundsLength(target);
    if (squadron != nullptr && squadron->m_ship != nullptr)
        distance += 2.0f * BoundsLength(squadron->m_ship);
    return distance;
}

// `v` scaled to `length`; along +z when `v` has none.
vector3 ScaledTo(vector3 v, float length) { return v.NormalizeToLength(length); }

// The maneuver that starts a kamikaze run's dive.
uint32_t EmptyManeuver() { return FlightManeuverManager::getManeuverID("Empty"); }

// Indexed by m_State in getDebugStrings, so the names must stay in the order of the states, with
// GoingToLastPos last.
const char* const kAttackCommandStateNames[] = {"ATTACKSTATE_Start", "ATTACKSTATE_MovingToTarget", "ATTACKSTATE_BreakingOff",
                                   "ATTACKSTATE_Attacking", "ATTACKSTATE_GoingToLastPos"};

// Used by both save and restore, so a member that has to survive a saved game needs a row with its
// right size and count. m_ordersOnly has none; restore() derives it from m_kamiAttack.
const SaveData kAttackCommandRows[14] = {
    SaveRow::Embedded<Selection>("m_targetList", QV_SAVE_OFFSET(AttackCommand, m_targetList), 1, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(AttackCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(AttackCommand, m_Time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_BreakDistanceSqr", QV_SAVE_OFFSET(AttackCommand, m_BreakDistanceSqr), 4, 1, SDF_Determ),
    SaveRow::Kind("m_CurrentTarget", QV_SAVE_OFFSET(AttackCommand, m_CurrentTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_retaliating", QV_SAVE_OFFSET(AttackCommand, m_retaliating), 1, 1, SDF_Determ),
    SaveRow::Plain("m_lastValidTargetsAttackFamilyID", QV_SAVE_OFFSET(AttackCommand, m_lastValidTargetsAttackFamilyID), 4,
                   1, SDF_Determ),
    SaveRow::Plain("m_specialAttack", QV_SAVE_OFFSET(AttackCommand, m_specialAttack), 1, 1, SDF_Determ),
    SaveRow::Plain("m_lastKnownEnemyPos", QV_SAVE_OFFSET(AttackCommand, m_lastKnownEnemyPos), 4, 3, SDF_Determ),
    SaveRow::Plain("m_forceAttack", QV_SAVE_OFFSET(AttackCommand, m_forceAttack), 1, 1, SDF_Determ),
    SaveRow::Plain("m_kamiAttack", QV_SAVE_OFFSET(AttackCommand, m_kamiAttack), 1, 1, SDF_Determ),
    SaveRow::Plain("m_groupOffset", QV_SAVE_OFFSET(AttackCommand, m_groupOffset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_NDspawnedBattleEvent", QV_SAVE_OFFSET(AttackCommand, m_NDspawnedBattleEvent), 1, 1, 0),
    SaveRow::Plain("m_initializeWithKamiAttack", QV_SAVE_OFFSET(AttackCommand, m_initializeWithKamiAttack), 1, 1,
                   SDF_Determ),
};

}  // namespace

// ---- Ranking -----------------------------------------------------------------------------------

uint32_t CompareShipsByPriority::familyPriority(const AttackCommandStaticInfo* tuning, int32_t family)
{
    // A missing table, a family outside it and an entry of zero or less all end in the same
    // unlisted priority, so callers need not check the family first.
    if (tuning == nullptr || family < 0 || static_cast<size_t>(family) >= tuning->m_priorities.size())
        return kUnlistedPriority;
    const int32_t priority = tuning->m_priorities[static_cast<size_t>(family)];
    return priority > 0 ? static_cast<uint32_t>(priority) : kUnlistedPriority;
}

// Lower is better, and priority trades against distance. With a multiplier of 1 and a band size of
// 1000, priority 2 at distance 2500 scores 20 + 25 = 45 and loses to priority 3 at distance 1000,
// which scores 30 + 10 = 40.
uint64_t CompareShipsByPriority::score(const Ent& target, float distance) const
{
    const uint32_t priority = familyPriority(data.tuning, AttackFamilyOf(&target));
    const float weighted = 10.0f * static_cast<float>(priority) * target.getAttackPriorityMultiplier();
    // Added in 64 bits, because either band may be clamped to the largest 32-bit value and the sum
    // would wrap round.
    return static_cast<uint64_t>(BandIndex(weighted)) + BandIndex(10.0f * distance / PriorityDistanceBand());
}

// True when `a` is the better target. The tests run from strongest to weakest and a later one
// counts only when all earlier ones tie, so moving one changes which targets are picked.
bool CompareShipsByPriority::Compare(const Ent& a, const Ent& b) const
{
    // Testing `a` first makes two dead objects compare false both ways, that is, as equals.
    // Answering true for both orders would break the ordering minElement relies on. The pair of
    // tests for targets being taken follows the same pattern.
    if (a.getCurrentHealth() <= 0.0f)
        return false;
    if (b.getCurrentHealth() <= 0.0f)
        return true;
    const int32_t player = PlayerOf(data.attacker);
    if (BeingTakenByFriend(a, player))
        return false;
    if (BeingTakenByFriend(b, player))
        return true;

    // Without an attacker, distances are measured from the origin and the heading below is +z.
    const vector3 from = data.attacker != nullptr ? data.attacker->getPosition() : vector3::zero;
    const vector3 toA = a.getPosition() - from;
    const vector3 toB = b.getPosition() - from;
    const float da = toA.length();
    const float db = toB.length();
    const uint64_t sa = score(a, da);
    const uint64_t sb = score(b, db);
    if (sa != sb)
        return sa < sb;
    // A current target wins only among equal scores: it stops switching between equals but does
    // not hold off a better one.
    if (data.currentTarget != nullptr) {
        if (&a == data.currentTarget)
            return true;
        if (&b == data.currentTarget)
            return false;
    }
    // Distances in the same band count as equal here, which lets the number of attackers and the
    // facing decide between targets at nearly the same distance.
    const float band = DistanceBand();
    const uint32_t bandA = BandIndex(da / band);
    const uint32_t bandB = BandIndex(db / band);
    if (bandA != bandB)
        return bandA < bandB;
    if (a.getEntType() == EntType::Ship && b.getEntType() == EntType::Ship) {
        const uint32_t attackersA = AttackersBand(a, AttackerBand());
        const uint32_t attackersB = AttackersBand(b, AttackerBand());
        // The ship with more attackers wins, which gathers fire on it. Pairs with a subsystem or
        // another kind of object skip this test.
        if (attackersA != attackersB)
            return attackersA > attackersB;
    }
    const vector3 heading = data.attacker != nullptr ? data.attacker->getCoordSys().GetRow(2) : vector3(0, 0, 1);
    const int32_t facingA = FacingBand(heading, toA);
    const int32_t facingB = FacingBand(heading, toB);
    if (facingA != facingB)
        return facingA > facingB;
    // The exact distance settles what the bands left open; equal distances give false both ways.
    return da < db;
}

// The comparison serves as "less than", so the minimum of the selection is the best target; an
// empty selection gives null.
Ent* CompareShipsByPriority::best(const Selection& targets) const
{
    return targets.empty() ? nullptr : targets.minElement(*this);
}

Ent* AttackCommand::getBestTarget(Squadron* squadron, const Selection& targets)
{
    // Without a lead ship there is no position or tuning to rank by, so the first target of the
    // list is taken.
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (ship == nullptr)
        return targets.empty() ? nullptr : targets[0];
    const ShipStatic* type = ship->getShipStatic();
    return CompareShipsByPriority({type != nullptr ? type->getAttackData() : nullptr, ship, nullptr}).best(targets);
}

// ---- What may be attacked ----------------------------------------------------------------------

bool AttackCommand::isAttackable(const Ent* target, const Command* command)
{
    if (target == nullptr)
        return false;
    const EntStatic* type = target->getStatic();
    const Family* family = type != nullptr ? type->GetAttackFamily() : nullptr;
    // A type needs an attack family to be attacked at all, and a family whose numParam is 0 counts
    // as none.
    if (family == nullptr || family->numParam == 0)
        return false;
    if (target->isInHyperspace() || target->isSleeping())
        return false;
    // Written as "not above zero", so a health that is NaN is rejected too.
    if (!(target->getCurrentHealth() > 0.0f) || target->isDead())
        return false;
    const int32_t player = command != nullptr ? command->getPlayerIndex() : -1;
    // Scripted commands skip the visibility test, so a script can send a squadron against
    // something its player does not see. Without a command the player is -1 and the test is
    // skipped as well.
    if (player >= 0 && (command == nullptr || command->getCommandOrigin() != CO_Script)) {
        Ent* seen = const_cast<Ent*>(target);
        if (seen->getVisibility().getVisibility(static_cast<uint32_t>(player)) == VisNone)
            return false;
    }
    const auto* attack = command != nullptr && command->getCommandType() == COMMAND_Attack
                             ? dynamic_cast<const AttackCommand*>(command)
                             : nullptr;
    const EntWithMesh* mesh = target->getEntMeshPtr();
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    // An object without a mesh or an owner counts as an enemy. An ally passes only through the
    // force flag of an attack command; another type of command cannot force it.
    const bool enemy = mesh == nullptr || owner == nullptr || !Alliance::isAllied(owner->m_playerIndex, player) ||
                       (attack != nullptr && attack->m_forceAttack);
    if (!enemy)
        return false;
    // Only ships carry the latch managers tested below, and a subsystem is judged by those of its
    // ship. Anything else has passed all tests by now.
    const Ship* targetShip = ShipOfTarget(*target);
    if (targetShip == nullptr)
        return true;
    // The attacker's own salvage or capture of the target, and a target friends have latched onto.
    const Squadron* squadron = command != nullptr ? command->getSquadron() : nullptr;
    const Ship* attacker = squadron != nullptr ? squadron->m_ship : nullptr;
    const LatchPointManager* latches[2] = {targetShip->getCaptureManager(), targetShip->getLatchPointManager()};
    for (const LatchPointManager* latch : latches) {
        if (latch == nullptr)
            continue;
        if (attacker != nullptr && latch->isShipRegistered(attacker))
            return false;
        if (player >= 0 && latch->isLatchedToPlayerOrAllyShip(player))
            return false;
    }
    return true;
}

// Without tuning data the squadron flies straight in and scatters.
int32_t AttackCommand::getBreakStyleFor(const AttackCommandStaticInfo* tuning, int32_t family)
{
    return tuning != nullptr ? tuning->getHowToBreakFormation(family) : StraightAndScatter;
}

// ---- Life --------------------------------------------------------------------------------------

AttackCommand::AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                             bool specialAttack, const vector3& groupOffset, bool kamikaze)
    : Command(squadron, origin),
      m_targetList(targets),
      m_retaliating(retaliating),
      m_groupOffset(groupOffset),
      m_initializeWithKamiAttack(kamikaze)
{
    // Until a target is seen, the last known position is the squadron's own. An order that finds
    // no target on its first tick is therefore already near it and finishes instead of flying off.
    if (squadron != nullptr)
        m_lastKnownEnemyPos = squadron->getPositionDtrm();
    const int32_t player = getPlayerIndex();
    // One target that is no enemy marks the whole order as forced, and isAttackable then lets
    // allies pass for every entry of the list.
    for (const Ent* target : targets) {
        if (!IsEnemy(target, player)) {
            m_forceAttack = true;
            break;
        }
    }
    const Ship* ship = squadron != nullptr ? squadron->m_ship : nullptr;
    // The ability is checked once, when the order is made; a ship that lacks it gets a normal
    // attack.
    m_specialAttack = specialAttack && ship != nullptr && ship->isCurrentlyAble(AB_SpecialAttack);
}

AttackCommand::AttackCommand(SaveGameData* data) : Command(data) {}

bool AttackCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "AttackCommand", kAttackCommandRows); }

bool AttackCommand::restore(SaveGameData* data)
{
    const bool ok = restoreWith(data, "AttackCommand", kAttackCommandRows);
    // Only a kamikaze run keeps the mark beyond one update.
    m_ordersOnly = m_kamiAttack;
    return ok;
}

void AttackCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    const auto line = [&out](const char* text) { out.push_back({text, {0.8f, 0.8f, 1.0f, 1.0f}}); };
    // A state outside the table gives an empty line instead of a read past its end.
    line(m_State >= 0 && m_State <= GoingToLastPos ? kAttackCommandStateNames[m_State] : "");
    if (m_retaliating)
        line("ATTACKSTATE_Retaliating");
    if (m_forceAttack)
        line("ATTACKSTATE_ForceAttack");
}

// The attack the formation is running takes precedence over m_CurrentTarget. Unlike
// GetCurrentTarget, this only looks and never picks a new target or edits the list, so destination
// queries can call it at any time.
Ent* AttackCommand::getTargetNonDeterministicSafe() const
{
    const Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    const auto* attack = formation != nullptr ? dynamic_cast<const FormationAttackCommand*>(formation->getFormationCommand())
                                              : nullptr;
    if (attack != nullptr)
        return attack->getTargetNonDeterministicSafe();
    return m_CurrentTarget.getEntPtr();
}

vector3 AttackCommand::getDestinationDtrm() const
{
    if (const Ent* target = getTargetNonDeterministicSafe())
        return target->getPosition();
    return m_State == GoingToLastPos ? m_lastKnownEnemyPos : Command::getDestinationDtrm();
}

// Makes the same choice as getDestinationDtrm, but takes the target's interpolated position in
// place of its simulated one.
vector3 AttackCommand::getDestinationVis() const
{
    if (Ent* target = getTargetNonDeterministicSafe())
        return target->getInterpolData().getInterpolPosition();
    return m_State == GoingToLastPos ? m_lastKnownEnemyPos : Command::getDestinationVis();
}

// ---- Targets -----------------------------------------------------------------------------------

Ent* AttackCommand::GetCurrentTarget()
{
    // A target is kept for as long as it may be attacked. Ranking runs only once it is lost, so a
    // better target that turns up later does not pull the squadron away.
    Squadron* squadron = m_pSquadron;
    const int32_t player = getPlayerIndex();
    // The rules are applied for the squadron's active command, whose player, origin and force flag
    // isAttackable reads.
    const Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    Ent* current = m_CurrentTarget.getEntPtr();
    if (current != nullptr) {
        const Ship* ship = current->getShipPtr();
        const LatchPointManager* latch = ship != nullptr ? ship->getLatchPointManager() : nullptr;
        if (latch != nullptr && player >= 0 && latch->isLatchedToPlayerOrAllyShip(player)) {
            // Friends are taking it: it is no target any more.
            m_targetList.remove(current);
            m_CurrentTarget = EntID();
            current = nullptr;
        } else if (!current->isDead() && isAttackable(current, active)) {
            return current;
        }
    }
    Ship* ship = squadron != nullptr ? squadron->m_ship : nullptr;
    // Without a ship the list is neither filtered nor ranked.
    if (ship == nullptr)
        return current;
    // Entries that may not be attacked at this moment leave the list for good. The callback takes
    // a void pointer, hence the const_cast; isAttackable only reads the command.
    m_targetList.makeElementsParam(
        [](const Ent* object, void* command) { return isAttackable(object, static_cast<const Command*>(command)); },
        const_cast<Command*>(active));
    if (m_targetList.empty())
        scanForNewTargets();
    const ShipStatic* type = ship->getShipStatic();
    // No current target is passed: this point is reached only when the old one is gone or no
    // longer attackable, so it must not win ties.
    Ent* best = CompareShipsByPriority({type != nullptr ? type->getAttackData() : nullptr, ship, nullptr}).best(m_targetList);
    if (best == nullptr) {
        // Where the last target was seen stays: the squadron flies there (the squadron's own
        // position, from construction, when it never saw one).
        m_CurrentTarget = EntID();
        return nullptr;
    }
    m_CurrentTarget = best->getEntID();
    // Remembered so that scanForNewTargets can look for more of the same family after this target
    // is gone.
    m_lastValidTargetsAttackFamilyID = AttackFamilyOf(best);
    return best;
}

void AttackCommand::scanForNewTargets()
{
    Squadron* squadron = m_pSquadron;
    // A passive squadron never looks for further targets; its order has only the list it was
    // given.
    if (squadron == nullptr || squadron->getTactics() == PASSIVE)
        return;
    // First choice: targets of the same attack family as the last one, so that the order carries
    // on with the same kind of enemy.
    if (!m_retaliating) {
        Selection found(SelectionFlagMask(2));
        squadron->getRetaliationTargets(found, AGGRESSIVE);
        m_targetList.append(found);
        const int32_t family = m_lastValidTargetsAttackFamilyID;
        m_targetList.makeElementsParam(
            [](const Ent* object, void* wanted) { return AttackFamilyOf(object) == *static_cast<const int32_t*>(wanted); },
            const_cast<int32_t*>(&family));
    }
    // Second choice: any retaliation target, whatever its family. From here on the order counts as
    // retaliation, which a player's new attack order may replace freely.
    if (m_targetList.empty()) {
        Selection found(SelectionFlagMask(2));
        squadron->getRetaliationTargets(found, AGGRESSIVE);
        m_targetList.append(found);
        // Set even when nothing was found. With no target left, internalUpdate then finishes the
        // order instead of flying to the last known position.
        m_retaliating = true;
    }
}

// ---- The tick ----------------------------------------------------------------------------------

bool AttackCommand::update(float dt)
{
    // The step comes first, because the group's centre below depends on the state and target it
    // leaves behind. A result of 0 means that the command is over.
    const int32_t result = internalUpdate(dt);
    Squadron* squadron = m_pSquadron;
    StrikeGroup* group = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    // Only the member whose target is the group's focus may move the centre; others would
    // overwrite each other's choice.
    if (group != nullptr && group->getTargetIsFocusOf(squadron->m_strikeGroupMember)) {
        if (result == 0) {
            group->setAltCenter(EntID(), -1);
        } else {
            const Ent* target = m_CurrentTarget.getEntPtr();
            const bool surround = squadron->m_ship != nullptr && m_State == Attacking && canBeSurrounded(target);
            // The group centres on the target only while a target that can be surrounded is under
            // attack. In every other state the empty id is passed, so an earlier centre does not
            // linger.
            group->setAltCenter(surround ? target->getEntID() : EntID(), 2);
        }
    }
    return result != 0;
}

// Does nothing without an event system or a squadron. With null targets the event keeps its
// default selection, as when finish() announces the end.
void AttackCommand::publishCombat(const Selection* targets, int32_t code) const
{
    GameEventSys* events = GameEventSys::Instance();
    if (events == nullptr || m_pSquadron == nullptr)
        return;
    GameEvent_ShipCombat combat(m_pSquadron->getPlayerOwner(), code, m_pSquadron);
    if (targets != nullptr)
        combat.m_selection = *targets;
    events->PublishEvent(combat);
}

// The common way out of internalUpdate when no target is left. The 0 it returns becomes false in
// update().
int32_t AttackCommand::finish()
{
    publishCombat(nullptr, 2);
    cleanUpCommand();
    return 0;
}

int32_t AttackCommand::internalUpdate(float dt)
{
    Squadron* squadron = m_pSquadron;
    // Counts down in every state, but only BreakingOff reads it.
    m_Time -= dt;
    // Kept because GetCurrentTarget may choose another target; MovingToTarget compares the two.
    const EntID before = m_CurrentTarget;
    Ent* target = GetCurrentTarget();
    Ship* ship = squadron != nullptr ? squadron->m_ship : nullptr;

    if (target != nullptr) {
        // Refreshed on each tick with a target, so that once it vanishes this holds the place
        // where it was last seen.
        m_lastKnownEnemyPos = target->getPosition();
        if (m_kamiAttack && ship != nullptr) {
            // Ramming starts when the bounding spheres are within kRamReach of touching. The
            // squared distance is compared, which saves a square root.
            const float reach = Radius(ship) + Radius(target) + kRamReach;
            if ((squadron->getPositionDtrm() - target->getPosition()).lengthSquared() <= reach * reach)
                ship->kamikaze(target);
        }
    }
    // breakAllAndAttack turns the movement off only for a member that follows another. Once it
    // follows nobody, nothing else would steer it, so the movement comes back.
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr && squadron->m_attackStyleMovementDisabled &&
        squadron->m_strikeGroupFollow == EntID())
        squadron->m_attackStyleMovementDisabled = false;

    // Past this block, every state but GoingToLastPos has a squadron, a ship and a target: the
    // block either returns or switches to GoingToLastPos. The cases below use the pointers
    // unchecked because of this.
    if (m_State != GoingToLastPos &&
        (squadron == nullptr || m_targetList.empty() || target == nullptr || ship == nullptr)) {
        // 40000 is 200 squared: within 200 units of the last known position there is nothing to
        // fly to, and the order ends here.
        const bool near = squadron != nullptr &&
                          (squadron->getPositionDtrm() - m_lastKnownEnemyPos).lengthSquared() < 40000.0f;
        if (near || m_retaliating)
            return finish();
        flyToLastKnownPosition();
    }

    switch (m_State) {
    case Start: {
        float desired = -1.0f;
        const int32_t style = getBreakStyleForStrikeGroup(target, &desired);
        switch (style) {
        case BreakImmediately:
            breakAllAndAttack(target);
            break;
        case ClimbAndPeelOff:
            // The break distance is still that of the previous approach, since flyToAboveEnemy
            // sets it only afterwards. A squadron that plans again within that distance attacks
            // without a second climb.
            if ((ship->getPosition() - target->getPosition()).lengthSquared() < m_BreakDistanceSqr)
                breakAllAndAttack(target);
            else
                flyToAboveEnemy(target);
            break;
        case StraightAndScatter:
            flyStraightAtEnemy(target, desired);
            break;
        default:
            dbFatalfAux("Unknown Break formation style %d", style);
            return 0;
        }
        // The request for a kamikaze run is used up once and becomes the lasting m_kamiAttack.
        // m_ordersOnly makes canBeInterrupted refuse everything but orders, and the member leaves
        // its strike group so that the group does not follow it into the target.
        if (m_initializeWithKamiAttack) {
            m_ordersOnly = true;
            m_kamiAttack = true;
            m_initializeWithKamiAttack = false;
            if (squadron->m_strikeGroup != nullptr && squadron->m_strikeGroupMember != nullptr)
                StrikeGroup::groupAlone(squadron->m_strikeGroupMember, nullptr);
        }
        return 1;
    }
    case MovingToTarget: {
        // The flight offset and break distance were worked out for the old target, so a new one
        // needs a new approach.
        if (m_CurrentTarget != before) {
            m_State = Start;
            return 1;
        }
        const vector3 d = target->getPosition() - ship->getPosition();
        // Asked again on every tick, because the group's focus can change under way and with it
        // the style.
        const int32_t style = getBreakStyleForStrikeGroup(target, nullptr);
        // Arrival is either the formation reaching its goal or the ship coming within the break
        // distance, whichever happens first.
        const bool there = (squadron->m_formation != nullptr && squadron->m_formation->finishedMovementGoals()) ||
                           d.lengthSquared() < m_BreakDistanceSqr;
        switch (style) {
        case BreakImmediately:
            breakAllAndAttack(target);
            break;
        case ClimbAndPeelOff:
            if (there) {
                // A time of 0 lets BreakingOff start the attack on the next tick.
                m_Time = 0.0f;
                m_State = BreakingOff;
            }
            break;
        case StraightAndScatter:
            if (there)
                breakAllAndAttack(target);
            break;
        default:
            dbFatalfAux("Unknown Break formation style %d", style);
            return 0;
        }
        return 1;
    }
    case BreakingOff:
        if (m_Time <= 0.0f) {
            formationAttack(target);
            m_State = Attacking;
        }
        return 1;
    case Attacking:
        // A member's attack ends when the leader of its strike group stops attacking.
        if (!strikeGroupLeaderAttacking())
            return 0;
        makeSureAllAreAttacking(target);
        return 1;
    case GoingToLastPos: {
        // A target has turned up on the way, so the approach is planned from the beginning.
        if (target != nullptr) {
            m_State = Start;
            return 1;
        }
        if (squadron == nullptr || ship == nullptr)
            return finish();
        // Half the visual range is close enough to see that nothing is there: with a range of 1000
        // the order ends within 500 units.
        const float half = ship->getVisualRange() * 0.5f;
        if ((squadron->getPositionDtrm() - m_lastKnownEnemyPos).lengthSquared() < half * half)
            return finish();
        return 1;
    }
    default:
        return 0;
    }
}

// ---- Approach ----------------------------------------------------------------------------------

int32_t AttackCommand::getBreakStyleForStrikeGroup(const Ent* target, float* desired) const
{
    const Squadron* squadron = m_pSquadron;
    const StrikeGroup* group = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    // Surrounding a focused target overrides the tuned style: the member flies straight in and
    // keeps the distance written to `desired`. Otherwise that distance is -1, which
    // flyStraightAtEnemy reads as "use the weapon range". Callers that need only the style pass
    // null.
    if (group != nullptr && group->getTargetIsFocusOf(squadron->m_strikeGroupMember) && canBeSurrounded(target)) {
        if (desired != nullptr)
            *desired = DesiredDistance(target, squadron);
        return StraightAndScatter;
    }
    if (desired != nullptr)
        *desired = -1.0f;
    const Ship* ship = squadron != nullptr ? squadron->m_ship : nullptr;
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return getBreakStyleFor(type != nullptr ? type->getAttackData() : nullptr, AttackFamilyOf(target));
}

// The weapon range scaled by the tuning: a factor of 0.8 and a range of 2000 give 1600. Without
// tuning the factor is 1, and without a ship the result is 0.
float AttackCommand::breakRange() const
{
    const Ship* ship = m_pSquadron != nullptr ? m_pSquadron->m_ship : nullptr;
    if (ship == nullptr)
        return 0.0f;
    const ShipStatic* type = ship->getShipStatic();
    const AttackCommandStaticInfo* tuning = type != nullptr ? type->getAttackData() : nullptr;
    const float multiplier = tuning != nullptr ? tuning->m_value : 1.0f;
    return multiplier * ship->getMaxActiveWeaponRange(false);
}

namespace {

// A target point following the object at a world-space offset, flown with path finding, arriving
// arbitrarily close, not slowing down and not matching a heading.
FormationTargetInfo ApproachTarget(const Ent* target, const vector3& offset)
{
    FormationTargetInfo flight;
    DynamicPoint point;
    point.UseSpaceObjectAtWorldOffset(target, offset);
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(false);
    flight.setMoveInfinitelyClose(true);
    flight.setDoPathFinding(true);
    flight.setSlowDownAtGoal(false);
    return flight;
}

}  // namespace

void AttackCommand::flyStraightAtEnemy(const Ent* target, float desired)
{
    const float range = breakRange();
    // The goal lies a tenth inside the break distance, so the squadron crosses that distance
    // before it runs out of path: a range of 1000 puts the goal at most 900 from the target and
    // breaks at 1000.
    const float radius = desired > 0.0f ? desired : 0.9f * range;
    // The offset is only ever shortened, so members whose offsets already fit keep their places
    // relative to each other.
    if (m_groupOffset.length() >= radius)
        m_groupOffset = ScaledTo(m_groupOffset, radius);
    if (m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->MoveToAttack(ApproachTarget(target, m_groupOffset));
    const float breakAt = desired > 0.0f ? desired : range;
    // Stored squared, because the tick compares it with squared distances.
    m_BreakDistanceSqr = breakAt * breakAt;
    m_State = MovingToTarget;
}

void AttackCommand::flyToAboveEnemy(const Ent* target)
{
    const float range = breakRange();
    const float radius = 0.9f * range;
    m_BreakDistanceSqr = range * range;
    // Starts on the ship's side of the target, lifts the point by the same radius and scales it
    // back. With a range of 1000, no group offset and the ship level with the target along x,
    // (900, 0, 0) becomes (900, 900, 0) and then about (636, 636, 0): 45 degrees above the target
    // and 900 away.
    vector3 offset = ScaledTo(m_pSquadron->m_ship->getPosition() - target->getPosition(), radius);
    offset.y += radius;
    offset += m_groupOffset;
    // The second scaling must come after the lift and the group offset, which would otherwise push
    // the goal beyond the break distance.
    offset = ScaledTo(offset, radius);
    if (m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->MoveToAttack(ApproachTarget(target, offset));
    m_State = MovingToTarget;
}

void AttackCommand::flyToLastKnownPosition()
{
    if (m_pSquadron != nullptr && m_pSquadron->m_formation != nullptr) {
        // A fixed point, since there is no object to follow. Exact arrival is not needed:
        // GoingToLastPos ends the order well before it.
        FlyToPoint flight(m_lastKnownEnemyPos);
        flight.setMatchGoalHeading(false);
        flight.setMoveInfinitelyClose(false);
        flight.setDoPathFinding(true);
        m_pSquadron->m_formation->MoveToAttack(flight);
    }
    // Set even without a formation, as internalUpdate relies on leaving its check for missing
    // targets in this state.
    m_State = GoingToLastPos;
}

void AttackCommand::formationAttack(Ent* target)
{
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (formation == nullptr)
        return;
    // The formation gets the whole list as well as the chosen target.
    formation->Attack(target, m_targetList, false);
    if (m_kamiAttack)
        formation->performFlightManeuver(EmptyManeuver());
}

void AttackCommand::breakAllAndAttack(Ent* target)
{
    Squadron* squadron = m_pSquadron;
    // A member that is not agile and follows another keeps its place in the group instead of
    // flying attack runs. internalUpdate and cleanUpCommand lift this again.
    if (squadron->m_strikeGroup != nullptr && !squadron->m_strikeGroupAgile && squadron->m_strikeGroupFollow != EntID())
        squadron->m_attackStyleMovementDisabled = true;
    formationAttack(target);
    m_State = Attacking;
}

// Called on every tick of Attacking. It gives the attack again only when the formation has no
// command left, so a running attack is not restarted.
void AttackCommand::makeSureAllAreAttacking(Ent* target)
{
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (formation != nullptr && formation->getFormationCommand() == nullptr)
        formationAttack(target);
}

// False only when a different squadron leads the group, its lead ship is able to attack and it has
// neither an attack nor an attack-move command. In all other cases the member decides for itself
// and fights on.
bool AttackCommand::strikeGroupLeaderAttacking() const
{
    const Squadron* squadron = m_pSquadron;
    const StrikeGroup* group = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    if (group == nullptr)
        return true;
    const Squadron* centre = group->getCentreSquadron();
    const Ship* lead = centre != nullptr ? centre->getLeadShip() : nullptr;
    if (lead == nullptr || centre == squadron || !lead->isCurrentlyAble(AB_Attack))
        return true;
    return centre->tryToGetCommand(COMMAND_Attack) != nullptr || centre->tryToGetCommand(COMMAND_AttackMove) != nullptr;
}

// ---- Turns -------------------------------------------------------------------------------------

void AttackCommand::kamikaze()
{
    // A second call must not give the formation attack again and so restart the dive.
    if (m_kamiAttack)
        return;
    const Ship* ship = m_pSquadron != nullptr ? m_pSquadron->m_ship : nullptr;
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    const AttackCommandStaticInfo* tuning = type != nullptr ? type->getAttackData() : nullptr;
    if (tuning == nullptr || !tuning->allowsKamikaze())
        return;
    m_kamiAttack = true;
    // Given again at once, because the dive maneuver is started by formationAttack and the tick
    // would not repeat it while the formation is busy.
    formationAttack(m_CurrentTarget.getEntPtr());
}

// True lets the new command replace this one. A new attack that still covers the present target is
// absorbed instead: its list and flags are copied here and false is returned, so the running
// attack goes on without a new approach.
bool AttackCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // A kamikaze run gives way to orders only, not to commands of other origins.
    if (m_ordersOnly && newCommand != nullptr && newCommand->getCommandOrigin() != CO_Order)
        return false;
    if (newCommand == nullptr || newType != COMMAND_Attack)
        return true;
    auto* other = dynamic_cast<AttackCommand*>(newCommand);
    if (other == nullptr)
        return true;
    // A deliberate attack always replaces mere retaliation.
    if (m_retaliating && !other->m_retaliating)
        return true;

    Squadron* squadron = m_pSquadron;
    Formation* formation = squadron != nullptr ? squadron->m_formation : nullptr;
    auto* running = formation != nullptr ? dynamic_cast<FormationAttackCommand*>(formation->getFormationCommand())
                                         : nullptr;
    const Ent* current = m_CurrentTarget.getEntPtr();
    // A running formation attack decides for itself whether it can take the new list; without one,
    // the current target has to be in it.
    const bool keeps = running != nullptr ? running->handleNewTargets(other->m_targetList)
                                          : current != nullptr && other->m_targetList.has(current);
    if (!keeps)
        return true;

    m_targetList = other->m_targetList;
    m_retaliating = false;
    m_specialAttack = other->m_specialAttack;
    m_forceAttack = other->m_forceAttack;
    const bool kamikazeOrder = other->m_initializeWithKamiAttack;
    const bool inGroup = squadron != nullptr && squadron->m_strikeGroup != nullptr;
    // The run was requested but has not started yet. Another kamikaze order leaves the request
    // standing; a normal attack withdraws it, puts the squadron back into its default group and
    // plans the approach anew.
    if (m_initializeWithKamiAttack) {
        if (!kamikazeOrder) {
            if (inGroup)
                StrikeGroup::groupDefault(squadron);
            m_initializeWithKamiAttack = false;
            m_State = Start;
        }
        return false;
    }
    // Must come before the assignment below, as it needs the old flag to tell that a run is being
    // called off.
    if (!kamikazeOrder && inGroup && m_kamiAttack)
        StrikeGroup::groupDefault(squadron);
    m_kamiAttack = kamikazeOrder;
    if (kamikazeOrder) {
        m_ordersOnly = true;
        m_State = Start;
    }
    return false;
}

// Undoes what the attack left in the strike group: the shared centre, the separation for a
// kamikaze run and the disabled movement, which would otherwise outlast the order. A dead ship is
// not grouped again.
void AttackCommand::cleanUpCommand()
{
    Squadron* squadron = m_pSquadron;
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr) {
        StrikeGroup* group = squadron->m_strikeGroup;
        if (group->getTargetIsFocusOf(squadron->m_strikeGroupMember))
            group->setAltCenter(EntID(), -1);
        if (m_kamiAttack && squadron->m_ship != nullptr && !squadron->m_ship->isDead())
            StrikeGroup::groupDefault(squadron);
        squadron->m_attackStyleMovementDisabled = false;
    }
    Command::cleanUpCommand();
}

void AttackCommand::resetCommand()
{
    if (m_pSquadron != nullptr)
        m_pSquadron->stopFormations();
    // The target and the list stay, so the next tick plans a new approach to the same target if it
    // may still be attacked.
    m_State = Start;
}

// True when the other squadron has taken over the attack. A squadron already attacking has its
// command rewritten in place and sent back to Start; one that is not gets a new order, provided it
// can carry one out.
bool AttackCommand::propegateCommandTo(Squadron* other)
{
    if (other == nullptr)
        return false;
    Command* theirs = other->getActiveCommand();
    if (theirs != nullptr && theirs->getCommandType() == COMMAND_Attack) {
        auto* attack = dynamic_cast<AttackCommand*>(theirs);
        if (attack == nullptr)
            return false;
        attack->m_targetList = m_targetList;
        attack->m_retaliating = m_retaliating;
        attack->m_specialAttack = m_specialAttack;
        attack->m_groupOffset = m_groupOffset;
        attack->m_kamiAttack = m_kamiAttack;
        attack->m_initializeWithKamiAttack = m_initializeWithKamiAttack;
        attack->m_State = Start;
        return true;
    }
    if (!other->canExecuteOrder(OrderType::Attack))
        return false;
    other->orderAttackCommand(m_targetList, getPlayerIndex(), CO_Internal, m_retaliating, m_specialAttack, m_groupOffset,
                              m_kamiAttack || m_initializeWithKamiAttack);
    return true;
}

void AttackCommand::strikeGroupLeaderIsChanging(Squadron* newLeader, bool)
{
    if (newLeader == nullptr)
        return;
    if (auto* attack = dynamic_cast<AttackCommand*>(newLeader->tryToGetCommand(COMMAND_Attack))) {
        // The new leader takes over the present target, so the group does not switch when its
        // leader does; Start then plans the approach from the new leader's position.
        attack->m_CurrentTarget = m_CurrentTarget;
        attack->m_State = Start;
    }
    // A leader has to steer itself, so a restriction left from its time as a follower is lifted,
    // whether or not it is attacking.
    newLeader->m_attackStyleMovementDisabled = false;
}
