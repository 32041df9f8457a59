#include "Source/Engine/LuaLoadLevelEnvironment.h"

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

namespace {

// Kept with the other environment spawns until the legacy objects are made.
void Keep(const char* function, const char* group, const char* type, const vector3& position,
          const matrix3& orientation, const vector4& colour, float a, float b, int amount, bool boostable)
{
    ResourceSpawnCall call;
    call.function = function;
    call.name = group != nullptr ? group : "";
    call.type = type != nullptr ? type : "";
    call.position = position;
    call.orientation = orientation;
    call.colour = colour;
    call.angle = a;
    call.size = b;
    call.amount = amount;
    call.flag1 = true;
    call.flag2 = boostable;
    resourceSpawnCalls().push_back(call);
}

}  // namespace

// Kept until SpawnAsteroidRandomRotationSpeed of the legacy resources.
// stand-in: qv_players_prevel
void LevelEnvironment::asteroid(const char* type, const vector3& position, const matrix3& orientation, int percent,
                                bool boostable)
{
    Keep("SpawnAsteroidRandomRotationSpeed", nullptr, type, position, orientation, vector4(), 0.0f, 0.0f, percent,
         boostable);
}

// At rest until SpawnSalvageRandomRotationSpeed gives the turn its random speed.
// stand-in: qv_players_prevel
void LevelEnvironment::salvage(const char* type, const vector3& position, const matrix3& orientation, int percent,
                               bool boostable)
{
    SpawnSalvage(type, position, vector3::zero, orientation, vector3::zero, percent, true, boostable);
}

void LevelEnvironment::dustCloud(const char* group, const char* type, const vector3& position, const vector4& colour,
                                 float a, float b)
{
    DustCloud::Spawn(group, type, position, vector3::zero, colour, a, b);
}

// Kept until Nebula::Spawn of the legacy nebulae.
// stand-in: qv_players_prevel
void LevelEnvironment::nebula(const char* group, const char* type, const vector3& position, const vector4& colour,
                              float a, float b)
{
    Keep("Nebula::Spawn", group, type, position, matrix3::ident, colour, a, b, 0, false);
}

// Kept until SpawnPebble of the legacy pebbles.
// stand-in: qv_players_prevel
void LevelEnvironment::pebble(const char* type, const vector3& position)
{
    Keep("SpawnPebble", nullptr, type, position, matrix3::ident, vector4(), 0.0f, 0.0f, 0, false);
}

// Kept until Cloud::Spawn of the legacy clouds.
// stand-in: qv_players_prevel
void LevelEnvironment::cloud(const char* type, const vector3& position, const vector4& colour, float a, float b)
{
    Keep("Cloud::Spawn", nullptr, type, position, matrix3::ident, colour, a, b, 0, false);
}

// Kept until DustCloud::SetAmbientOverride of the legacy dust clouds.
// stand-in: qv_players_prevel
void LevelEnvironment::dustCloudAmbient(const vector4& colour)
{
    Keep("DustCloud::SetAmbientOverride", nullptr, "", vector3::zero, matrix3::ident, colour, 0.0f, 0.0f, 0, false);
}

// Kept until Nebula::SetAmbientOverride of the legacy nebulae.
// stand-in: qv_players_prevel
void LevelEnvironment::nebulaAmbient(const vector4& colour)
{
    Keep("Nebula::SetAmbientOverride", nullptr, "", vector3::zero, matrix3::ident, colour, 0.0f, 0.0f, 0, false);
}

// No launcher, weapon or target: a level's missile or mine starts on its own.
Missile* LevelEnvironment::missile(const char* type, const vector3& position, const matrix3& orientation, int player)
{
    return EntFactory::instance()->createMissile(type, position, orientation, nullptr, nullptr, WeaponTargetInfo(),
                                                 universe != nullptr ? universe->getPlayer(player) : nullptr);
}
