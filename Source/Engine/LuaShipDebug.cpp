/*
 * Keeps one library object in the library manager from its first use to program exit; registering
 * succeeds without adding anything to the state.
 */
#include "Source/Engine/LuaShipDebug.h"

LuaShipDebugLib::LuaShipDebugLib() { LuaLibMan::AddLibrary(LUALIB_SHIPDEBUG, this); }

LuaShipDebugLib::~LuaShipDebugLib() { LuaLibMan::RemLibrary(LUALIB_SHIPDEBUG, this); }

LuaShipDebugLib& LuaShipDebugLib::instance()
{
    static LuaShipDebugLib library;
    return library;
}

bool LuaShipDebugLib::Register(LuaConfig&) { return true; }

void LuaShipDebugLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
