// The level function that reaches this edition's own paths.
#include "Source/Engine/LuaLoadLevelFunctions.h"

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Saga/GameQuery.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace DtmLoad {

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
        const Volume* volume = GameQuery::FindVolumeByName(lua_tostring(L, i), GameQuery::kAnyVolumeKind);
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

