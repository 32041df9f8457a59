// The C API: the stack, values, tables, calls and userdata.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <cstring>
#include <string>

namespace LuaTest {
namespace {

// The tests push straight onto the inherited state L from the test body, with no C function around
// them, so index 1 is the first value a test pushes and absolute indices can be read off the order
// of the pushes.
class ApiTest : public LuaStateTest {
protected:
    // The stack as text: numbers, strings in quotes, other types by name.
    std::string Stack()
    {
        // The type is checked before the value is read because lua_tostring turns a number into a
        // string in place. Numbers go through lua_tonumber instead, so looking at the stack
        // between two steps leaves it unchanged. The cast drops fractions: 12.5 would show as 12.
        std::string s;
        for (int i = 1; i <= lua_gettop(L); i++) {
            if (i > 1) s += " ";
            switch (lua_type(L, i)) {
                case LUA_TNUMBER: s += std::to_string(static_cast<long>(lua_tonumber(L, i))); break;
                case LUA_TSTRING: s += std::string("'") + lua_tostring(L, i) + "'"; break;
                default: s += lua_typename(L, lua_type(L, i)); break;
            }
        }
        return s;
    }
};

TEST_F(ApiTest, StackManipulationSteps)
{
    for (int v : {10, 20, 30, 40, 50}) lua_pushnumber(L, v);
    struct Step {
        void (*op)(lua_State*);
        const char* after;
    };
    // Each step starts from the stack the one before it left, so none can be moved or dropped
    // alone. With seven values, lua_remove at -3 takes out index 5, the 50. lua_insert at 1 moves
    // the top value to the bottom, and at -1 it changes nothing. lua_settop at -3 keeps three of
    // five values, and at 6 it pads with nil.
    const Step steps[] = {
        {[](lua_State* S) { lua_pushvalue(S, 3); }, "10 20 30 40 50 30"},
        {[](lua_State* S) { lua_pushvalue(S, -1); }, "10 20 30 40 50 30 30"},
        {[](lua_State* S) { lua_remove(S, -3); }, "10 20 30 40 30 30"},
        {[](lua_State* S) { lua_remove(S, 6); }, "10 20 30 40 30"},
        {[](lua_State* S) { lua_insert(S, 1); }, "30 10 20 30 40"},
        {[](lua_State* S) { lua_insert(S, -1); }, "30 10 20 30 40"},
        {[](lua_State* S) { lua_settop(S, -3); }, "30 10 20"},
        {[](lua_State* S) { lua_settop(S, 6); }, "30 10 20 nil nil nil"},
    };
    for (const Step& step : steps) {
        step.op(L);
        EXPECT_EQ(Stack(), step.after);
    }
    lua_pop(L, 2);
    EXPECT_EQ(lua_gettop(L), 4);
    lua_settop(L, 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ApiTest, QueriesOnValidAndInvalidIndices)
{
    // Five values fill indices 1 to 5, which makes 6 and -6 the nearest ones outside the stack.
    // Queries out there must give a neutral answer and not raise an error.
    lua_pushnumber(L, 5);
    lua_pushstring(L, "10");
    lua_pushstring(L, "x");
    lua_newtable(L);
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    EXPECT_EQ(lua_type(L, 1), LUA_TNUMBER);
    EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION);
    EXPECT_EQ(lua_type(L, 6), LUA_TNONE);
    EXPECT_EQ(lua_type(L, -6), LUA_TNONE);
    EXPECT_STREQ(lua_typename(L, LUA_TNONE), "no value");
    EXPECT_STREQ(lua_typename(L, LUA_TUSERDATA), "userdata");
    EXPECT_EQ(lua_tag(L, 6), LUA_NOTAG);
    // The number and string checks ask whether a value converts, not what type it has: "10" passes
    // as a number and 5 passes as a string, while "x" and a table fail.
    EXPECT_TRUE(lua_isnumber(L, 2));
    EXPECT_FALSE(lua_isnumber(L, 3));
    EXPECT_TRUE(lua_isstring(L, 1));
    EXPECT_FALSE(lua_isstring(L, 4));
    EXPECT_TRUE(lua_iscfunction(L, 5));
    EXPECT_TRUE(lua_isfunction(L, 5));
    EXPECT_TRUE(lua_istable(L, 4));
    EXPECT_TRUE(lua_isnull(L, 7));
    EXPECT_EQ(lua_tonumber(L, 2), 10);
    EXPECT_EQ(lua_tonumber(L, 3), 0);
    EXPECT_EQ(lua_tostring(L, 4), nullptr);
    EXPECT_EQ(lua_touserdata(L, 1), nullptr);
    EXPECT_EQ(lua_tocfunction(L, 4), nullptr);
    EXPECT_EQ(lua_equal(L, 1, 9), 0);
    EXPECT_EQ(lua_lessthan(L, 1, 9), 0);
    EXPECT_EQ(lua_gettop(L), 5);
}

TEST_F(ApiTest, TostringConvertsANumberInPlace)
{
    lua_pushnumber(L, 12.5);
    EXPECT_STREQ(lua_tostring(L, 1), "12.5");
    // The slot itself has changed type, which is why code that still needs the number must read it
    // first or convert a copy.
    EXPECT_EQ(lua_type(L, 1), LUA_TSTRING);
    lua_pushnumber(L, 3);
    // Asking for the length converts as well: 3 becomes "3", of length 1.
    EXPECT_EQ(lua_strlen(L, 2), 1u);
    EXPECT_EQ(lua_type(L, 2), LUA_TSTRING);
}

TEST_F(ApiTest, StringsKeepTheirZerosAndNullPushesNil)
{
    lua_pushlstring(L, "a\0b", 3);
    EXPECT_EQ(lua_strlen(L, 1), 3u);
    // Four bytes are compared for a string of three, so the terminating zero that Lua adds is
    // checked too.
    EXPECT_EQ(std::memcmp(lua_tostring(L, 1), "a\0b", 4), 0);
    lua_pushstring(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, 2));
}

// The C form of `first, second = f("how", t.x, 4)`: the stack ends as it began.
TEST_F(ApiTest, CallingALuaFunctionFromC)
{
    ASSERT_EQ(Run("t = {x = 'tx'} function f(a, b, c) return a .. b, c * 2 end"), 0);
    lua_getglobal(L, "t");      // kept below the call for the field lookup
    lua_getglobal(L, "f");
    lua_pushstring(L, "how");
    lua_pushstring(L, "x");
    // The stack is t, f, "how", "x", which puts t at -4. The key on top is replaced by 'tx', so
    // the field lands exactly where the second argument belongs.
    lua_gettable(L, -4);        // t.x
    lua_pushnumber(L, 4);
    EXPECT_EQ(lua_call(L, 3, 2), 0);
    // Results are pushed in order, leaving the second on top, so the globals must be set in
    // reverse.
    lua_setglobal(L, "second");
    lua_setglobal(L, "first");
    lua_pop(L, 1);              // t
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(Value("first, second"), "howtx\t8");
}

// A C function with a variable number of arguments and two results: their mean and their sum.
int MeanAndSum(lua_State* L)
{
    const int count = lua_gettop(L);
    double total = 0;
    for (int arg = 1; arg <= count; arg++) {
        // lua_error does not return, so a bad argument ends the function here, before anything is
        // pushed.
        if (!lua_isnumber(L, arg)) lua_error(L, "mean: every argument must be a number");
        total += lua_tonumber(L, arg);
    }
    // The order of the pushes is the order of the results, and the returned 2 says how many values
    // to take from the top. For 1, 2, 3, 6 they are 12 / 4 = 3 and 12.
    lua_pushnumber(L, total / count);
    lua_pushnumber(L, total);
    return 2;
}

TEST_F(ApiTest, CFunctionWithTwoResults)
{
    lua_register(L, "mean", MeanAndSum);
    EXPECT_EQ(Value("mean(1, 2, 3, 6)"), "3\t12");
    Alerts().clear();
    EXPECT_EQ(Run("mean(1, {})"), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("every argument must be a number"), std::string::npos);
}

// Upvalues come after the arguments: the i-th of n at index i - (n + 1).
int ShowUpvalues(lua_State* L)
{
    // lua_gettop counts the upvalues along with the arguments, so one argument and two upvalues
    // give 3. The negative indices below hold only while nothing more is on the stack, hence the
    // result is built in a C++ string and pushed last.
    std::string s = std::to_string(lua_gettop(L)) + ":";
    for (int i = 1; i <= lua_gettop(L); i++) s += std::string(" ") + lua_tostring(L, i);
    s += std::string(" first upvalue ") + lua_tostring(L, 1 - 3) + ", second " + lua_tostring(L, 2 - 3);
    lua_pushstring(L, s.c_str());
    return 1;
}

TEST_F(ApiTest, CClosureUpvaluesFollowTheArguments)
{
    lua_pushstring(L, "u1");
    lua_pushstring(L, "u2");
    // The closure takes both strings off the stack and leaves itself, so the top is 1. The value
    // pushed first becomes the first upvalue.
    lua_pushcclosure(L, ShowUpvalues, 2);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_setglobal(L, "show");
    EXPECT_EQ(Value("show('a')"), "3: a u1 u2 first upvalue u1, second u2");
    EXPECT_EQ(Value("show()"), "2: u1 u2 first upvalue u1, second u2");
}

TEST_F(ApiTest, GlobalsWithTagMethodsAndRawAccess)
{
    // A missing global has the value nil, so reading it runs the method set for nil's tag.
    ASSERT_EQ(Run("settagmethod(tag(nil), 'getglobal', function(name) return 'default ' .. name end)"), 0);
    lua_getglobal(L, "missing");
    EXPECT_STREQ(lua_tostring(L, -1), "default missing");
    // Raw access to the table of globals goes round the method and finds that the name was never
    // stored.
    lua_getglobals(L);
    lua_pushstring(L, "missing");
    lua_rawget(L, -2);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
    lua_pushnumber(L, 7);
    lua_setglobal(L, "seven");
    EXPECT_EQ(Value("seven"), "7");
}

TEST_F(ApiTest, SetglobalsReplacesTheTableOfGlobals)
{
    lua_newtable(L);
    lua_pushstring(L, "x");
    lua_pushnumber(L, 99);
    lua_rawset(L, -3);
    // The new table must bring along what the chunk calls after the switch: print, and tostring,
    // which print looks up as a global. Both are still read from the old table here.
    for (const char* name : {"print", "tostring"}) {
        lua_pushstring(L, name);
        lua_getglobal(L, name);
        lua_rawset(L, -3);
    }
    lua_getglobals(L);
    // The old table was pushed above the new one. Swapping them lets lua_setglobals take the new
    // table and keeps the old one on the stack for the way back.
    lua_insert(L, -2);
    lua_setglobals(L);
    EXPECT_EQ(Eval("print(x, type)"), "99\tnil\n");
    lua_setglobals(L);  // the old table back
    EXPECT_EQ(Value("x, type(type)"), "nil\tfunction");
}

TEST_F(ApiTest, NextWalksLikeTheLanguage)
{
    ASSERT_EQ(Run("t = {10, 20, 30; a = 1, b = 2} order = '' for k, v in t do order = order .. k .. ' ' end"), 0);
    lua_getglobal(L, "t");
    const int t = lua_gettop(L);
    std::string order;
    // A nil key starts the walk. Each lua_next then takes the key off and pushes the next key with
    // its value, or pushes nothing at the end, which is why the top is back at t afterwards.
    lua_pushnil(L);
    while (lua_next(L, t) != 0) {
        lua_pushvalue(L, -2);  // a copy: lua_tostring would turn a number key into a string
        order += std::string(lua_tostring(L, -1)) + " ";
        // Removes the copy and the value but leaves the key, which the next lua_next needs.
        lua_pop(L, 2);
    }
    EXPECT_EQ(lua_gettop(L), t);
    EXPECT_EQ("'" + order + "'", Value("\"'\" .. order .. \"'\""));
    EXPECT_EQ(lua_getn(L, t), 3);
}

TEST_F(ApiTest, ConcatEqualLessthan)
{
    lua_pushstring(L, "a");
    lua_pushnumber(L, 1);
    lua_pushstring(L, "b");
    lua_concat(L, 3);
    EXPECT_STREQ(lua_tostring(L, -1), "a1b");
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    EXPECT_TRUE(lua_lessthan(L, -2, -1));
    EXPECT_FALSE(lua_equal(L, -2, -1));
    lua_pushstring(L, "a1b");
    // Strings compare by content: the concatenated "a1b" equals the one pushed as a literal.
    EXPECT_TRUE(lua_equal(L, 1, -1));
    EXPECT_EQ(lua_gettop(L), 4);
}

int Fails(lua_State* L)
{
    lua_error(L, "failing on purpose");
    return 0;
}

TEST_F(ApiTest, CallKeepsTheStackBalancedOnEveryPath)
{
    lua_pushstring(L, "below");
    // The string below serves as a marker: each path must bring the top back to this base without
    // touching what lies under it.
    const int base = lua_gettop(L);
    // Success: exactly the requested results.
    ASSERT_EQ(Run("function two() return 1, 2 end"), 0);
    lua_getglobal(L, "two");
    // Three results are asked for and the function returns two, so the third is filled with nil.
    // LUA_MULTRET further down keeps just the two.
    EXPECT_EQ(lua_call(L, 0, 3), 0);
    EXPECT_EQ(lua_gettop(L), base + 3);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, base);
    lua_getglobal(L, "two");
    EXPECT_EQ(lua_call(L, 0, LUA_MULTRET), 0);
    EXPECT_EQ(lua_gettop(L), base + 2);
    lua_settop(L, base);
    // Errors: the function and its arguments are gone, nothing is pushed.
    for (lua_CFunction f : {Fails}) {
        lua_pushcfunction(L, f);
        lua_pushnumber(L, 1);
        lua_pushnumber(L, 2);
        EXPECT_EQ(lua_call(L, 2, 1), LUA_ERRRUN);
        EXPECT_EQ(lua_gettop(L), base);
    }
    // The error is raised 50 calls down, so a whole chain of Lua calls has to be unwound to the
    // same base.
    ASSERT_EQ(Run("function deep(n) if n == 0 then error('bottom') end return deep(n - 1) end"), 0);
    lua_getglobal(L, "deep");
    lua_pushnumber(L, 50);
    EXPECT_EQ(lua_call(L, 1, 0), LUA_ERRRUN);
    EXPECT_EQ(lua_gettop(L), base);
    lua_pushstring(L, "not a function");
    EXPECT_EQ(lua_call(L, 0, 0), LUA_ERRRUN);
    EXPECT_EQ(lua_gettop(L), base);
    // Chunks push their results, or nothing on an error.
    EXPECT_EQ(lua_dostring(L, "return 1, 2, 3"), 0);
    EXPECT_EQ(lua_gettop(L), base + 3);
    lua_settop(L, base);
    EXPECT_EQ(lua_dostring(L, "error('x')"), LUA_ERRRUN);
    EXPECT_EQ(lua_dostring(L, "x = ="), LUA_ERRSYNTAX);
    EXPECT_EQ(lua_gettop(L), base);
    EXPECT_STREQ(lua_tostring(L, base), "below");
}

int RaisesWithoutMessage(lua_State* L)
{
    lua_error(L, nullptr);
    return 0;
}

int CallsRaw(lua_State* L)
{
    lua_getglobal(L, "inner");
    // lua_rawcall sets up no protection of its own, so the string below would be returned as a
    // result if the error stopped here.
    lua_rawcall(L, 0, 0);  // an error here goes to the enclosing protected call
    lua_pushstring(L, "not reached");
    return 1;
}

TEST_F(ApiTest, RawcallPropagatesAndErrorWithoutMessageSkipsTheHandler)
{
    ASSERT_EQ(Run("function inner() error('from inner') end"), 0);
    lua_pushcfunction(L, CallsRaw);
    Alerts().clear();
    EXPECT_EQ(lua_call(L, 0, 1), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("from inner"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
    lua_pushcfunction(L, RaisesWithoutMessage);
    Alerts().clear();
    EXPECT_EQ(lua_call(L, 0, 0), LUA_ERRRUN);
    // A null message still gives the error status, but the handler is not called and nothing is
    // reported.
    EXPECT_EQ(Alerts(), "");
}

TEST_F(ApiTest, UserdataAreInternedByPointerAndTag)
{
    static int object;
    const int tag = lua_newtag(L);
    lua_pushusertag(L, &object, tag);
    lua_pushusertag(L, &object, tag);
    EXPECT_TRUE(lua_equal(L, 1, 2));
    // The same address under another tag is a different value.
    lua_pushusertag(L, &object, 0);
    EXPECT_FALSE(lua_equal(L, 1, 3));
    lua_pushusertag(L, &object, LUA_ANYTAG);
    EXPECT_TRUE(lua_equal(L, 1, 4));  // the first one made for that pointer
    static int other;
    lua_pushusertag(L, &other, LUA_ANYTAG);
    // No userdata exists yet for this pointer, so LUA_ANYTAG has nothing to find and makes one
    // with tag 0.
    EXPECT_EQ(lua_tag(L, 5), 0);
    EXPECT_EQ(lua_touserdata(L, 5), &other);
    // The call is made inside a C function so that lua_call can catch the error it raises.
    lua_pushcfunction(L, [](lua_State* S) {
        static int x;
        lua_pushusertag(S, &x, LUA_TNUMBER);  // not a tag a userdata may have
        return 0;
    });
    EXPECT_EQ(lua_call(L, 0, 0), LUA_ERRRUN);
}

TEST_F(ApiTest, NewuserdataIsABoxOfItsOwn)
{
    auto* a = static_cast<double*>(lua_newuserdata(L, sizeof(double)));
    *a = 2.5;
    auto* b = static_cast<double*>(lua_newuserdata(L, sizeof(double)));
    EXPECT_NE(a, b);
    EXPECT_EQ(lua_touserdata(L, 1), a);
    EXPECT_EQ(lua_tag(L, 1), LUA_TUSERDATA);
    EXPECT_FALSE(lua_equal(L, 1, 2));
    lua_pushvalue(L, 1);
    lua_setglobal(L, "box");
    lua_settop(L, 0);
    // A threshold of 0 makes Lua collect at once. The first box survives through the global, and
    // its contents must still be there.
    lua_setgcthreshold(L, 0);
    lua_getglobal(L, "box");
    EXPECT_EQ(*static_cast<double*>(lua_touserdata(L, -1)), 2.5);
}

TEST_F(ApiTest, SettagOnTablesAndUserdata)
{
    const int tag = lua_newtag(L);
    lua_newtable(L);
    lua_settag(L, tag);
    EXPECT_EQ(lua_tag(L, -1), tag);
    static int u;
    lua_pushuserdata(L, &u);
    lua_settag(L, tag);
    EXPECT_EQ(lua_tag(L, -1), tag);
    // A number cannot carry a tag of its own, so lua_settag raises an error, caught by the
    // lua_call around this function.
    lua_pushcfunction(L, [](lua_State* S) {
        lua_pushnumber(S, 1);
        lua_settag(S, lua_newtag(S));
        return 0;
    });
    EXPECT_EQ(lua_call(L, 0, 0), LUA_ERRRUN);
    EXPECT_EQ(lua_copytagmethods(L, tag, LUA_TNIL), tag);
}

TEST_F(ApiTest, CFunctionsHaveTheMinimumStack)
{
    lua_pushcfunction(L, [](lua_State* S) {
        lua_pushnumber(S, lua_stackspace(S) >= LUA_MINSTACK ? 1 : 0);
        return 1;
    });
    ASSERT_EQ(lua_call(L, 0, 1), 0);
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    const int before = lua_stackspace(L);
    lua_pushnil(L);
    EXPECT_EQ(lua_stackspace(L), before - 1);
}

TEST_F(ApiTest, RegistryIsATable)
{
    lua_getregistry(L);
    EXPECT_TRUE(lua_istable(L, -1));
    lua_pushstring(L, "mine");
    lua_pushnumber(L, 1);
    lua_settable(L, -3);
    lua_getregistry(L);
    // Asking twice gives the same table, so an entry stored through one reference is seen through
    // the other.
    EXPECT_TRUE(lua_equal(L, -1, -2));
}

TEST_F(ApiTest, RawgetiRawsetiAndGetn)
{
    lua_newtable(L);
    for (int i = 1; i <= 5; i++) {
        lua_pushnumber(L, i * 10);
        lua_rawseti(L, 1, i);
    }
    lua_rawgeti(L, 1, 3);
    EXPECT_EQ(lua_tonumber(L, -1), 30);
    lua_pop(L, 1);
    // With no field "n" the size is the largest numeric index, 5. Once "n" is set it decides, cut
    // to a whole number: 2.9 gives 2.
    EXPECT_EQ(lua_getn(L, 1), 5);
    lua_pushstring(L, "n");
    lua_pushnumber(L, 2.9);
    lua_rawset(L, 1);
    EXPECT_EQ(lua_getn(L, 1), 2);
}

}  // namespace
}  // namespace LuaTest
