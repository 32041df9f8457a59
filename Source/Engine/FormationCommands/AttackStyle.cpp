/*
 * Holds what the attack styles share: choosing a style for a target, keeping the current target
 * and its range, picking and carrying out weighted actions, and saving. A style's update, such as
 * the attack run's, calls GetAndUpdateCurrentTarget first, acts on the result and ends in
 * updateBase, which advances budget, cooldown and timer and reports RunOver when the style no
 * longer suits the target. Tuning comes through getStaticInfo, from the lead ship's attack or
 * repair record by target family. SelectAction works in file-wide scratch arrays, so two
 * selections must not overlap.
 */
#include "Source/Engine/FormationCommands/AttackStyle.h"

#include <strings.h>

#include <cmath>

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormationCommands/AttackStyleFactory.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Positions are the numeric ids: exportAttackStyleEnums publishes each name with its index and
// getStringForAttackStyle looks names up by it, so reordering changes what scripts select.
const char* const kStyleNames[8] = {"JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe",
                                    "FlyRound",  "FaceTarget",           "Kamikaze", "AttackRun"};
const char* const kActionNames[8] = {"NoAction",        "PickNewTarget", "FlightManeuver", "InterpolateTarget",
                                     "MoveRoundTarget", "StrafeReRange", "StrafeReHeight", "StrafeReSpin"};
const char* const kBreakNames[3] = {"StraightAndScatter", "ClimbAndPeelOff", "BreakImmediately"};
const char* const kFacingNames[3] = {"LeaderFacing", "TargetFacing", "FlightFacing"};
const char* const kCoordSysNames[3] = {"TargetPoint", "Target", "Attacker"};

// The candidates of one selection, shared by every style: selection never allocates.
AttackAction* gCandidates[AttackStyle::kMaxCandidates];
// Running sums of the weights, parallel to gCandidates. Both hold data for the length of one
// SelectAction call; a nested or concurrent selection would overwrite them.
uint32_t gCumulative[AttackStyle::kMaxCandidates];

const AttackCommandStaticInfo* AttackTuning(const Ship* ship)
{
    return ship != nullptr ? static_cast<const AttackCommandStaticInfo*>(ship->getCommandDataStatic(COMMAND_Attack))
                           : nullptr;
}

const RepairByLatchingCommandStaticInfo* RepairTuning(const Ship* ship)
{
    // The dynamic_cast makes a repair record of another class read as no tuning, where
    // AttackTuning takes the class for granted.
    return ship != nullptr
               ? dynamic_cast<const RepairByLatchingCommandStaticInfo*>(ship->getCommandDataStatic(COMMAND_Repair))
               : nullptr;
}

int32_t FamilyOf(const Ent* target)
{
    return target != nullptr && target->getStatic() != nullptr ? target->getStatic()->GetAttackFamilyIndex() : -1;
}

// The best of the selection under the attacker's priorities: a candidate replaces the best so far
// only when it compares better, so the earlier of equals stays.
Ent* BestByPriority(const Selection& targets, const Ship* lead, const Ent* current)
{
    CompareShipsByPriority compare;
    compare.data.tuning = AttackTuning(lead);
    compare.data.attacker = lead;
    compare.data.currentTarget = current;
    Ent* best = nullptr;
    for (Ent* candidate : targets) {
        if (candidate == nullptr)
            continue;
        if (best == nullptr || compare.Compare(*candidate, *best))
            best = candidate;
    }
    return best;
}

bool Healable(const Ent* object)
{
    // The 0.001 margin keeps a rounding remainder from counting as damage: 999.9995 of 1000 is
    // treated as full health.
    return object != nullptr && object->getCurrentHealth() < object->getMaxHealth() - 0.001f;
}

bool Attackable(const Ent* object, void* command)
{
    return AttackCommand::isAttackable(object, static_cast<const Command*>(command));
}

// The repair command's healable ships into `out` (emptied first), and the one it repairs now
// (made its current target), or null.
Ent* RepairTargets(const Ship* lead, Selection& out)
{
    // Emptied before the repair command is looked up, so a lead without one leaves the list empty.
    // findBestTarget passes m_Targets here, which then loses its previous contents.
    out.clear();
    auto* repair = lead != nullptr ? dynamic_cast<RepairByLatchingCommand*>(lead->tryToGetCommand(COMMAND_Repair)) : nullptr;
    if (repair == nullptr)
        return nullptr;
    repair->getRepairableTargets(out);
    return out.empty() ? nullptr : repair->updateCurrentTarget();
}

}  // namespace

// ---- Actions ----

uint32_t AttackAction::stanceMaskFrom(const char* text)
{
    uint32_t mask = kEveryStance;
    if (text == nullptr || text[0] == '\0')
        return mask;
    // Drops the low four bits, where the stances live, before the named ones are added.
    // "Aggressive, Neutral" sets 1 and 4, so the low bits read 5; text that names no known stance
    // leaves them 0 and matches none of the three. The search is case-sensitive. Null or empty
    // text has already returned kEveryStance.
    mask &= 0xFFFFF0u;
    if (strstr(text, "Ag") != nullptr)
        mask |= 1u;
    if (strstr(text, "Ev") != nullptr || strstr(text, "De") != nullptr)
        mask |= 2u;
    if (strstr(text, "Pa") != nullptr || strstr(text, "Ne") != nullptr)
        mask |= 4u;
    return mask;
}

// ---- Construction and the module functions ----

AttackStyle::AttackStyle(const FormationAttackCommand* parent, Formation* formation, const Selection& targets,
                         int32_t family)
    : SaveObject(true), m_pParent(const_cast<FormationAttackCommand*>(parent)), m_pAttackers(formation), m_Targets(targets), m_targetAttackFamily(family)
{
}

AttackStyle::AttackStyle(SaveGameData*) : SaveObject(true) {}

AttackStyle* AttackStyle::CreateAttackStyle(const FormationAttackCommand* parent, Formation* formation,
                                            const Selection& targets, bool healing)
{
    Ship* lead = formation != nullptr ? formation->getLeadShip() : nullptr;
    if (lead == nullptr)
        return nullptr;
    Ent* reference = nullptr;
    if (healing) {
        Selection healable;
        Ent* target = RepairTargets(lead, healable);
        // A repair style is chosen against a ship; an entity of another type leaves the reference
        // null, and no style is made.
        reference = target != nullptr && target->getEntType() == EntType::Ship ? target : nullptr;
    } else {
        reference = BestByPriority(targets, lead, nullptr);
    }
    // One reference target settles both the style type and the family handed to the new style.
    // updateBase later ends the run when the current target's family differs from that one.
    const int32_t type = getAttackStyleTypeFor(lead, reference);
    if (type < 0 || type > 7)
        return nullptr;
    return AttackStyleFactory::create(type, parent, formation, targets, FamilyOf(reference));
}

int32_t AttackStyle::getAttackStyleTypeFor(Ship* attacker, Ent* target)
{
    if (attacker == nullptr || target == nullptr)
        return NoStyle;
    const int32_t family = FamilyOf(target);
    // The order decides: a repair command outranks an attack, and kamikaze is settled before the
    // family is examined, so it also applies to a target without one.
    if (attacker->tryToGetCommand(COMMAND_Repair) != nullptr) {
        const RepairByLatchingCommandStaticInfo* repair = RepairTuning(attacker);
        return repair != nullptr && family >= 0 ? repair->GetAttackStyleForFamilyIndex(static_cast<uint32_t>(family))
                                                : NoStyle;
    }
    const auto* attack = static_cast<const AttackCommand*>(attacker->tryToGetCommand(COMMAND_Attack));
    if (attack != nullptr && attack->isKamikaze())
        return Kamikaze;
    if (family == -1) {
        dbFatalfAux("Can't find an attack family for ship type %s",
                    target->getStatic() != nullptr ? target->getStatic()->name.c_str() : "");
        return NoStyle;
    }
    const AttackCommandStaticInfo* tuning = AttackTuning(attacker);
    return tuning != nullptr ? tuning->GetAttackStyleForFamilyIndex(static_cast<uint32_t>(family)) : NoStyle;
}

const char* AttackStyle::getStringForAttackStyle(int32_t type)
{
    return type >= 0 && type < 8 ? kStyleNames[type] : "";
}

void AttackStyle::exportAttackStyleEnums(LuaConfig& config)
{
    for (int32_t i = 0; i < 8; ++i)
        config.SetNumber(kStyleNames[i], i);
    for (int32_t i = 0; i < 8; ++i)
        config.SetNumber(kActionNames[i], i);
    for (int32_t i = 0; i < 3; ++i)
        config.SetNumber(kBreakNames[i], i);
    for (int32_t i = 0; i < 3; ++i)
        config.SetNumber(kCoordSysNames[i], i);
}

int32_t AttackStyle::getStrikeGroupFacingFromString(const char* name)
{
    for (int32_t i = 0; i < 3; ++i) {
        if (name != nullptr && strcasecmp(name, kFacingNames[i]) == 0)
            return i;
    }
    dbFatalfAux("could not match \"%s\" to a known strike group facing type", name != nullptr ? name : "");
    return 3;
}

// ---- Queries ----

int32_t AttackStyle::stanceOr(int32_t none) const
{
    const Squadron* squadron = getSquadron();
    return squadron != nullptr ? static_cast<int32_t>(squadron->getStance()) : none;
}

bool AttackStyle::movementDisabled() const
{
    // The flag counts only inside a strike group; for a squadron without one, movement is not held
    // back whatever the flag says.
    const Squadron* squadron = getSquadron();
    return squadron != nullptr && squadron->m_strikeGroup != nullptr && squadron->m_attackStyleMovementDisabled;
}

const AttackStyleStatic* AttackStyle::getStaticInfo() const
{
    // updateBase stores the record here, after which it is returned without consulting the lead
    // ship or the family again. Before that, or after a failed look-up, the tables are searched on
    // each call.
    if (m_static != nullptr)
        return m_static;
    const Ship* lead = getLeadShip();
    if (lead == nullptr || m_targetAttackFamily < 0)
        return nullptr;
    const AttackStyleTables* tables = nullptr;
    if (m_healingAttack) {
        if (const RepairByLatchingCommandStaticInfo* repair = RepairTuning(lead))
            tables = &repair->m_styleTables;
    } else if (const AttackCommandStaticInfo* attack = AttackTuning(lead)) {
        tables = &attack->m_styleTables;
    }
    // A record of another style (a family whose script named a style but gave no data keeps the
    // default style's record) is no tuning for this one.
    const AttackStyleStatic* record = tables != nullptr ? tables->tuningFor(m_targetAttackFamily) : nullptr;
    return record != nullptr && record->GetType() == GetType() ? record : nullptr;
}

float AttackStyle::getHealthOfOurShips() const
{
    const Ship* lead = getLeadShip();
    return lead != nullptr ? lead->getCurrentHealth() : 0.0f;
}

void AttackStyle::fireAtCurrentTarget()
{
    if (m_pAttackers != nullptr)
        m_pAttackers->fireAtTarget(m_CurrentTarget, m_Targets, m_healingAttack);
}

// ---- Targets ----

Ent* AttackStyle::findBestTarget()
{
    if (m_Targets.empty())
        return nullptr;
    Ship* lead = getLeadShip();
    if (!m_healingAttack)
        return BestByPriority(m_Targets, lead, m_CurrentTarget.getObject());
    // The repairable ones of the command's ships replace the list; the present target stays
    // while it can still be healed.
    Ent* best = RepairTargets(lead, m_Targets);
    Ent* current = m_CurrentTarget.getObject();
    return Healable(current) && m_Targets.has(current) ? current : best;
}

const WeaponTargetInfo& AttackStyle::GetAndUpdateCurrentTarget()
{
    Ent* target = m_CurrentTarget.getObject();
    if (m_healingAttack) {
        if (target == nullptr || !Healable(target))
            PickFreshTarget();
    } else {
        const Squadron* squadron = getSquadron();
        const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
        if (target == nullptr || !AttackCommand::isAttackable(target, command)) {
            // The list is filtered with the attackable test before the new pick; otherwise the
            // best by priority could again be a target that may not be attacked.
            m_Targets.makeElementsParam(&Attackable, const_cast<Command*>(command));
            PickFreshTarget();
        }
    }
    target = m_CurrentTarget.getObject();
    if (target != nullptr && m_pAttackers != nullptr) {
        const Ship* lead = getLeadShip();
        const vector3 from = lead != nullptr ? lead->getPosition() : m_pAttackers->getPosition();
        const vector3 to = m_CurrentTarget.getWSTargetPosition();
        const vector3 segment = to - from;
        const float length = segment.length();
        // Range is measured to the target's box and not to the aimed point, so a large hull counts
        // as near when its surface is. With the point 1000 away and the box met at 850, the range
        // is 850 and m_rangeTarget lies 850 along the line. Without a hit the full length stands.
        float distance = length;
        float hit = 0.0f;
        if (length > 0.0f && Collision::FindFirstIntersectionDistance(Collision::Segment(from, segment),
                                                                      target->getOrientedBox(), hit))
            distance = hit;
        m_rangeToCurrentTarget = distance;
        const vector3 direction = length > 0.0f ? segment / length : vector3(0.0f, 0.0f, 1.0f);
        m_CurrentTarget.m_rangeTarget = from + direction * distance;
    }
    return m_CurrentTarget;
}

void AttackStyle::RepickAttackPointOnTarget()
{
    Ent* target = m_CurrentTarget.getObject();
    if (target == nullptr || m_pAttackers == nullptr)
        return;
    float spread = 0.1f;
    const Squadron* squadron = getSquadron();
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr)
        spread = squadron->m_attackStyleMovementDisabled ? 0.7f : 0.1f;
    // A strike group whose movement is disabled asks for its point with a spread of 0.7, and the
    // other cases with 0.1.
    vector3 point;
    vector3 normal;
    target->getTargetOnEnt(m_pAttackers->getPosition(), point, normal, 0.0f, spread);
    m_CurrentTarget.reset(target, point, normal, vector3::zero);
}

// ---- Actions ----

AttackAction* AttackStyle::SelectAction(uint32_t stanceMask)
{
    const AttackStyleStatic* tuning = getStaticInfo();
    if (tuning == nullptr)
        return nullptr;
    const Ship* lead = getLeadShip();
    const std::vector<AttackAction>* list = &tuning->randomActions;
    // The first fitting list wins: health changed since the last updateBase, then weapons fired
    // last turn, then the random list. The health test is an inequality, so a repair triggers it
    // as well as damage. An empty list is passed over.
    if (lead != nullptr && lead->getCurrentHealth() != m_nLastRecordedHealth && !tuning->beingAttackedActions.empty())
        list = &tuning->beingAttackedActions;
    else if (m_pAttackers != nullptr && m_pAttackers->weaponsFiredLastTurn() && !tuning->firingActions.empty())
        list = &tuning->firingActions;

    uint32_t count = 0;
    uint32_t sum = 0;
    for (const AttackAction& action : *list) {
        // A cost of zero or less and a negative heat threshold switch their tests off. Otherwise
        // an action costing 8 is skipped on a budget of 5, and one with threshold 3 is skipped at
        // a cooldown of 4.
        if (action.budgetCost > 0.0f && action.budgetCost > m_actionBudget)
            continue;
        if (action.heatThresh >= 0.0f && m_cooldown > action.heatThresh)
            continue;
        if ((action.stanceMask & stanceMask) == 0)
            continue;
        sum += static_cast<uint32_t>(action.weighting);
        gCandidates[count] = const_cast<AttackAction*>(&action);
        gCumulative[count] = sum;
        if (++count == kMaxCandidates)
            break;
    }
    if (count == 0)
        return nullptr;
    AttackAction* chosen = gCandidates[0];
    if (count > 1) {
        // Taken in 64 bits: weights that sum to 2^32 - 1 (a weighting of -1 in a script) must
        // not make the divisor 0.
        const uint32_t r = static_cast<uint32_t>(static_cast<uint64_t>(draw()) % (static_cast<uint64_t>(sum) + 1u));
        // Weights 1 and 3 give running sums 1 and 4, and r runs from 0 to 4: 0 and 1 pick the
        // first, 2 to 4 the second. The first candidate thus has one extra chance. r cannot exceed
        // the last sum, so the loop finds an entry.
        chosen = gCandidates[count - 1];
        for (uint32_t i = 0; i < count; ++i) {
            if (gCumulative[i] >= r) {
                chosen = gCandidates[i];
                break;
            }
        }
    }
    // The price is paid on selection, before the action is carried out, so an action that comes to
    // nothing still costs budget and heat.
    m_actionBudget -= chosen->budgetCost;
    m_cooldown += chosen->heatCost;
    return chosen;
}

bool AttackStyle::PerformActions(uint32_t stanceMask)
{
    // A true result means an action is under way and the caller should wait for ActionFinished;
    // false also covers actions completed at once, such as picking a new target.
    if (!ActionFinished())
        return false;
    AttackAction* action = SelectAction(stanceMask);
    return action != nullptr && PerformAction(action);
}

bool AttackStyle::PerformAction(AttackAction* action)
{
    // Recorded even for actions that finish within this call; processActions clears it once
    // ActionFinished holds.
    m_currentActionType = action->type;
    switch (action->type) {
    case AttackAction::NoAction:
        return false;
    case AttackAction::PickNewTarget:
        PickFreshTarget();
        return false;
    case AttackAction::FlightManeuver:
        if (m_pAttackers != nullptr)
            m_pAttackers->performFlightManeuver(action->maneuver);
        return true;
    case AttackAction::InterpolateTarget:
        if (chooseInterpolationTarget()) {
            // The duration lies between the two parameters: 1 and 3 with a draw of 0.5 give 2.
            // processActions later passes the remaining time to interpolateTarget.
            m_Time = action->minParam + (action->maxParam - action->minParam) * drawUnit();
            return true;
        }
        // When no interpolation target is chosen, the aim jumps to a new point at once, the
        // formation's target is flushed, and there is nothing to wait for.
        RepickAttackPointOnTarget();
        if (m_pAttackers != nullptr)
            m_pAttackers->flushTarget();
        return false;
    case AttackAction::MoveRoundTarget: {
        const Ent* target = m_CurrentTarget.getObject();
        const Ship* lead = getLeadShip();
        if (target == nullptr || lead == nullptr)
            return false;
        // Turning the offset from the target about the world y axis keeps its length and height,
        // so the goal lies on a circle around the target; the drawn sign picks the side. False is
        // returned because nobody waits for the move.
        const vector3 d = lead->getPosition() - target->getPosition();
        float angle = action->minParam + (action->maxParam - action->minParam) * drawUnit();
        if ((draw() & 1u) != 0)
            angle = -angle;
        const vector3 turned = AttackStyleMath::rotate(AttackStyleMath::aboutAxis(vector3(0, 1, 0), angle), d);
        handleMoveRequest(target->getPosition() + turned, true);
        return false;
    }
    default:
        dbFatalfAux("Trying to perform an unknown attack action, type is %d", action->type);
        m_currentActionType = 0;
        return false;
    }
}

bool AttackStyle::withinMoveReach(bool accepting) const
{
    const AttackStyleStatic* tuning = getStaticInfo();
    const Ship* lead = getLeadShip();
    // The reach is the weapon range times the multiplier: a range of 2000 and a multiplier of 1.5
    // allow a target up to 3000 away.
    return accepting && tuning != nullptr && m_CurrentTarget.hasTargetObject() && lead != nullptr &&
           m_rangeToCurrentTarget <= lead->getMaxActiveWeaponRange(m_healingAttack) * tuning->moveAttackMaxDistanceMultiplier;
}

void AttackStyle::processActions()
{
    if (m_currentActionType > AttackAction::MoveRoundTarget)
        dbFatalfAux("Trying to process an unknown attack action, type is %d", m_currentActionType);
    if (m_currentActionType == AttackAction::InterpolateTarget && !interpolateTarget(m_Time)) {
        m_currentActionType = 0;
        m_Time = 0.0f;
    }
    if (ActionFinished())
        m_currentActionType = 0;
}

int32_t AttackStyle::updateBase(float dt)
{
    const AttackStyleStatic* tuning = getStaticInfo();
    m_static = tuning;
    if (tuning == nullptr) {
        m_actionBudget = 0.0f;
    } else if (!m_budgetStarted) {
        // The first update starts from the initial value plus one step and later ones add to the
        // balance: an initial 10 with a rate of 2 and a dt of 0.5 gives 11, then 12. Without a
        // record the budget is held at 0.
        m_budgetStarted = true;
        m_actionBudget = tuning->budgetInit + tuning->budgetRate * dt;
    } else {
        m_actionBudget += tuning->budgetRate * dt;
    }
    m_cooldown = m_cooldown - dt > 0.0f ? m_cooldown - dt : 0.0f;

    Ship* lead = getLeadShip();
    if (!m_healingAttack && lead != nullptr && universe != nullptr) {
        const uint32_t period = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.combatScanForRetaliationTargetsTiming : 0u;
        // Adding the lead's id spreads the scans of different ships over the frames: with a period
        // of 10, id 3 scans at frames 7 and 17. The test for a positive period must stay ahead of
        // the modulo, which would divide by zero.
        const uint32_t stagger = universe->m_frameCount + lead->getEntID().getNumberPartOfID();
        const auto* attack = static_cast<const AttackCommand*>(lead->tryToGetCommand(COMMAND_Attack));
        if (period > 0 && stagger % period == 0 && attack != nullptr && attack->m_retaliating && lead->getSquadron() != nullptr)
            lead->getSquadron()->getRetaliationTargets(m_Targets, static_cast<SquadronTactics>(0));
    }
    // Counting stops once the timer has gone negative, so an expired timer keeps its sign for
    // tests such as the attack run's m_Time < 0: 0.1 less a dt of 0.25 stays at -0.15.
    if (m_Time >= -0.00001f)
        m_Time -= dt;

    const Ent* target = m_CurrentTarget.getObject();
    // A change of family ends the run because style and tuning were chosen for the old one.
    // Running out of targets, or having no formation or ships left, ends it too.
    if (m_Targets.empty() || m_pAttackers == nullptr || m_pAttackers->getShipsCount() == 0 || target == nullptr ||
        FamilyOf(target) != m_targetAttackFamily)
        return RunOver;
    // Recorded at the end of the update, after the style had its chance to select an action, so
    // the next SelectAction compares against this health. Recording it earlier would hide a hit
    // from the beingAttackedActions list.
    m_nLastRecordedHealth = lead != nullptr ? lead->getCurrentHealth() : 0.0f;
    processActions();
    return Running;
}

// ---- Saving ----

struct AttackStyleSaveRows {
    static const SaveData rows[13];
};

// m_static has no row: a restored style finds its record again through getStaticInfo.
constexpr SaveData AttackStyleSaveRows::rows[13] = {
    SaveRow::Embedded<Selection>("m_Targets", QV_SAVE_OFFSET(AttackStyle, m_Targets), 1, SDF_Determ),
    SaveRow::Pointer<Formation>("m_pAttackers", QV_SAVE_OFFSET(AttackStyle, m_pAttackers), 1, SDF_Determ),
    SaveRow::Pointer<FormationAttackCommand>("m_pParent", QV_SAVE_OFFSET(AttackStyle, m_pParent), 1, SDF_Determ),
    SaveRow::Embedded<WeaponTargetInfo>("m_CurrentTarget", QV_SAVE_OFFSET(AttackStyle, m_CurrentTarget), 1, SDF_Determ),
    SaveRow::Plain("m_nLastRecordedHealth", QV_SAVE_OFFSET(AttackStyle, m_nLastRecordedHealth), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(AttackStyle, m_Time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentActionType", QV_SAVE_OFFSET(AttackStyle, m_currentActionType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_rangeToCurrentTarget", QV_SAVE_OFFSET(AttackStyle, m_rangeToCurrentTarget), 4, 1, SDF_Determ),
    SaveRow::Plain("m_targetAttackFamily", QV_SAVE_OFFSET(AttackStyle, m_targetAttackFamily), 4, 1, SDF_Determ),
    SaveRow::Plain("m_healingAttack", QV_SAVE_OFFSET(AttackStyle, m_healingAttack), 1, 1, SDF_Determ),
    SaveRow::Plain("m_actionBudget", QV_SAVE_OFFSET(AttackStyle, m_actionBudget), 4, 1, SDF_Determ),
    SaveRow::Plain("m_cooldown", QV_SAVE_OFFSET(AttackStyle, m_cooldown), 4, 1, SDF_Determ),
    // Whether the budget has had its first update: without it a restored style would start its
    // budget again from the initial value.
    SaveRow::Plain("m_budgetStarted", QV_SAVE_OFFSET(AttackStyle, m_budgetStarted), 1, 1, SDF_Determ),
};

bool AttackStyle::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<AttackStyleSaveRows::rows>(data, *this, "AttackStyle", this, type);
}

bool AttackStyle::restore(SaveGameData* data)
{
    // Chunk name and rows are the same as in save; the two must stay in step.
    return data->readChunksOf(*this, "AttackStyle", this, AttackStyleSaveRows::rows);
}
