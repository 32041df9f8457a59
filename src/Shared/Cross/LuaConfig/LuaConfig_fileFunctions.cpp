// The two file functions a script of this edition may call, dofilepath and doscanpath (each
// edition has its own).
#include <cstdio>
#include <string>

#include "Source/FileIO/FilePath.h"
#include "src/Foreign/Lua/lualib.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigData.h"

namespace {

// lua_type looks at the actual type, so a number is refused although Lua would convert it to a
// string. A missing argument is refused too.
bool NonEmptyString(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING && lua_strlen(L, index) > 0; }

// Gives the script nil when the call is refused, otherwise 1 or 0 for whether the file ran.
int dofilepath(lua_State* L)
{
    LuaConfig* self = LuaConfig::GetConfigSelf(L);
    // lua_error does not return, so self is not null below.
    if (self == nullptr)
        lua_error(L, "dofilepath missing self");
    if (!allow_doFilePath || !NonEmptyString(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    const std::string path = lua_tostring(L, 1);
    lua_pushnumber(L, self->LoadFile(path.c_str()) ? 1 : 0);
    return 1;
}

// Loads the files that match a pattern and returns how many ran; one that fails does not stop the
// scan. Folder data:ai with pattern *.lua searches data:ai\*.lua, and a found name a.lua is loaded
// as data:ai\a.lua.
int doscanpath(lua_State* L)
{
    LuaConfig* self = LuaConfig::GetConfigSelf(L);
    if (self == nullptr)
        lua_error(L, "doscanpath missing self");
    if (!allow_doFilePath || !NonEmptyString(L, 1) || !NonEmptyString(L, 2)) {
        lua_pushnil(L);
        return 1;
    }
    const std::string folder = lua_tostring(L, 1);
    const std::string pattern = lua_tostring(L, 2);
    char search[kPathMax + 1];
    int loaded = 0;
    // snprintf returns the length it needed, so a result of sizeof search or more means the text
    // was cut. Such a search is not started, and the script gets 0.
    if (std::snprintf(search, sizeof search, "%s\\%s", folder.c_str(), pattern.c_str()) < int(sizeof search)) {
        // A state of its own: a file may scan again while this scan goes on.
        FilePath::FindState state;
        char found[kPathMax + 1];
        for (bool more = FilePath::FindFirst(search, found, &state); more; more = FilePath::FindNext(found, &state)) {
            char path[kPathMax + 1];
            if (std::snprintf(path, sizeof path, "%s\\%s", folder.c_str(), found) >= int(sizeof path))
                continue;
            if (self->LoadFile(path))
                ++loaded;
        }
    }
    lua_pushnumber(L, loaded);
    return 1;
}

}  // namespace

// The LuaConfig constructor calls this before it turns on FunctionOverwriteProtection.
void LuaConfigInternal::RegisterFileFunctions(LuaConfig& config)
{
    config.RegisterCFunc("dofilepath", dofilepath);
    config.RegisterCFunc("doscanpath", doscanpath);
}
