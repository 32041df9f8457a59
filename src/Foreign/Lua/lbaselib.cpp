// The base library.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "src/Foreign/Lua/LuaLibInternal.h"
#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Foreign/Lua/lualib.h"

namespace lua4 {

// Objects print with their creation serial, never their address, so the text is the same on
// every run and every machine.
void PushToString(lua_State* L, int index)
{
    char buff[64];
    TValue* o = L->ci->base + (index > 0 ? index - 1 : (L->top - L->ci->base) + index);
    switch (lua_type(L, index)) {
        case LUA_TNUMBER:
        case LUA_TSTRING:
            lua_pushvalue(L, index);
            lua_tostring(L, -1);
            return;
        case LUA_TTABLE: std::snprintf(buff, sizeof(buff), "table: 0x%08x", o->v.h->serial); break;
        case LUA_TFUNCTION: std::snprintf(buff, sizeof(buff), "function: 0x%08x", o->v.cl->serial); break;
        case LUA_TUSERDATA:
            std::snprintf(buff, sizeof(buff), "userdata(%d): 0x%08x", o->v.u->tag, o->v.u->serial);
            break;
        case LUA_TNIL: std::snprintf(buff, sizeof(buff), "nil"); break;
        default: std::snprintf(buff, sizeof(buff), "no value"); break;
    }
    lua_pushstring(L, buff);
}

}  // namespace lua4

namespace {

using lua4::Alert;

int BaseAlert(lua_State* L)
{
    Alert(luaL_check_string(L, 1));
    return 0;
}

// The default error handler: the message and where it happened, to `_ALERT`.
int BaseErrorMessage(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TSTRING);
    lua_getglobal(L, LUA_ALERT);
    if (!lua_isfunction(L, -1)) return 0;
    lua_pushstring(L, "error: ");
    lua_pushvalue(L, 1);
    lua_Debug ar;
    int pieces = 3;
    if (lua_getstack(L, 1, &ar)) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline > 0) {
            char buff[120];
            std::snprintf(buff, sizeof(buff), "\n  <%.70s: line %d>", ar.short_src, ar.currentline);
            lua_pushstring(L, buff);
            pieces++;
        }
    }
    lua_pushstring(L, "\n");
    lua_concat(L, pieces);
    lua_rawcall(L, 1, 0);
    return 0;
}

// Each argument's `tostring` text goes to the output callback, a tab between two of them.
int BasePrint(lua_State* L)
{
    const int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; i++) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_rawcall(L, 1, 1);
        const char* s = lua_tostring(L, -1);
        if (!s) lua_error(L, "`tostring' must return a string to `print'");
        if (i > 1) lua_print("\t");
        lua_print(s);  // a C string: the text ends at an embedded zero
        lua_pop(L, 1);
    }
    return 0;
}

bool IsBaseBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int BaseToNumber(lua_State* L)
{
    const int base = luaL_opt_int(L, 2, 10);
    if (base == 10) {
        luaL_checkany(L, 1);
        if (lua_isnumber(L, 1)) {
            lua_pushnumber(L, lua_tonumber(L, 1));
            return 1;
        }
    } else {
        const char* s = luaL_check_string(L, 1);
        luaL_arg_check(L, 2 <= base && base <= 36, 2, "base out of range");
        // An unsigned integer in that base, with the 32-bit unsigned range of the original.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
        while (IsBaseBlank(*p)) p++;
        bool negative = false;
        if (*p == '-' || *p == '+') negative = *p++ == '-';
        if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            const unsigned char c = p[2];
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) p += 2;
        }
        uint64_t n = 0;
        bool overflow = false;
        const unsigned char* digits = p;
        for (;; p++) {
            int d;
            if (*p >= '0' && *p <= '9') d = *p - '0';
            else if (*p >= 'a' && *p <= 'z') d = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'Z') d = *p - 'A' + 10;
            else break;
            if (d >= base) break;
            n = n * base + d;
            if (n > 0xFFFFFFFFull) overflow = true;
        }
        if (p != digits) {
            while (IsBaseBlank(*p)) p++;
            if (*p == '\0') {
                uint32_t value = overflow ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
                if (negative && !overflow) value = static_cast<uint32_t>(0u - value);
                lua_pushnumber(L, value);
                return 1;
            }
        }
    }
    lua_pushnil(L);
    return 1;
}

int BaseToString(lua_State* L)
{
    luaL_checkany(L, 1);
    lua4::PushToString(L, 1);
    return 1;
}

int BaseType(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
    return 1;
}

int BaseTag(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushnumber(L, lua_tag(L, 1));
    return 1;
}

int BaseSetTag(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushvalue(L, 1);
    lua_settag(L, luaL_check_int(L, 2));
    return 1;
}

int BaseNewTag(lua_State* L)
{
    lua_pushnumber(L, lua_newtag(L));
    return 1;
}

int BaseCopyTagMethods(lua_State* L)
{
    lua_pushnumber(L, lua_copytagmethods(L, luaL_check_int(L, 1), luaL_check_int(L, 2)));
    return 1;
}

int BaseSetTagMethod(lua_State* L)
{
    const int tag = luaL_check_int(L, 1);
    const char* event = luaL_check_string(L, 2);
    luaL_arg_check(L, lua_isfunction(L, 3) || lua_isnil(L, 3), 3, "function or nil expected");
    if (std::strcmp(event, "gc") == 0) lua_error(L, "deprecated use: cannot set the `gc' tag method from Lua");
    lua_gettagmethod(L, tag, event);
    lua_pushvalue(L, 3);
    lua_settagmethod(L, tag, event);
    return 1;
}

int BaseGetTagMethod(lua_State* L)
{
    const int tag = luaL_check_int(L, 1);
    const char* event = luaL_check_string(L, 2);
    if (std::strcmp(event, "gc") == 0) lua_error(L, "deprecated use: cannot get the `gc' tag method from Lua");
    lua_gettagmethod(L, tag, event);
    return 1;
}

int BaseGetGlobal(lua_State* L)
{
    lua_getglobal(L, luaL_check_string(L, 1));
    return 1;
}

int BaseSetGlobal(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_setglobal(L, luaL_check_string(L, 1));
    return 0;
}

int BaseRawGet(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_rawget(L, 1);
    return 1;
}

int BaseRawSet(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    luaL_checkany(L, 3);
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 1;  // the table
}

int BaseGlobals(lua_State* L)
{
    lua_getglobals(L);
    if (!lua_isnull(L, 1)) {
        luaL_checktype(L, 1, LUA_TTABLE);
        lua_pushvalue(L, 1);
        lua_setglobals(L);
    }
    return 1;
}

int BaseNext(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 2);
    if (lua_next(L, 1)) return 2;
    lua_pushnil(L);
    return 1;
}

int BaseAssert(lua_State* L)
{
    luaL_checkany(L, 1);
    if (lua_isnil(L, 1)) luaL_verror(L, "assertion failed!  %.90s", luaL_opt_string(L, 2, ""));
    return 0;
}

int BaseError(lua_State* L)
{
    lua_error(L, luaL_opt_string(L, 1, nullptr));
    return 0;
}

int BaseCollectGarbage(lua_State* L)
{
    lua_setgcthreshold(L, luaL_opt_int(L, 1, 0));
    return 0;
}

// The results of a chunk run by dostring or dofile: its values (a non-nil value when it returns
// none), or nil and the kind of error.
int PassResults(lua_State* L, int status, int oldtop)
{
    static const char* const kErrorNames[] = {"ok", "run-time error", "file error", "syntax error", "memory error",
                                              "error in error handling"};
    if (status == 0) {
        const int n = lua_gettop(L) - oldtop;
        if (n > 0) return n;
        lua_pushuserdata(L, nullptr);
        return 1;
    }
    lua_pushnil(L);
    lua_pushstring(L, status >= 1 && status <= 5 ? kErrorNames[status] : "unknown error");
    return 2;
}

int BaseDoString(lua_State* L)
{
    const int oldtop = lua_gettop(L);
    size_t len;
    const char* s = luaL_check_lstr(L, 1, &len);
    const char* chunkname = luaL_opt_string(L, 2, s);
    return PassResults(L, lua_dobuffer(L, s, len, chunkname), oldtop);
}

int BaseDoFile(lua_State* L)
{
    const int oldtop = lua_gettop(L);
    const char* name = luaL_opt_string(L, 1, nullptr);
    if (!name) return PassResults(L, lua_dofile(L, nullptr), oldtop);
    char path[700];
    const char* error = nullptr;
    // Scripts reach files only inside the io library's folder.
    if (!lua4::ConfinedPath(name, path, sizeof(path), &error)) return PassResults(L, LUA_ERRFILE, oldtop);
    return PassResults(L, lua_dofile(L, path), oldtop);
}

int BaseCall(lua_State* L)
{
    const char* options = luaL_opt_string(L, 3, "");
    luaL_checktype(L, 2, LUA_TTABLE);
    // A size of 0 or less (or NaN) passes no argument; one beyond the stack is an overflow.
    const double size = lua4::GetN(L, 2);
    const int n = !(size > 0) ? 0 : size >= 0x7FFFFFF0 ? 0x7FFFFFF0 : static_cast<int>(size);
    // Room for the old handler, the function and the arguments, checked before the handler
    // changes so that the error leaves every global as it was.
    luaL_checkstack(L, n + 2, "too many arguments");
    int oldhandler = 0;
    if (!lua_isnull(L, 4)) {
        lua_getglobal(L, LUA_ERRORMESSAGE);
        oldhandler = lua_gettop(L);
        lua_pushvalue(L, 4);
        lua_setglobal(L, LUA_ERRORMESSAGE);
    }
    const int oldtop = lua_gettop(L);
    lua_pushvalue(L, 1);
    for (int i = 1; i <= n; i++) lua_rawgeti(L, 2, i);
    const int status = lua_call(L, n, LUA_MULTRET);
    if (oldhandler != 0) {
        lua_pushvalue(L, oldhandler);
        lua_setglobal(L, LUA_ERRORMESSAGE);
    }
    if (status != 0) {
        if (std::strchr(options, 'x')) {
            lua_pushnil(L);
            return 1;
        }
        if (status == LUA_ERRMEM) lua4::Throw(L, LUA_ERRMEM);
        lua_error(L, nullptr);  // pass the error on; its message was already handled
    }
    return lua_gettop(L) - oldtop;
}

// ----- tables -----

int BaseGetN(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushnumber(L, lua4::GetN(L, 1));
    return 1;
}

// Element i of the table argument 1, for any i of 64 bits (positions next to the 32-bit limits
// reach beyond it).
void PushElement(lua_State* L, int64_t i)
{
    if (i >= INT32_MIN && i <= INT32_MAX) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        return;
    }
    lua_pushnumber(L, static_cast<double>(i));
    lua_rawget(L, 1);
}

// Stores the value on the top into element i of the table argument 1 and pops it.
void StoreElement(lua_State* L, int64_t i)
{
    if (i >= INT32_MIN && i <= INT32_MAX) {
        lua_rawseti(L, 1, static_cast<int>(i));
        return;
    }
    lua_pushnumber(L, static_cast<double>(i));
    lua_insert(L, -2);
    lua_rawset(L, 1);
}

int BaseForeachI(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    const int64_t n = lua4::CheckedGetN(L, 1);
    for (int64_t i = 1; i <= n; i++) {
        lua_pushvalue(L, 2);
        lua_pushnumber(L, static_cast<double>(i));
        PushElement(L, i);
        lua_rawcall(L, 2, 1);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 1);
    }
    return 0;
}

int BaseForeach(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushnil(L);
    for (;;) {
        if (lua_next(L, 1) == 0) return 0;
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -3);  // key
        lua_pushvalue(L, -3);  // value
        lua_rawcall(L, 2, 1);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 2);  // result and value; the key stays for the next step
    }
}

// Inserts its last argument at `pos` (default n + 1); n + 1 is stored in the field `n` first,
// then the elements move up from the top down, then the value goes in.
int BaseTInsert(lua_State* L)
{
    const int v = lua_gettop(L);
    luaL_checktype(L, 1, LUA_TTABLE);
    int64_t n = lua4::CheckedGetN(L, 1);
    const int64_t pos = v == 2 ? n + 1 : lua4::CheckInt32(L, 2);
    lua_pushstring(L, "n");
    lua_pushnumber(L, static_cast<double>(n + 1));
    lua_rawset(L, 1);
    for (; n >= pos; n--) {
        PushElement(L, n);
        StoreElement(L, n + 1);
    }
    lua_pushvalue(L, v);
    StoreElement(L, pos);
    return 0;
}

int BaseTRemove(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int64_t n = lua4::CheckedGetN(L, 1);
    int64_t pos = lua4::OptInt32(L, 2, static_cast<int>(n));
    if (n <= 0) return 0;
    PushElement(L, pos);  // the result
    for (; pos < n; pos++) {
        PushElement(L, pos + 1);
        StoreElement(L, pos);
    }
    lua_pushnil(L);
    StoreElement(L, n);
    lua_pushstring(L, "n");
    lua_pushnumber(L, static_cast<double>(n - 1));
    lua_rawset(L, 1);
    return 1;
}

// ----- sort -----
// The table is argument 1 and the order function, if any, argument 2.

bool SortLess(lua_State* L, int a, int b)
{
    if (lua_isnil(L, 2)) return lua_lessthan(L, a, b) != 0;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, a - 1);
    lua_pushvalue(L, b - 2);
    lua_rawcall(L, 2, 1);
    const bool result = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return result;
}

// Stores the value on the top into a[i] and the one below it into a[j].
void Set2(lua_State* L, int64_t i, int64_t j)
{
    StoreElement(L, i);
    StoreElement(L, j);
}

// Indices are of 64 bits: the scans may step one beyond a bound of 2^31 - 1.
void AuxSort(lua_State* L, int64_t l, int64_t u)
{
    while (l < u) {
        // a[l], a[middle], a[u] in order.
        PushElement(L, l);
        PushElement(L, u);
        if (SortLess(L, -1, -2)) Set2(L, l, u);  // a[u] < a[l]: swap
        else lua_pop(L, 2);
        if (u - l == 1) break;
        int64_t i = (l + u) / 2;
        PushElement(L, i);
        PushElement(L, l);
        if (SortLess(L, -2, -1)) {  // a[i] < a[l]
            Set2(L, i, l);
        } else {
            lua_pop(L, 1);
            PushElement(L, u);
            if (SortLess(L, -1, -2)) Set2(L, i, u);  // a[u] < a[i]
            else lua_pop(L, 2);
        }
        if (u - l == 2) break;
        // The pivot P = a[i] goes to a[u-1].
        PushElement(L, i);
        lua_pushvalue(L, -1);
        PushElement(L, u - 1);
        Set2(L, i, u - 1);
        // P stays on the stack.
        i = l;
        int64_t j = u - 1;
        for (;;) {
            for (;;) {  // up while a[i] < P
                PushElement(L, ++i);
                if (!SortLess(L, -1, -2)) break;
                if (i > u) lua_error(L, "invalid order function for sorting");
                lua_pop(L, 1);
            }
            for (;;) {  // down while P < a[j]
                PushElement(L, --j);
                if (!SortLess(L, -3, -1)) break;
                if (j < l) lua_error(L, "invalid order function for sorting");
                lua_pop(L, 1);
            }
            if (j < i) {
                lua_pop(L, 3);  // P, a[i], a[j]
                break;
            }
            Set2(L, i, j);
        }
        PushElement(L, u - 1);
        PushElement(L, i);
        Set2(L, u - 1, i);
        // Recurse into the smaller part and loop on the larger one.
        if (i - l < u - i) {
            AuxSort(L, l, i - 1);
            l = i + 1;
        } else {
            AuxSort(L, i + 1, u);
            u = i - 1;
        }
    }
}

int BaseSort(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int n = lua4::CheckedGetN(L, 1);
    if (n > 1) {
        luaL_checkstack(L, 40, "");
        if (!lua_isnull(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
        lua_settop(L, 2);
        AuxSort(L, 1, n);
    }
    return 0;
}

const luaL_reg kBaseFunctions[] = {
    {LUA_ALERT, BaseAlert},
    {LUA_ERRORMESSAGE, BaseErrorMessage},
    {"assert", BaseAssert},
    {"call", BaseCall},
    {"collectgarbage", BaseCollectGarbage},
    {"copytagmethods", BaseCopyTagMethods},
    {"dofile", BaseDoFile},
    {"dostring", BaseDoString},
    {"error", BaseError},
    {"foreach", BaseForeach},
    {"foreachi", BaseForeachI},
    {"getglobal", BaseGetGlobal},
    {"getn", BaseGetN},
    {"gettagmethod", BaseGetTagMethod},
    {"globals", BaseGlobals},
    {"newtag", BaseNewTag},
    {"next", BaseNext},
    {"print", BasePrint},
    {"rawget", BaseRawGet},
    {"rawgettable", BaseRawGet},
    {"rawset", BaseRawSet},
    {"rawsettable", BaseRawSet},
    {"setglobal", BaseSetGlobal},
    {"settag", BaseSetTag},
    {"settagmethod", BaseSetTagMethod},
    {"sort", BaseSort},
    {"tag", BaseTag},
    {"tinsert", BaseTInsert},
    {"tonumber", BaseToNumber},
    {"tostring", BaseToString},
    {"tremove", BaseTRemove},
    {"type", BaseType},
};

const luaL_reg kMinimalBaseFunctions[] = {
    {LUA_ALERT, BaseAlert},
    {"print", BasePrint},
    {"tonumber", BaseToNumber},
    {"tostring", BaseToString},
};

}  // namespace

extern "C" {

void lua_baselibopen(lua_State* L)
{
    lua_pushstring(L, LUA_VERSION);
    lua_setglobal(L, "_VERSION");
    luaL_openl(L, kBaseFunctions);
}

void lua_minbaselibopen(lua_State* L)
{
    lua_pushstring(L, LUA_VERSION);
    lua_setglobal(L, "_VERSION");
    luaL_openl(L, kMinimalBaseFunctions);
}

}  // extern "C"
