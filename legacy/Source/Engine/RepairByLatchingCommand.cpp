/*
 * Each update trims the candidates, picks the best one for the squadron's first ship and then
 * moves m_State on by at most one step. Choose claims a point in the target's registry and orders
 * the formation to latch; LatchingOn and Repairing then watch what that first ship, the lead, is
 * latched to. m_currentTarget carries the claimed ship from Choose into LatchingOn, while
 * Repairing goes by the actual holder. Health is not raised here: the target's RepairManager does
 * that for the ships registered with it and latched on.
 */
#include "Source/Engine/RepairByLatchingCommand.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace {

// The entity type is tested before the cast, so null and anything that is no ship both give null
// and callers need only one check.
Ship* ShipOf(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

Formation* FirstFormationOf(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

// The factor leaves a margin of a millionth: with a maximum of 1000, health from about 999.999 up
// counts as whole, so a small float remainder does not keep a repair going. A maximum of zero is
// never damaged.
bool Damaged(const Ent* object) { return object->getCurrentHealth() < 0.999999f * object->getMaxHealth(); }

float HealthFraction(const Ent* object)
{
    const float most = object->getMaxHealth();
    // An object without a maximum counts as full, which also avoids dividing by zero.
    return most > 0.0f ? object->getCurrentHealth() / most : 1.0f;
}

// Whether a comes before b for a repairer at `from`: the damaged one, then the lower health
// fraction, then the nearer; the first of two alike.
bool RepairBefore(const Ent* a, const Ent* b, const vector3& from)
{
    const bool damagedA = Damaged(a);
    if (damagedA != Damaged(b))
        return damagedA;
    const float fractionA = HealthFraction(a);
    const float fractionB = HealthFraction(b);
    // A ship at 500 of 1000 (0.5) goes before one at 300 of 400 (0.75), however far away it is.
    // Distance decides only between equal fractions.
    if (fractionA != fractionB)
        return fractionA < fractionB;
    const vector3 da = a->getPosition() - from;
    const vector3 db = b->getPosition() - from;
    // Squared lengths sort like the distances themselves, so no root is needed.
    return dot(da, da) <= dot(db, db);
}

Ent* BestOf(const Selection& targets, const Ship* lead)
{
    // Without a lead the distances are measured from the world origin, so there is still a
    // definite choice.
    const vector3 from = lead != nullptr ? lead->getPosition() : vector3(0.0f, 0.0f, 0.0f);
    Ent* best = nullptr;
    for (Ent* object : targets) {
        if (object == nullptr || object->getEntID().getAliveEntPtr() == nullptr)
            continue;
        // The current best is passed as the first argument, so on a tie the entry earlier in the
        // list stays.
        if (best == nullptr || !RepairBefore(best, object, from))
            best = object;
    }
    return best;
}

// A missing ship or player counts as not allied. For getBestTarget() this means that a squadron
// without a first ship has no owner and loses all its candidates.
bool AlliedWith(const Ship* ship, const Player* player)
{
    return ship != nullptr && player != nullptr && ship->isAlliedWith(player);
}

void ShowState(Ship* ship, MADSTATE state)
{
    if (ship != nullptr && ship->getMadState() != nullptr)
        ship->getMadState()->setState(state);
}

float WaitAfterFullHealth()
{
    // Without the tweak data the wait is zero, and the repairers let go on the first update with a
    // positive dt that finds the target whole.
    return ITweak::i() != nullptr ? ITweak::i()->RepairInfo.timeToWaitAfterLastDamageBeforeUnlatching : 0.0f;
}

}  // namespace

RepairByLatchingCommand::RepairByLatchingCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin,
                                                 const vector3& offset)
    : TrailTargetCommand(squadron, origin, offset)
{
    // Only the repair points are checked here; whether a candidate is alive and allied is tested
    // by getBestTarget() on each update.
    for (Ent* object : targets) {
        if (canLatchRepair(object))
            m_targets.push_back(object);
    }
}

bool RepairByLatchingCommand::canLatchRepair(const Ent* object)
{
    const Ship* ship = object != nullptr && object->getEntType() == EntType::Ship ? static_cast<const Ship*>(object) : nullptr;
    return ship != nullptr && ship->getRepairManager() != nullptr;
}

Ship* RepairByLatchingCommand::firstShip() const
{
    const Formation* formation = FirstFormationOf(getSquadron());
    return formation != nullptr && !formation->getShips().empty() ? ShipOf(formation->getShips()[0]) : nullptr;
}

Ent* RepairByLatchingCommand::getBestTarget()
{
    const Ship* lead = firstShip();
    const Player* owner = lead != nullptr ? lead->getPlayerOwner() : nullptr;
    Selection kept;
    for (Ent* object : m_targets) {
        const Ship* ship = object != nullptr && object->getEntID().getAliveEntPtr() != nullptr ? ShipOf(object) : nullptr;
        if (canLatchRepair(ship) && AlliedWith(ship, owner))
            kept.push_back(object);
    }
    // A candidate that falls out is gone for good: nothing here puts it back, even if it becomes
    // an ally again later.
    if (!kept.equalContents(m_targets) || kept.count() != m_targets.count())
        m_targets = kept;
    return BestOf(m_targets, lead);
}

// Only null and dead entries are passed over, so the result need not be an ally or a ship with
// repair points.
Ent* RepairByLatchingCommand::getBestTarget(Squadron* squadron, const Selection& targets)
{
    const Formation* formation = FirstFormationOf(squadron);
    const Ship* lead = formation != nullptr && !formation->getShips().empty() ? ShipOf(formation->getShips()[0]) : nullptr;
    return BestOf(targets, lead);
}

// The cast is needed because the pick also trims m_targets: asking for the target can change the
// saved candidate list.
Ent* RepairByLatchingCommand::getTarget() const { return const_cast<RepairByLatchingCommand*>(this)->getBestTarget(); }

float RepairByLatchingCommand::getDesiredDistance() const
{
    const Ent* target = getTarget();
    if (target == nullptr)
        return 0.0f;
    const Formation* ours = FirstFormationOf(getSquadron());
    float size = target->getBoundingSphere().Radius;
    if (const Ship* ship = target->getEntType() == EntType::Ship ? static_cast<const Ship*>(target) : nullptr) {
        const Formation* formation = ship->getFormation();
        // A target flying in company is kept clear of by half its formation's width, a lone one by
        // its radius. With a target formation 400 wide and ours 200 wide the result is 200 + 100 =
        // 300.
        size = formation != nullptr && formation->getShipsCount() >= 2 ? 0.5f * formation->getFormationWidth()
                                                                      : ship->getBoundingSphere().Radius;
        // A target that is itself latched to something needs room for that holder too: radius 80
        // on a holder of radius 500, with our formation 200 wide, gives 80 + 500 + 100 = 680.
        if (const Ent* holder = ship->getWhatWeAreLatchedTo())
            size += holder->getBoundingSphere().Radius;
    }
    return size + (ours != nullptr ? 0.5f * ours->getFormationWidth() : 0.0f);
}

vector3 RepairByLatchingCommand::getDestinationDtrm() const
{
    // BestOf() is asked directly, so reading the destination leaves m_targets as it is, unlike
    // getTarget().
    const Ent* best = BestOf(m_targets, firstShip());
    return best != nullptr ? best->getPosition() : Command::getDestinationDtrm();
}

vector3 RepairByLatchingCommand::getDestinationVis() const
{
    const Ent* best = BestOf(m_targets, firstShip());
    return best != nullptr ? best->getPosition() : Command::getDestinationVis();
}

// update() passes 0 once the lead is latched and 2 when the wait after full health has run out.
// Without an event system or a first ship nothing is published.
void RepairByLatchingCommand::publish(int32_t code, const Ent* target) const
{
    const Ship* lead = firstShip();
    if (GameEventSys::Instance() == nullptr || lead == nullptr)
        return;
    GameEventSys::Instance()->PublishEvent(GameEvent_ShipRepairs(lead->getPlayerOwner(), code, lead, target));
}

void RepairByLatchingCommand::unLatch()
{
    Formation* formation = FirstFormationOf(getSquadron());
    if (formation == nullptr)
        return;
    for (Ent* ent : formation->getShips()) {
        Ship* ship = ShipOf(ent);
        if (ship == nullptr)
            continue;
        // Ships are found by what they are latched to, so one that has only registered for a point
        // is passed over here.
        if (Ship* holder = ShipOf(ship->getWhatWeAreLatchedTo())) {
            if (RepairManager* repairs = holder->getRepairManager())
                repairs->latchPoints().unRegisterShip(ship);
            holder->unLatchObject(ship);
        }
    }
    // This runs even if no ship was latched yet, as during the approach in LatchingOn.
    formation->stop();
}

void RepairByLatchingCommand::resetCommand()
{
    if (m_State == LatchingOn || m_State == Repairing)
        unLatch();
    // The lead may hold a point without being latched yet, which unLatch() does not see, so that
    // claim is given back through m_currentTarget before the id is cleared.
    if (Ship* target = m_currentTarget.getShipPtr()) {
        if (RepairManager* repairs = target->getRepairManager()) {
            if (Ship* lead = firstShip())
                repairs->latchPoints().unRegisterShip(lead);
        }
    }
    m_currentTarget = EntID();
    m_timeSinceDamage = 0.0f;
    m_State = Start;
}

void RepairByLatchingCommand::cleanUpCommand()
{
    resetCommand();
    Command::cleanUpCommand();
}

bool RepairByLatchingCommand::update(float dt)
{
    Ent* best = getBestTarget();
    Ship* lead = firstShip();
    Formation* formation = FirstFormationOf(getSquadron());
    // A missing lead or formation ends the command just like an empty candidate list; the latch is
    // given up first in the two states that can have one.
    if (best == nullptr || lead == nullptr || formation == nullptr) {
        if (m_State == LatchingOn || m_State == Repairing)
            unLatch();
        return false;
    }
    const Player* owner = lead->getPlayerOwner();
    switch (m_State) {
    case Start:
        m_State = Choose;
        break;
    case Choose: {
        Ship* target = ShipOf(best);
        RepairManager* repairs = target != nullptr ? target->getRepairManager() : nullptr;
        // Registering comes last in the test because it claims a point: a whole target must not
        // take one up.
        if (repairs != nullptr && Damaged(target) && repairs->latchPoints().registerShip(lead)) {
            m_currentTarget = target->getEntID();
            if (const LatchManager::LatchPoint* point = repairs->latchPoints().getPointFor(lead)) {
                formation->Latch(m_currentTarget, point->position, point->orientation, false);
                m_State = LatchingOn;
                ShowState(lead, MADSTATE_RepairStart);
                break;
            }
            // The claim brought no point to latch to, so it is returned before the trailing goes
            // on.
            repairs->latchPoints().unRegisterShip(lead);
        }
        // Reached while the target is whole or gives no point. The state stays Choose, so the next
        // update tries again, perhaps with another best target.
        trailTarget();
        break;
    }
    case LatchingOn: {
        // The ship chosen earlier counts here, not this update's best, so a change in the ranking
        // does not divert a formation on its approach.
        const Ship* target = m_currentTarget.getShipPtr();
        if (target == nullptr || !AlliedWith(target, owner)) {
            m_currentTarget = EntID();
            unLatch();
            m_State = Start;
            break;
        }
        if (lead->isLatched()) {
            publish(0, target);
            m_State = Repairing;
            if (lead->getMadState() != nullptr && lead->getMadState()->getState() != MADSTATE_RepairDo)
                ShowState(lead, MADSTATE_RepairDo);
        }
        break;
    }
    case Repairing: {
        if (!lead->isLatched()) {
            m_State = Start;
            const MadState* shown = lead->getMadState();
            // The end is shown only over one of the repair's own states; any other state the ship
            // has taken on meanwhile is left alone.
            if (shown != nullptr && (shown->getState() == MADSTATE_RepairDo || shown->getState() == MADSTATE_RepairStart))
                ShowState(lead, MADSTATE_RepairEnd);
            break;
        }
        const Ship* holder = ShipOf(lead->getWhatWeAreLatchedTo());
        if (holder == nullptr || !AlliedWith(holder, owner)) {
            m_currentTarget = EntID();
            unLatch();
            m_State = Start;
            break;
        }
        if (Damaged(holder)) {
            m_timeSinceDamage = 0.0f;
            break;
        }
        m_timeSinceDamage += dt;
        // The comparison is strict: with a wait of 3 seconds and a dt of 0.5, six whole updates
        // reach 3.0 and still hold on, and the seventh lets go. The command then starts over and
        // looks for its next target.
        if (m_timeSinceDamage > WaitAfterFullHealth()) {
            unLatch();
            m_State = Start;
            m_timeSinceDamage = 0.0f;
            publish(2, holder);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// The size 4 in the plain rows matches the int32_t state and the float timer, so a change of
// either type needs its row changed too.
struct RepairByLatchingCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(RepairByLatchingCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Embedded<Selection>("m_targets", QV_SAVE_OFFSET(RepairByLatchingCommand, m_targets), 1, SDF_Determ),
        EntIDSaveRow::Row("m_currentTarget", QV_SAVE_OFFSET(RepairByLatchingCommand, m_currentTarget), SDF_Determ),
        SaveRow::Plain("m_timeSinceDamage", QV_SAVE_OFFSET(RepairByLatchingCommand, m_timeSinceDamage), 4, 1, SDF_Determ),
    };
};

bool RepairByLatchingCommand::saveOwn(SaveGameData* data, SaveType type)
{
    // The command's own chunk comes before the base class's, and restoreOwn() reads them in the
    // same order; a failure in the first skips the second.
    return SaveTable::save<RepairByLatchingCommandSaveRows::rows>(data, "RepairByLatchingCommand", this, type) &&
           TrailTargetCommand::saveOwn(data, type);
}

bool RepairByLatchingCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("RepairByLatchingCommand", this, RepairByLatchingCommandSaveRows::rows) &&
           TrailTargetCommand::restoreOwn(data);
}
