// The legacy squadron's retaliation: the objects in its first ship's weapon range, the objects it
// may shoot back at by the retaliation level of its tactics, and the targets the range query leaves
// out (ships an ally of the owner is capturing or forming a hyperspace gate with). Game thread only.
#include "Source/Engine/Alliance.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace {

const Ship* AsShip(const Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::Ship ? dynamic_cast<const Ship*>(ent) : nullptr;
}

bool OwnedByAllyOf(const Ship* ship, const Player* owner)
{
    const Player* theirs = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return theirs != nullptr && Alliance::isAllied(theirs->getPlayerIndex(), owner->getPlayerIndex());
}

// The first ship of a squadron, or null.
const Ship* FirstShipOf(const Squadron* squadron)
{
    return squadron != nullptr && squadron->m_Ships.count() > 0 ? AsShip(squadron->m_Ships[0]) : nullptr;
}

void AddAttackers(const Ship* ship, Selection& out)
{
    for (Ent* attacker : ship->getShipsAttacking())
        out.push_back(attacker);
}

}  // namespace

bool Squadron::badRetaliationTarget(const Ent* object, const Player* owner)
{
    if (owner == nullptr || object == nullptr)
        return false;
    // A subsystem is judged by the ship of its hardpoint.
    const Ship* ship = object->getEntType() == EntType::SubSystem ? static_cast<const SubSystem*>(object)->getShip()
                                                                   : AsShip(object);
    if (ship == nullptr)
        return false;
    if (const CaptureManager* capture = ship->getCaptureManager()) {
        for (const EntID& captor : capture->m_capturingShips) {
            if (OwnedByAllyOf(AsShip(captor.getEntPtr()), owner))
                return true;
        }
    }
    const Squadron* squadron = ship->getSquadron();
    const Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    if (active != nullptr && active->getCommandType() == LCOMMAND_FormHyperspaceGate) {
        if (OwnedByAllyOf(FirstShipOf(static_cast<const FormHyperspaceGateCommand*>(active)->getTargetGate()), owner))
            return true;
    }
    return false;
}

void Squadron::getShipsInRetaliationRange(Selection& out, uint32_t filter) const
{
    const Ship* first = FirstShipOf(this);
    const Player* owner = getPlayerOwner();
    if (first == nullptr || owner == nullptr || universe == nullptr)
        return;
    // Within the first ship's longest active weapon's reach; enemies only where the owner sees them.
    const float range = first->getMaxActiveWeaponRange();
    std::vector<Ent*> found;
    universe->filterEntsWithinRadius(universe->getAwakeEnts(), found, filter, first->getPosition(), range * range,
                                     owner->getPlayerIndex(), true);
    for (Ent* object : found) {
        if (!badRetaliationTarget(object, owner))
            out.push_back(object);
    }
}

void Squadron::getRetaliationTargets(Selection& out, SquadronTactics tactics) const
{
    const Ship* first = FirstShipOf(this);
    const Command* active = getActiveCommand();
    if (first == nullptr || active == nullptr)
        return;
    for (Ent* ent : m_Ships) {
        if (ent != nullptr && ent->getVisibility().isCloaked())
            return;
    }
    Selection nearby;
    if (first->isCurrentlyAble(AB_Mine)) {
        getShipsInRetaliationRange(nearby, 4);
        for (Ent* object : nearby) {
            if (object != nullptr && object->getEntType() == EntType::Missile)
                out.push_back(object);
        }
    }
    const auto addEveryShipsAttackers = [&] {
        for (Ent* ent : m_Ships) {
            if (const Ship* ship = AsShip(ent))
                AddAttackers(ship, out);
        }
    };
    switch (getRetaliationLevelFor(tactics)) {
    case 0:
        nearby.clear();
        getShipsInRetaliationRange(nearby, 4);
        for (Ent* object : nearby)
            out.push_back(object);
        addEveryShipsAttackers();
        break;
    case 1:
        addEveryShipsAttackers();
        nearby.clear();
        getShipsInRetaliationRange(nearby, 3);
        for (Ent* object : nearby) {
            if (const Ship* ship = AsShip(object))
                AddAttackers(ship, out);
        }
        break;
    case 2:
        addEveryShipsAttackers();
        break;
    default:
        break;
    }
    // What the active command may not attack goes.
    Selection kept;
    for (Ent* object : out) {
        if (AttackCommand::isAttackable(object, const_cast<Command*>(active)))
            kept.push_back(object);
    }
    out = kept;
}
