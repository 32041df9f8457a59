// Tags and tag methods.
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

const char* const kEventNames[TM_N] = {"gettable", "settable", "index", "getglobal", "setglobal",
                                       "add", "sub", "mul", "div", "pow", "unm", "lt", "concat",
                                       "gc", "function"};

namespace {

constexpr uint32_t Bit(int e) { return uint32_t(1) << e; }
constexpr uint32_t kArith = Bit(TM_ADD) | Bit(TM_SUB) | Bit(TM_MUL) | Bit(TM_DIV) | Bit(TM_POW) | Bit(TM_UNM);

// Events that each basic type's tag accepts; tags made by newtag accept every event.
constexpr uint32_t kValidEvents[NUM_TAGS] = {
    /* userdata */ kArith | Bit(TM_LT) | Bit(TM_CONCAT) | Bit(TM_GETTABLE) | Bit(TM_SETTABLE) | Bit(TM_FUNCTION),
    /* nil */ (uint32_t(1) << TM_N) - 1,
    /* number */ Bit(TM_POW) | Bit(TM_GETTABLE) | Bit(TM_SETTABLE) | Bit(TM_FUNCTION),
    /* string */ Bit(TM_GETTABLE) | Bit(TM_SETTABLE) | Bit(TM_FUNCTION),
    /* table */ kArith | Bit(TM_LT) | Bit(TM_CONCAT) | Bit(TM_INDEX) | Bit(TM_FUNCTION),
    /* function */ kArith | Bit(TM_LT) | Bit(TM_CONCAT) | Bit(TM_GETTABLE) | Bit(TM_SETTABLE) | Bit(TM_SETGLOBAL),
};

void ClearTag(lua_State* L, int tag)
{
    for (int e = 0; e < TM_N; e++) L->tms[tag].method[e] = nullptr;
}

}  // namespace

bool ValidEvent(int tag, int event)
{
    if (tag >= NUM_TAGS) return true;
    return (kValidEvents[tag] & Bit(event)) != 0;
}

void InitTagMethods(lua_State* L)
{
    L->tmsize = 16;
    L->tms = NewVector<TagMethods>(L, L->tmsize);
    L->last_tag = NUM_TAGS - 1;
    for (int t = 0; t < NUM_TAGS; t++) ClearTag(L, t);
    for (int e = 0; e < TM_N; e++) L->tmname[e] = NewFixedString(L, kEventNames[e]);
}

int NewTag(lua_State* L)
{
    if (L->last_tag + 1 >= L->tmsize) {
        if (L->tmsize >= (1 << 20)) Error(L, "too many tags");
        const int newsize = L->tmsize * 2;
        L->tms = static_cast<TagMethods*>(
            MemRealloc(L, L->tms, L->tmsize * sizeof(TagMethods), newsize * sizeof(TagMethods)));
        L->tmsize = newsize;
    }
    ++L->last_tag;
    ClearTag(L, L->last_tag);
    return L->last_tag;
}

int TagOf(const TValue* o)
{
    switch (o->tt) {
        case LUA_TTABLE: return o->v.h->tag;
        case T_USERDATA: return o->v.u->tag;
        default: return ApiType(o->tt);
    }
}

void CheckTag(lua_State* L, int tag)
{
    if (tag < 0 || tag > L->last_tag) VError(L, "%d is not a valid tag", tag);
}

int EventIndex(lua_State* L, const char* name)
{
    for (int e = 0; e < TM_N; e++) {
        if (std::strcmp(name, kEventNames[e]) == 0) return e;
    }
    VError(L, "`%.50s' is not a valid event name", name);
}

void SetTagMethod(lua_State* L, int tag, const char* event, const TValue* func)
{
    const int e = EventIndex(L, event);
    CheckTag(L, tag);
    if (!ValidEvent(tag, e)) {
        const bool defaultTag = tag == LUA_TTABLE || tag == LUA_TUSERDATA;
        VError(L, "cannot change `%s' tag method for type `%s'%s", kEventNames[e], kTypeNames[tag],
               defaultTag ? " with default tag" : "");
    }
    switch (func->tt) {
        case T_NIL: L->tms[tag].method[e] = nullptr; break;
        case LUA_TFUNCTION: L->tms[tag].method[e] = func->v.cl; break;
        default: Error(L, "tag method must be a function (or nil)");
    }
}

void GetTagMethod(lua_State* L, int tag, const char* event, TValue* res)
{
    const int e = EventIndex(L, event);
    CheckTag(L, tag);
    Closure* tm = ValidEvent(tag, e) ? L->tms[tag].method[e] : nullptr;
    if (tm) SetClosure(res, tm);
    else SetNil(res);
}

}  // namespace lua4
