// This edition's "luanis": its number and ten names.
#include "Source/Engine/NIS/LuaNIS.h"

#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace lua_nis {

// The library joins the list when the program starts.
const bool s_registered = (LuaNISLib::EnsureRegistered(), true);

}  // namespace lua_nis

bool LuaNISLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luanis;
    // The same 0 that the loading and playing functions return when they have no cinematic, so a
    // script can compare a handle with it.
    state.SetNumber("NISHandle_Invalid", 0.0);
// The function's identifier is also its script name, so renaming one here renames it for scripts;
// the usage text is separate and must be changed by hand.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(NISSeek, "NISSeek(time)");
    QV_BIND(NISSeekForward, "NISSeekForward(time)");
    QV_BIND(NISLoad, "NISLoad(name)");
    StoreLuaBindingObj(state, Bind(&state, "NISDebug", "NISDebug(name)", &luanis::NISDebug));
    QV_BIND(NISPlay, "NISPlay(name)");
    QV_BIND(NISPlayFromGroup, "NISPlayFromGroup(name, group)");
    QV_BIND(NISComplete, "NISComplete(handle)");
    QV_BIND(NISGetPlayingHandle, "NISGetPlayingHandle(name)");
    QV_BIND(NISDisableInterface, "NISDisableInterface(disable)");
    QV_BIND(NISSetSkippable, "NISSetSkippable(skippable)");
#undef QV_BIND
    // Success is reported whatever the calls above did; the bindings number ten, as kFunctionCount
    // says.
    return true;
}

