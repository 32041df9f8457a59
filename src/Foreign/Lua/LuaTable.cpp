// Tables: one array of nodes, a power of two in size, with chained scatter hashing and a
// "free" pointer that moves downward. The layout rules decide the walk order that scripts,
// saved games and sync checks observe, so they are followed to the letter:
// - a key's main position is hash & (size - 1);
// - a new key takes its main position when that node has no key; otherwise it goes to the
//   free node, unless the occupant of its main position is itself out of place, in which case
//   the occupant moves to the free node and the new key takes the main position (and, until
//   its own value is stored, the occupant's old value);
// - when the free pointer cannot find a keyless node, the table is rebuilt (rehash) and the
//   key inserted again;
// - assigning nil leaves the key in its node (a dead entry) until the next rehash.
#include <cmath>
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

const TValue kNilObject = {{0}, T_NIL, 0};

namespace {

constexpr uint32_t kMinSize = 4;
constexpr uint32_t kMaxSize = uint32_t(1) << 26;

uint32_t KeyHash(const TValue* key)
{
    switch (key->tt) {
        case LUA_TNUMBER: return HashNumber(key->v.n);
        case LUA_TSTRING: return key->v.s->hash;
        case LUA_TTABLE: return key->v.h->serial;
        case LUA_TFUNCTION: return key->v.cl->serial;
        case T_USERDATA: return key->v.u->serial;
        case LUA_TDEADKEY: return key->v.hash;
        default: return 0;
    }
}

Node* MainPosition(const Table* t, const TValue* key) { return &t->node[KeyHash(key) & t->sizemask]; }

void SetNodeVector(lua_State* L, Table* t, uint32_t size)
{
    if (size > kMaxSize) Error(L, "table overflow");
    Node* nodes = NewVector<Node>(L, size);
    std::memset(static_cast<void*>(nodes), 0, size * sizeof(Node));  // nil keys, nil values, no chains
    t->node = nodes;
    t->sizemask = size - 1;
    t->firstfree = &nodes[size - 1];
}

uint32_t SizeForHint(lua_State* L, int hint)
{
    uint32_t size = kMinSize;
    if (hint < 0) hint = 0;
    if (static_cast<uint32_t>(hint) >= kMaxSize) Error(L, "table overflow");
    while (size <= static_cast<uint32_t>(hint)) size <<= 1;
    return size;
}

void Rehash(lua_State* L, Table* t);

TValue* NewKey(lua_State* L, Table* t, const TValue* key)
{
    Node* const node = t->node;
    Node* mp = MainPosition(t, key);
    if (mp->key.tt != T_NIL) {
        Node* othern = MainPosition(t, &mp->key);
        Node* n = t->firstfree;
        const int32_t nLink = static_cast<int32_t>(n - node) + 1;
        const int32_t mpLink = static_cast<int32_t>(mp - node) + 1;
        if (othern != mp) {
            // The occupant is out of place: it moves to the free node. Its old value stays in
            // the main position until the new key's value is stored: should the table fill up
            // now, the rehash counts that value and carries the new key over with it.
            while (othern->key.aux != mpLink) othern = node + othern->key.aux - 1;
            othern->key.aux = nLink;
            *n = *mp;
            mp->key.aux = 0;
        } else {
            // The occupant belongs there: the new key goes to the free node.
            n->key.aux = mp->key.aux;
            mp->key.aux = nLink;
            mp = n;
        }
    }
    mp->key.v = key->v;
    mp->key.tt = key->tt;
    for (;;) {
        if (t->firstfree->key.tt == T_NIL) return &mp->val;
        if (t->firstfree == t->node) break;
        t->firstfree--;
    }
    // Full. A new key with a nil value is dropped by the rebuild and inserted again; one that
    // holds the value of a moved occupant is carried over, and found again.
    const Node* const nodes = t->node;
    const TValue leftover = mp->val;
    try {
        Rehash(L, t);
    } catch (...) {
        // No room to grow: the new key stays behind as a dead entry (unless the error handler
        // has changed the table meanwhile).
        if (t->node == nodes && RawEqual(&mp->val, &leftover)) SetNil(&mp->val);
        throw;
    }
    return TableSet(L, t, key);
}

void Rehash(lua_State* L, Table* t)
{
    const uint32_t oldsize = TableSize(t);
    Node* const old = t->node;
    uint32_t used = 0;
    for (uint32_t i = 0; i < oldsize; i++) {
        if (old[i].val.tt != T_NIL) used++;
    }
    uint32_t newsize = oldsize;
    if (used >= oldsize - oldsize / 4) newsize = oldsize * 2;
    else if (used <= oldsize / 4 && oldsize > kMinSize) newsize = oldsize / 2;
    SetNodeVector(L, t, newsize);  // leaves the table untouched when it raises an error
    for (uint32_t i = 0; i < oldsize; i++) {
        // Every key is new to the rebuilt table, and it has room for all: no lookup, no rehash.
        if (old[i].val.tt != T_NIL) *NewKey(L, t, &old[i].key) = old[i].val;
    }
    MemFree(L, old, oldsize * sizeof(Node));
}

}  // namespace

Table* NewTable(lua_State* L, int sizehint)
{
    const uint32_t size = SizeForHint(L, sizehint);
    Table* t = static_cast<Table*>(MemRealloc(L, nullptr, 0, sizeof(Table)));
    t->node = nullptr;
    t->sizemask = 0;
    t->firstfree = nullptr;
    try {
        SetNodeVector(L, t, size);
    } catch (...) {
        MemFree(L, t, sizeof(Table));
        throw;
    }
    t->serial = NextSerial(L);
    t->tag = LUA_TTABLE;
    LinkObject(L, t, LUA_TTABLE);
    return t;
}

void FreeTable(lua_State* L, Table* t)
{
    MemFree(L, t->node, TableSize(t) * sizeof(Node));
    MemFree(L, t, sizeof(Table));
}

const TValue* TableGetOther(Table* t, const TValue* key)
{
    Node* const node = t->node;
    Node* n = MainPosition(t, key);
    for (;;) {
        if (n->key.tt == key->tt && n->key.v.gc == key->v.gc) return &n->val;
        if (n->key.aux == 0) return &kNilObject;
        n = node + n->key.aux - 1;
    }
}

TValue* TableSet(lua_State* L, Table* t, const TValue* key)
{
    const TValue* slot = TableGet(t, key);
    if (slot != &kNilObject) return const_cast<TValue*>(slot);
    if (key->tt == T_NIL) Error(L, "table index is nil");
    return NewKey(L, t, key);
}

TValue* TableInsert(lua_State* L, Table* t, const TValue* key)
{
    if (key->tt == T_NIL) Error(L, "table index is nil");
    return NewKey(L, t, key);
}

TValue* TableSetNum(lua_State* L, Table* t, Number key)
{
    const TValue* slot = TableGetNum(t, key);
    if (slot != &kNilObject) return const_cast<TValue*>(slot);
    TValue k;
    SetNumber(&k, key);
    return NewKey(L, t, &k);
}

TValue* TableSetStr(lua_State* L, Table* t, TString* key)
{
    const TValue* slot = TableGetStr(t, key);
    if (slot != &kNilObject) return const_cast<TValue*>(slot);
    TValue k;
    SetString(&k, key);
    return NewKey(L, t, &k);
}

int TableNextFromIndex(Table* t, int index)
{
    const int size = static_cast<int>(TableSize(t));
    for (int i = index; i < size; i++) {
        if (t->node[i].val.tt != T_NIL) return i;
    }
    return -1;
}

int TableNext(lua_State* L, Table* t, const TValue* key)
{
    int start = 0;
    if (key->tt != T_NIL) {
        const TValue* v = TableGet(t, key);
        if (v == &kNilObject) Error(L, "invalid key for `next'");
        const Node* n = reinterpret_cast<const Node*>(reinterpret_cast<const char*>(v) - offsetof(Node, val));
        start = static_cast<int>(n - t->node) + 1;
    }
    return TableNextFromIndex(t, start);
}

Number TableGetN(Table* t, lua_State* L)
{
    const TValue* n = TableGetStr(t, L->str_n);
    if (n->tt == LUA_TNUMBER) return std::trunc(n->v.n);
    Number max = 0;
    const uint32_t size = TableSize(t);
    for (uint32_t i = 0; i < size; i++) {
        const Node* node = &t->node[i];
        if (node->key.tt == LUA_TNUMBER && node->val.tt != T_NIL && node->key.v.n > max) max = node->key.v.n;
    }
    return std::trunc(max);
}

}  // namespace lua4
