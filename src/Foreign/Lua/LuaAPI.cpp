// The C API: states, the stack, values, tables, calls, references and tags.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "src/Foreign/Lua/LuaLexer.h"
#include "src/Foreign/Lua/LuaLibInternal.h"
#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/lhooks.h"

namespace lua4 {

namespace {

// A valid index gives its slot; anything else (0, beyond the top, below the frame) null.
TValue* Index(lua_State* L, int index)
{
    // Positive indices count up from the frame's base and negative ones down from the top. With
    // three values, 1 and -3 both give the base slot, while 4 and -4 give null.
    TValue* base = L->ci->base;
    if (index > 0) {
        TValue* o = base + (index - 1);
        return o < L->top ? o : nullptr;
    }
    if (index < 0 && -index <= L->top - base) return L->top + index;
    return nullptr;
}

// Index for functions that need a value: an invalid index is an error of the caller.
TValue* ValidIndex(lua_State* L, int index)
{
    TValue* o = Index(L, index);
    if (!o) VError(L, "invalid stack index %d", index);
    return o;
}

// An invalid index and a value of another type both raise an error here, so the raw table
// functions use the result without a check.
Table* TableAt(lua_State* L, int index)
{
    TValue* o = ValidIndex(L, index);
    if (o->tt != LUA_TTABLE) VError(L, "table expected at stack index %d, got %s", index, TypeName(o));
    return o->v.h;
}

void Push(lua_State* L, const TValue* o)
{
    IncrTop(L);
    L->top[-1] = *o;
}

void CheckArgs(lua_State* L, int n)
{
    // Only values of the current frame count, so a C function cannot consume what its caller left
    // below the base.
    if (L->top - L->ci->base < n) Error(L, "not enough values on the stack");
}

// A function and its `nargs` arguments on the top of the stack.
void CheckCallArgs(lua_State* L, int nargs)
{
    if (nargs < 0) Error(L, "invalid number of arguments");
    // The function itself lies under its arguments, hence `<=`: a call with two arguments needs
    // three values in the frame.
    if (L->top - L->ci->base <= nargs) Error(L, "not enough values on the stack");
}

// Releases the state's own arrays, then the state. The objects must have gone through FreeAll
// before this, and the state goes last because each MemFree takes it. Every size repeats the one
// used at allocation, so the stack's includes EXTRA_STACK.
void FreeStateMemory(lua_State* L)
{
    MemFree(L, L->strt, L->strsize * sizeof(TString*));
    MemFree(L, L->udt, L->udsize * sizeof(Udata*));
    MemFree(L, L->refs, L->refsize * sizeof(Ref));
    MemFree(L, L->tms, L->tmsize * sizeof(TagMethods));
    MemFree(L, L->Mbuffer, L->Mbuffsize);
    // `stacksize` is set before the stack is allocated, so after a failed allocation it is not
    // zero although there is no block to free.
    if (L->stack) MemFree(L, L->stack, (L->stacksize + EXTRA_STACK) * sizeof(TValue));
    if (L->base_ci) MemFree(L, L->base_ci, (L->end_ci - L->base_ci) * sizeof(CallInfo));
    luaOverload_free(L);
}

}  // namespace

// Stores a value in the reference array and returns its position. Freed slots form a list that
// starts at `refFree`, runs through `nextFree` and ends at -1; they are used up before the array
// grows. Nil takes no slot, as lua_getref answers LUA_REFNIL by itself.
int NewRef(lua_State* L, const TValue* o, int lock)
{
    if (o->tt == T_NIL) return LUA_REFNIL;
    int ref;
    if (L->refFree >= 0) {
        ref = L->refFree;
        L->refFree = L->refs[ref].nextFree;
    } else {
        if (L->nref >= L->refsize) {
            // The array starts at 16 entries and doubles. Refusing to grow from 1 << 28 keeps the
            // doubled count within an int.
            if (L->refsize >= (1 << 28)) Error(L, "too many references");
            const int newsize = L->refsize < 16 ? 16 : L->refsize * 2;
            L->refs = static_cast<Ref*>(MemRealloc(L, L->refs, L->refsize * sizeof(Ref), newsize * sizeof(Ref)));
            L->refsize = newsize;
        }
        ref = L->nref++;
    }
    L->refs[ref].value = *o;
    L->refs[ref].status = lock ? REF_LOCKED : REF_UNLOCKED;
    L->refs[ref].nextFree = -1;
    return ref;
}

// The C interface lua.h declares. Defined inside the namespace, each function keeps its C
// linkage and is still the global one (a C name is one function whatever namespace declares it);
// the namespace only lets its bodies name the interpreter's internals unqualified, without
// opening them to the files compiled after this one.
extern "C" {

// ----- states -----

lua_State* lua_open(int stacksize)
{
    if (stacksize <= 0) stacksize = DEFAULT_STACK_SIZE;
    if (stacksize > (1 << 24)) stacksize = 1 << 24;
    lua_State* L = static_cast<lua_State*>(luaOverload_realloc(nullptr, sizeof(lua_State)));
    if (!L) return nullptr;
    // The zeroed pointers and sizes let the failure path below run after any of the allocations,
    // with only part of the state built.
    std::memset(static_cast<void*>(L), 0, sizeof(lua_State));
    // The state's own block came straight from the hook, so it is entered in the memory count by
    // hand.
    L->nblocks = sizeof(lua_State);
    L->stacksize = stacksize;
    // Zero would name slot 0 as a free reference; -1 marks the list as empty.
    L->refFree = -1;
    L->allowhooks = true;
    // The highest possible threshold keeps the memory count from reaching it while the state is
    // half built. The real one is set at the end.
    L->GCthreshold = ~size_t(0);
    L->nprotected = 1;  // errors while opening unwind to here
    try {
        L->stack = NewVector<TValue>(L, stacksize + EXTRA_STACK);
        for (int i = 0; i < stacksize + EXTRA_STACK; i++) SetNil(L->stack + i);
        L->top = L->stack;
        L->stack_last = L->stack + stacksize - 1;
        const int nci = stacksize + 8;
        L->base_ci = NewVector<CallInfo>(L, nci);
        std::memset(static_cast<void*>(L->base_ci), 0, nci * sizeof(CallInfo));
        L->end_ci = L->base_ci + nci;
        L->ci = L->base_ci;
        L->ci->base = L->stack;
        L->ci->func = L->stack;
        InitStrings(L);
        InitTagMethods(L);
        InitReservedWords(L);
        L->str_n = NewFixedString(L, "n");
        L->str_errormessage = NewFixedString(L, LUA_ERRORMESSAGE);
        L->gt = NewTable(L, 10);
        TValue registry;
        SetTable(&registry, NewTable(L, 0));
        // This has to be the first reference made: with an empty free list and `nref` at 0 it
        // takes slot 0, the place kept for the registry.
        NewRef(L, &registry, 1);  // LUA_REFREGISTRY
    } catch (const LuaThrow&) {
        // Opening failed, so whatever was made is taken down again, objects before arrays, and the
        // caller gets null.
        L->gcblocked = 1;
        FreeAll(L);
        FreeStateMemory(L);
        return nullptr;
    }
    L->nprotected = 0;
    // The first collection is due when memory reaches twice what the fresh state uses: 40 KiB in
    // use gives a threshold of 80 KiB.
    L->GCthreshold = 2 * L->nblocks;
    return L;
}

void lua_close(lua_State* L)
{
    if (!L) return;
    // Returning to the first frame with an empty stack drops the values of any call still active
    // before the objects are freed.
    L->ci = L->base_ci;
    L->top = L->stack;
    L->closing = true;
    // Counts as a protected region, so an error raised during FreeAll is caught here and the
    // state's arrays are still released.
    L->nprotected++;
    try {
        FreeAll(L);
    } catch (const LuaThrow&) {
    }
    FreeStateMemory(L);
}

// ----- stack -----

int lua_gettop(lua_State* L) { return static_cast<int>(L->top - L->ci->base); }

// An index from 0 up is the new number of values in the frame. A negative one is relative to the
// top: -1 changes nothing and -2 drops one value. Dropping more than the frame holds stops at its
// base.
void lua_settop(lua_State* L, int index)
{
    TValue* base = L->ci->base;
    if (index >= 0) {
        TValue* newtop = base + index;
        if (newtop > L->stack_last) CheckStack(L, static_cast<int>(newtop - L->top));
        AdjustTop(L, newtop);
    } else {
        TValue* newtop = L->top + index + 1;
        L->top = newtop < base ? base : newtop;
    }
}

void lua_pushvalue(lua_State* L, int index)
{
    // An invalid index pushes nil instead of raising an error, unlike lua_remove and lua_insert.
    TValue* o = Index(L, index);
    Push(L, o ? o : NilObject());
}

void lua_remove(lua_State* L, int index)
{
    TValue* p = ValidIndex(L, index);
    while (++p < L->top) p[-1] = *p;
    L->top--;
}

void lua_insert(lua_State* L, int index)
{
    TValue* p = ValidIndex(L, index);
    // The top value is saved first because the loop's first step overwrites its slot. With a, b, c
    // and index 1, the values above the slot shift up and the result is c, a, b.
    const TValue v = L->top[-1];
    for (TValue* q = L->top - 1; q > p; q--) *q = q[-1];
    *p = v;
}

int lua_stackspace(lua_State* L) { return static_cast<int>(L->stack_last - L->top); }

// ----- access -----

int lua_type(lua_State* L, int index)
{
    // LUA_TNONE tells an index without a slot from a slot that holds nil.
    const TValue* o = Index(L, index);
    return o ? ApiType(o->tt) : LUA_TNONE;
}

const char* lua_typename(lua_State* L, int t)
{
    (void)L;
    if (t < 0 || t > LUA_TFUNCTION) return "no value";
    return kTypeNames[t];
}

int lua_isnumber(lua_State* L, int index)
{
    const TValue* o = Index(L, index);
    Number n;
    return o && ToNumber(o, &n);
}

int lua_isstring(lua_State* L, int index)
{
    // Numbers count as strings here because lua_tostring can convert them.
    const int t = lua_type(L, index);
    return t == LUA_TSTRING || t == LUA_TNUMBER;
}

int lua_iscfunction(lua_State* L, int index)
{
    const TValue* o = Index(L, index);
    return o && o->tt == LUA_TFUNCTION && o->v.cl->isC;
}

int lua_tag(lua_State* L, int index)
{
    const TValue* o = Index(L, index);
    return o ? TagOf(o) : LUA_NOTAG;
}

int lua_equal(lua_State* L, int index1, int index2)
{
    const TValue* a = Index(L, index1);
    const TValue* b = Index(L, index2);
    return a && b && RawEqual(a, b);
}

int lua_lessthan(lua_State* L, int index1, int index2)
{
    const TValue* a = Index(L, index1);
    const TValue* b = Index(L, index2);
    if (!a || !b) return 0;
    // The operands are copied so that the comparison does not depend on their stack slots, which a
    // tag method's call may work above or change.
    const TValue l = *a;
    const TValue r = *b;
    // An error names the two values on the top in their stack order when they are the operands
    // (as sort compares them), else the operands in the order given.
    const bool rightFirst = a == L->top - 1 && b == L->top - 2;
    return LessThan(L, &l, &r, rightFirst);
}

double lua_tonumber(lua_State* L, int index)
{
    const TValue* o = Index(L, index);
    Number n;
    // A failed conversion also gives 0, so a caller that must tell it from a real zero asks
    // lua_isnumber first.
    return o && ToNumber(o, &n) ? n : 0;
}

// The conversion happens in the stack slot, so a number there becomes a string for every later
// reader. The pointer is to the string object's own characters and holds only while that object is
// alive.
const char* lua_tostring(lua_State* L, int index)
{
    TValue* o = Index(L, index);
    return o && ToStringInPlace(L, o) ? o->v.s->data : nullptr;
}

size_t lua_strlen(lua_State* L, int index)
{
    // Converts the slot just as lua_tostring does, so the length belongs to the text that function
    // returns.
    TValue* o = Index(L, index);
    return o && ToStringInPlace(L, o) ? o->v.s->len : 0;
}

lua_CFunction lua_tocfunction(lua_State* L, int index)
{
    const TValue* o = Index(L, index);
    return o && o->tt == LUA_TFUNCTION && o->v.cl->isC ? o->v.cl->f : nullptr;
}

void* lua_touserdata(lua_State* L, int index)
{
    const TValue* o = Index(L, index);
    return o && o->tt == T_USERDATA ? o->v.u->value : nullptr;
}

const void* lua_topointer(lua_State* L, int index)
{
    // Gives an identity for comparing or printing: the object's address for tables and functions,
    // the held pointer for userdata, and null for other types.
    const TValue* o = Index(L, index);
    if (!o) return nullptr;
    switch (o->tt) {
        case LUA_TTABLE:
        case LUA_TFUNCTION: return o->v.gc;
        case T_USERDATA: return o->v.u->value;
        default: return nullptr;
    }
}

// ----- push -----

void lua_pushnil(lua_State* L) { Push(L, NilObject()); }

void lua_pushnumber(lua_State* L, double n)
{
    TValue v;
    SetNumber(&v, n);
    Push(L, &v);
}

void lua_pushlstring(lua_State* L, const char* s, size_t len)
{
    TValue v;
    SetString(&v, NewLString(L, s, len));
    Push(L, &v);
    // The collector may run only after the push; until then nothing but the local refers to the
    // new string, and it could be freed.
    CheckGC(L);
}

void lua_pushstring(lua_State* L, const char* s)
{
    if (!s) lua_pushnil(L);
    else lua_pushlstring(L, s, std::strlen(s));
}

void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n)
{
    if (n < 0 || n > 255) Error(L, "invalid number of upvalues");
    CheckArgs(L, n);
    Closure* cl = NewCClosure(L, fn, n);
    // Lowering the top leaves the upvalues readable in their slots, so they are copied from there
    // before the closure overwrites the first. With two upvalues the stack ends one value shorter.
    L->top -= n;
    for (int i = 0; i < n; i++) cl->upvalue[i] = L->top[i];
    SetClosure(L->top, cl);
    L->top++;
    CheckGC(L);
}

void lua_pushusertag(lua_State* L, void* u, int tag)
{
    // Apart from the two built-in choices, a tag must lie between NUM_TAGS and the last one handed
    // out.
    if (tag != LUA_ANYTAG && tag != LUA_TUSERDATA && (tag < NUM_TAGS || tag > L->last_tag))
        VError(L, "invalid tag for a userdata (%d)", tag);
    TValue v;
    SetUdata(&v, NewUdataInterned(L, u, tag));
    Push(L, &v);
    CheckGC(L);
}

// ----- get -----

void lua_getglobal(lua_State* L, const char* name)
{
    TString* s = NewString(L, name);
    // Reserves a slot for the result and clears it, so it holds a valid value while the lookup
    // runs. Raising the top again afterwards makes the result visible.
    IncrTop(L);
    SetNil(L->top - 1);
    TValue* res = L->top - 1;
    L->top--;  // the tag method, if any, runs above the current top
    GetGlobal(L, s, res);
    L->top++;
}

void lua_gettable(lua_State* L, int index)
{
    TValue* t = ValidIndex(L, index);
    CheckArgs(L, 1);
    // Table and key are copied first because the result is written over the key's slot. The stack
    // height does not change.
    const TValue table = *t;
    const TValue key = L->top[-1];
    GetTable(L, &table, &key, L->top - 1);
}

void lua_rawget(lua_State* L, int index)
{
    Table* h = TableAt(L, index);
    CheckArgs(L, 1);
    if (L->top[-1].tt == T_NIL) Error(L, "table index is nil");
    L->top[-1] = *TableGet(h, L->top - 1);
}

void lua_rawgeti(lua_State* L, int index, int n)
{
    // The table is found before the push, so a negative index refers to the stack as the caller
    // sees it.
    Table* h = TableAt(L, index);
    Push(L, TableGetNum(h, n));
}

void lua_getglobals(lua_State* L)
{
    TValue v;
    SetTable(&v, L->gt);
    Push(L, &v);
}

void lua_gettagmethod(lua_State* L, int tag, const char* event)
{
    TValue v;
    GetTagMethod(L, tag, event, &v);
    Push(L, &v);
}

// Returns 1 with one value pushed, or 0 with nothing pushed when the reference is out of range or
// has been freed.
int lua_getref(lua_State* L, int ref)
{
    if (ref == LUA_REFNIL) {
        lua_pushnil(L);
        return 1;
    }
    if (ref < 0 || ref >= L->nref) return 0;
    const Ref& r = L->refs[ref];
    if (r.status != REF_LOCKED && r.status != REF_UNLOCKED) return 0;
    Push(L, &r.value);
    return 1;
}

void lua_newtable(lua_State* L)
{
    TValue v;
    SetTable(&v, NewTable(L, 0));
    Push(L, &v);
    CheckGC(L);
}

// ----- set -----

void lua_setglobal(lua_State* L, const char* name)
{
    CheckArgs(L, 1);
    TString* s = NewString(L, name);
    // The value stays on the stack until the assignment is done, which keeps it reachable through
    // any allocation or tag method on the way.
    const TValue val = L->top[-1];
    SetGlobal(L, s, &val);
    L->top--;
}

void lua_settable(lua_State* L, int index)
{
    // The index is resolved with key and value still on the stack, so a table pushed just before
    // them is at -3.
    TValue* t = ValidIndex(L, index);
    CheckArgs(L, 2);
    const TValue table = *t;
    const TValue key = L->top[-2];
    const TValue val = L->top[-1];
    SetTable(L, &table, &key, &val);
    L->top -= 2;
}

void lua_rawset(lua_State* L, int index)
{
    Table* h = TableAt(L, index);
    CheckArgs(L, 2);
    *TableSet(L, h, L->top - 2) = L->top[-1];
    L->top -= 2;
}

void lua_rawseti(lua_State* L, int index, int n)
{
    Table* h = TableAt(L, index);
    CheckArgs(L, 1);
    *TableSetNum(L, h, n) = L->top[-1];
    L->top--;
}

void lua_setglobals(lua_State* L)
{
    CheckArgs(L, 1);
    // `gt` holds a bare table pointer without a type, so the type has to be checked before it is
    // stored.
    if (L->top[-1].tt != LUA_TTABLE) Error(L, "table expected for the globals");
    L->gt = L->top[-1].v.h;
    L->top--;
}

void lua_settagmethod(lua_State* L, int tag, const char* event)
{
    CheckArgs(L, 1);
    SetTagMethod(L, tag, event, L->top - 1);
    L->top--;
}

int lua_ref(lua_State* L, int lock)
{
    CheckArgs(L, 1);
    const int ref = NewRef(L, L->top - 1, lock);
    // The value is popped for nil too, where the result is LUA_REFNIL.
    L->top--;
    return ref;
}

// ----- run -----

int lua_call(lua_State* L, int nargs, int nresults)
{
    CheckCallArgs(L, nargs);
    // The function's slot lies below its arguments: with two arguments it is the top minus three.
    // A failure comes back as a status, while lua_rawcall lets the error pass on to its caller.
    return ProtectedCall(L, L->top - (nargs + 1), nresults);
}

void lua_rawcall(lua_State* L, int nargs, int nresults)
{
    CheckCallArgs(L, nargs);
    Call(L, L->top - (nargs + 1), nresults);
}

int lua_dobuffer(lua_State* L, const char* buff, size_t size, const char* name)
{
    const int status = ProtectedParse(L, buff, size, name ? name : "?");
    // A chunk that does not parse is never run. After a successful parse its function is on the
    // top, ready to be called without arguments.
    if (status != 0) return status;
    return ProtectedCall(L, L->top - 1, LUA_MULTRET);
}

int lua_dostring(lua_State* L, const char* str)
{
    // The source text serves as its own chunk name.
    const int status = ProtectedParse(L, str, std::strlen(str), str);
    if (status != 0) return status;
    return ProtectedCall(L, L->top - 1, LUA_MULTRET);
}

int lua_dofile(lua_State* L, const char* filename)
{
    FILE* f = filename ? std::fopen(filename, "rb") : stdin;
    if (!f) return LUA_ERRFILE;
    // Read the whole file into memory of the state's own.
    size_t size = 0;
    size_t capacity = 0;
    char* buffer = nullptr;
    int status = 0;
    // Makes running out of memory in the loop a caught error, so that the file is closed and the
    // buffer freed before the status is returned.
    L->nprotected++;
    try {
        for (;;) {
            // A full buffer grows before the next read, from 4096 bytes by doubling, so a file of
            // 5,000 bytes ends with 8192. It also means fread is never asked for zero bytes, and a
            // result of 0 is the end or an error.
            if (size == capacity) {
                const size_t newcap = capacity ? capacity * 2 : 4096;
                buffer = static_cast<char*>(MemRealloc(L, buffer, capacity, newcap));
                capacity = newcap;
            }
            const size_t n = std::fread(buffer + size, 1, capacity - size, f);
            size += n;
            if (n == 0) break;
        }
    } catch (const LuaThrow& e) {
        status = e.status;
    }
    L->nprotected--;
    // The error flag must be read before the file is closed.
    const bool readError = std::ferror(f) != 0;
    if (f != stdin) std::fclose(f);
    if (status != 0 || readError) {
        MemFree(L, buffer, capacity);
        return status != 0 ? status : LUA_ERRFILE;
    }
    char chunkname[512];
    // A name too long for the array is cut, which affects only the chunk's name and not the file
    // that was opened.
    std::snprintf(chunkname, sizeof(chunkname), "@%s", filename ? filename : "(stdin)");
    status = ProtectedParse(L, buffer, size, chunkname);
    // The parser has finished with the text, so it is freed before the chunk runs, whether or not
    // it parsed.
    MemFree(L, buffer, capacity);
    if (status != 0) return status;
    return ProtectedCall(L, L->top - 1, LUA_MULTRET);
}

// ----- garbage collection -----

int lua_getgcthreshold(lua_State* L) { return static_cast<int>(L->GCthreshold >> 10 > 0x7FFFFFFF ? 0x7FFFFFFF : L->GCthreshold >> 10); }

int lua_getgccount(lua_State* L) { return static_cast<int>(L->nblocks >> 10); }

size_t lua_setmemlimit(lua_State* L, size_t bytes)
{
    const size_t old = L->memlimit;
    L->memlimit = bytes;
    return old;
}

void lua_setgcthreshold(lua_State* L, int newthreshold)
{
    // The argument is in KiB: 64 gives 65536 bytes. Zero or less sets a threshold that is already
    // reached, which forces a collection at once unless collection is blocked.
    L->GCthreshold = newthreshold <= 0 ? 0 : static_cast<size_t>(newthreshold) << 10;
    if (L->nblocks >= L->GCthreshold && L->gcblocked == 0) CollectGarbage(L);
}

// ----- miscellaneous -----

int lua_newtag(lua_State* L) { return NewTag(L); }

int lua_copytagmethods(lua_State* L, int tagto, int tagfrom)
{
    CheckTag(L, tagto);
    CheckTag(L, tagfrom);
    for (int e = 0; e < TM_N; e++) {
        // Events that the target tag may not override are skipped and keep their present method.
        if (ValidEvent(tagto, e)) L->tms[tagto].method[e] = L->tms[tagfrom].method[e];
    }
    return tagto;
}

void lua_settag(lua_State* L, int tag)
{
    CheckArgs(L, 1);
    TValue* o = L->top - 1;
    // Only tags made by lua_newtag: a basic type's tag cannot be given back either.
    if (tag < NUM_TAGS || tag > L->last_tag) VError(L, "tag %d was not created by `newtag'", tag);
    // The tag is stored in the object, not in the stack slot, so every reference to the same table
    // or userdata sees the change.
    switch (o->tt) {
        case LUA_TTABLE: o->v.h->tag = tag; break;
        case T_USERDATA: o->v.u->tag = tag; break;
        default: VError(L, "cannot change the tag of a %s", TypeName(o));
    }
}

void lua_error(lua_State* L, const char* s) { Error(L, s); }

void lua_unref(lua_State* L, int ref)
{
    // The registry's reference and anything below it, as well as numbers never handed out, are
    // ignored.
    if (ref <= LUA_REFREGISTRY || ref >= L->nref) return;
    Ref& r = L->refs[ref];
    // Freeing a slot twice would link it into the free list again and let two later references
    // share it.
    if (r.status == REF_FREE) return;
    r.status = REF_FREE;
    // Clearing the slot stops it from holding on to the value. The slot becomes the head of the
    // list and is the next one reused.
    SetNil(&r.value);
    r.nextFree = L->refFree;
    L->refFree = ref;
}

// Replaces the key on the top with the following one and pushes its value. At the end the key is
// popped and 0 returned, so a finished loop leaves nothing behind.
int lua_next(lua_State* L, int index)
{
    Table* h = TableAt(L, index);
    CheckArgs(L, 1);
    const int n = TableNext(L, h, L->top - 1);
    if (n < 0) {
        L->top--;
        return 0;
    }
    L->top[-1] = h->node[n].key;
    Push(L, &h->node[n].val);
    return 1;
}

int lua_getn(lua_State* L, int index) { return ToInt32(TableGetN(TableAt(L, index), L)); }

}  // extern "C"

// The same count as lua_getn, but without the conversion to a 32-bit integer.
double GetN(lua_State* L, int index) { return TableGetN(TableAt(L, index), L); }

extern "C" {

void lua_concat(lua_State* L, int n)
{
    // Joining no values pushes an empty string, and a single value is left as it is, without
    // conversion to a string.
    if (n <= 0) {
        lua_pushlstring(L, "", 0);
        return;
    }
    if (n == 1) return;
    CheckArgs(L, n);
    Concat(L, n, L->top);
    // The result replaces the lowest operand, so joining three values lowers the top by two.
    L->top -= n - 1;
    CheckGC(L);
}

void* lua_newuserdata(lua_State* L, size_t size)
{
    Udata* u = NewUdataBox(L, size);
    TValue v;
    SetUdata(&v, u);
    Push(L, &v);
    // The userdata is already on the stack here, so a collection cannot free the block whose
    // address is returned.
    CheckGC(L);
    return u->value;
}

}  // extern "C"

}  // namespace lua4
