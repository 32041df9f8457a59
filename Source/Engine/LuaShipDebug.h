// The script library "luashipdebug": kept under its name for the ship-debugging tools' scripts; it
// binds nothing, and no state's library list names it.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_SHIPDEBUG "luashipdebug"

class LuaShipDebugLib : public LuaLibrary {
public:
    LuaShipDebugLib();
    ~LuaShipDebugLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaShipDebugLib& instance();
};
