// The level functions that reach this edition's own world objects: missiles, paths, pebbles,
// clouds and the clouds' ambient colours.
#include "Source/Engine/LuaLoadLevelFunctions.h"

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

using LevelScript::Orientation;

// Kept with the other environment spawns until the legacy objects are made.
void KeepSpawn(const char* function, const char* group, const char* type, const vector3& position,
               const vector4& colour, float a, float b)
{
    ResourceSpawnCall call;
    call.function = function;
    call.name = group != nullptr ? group : "";
    call.type = type != nullptr ? type : "";
    call.position = position;
    call.colour = colour;
    call.angle = a;
    call.size = b;
    resourceSpawnCalls().push_back(call);
}

}  // namespace

namespace DtmLoad {

void addMissile(const char* type, vector3 position, int player, vector3 rotation)
{
    if (universe == nullptr)
        return;
    Missile* missile = EntFactory::instance()->createMissile(type, position, Orientation(rotation), nullptr, nullptr,
                                                             WeaponTargetInfo(), universe->getPlayer(player));
    if (missile != nullptr && missile->isSleeping())
        universe->rouseEnt(missile);
}

// Reported until the legacy path list and its waypoints.
// stand-in: qv_sim_prevel
int addPath(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING) {
        dbFatalfAux("DtmLoad::addPath : Incorrect type for parameter");
        return 0;
    }
    dbTracefAux("addPath: path %s kept for the legacy path list (%d points)", lua_tostring(L, 1), lua_gettop(L) - 1);
    return 0;
}

}  // namespace DtmLoad

namespace NonDtmLoad {

// Kept until SpawnPebble of the legacy pebbles.
// stand-in: qv_players_prevel
void addPebble(const char* type, vector3 position, float, float, float)
{
    KeepSpawn("SpawnPebble", nullptr, type, position, vector4(), 0.0f, 0.0f);
}

// Kept until Cloud::Spawn of the legacy clouds.
// stand-in: qv_players_prevel
void addCloud(const char*, const char* type, vector3 position, vector4 colour, float a, float b)
{
    KeepSpawn("Cloud::Spawn", nullptr, type, position, colour, a, b);
}

// Kept until DustCloud::SetAmbientOverride of the legacy dust clouds.
// stand-in: qv_players_prevel
void setDustCloudAmbient(vector4 colour) { KeepSpawn("DustCloud::SetAmbientOverride", nullptr, "", vector3::zero, colour, 0, 0); }

// Kept until Nebula::SetAmbientOverride of the legacy nebulae.
// stand-in: qv_players_prevel
void setNebulaAmbient(vector4 colour) { KeepSpawn("Nebula::SetAmbientOverride", nullptr, "", vector3::zero, colour, 0, 0); }

}  // namespace NonDtmLoad
