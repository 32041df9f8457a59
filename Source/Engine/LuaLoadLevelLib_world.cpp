#include "Source/Engine/LuaLoadLevelFunctions.h"

#include <cmath>

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Saga/GameQuery.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

using LevelScript::Orientation;

template <class T>
void FileVolume(T* volume)
{
    if (universe == nullptr || !volume->hasValidID()) {
        delete volume;
        return;
    }
    volume->changedPosition();
    universe->addAwakeEnt(volume);
}

bool Finite(const vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

vector3 Absolute(const vector3& v) { return vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Non-finite bounds are reported and not applied: they would make every position outside.
bool CheckBounds(const char* function, const char* extentName, const vector3& centre, const vector3& extent)
{
    bool ok = true;
    if (!Finite(centre)) {
        dbFatalfAux("%s: Invalid centre value, check .level file", function);
        ok = false;
    }
    if (!Finite(extent)) {
        dbFatalfAux("%s: Invalid %s value, check .level file", function, extentName);
        ok = false;
    }
    return ok;
}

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

void addPoint(const char* name, vector3 position, vector3 rotation)
{
    auto* point = new QV2_Point(name, position, true);
    point->setCoordSys(Orientation(rotation));
    FileVolume(point);
}

void addSphere(const char* name, vector3 position, float radius) { FileVolume(new Sphere(name, position, radius, true)); }

void addAxisAlignBox(const char* name, vector3 centre, vector3 size)
{
    const vector3 half = size * 0.5f;
    FileVolume(new AxisAlignBox(name, centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y,
                                centre.z - half.z, centre.z + half.z, true));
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

void setWorldBoundsInner(vector3 centre, vector3 extent)
{
    if (CheckBounds("setWorldBoundsInner", "inner", centre, extent) && universe != nullptr)
        universe->setWorldBoundsInner(centre, Absolute(extent));
}

void setWorldBoundsOuter(vector3 centre, vector3 extent)
{
    if (CheckBounds("setWorldBoundsOuter", "outer", centre, extent) && universe != nullptr)
        universe->setWorldBoundsOuter(centre, Absolute(extent));
}

void addPebble(const char* type, vector3 position, float, float, float) { SpawnPebble(type, position); }

void addCloud(const char*, const char* type, vector3 position, vector4 colour, float a, float b)
{
    Cloud::Spawn(type, position, colour, a, b);
}

void addReactiveFleetSlot(const char* name, int first, int second, vector3 position, float a, float b, float c,
                          const char* text)
{
    ReactiveFleet::addReactiveFleetSlot(name, first, second != 0, position, a, b, c, text);
}

void setDustCloudAmbient(vector4 colour) { DustCloud::SetAmbientOverride(true, colour); }

void setNebulaAmbient(vector4 colour) { Nebula::SetAmbientOverride(true, colour); }

}  // namespace NonDtmLoad
