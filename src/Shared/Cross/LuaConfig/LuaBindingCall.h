// Calls of Lua functions from native code: by global name (Call) or by a reference made with
// LuaConfig::CreateRef (CallRef), with typed arguments and, for R other than void, one result kept
// by the call object.
//
// Execute pushes the function (the global through Lua's ordinary read, tag methods included, or
// the reference's value); when it is not a function the result is false and nothing is called.
// Otherwise it pushes the arguments (const char* as a string or nil, float/int/unsigned int as
// numbers, bool as 1 or 0) and makes a protected call: an error inside the function is reported
// through the state's alert handler and gives false, and the state stays usable. The Lua stack is
// back at its height afterwards, whatever happened.
#pragma once

#include <type_traits>

#include "src/Foreign/Lua/lua.h"

class LuaConfig;

namespace LuaBinding {

namespace CallDetail {

lua_State* StateOf(LuaConfig* state);
// Push the function to call: true when it is one (else the stack is restored).
bool PushGlobalFunction(lua_State* L, const char* name);
bool PushRefFunction(lua_State* L, int ref);
// A protected call of the function below `nargs` arguments, keeping `nresults`; true on success.
bool Run(lua_State* L, int nargs, int nresults);

inline void PushArg(lua_State* L, const char* text)
{
    if (text != nullptr)
        lua_pushstring(L, text);
    else
        lua_pushnil(L);
}
inline void PushArg(lua_State* L, float value) { lua_pushnumber(L, value); }
inline void PushArg(lua_State* L, int value) { lua_pushnumber(L, value); }
inline void PushArg(lua_State* L, unsigned int value) { lua_pushnumber(L, value); }
inline void PushArg(lua_State* L, bool value) { lua_pushnumber(L, value ? 1 : 0); }

}  // namespace CallDetail

// The last result stored by a call.
template <class R>
class CallReturn {
public:
    // False, keeping the value, when the value on top of the stack is not a number.
    bool Store(lua_State* L);
    const R& GetValue() const { return m_value; }

protected:
    R m_value{};
};

template <>
inline bool CallReturn<bool>::Store(lua_State* L)
{
    if (!lua_isnumber(L, -1))
        return false;
    m_value = lua_tonumber(L, -1) != 0;
    return true;
}

template <>
inline bool CallReturn<float>::Store(lua_State* L)
{
    if (!lua_isnumber(L, -1))
        return false;
    m_value = static_cast<float>(lua_tonumber(L, -1));
    return true;
}

namespace CallDetail {

struct NoReturn {};

template <class R>
using Base = std::conditional_t<std::is_void_v<R>, NoReturn, CallReturn<R>>;

template <class R, class Push, class... A>
bool Execute(Base<R>& self, LuaConfig* state, Push pushFunction, A... args)
{
    lua_State* L = StateOf(state);
    if (L == nullptr)
        return false;
    const int top = lua_gettop(L);
    bool ok = pushFunction(L);
    if (ok) {
        (PushArg(L, args), ...);
        ok = Run(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
        if constexpr (!std::is_void_v<R>) {
            if (ok)
                ok = self.Store(L);
        }
    }
    lua_settop(L, top);
    return ok;
}

}  // namespace CallDetail

template <class R>
class Call : public CallDetail::Base<R> {
public:
    template <class... A>
    bool Execute(LuaConfig* state, const char* name, A... args)
    {
        return CallDetail::Execute<R>(
            *this, state, [name](lua_State* L) { return CallDetail::PushGlobalFunction(L, name); }, args...);
    }
};

template <class R>
class CallRef : public CallDetail::Base<R> {
public:
    template <class... A>
    bool Execute(LuaConfig* state, int ref, A... args)
    {
        return CallDetail::Execute<R>(
            *this, state, [ref](lua_State* L) { return CallDetail::PushRefFunction(L, ref); }, args...);
    }
};

}  // namespace LuaBinding
