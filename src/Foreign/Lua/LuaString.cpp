// Interned strings and userdata.
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

// Short strings hash every byte; long ones a consecutive prefix of about 32 bytes. The
// arithmetic is 32-bit, so the walk order of string keys matches the original program's.
uint32_t HashString(const char* s, size_t len)
{
    uint32_t l = static_cast<uint32_t>(len);
    uint32_t h = l;
    const uint32_t step = (l >> 5) | 1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    for (; l >= step; l -= step) h = h ^ ((h << 5) + (h >> 2) + *p++);
    return h;
}

void ResizeStrings(lua_State* L, uint32_t newsize)
{
    TString** newhash = NewVector<TString*>(L, newsize);
    for (uint32_t i = 0; i < newsize; i++) newhash[i] = nullptr;
    for (uint32_t i = 0; i < L->strsize; i++) {
        TString* s = L->strt[i];
        while (s) {
            TString* next = s->hnext;
            uint32_t h = s->hash & (newsize - 1);
            s->hnext = newhash[h];
            newhash[h] = s;
            s = next;
        }
    }
    MemFree(L, L->strt, L->strsize * sizeof(TString*));
    L->strt = newhash;
    L->strsize = newsize;
}

void InitStrings(lua_State* L)
{
    L->strt = nullptr;
    L->strsize = 0;
    L->strnuse = 0;
    ResizeStrings(L, 64);
    L->udt = NewVector<Udata*>(L, 32);
    for (int i = 0; i < 32; i++) L->udt[i] = nullptr;
    L->udsize = 32;
    L->udnuse = 0;
}

TString* NewLString(lua_State* L, const char* str, size_t l)
{
    const uint32_t h = HashString(str, l);
    for (TString* s = L->strt[h & (L->strsize - 1)]; s; s = s->hnext) {
        if (s->len == l && s->hash == h && std::memcmp(str, s->data, l) == 0) return s;
    }
    if (l >= 0x7FFFFFF0u) Error(L, "string size overflow");
    if (L->strnuse >= L->strsize && L->strsize < 0x40000000u) ResizeStrings(L, L->strsize * 2);
    TString* s = static_cast<TString*>(MemRealloc(L, nullptr, 0, kStringDataOffset + l + 1));
    s->next = nullptr;
    s->kind = LUA_TSTRING;
    s->marked = 0;
    s->hash = h;
    s->len = static_cast<uint32_t>(l);
    s->reserved = 0;
    s->fixed = 0;
    std::memcpy(s->data, str, l);
    s->data[l] = '\0';
    TString** list = &L->strt[h & (L->strsize - 1)];
    s->hnext = *list;
    *list = s;
    L->strnuse++;
    return s;
}

TString* NewString(lua_State* L, const char* s) { return NewLString(L, s, std::strlen(s)); }

TString* NewFixedString(lua_State* L, const char* s)
{
    TString* ts = NewString(L, s);
    ts->fixed = 1;
    return ts;
}

void FreeString(lua_State* L, TString* s) { MemFree(L, s, kStringDataOffset + s->len + 1); }

namespace {

uint32_t HashPointer(const void* p)
{
    const uintptr_t v = reinterpret_cast<uintptr_t>(p);
    return static_cast<uint32_t>(v ^ (v >> 4) ^ (v >> 32));
}

void ResizeUdata(lua_State* L, uint32_t newsize)
{
    Udata** newhash = NewVector<Udata*>(L, newsize);
    for (uint32_t i = 0; i < newsize; i++) newhash[i] = nullptr;
    // Keep each chain's order, so that LUA_ANYTAG finds the same userdata as before.
    for (uint32_t i = 0; i < L->udsize; i++) {
        Udata* u = L->udt[i];
        while (u) {
            Udata* next = u->hnext;
            Udata** tail = &newhash[HashPointer(u->value) & (newsize - 1)];
            while (*tail) tail = &(*tail)->hnext;
            u->hnext = nullptr;
            *tail = u;
            u = next;
        }
    }
    MemFree(L, L->udt, L->udsize * sizeof(Udata*));
    L->udt = newhash;
    L->udsize = newsize;
}

}  // namespace

Udata* NewUdataInterned(lua_State* L, void* value, int tag)
{
    Udata** list = &L->udt[HashPointer(value) & (L->udsize - 1)];
    for (Udata* u = *list; u; u = u->hnext) {
        if (u->value == value && (tag == LUA_ANYTAG || u->tag == tag)) return u;
    }
    if (L->udnuse >= L->udsize) {
        ResizeUdata(L, L->udsize * 2);
        list = &L->udt[HashPointer(value) & (L->udsize - 1)];
    }
    Udata* u = static_cast<Udata*>(MemRealloc(L, nullptr, 0, sizeof(Udata)));
    u->next = nullptr;
    u->kind = T_USERDATA;
    u->marked = 0;
    u->value = value;
    u->tag = tag == LUA_ANYTAG ? 0 : tag;
    u->serial = NextSerial(L);
    u->size = 0;
    u->finalized = false;
    // Append, so that the oldest userdata of a pointer is the one LUA_ANYTAG finds.
    u->hnext = nullptr;
    while (*list) list = &(*list)->hnext;
    *list = u;
    L->udnuse++;
    return u;
}

Udata* NewUdataBox(lua_State* L, size_t size)
{
    const size_t header = UdataHeaderSize();
    if (size > (size_t(1) << 40)) Error(L, "userdata too large");
    Udata* u = static_cast<Udata*>(MemRealloc(L, nullptr, 0, header + (size ? size : 1)));
    u->hnext = nullptr;
    u->value = reinterpret_cast<char*>(u) + header;
    u->tag = 0;
    u->serial = NextSerial(L);
    u->size = size ? size : 1;
    u->finalized = false;
    LinkObject(L, u, T_USERDATA);
    return u;
}

void FreeUdata(lua_State* L, Udata* u)
{
    if (u->size) MemFree(L, u, UdataHeaderSize() + u->size);
    else MemFree(L, u, sizeof(Udata));
}

}  // namespace lua4
