// The level function that reaches this edition's own paths.
#include "Source/Engine/LuaLoadLevelFunctions.h"

#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace DtmLoad {

// Reported until the legacy path list and its waypoints.
// stand-in: qv_sim_prevel
int addPath(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING) {
        dbFatalfAux("DtmLoad::addPath : Incorrect type for parameter");
        return 0;
    }
    dbTracefAux("addPath: path %s of %d points left out: no path list yet", lua_tostring(L, 1), lua_gettop(L) - 1);
    return 0;
}

}  // namespace DtmLoad
