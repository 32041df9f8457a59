/*
 * Ties registry membership to the object's lifetime: construction adds it, destruction removes it,
 * and instance() constructs it on first call.
 */
#include "Source/Engine/luaRenderLib.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

LuaRenderLib::LuaRenderLib() { LuaLibMan::AddLibrary(LUALIB_RENDER, this); }

LuaRenderLib::~LuaRenderLib() { LuaLibMan::RemLibrary(LUALIB_RENDER, this); }

LuaRenderLib& LuaRenderLib::instance()
{
    static LuaRenderLib library;
    return library;
}

void LuaRenderLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
