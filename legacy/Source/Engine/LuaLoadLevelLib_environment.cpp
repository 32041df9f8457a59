/*
 * Turns a level's calls for its surroundings into spawns of resources, clouds and pebbles, and
 * into ambient colours. Nearly every function is one forwarding call that fills in what a level
 * doesn't state, such as a zero vector, an override switched on or an empty target. No state is
 * kept here. Only the missile call hands its object back; the others return nothing, so a caller
 * can't tell from them whether a spawn worked.
 */
#include "Source/Engine/LuaLoadLevelEnvironment.h"

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

// The level's resources start at rest and take a random turn of their type's speed; neither is
// marked for the mission scripts.
void LevelEnvironment::asteroid(const char* type, const vector3& position, const matrix3& orientation, int percent,
                                bool boostable)
{
    SpawnAsteroidRandomRotationSpeed(type, position, vector3::zero, orientation, percent, boostable);
}

void LevelEnvironment::salvage(const char* type, const vector3& position, const matrix3& orientation, int percent,
                               bool boostable)
{
    SpawnSalvageRandomRotationSpeed(type, position, vector3::zero, orientation, percent, boostable);
}

void LevelEnvironment::dustCloud(const char* group, const char* type, const vector3& position, const vector4& colour,
                                 float a, float b)
{
    // Unlike the nebula and cloud spawns, this one takes a second vector after the position, and a
    // level has no say in it: it is zero.
    DustCloud::Spawn(group, type, position, vector3::zero, colour, a, b);
}

void LevelEnvironment::nebula(const char* group, const char* type, const vector3& position, const vector4& colour,
                              float a, float b)
{
    Nebula::Spawn(group, type, position, colour, a, b);
}

void LevelEnvironment::pebble(const char* type, const vector3& position) { SpawnPebble(type, position); }

void LevelEnvironment::cloud(const char* type, const vector3& position, const vector4& colour, float a, float b)
{
    Cloud::Spawn(type, position, colour, a, b);
}

// The true switches the override on with the colour; no function here passes false to end it.
void LevelEnvironment::dustCloudAmbient(const vector4& colour) { DustCloud::SetAmbientOverride(true, colour); }

void LevelEnvironment::nebulaAmbient(const vector4& colour) { Nebula::SetAmbientOverride(true, colour); }

// No launcher, weapon or target: a level's missile or mine starts on its own.
Missile* LevelEnvironment::missile(const char* type, const vector3& position, const matrix3& orientation, int player)
{
    // The player number is looked up only while a universe exists; without one the missile is
    // created with a null player instead of going through a null pointer.
    return EntFactory::instance()->createMissile(type, position, orientation, nullptr, nullptr, WeaponTargetInfo(),
                                                 universe != nullptr ? universe->getPlayer(player) : nullptr);
}
