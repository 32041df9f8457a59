#include "src/Foreign/Lua/Mem/LuaMemPool.h"

// Created on first use; it lives, with its handle, for the rest of the run (states may still be
// closed while the program ends).
_HMEMPOOL* LuaMemPool()
{
    static MemoryPoolObj* s_pool = new MemoryPoolObj("Lua", 0);
    return s_pool->Handle();
}
