// The level functions that reach this edition's own world objects: missiles, volumes, paths,
// world bounds, pebbles, clouds, reactive-fleet slots and the clouds' ambient colours.
#include "Source/Engine/LuaLoadLevelFunctions.h"

#include <cmath>

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

using LevelScript::Orientation;

template <class T>
void FileVolume(T* volume)
{
    if (universe == nullptr) {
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

// stand-in: qv_sim_prevel (the legacy path list and its waypoints)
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

// stand-in: qv_players_prevel (SpawnPebble of the legacy pebbles)
void addPebble(const char* type, vector3 position, float, float, float)
{
    KeepSpawn("SpawnPebble", nullptr, type, position, vector4(), 0.0f, 0.0f);
}

// stand-in: qv_players_prevel (Cloud::Spawn of the legacy clouds)
void addCloud(const char*, const char* type, vector3 position, vector4 colour, float a, float b)
{
    KeepSpawn("Cloud::Spawn", nullptr, type, position, colour, a, b);
}

void addReactiveFleetSlot(const char* name, int first, int second, vector3 position, float a, float b, float c,
                          const char* text)
{
    ReactiveFleet::addReactiveFleetSlot(name, first, second != 0, position, a, b, c, text);
}

// stand-in: qv_players_prevel (DustCloud::SetAmbientOverride of the legacy dust clouds)
void setDustCloudAmbient(vector4 colour) { KeepSpawn("DustCloud::SetAmbientOverride", nullptr, "", vector3::zero, colour, 0, 0); }

// stand-in: qv_players_prevel (Nebula::SetAmbientOverride of the legacy nebulae)
void setNebulaAmbient(vector4 colour) { KeepSpawn("Nebula::SetAmbientOverride", nullptr, "", vector3::zero, colour, 0, 0); }

}  // namespace NonDtmLoad
