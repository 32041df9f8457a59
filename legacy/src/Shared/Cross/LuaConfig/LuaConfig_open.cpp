// Making a state: the globals and functions every state of this edition carries; scripts load
// other files with dofilepath alone (no folder scan).
#include <memory>
#include <new>
#include <string>

#include "Source/FileIO/FilePath.h"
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

LuaConfig::LuaConfig(const char* name) : m_data(nullptr)
{
    std::unique_ptr<Data> data(new Data);
    data->state = lua_open(0);
    if (data->state == nullptr)
        throw std::bad_alloc();
    m_data = data.get();
    lua_State* L = m_data->state;
    try {
        lua_newtable(L);
        LuaConfigInternal::RawSetGlobal(L, LuaConfigInternal::kTagTableKey);
        lua_getglobals(L);  // the base of the table stack
        lua_pushuserdata(L, this);
        LuaConfigInternal::RawSetGlobal(L, LuaConfigInternal::kSelfKey);
        // The same userdata in the registry, which scripts cannot reach: GetConfigSelf trusts the
        // global only when the two agree.
        lua_getregistry(L);
        lua_pushstring(L, LuaConfigInternal::kSelfKey);
        lua_pushuserdata(L, this);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        SetConfigName(L, name != nullptr ? name : "");
        lua_minbaselibopen(L);
        lua_miniolibopen(L);
        RegisterCFunc("function_set_error", LuaConfigInternal::function_set_error);
        RegisterCFunc("_ALERT", LuaConfigInternal::alertmsg);
        RegisterCFunc("dofilepath", dofilepath);
        FunctionOverwriteProtection(true);
        RegisterDefaultLibs(LIB_Math);
    } catch (...) {
        lua_close(L);
        m_data = nullptr;
        throw;
    }
    data.release();
}
