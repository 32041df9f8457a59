// Whether a legacy ship steers around another object, in eight steps: frozen ships, its own
// squadron, two ships at rest by their formation, the objects its formation and commands name,
// latching, two formations docking at one object, and the avoidance families' ranks.
#include "Source/Engine/Command.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

namespace {

// What the ship's formation answers: where its body is (the ship's own place without formation),
// the object its ships do not avoid, the type of the formation command it runs (2 to 4 dock, launch
// and latch; -1 none) and whether its movement goals are all reached.
vector3 FormationPosition(const Formation* formation, const Ship& ship)
{
    return formation != nullptr ? formation->getPosition() : ship.getPosition();
}
const Ent* FormationEntToNotAvoid(const Formation* formation)
{
    return formation != nullptr ? formation->getEntToNotAvoid() : nullptr;
}
int32_t FormationCommandType(const Formation* formation)
{
    return formation != nullptr ? formation->getFormationCommandType() : -1;
}
bool FinishedMovementGoals(const Formation* formation)
{
    return formation != nullptr && formation->finishedMovementGoals();
}

// The rank the avoidance family list gives a family (its number); -1 for none.
int32_t AvoidanceRank(int32_t family)
{
    const Family* entry = FamilyListMgr::instance()->avoidanceFamily.GetFamily(family);
    return entry != nullptr ? entry->numParam : -1;
}

bool Names(const Command* command, const Ent* other)
{
    return command != nullptr && other != nullptr && command->getEntToNotAvoid() == other;
}

}  // namespace

bool Ship::needsToAvoid(Ent* other)
{
    // 1. Frozen ships never avoid; everyone avoids them.
    if (m_frozen || other == nullptr)
        return false;
    Ship* ship = other->getEntType() == EntType::Ship ? static_cast<Ship*>(other) : nullptr;
    if (ship != nullptr && ship->m_frozen)
        return true;
    // 2. Only a ship in a squadron avoids, and not its own squadron's ships.
    if (m_pSquadron == nullptr || (ship != nullptr && ship->m_pSquadron == m_pSquadron))
        return false;
    // 3. Both at rest, this one near its formation.
    const Formation* formation = m_pFormation;
    const float e = (getPosition() - FormationPosition(formation, *this)).lengthSquared();
    if (getVelocity().lengthSquared() < 0.1f && other->getVelocity().lengthSquared() < 0.1f &&
        getAngularVelocity().lengthSquared() < 0.01f && other->getAngularVelocity().lengthSquared() < 0.01f &&
        e <= 10000.0f)
        return false;
    // 4. The formation's object, and the squadron this one does not avoid.
    if (formation != nullptr && FormationEntToNotAvoid(formation) == other)
        return false;
    Squadron* theirs = ship != nullptr ? ship->m_pSquadron : nullptr;
    if (theirs != nullptr && theirs == m_pSquadron->m_squadNotToAvoid)
        return false;
    // 5. The commands (a squadron without one passes these tests).
    const Command* active = m_pSquadron->getActiveCommand();
    if (active != nullptr && (!active->useAvoidance() || Names(active, other)))
        return false;
    if (Names(m_pSquadron->getInactiveCommand(), other))
        return false;
    if (theirs != nullptr && Names(theirs->getActiveCommand(), this))
        return false;
    // 6. A latched ship goes where it is carried.
    if (isLatched())
        return false;
    // 7. Two formations docking, launching or latching at the same object.
    if (ship != nullptr) {
        const Formation* otherFormation = ship->m_pFormation;
        const int32_t mine = FormationCommandType(formation);
        const int32_t yours = FormationCommandType(otherFormation);
        if (mine >= 2 && mine <= 4 && yours >= 2 && yours <= 4 &&
            FormationEntToNotAvoid(formation) == FormationEntToNotAvoid(otherFormation))
            return false;
    }
    // 8. The avoidance families: a higher rank never gives way.
    const int32_t rank = AvoidanceRank(m_static != nullptr ? m_static->GetAvoidanceFamilyIndex() : -1);
    const EntStatic* otherType = other->getStatic();
    const int32_t otherRank = AvoidanceRank(otherType != nullptr ? otherType->GetAvoidanceFamilyIndex() : -1);
    if (rank > otherRank)
        return false;
    const int32_t minimal =
        AvoidanceRank(m_shipStatic != nullptr ? m_shipStatic->MinimalFamilyToFindPathAround : -1);
    return e > 10000.0f || otherRank < minimal || FinishedMovementGoals(formation);
}
