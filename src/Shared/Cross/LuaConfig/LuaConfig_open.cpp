// Making a state: the globals and functions every state carries, with the file functions a script
// may call (each edition has its own: LuaConfig_fileFunctions.cpp).
#include <memory>
#include <new>

#include "src/Foreign/Lua/lualib.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigData.h"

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
        LuaConfigInternal::RegisterFileFunctions(*this);
        FunctionOverwriteProtection(true);
        RegisterDefaultLibs(LIB_Math);
    } catch (...) {
        lua_close(L);
        m_data = nullptr;
        throw;
    }
    data.release();
}
