// The obstacles an object and the game's avoidance boxes make for a legacy formation's route. A
// legacy object keeps no oriented box of its own: it is avoided as the cube round its bounding
// sphere, turned with the object.
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship/FormationPathFinder.h"

Collision::OBB FormationPathFinder::boxOf(const Ent* object)
{
    Collision::OBB box;
    const Collision::Sphere& sphere = object->getBoundingSphere();
    box.Center = sphere.Center;
    box.Axes = object->getCoordSys();
    box.Extents = vector3(sphere.Radius, sphere.Radius, sphere.Radius);
    return box;
}

// stand-in: qv_ships_prevel
void FormationPathFinder::addAvoidanceBoxes(const vector3&, float, const vector3&, const vector3&)
{
    // The legacy avoidance boxes come with the legacy ships' avoidance; until then there are none
    // to fly round.
}
