// What the formation's ships leave out of their avoidance and their collisions, each as its
// formation command names it. The two differ for an attack: a kamikaze style's ships steer
// straight into the target (not avoided) and must still strike it (collided with), so the
// impact's damage lands.
#include "Source/Engine/Ship/Formation.h"

#include "Source/Engine/FormationCommands/FormationCommand.h"

Ent* Formation::getEntToNotCollideWith() const
{
    return m_formationCommand != nullptr ? m_formationCommand->getEntToNotCollideWith() : nullptr;
}

Ent* Formation::getEntToNotAvoid() const
{
    return m_formationCommand != nullptr ? m_formationCommand->getEntToNotAvoid() : nullptr;
}
