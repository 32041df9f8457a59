// The one file function a script of this edition may call: dofilepath (no folder scan).
#include <string>

#include "src/Foreign/Lua/lualib.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigData.h"

namespace {

// dofilepath(path): 1 when the file loaded, 0 when not. Any string or number is tried as a path
// (an empty one fails to open); there is no switch that turns it off.
int dofilepath(lua_State* L)
{
    if (!lua_isstring(L, 1))
        lua_error(L, "dofilepath missing argument");
    LuaConfig* self = LuaConfig::GetConfigSelf(L);
    if (self == nullptr)
        lua_error(L, "dofilepath missing self");
    // A copy: loading runs scripts, which may collect the argument's string.
    const std::string path(lua_tostring(L, 1), lua_strlen(L, 1));
    const bool loaded = self->LoadFile(path.c_str());
    lua_pushnumber(L, loaded ? 1 : 0);
    return 1;
}

}  // namespace

void LuaConfigInternal::RegisterFileFunctions(LuaConfig& config) { config.RegisterCFunc("dofilepath", dofilepath); }
