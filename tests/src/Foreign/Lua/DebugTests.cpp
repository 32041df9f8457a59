// The debug interface and the debug library.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <string>
#include <vector>

namespace LuaTest {
namespace {

class DebugTest : public LuaStateTest {};

TEST_F(DebugTest, GetinfoOfLevelsAndFunctions)
{
    const char* code = R"lua(
function where()
  local info = getinfo(2, "Sl")
  return info.currentline, info.what, info.short_src
end
x, y, z = where()
function f(a, b) end
i = getinfo(f)
j = getinfo(print)
print(x, y, z, i.linedefined, i.what, i.source, j.what, getinfo(1, "n").name == nil, getinfo(100))
)lua";
    EXPECT_EQ(Eval(code), "6\tmain\ttest\t7\tLua\t=test\tC\t1\tnil\n");
}

TEST_F(DebugTest, NamesOfGlobalsAndTagMethods)
{
    const char* code = R"lua(
function named() return getinfo(1, "n") end
t = named()
print(t.name, t.namewhat)
T = newtag()
settagmethod(T, "index", function() return getinfo(1, "n") end)
u = settag({}, T).x
print(u.name, u.namewhat)
)lua";
    EXPECT_EQ(Eval(code), "named\tglobal\nindex\ttag-method\n");
}

TEST_F(DebugTest, LocalsByLevel)
{
    // getlocal lists just the locals already active: name and value are still being computed when
    // it runs, so the list stops after i. The third local is c, hence setlocal turns 3 into 100.
    const char* code = R"lua(
function f(a, b)
  local c = a + b
  local names = ""
  local i = 1
  while 1 do
    local name, value = getlocal(1, i)
    if not name then break end
    names = names .. name .. " "
    i = i + 1
  end
  setlocal(1, 3, 100)
  return names, c
end
print(f(1, 2))
print(call(getlocal, {50, 1}, "x", nil))
)lua";
    EXPECT_EQ(Eval(code), "a b c names i \t100\nnil\n");
}

// Global because a lambda passed as a C hook pointer cannot capture.
std::vector<std::string> gEvents;

TEST_F(DebugTest, CallAndLineHooks)
{
    const char* code = R"lua(
log = ""
function g() return 1 end
function f()
  local x = g()
  return x
end
setcallhook(function(event) log = log .. event .. " " end)
f()
setcallhook()
calls = log
log = ""
setlinehook(function(line) log = log .. line .. " " end)
f()
setlinehook()
print(calls)
print(log)
)lua";
    EXPECT_EQ(Eval(code), "return call call return return call \n14 5 3 6 15 \n");
}

TEST_F(DebugTest, CHooksAndStackLevels)
{
    gEvents.clear();
    lua_setcallhook(L, [](lua_State* S, lua_Debug* ar) {
        lua_getinfo(S, "S", ar);
        gEvents.push_back(std::string(ar->event) + ":" + ar->what);
    });
    ASSERT_EQ(Run("function f() end f()"), 0);
    lua_setcallhook(L, nullptr);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"call:main", "call:Lua", "return:Lua", "return:main"}));
    lua_Debug ar;
    EXPECT_EQ(lua_getstack(L, 0, &ar), 0);
    lua_getglobal(L, "f");
    // The > takes the function from the stack, and an unknown option makes the result 0.
    EXPECT_EQ(lua_getinfo(L, ">?", &ar), 0);
}

}  // namespace
}  // namespace LuaTest
