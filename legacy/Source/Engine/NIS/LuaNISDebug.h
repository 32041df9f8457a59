// This edition's "luanisdebug": the debug display switches and the author's controls over the test
// cinematic, as a library of its own beside "luanis".
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaNISDebugLib : public LuaLibrary {
public:
    static LuaNISDebugLib& instance();
    // Adds the library to the list when it is not there yet.
    static void EnsureRegistered();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
