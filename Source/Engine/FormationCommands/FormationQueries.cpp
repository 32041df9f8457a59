/*
 * Measures a formation's width along x from its ships' extents, or 0 without any extents.
 */
#include "Source/Engine/FormationCommands/FormationQueries.h"

#include "Source/Engine/Ship/Formation.h"

float formationWidth(const Formation* formation)
{
    vector3 min(1e30f, 1e30f, 1e30f);
    vector3 max(-1e30f, -1e30f, -1e30f);
    if (!formation->getExactFormationExtents(min, max))
        return 0.0f;
    return max.x - min.x;
}
