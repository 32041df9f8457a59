// Holds the application state's globals table on its stack while a native action that scripts
// started runs (a dialog's answer, a game request), so that the stack is as high after as before
// whatever the action runs in that state meanwhile.
#pragma once

#include "Source/Engine/App/AppObj.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

class LuaScopedGuard {
public:
    LuaScopedGuard() : m_state(AppObj::Instance() != nullptr ? AppObj::Instance()->GetGlobalLuaState().GetState() : nullptr)
    {
        if (m_state != nullptr)
            lua_getglobals(m_state);
    }
    ~LuaScopedGuard()
    {
        if (m_state != nullptr)
            lua_pop(m_state, 1);
    }
    LuaScopedGuard(const LuaScopedGuard&) = delete;
    LuaScopedGuard& operator=(const LuaScopedGuard&) = delete;

private:
    lua_State* m_state;
};

}  // namespace UI
