// The cinematics' debug script library, "luanisdebug": the display switches and the author's
// controls over the test cinematic, as a library of its own beside "luanis".
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaNISDebugLib : public LuaLibrary {
public:
    static LuaNISDebugLib& instance();
    static void EnsureRegistered();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
