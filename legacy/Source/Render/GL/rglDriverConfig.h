// The Lua library "lualibinterface" of the driver configuration script: the GL_ functions and the
// 48 feature numbers, bound into the script's configuration for the length of an attach.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaGlInterfaceLib : public LuaLibrary {
public:
    LuaGlInterfaceLib();
    ~LuaGlInterfaceLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

// Added to the Lua library manager at program start, removed at its end.
extern LuaGlInterfaceLib s_LuaGlInterfaceLib;

// Runs "bin:driverConfig.lua" as the attach does (the driver's strings must be read first).
void rglRunDriverConfig();
