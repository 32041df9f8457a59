// The level functions that reach this edition's own world objects: missiles, paths, pebbles,
// clouds and the clouds' ambient colours.
#include "Source/Engine/LuaLoadLevelFunctions.h"

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Saga/GameQuery.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

using LevelScript::Orientation;

}  // namespace

namespace DtmLoad {

void addMissile(const char* type, vector3 position, int player, vector3 rotation)
{
    if (universe == nullptr)
        return;
    Missile* missile = EntFactory::instance()->createMissile(type, position, Orientation(rotation), player);
    if (missile != nullptr && missile->isSleeping())
        universe->rouseEnt(missile);
}

int addPath(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING) {
        dbFatalfAux("DtmLoad::addPath : Incorrect type for parameter");
        return 0;
    }
    auto* path = new WaypointPath(lua_tostring(L, 1));
    const int count = lua_gettop(L);
    for (int i = 2; i <= count; ++i) {
        if (lua_type(L, i) != LUA_TSTRING)
            continue;
        const Volume* volume = GameQuery::FindVolumeByName(lua_tostring(L, i), QV2_VT_Any);
        // The level's waypoints are world objects like the rest of the level (display only).
        Waypoint* waypoint = volume != nullptr ? EntFactory::instance()->createWayPoint(volume->getPosition()) : nullptr;
        if (waypoint != nullptr)
            path->append(waypoint);
    }
    if (universe != nullptr)
        universe->getPathList().addPath(path);
    else
        delete path;
    return 0;
}

}  // namespace DtmLoad

namespace NonDtmLoad {

void addPebble(const char* type, vector3 position, float, float, float) { SpawnPebble(type, position); }

void addCloud(const char*, const char* type, vector3 position, vector4 colour, float a, float b)
{
    Cloud::Spawn(type, position, colour, a, b);
}

void setDustCloudAmbient(vector4 colour) { DustCloud::SetAmbientOverride(true, colour); }

void setNebulaAmbient(vector4 colour) { Nebula::SetAmbientOverride(true, colour); }

}  // namespace NonDtmLoad
