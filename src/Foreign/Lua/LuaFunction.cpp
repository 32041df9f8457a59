// Function prototypes and closures.
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

// The new prototype owns nothing yet: null arrays with zero sizes let FreeProto and the marker
// handle it before it is filled in. LinkObject hands it to the collector, so it must be reachable
// from a root by the next collection or Sweep frees it.
Proto* NewProto(lua_State* L)
{
    Proto* p = static_cast<Proto*>(MemRealloc(L, nullptr, 0, sizeof(Proto)));
    p->k = nullptr;
    p->p = nullptr;
    p->code = nullptr;
    p->lineinfo = nullptr;
    p->levels = nullptr;
    p->locvars = nullptr;
    p->source = nullptr;
    p->sizek = 0;
    p->sizep = 0;
    p->sizecode = 0;
    p->sizelineinfo = 0;
    p->sizelevels = 0;
    p->sizelocvars = 0;
    p->numparams = 0;
    p->nupvalues = 0;
    p->maxstacksize = 0;
    p->linedefined = 0;
    p->is_vararg = false;
    LinkObject(L, p, LUA_TPROTO);
    return p;
}

void FreeProto(lua_State* L, Proto* p)
{
    // Each size must still be the length the array was allocated with, as it is passed to MemFree.
    // Nested prototypes, constants and names are collected objects themselves, so only the arrays
    // that point to them go here.
    MemFree(L, p->k, p->sizek * sizeof(TValue));
    MemFree(L, p->p, p->sizep * sizeof(Proto*));
    MemFree(L, p->code, p->sizecode * sizeof(Instruction));
    MemFree(L, p->lineinfo, p->sizelineinfo * sizeof(int));
    MemFree(L, p->levels, p->sizelevels * sizeof(uint16_t));
    MemFree(L, p->locvars, p->sizelocvars * sizeof(LocVar));
    MemFree(L, p, sizeof(Proto));
}

namespace {

size_t ClosureSize(int nupvalues)
{
    // Room for one upvalue is kept even when there are none, so counts 0 and 1 give the same size.
    return kClosureUpvalueOffset + sizeof(TValue) * (nupvalues > 0 ? nupvalues : 1);
}

Closure* NewClosure(lua_State* L, int nupvalues)
{
    Closure* c = static_cast<Closure*>(MemRealloc(L, nullptr, 0, ClosureSize(nupvalues)));
    c->nupvalues = static_cast<uint8_t>(nupvalues);
    c->serial = NextSerial(L);
    // The upvalues become nil before linking, because TraverseClosure reads all of them.
    for (int i = 0; i < nupvalues; i++) SetNil(&c->upvalue[i]);
    LinkObject(L, c, LUA_TFUNCTION);
    return c;
}

}  // namespace

Closure* NewLuaClosure(lua_State* L, Proto* p, int nupvalues)
{
    Closure* c = NewClosure(L, nupvalues);
    c->isC = 0;
    c->p = p;
    return c;
}

Closure* NewCClosure(lua_State* L, lua_CFunction f, int nupvalues)
{
    Closure* c = NewClosure(L, nupvalues);
    c->isC = 1;
    c->f = f;
    return c;
}

// The size is worked out again from nupvalues, which therefore must not change after creation.
void FreeClosure(lua_State* L, Closure* c) { MemFree(L, c, ClosureSize(c->nupvalues)); }

// The name of the localNumber-th local variable active at instruction pc (1-based), or null.
const char* GetLocalName(const Proto* p, int localNumber, int pc)
{
    // Stopping at the first later startpc relies on locvars being ordered by startpc.
    for (int i = 0; i < p->sizelocvars && p->locvars[i].startpc <= pc; i++) {
        if (pc < p->locvars[i].endpc) {
            // Only variables whose range [startpc, endpc) holds pc are counted. With a [0,10), b
            // [2,5) and c [6,10), number 2 at pc 7 is c.
            if (--localNumber == 0) return p->locvars[i].name->data;
        }
    }
    return nullptr;
}

}  // namespace lua4
