// Memory of the Lua library: every block comes from the host's luaOverload_realloc and goes
// back through luaOverload_free; the byte count drives the garbage collector.
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/lhooks.h"

namespace lua4 {

void* MemRealloc(lua_State* L, void* block, size_t oldsize, size_t size)
{
    if (size == 0) {
        MemFree(L, block, oldsize);
        return nullptr;
    }
    if (L->memlimit != 0 && size > oldsize && L->nblocks + (size - oldsize) > L->memlimit) Throw(L, LUA_ERRMEM);
    void* result = luaOverload_realloc(block, size);
    if (result == nullptr) Throw(L, LUA_ERRMEM);
    L->nblocks += size;
    L->nblocks -= oldsize;
    return result;
}

void MemFree(lua_State* L, void* block, size_t size)
{
    if (block == nullptr) return;
    luaOverload_free(block);
    L->nblocks -= size;
}

char* OpenSpace(lua_State* L, size_t n)
{
    if (n > L->Mbuffsize) {
        // The old contents are not needed: a new block spares copying them.
        const size_t newsize = n < 64 ? 64 : n;
        MemFree(L, L->Mbuffer, L->Mbuffsize);
        L->Mbuffer = nullptr;
        L->Mbuffsize = 0;
        L->Mbuffer = static_cast<char*>(MemRealloc(L, nullptr, 0, newsize));
        L->Mbuffsize = newsize;
    }
    return L->Mbuffer;
}

}  // namespace lua4
