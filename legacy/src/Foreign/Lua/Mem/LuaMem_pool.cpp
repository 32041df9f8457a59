#include "src/Foreign/Lua/Mem/LuaMemPool.h"

// An object of its own: created by the first allocation or free and released by the program's
// exit handlers.
_HMEMPOOL* LuaMemPool()
{
    static MemoryPoolObj s_pool("Lua", 0);
    return s_pool.Handle();
}
