// What the formation's ships leave out of their avoidance and their collisions: both are the
// object its formation command flies at or through (a dock ship, a latch target, an attack
// style's target).
#include "Source/Engine/Ship/Formation.h"

#include "Source/Engine/FormationCommands/FormationCommand.h"

Ent* Formation::getEntToNotCollideWith() const
{
    return m_formationCommand != nullptr ? m_formationCommand->getEntToNotAvoid() : nullptr;
}

Ent* Formation::getEntToNotAvoid() const { return getEntToNotCollideWith(); }
