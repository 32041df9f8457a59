#include "Source/Engine/LuaLoadLevelEnvironment.h"

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Resource/Resource.h"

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

void LevelEnvironment::asteroid(const char* type, const vector3& position, const matrix3& orientation, int percent,
                                bool boostable)
{
    // stand-in: qv_players_prevel (SpawnAsteroidRandomRotationSpeed of the legacy resources)
    Keep("SpawnAsteroidRandomRotationSpeed", nullptr, type, position, orientation, vector4(), 0.0f, 0.0f, percent,
         boostable);
}

void LevelEnvironment::salvage(const char* type, const vector3& position, const matrix3& orientation, int percent,
                               bool boostable)
{
    // stand-in: qv_players_prevel (SpawnSalvageRandomRotationSpeed: the turn's random speed)
    SpawnSalvage(type, position, vector3::zero, orientation, vector3::zero, percent, true, boostable);
}

void LevelEnvironment::dustCloud(const char* group, const char* type, const vector3& position, const vector4& colour,
                                 float a, float b)
{
    DustCloud::Spawn(group, type, position, vector3::zero, colour, a, b);
}

void LevelEnvironment::nebula(const char* group, const char* type, const vector3& position, const vector4& colour,
                              float a, float b)
{
    // stand-in: qv_players_prevel (Nebula::Spawn of the legacy nebulae)
    Keep("Nebula::Spawn", group, type, position, matrix3::ident, colour, a, b, 0, false);
}
