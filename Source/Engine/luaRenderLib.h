// The "luarender" library object: registered by name from the program's start; each edition's
// luaRender.cpp binds its own functions in Register.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_RENDER "luarender"

class LuaRenderLib : public LuaLibrary {
public:
    LuaRenderLib();
    ~LuaRenderLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    // The library object, in the script-library registry from the program's start.
    static LuaRenderLib& instance();
};
