/*
 * Passes each request for a missile, pebble, cloud or ambient colour straight to the factory,
 * spawn function or ambient override that fulfils it, adding no checks of its own.
 */
#include "Source/Engine/LuaLoadLevelEnvironment.h"

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntFactory.h"

void LevelEnvironment::pebble(const char* type, const vector3& position) { SpawnPebble(type, position); }

void LevelEnvironment::cloud(const char* type, const vector3& position, const vector4& colour, float a, float b)
{
    Cloud::Spawn(type, position, colour, a, b);
}

// The override is set for the class, not for one cloud, and nothing here passes false to end it.
void LevelEnvironment::dustCloudAmbient(const vector4& colour) { DustCloud::SetAmbientOverride(true, colour); }

void LevelEnvironment::nebulaAmbient(const vector4& colour) { Nebula::SetAmbientOverride(true, colour); }

Missile* LevelEnvironment::missile(const char* type, const vector3& position, const matrix3& orientation, int player)
{
    return EntFactory::instance()->createMissile(type, position, orientation, player);
}
