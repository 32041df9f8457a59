// Tags and tag methods: every event, the events each tag accepts, and "gc".
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <string>
#include <vector>

namespace LuaTest {
namespace {

// Installs methods for tags from scripts or from C, triggers them with ordinary Lua operations,
// and compares what the scripts print or the status they end with. A typical test makes a tag,
// attaches methods to it and then gives it to a value, since the tag of an operand or of a
// global's current value selects the method. The methods belong to the state L, while gCInt and
// gGcLog lie outside it and have to be reset by the tests that use them.
class TagMethodTest : public LuaStateTest {};

TEST_F(TagMethodTest, SubtractingAWholeConstantIsAnAdd)
{
    // A whole constant is negated and added, so x - 3 arrives as "add" with -3, and x - 0 as "add"
    // with 0. 1.5 is not whole and y is not a constant, so both keep "sub".
    const char* code = R"lua(
        t = newtag()
        settagmethod(t, "add", function(a, b, e) return e .. ":" .. tostring(b) end)
        settagmethod(t, "sub", function(a, b, e) return e .. ":" .. tostring(b) end)
        x = settag({}, t)
        y = 2
        print(x - 3, x - 1.5, x - y, x - 0, x + 4)
    )lua";
    EXPECT_EQ(Eval(code), "add:-3\tsub:1.5\tsub:2\tadd:0\tadd:4\n");
}

TEST_F(TagMethodTest, ConstantsAreFoldedBeforeATagMethodSeesThem)
{
    const char* code = R"lua(
        t = newtag()
        function show(v) if type(v) == "number" then return v else return "T" end end
        settagmethod(t, "add", function(a, b) return show(a) .. "+" .. show(b) end)
        x = settag({}, t)
        print(1 + 2 + x, x + (1 + 2), 2 * 3 + x)
    )lua";
    EXPECT_EQ(Eval(code), "3+T\tT+3\t6+T\n");
}

TEST_F(TagMethodTest, BinaryMethodComesFromTheFirstOperandThenTheSecondThenTagZero)
{
    // z is a plain table without a "mul" method at first, so z * y falls through to the method of
    // y, while y * z finds one in the first operand. z * z works once the plain table tag has a
    // method.
    const char* code = R"lua(
        a, b = newtag(), newtag()
        settagmethod(a, "mul", function() return "a" end)
        settagmethod(b, "mul", function() return "b" end)
        x, y, z = settag({}, a), settag({}, b), {}
        print(x * y, y * x, z * y, y * z)
        settagmethod(tag(z), "mul", function() return "table" end)
        print(z * z)
    )lua";
    EXPECT_EQ(Eval(code), "a\tb\tb\tb\ntable\n");
}

// A userdata with arithmetic, made from C: both operand orders reach the same method.
int UserAdd(lua_State* L)
{
    const bool leftIsUser = lua_isuserdata(L, 1);
    const double other = lua_tonumber(L, leftIsUser ? 2 : 1);
    const double self = *static_cast<double*>(lua_touserdata(L, leftIsUser ? 1 : 2));
    // The left operand gives the tens: with self 7, u + 1 is 71 and 1 + u is 17, so swapped
    // operands would show. lua_tonumber also turns '2' into 2, which makes 72.
    lua_pushnumber(L, leftIsUser ? self * 10 + other : other * 10 + self);
    return 1;
}

TEST_F(TagMethodTest, UserdataArithmeticInBothOperandOrders)
{
    static double value = 7;
    const int tag = lua_newtag(L);
    lua_pushcfunction(L, UserAdd);
    lua_settagmethod(L, tag, "add");
    lua_pushusertag(L, &value, tag);
    lua_setglobal(L, "u");
    EXPECT_EQ(Eval("print(u + 1, 1 + u, u + '2')"), "71\t17\t72\n");
}

TEST_F(TagMethodTest, DefaultUserdataTagAcceptsItsEvents)
{
    static int dummy;
    lua_pushuserdata(L, &dummy);
    lua_setglobal(L, "u");
    const char* code = R"lua(
        settagmethod(tag(u), "gettable", function(o, k) return "got " .. k end)
        settagmethod(tag(u), "settable", function(o, k, v) stored = k .. "=" .. v end)
        settagmethod(tag(u), "function", function(o, a) return "called with " .. a end)
        u.x = 5
        print(u.name, stored, u(3))
    )lua";
    EXPECT_EQ(Eval(code), "got name\tx=5\tcalled with 3\n");
}

// A C variable seen through a tagged userdata global: reads and writes reach the variable.
int gCInt = 0;

int GetCInt(lua_State* L)
{
    // A "getglobal" method gets the name and the current value; the userdata at index 2 carries
    // the address of the C variable.
    lua_pushnumber(L, *static_cast<int*>(lua_touserdata(L, 2)));
    return 1;
}

int SetCInt(lua_State* L)
{
    // Checked before the write because lua_error does not return: after counter = 'x' the variable
    // still holds 42. Index 3 is the new value.
    if (!lua_isnumber(L, 3)) lua_error(L, "number expected");
    *static_cast<int*>(lua_touserdata(L, 2)) = static_cast<int>(lua_tonumber(L, 3));
    return 0;
}

TEST_F(TagMethodTest, TaggedCVariableThroughGetglobalAndSetglobal)
{
    const int tag = lua_newtag(L);
    lua_pushcfunction(L, GetCInt);
    lua_settagmethod(L, tag, "getglobal");
    lua_pushcfunction(L, SetCInt);
    lua_settagmethod(L, tag, "setglobal");
    lua_pushusertag(L, &gCInt, tag);
    // The global is still nil here, so the "setglobal" method does not run and the userdata itself
    // is stored. Later assignments find the userdata as the old value and go to SetCInt.
    lua_setglobal(L, "counter");
    gCInt = 40;
    EXPECT_EQ(Eval("print(counter) counter = counter + 2 print(counter, type(rawget(globals(), 'counter')))"),
              "40\n42\tuserdata\n");
    EXPECT_EQ(gCInt, 42);
    EXPECT_EQ(Run("counter = 'x'"), LUA_ERRRUN);
    EXPECT_EQ(gCInt, 42);
}

// Overwrite protection: a "setglobal" method on the function tag lets only C functions through.
int ProtectFunctions(lua_State* L)
{
    if (lua_iscfunction(L, 3)) {
        // Stores with lua_rawset, since an ordinary global assignment would find the old function
        // again and call this method without end.
        lua_getglobals(L);
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_rawset(L, -3);
        return 0;
    }
    std::string text = std::string("Cannot overwrite function ") + lua_tostring(L, 1);
    lua_print(text.c_str());
    return 0;
}

int ReturnsTen(lua_State* L)
{
    lua_pushnumber(L, 10);
    return 1;
}

TEST_F(TagMethodTest, OverwriteProtectionBySetglobalOnTheFunctionTag)
{
    EXPECT_EQ(Eval("function f() return 1 end"), "");
    lua_pushcfunction(L, ProtectFunctions);
    lua_settagmethod(L, LUA_TFUNCTION, "setglobal");
    EXPECT_EQ(Eval("function f() return 2 end print(f())"), "Cannot overwrite function f1\n");
    EXPECT_EQ(Eval("f = nil print(f())"), "Cannot overwrite function f1\n");
    EXPECT_EQ(Eval("print_copy = print"), "");  // a new global: its old value is nil, no method
    // The old f is a Lua function, so the method runs here too; ReturnsTen is a C function and
    // passes its check.
    lua_register(L, "f", ReturnsTen);
    EXPECT_EQ(Value("f()"), "10");
}

TEST_F(TagMethodTest, ClassTablesThroughIndex)
{
    // The "index" method runs for absent keys: name comes from obj itself, greet from Class.
    // missing is absent in Class as well, whose plain table tag has no method, so the result is
    // nil.
    const char* code = R"lua(
        Class = {greet = function(self) return "hi " .. self.name end}
        ClassTag = newtag()
        settagmethod(ClassTag, "index", function(t, k) return Class[k] end)
        obj = settag({name = "bob"}, ClassTag)
        print(obj:greet(), obj.name, obj.missing, rawget(obj, "greet"))
    )lua";
    EXPECT_EQ(Eval(code), "hi bob\tbob\tnil\tnil\n");
}

TEST_F(TagMethodTest, GettableAndSettableOnTaggedTables)
{
    // Unlike "index", "gettable" runs even for keys that are present. The "settable" method has to
    // use rawset, as o[k] = v inside it would call it again; 5 is stored as 10.
    const char* code = R"lua(
        t = newtag()
        settagmethod(t, "gettable", function(o, k) return "[" .. k .. "]" end)
        settagmethod(t, "settable", function(o, k, v) rawset(o, k, v * 2) end)
        o = settag({a = 1}, t)
        o.b = 5
        print(o.a, o.b, rawget(o, "a"), rawget(o, "b"))
    )lua";
    EXPECT_EQ(Eval(code), "[a]\t[b]\t1\t10\n");
}

TEST_F(TagMethodTest, IndexOnTheDefaultTableTagAndGetglobalOnNil)
{
    const char* code = R"lua(
        settagmethod(tag({}), "index", function(t, k) return k .. "!" end)
        e, f = {}, {foo = 1}
        print(e.foo, f.foo)
        settagmethod(tag({}), "index", nil)
        settagmethod(tag(nil), "getglobal", function(name, v) return "undefined " .. name end)
        print(not_there)
        settagmethod(tag(nil), "getglobal", nil)
        print(not_there)
    )lua";
    EXPECT_EQ(Eval(code), "foo!\t1\nundefined not_there\nnil\n");
}

TEST_F(TagMethodTest, OrderConcatNegationAndCalls)
{
    // a > b is tried as b < a, and a <= b as not (b < a), so "lt" alone serves all four operators.
    // For negation the second argument is nil, hence unmnil; the call adds 1 + 10 + 100 = 111.
    const char* code = R"lua(
        t = newtag()
        settagmethod(t, "lt", function(a, b) return a.v < b.v end)
        settagmethod(t, "concat", function(a, b)
            if type(a) == "table" then a = a.v end
            if type(b) == "table" then b = b.v end
            return a .. "&" .. b
        end)
        settagmethod(t, "unm", function(a, b, e) return e .. tostring(b) end)
        settagmethod(t, "function", function(self, x, y) return self.v + x + y end)
        a, b = settag({v = 1}, t), settag({v = 2}, t)
        print(a < b, a > b, a <= b, a >= b, b <= a)
        print(a .. "x", "x" .. b, 5 .. a, -a, a(10, 100))
    )lua";
    EXPECT_EQ(Eval(code), "1\tnil\t1\tnil\tnil\n1&x\tx&2\t5&1\tunmnil\t111\n");
}

TEST_F(TagMethodTest, ConcatenationRunsFromTheRight)
{
    const char* code = R"lua(
        t = newtag()
        log = ""
        settagmethod(t, "concat", function(a, b)
            log = log .. "(" .. type(a) .. "," .. type(b) .. ")"
            return "T"
        end)
        x = settag({}, t)
        y = "a" .. "b" .. x .. 1 .. 2
        print(y, log)
    )lua";
    // "1" .. "2" joins first; then x .. "12" calls the method; then the strings before it join.
    EXPECT_EQ(Eval(code), "abT\t(table,string)\n");
}

TEST_F(TagMethodTest, PowIsTheMathLibrarysMethodForNumbers)
{
    EXPECT_EQ(Value("2 ^ 10, 2 ^ 0.5 == sqrt(2), '3' ^ 2"), "1024\t1\t9");
    lua_State* bare = lua_open(0);
    lua_baselibopen(bare);
    const int top = lua_gettop(bare);
    EXPECT_EQ(lua_dostring(bare, "x = 2 ^ 2"), LUA_ERRRUN);  // without the math library, ^ has no meaning
    lua_settop(bare, top);
    lua_close(bare);
}

struct EventCase {
    const char* tagExpr;
    const char* event;
    bool valid;
};

// Numbers refuse "add", which the language does for them itself, but accept "pow", which has no
// meaning until a method gives it one.
const EventCase kEvents[] = {
    {"tag(nil)", "add", true},          {"tag(nil)", "getglobal", true},   {"tag(nil)", "index", true},
    {"tag(1)", "pow", true},            {"tag(1)", "add", false},          {"tag(1)", "gettable", true},
    {"tag(1)", "getglobal", false},     {"tag('')", "gettable", true},     {"tag('')", "concat", false},
    {"tag({})", "add", true},           {"tag({})", "index", true},        {"tag({})", "gettable", false},
    {"tag({})", "setglobal", false},    {"tag(print)", "setglobal", true}, {"tag(print)", "getglobal", false},
    {"tag(print)", "function", false},  {"tag(print)", "lt", true},        {"newtag()", "getglobal", true},
    {"newtag()", "settable", true},     {"0", "function", true},           {"0", "index", false},
    {"0", "setglobal", false},
};

TEST_F(TagMethodTest, EachTagAcceptsItsEvents)
{
    // The rows share one state, so accepted methods stay set. The empty "getglobal" method for nil
    // does not disturb later rows, because the globals they read are functions.
    for (const EventCase& c : kEvents) {
        SCOPED_TRACE(std::string(c.tagExpr) + " " + c.event);
        const std::string code = std::string("settagmethod(") + c.tagExpr + ", '" + c.event + "', function() end)";
        EXPECT_EQ(Run(code), c.valid ? 0 : LUA_ERRRUN);
    }
}

TEST_F(TagMethodTest, ScriptsCannotTouchGcMethodsOrInventEvents)
{
    EXPECT_EQ(Run("settagmethod(newtag(), 'gc', function() end)"), LUA_ERRRUN);
    EXPECT_EQ(Run("gettagmethod(newtag(), 'gc')"), LUA_ERRRUN);
    Alerts().clear();
    EXPECT_EQ(Run("settagmethod(newtag(), 'explode', function() end)"), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("not a valid event name"), std::string::npos);
    EXPECT_EQ(Run("settagmethod(9999, 'add', function() end)"), LUA_ERRRUN);
    EXPECT_EQ(Run("settagmethod(newtag(), 'add', 5)"), LUA_ERRRUN);
    EXPECT_EQ(Run("settag({}, 1)"), LUA_ERRRUN);
}

TEST_F(TagMethodTest, SettagmethodReturnsTheOldMethodAndCopytagmethodsCopies)
{
    // Arguments are evaluated from left to right: the first settagmethod finds no old method and
    // returns nil, the second returns f. copytagmethods returns the tag it copied to, which is t +
    // 1 because newtag counts up by one.
    const char* code = R"lua(
        t = newtag()
        f = function() return 1 end
        print(settagmethod(t, "add", f) == nil, settagmethod(t, "add", f) == f, gettagmethod(t, "add") == f)
        u = copytagmethods(newtag(), t)
        print(gettagmethod(u, "add") == f, u == t + 1)
    )lua";
    EXPECT_EQ(Eval(code), "1\t1\t1\n1\t1\n");
}

// "gc" methods, set from C.
std::vector<std::string> gGcLog;

int LogGc(lua_State* L)
{
    // The call with nil marks the end of a collection; other entries join the tag and the number
    // pointed to.
    if (lua_isnil(L, 1)) gGcLog.push_back("nil");
    else gGcLog.push_back(std::to_string(lua_tag(L, 1)) + ":" + std::to_string(*static_cast<int*>(lua_touserdata(L, 1))));
    return 0;
}

TEST_F(TagMethodTest, GcMethodsRunAtCollectionInReverseTagOrderThenNil)
{
    static int a = 1, b = 2, c = 3;
    gGcLog.clear();
    const int t1 = lua_newtag(L);
    const int t2 = lua_newtag(L);
    lua_pushcfunction(L, LogGc);
    lua_settagmethod(L, t1, "gc");
    lua_pushcfunction(L, LogGc);
    lua_settagmethod(L, t2, "gc");
    lua_pushcfunction(L, LogGc);
    lua_settagmethod(L, LUA_TNIL, "gc");
    lua_pushusertag(L, &a, t1);
    lua_pushusertag(L, &b, t2);
    lua_pushusertag(L, &c, t1);
    lua_pop(L, 3);
    // A threshold of 0 starts a collection at once. t2 was made later, so its object b comes
    // first; a and c share t1 and come in the order they were pushed.
    lua_setgcthreshold(L, 0);
    const std::vector<std::string> expected = {std::to_string(t2) + ":2", std::to_string(t1) + ":1",
                                               std::to_string(t1) + ":3", "nil"};
    EXPECT_EQ(gGcLog, expected);
    // Collected once only.
    gGcLog.clear();
    lua_setgcthreshold(L, 0);
    EXPECT_EQ(gGcLog, std::vector<std::string>{"nil"});
}

TEST_F(TagMethodTest, GcMethodsRunAtCloseForLiveUserdata)
{
    static int live = 9;
    gGcLog.clear();
    const int tag = lua_newtag(L);
    lua_pushcfunction(L, LogGc);
    lua_settagmethod(L, tag, "gc");
    lua_pushusertag(L, &live, tag);
    lua_setglobal(L, "keep");
    lua_setgcthreshold(L, 0);
    // The global keep holds the userdata, and no "gc" method is set for nil in this state, so
    // nothing is logged yet.
    EXPECT_TRUE(gGcLog.empty());
    lua_close(L);
    // The pointer is dead after lua_close and must not be used or closed again.
    L = nullptr;
    EXPECT_EQ(gGcLog, std::vector<std::string>{std::to_string(tag) + ":9"});
}

TEST_F(TagMethodTest, GcMethodCannotBeSetForTheDefaultUserdataTag)
{
    lua_pushcfunction(L, LogGc);
    const int top = lua_gettop(L);
    // The failing call sits in a C function so that lua_call turns its error into a status.
    lua_pushcfunction(L, [](lua_State* S) {
        lua_pushcfunction(S, LogGc);
        lua_settagmethod(S, LUA_TUSERDATA, "gc");
        return 0;
    });
    EXPECT_NE(lua_call(L, 0, 0), 0);
    lua_settop(L, top - 1);
}

}  // namespace
}  // namespace LuaTest
