// The obstacles a formation's box and the game's avoidance boxes make.
#include "Source/Engine/Avoidance/AvoidanceBoxes.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship/FormationPathFinder.h"

Collision::OBB FormationPathFinder::boxOf(const Ent* object) { return object->getOrientedBox(); }

void FormationPathFinder::addAvoidanceBoxes(const vector3& box, float size, const vector3& start, const vector3& end)
{
    for (const Collision::OBB& obstacle : AvoidanceBoxes::instance()->getBoxes())
        addOBB(obstacle, vector3::zero, box, size, start, end);
}
