// The legacy attack style's base: choosing and making a style for a formation, keeping its target
// current, the weighted actions and the base update every style ends in, and the base record.
#include "Source/Engine/FormationCommands/AttackStyle.h"

#include <algorithm>
#include <vector>

#include "Source/Engine/EntGoneHooks.h"

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Null for a null ship and also when the ship's attack record is of another type, so callers check
// one result for both.
const AttackCommandStaticInfo* AttackTuning(const Ship* ship)
{
    return ship != nullptr ? dynamic_cast<const AttackCommandStaticInfo*>(ship->getCommandDataStatic(LCOMMAND_Attack))
                           : nullptr;
}

// -1 stands for no family: a null target or one without a static record gives it too.
int32_t FamilyOf(const Ent* target)
{
    return target != nullptr && target->getStatic() != nullptr ? target->getStatic()->GetAttackFamilyIndex() : -1;
}

// The best of the selection for the attacker by the attack command's priorities (the first of
// equals); none when not even the best has health left.
Ent* BestByPriority(const Selection& targets, const Ship* lead, const Ent* current)
{
    Ent* best = CompareShipsByPriority{AttackTuning(lead), lead, current}.best(targets);
    return best != nullptr && best->getCurrentHealth() > 0.0f ? best : nullptr;
}

// The target's oriented box in the world: its model's box turned and moved with it; false for a
// model without one (the range is then the whole segment).
bool TargetBox(const Ent& target, Collision::OBB& box)
{
    const EntStatic* type = target.getStatic();
    if (type == nullptr || type->model == nullptr)
        return false;
    box = type->model->GetLocalOBB();
    // A box without size is treated like a missing model, since a segment test against it would
    // tell nothing about the hull.
    if (!(box.Extents.lengthSquared() > 0.0f))
        return false;
    const matrix3 frame = target.getCoordSys();
    // The box centre is an offset in the model's own axes, so it is turned by the target's frame
    // before the position is added.
    box.Center = target.getPosition() + box.Center * frame;
    box.Axes = box.Axes * frame;
    return true;
}

// The command the filter judges against, passed through the selection's predicate.
Command* gFilterCommand = nullptr;

// makeElements takes a plain function pointer that can carry no command, so the command comes from
// gFilterCommand, which must be set just before the call.
bool Attackable(const Ent* object) { return AttackCommand::isAttackable(object, gFilterCommand); }

}  // namespace

// ---- Construction and choice ----

namespace {

// The live attack styles in the order they were made: a target that leaves the simulation is
// taken off their lists before it is deleted (their selections are not told).
std::vector<AttackStyle*>& LiveStyles()
{
    // A static inside the function is built on first use, so a style may register whatever order
    // the program's globals are set up in.
    static std::vector<AttackStyle*> styles;
    return styles;
}

// forgetTarget changes a style's target list and not the list of styles, so this loop's iterators
// stay valid.
void ForgetGoneTarget(Ent* gone)
{
    for (AttackStyle* style : LiveStyles())
        style->forgetTarget(gone);
}

}  // namespace

// The target selection is copied into the style, so later filtering here does not alter the
// caller's. The family is fixed for the style's life, and update ends the run once the current
// target belongs to another.
AttackStyle::AttackStyle(const FormationAttackCommand* command, Formation* formation, const Selection& targets,
                         int32_t family)
    : SaveObject(true), m_Targets(targets), m_pAttackers(formation),
      m_pParent(const_cast<FormationAttackCommand*>(command)), m_targetAttackFamily(family)
{
    EntGoneHooks::add(&ForgetGoneTarget);
    LiveStyles().push_back(this);
}

// A restored style gets its members from restore, but it has to be on the live list just like a
// new one, or departing targets would stay in its selection.
AttackStyle::AttackStyle(SaveGameData*) : SaveObject(true)
{
    EntGoneHooks::add(&ForgetGoneTarget);
    LiveStyles().push_back(this);
}

// Leaving the live list here keeps ForgetGoneTarget from calling a deleted style.
AttackStyle::~AttackStyle()
{
    std::vector<AttackStyle*>& styles = LiveStyles();
    styles.erase(std::remove(styles.begin(), styles.end(), this), styles.end());
}

// When this empties the list, the next base update returns RunOver.
void AttackStyle::forgetTarget(const Ent* gone) { m_Targets.remove(gone); }

// The style is chosen for the best target alone, and that target's family is handed on as the one
// the style is meant for. Null comes back without a lead ship, without targets, or when the best
// target has no health left.
AttackStyle* AttackStyle::CreateAttackStyle(const FormationAttackCommand* command, Formation* formation,
                                            const Selection& targets)
{
    Ship* lead = formation != nullptr ? formation->getLeadShip() : nullptr;
    if (lead == nullptr || targets.empty())
        return nullptr;
    Ent* best = BestByPriority(targets, lead, nullptr);
    if (best == nullptr)
        return nullptr;
    return createOfType(getAttackStyleTypeFor(lead, best), command, formation, targets, FamilyOf(best));
}

// The kamikaze order is looked at before the family, so it applies even to a target that has none.
// Otherwise the lead ship's attack record maps the target's family to a style, and a ship without
// that record gets NoStyle.
int32_t AttackStyle::getAttackStyleTypeFor(Ship* leadShip, Ent* target)
{
    if (leadShip == nullptr || target == nullptr)
        return NoStyle;
    const Squadron* squadron = leadShip->getSquadron();
    const auto* attack =
        squadron != nullptr ? dynamic_cast<const AttackCommand*>(squadron->tryToGetCommand(LCOMMAND_Attack)) : nullptr;
    if (attack != nullptr && attack->isKamikaze())
        return Kamikaze;
    const int32_t family = FamilyOf(target);
    if (family == -1) {
        dbFatalfAux("Can't find an attack family for ship type %s",
                    target->getStatic() != nullptr ? target->getStatic()->name.c_str() : "");
        return NoStyle;
    }
    const AttackCommandStaticInfo* tuning = AttackTuning(leadShip);
    return tuning != nullptr ? tuning->GetAttackStyleForFamilyIndex(static_cast<uint32_t>(family)) : NoStyle;
}

// Each style is made with new and returned as a raw pointer, so the caller has to own it. NoStyle
// and any type not listed give null.
AttackStyle* AttackStyle::createOfType(int32_t type, const FormationAttackCommand* command, Formation* formation,
                                       const Selection& targets, int32_t family)
{
    switch (type) {
    case JustShoot:
        return new JustShootAttackStyle(command, formation, targets, family);
    case MoveToTargetAndShoot:
        return new MoveToTargetAndShootAttackStyle(command, formation, targets, family);
    case DogFight:
        return new DogFightAttackStyle(command, formation, targets, family);
    case CircleStrafe:
        return new CircleStrafeAttackStyle(command, formation, targets, family);
    case FlyRound:
        return new FlyRoundAttackStyle(command, formation, targets, family);
    case FaceTarget:
        return new FaceTargetAttackStyle(command, formation, targets, family);
    case Kamikaze:
        return new KamikazeAttackStyle(command, formation, targets, family);
    case AttackRun:
        return new AttackRunAttackStyle(command, formation, targets, family);
    default:
        return nullptr;
    }
}

// ---- Queries ----

const AttackStyleStatic* AttackStyle::getStaticInfo() const
{
    // The record is looked up afresh from the current lead ship, so it can change when the lead
    // does. A record whose type differs from this style's is refused, so a derived style does not
    // read another style's tuning.
    const AttackCommandStaticInfo* tuning = AttackTuning(getLeadShip());
    const AttackStyleStatic* record = tuning != nullptr ? tuning->m_styleTables.tuningFor(m_targetAttackFamily) : nullptr;
    return record != nullptr && record->GetType() == GetType() ? record : nullptr;
}

// Compared with the sum of the previous step to notice damage; the loss of a ship lowers it as
// well.
float AttackStyle::getHealthOfOurShips() const
{
    float sum = 0.0f;
    if (m_pAttackers != nullptr) {
        for (const Ent* ship : m_pAttackers->getShips())
            sum += ship != nullptr ? ship->getCurrentHealth() : 0.0f;
    }
    return sum;
}

bool AttackStyle::blockedLineOfFire(const Ship* ship)
{
    // The count must exceed the tuned number: with a limit of 3, the fourth blocked shot is the
    // first to count.
    return ship != nullptr &&
           ship->getNumberOfBlockedShots() > static_cast<int32_t>(ControllerTuning::numberOfBlockedShotsBeforeMove());
}

void AttackStyle::fireAtCurrentTarget()
{
    if (m_pAttackers != nullptr)
        m_pAttackers->fireAtTarget(m_CurrentTarget, m_Targets);
}

// ---- Targets ----

Ent* AttackStyle::findBestTarget()
{
    // The current target is passed along so that the comparison can take it into account.
    if (m_Targets.empty())
        return nullptr;
    return BestByPriority(m_Targets, getLeadShip(), m_CurrentTarget.getObject());
}

// Keeps the current target while it can still be attacked and otherwise filters the list and picks
// again. It then measures the range to the target's hull, which styles read from
// m_rangeToCurrentTarget after this call.
const WeaponTargetInfo& AttackStyle::GetAndUpdateCurrentTarget()
{
    Ent* target = m_CurrentTarget.getObject();
    const Squadron* squadron = getSquadron();
    Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    if (target == nullptr || !AttackCommand::isAttackable(target, command)) {
        // The filter's command is set for this one call and cleared right after, so no stale
        // pointer is left behind. The global makes this unfit for use from two threads at once.
        gFilterCommand = command;
        m_Targets.makeElements(&Attackable);
        gFilterCommand = nullptr;
        PickFreshTarget();
    }
    // Read again because PickFreshTarget may have changed the target or left none.
    target = m_CurrentTarget.getObject();
    if (target != nullptr && m_pAttackers != nullptr) {
        const Ship* lead = getLeadShip();
        // Measured from the lead ship, or from the formation's position when there is no lead.
        const vector3 from = lead != nullptr ? lead->getPosition() : m_pAttackers->getPosition();
        const vector3 segment = m_CurrentTarget.getWSTargetPosition() - from;
        const float length = segment.length();
        float distance = length;
        float hit = 0.0f;
        Collision::OBB box;
        // The range ends where the line to the aim point first meets the box: an aim point 1000
        // away behind a face at 800 gives 800. If the line misses the box, or there is none, the
        // full length of 1000 is kept.
        if (length > 0.0f && TargetBox(*target, box) &&
            Collision::FindFirstIntersectionDistance(Collision::Segment(from, segment), box, hit))
            distance = hit;
        m_rangeToCurrentTarget = distance;
        // When the ship sits exactly on the aim point the segment has no direction, so a fixed one
        // is used to avoid dividing by zero; the distance is 0 then, and the range point is the
        // ship's own place.
        const vector3 direction = length > 0.0f ? segment / length : vector3(0.0f, 0.0f, 1.0f);
        m_CurrentTarget.m_rangeTarget = from + direction * distance;
    }
    return m_CurrentTarget;
}

// The target stays the same; a new point on it is asked for as seen from where the formation is
// now. The reset replaces the whole target record, old point included.
void AttackStyle::RepickAttackPointOnTarget()
{
    Ent* target = m_CurrentTarget.getObject();
    if (target == nullptr || m_pAttackers == nullptr)
        return;
    vector3 point;
    vector3 normal;
    target->getTargetOnEnt(m_pAttackers->getPosition(), point, normal, 0.1f);
    m_CurrentTarget.reset(target, point, normal, vector3::zero);
}

// ---- Actions ----

const AttackAction* AttackStyle::SelectAction()
{
    // Three lists compete in order: a change in health since the last step picks the
    // being-attacked actions, shots fired last turn the firing ones, and the random ones serve
    // otherwise. An empty list gives way to the next test, so a record may leave the first two
    // out.
    const AttackStyleStatic* tuning = getStaticInfo();
    if (tuning == nullptr)
        return nullptr;
    const std::vector<AttackAction>* list = &tuning->randomActions;
    // The test is for any difference, so a rise in health through repair counts as well as damage.
    if (getHealthOfOurShips() != m_nLastRecordedHealth && !tuning->beingAttackedActions.empty())
        list = &tuning->beingAttackedActions;
    else if (m_pAttackers != nullptr && m_pAttackers->weaponsFiredLastTurn() && !tuning->firingActions.empty())
        list = &tuning->firingActions;
    if (list->empty())
        return nullptr;
    // One pass: each later action replaces the one taken with the chance of its share of the
    // weights so far. The sum is kept in 64 bits, and an action that brings the running sum to 0
    // (every weight so far 0) is passed over: the modulo would have nothing to divide by.
    const AttackAction* chosen = &(*list)[0];
    // Negative weights count as 0, which keeps the unsigned sum from wrapping round.
    uint64_t sum = static_cast<uint64_t>(chosen->weighting > 0 ? chosen->weighting : 0);
    for (size_t i = 1; i < list->size(); ++i) {
        const AttackAction& action = (*list)[i];
        const uint64_t weight = static_cast<uint64_t>(action.weighting > 0 ? action.weighting : 0);
        const uint64_t total = sum + weight;
        if (total == 0)
            continue;
        const uint64_t r = static_cast<uint64_t>(draw());
        // With weights 1 and 3, sum is 1 and total 4 at the second action: the remainder plus one
        // runs from 1 to 4, and 2, 3 and 4 take the action, a chance of 3 in 4. A weight of 0
        // makes sum equal to total, so that action is not taken.
        if (sum < (r % total) + 1u)
            chosen = &action;
        sum = total;
    }
    return chosen;
}

// A new action starts only when the last one has finished. False can also mean that an action was
// done at once; true tells the style that one is under way and has to be waited for.
bool AttackStyle::PerformActions(uint32_t)
{
    if (!ActionFinished() || getStaticInfo() == nullptr)
        return false;
    const AttackAction* action = SelectAction();
    return action != nullptr && PerformAction(action);
}

bool AttackStyle::PerformAction(const AttackAction* action)
{
    // Recorded before the action runs, so it stays set after an action that returns false too,
    // until processActions finds it finished and clears it.
    m_currentActionType = action->type;
    switch (action->type) {
    case AttackAction::NoAction:
        return false;
    case AttackAction::PickNewTarget:
        // Done within this step, so the style has nothing to wait for and false is returned.
        PickFreshTarget();
        return false;
    case AttackAction::FlightManeuver:
        if (m_pAttackers != nullptr)
            m_pAttackers->performFlightManeuver(action->maneuver);
        return true;
    case AttackAction::InterpolateTarget:
        if (chooseInterpolationTarget()) {
            // The length lies between the two parameters: 2 and 4 with a draw of 0.5 give 3
            // seconds. m_Time is the same timer that update counts down and that the attack run
            // uses for its break.
            m_Time = action->minParam + (action->maxParam - action->minParam) * drawUnit();
            return true;
        }
        // With nothing to move the aim towards, the formation gets a new point on its present
        // target instead, and its old goal is dropped.
        RepickAttackPointOnTarget();
        if (m_pAttackers != nullptr)
            m_pAttackers->flushTarget();
        return false;
    case AttackAction::MoveRoundTarget: {
        const Ent* target = m_CurrentTarget.getObject();
        const Ship* lead = getLeadShip();
        if (target == nullptr || lead == nullptr)
            return false;
        const vector3 offset = lead->getPosition() - target->getPosition();
        float angle = action->minParam + (action->maxParam - action->minParam) * drawUnit();
        // The lowest bit of a second draw picks the side, so the ships go round either way about
        // equally often.
        if ((draw() & 1u) != 0)
            angle = -angle;
        // Turning about the y axis keeps both the height and the distance from the target: an
        // offset of (100, 50, 0) keeps its 50 in y and its length of about 112.
        const vector3 turned = AttackStyleMath::rotate(AttackStyleMath::aboutAxis(vector3(0, 1, 0), angle), offset);
        handleMoveRequest(target->getPosition() + turned);
        return false;
    }
    default:
        dbFatalfAux("Trying to perform an unknown attack action, type is %d", action->type);
        // The type is cleared so that processActions does not report it a second time, and
        // m_failed makes the base update return RunOver.
        m_currentActionType = 0;
        m_failed = true;
        return false;
    }
}

// Runs once per base update, after the checks that may end the run, and brings the current action
// forward by one step.
void AttackStyle::processActions()
{
    if (m_currentActionType < 0 || m_currentActionType >= AttackAction::kTypeCount) {
        // A fatal report ends the run: a style that goes on would report it every step.
        dbFatalfAux("Trying to process an unknown attack action, type is %d", m_currentActionType);
        m_currentActionType = 0;
        m_failed = true;
        return;
    }
    // The interpolation is moved on by this call, and a false result ends it. The timer is reset
    // with it, so no time is left over for whatever uses m_Time next.
    if (m_currentActionType == AttackAction::InterpolateTarget && !interpolateTarget(m_Time)) {
        m_currentActionType = 0;
        m_Time = 0.0f;
    }
    if (ActionFinished())
        m_currentActionType = 0;
}

// The timer and the retaliation scan come first, then the checks that end the run, then the health
// record and the action step. Styles call this last, so their own choice of action still sees the
// health of the step before.
int32_t AttackStyle::update(float dt)
{
    const Ship* lead = getLeadShip();
    Squadron* squadron = lead != nullptr ? lead->getSquadron() : nullptr;
    if (squadron != nullptr && universe != nullptr && ITweak::i() != nullptr) {
        const uint32_t period = ITweak::i()->TimingInfo.combatScanForRetaliationTargetsTiming;
        // The lead ship's id shifts the scan so that squadrons do not all search on the same
        // frame: with a period of 30 and id 7 it runs on frames 23, 53 and so on.
        const uint32_t stagger = universe->m_frameCount + lead->getEntID().getNumberPartOfID();
        const auto* attack = dynamic_cast<const AttackCommand*>(squadron->tryToGetCommand(LCOMMAND_Attack));
        if (period > 0 && stagger % period == 0 && attack != nullptr && attack->isRetaliating())
            squadron->getRetaliationTargets(m_Targets, static_cast<SquadronTactics>(0));
    }
    // The timer runs on until it is below zero and then stops: from 0 a step of 0.03 takes it to
    // -0.03, where it stays. Styles can therefore test for m_Time < 0, which would fail if it were
    // held at 0.
    if (m_Time >= -0.00001f)
        m_Time -= dt;
    const Ent* target = m_CurrentTarget.getObject();
    // A current target of another family ends the run, because the style was picked for the old
    // one; a new style can then be chosen to suit.
    if (m_failed || m_Targets.empty() || m_pAttackers == nullptr || target == nullptr ||
        m_pAttackers->getShipsCount() == 0 || FamilyOf(target) != m_targetAttackFamily)
        return RunOver;
    // Stored before the next step's SelectAction compares against it, so the difference it sees
    // covers one step.
    m_nLastRecordedHealth = getHealthOfOurShips();
    processActions();
    // Tested again because processActions may have set the flag just now.
    return m_failed ? RunOver : Continue;
}

// ---- Saving ----

struct AttackStyleSaveRows {
    // The number of rows here must agree with the definition below, and a new saved member needs
    // both changed.
    static const SaveData rows[9];
};

// The target list and the current target are saved whole, the formation and parent command as
// pointers, and the remaining five as plain values of 4 bytes each.
constexpr SaveData AttackStyleSaveRows::rows[9] = {
    SaveRow::Embedded<Selection>("m_Targets", QV_SAVE_OFFSET(AttackStyle, m_Targets), 1, SDF_Determ),
    SaveRow::Pointer<Formation>("m_pAttackers", QV_SAVE_OFFSET(AttackStyle, m_pAttackers), 1, SDF_Determ),
    SaveRow::Pointer<FormationAttackCommand>("m_pParent", QV_SAVE_OFFSET(AttackStyle, m_pParent), 1, SDF_Determ),
    SaveRow::Embedded<WeaponTargetInfo>("m_CurrentTarget", QV_SAVE_OFFSET(AttackStyle, m_CurrentTarget), 1, SDF_Determ),
    SaveRow::Plain("m_nLastRecordedHealth", QV_SAVE_OFFSET(AttackStyle, m_nLastRecordedHealth), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(AttackStyle, m_Time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentActionType", QV_SAVE_OFFSET(AttackStyle, m_currentActionType), 4, 1, SDF_Determ),
    SaveRow::Plain("m_rangeToCurrentTarget", QV_SAVE_OFFSET(AttackStyle, m_rangeToCurrentTarget), 4, 1, SDF_Determ),
    SaveRow::Plain("m_targetAttackFamily", QV_SAVE_OFFSET(AttackStyle, m_targetAttackFamily), 4, 1, SDF_Determ),
};

// Writes the base part under the name "AttackStyle", which restore must use as well, with the same
// rows.
bool AttackStyle::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<AttackStyleSaveRows::rows>(data, *this, "AttackStyle", this, type);
}

bool AttackStyle::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "AttackStyle", this, AttackStyleSaveRows::rows);
}

// The command's ships fly at its style's target without steering round it.
Ent* FormationAttackCommand::getEntToNotAvoid() const
{
    // Without a style there is no target to exempt, so null is returned and nothing is left out of
    // the avoidance.
    return m_pAttackStyle != nullptr ? m_pAttackStyle->getEntToNotAvoid() : nullptr;
}
