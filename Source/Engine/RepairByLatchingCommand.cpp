/*
 * Drives a squadron's repair order as a state machine stepped by update. Each step first prunes
 * the named ships and ranks the rest through chooseBest and RepairCompare, then acts on m_State.
 * From Choose, a latching type takes a slot on the patient and goes through Latching to Latched,
 * while a beam type goes to BeamHealing; both come back to an earlier state when the work ends.
 * setCurrentTarget ties m_currentTarget to the lead ship's registrations in the patient's
 * RepairManager, and those registrations feed back into the ranking that other repair squadrons
 * see.
 */
#include "Source/Engine/RepairByLatchingCommand.h"

#include <algorithm>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

// Both save and restore walk these rows, so a field that must survive a load needs a row here.
// m_State is written as its plain number, which ties the values of the State enum to existing
// saves.
constexpr SaveData kRepairByLatchingCommandRows[4] = {
    SaveRow::Kind("m_currentTarget", QV_SAVE_OFFSET(RepairByLatchingCommand, m_currentTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Custom("m_targets", QV_SAVE_OFFSET(RepairByLatchingCommand, m_targets), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(RepairByLatchingCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_timeSinceDamage", QV_SAVE_OFFSET(RepairByLatchingCommand, m_timeSinceDamage), 4, 1, SDF_Determ),
};

// Health within this of the maximum counts as whole.
constexpr float kWhole = 0.001f;

// The const_cast is there because getShipPtr is called on a non-const Ent. Callers read a null
// result as "not a ship", which also covers a null object.
Ship* AsShip(const Ent* object) { return object != nullptr ? const_cast<Ent*>(object)->getShipPtr() : nullptr; }

RepairManager* RepairOf(const Ent* object)
{
    const Ship* ship = AsShip(object);
    return ship != nullptr ? ship->getRepairManager() : nullptr;
}

// Measured in the same unit as update's dt, since it is compared with the sum of those steps.
// Without tweak data the wait is 1.0.
float WaitWhole()
{
    return ITweak::i() != nullptr ? ITweak::i()->RepairInfo.timeToWaitAfterLastDamageBeforeUnlatching : 1.0f;
}

// The link is looked up on the holder's side: the repaired ship's latch manager knows who hangs on
// it. Any missing piece gives false.
bool LatchedTo(const Ship* holder, const Ship* ship)
{
    const LatchManager* latches = holder != nullptr ? holder->getLatchManager() : nullptr;
    return latches != nullptr && ship != nullptr && latches->isLatchedToEnt(ship);
}

// Of two ships, which the lead ship repairs first: damaged before whole, fewer interested
// repairers (a ship with every slot held counting 9999 more), lower health fraction, then nearer
// (an equal distance prefers the candidate).
class RepairCompare final : public Selection::MinElementCompare {
public:
    explicit RepairCompare(const Ship* lead) : m_lead(lead) {}

    // The criteria are strictly ranked, so a later one counts only on a tie. A ship at 50% health
    // with two interested repairers loses to one at 80% with none, because interest is compared
    // before health. That spreads squadrons over the damaged ships instead of sending them all to
    // the worst one.
    bool Compare(const Ent& a, const Ent& b) const override
    {
        const float fa = Fraction(a), fb = Fraction(b);
        // A ratio test, separate from the absolute margin isHealable uses.
        const bool damagedA = fa < 0.999999f, damagedB = fb < 0.999999f;
        if (damagedA != damagedB)
            return damagedA;
        const int32_t ia = Interest(a), ib = Interest(b);
        if (ia != ib)
            return ia < ib;
        if (fa != fb)
            return fa < fb;
        // With no lead ship there is no place to measure from, so a full tie goes to the
        // candidate.
        if (m_lead == nullptr)
            return true;
        const vector3 from = m_lead->getPosition();
        return (a.getPosition() - from).lengthSquared() <= (b.getPosition() - from).lengthSquared();
    }

private:
    // An object with no maximum health counts as whole, which avoids a division by zero and ranks
    // it behind every damaged ship.
    static float Fraction(const Ent& e)
    {
        const float most = e.getMaxHealth();
        return most > 0.0f ? e.getCurrentHealth() / most : 1.0f;
    }
    static int32_t Interest(const Ent& e)
    {
        const RepairManager* repair = RepairOf(&e);
        if (repair == nullptr)
            return 0;
        // A ship with one interested repairer and every slot held scores 1 + 9999 = 10000. It
        // falls behind damaged ships with free slots but can still be chosen when nothing else is
        // damaged.
        return repair->interestedCount() + (repair->hasAllSlotsLatched() ? 9999 : 0);
    }

    const Ship* m_lead;
};

// Phase 0 is sent when the lead ship has latched on, phase 2 when it lets go of a patient that
// stayed whole. Without an event system nothing is sent.
void PublishRepairEvent(Player* player, int32_t phase)
{
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(GameEvent_ShipRepairs(player, phase));
}

}  // namespace

// Keeps IDs rather than pointers, so a ship that is gone by a later update resolves to null
// instead of dangling. Alliance is not checked here; chooseBest tests it on each pass, since it
// can change while the order runs.
RepairByLatchingCommand::RepairByLatchingCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset)
    : TrailTargetCommand(squadron, origin, offset)
{
    const Ship* own = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    void* data = const_cast<RepairByLatchingCommandStaticInfo*>(repairData());
    for (Ent* object : targets) {
        if (object != nullptr && object != own && canLatchRepair(object, data))
            m_targets.push_back(object->getEntID());
    }
}

RepairByLatchingCommand::RepairByLatchingCommand(SaveGameData* data) : TrailTargetCommand(data) {}

// The command's own record goes first and the base's second; restore must read them in the same
// order.
bool RepairByLatchingCommand::save(SaveGameData* data, SaveType type)
{
    if (!SaveTable::saveOf<kRepairByLatchingCommandRows>(data, *this, "RepairByLatchingCommand", this, type))
        return false;
    return TrailTargetCommand::save(data, type);
}

bool RepairByLatchingCommand::restore(SaveGameData* data)
{
    if (!data->readChunksOf(*this, "RepairByLatchingCommand", this, kRepairByLatchingCommandRows))
        return false;
    return TrailTargetCommand::restore(data);
}

const RepairByLatchingCommandStaticInfo* RepairByLatchingCommand::repairData() const
{
    // Null when the static info is of another type. Callers then fall back: no beam healing, no
    // extra distance, and no exclusion by dock family.
    return dynamic_cast<const RepairByLatchingCommandStaticInfo*>(getStaticInfo());
}

Ship* RepairByLatchingCommand::lead() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

bool RepairByLatchingCommand::isBeamHealing() const
{
    const RepairByLatchingCommandStaticInfo* data = repairData();
    return data != nullptr && data->beamHealing();
}

// staticInfo must be null or point to a RepairByLatchingCommandStaticInfo, because the static_cast
// checks nothing. A rate of exactly 0 for the ship's dock family is what rules a ship out. Health
// plays no part, so a whole ship passes.
bool RepairByLatchingCommand::canLatchRepair(const Ent* object, void* staticInfo)
{
    const Ship* ship = AsShip(object);
    if (ship == nullptr || ship->getRepairManager() == nullptr)
        return false;
    const auto* data = static_cast<const RepairByLatchingCommandStaticInfo*>(staticInfo);
    if (data == nullptr || ship->getStatic() == nullptr)
        return true;
    return data->getRepairRate(ship->getStatic()->GetDockFamilyIndex()) != 0.0f;
}

// With a maximum of 500, a ship is healable below 499.999. The margin keeps a tiny rounding
// remainder from holding a repairer on a ship that is as good as whole.
bool RepairByLatchingCommand::isHealable(const Ent* object, void*)
{
    return object != nullptr && !object->isDead() && object->getCurrentHealth() < object->getMaxHealth() - kWhole;
}

// Ranks the selection as given, with no test of alliance or repairability, so the caller has to
// filter it first.
Ent* RepairByLatchingCommand::getBestTarget(Squadron* squadron, const Selection& targets)
{
    return targets.minElement(RepairCompare(squadron != nullptr ? squadron->getLeadShip() : nullptr));
}

// Whole ships stay candidates, so a best target exists as long as one eligible named ship lives;
// that is what keeps the command alive and trailing between repairs. Only when no named ship is
// left does the current target serve, and only while it needs healing.
Ent* RepairByLatchingCommand::chooseBest(std::vector<EntID>* kept) const
{
    Ship* own = lead();
    const RepairByLatchingCommandStaticInfo* data = repairData();
    Selection candidates(SelectionFlagMask((1u << SF_Ordered) | (1u << SF_Unwatched)));
    for (const EntID& id : m_targets) {
        Ent* object = id.getAliveEntPtr();
        const Ship* ship = AsShip(object);
        if (ship == nullptr || !canLatchRepair(ship, const_cast<RepairByLatchingCommandStaticInfo*>(data)))
            continue;
        // Without a lead ship there is no owner to compare with, and the alliance test is skipped.
        if (own != nullptr && !ship->isAlliedWith(own->getPlayerOwner()))
            continue;
        if (kept != nullptr)
            kept->push_back(id);
        candidates.push_back(object);
    }
    if (!candidates.empty())
        return candidates.minElement(RepairCompare(own));
    Ship* current = currentTarget();
    if (current != nullptr && isHealable(current)) {
        // Put on the kept list, the current target becomes a named ship, so needHealing and the
        // next pass see it.
        if (kept != nullptr)
            kept->push_back(current->getEntID());
        return current;
    }
    return nullptr;
}

// Pruning is lasting: a ship that fails the tests once is dropped from the order and does not
// return if it becomes eligible again. The separate vector is needed because chooseBest reads
// m_targets while it fills the list.
Ent* RepairByLatchingCommand::getBestTarget()
{
    std::vector<EntID> kept;
    Ent* best = chooseBest(&kept);
    m_targets = std::move(kept);
    return best;
}

// Changes nothing, unlike getBestTarget. A beam healer sticks to its current target, while a
// latching type is ranked afresh on every call, so the answer can differ from m_currentTarget.
Ent* RepairByLatchingCommand::getTarget() const
{
    if (isBeamHealing()) {
        Ship* current = currentTarget();
        return current != nullptr && !current->isDead() ? current : nullptr;
    }
    return chooseBest(nullptr);
}

// Adds up the room both sides need. With a type distance of 100, a lone target of radius 40 and an
// own formation extent of 25, the result is 165. If that target is itself latched to a ship of
// radius 200, it becomes 365.
float RepairByLatchingCommand::getDesiredDistance() const
{
    const Ent* target = getTarget();
    if (target == nullptr)
        return 0.0f;
    const RepairByLatchingCommandStaticInfo* data = repairData();
    float distance = data != nullptr ? data->desiredDistance() : 0.0f;
    const Ship* ship = AsShip(target);
    if (ship == nullptr) {
        distance += target->getBoundingSphere().Radius;
    } else {
        const Squadron* theirs = ship->getSquadron();
        const Formation* formation = theirs != nullptr ? theirs->m_formation : nullptr;
        // A target flying in a formation of two or more is kept clear of by the width of the whole
        // group, not by its own radius.
        if (formation != nullptr && formation->getShipsCount() >= 2)
            distance += formation->getFormationExtents().x;
        else
            distance += ship->getBoundingSphere().Radius;
        if (const Ent* holder = ship->getWhatWeAreLatchedTo())
            distance += holder->getBoundingSphere().Radius;
    }
    const Formation* ours = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    return distance + (ours != nullptr ? ours->getFormationExtents().x : 0.0f);
}

// The old target is released before the new one is asked for a slot, so a refusal leaves the
// command with no target at all. Passing null uses this on purpose: it releases the old target,
// clears the ID and returns false.
bool RepairByLatchingCommand::setCurrentTarget(Ship* ship)
{
    Ship* own = lead();
    if (own == nullptr) {
        m_currentTarget = EntID();
        return false;
    }
    Ship* old = currentTarget();
    // Returning early keeps the slot already held; going on would give it up and have to win it
    // again.
    if (ship != nullptr && old == ship)
        return true;
    if (RepairManager* repair = RepairOf(old)) {
        repair->unRegisterShip(own);
        repair->unRegisterInterestedShip(own);
    }
    RepairManager* repair = RepairOf(ship);
    // Interest is recorded only once the slot is granted, so a refused repairer does not lower the
    // ship's rank for others.
    if (repair != nullptr && repair->registerShip(own, false)) {
        repair->registerInterestedShip(own);
        m_currentTarget = ship->getEntID();
        return true;
    }
    m_currentTarget = EntID();
    return false;
}

// The end state is set only if the start or working state is on, so a squadron that never began a
// repair shows no closing animation.
void RepairByLatchingCommand::endRepairAnimation() const
{
    Ship* own = lead();
    const MadState* mad = own != nullptr ? own->getMadState() : nullptr;
    if (mad != nullptr && (mad->getState(MADSTATE_RepairDo) || mad->getState(MADSTATE_RepairStart)))
        own->setMadStateOn(MADSTATE_RepairEnd);
}

void RepairByLatchingCommand::unLatch()
{
    endRepairAnimation();
    Ship* own = lead();
    Ship* current = currentTarget();
    // The patient holds the link, so the release goes through it, and it has to happen before the
    // ID is cleared below.
    if (own != nullptr && current != nullptr && LatchedTo(current, own))
        current->unLatchObject(own);
    m_currentTarget = EntID();
    if (m_pSquadron == nullptr || m_pSquadron->m_formation == nullptr)
        return;
    FormationTargetInfo flight;
    DynamicPoint point;
    // The move's destination is the squadron's own present position, so the formation has nowhere
    // to travel before it is told to idle.
    point.UseVector(m_pSquadron->getPositionDtrm());
    flight.setDynamicPoint(point);
    m_pSquadron->m_formation->Move(flight);
    m_pSquadron->m_formation->Idle();
}

void RepairByLatchingCommand::leaveStrikeGroup()
{
    if (m_pSquadron != nullptr)
        m_pSquadron->removeFromStrikeGroup(false);
}

// Looks at the named ships only, and is false for an empty list.
bool RepairByLatchingCommand::needHealing() const
{
    return std::any_of(m_targets.begin(), m_targets.end(), [](const EntID& id) { return isHealable(id.getAliveEntPtr()); });
}

// Appends to the selection without clearing it.
void RepairByLatchingCommand::getRepairableTargets(Selection& out) const
{
    for (const EntID& id : m_targets) {
        Ent* object = id.getAliveEntPtr();
        if (isHealable(object))
            out.push_back(object);
    }
}

// The best target may be a whole ship kept only for trailing, hence the second test; in that case
// the old target is released as well. The call also prunes the named ships.
Ship* RepairByLatchingCommand::updateCurrentTarget()
{
    Ent* best = getBestTarget();
    Ship* ship = AsShip(best);
    if (ship == nullptr || !isHealable(ship)) {
        takeBeamTarget(nullptr);
        return nullptr;
    }
    takeBeamTarget(ship);
    return ship;
}

// A null ship needs the second test: setCurrentTarget has then already released the old target,
// cleared the ID and returned false, and there is no ID to take.
void RepairByLatchingCommand::takeBeamTarget(Ship* ship)
{
    // Registered with the patient (and counted among its interested repairers) where it has a
    // repair ability with a free point; a beam needs no point, so the ship is the target anyway.
    if (!setCurrentTarget(ship) && ship != nullptr)
        m_currentTarget = ship->getEntID();
}

bool RepairByLatchingCommand::update(float dt)
{
    // Pruning comes before the state is looked at, so dead or no longer allied ships are gone from
    // the list in every state.
    Ent* best = getBestTarget();
    if (best == nullptr) {
        if (m_State == Latching)
            unLatch();
        return false;
    }
    // A state outside the enum, as a save could bring in, keeps the command alive but idle.
    if (m_State > BeamHealing)
        return true;
    Squadron* squadron = m_pSquadron;
    Ship* own = lead();
    if (squadron == nullptr || own == nullptr)
        return true;
    Formation* formation = squadron->m_formation;
    switch (m_State) {
    case Start:
        m_State = Choose;
        break;
    case Choose:
        if (!isBeamHealing()) {
            Ship* target = AsShip(best);
            // The order of these tests matters, because setCurrentTarget takes a slot as a side
            // effect. Checking for damage first keeps a whole ship's slots free. If no slot is
            // granted, the squadron trails and the state stays Choose, so the next update tries
            // again.
            if (target != nullptr && target->getCurrentHealth() < target->getMaxHealth() && setCurrentTarget(target) &&
                target->getRepairManager() != nullptr) {
                // The point belongs to the slot just registered, so it can be asked for only after
                // setCurrentTarget has succeeded.
                const LatchManager::LatchPoint* point = target->getRepairManager()->getPointFor(own);
                if (formation != nullptr && point != nullptr)
                    formation->Latch(target->getEntID(), point->position, point->orientation, false);
                m_State = Latching;
                own->setMadStateOn(MADSTATE_RepairStart);
                leaveStrikeGroup();
            } else {
                trailTarget();
            }
        } else if (needHealing()) {
            Ent* before = currentTarget();
            Selection damaged(SelectionFlagMask(2));
            getRepairableTargets(damaged);
            takeBeamTarget(AsShip(best));
            if (formation != nullptr)
                formation->Attack(before, damaged, true);
            leaveStrikeGroup();
            m_State = BeamHealing;
        } else {
            trailTarget();
        }
        break;
    case Latching: {
        Ship* target = currentTarget();
        if (target == nullptr || target->isDead() || !target->isAlliedWith(own->getPlayerOwner())) {
            m_currentTarget = EntID();
            unLatch();
            m_State = Start;
        } else if (own->isLatched()) {
            leaveStrikeGroup();
            // Sent once per latch, because the state moves on to Latched in the same step.
            PublishRepairEvent(own->getPlayerOwner(), 0);
            m_State = Latched;
            const MadState* mad = own->getMadState();
            if (mad == nullptr || !mad->getState(MADSTATE_RepairDo))
                own->setMadStateOn(MADSTATE_RepairDo);
        }
        break;
    }
    case Latched: {
        if (!own->isLatched()) {
            m_State = Start;
            endRepairAnimation();
            break;
        }
        // From here the ship actually holding the repairer is judged, not the stored target ID.
        const Ent* holder = own->getWhatWeAreLatchedTo();
        const Ship* target = AsShip(holder);
        if (target != nullptr && target->isAlliedWith(own->getPlayerOwner())) {
            if (target->getCurrentHealth() < target->getMaxHealth()) {
                // Damage of any size restarts the wait. With a wait of 1.0 and steps of 0.25, the
                // timer reaches 1.25 on the fifth whole update, and the squadron lets go on the
                // sixth, since the test needs more than 1.0.
                m_timeSinceDamage = 0.0f;
            } else if (m_timeSinceDamage > WaitWhole()) {
                unLatch();
                m_State = Start;
                PublishRepairEvent(own->getPlayerOwner(), 2);
            } else {
                m_timeSinceDamage += dt;
            }
        } else {
            m_currentTarget = EntID();
            unLatch();
            m_State = Start;
        }
        break;
    }
    case BeamHealing:
        if (currentTarget() != nullptr && needHealing()) {
            Ship* current = currentTarget();
            // The beam stays on its patient until that ship is whole, even if another now ranks
            // higher. If the best ship is not healable the target is cleared, and the next update
            // takes the other branch back to Choose.
            if (current->getCurrentHealth() >= current->getMaxHealth() - kWhole)
                takeBeamTarget(isHealable(best) ? AsShip(best) : nullptr);
        } else {
            if (formation != nullptr)
                formation->Idle();
            m_State = Choose;
        }
        break;
    default:
        break;
    }
    return true;
}

// Keeping the running command means that repeating an order does not break a latch already made.
// Only the list of ships is taken over; the state, the current target and the timer stay.
bool RepairByLatchingCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_Repair)
        return true;
    auto* other = dynamic_cast<RepairByLatchingCommand*>(newCommand);
    const Ship* current = currentTarget();
    if (other == nullptr || current == nullptr)
        return true;
    const auto& named = other->m_targets;
    if (std::none_of(named.begin(), named.end(), [current](const EntID& id) { return id.getID() == current->getID(); }))
        return true;
    m_targets = named;
    return false;
}

// The named ships are kept, so the command can choose among them again.
void RepairByLatchingCommand::resetCommand()
{
    endRepairAnimation();
    unLatch();
    m_State = Start;
}

void RepairByLatchingCommand::cleanUpCommand()
{
    Squadron* squadron = m_pSquadron;
    if (squadron != nullptr) {
        // The latch slot and the interest go with the command.
        Ship* own = lead();
        // Must come before resetCommand, whose unLatch clears m_currentTarget and with it the way
        // to this manager.
        if (RepairManager* repair = RepairOf(currentTarget())) {
            repair->unRegisterInterestedShip(own);
            repair->unRegisterShip(own);
        }
        // Read before resetCommand sets the state back to Start. Past these two states the
        // squadron has already been taken out of its strike group, so only a squadron still
        // choosing hands its group back to default behaviour.
        const bool choosing = m_State == Start || m_State == Choose;
        resetCommand();
        if (choosing && squadron->m_strikeGroup != nullptr)
            StrikeGroup::groupDefault(squadron);
    }
    TrailTargetCommand::cleanUpCommand();
}

vector3 RepairByLatchingCommand::getDestinationDtrm() const
{
    // Follows the same split as getTarget, but uses the beam target without asking whether it is
    // dead.
    if (const Ent* target = isBeamHealing() ? currentTarget() : chooseBest(nullptr))
        return target->getPosition();
    return TrailTargetCommand::getDestinationDtrm();
}

vector3 RepairByLatchingCommand::getDestinationVis() const
{
    // Same choice as getDestinationDtrm, but with the interpolated position.
    if (Ent* target = isBeamHealing() ? currentTarget() : chooseBest(nullptr))
        return target->getInterpolData().getInterpolPosition();
    return TrailTargetCommand::getDestinationVis();
}

// Once latched, the two ships are in contact and avoidance would push them apart. Before that the
// target is avoided like any other ship.
Ent* RepairByLatchingCommand::getEntToNotAvoid() const { return m_State == Latched ? currentTarget() : nullptr; }

Ent* RepairByLatchingCommand::getEntToNotCollideWith() const { return m_State == Latched ? currentTarget() : nullptr; }
