// tolua's open and close on real Lua 4.0 states: what a state holds after each sequence of calls
// (the binding in the registry and as the global `tolua`, a script's own `tolua` left alone), the
// calls' results, and the stack as the calls found it.
#include <gtest/gtest.h>

#include <vector>

#include "src/Foreign/Lua/lua.h"
#include "src/Foreign/Lua/lualib.h"
#include "src/Foreign/tolua/tolua.h"

namespace ToluaTest {

struct State {
    State() : L(lua_open(0)) {}
    ~State() { lua_close(L); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    lua_State* L;
};

// The type of registry["tolua"].
int RegistryType(lua_State* L)
{
    lua_getregistry(L);
    lua_pushstring(L, "tolua");
    lua_rawget(L, -2);
    const int type = lua_type(L, -1);
    lua_pop(L, 2);
    return type;
}

int GlobalType(lua_State* L, const char* name)
{
    lua_getglobal(L, name);
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

// Whether the global `tolua` is the registry's binding (a table).
bool GlobalIsBinding(lua_State* L)
{
    lua_getregistry(L);
    lua_pushstring(L, "tolua");
    lua_rawget(L, -2);
    lua_getglobal(L, "tolua");
    const bool same = lua_istable(L, -1) && lua_equal(L, -1, -2) != 0;
    lua_pop(L, 3);
    return same;
}

bool RunLua(lua_State* L, const char* text) { return lua_dostring(L, text) == 0; }

// Steps of a sequence: 'o' open (its result checked), 'c' close, or a line of Lua.
struct Step {
    char call;
    int opened;  // tolua_open's result, for 'o'
    const char* script;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int registryType;    // registry["tolua"] at the end
    int globalType;      // the global `tolua` at the end
    bool globalIsBinding;
};

TEST(Tolua, OpenAndCloseSequences)
{
    const Case cases[] = {
        {"never opened", {}, LUA_TNIL, LUA_TNIL, false},
        {"opened", {{'o', 1, nullptr}}, LUA_TTABLE, LUA_TTABLE, true},
        {"opened twice keeps the first binding",
         {{'o', 1, nullptr}, {'s', 0, "tolua.mark = 5"}, {'o', 0, nullptr}, {'s', 0, "assert(tolua.mark == 5)"}},
         LUA_TTABLE, LUA_TTABLE, true},
        {"opened and closed", {{'o', 1, nullptr}, {'c', 0, nullptr}}, LUA_TNIL, LUA_TNIL, false},
        {"closed twice", {{'o', 1, nullptr}, {'c', 0, nullptr}, {'c', 0, nullptr}}, LUA_TNIL, LUA_TNIL, false},
        {"closed, never opened", {{'c', 0, nullptr}}, LUA_TNIL, LUA_TNIL, false},
        {"a script's own tolua stays when never opened", {{'s', 0, "tolua = 7"}, {'c', 0, nullptr}}, LUA_TNIL,
         LUA_TNUMBER, false},
        {"a script's value over the binding stays on close",
         {{'o', 1, nullptr}, {'s', 0, "tolua = 'mine'"}, {'c', 0, nullptr}}, LUA_TNIL, LUA_TSTRING, false},
        {"opened again after a close is a new binding",
         {{'o', 1, nullptr}, {'s', 0, "old = tolua; tolua.mark = 5"}, {'c', 0, nullptr}, {'o', 1, nullptr},
          {'s', 0, "assert(tolua ~= old and tolua.mark == nil)"}},
         LUA_TTABLE, LUA_TTABLE, true},
        {"the binding's type query",
         {{'o', 1, nullptr},
          {'s', 0, "assert(tolua.type(1) == 'number' and tolua.type('a') == 'string' and tolua.type({}) == 'table' "
                   "and tolua.type(print) == 'function' and tolua.type(nil) == 'nil' and tolua.type() == 'nil')"}},
         LUA_TTABLE, LUA_TTABLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State state;
        lua_baselibopen(state.L);
        // Something on the stack below the calls, which they leave as it is.
        lua_pushnumber(state.L, 42);
        for (const Step& step : c.steps) {
            const int top = lua_gettop(state.L);
            if (step.call == 'o')
                EXPECT_EQ(tolua_open(state.L), step.opened);
            else if (step.call == 'c')
                tolua_close(state.L);
            else
                EXPECT_TRUE(RunLua(state.L, step.script)) << step.script;
            EXPECT_EQ(lua_gettop(state.L), top) << "step " << step.call;
        }
        EXPECT_EQ(RegistryType(state.L), c.registryType);
        EXPECT_EQ(GlobalType(state.L, "tolua"), c.globalType);
        EXPECT_EQ(GlobalIsBinding(state.L), c.globalIsBinding);
        EXPECT_EQ(lua_tonumber(state.L, 1), 42.0);
    }
}

int gSetGlobalCalls;

int CountSetGlobal(lua_State*)
{
    ++gSetGlobalCalls;
    return 0;
}

// A global `tolua` holding a value whose "setglobal" method would keep it is replaced by the binding
// all the same: the binding is set raw.
TEST(Tolua, OpenReplacesAGuardedGlobalRaw)
{
    State state;
    gSetGlobalCalls = 0;
    const int tag = lua_newtag(state.L);
    lua_pushcfunction(state.L, CountSetGlobal);
    lua_settagmethod(state.L, tag, "setglobal");
    static int payload;
    lua_pushusertag(state.L, &payload, tag);
    lua_setglobal(state.L, "tolua");
    ASSERT_EQ(GlobalType(state.L, "tolua"), LUA_TUSERDATA);
    EXPECT_EQ(tolua_open(state.L), 1);
    EXPECT_EQ(gSetGlobalCalls, 0);
    EXPECT_TRUE(GlobalIsBinding(state.L));
    tolua_close(state.L);
    EXPECT_EQ(gSetGlobalCalls, 0);
    EXPECT_EQ(GlobalType(state.L, "tolua"), LUA_TNIL);
}

TEST(Tolua, NullStateIsRefused)
{
    EXPECT_EQ(tolua_open(nullptr), 0);
    tolua_close(nullptr);
}

}  // namespace ToluaTest
