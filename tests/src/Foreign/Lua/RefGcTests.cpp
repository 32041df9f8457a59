// References and the garbage collector.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <string>

namespace LuaTest {
namespace {

class RefGcTest : public LuaStateTest {
protected:
    // A threshold of 0 is below the memory in use, so setting it runs a full collection at once.
    void Collect() { lua_setgcthreshold(L, 0); }
};

TEST_F(RefGcTest, LockedReferencesSurviveCollections)
{
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_pushnumber(L, 5);
    lua_rawset(L, -3);
    // lua_ref pops the table, and the 1 locks it: from here on the reference is all that keeps it
    // alive.
    const int ref = lua_ref(L, 1);
    EXPECT_EQ(lua_gettop(L), 0);
    Collect();
    Collect();
    ASSERT_EQ(lua_getref(L, ref), 1);
    lua_pushstring(L, "v");
    lua_rawget(L, -2);
    EXPECT_EQ(lua_tonumber(L, -1), 5);
}

TEST_F(RefGcTest, UnlockedReferencesClearWhenTheObjectDies)
{
    lua_newtable(L);
    const int dying = lua_ref(L, 0);
    lua_pushstring(L, "a string only the reference holds");
    const int dyingString = lua_ref(L, 0);
    lua_newtable(L);
    // lua_setglobal and lua_ref each pop a value, so the table is needed twice. The global then
    // keeps it alive, which the unlocked reference can't do.
    lua_pushvalue(L, -1);
    lua_setglobal(L, "kept");
    const int living = lua_ref(L, 0);
    lua_pushnumber(L, 3);
    const int number = lua_ref(L, 0);
    ASSERT_EQ(lua_getref(L, dying), 1);  // still there before a collection
    // The copy pushed by lua_getref has to go first, or the stack itself would keep the table
    // alive through the collection.
    lua_pop(L, 1);
    Collect();
    EXPECT_EQ(lua_getref(L, dying), 0);
    EXPECT_EQ(lua_getref(L, dyingString), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    ASSERT_EQ(lua_getref(L, living), 1);
    lua_getglobal(L, "kept");
    EXPECT_TRUE(lua_equal(L, -1, -2));
    // Numbers aren't collected, so even an unlocked reference to one stays valid.
    ASSERT_EQ(lua_getref(L, number), 1);
    EXPECT_EQ(lua_tonumber(L, -1), 3);
}

TEST_F(RefGcTest, NilReferencesAndReleasedOnes)
{
    lua_pushnil(L);
    EXPECT_EQ(lua_ref(L, 1), LUA_REFNIL);
    // A nil reference counts as found: it returns 1 and pushes nil. The failing lookups below
    // return 0.
    EXPECT_EQ(lua_getref(L, LUA_REFNIL), 1);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(lua_getref(L, LUA_NOREF), 0);
    EXPECT_EQ(lua_getref(L, 123456), 0);
    lua_pushnumber(L, 1);
    const int a = lua_ref(L, 1);
    lua_unref(L, a);
    EXPECT_EQ(lua_getref(L, a), 0);
    lua_pushnumber(L, 2);
    EXPECT_EQ(lua_ref(L, 1), a);  // released numbers are given out again
    lua_unref(L, LUA_REFREGISTRY);  // the registry stays
    lua_getregistry(L);
    EXPECT_TRUE(lua_istable(L, -1));
}

TEST_F(RefGcTest, CountersAndThreshold)
{
    ASSERT_EQ(Run("garbage = {} for i = 1, 20000 do garbage[i] = {i} end"), 0);
    const int before = lua_getgccount(L);
    ASSERT_EQ(Run("garbage = nil"), 0);
    Collect();
    EXPECT_LT(lua_getgccount(L), before);
    EXPECT_EQ(lua_getgcthreshold(L), 2 * lua_getgccount(L));
    lua_setgcthreshold(L, 100000);
    EXPECT_EQ(lua_getgcthreshold(L), 100000);
    // Without an argument the limit is 0, which forces a collection; that sets a new threshold
    // from the memory in use, in place of the 100000.
    EXPECT_EQ(Run("collectgarbage()"), 0);
    EXPECT_LE(lua_getgcthreshold(L), 2 * lua_getgccount(L) + 1);
}

TEST_F(RefGcTest, CollectionsKeepEverythingReachable)
{
    const char* code = R"lua(
        data = {}
        for i = 1, 300 do
            local t = {name = "n" .. i, list = {i, i + 1}}
            data[i] = t
            data["k" .. i] = function() return %t.name end
        end
        for round = 1, 20 do local junk = {} for i = 1, 200 do junk[i] = {tostring(i)} end collectgarbage() end
        s = 0
        for i = 1, 300 do s = s + data[i].list[2] if data["k" .. i]() ~= "n" .. i then s = -1 end end
        print(s)
    )lua";
    // The sum of i + 1 for i from 1 to 300 is 45150 + 300 = 45450. A closure that lost its table's
    // name would set s to -1 and spoil the sum.
    EXPECT_EQ(Eval(code), "45450\n");
}

TEST_F(RefGcTest, AFinalizedUserdataCanBeStoredAgain)
{
    // A "gc" method that keeps its userdata: the memory stays valid, the method runs once.
    static int count = 0;
    // Serves only as an address to recognize the userdata by. The lambda can't capture anything,
    // as Lua needs a plain C function, so count is static too.
    static int obj;
    const int tag = lua_newtag(L);
    lua_pushcfunction(L, [](lua_State* S) {
        count++;
        lua_pushvalue(S, 1);
        lua_setglobal(S, "resurrected");
        return 0;
    });
    lua_settagmethod(L, tag, "gc");
    lua_pushusertag(L, &obj, tag);
    // Removes the last reference, so the next collection finds the userdata dead and calls the
    // method, which stores it in a global.
    lua_pop(L, 1);
    Collect();
    EXPECT_EQ(count, 1);
    lua_getglobal(L, "resurrected");
    EXPECT_EQ(lua_touserdata(L, -1), &obj);
    lua_pop(L, 1);
    // Makes the userdata unreachable a second time; the collections that follow have to leave
    // count at 1.
    lua_pushnil(L);
    lua_setglobal(L, "resurrected");
    Collect();
    Collect();
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace LuaTest
