// The steps of the script core that the editions take their own way, each in a file of its own
// beside ScriptCore.cpp, which calls them. Game thread only.
#pragma once

#include "src/Foreign/Lua/lua.h"

// Just before a data script's chunk runs (ScriptCore_loading.cpp): the loading screen may move on.
void sctBeforeChunk();
// The last step of sctCloseState, with the state still current (ScriptCore_close.cpp): closes its
// interpreter.
void sctCloseInterpreter(lua_State* L);
