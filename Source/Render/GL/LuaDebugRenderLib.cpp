// The Lua library "debugrender": its place among the libraries and its release from a state; the
// functions it binds are LuaDebugRenderLib_functions.cpp.
#include "Source/Render/GL/LuaDebugRenderLib.h"

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

LuaDebugRenderLib::LuaDebugRenderLib() { LuaLibMan::AddLibrary("debugrender", this); }

LuaDebugRenderLib::~LuaDebugRenderLib() { LuaLibMan::RemLibrary("debugrender", this); }

LuaDebugRenderLib& LuaDebugRenderLib::instance()
{
    static LuaDebugRenderLib library;
    return library;
}

void LuaDebugRenderLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
