#include "Source/Engine/Menus/LuaMenuSupport_library.h"

#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

int RetireFromLua(lua_State* L)
{
    const int count = lua_gettop(L);
    if (count > 1 || (count == 1 && !lua_isnil(L, 1) && lua_type(L, 1) != LUA_TSTRING))
        lua_error(L, "FE_Retire(luaText or nil)");
    FE_Retire(count == 1 && lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : nullptr);
    return 0;
}

LuaMenuSupportLib::LuaMenuSupportLib() { LuaLibMan::AddLibrary(LUALIB_MENUSUPPORT, this); }

LuaMenuSupportLib::~LuaMenuSupportLib() { LuaLibMan::RemLibrary(LUALIB_MENUSUPPORT, this); }

LuaMenuSupportLib& LuaMenuSupportLib::instance()
{
    static LuaMenuSupportLib library;
    return library;
}

void LuaMenuSupportLib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    m_globals.Clear(state);
}

}  // namespace UI
