// The interpreter state and the library's internal interfaces (private to the library).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "src/Foreign/Lua/LuaObject.h"
#include "src/Foreign/Lua/luadebug.h"

namespace lua4 {

// Events of the tag-method machinery.
enum TMS {
    TM_GETTABLE,
    TM_SETTABLE,
    TM_INDEX,
    TM_GETGLOBAL,
    TM_SETGLOBAL,
    TM_ADD,
    TM_SUB,
    TM_MUL,
    TM_DIV,
    TM_POW,
    TM_UNM,
    TM_LT,
    TM_CONCAT,
    TM_GC,
    TM_FUNCTION,
    TM_N
};

struct TagMethods {
    Closure* method[TM_N];
};

struct CallInfo {
    TValue* func;                 // the called function's slot
    TValue* base;                 // first argument
    TValue* top;                  // end of the frame's reserved stack
    const Instruction* savedpc;  // Lua functions: the next instruction
    int nresults;                 // results the caller wants (LUA_MULTRET: all)
    bool isLua;
    bool entry;                   // a Lua frame entered from C: the VM returns when it ends
    int line;                     // line hook: the last line reported
    int lastpc;                   // line hook: the last instruction seen
};

// A reference slot made by lua_ref.
struct Ref {
    TValue value;
    int status;  // REF_LOCKED, REF_UNLOCKED, REF_COLLECTED, or REF_FREE
    int nextFree;
};
enum { REF_FREE = 0, REF_LOCKED, REF_UNLOCKED, REF_COLLECTED };

// Thrown to unwind to the nearest protected call.
struct LuaThrow {
    int status;
};

}  // namespace lua4

struct lua_State {
    lua4::TValue* top;
    lua4::TValue* stack;
    lua4::TValue* stack_last;  // last usable slot (an extra margin lies beyond for errors)
    int stacksize;
    bool stackOverflowing;     // the margin is in use by the error of an overflow
    lua4::CallInfo* ci;
    lua4::CallInfo* base_ci;
    lua4::CallInfo* end_ci;

    lua4::Table* gt;  // the table of globals

    lua4::TString** strt;  // interned strings
    uint32_t strsize;
    uint32_t strnuse;
    lua4::Udata** udt;  // interned userdata, by pointer value
    uint32_t udsize;
    uint32_t udnuse;
    lua4::GCObject* rootgc;     // tables, closures, prototypes and userdata boxes
    lua4::Udata* tobefinalized;  // dead userdata whose "gc" method ran; freed next cycle

    lua4::Ref* refs;
    int refsize;
    int nref;
    int refFree;

    lua4::TagMethods* tms;
    int tmsize;
    int last_tag;

    size_t nblocks;
    size_t GCthreshold;
    // Allocations that would take nblocks past this fail as out of memory; 0 for no limit.
    size_t memlimit;
    int gcblocked;
    uint32_t serial;

    lua_Hook callhook;
    lua_Hook linehook;
    bool allowhooks;

    int nprotected;   // active protected calls
    int nCcalls;      // nested C-level calls (VM entries, pattern matches ...)
    bool inErrorHandler;
    bool closing;

    char* Mbuffer;  // scratch space for building strings
    size_t Mbuffsize;

    lua4::TString* tmname[lua4::TM_N];
    lua4::TString* str_n;
    lua4::TString* str_errormessage;
};

namespace lua4 {

constexpr int EXTRA_STACK = 32;
constexpr int MAX_C_CALLS = 200;
constexpr int DEFAULT_STACK_SIZE = 1024;

// Memory (LuaMemory.cpp). Every block goes through the host's luaOverload_realloc/free.
void* MemRealloc(lua_State* L, void* block, size_t oldsize, size_t size);
void MemFree(lua_State* L, void* block, size_t size);
template <typename T>
T* NewVector(lua_State* L, size_t n)
{
    return static_cast<T*>(MemRealloc(L, nullptr, 0, n * sizeof(T)));
}
char* OpenSpace(lua_State* L, size_t n);

// Errors (LuaCall.cpp).
[[noreturn]] void Throw(lua_State* L, int status);
[[noreturn]] void Error(lua_State* L, const char* msg);
[[noreturn]] void VError(lua_State* L, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void CheckStack(lua_State* L, int n);
void IncrTop(lua_State* L);

// Calls (LuaCall.cpp).
void Call(lua_State* L, TValue* func, int nresults);
void CallC(lua_State* L, TValue* func, int nresults);  // func holds a C function
int ProtectedCall(lua_State* L, TValue* func, int nresults);
int ProtectedParse(lua_State* L, const char* buff, size_t size, const char* chunkname);
void CallHook(lua_State* L, lua_Hook hook, const char* event);
void AdjustTop(lua_State* L, TValue* newtop);
TValue* AdjustVarargs(lua_State* L, Proto* p, TValue* base, int nargs);

// The virtual machine (LuaVM.cpp).
void Execute(lua_State* L);
bool ToNumber(const TValue* o, Number* out);
bool ToStringInPlace(lua_State* L, TValue* o);
// l < r; `rightFirst`: r stands before l where the comparison was written (an error names the
// operands' types in that order).
bool LessThan(lua_State* L, const TValue* l, const TValue* r, bool rightFirst);
void GetTable(lua_State* L, const TValue* t, const TValue* key, TValue* res);
void SetTable(lua_State* L, const TValue* t, const TValue* key, const TValue* val);
void GetGlobal(lua_State* L, TString* name, TValue* res);
void SetGlobal(lua_State* L, TString* name, const TValue* val);
void Concat(lua_State* L, int total, TValue* top);
bool RawEqual(const TValue* a, const TValue* b);

// Strings (LuaString.cpp).
uint32_t HashString(const char* s, size_t l);
TString* NewLString(lua_State* L, const char* s, size_t l);
TString* NewString(lua_State* L, const char* s);
TString* NewFixedString(lua_State* L, const char* s);
void InitStrings(lua_State* L);
void ResizeStrings(lua_State* L, uint32_t newsize);
Udata* NewUdataInterned(lua_State* L, void* value, int tag);
Udata* NewUdataBox(lua_State* L, size_t size);
void FreeString(lua_State* L, TString* s);
void FreeUdata(lua_State* L, Udata* u);

// Numbers and their text (LuaNumber.cpp): "%.16g" and a locale-free reader.
bool StringToNumber(const char* s, size_t len, Number* out);
int NumberToString(Number n, char* buff);  // buff holds at least 32 characters
constexpr int NUMBER_BUFFER = 32;
int ToInt32(Number n);
// A number key's hash: truncated toward zero to 32 bits (0x80000000 when out of range).
inline uint32_t HashNumber(Number n)
{
#if defined(__SSE2__)
    return static_cast<uint32_t>(_mm_cvttsd_si32(_mm_set_sd(n)));
#else
    return static_cast<uint32_t>(ToInt32(n));
#endif
}

// Tables (LuaTable.cpp).
Table* NewTable(lua_State* L, int sizehint);
void FreeTable(lua_State* L, Table* t);
TValue* TableSet(lua_State* L, Table* t, const TValue* key);
// For a key the table does not hold (TableGet gave kNilObject).
TValue* TableInsert(lua_State* L, Table* t, const TValue* key);
TValue* TableSetNum(lua_State* L, Table* t, Number key);
TValue* TableSetStr(lua_State* L, Table* t, TString* key);
// Index of the node after `key` that holds a value, or -1 at the end; raises an error for
// a key the table does not hold.
int TableNext(lua_State* L, Table* t, const TValue* key);
int TableNextFromIndex(Table* t, int index);
// The size of a table as getn gives it: the field `n`, else the largest number key with a
// value, truncated toward zero.
Number TableGetN(Table* t, lua_State* L);
inline uint32_t TableSize(const Table* t) { return t->sizemask + 1; }

// Lookups: the value slot of `key`, or kNilObject when the table does not hold the key.
extern const TValue kNilObject;

inline const TValue* TableGetNum(Table* t, Number key)
{
    Node* const node = t->node;
    Node* n = &node[HashNumber(key) & t->sizemask];
    for (;;) {
        if (n->key.tt == LUA_TNUMBER && n->key.v.n == key) return &n->val;
        if (n->key.aux == 0) return &kNilObject;
        n = node + n->key.aux - 1;
    }
}

inline const TValue* TableGetStr(Table* t, TString* key)
{
    Node* const node = t->node;
    Node* n = &node[key->hash & t->sizemask];
    for (;;) {
        if (n->key.tt == LUA_TSTRING && n->key.v.s == key) return &n->val;
        if (n->key.aux == 0) return &kNilObject;
        n = node + n->key.aux - 1;
    }
}

const TValue* TableGetOther(Table* t, const TValue* key);

inline const TValue* TableGet(Table* t, const TValue* key)
{
    switch (key->tt) {
        case LUA_TNUMBER: return TableGetNum(t, key->v.n);
        case LUA_TSTRING: return TableGetStr(t, key->v.s);
        case T_NIL: return &kNilObject;
        default: return TableGetOther(t, key);
    }
}

// Functions (LuaFunction.cpp).
Proto* NewProto(lua_State* L);
void FreeProto(lua_State* L, Proto* p);
Closure* NewLuaClosure(lua_State* L, Proto* p, int nupvalues);
Closure* NewCClosure(lua_State* L, lua_CFunction f, int nupvalues);
void FreeClosure(lua_State* L, Closure* c);
const char* GetLocalName(const Proto* p, int localNumber, int pc);

// Tag methods (LuaTagMethods.cpp).
void InitTagMethods(lua_State* L);
int NewTag(lua_State* L);
int TagOf(const TValue* o);
bool ValidEvent(int tag, int event);
int EventIndex(lua_State* L, const char* name);  // raises an error for an unknown name
void CheckTag(lua_State* L, int tag);
void SetTagMethod(lua_State* L, int tag, const char* event, const TValue* func);
void GetTagMethod(lua_State* L, int tag, const char* event, TValue* res);
inline Closure* GetTM(lua_State* L, int tag, int event) { return L->tms[tag].method[event]; }
extern const char* const kEventNames[TM_N];

// Garbage collection (LuaGC.cpp).
void CheckGC(lua_State* L);
void CollectGarbage(lua_State* L);
void FreeAll(lua_State* L);
void LinkObject(lua_State* L, GCObject* o, int kind);
uint32_t NextSerial(lua_State* L);

// References (LuaAPI.cpp).
int NewRef(lua_State* L, const TValue* o, int lock);

// Parsing (LuaParser.cpp): compiles a chunk into a function prototype.
Proto* Parse(lua_State* L, const char* buff, size_t size, TString* source);

// Debug support (LuaDebug.cpp).
int CurrentLine(lua_State* L, CallInfo* ci);
[[noreturn]] void TypeError(lua_State* L, const TValue* o, const char* op);
// An arithmetic ("perform arithmetic on") or "concat" error: names the operand at fault.
[[noreturn]] void OperandError(lua_State* L, const TValue* a, const TValue* b, const char* op);
// A comparison error: names the operands' types in the order given.
[[noreturn]] void OrderError(lua_State* L, const TValue* first, const TValue* second);
void ChunkId(char* out, const char* source, int len);
void LineHook(lua_State* L, CallInfo* ci, int pcIndex);

// The type names of lua_typename, indexed by type.
extern const char* const kTypeNames[];
inline const char* TypeName(const TValue* o) { return kTypeNames[ApiType(o->tt)]; }
inline const TValue* NilObject() { return &kNilObject; }

}  // namespace lua4
