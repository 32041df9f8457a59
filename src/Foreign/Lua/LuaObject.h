// Values and collectable objects of the Lua library (private to the library).
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/Foreign/Lua/lua.h"

namespace lua4 {

using Number = double;
// One virtual-machine instruction: opcode in the low 8 bits, then fields A (16 bits),
// B (20 bits) and C (20 bits); see LuaOpcodes.h.
using Instruction = uint64_t;

// Type codes of values (TValue::tt, GCObject::kind). They are the public LUA_T* codes, except
// that nil is 0 and userdata 1 (so that zeroed memory holds nils); ApiType converts.
constexpr int T_NIL = 0;
constexpr int T_USERDATA = 1;
inline int ApiType(int tt) { return tt <= 1 ? 1 - tt : tt; }

// Object kinds beyond the public types. A dead key keeps a node of a table occupied (and its
// place in the walk order) after the object it held has been collected.
constexpr int LUA_TPROTO = 6;
constexpr int LUA_TDEADKEY = 7;

// Number of tags that exist before the first lua_newtag: one per basic type.
constexpr int NUM_TAGS = 6;

struct GCObject {
    GCObject* next;   // all objects of one kind are chained for the sweep
    uint8_t kind;     // LUA_T* of the object
    uint8_t marked;
};

struct TString;
struct Table;
struct Closure;
struct Proto;
struct Udata;

struct TValue {
    union {
        Number n;
        GCObject* gc;
        TString* s;
        Table* h;
        Closure* cl;
        Udata* u;
        uint32_t hash;  // of a dead key
    } v;
    int32_t tt;
    int32_t aux;  // the key of a table node keeps 1 + the index of the next node of its chain here
};

inline bool IsCollectable(const TValue* o) { return o->tt != T_NIL && o->tt != LUA_TNUMBER && o->tt < LUA_TPROTO; }

inline void SetNil(TValue* o) { o->tt = T_NIL; }
inline void SetNumber(TValue* o, Number n)
{
    o->v.n = n;
    o->tt = LUA_TNUMBER;
}
inline void SetString(TValue* o, TString* s)
{
    o->v.s = s;
    o->tt = LUA_TSTRING;
}
inline void SetTable(TValue* o, Table* t)
{
    o->v.h = t;
    o->tt = LUA_TTABLE;
}
inline void SetClosure(TValue* o, Closure* c)
{
    o->v.cl = c;
    o->tt = LUA_TFUNCTION;
}
inline void SetUdata(TValue* o, Udata* u)
{
    o->v.u = u;
    o->tt = T_USERDATA;
}

// Strings are interned: two equal strings are one object.
struct TString : GCObject {
    TString* hnext;    // chain of the string table
    uint32_t hash;
    uint32_t len;
    uint8_t reserved;  // 1 + index of a reserved word; 0 for other strings
    uint8_t fixed;     // never collected
    char data[1];      // len bytes and a terminating zero
};

// A table node: 32 bytes. key.aux links the collision chain (1 + a node index, or 0 at its end),
// so that a zeroed node is an empty one.
struct Node {
    TValue key;
    TValue val;
};

struct Table : GCObject {
    GCObject* gclist;  // the collector's list of objects still to traverse
    uint32_t serial;   // creation serial: the hash of the table as a key
    int tag;
    Node* node;
    uint32_t sizemask;  // size - 1; size is a power of two, at least 4
    Node* firstfree;
};

struct LocVar {
    TString* name;
    int startpc;  // first instruction where the variable is active
    int endpc;    // first instruction where it is dead
};

struct Proto : GCObject {
    GCObject* gclist;
    TValue* k;
    Proto** p;
    Instruction* code;
    int* lineinfo;
    uint16_t* levels;  // stack level before each instruction (names operands in error messages)
    LocVar* locvars;
    TString* source;
    int sizek;
    int sizep;
    int sizecode;
    int sizelineinfo;
    int sizelevels;
    int sizelocvars;
    int numparams;
    int nupvalues;
    int maxstacksize;
    int linedefined;
    bool is_vararg;
};

struct Closure : GCObject {
    GCObject* gclist;
    uint8_t isC;
    uint8_t nupvalues;
    uint32_t serial;
    union {
        lua_CFunction f;
        Proto* p;
    };
    TValue upvalue[1];
};

// A userdata: a C pointer with a tag. lua_pushusertag interns them by (pointer, tag);
// lua_newuserdata makes a box that owns `size` bytes placed right after the structure.
struct Udata : GCObject {
    Udata* hnext;  // chain of the userdata table (interned ones only)
    void* value;
    int tag;
    uint32_t serial;
    size_t size;     // bytes of a box; 0 for an interned userdata
    bool finalized;  // its "gc" tag method has run
};

inline size_t UdataHeaderSize() { return (sizeof(Udata) + 15) & ~size_t(15); }

// Offsets of the variable parts (the objects derive from GCObject, which g++ lays out plainly).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t kStringDataOffset = offsetof(TString, data);
constexpr size_t kClosureUpvalueOffset = offsetof(Closure, upvalue);
#pragma GCC diagnostic pop

}  // namespace lua4
