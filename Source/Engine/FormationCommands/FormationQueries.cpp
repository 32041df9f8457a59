#include "Source/Engine/FormationCommands/FormationQueries.h"

#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StandIn.h"

bool formationFinishedPathAsFarAsItGoes(const Formation* formation, float toleranceSquared)
{
    StandIn::record("Formation::finishedPathAsFarAsItGoes", formation->getID());
    return formation->finishedMovementGoals(false, toleranceSquared, false);
}

bool formationMatchedGoalRotation(const Formation* formation)
{
    StandIn::record("Formation::matchedGoalRotation", formation->getID());
    return formation->finishedMovementGoals(true, 0.0f, false);
}

float formationWidth(const Formation* formation)
{
    vector3 min(1e30f, 1e30f, 1e30f);
    vector3 max(-1e30f, -1e30f, -1e30f);
    if (!formation->getExactFormationExtents(min, max))
        return 0.0f;
    return max.x - min.x;
}
