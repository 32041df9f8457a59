// Tables: one array of nodes, a power of two in size, with chained scatter hashing and a
// "free" pointer that moves downward. The layout rules decide the walk order that scripts,
// saved games and sync checks observe, so they are followed to the letter:
// - a key's main position is hash & (size - 1);
// - a new key takes its main position when that node has no key; otherwise it goes to the
//   free node, unless the occupant of its main position is itself out of place, in which case
//   the occupant moves to the free node and the new key takes the main position;
// - when the free pointer cannot find a keyless node, the table is rebuilt (rehash) and the
//   key inserted again;
// - assigning nil leaves the key in its node (a dead entry) until the next rehash.
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

const TValue kNilObject = {{0}, LUA_TNIL};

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
        case LUA_TUSERDATA: return key->v.u->serial;
        case LUA_TDEADKEY: return key->v.hash;
        default: return 0;
    }
}

Node* MainPosition(const Table* t, const TValue* key) { return &t->node[KeyHash(key) & t->sizemask]; }

void SetNodeVector(lua_State* L, Table* t, uint32_t size)
{
    if (size > kMaxSize) Error(L, "table overflow");
    Node* nodes = NewVector<Node>(L, size);
    for (uint32_t i = 0; i < size; i++) {
        SetNil(&nodes[i].key);
        SetNil(&nodes[i].val);
        nodes[i].next = nullptr;
    }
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
    Node* mp = MainPosition(t, key);
    if (mp->key.tt != LUA_TNIL) {
        Node* othern = MainPosition(t, &mp->key);
        Node* n = t->firstfree;
        if (othern != mp) {
            // The occupant is out of place: it moves to the free node.
            while (othern->next != mp) othern = othern->next;
            othern->next = n;
            *n = *mp;
            mp->next = nullptr;
            SetNil(&mp->val);
        } else {
            // The occupant belongs there: the new key goes to the free node.
            n->next = mp->next;
            mp->next = n;
            mp = n;
        }
    }
    mp->key = *key;
    for (;;) {
        if (t->firstfree->key.tt == LUA_TNIL) return &mp->val;
        if (t->firstfree == t->node) break;
        t->firstfree--;
    }
    // Full. The new key still has a nil value, so the rebuild drops it; insert it again.
    Rehash(L, t);
    return TableSet(L, t, key);
}

void Rehash(lua_State* L, Table* t)
{
    const uint32_t oldsize = TableSize(t);
    Node* const old = t->node;
    uint32_t used = 0;
    for (uint32_t i = 0; i < oldsize; i++) {
        if (old[i].val.tt != LUA_TNIL) used++;
    }
    uint32_t newsize = oldsize;
    if (used >= oldsize - oldsize / 4) newsize = oldsize * 2;
    else if (used <= oldsize / 4 && oldsize > kMinSize) newsize = oldsize / 2;
    SetNodeVector(L, t, newsize);  // leaves the table untouched when it raises an error
    for (uint32_t i = 0; i < oldsize; i++) {
        if (old[i].val.tt != LUA_TNIL) *TableSet(L, t, &old[i].key) = old[i].val;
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

const TValue* TableGetNum(Table* t, Number key)
{
    Node* n = &t->node[HashNumber(key) & t->sizemask];
    do {
        if (n->key.tt == LUA_TNUMBER && n->key.v.n == key) return &n->val;
        n = n->next;
    } while (n);
    return &kNilObject;
}

const TValue* TableGetStr(Table* t, TString* key)
{
    Node* n = &t->node[key->hash & t->sizemask];
    do {
        if (n->key.tt == LUA_TSTRING && n->key.v.s == key) return &n->val;
        n = n->next;
    } while (n);
    return &kNilObject;
}

const TValue* TableGet(Table* t, const TValue* key)
{
    switch (key->tt) {
        case LUA_TNUMBER: return TableGetNum(t, key->v.n);
        case LUA_TSTRING: return TableGetStr(t, key->v.s);
        case LUA_TNIL: return &kNilObject;
        default: {
            Node* n = MainPosition(t, key);
            do {
                if (n->key.tt == key->tt && n->key.v.gc == key->v.gc) return &n->val;
                n = n->next;
            } while (n);
            return &kNilObject;
        }
    }
}

TValue* TableSet(lua_State* L, Table* t, const TValue* key)
{
    const TValue* slot = TableGet(t, key);
    if (slot != &kNilObject) return const_cast<TValue*>(slot);
    if (key->tt == LUA_TNIL) Error(L, "table index is nil");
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
        if (t->node[i].val.tt != LUA_TNIL) return i;
    }
    return -1;
}

int TableNext(lua_State* L, Table* t, const TValue* key)
{
    int start = 0;
    if (key->tt != LUA_TNIL) {
        const TValue* v = TableGet(t, key);
        if (v == &kNilObject) Error(L, "invalid key for `next'");
        const Node* n = reinterpret_cast<const Node*>(reinterpret_cast<const char*>(v) - offsetof(Node, val));
        start = static_cast<int>(n - t->node) + 1;
    }
    return TableNextFromIndex(t, start);
}

int TableGetN(Table* t, lua_State* L)
{
    const TValue* n = TableGetStr(t, L->str_n);
    if (n->tt == LUA_TNUMBER) return ToInt32(n->v.n);
    Number max = 0;
    const uint32_t size = TableSize(t);
    for (uint32_t i = 0; i < size; i++) {
        const Node* node = &t->node[i];
        if (node->key.tt == LUA_TNUMBER && node->val.tt != LUA_TNIL && node->key.v.n > max) max = node->key.v.n;
    }
    return ToInt32(max);
}

}  // namespace lua4
