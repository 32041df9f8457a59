// Whether a ship steers around another object.
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

namespace {

// Both formations must be running a Dock, Launch or Latch command and name the same object not to
// avoid. A null formation, or one without a command, counts as not docking, so the answer is then
// false.
bool DocksAtSameObject(const Formation* a, const Formation* b)
{
    const FormationCommand* ca = a != nullptr ? a->getFormationCommand() : nullptr;
    const FormationCommand* cb = b != nullptr ? b->getFormationCommand() : nullptr;
    auto docking = [](const FormationCommand* c) {
        return c != nullptr && (c->getType() == FormationCommand::Dock || c->getType() == FormationCommand::Launch ||
                                c->getType() == FormationCommand::Latch);
    };
    return docking(ca) && docking(cb) && ca->getEntToNotAvoid() == cb->getEntToNotAvoid();
}

}  // namespace

// The tests run in order and the first that matches decides. Nearly all are exemptions that answer
// false, so only a pair that passes them all reaches the family comparison at the end.
bool Ship::needsToAvoid(Ent* other)
{
    if (m_frozen || other == nullptr)
        return false;
    Ship* otherShip = other->getShipPtr();
    // Stands before the squadron tests, so a frozen ship is avoided even by its own squadron mates
    // and by a ship without a squadron.
    if (otherShip != nullptr && otherShip->m_frozen)
        return true;
    // Everything below reads through m_pSquadron.
    if (m_pSquadron == nullptr)
        return false;
    if ((otherShip != nullptr && otherShip->m_pSquadron == m_pSquadron) || shouldNotAvoidEnt(other))
        return false;
    const Formation* formation = m_pSquadron->m_formation;
    // A squared distance, so the 10000 used below means 100 units. Without a formation it is 0,
    // which counts as being in place.
    const float toFormation = formation != nullptr ? (getPosition() - formation->getPosition()).lengthSquared() : 0.0f;
    // Two objects almost at rest (speeds under about 0.32, turn rates under 0.1) leave each other
    // alone, unless this ship is still over 100 units from its formation.
    if (getVelocity().lengthSquared() < 0.1f && other->getVelocity().lengthSquared() < 0.1f && toFormation <= 10000.0f &&
        other->getAngularVelocity().lengthSquared() < 0.01f && getAngularVelocity().lengthSquared() < 0.01f)
        return false;
    if (formation != nullptr && formation->getEntToNotAvoid() == other)
        return false;
    Squadron* otherSquadron = otherShip != nullptr ? otherShip->m_pSquadron : nullptr;
    if (otherSquadron != nullptr && m_pSquadron->isInNotToAvoidList(otherSquadron))
        return false;
    const Command* active = m_pSquadron->m_pActiveCommand;
    if (active != nullptr && (!active->useAvoidance() || active->getTargetEnt() == other))
        return false;
    const Command* inactive = m_pSquadron->m_pInactiveCommand;
    if (inactive != nullptr && inactive->getTargetEnt() == other)
        return false;
    // The other squadron is acting on this very ship, so its approach is intended.
    if (otherSquadron != nullptr && otherSquadron->m_pActiveCommand != nullptr &&
        otherSquadron->m_pActiveCommand->getTargetEnt() == this)
        return false;
    if (isLatched())
        return false;
    if (otherShip != nullptr && otherSquadron != nullptr && DocksAtSameObject(formation, otherSquadron->m_formation))
        return false;
    // A missing static record ranks as -1, the lowest value used here.
    const int32_t rank = m_static != nullptr ? m_static->GetAvoidanceFamilyIndex() : -1;
    const int32_t otherRank = other->getStatic() != nullptr ? other->getStatic()->GetAvoidanceFamilyIndex() : -1;
    const ShipStatic* type = getShipStatic();
    const int32_t minimal = type != nullptr ? type->MinimalFamilyToFindPathAround : -1;
    // With rank 3, an object of rank 2 is never avoided. One of rank 3 is avoided when minimal is
    // 4; when minimal is 3 it is avoided only if the ship is over 100 units from its formation or
    // the formation has finished its movement goals.
    return otherRank >= rank &&
           (toFormation > 10000.0f || minimal < 0 || otherRank < minimal ||
            (formation != nullptr && formation->finishedMovementGoals()));
}
