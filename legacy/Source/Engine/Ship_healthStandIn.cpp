// The legacy ship's shields, health events, death, debris and aim points, until the legacy ship
// health (the Ship_<topic>.cpp files of the shields, events, death and avoidance) replaces them:
// shields neither regenerate nor take damage, no event is published, death keeps the mesh
// object's, no debris spawns and weapons aim at the centre.
#include "Source/Engine/Ship.h"

// stand-in: qv_ships_prevel
void Ship::regenerateShields(float) {}

// stand-in: qv_ships_prevel
void Ship::takeDamageToShield(ShieldType, float) {}

// stand-in: qv_ships_prevel
float Ship::getEntDieTime() const { return EntWithMesh::getEntDieTime(); }

// stand-in: qv_ships_prevel
void Ship::doDeathEffects(const char* effectName) { EntWithMesh::doDeathEffects(effectName); }

// stand-in: qv_ships_prevel
void Ship::onHealthChange(float delta) { EntWithMesh::onHealthChange(delta); }

// stand-in: qv_ships_prevel
void Ship::getTargetOnEnt(const vector3&, vector3& point, vector3& normal, float) const
{
    point = vector3::zero;
    normal = vector3(0.0f, 1.0f, 0.0f);
}

// stand-in: qv_ships_prevel
void Ship::spawnDebris() {}

// stand-in: qv_ships_prevel
bool Ship::needsToAvoid(Ent*) { return false; }
