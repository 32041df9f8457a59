/*
 * Moves float tables and tagged wide strings between C++ and the Lua stack for the binding
 * templates, with a reading or checking helper and a pushing helper for each kind.
 */
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaBinding {

void putmatrix3(const matrix3& m, lua_State* L) { Detail::PushFloats(L, m.m, 9); }

namespace Detail {

bool ReadFloats(lua_State* L, int index, int n, float* out)
{
    if (!lua_istable(L, index) || lua_getn(L, index) != n)
        return false;
    // A null out asks for the check alone, which lets FloatsArg::Check test a table before Get
    // reads it.
    if (out == nullptr)
        return true;
    for (int i = 0; i < n; ++i) {
        lua_rawgeti(L, index, i + 1);
        out[i] = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
        lua_pop(L, 1);
    }
    return true;
}

void PushFloats(lua_State* L, const float* values, int n)
{
    lua_newtable(L);
    for (int i = 0; i < n; ++i) {
        lua_pushnumber(L, values[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

bool IsWideString(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_touserdata(L, index) == nullptr)
        return false;
    // 0 means the state has no such tag, and plain userdata (tag 0) are not wide strings.
    const int tag = LuaConfig::GetTag(L, "wchar_t");
    return tag != 0 && lua_tag(L, index) == tag;
}

void PushWideString(lua_State* L, const wchar_t* text)
{
    // With no "wchar_t" tag in the state this passes 0, and IsWideString refuses such a value.
    lua_pushusertag(L, const_cast<wchar_t*>(text), LuaConfig::GetTag(L, "wchar_t"));
}

}  // namespace Detail

}  // namespace LuaBinding
