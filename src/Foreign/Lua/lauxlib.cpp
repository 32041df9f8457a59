// The auxiliary library: argument checks, errors and string buffers for C functions.
#include "src/Foreign/Lua/lauxlib.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "src/Foreign/Lua/LuaLibInternal.h"
#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/luadebug.h"

namespace lua4 {

void OutOfRange(lua_State* L, int narg)
{
    luaL_argerror(L, narg, "out of range");
    __builtin_unreachable();  // an error does not return
}

int CheckedGetN(lua_State* L, int narg)
{
    const double n = GetN(L, narg);
    // The range check comes before the cast because converting a double outside the int range is
    // undefined; luaL_argerror leaves the function, so the cast sees only values that fit.
    if (!FitsInt32(n)) luaL_argerror(L, narg, "table size out of range");
    return static_cast<int>(n);
}

}  // namespace lua4

extern "C" {

// The list ends at a null pointer. With duplicates the first index is returned, and -1 means no
// match.
int luaL_findstring(const char* name, const char* const list[])
{
    for (int i = 0; list[i]; i++) {
        if (std::strcmp(list[i], name) == 0) return i;
    }
    return -1;
}

void luaL_argerror(lua_State* L, int narg, const char* extramsg)
{
    lua_Debug ar;
    const char* fname = "?";
    // lua_getinfo needs the activation record that lua_getstack fills in, so the order matters. If
    // either fails, or the function has no known name, the message keeps "?".
    if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar) && ar.name) fname = ar.name;
    luaL_verror(L, "bad argument #%d to `%.50s' (%.100s)", narg, fname, extramsg);
}

static void TypeError(lua_State* L, int narg, const char* expected)
{
    char buff[80];
    // At most 25 + 15 + 25 = 65 characters, which fits both buff and the %.100s in luaL_argerror.
    std::snprintf(buff, sizeof(buff), "%.25s expected, got %.25s", expected, lua_typename(L, lua_type(L, narg)));
    luaL_argerror(L, narg, buff);
}

void luaL_checkstack(lua_State* L, int space, const char* msg)
{
    if (space > lua_stackspace(L)) luaL_verror(L, "stack overflow (%.30s)", msg);
}

void luaL_checktype(lua_State* L, int narg, int t)
{
    if (lua_type(L, narg) != t) TypeError(L, narg, lua_typename(L, t));
}

void luaL_checkany(lua_State* L, int narg)
{
    // An explicit nil passes; only an absent argument is an error.
    if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

const char* luaL_check_lstr(lua_State* L, int narg, size_t* len)
{
    const char* s = lua_tostring(L, narg);
    if (!s) TypeError(L, narg, lua_typename(L, LUA_TSTRING));
    if (len) *len = lua_strlen(L, narg);
    return s;
}

const char* luaL_opt_lstr(lua_State* L, int narg, const char* def, size_t* len)
{
    if (lua_isnull(L, narg)) {
        if (len) *len = def ? std::strlen(def) : 0;
        return def;
    }
    return luaL_check_lstr(L, narg, len);
}

double luaL_check_number(lua_State* L, int narg)
{
    // Tested first because lua_tonumber gives 0 for a non-number, which would look like a real 0.
    if (!lua_isnumber(L, narg)) TypeError(L, narg, lua_typename(L, LUA_TNUMBER));
    return lua_tonumber(L, narg);
}

double luaL_opt_number(lua_State* L, int narg, double def)
{
    if (lua_isnull(L, narg)) return def;
    return luaL_check_number(L, narg);
}

void luaL_openlib(lua_State* L, const struct luaL_reg* l, int n)
{
    for (int i = 0; i < n; i++) lua_register(L, l[i].name, l[i].func);
}

void luaL_verror(lua_State* L, const char* fmt, ...)
{
    char buff[500];
    va_list args;
    va_start(args, fmt);
    // Text beyond 499 characters is cut. va_end has to run before lua_error, which does not
    // return.
    std::vsnprintf(buff, sizeof(buff), fmt, args);
    va_end(args);
    lua_error(L, buff);
}

void luaL_chunkid(char* out, const char* source, int len) { lua4::ChunkId(out, source, len); }

void luaL_filesource(char* out, const char* filename, int len)
{
    char buff[512];
    std::snprintf(buff, sizeof(buff), "@%s", filename ? filename : "(stdin)");
    lua4::ChunkId(out, buff, len);
}

// ----- string buffers -----
// Full pieces wait on the stack; a piece is joined with the one below it while it is the
// larger of the two (or when too many wait), which keeps both the stack and the copying small.

namespace {

constexpr int kMaxPieces = 20;

// Moves the buffered bytes to the stack as one piece and counts it in level. An empty buffer
// pushes nothing and returns false.
bool FlushBuffer(luaL_Buffer* B)
{
    const size_t l = static_cast<size_t>(B->p - B->buffer);
    if (l == 0) return false;
    lua_pushlstring(B->L, B->buffer, l);
    B->p = B->buffer;
    B->level++;
    return true;
}

void MergePieces(luaL_Buffer* B)
{
    if (B->level <= 1) return;
    lua_State* L = B->L;
    int count = 1;
    size_t toplen = lua_strlen(L, -1);
    // Lengths 100, 30, 40 from bottom to top: 40 > 30 joins them to 70, then 70 <= 100 stops,
    // leaving 100, 70. Joining goes on regardless of length while 20 or more pieces would remain.
    do {
        const size_t l = lua_strlen(L, -(count + 1));
        if (B->level - count + 1 < kMaxPieces && toplen <= l) break;
        toplen += l;
        count++;
    } while (count < B->level);
    if (count >= 2) {
        lua_concat(L, count);
        B->level = B->level - count + 1;
    }
}

}  // namespace

// From here until luaL_pushresult the top level stack slots belong to the buffer, so a caller must
// remove anything else it pushes before the next buffer call.
void luaL_buffinit(lua_State* L, luaL_Buffer* B)
{
    B->L = L;
    B->p = B->buffer;
    B->level = 0;
}

char* luaL_prepbuffer(luaL_Buffer* B)
{
    if (FlushBuffer(B)) MergePieces(B);
    return B->buffer;
}

void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l)
{
    while (l > 0) {
        size_t room = static_cast<size_t>(B->buffer + LUAL_BUFFERSIZE - B->p);
        if (room == 0) {
            luaL_prepbuffer(B);
            room = LUAL_BUFFERSIZE;
        }
        const size_t n = l < room ? l : room;
        std::memcpy(B->p, s, n);
        B->p += n;
        s += n;
        l -= n;
    }
}

void luaL_addstring(luaL_Buffer* B, const char* s) { luaL_addlstring(B, s, std::strlen(s)); }

void luaL_pushresult(luaL_Buffer* B)
{
    FlushBuffer(B);
    if (B->level == 0) lua_pushlstring(B->L, "", 0);
    else if (B->level > 1) lua_concat(B->L, B->level);
    // One string is left on top in each case: the empty string, the single piece, or all pieces
    // joined.
    B->level = 1;
}

void luaL_addvalue(luaL_Buffer* B)
{
    lua_State* L = B->L;
    size_t vl = lua_strlen(L, -1);
    if (vl <= static_cast<size_t>(B->buffer + LUAL_BUFFERSIZE - B->p)) {
        std::memcpy(B->p, lua_tostring(L, -1), vl);
        B->p += vl;
        // Popped only after the copy, since the stack slot keeps the string's bytes alive.
        lua_pop(L, 1);
    } else {
        if (FlushBuffer(B)) lua_insert(L, -2);  // the value goes above the flushed piece
        // FlushBuffer counted its own piece; this counts the value itself, which stays on the
        // stack as a piece without passing through the buffer.
        B->level++;
        MergePieces(B);
    }
}

}  // extern "C"
