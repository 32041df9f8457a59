#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Saga/PositionAndCoordsysResult.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/src/Shared/Cross/LuaConfig/LuaConfigTestSupport.h"

namespace {

using LuaConfigTest::Alerts;
using LuaConfigTest::StackHeight;

// What the bound functions received.
std::string g_got;
int g_calls = 0;

std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}
std::string Floats(const float* v, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i != 0 ? "," : "") + Number(v[i]);
    return text;
}
void Got(const std::string& text)
{
    ++g_calls;
    g_got = text;
}

void TakeString(const char* v) { Got(v != nullptr ? v : "(null)"); }
void TakeFloat(float v) { Got(Number(v)); }
void TakeInt(int v) { Got(std::to_string(v)); }
void TakeLong(long v) { Got(std::to_string(v)); }
void TakeUInt(unsigned int v) { Got(std::to_string(v)); }
void TakeULong(unsigned long v) { Got(std::to_string(v)); }
void TakeBool(bool v) { Got(v ? "true" : "false"); }
void TakeVector2(vector2 v) { Got(Floats(&v.x, 2)); }
void TakeVector3(const vector3& v) { Got(Floats(&v.x, 3)); }
void TakeVector4(vector4 v) { Got(Floats(&v.x, 4)); }
void TakeMatrix(const matrix3& m) { Got(Floats(m.m, 9)); }
void TakeWide(const wchar_t* v) { Got(std::string(v, v + std::wcslen(v))); }
const wchar_t* MakeWide() { return L"wide text"; }

class LuaBindingTest : public LuaConfigTest::Fixture {
protected:
    void SetUp() override
    {
        LuaConfigTest::Fixture::SetUp();
        g_got.clear();
        g_calls = 0;
    }
    static std::string Global(LuaConfig& config, const char* name) { return LuaConfigTest::GlobalText(config, name); }
    int AlertsContaining(const std::string& text) const
    {
        int count = TraceCount(text);
        for (const std::string& alert : Alerts())
            count += alert.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(LuaBindingTest, ArgumentConversions)
{
    LuaConfig config("Args");
    config.AddTag("wchar_t", nullptr, nullptr);
    std::vector<LuaBinding::Obj> bound = {
        LuaBinding::Bind(&config, "takeString", "", TakeString),
        LuaBinding::Bind(&config, "takeFloat", "", TakeFloat),
        LuaBinding::Bind(&config, "takeInt", "", TakeInt),
        LuaBinding::Bind(&config, "takeLong", "", TakeLong),
        LuaBinding::Bind(&config, "takeUInt", "", TakeUInt),
        LuaBinding::Bind(&config, "takeULong", "", TakeULong),
        LuaBinding::Bind(&config, "takeBool", "", TakeBool),
        LuaBinding::Bind(&config, "takeVector2", "", TakeVector2),
        LuaBinding::Bind(&config, "takeVector3", "", TakeVector3),
        LuaBinding::Bind(&config, "takeVector4", "", TakeVector4),
        LuaBinding::Bind(&config, "takeMatrix", "", TakeMatrix),
        LuaBinding::Bind(&config, "takeWide", "", TakeWide),
        LuaBinding::Bind(&config, "wide", "", MakeWide),
    };
    struct Case {
        const char* function;
        const char* value;
        const char* received;  // null: refused, nothing called
    };
    const Case cases[] = {
        {"takeString", "'abc'", "abc"},
        {"takeString", "5", "5"},
        {"takeString", "-2.5", "-2.5"},
        {"takeString", "nil", nullptr},
        {"takeString", "{1, 2, 3}", nullptr},
        {"takeString", "print", nullptr},
        {"takeString", "wide()", nullptr},
        {"takeFloat", "5", "5"},
        {"takeFloat", "-2.9", "-2.9000001"},
        {"takeFloat", "'7.5'", "7.5"},
        {"takeFloat", "'abc'", nullptr},
        {"takeFloat", "nil", nullptr},
        {"takeFloat", "{1}", nullptr},
        {"takeInt", "2.9", "2"},
        {"takeInt", "-2.9", "-2"},
        {"takeInt", "'7'", "7"},
        {"takeInt", "'abc'", nullptr},
        {"takeInt", "nil", nullptr},
        {"takeLong", "-2.9", "-2"},
        {"takeLong", "4e9", "-2147483648"},
        {"takeUInt", "-1", "4294967295"},
        {"takeUInt", "2.9", "2"},
        {"takeUInt", "4294967296", "0"},
        {"takeUInt", "'x'", nullptr},
        {"takeULong", "-1", "4294967295"},
        {"takeULong", "3e9", "3000000000"},
        {"takeBool", "nil", nullptr},
        {"takeBool", "0", "false"},
        {"takeBool", "'1'", "true"},
        {"takeBool", "5", "true"},
        {"takeBool", "'yes'", nullptr},
        {"takeBool", "{}", nullptr},
        {"takeVector2", "{1, 2}", "1,2"},
        {"takeVector2", "{1, 2, 3}", nullptr},
        {"takeVector2", "5", nullptr},
        {"takeVector3", "{1, 2}", nullptr},
        {"takeVector3", "{1, 'abc', 3}", "1,0,3"},
        {"takeVector3", "{1, '2', 3}", "1,2,3"},
        {"takeVector3", "{1, 2, 3, 4}", nullptr},
        {"takeVector3", "{x = 1, y = 2, z = 3}", nullptr},
        {"takeVector4", "{1, 2, 3, 4}", "1,2,3,4"},
        {"takeVector4", "{1, 2, 3}", nullptr},
        {"takeMatrix", "{1, 2, 3, 4, 5, 6, 7, 8, 9}", "1,2,3,4,5,6,7,8,9"},
        {"takeMatrix", "{1, 2, 3}", nullptr},
        {"takeWide", "wide()", "wide text"},
        {"takeWide", "'abc'", nullptr},
        {"takeWide", "5", nullptr},
        {"takeWide", "_LuaConfig", nullptr},
        {"takeWide", "nil", nullptr},
    };
    for (const Case& c : cases) {
        const std::string call = std::string(c.function) + "(" + c.value + ")";
        SCOPED_TRACE(call);
        g_calls = 0;
        g_got = "(not called)";
        StackHeight height(config, call);
        EXPECT_EQ(config.RunString(call.c_str(), false), c.received != nullptr);
        EXPECT_EQ(g_calls, c.received != nullptr ? 1 : 0);
        EXPECT_EQ(g_got, c.received != nullptr ? c.received : "(not called)");
    }
}

TEST_F(LuaBindingTest, WideStringsNeedTheStatesTag)
{
    LuaConfig config("NoTag");
    // Without a "wchar_t" tag no userdata is a wide string, plain ones included.
    LuaBinding::Obj take = LuaBinding::Bind(&config, "takeWide", "", TakeWide);
    EXPECT_FALSE(config.RunString("takeWide(_LuaConfig)", false));
    EXPECT_EQ(g_calls, 0);
}

TEST_F(LuaBindingTest, ArgumentCountsAndUsage)
{
    LuaConfig config("Counts");
    LuaBinding::Obj two = LuaBinding::Bind(&config, "pair", "pair(number, number)", +[](int a, int b) { Got(std::to_string(a + b)); });
    LuaBinding::Obj none = LuaBinding::Bind(&config, "nothing", "", +[]() { Got("nothing"); });
    const struct {
        const char* call;
        bool ok;
    } cases[] = {
        {"pair(1, 2)", true}, {"pair(1)", false}, {"pair(1, 2, 3)", false}, {"pair()", false},
        {"nothing()", true},  {"nothing(1)", false},
    };
    for (const auto& c : cases) {
        g_calls = 0;
        EXPECT_EQ(config.RunString(c.call, false), c.ok) << c.call;
        EXPECT_EQ(g_calls, c.ok ? 1 : 0) << c.call;
    }
    EXPECT_EQ(TraceCount("[pair]: invalid number of arguments"), 3) << AllReports();
    EXPECT_EQ(TraceCount("[nothing]: invalid number of arguments"), 1);
    EXPECT_FALSE(config.RunString("pair(1, 'x')", false));
    EXPECT_EQ(TraceCount("pair(number, number)"), 1) << "a wrong type raises the usage text";
}

TEST_F(LuaBindingTest, Results)
{
    LuaConfig config("Results");
    config.AddTag("wchar_t", nullptr, nullptr);
    std::vector<LuaBinding::Obj> bound = {
        LuaBinding::Bind(&config, "rTrue", "", +[]() { return true; }),
        LuaBinding::Bind(&config, "rFalse", "", +[]() { return false; }),
        LuaBinding::Bind(&config, "rInt", "", +[]() { return -7; }),
        LuaBinding::Bind(&config, "rUInt", "", +[]() { return 4000000000u; }),
        LuaBinding::Bind(&config, "rULong", "", +[]() { return 4000000001ul; }),
        LuaBinding::Bind(&config, "rFloat", "", +[]() { return 0.5f; }),
        LuaBinding::Bind(&config, "rDouble", "", +[]() { return 0.25; }),
        LuaBinding::Bind(&config, "rText", "", +[]() -> const char* { return "text"; }),
        LuaBinding::Bind(&config, "rNull", "", +[]() -> const char* { return nullptr; }),
        LuaBinding::Bind(&config, "rVector", "", +[]() { return vector3(1, 2, 3); }),
        LuaBinding::Bind(&config, "rMatrix", "", +[]() { return matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9); }),
        LuaBinding::Bind(&config, "rWide", "", MakeWide),
        LuaBinding::Bind(&config, "rVoid", "", +[]() { Got("void"); }),
        LuaBinding::Bind(&config, "rPosition", "", +[]() {
            PositionAndCoordsysResult result;
            result.found = true;
            result.position = vector3(10, 20, 30);
            result.coordsys = matrix3(1, 0, 0, 0, 1, 0, 0, 0, 1);
            return result;
        }),
    };
    ASSERT_TRUE(config.RunString("a = rTrue() b = rFalse() c = rInt() d = rUInt() e = rULong() f = rFloat() g = rDouble()"
                                 " h = rText() i = rNull() j = rVector() k = rMatrix() l = rWide() m = rVoid() n = rPosition()",
                                 false));
    const struct {
        const char* name;
        const char* value;
    } scalars[] = {{"a", "1"},         {"b", "0"},   {"c", "-7"},   {"d", "4000000000"}, {"e", "4000000001"},
                   {"f", "0.5"},       {"g", "0.25"}, {"h", "text"}, {"i", "<nil>"},        {"m", "<nil>"}};
    for (const auto& s : scalars)
        EXPECT_EQ(Global(config, s.name), s.value) << s.name;
    float floats[16];
    EXPECT_EQ(config.GetFloatArray("j", floats, 16), 3u);
    EXPECT_EQ(Floats(floats, 3), "1,2,3");
    EXPECT_EQ(config.GetFloatArray("k", floats, 16), 9u);
    EXPECT_EQ(Floats(floats, 9), "1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(config.GetFloatArray("n", floats, 16), 13u);
    EXPECT_EQ(Floats(floats, 13), "1,10,20,30,1,0,0,0,1,0,0,0,1");
    lua_State* L = config.GetState();
    lua_getglobal(L, "l");
    EXPECT_EQ(lua_tag(L, -1), LuaConfig::GetTag(L, "wchar_t"));
    EXPECT_EQ(lua_touserdata(L, -1), MakeWide());
    lua_pop(L, 1);
    EXPECT_EQ(g_got, "void");
}

// ----- the family, by arity and functor kind ----------------------------------------------------

int Sum0() { return 0; }
int Sum1(int a) { return a; }
int Sum2(int a, int b) { return a + b; }
int Sum3(int a, int b, int c) { return a + b + c; }
int Sum4(int a, int b, int c, int d) { return a + b + c + d; }
int Sum5(int a, int b, int c, int d, int e) { return a + b + c + d + e; }
int Sum6(int a, int b, int c, int d, int e, int f) { return a + b + c + d + e + f; }
int Sum7(int a, int b, int c, int d, int e, int f, int g) { return a + b + c + d + e + f + g; }
int Sum8(int a, int b, int c, int d, int e, int f, int g, int h) { return a + b + c + d + e + f + g + h; }
int Sum10(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j)
{
    return a + b + c + d + e + f + g + h + i + j;
}

struct Counter {
    int base = 100;
    int Add0() { return base; }
    int Add2(int a, int b) { return base + a + b; }
    int Add5(int a, int b, int c, int d, int e) { return base + a + b + c + d + e; }
    int Get0() const { return base; }
    int Get1(int a) const { return base * a; }
    int Get2(int a, float b) const { return base + a + static_cast<int>(b); }
    int Add8(int a, int b, int c, int d, int e, int f, int g, int h) { return base + a + b + c + d + e + f + g + h; }
    int Add16(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l, int m, int n, int o,
              int p)
    {
        return base + a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p;
    }
};

TEST_F(LuaBindingTest, EveryArityAndFunctorKind)
{
    LuaConfig config("Family");
    Counter counter;
    // Under the family's own names.
    using F2 = LuaBinding::Functor2Free<int, int, int>;
    using M2 = LuaBinding::Functor2MemberConst<int, float, int, Counter>;
    using M16 = LuaBinding::Functor16Member<int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                                            int, int, Counter>;
    std::vector<LuaBinding::Obj> bound = {
        LuaBinding::Obj(new LuaBinding::ObjInternal2<int, int, int, F2>(&config, "sum2", "", F2{Sum2})),
        LuaBinding::Obj(new LuaBinding::ObjInternal2<int, float, int, M2>(&config, "get2", "", M2{&counter, &Counter::Get2})),
        LuaBinding::Obj(new LuaBinding::ObjInternal16<int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                                                      int, int, int, M16>(&config, "add16", "", M16{&counter, &Counter::Add16})),
        LuaBinding::Bind(&config, "sum0", "", Sum0),
        LuaBinding::Bind(&config, "sum1", "", Sum1),
        LuaBinding::Bind(&config, "sum3", "", Sum3),
        LuaBinding::Bind(&config, "sum4", "", Sum4),
        LuaBinding::Bind(&config, "sum5", "", Sum5),
        LuaBinding::Bind(&config, "sum6", "", Sum6),
        LuaBinding::Bind(&config, "sum7", "", Sum7),
        LuaBinding::Bind(&config, "sum8", "", Sum8),
        LuaBinding::Bind(&config, "sum10", "", Sum10),
        LuaBinding::Bind(&config, "add0", "", &counter, &Counter::Add0),
        LuaBinding::Bind(&config, "add2", "", &counter, &Counter::Add2),
        LuaBinding::Bind(&config, "add5", "", &counter, &Counter::Add5),
        LuaBinding::Bind(&config, "add8", "", &counter, &Counter::Add8),
        LuaBinding::Bind(&config, "get0", "", &counter, &Counter::Get0),
        LuaBinding::Bind(&config, "get1", "", &counter, &Counter::Get1),
    };
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"sum0()", "0"},
        {"sum1(1)", "1"},
        {"sum2(1, 2)", "3"},
        {"sum3(1, 2, 3)", "6"},
        {"sum4(1, 2, 3, 4)", "10"},
        {"sum5(1, 2, 3, 4, 5)", "15"},
        {"sum6(1, 2, 3, 4, 5, 6)", "21"},
        {"sum7(1, 2, 3, 4, 5, 6, 7)", "28"},
        {"sum8(1, 2, 3, 4, 5, 6, 7, 8)", "36"},
        {"sum10(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)", "55"},
        {"add0()", "100"},
        {"add2(1, 2)", "103"},
        {"add5(1, 2, 3, 4, 5)", "115"},
        {"add8(1, 2, 3, 4, 5, 6, 7, 8)", "136"},
        {"add16(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)", "236"},
        {"get0()", "100"},
        {"get1(3)", "300"},
        {"get2(1, 2.5)", "103"},
    };
    for (const auto& c : cases) {
        const std::string script = std::string("r = ") + c.call;
        ASSERT_TRUE(config.RunString(script.c_str(), false)) << c.call;
        EXPECT_EQ(Global(config, "r"), c.result) << c.call;
    }
    counter.base = 1000;
    ASSERT_TRUE(config.RunString("r = add0()", false));
    EXPECT_EQ(Global(config, "r"), "1000") << "members are called on their object";
}

// ----- handles ------------------------------------------------------------------------------------

TEST_F(LuaBindingTest, HandlesShareTheirBinding)
{
    LuaConfig config("Handles");
    static std::vector<std::string> cleared;
    cleared.clear();
    config.SetOnClear([](const char* name) { cleared.emplace_back(name); });
    LuaBinding::Obj first = LuaBinding::Bind(&config, "shared", "", Sum1);
    {
        LuaBinding::Obj second = first;
        EXPECT_EQ(second.Get(), first.Get());
        second = second;
        second = first;
        first.Reset();
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(Global(config, "shared"), "<function>") << "one handle still holds it";
        first = second;
    }
    EXPECT_EQ(Global(config, "shared"), "<function>");
    first.Reset();
    EXPECT_EQ(Global(config, "shared"), "<nil>");
    EXPECT_EQ(cleared, (std::vector<std::string>{"shared"}));

    // Replacing a binding by another of the same name.
    LuaBinding::Obj a = LuaBinding::Bind(&config, "name", "", +[]() { return 1; });
    LuaBinding::Obj b = LuaBinding::Bind(&config, "name", "", +[]() { return 2; });
    ASSERT_TRUE(config.RunString("r = name()", false));
    EXPECT_EQ(Global(config, "r"), "2");
}

TEST_F(LuaBindingTest, AFunctionKeptByAScriptOutlivesItsBindingSafely)
{
    LuaConfig config("Kept");
    {
        LuaBinding::Obj bound = LuaBinding::Bind(&config, "keep", "", Sum1);
        ASSERT_TRUE(config.RunString("saved = {f = keep}", false));
    }
    EXPECT_EQ(Global(config, "keep"), "<nil>");
    EXPECT_FALSE(config.RunString("r = saved.f(1)", false));
    EXPECT_EQ(TraceCount("[keep]: the function is no longer bound"), 1) << AllReports();
    ASSERT_TRUE(config.RunString("saved = nil", false));
    config.GarbageCollect();
    // And the other way round: the closure collected while its binding lives.
    LuaBinding::Obj bound = LuaBinding::Bind(&config, "again", "", Sum1);
    ASSERT_TRUE(config.RunString("again = nil", false));  // refused: protected
    config.ClearFunction("again");
    config.GarbageCollect();
    bound.Reset();
}

// ----- errors inside bound functions ----------------------------------------------------------

int g_destroyed = 0;
struct Guard {
    ~Guard() { ++g_destroyed; }
};

struct Failing {
    LuaConfig* config;
    int Raise(int x)
    {
        Guard guard;
        std::string owned(200, 'x');  // heap memory released by unwinding
        lua_error(config->GetState(), "raised inside a bound function");
        return x + static_cast<int>(owned.size());
    }
    int Nested(int x)
    {
        Guard guard;
        const bool ran = config->RunString("undefined.field = 1", false);
        return ran ? -1 : x;
    }
};

TEST_F(LuaBindingTest, ALuaErrorUnwindsThroughNativeFrames)
{
    LuaConfig config("Unwind");
    Failing failing{&config};
    LuaBinding::Obj raise = LuaBinding::Bind(&config, "raise", "", &failing, &Failing::Raise);
    LuaBinding::Obj nested = LuaBinding::Bind(&config, "nested", "", &failing, &Failing::Nested);
    g_destroyed = 0;
    {
        StackHeight height(config, "raise");
        EXPECT_FALSE(config.RunString("r = raise(1)", false));
    }
    EXPECT_EQ(g_destroyed, 1) << "the destructor of the native frame ran";
    EXPECT_EQ(TraceCount("raised inside a bound function"), 1);
    EXPECT_EQ(Global(config, "r"), "<nil>");
    // A failure inside a nested run stays inside it.
    ASSERT_TRUE(config.RunString("r = nested(7)", false));
    EXPECT_EQ(Global(config, "r"), "7");
    EXPECT_EQ(g_destroyed, 2);
    // The state goes on.
    ASSERT_TRUE(config.RunString("x = 1", false));
    EXPECT_FALSE(config.RunString("raise(2)", false));
    EXPECT_EQ(g_destroyed, 3);
}

// ----- calls into Lua -----------------------------------------------------------------------------

TEST_F(LuaBindingTest, CallsByNameWithTypedArguments)
{
    LuaConfig config("Calls");
    ASSERT_TRUE(config.RunString("journal = '' "
                                 "function record(...) local i = 1 while i <= arg.n do journal = journal .. tostring(arg[i]) .. ';' i = i + 1 end end "
                                 "function none() end  function zero() return 0 end  function one() return '1' end "
                                 "function word() return 'x' end  function half(n) return n / 2 end "
                                 "function fails() undefined.x = 1 end  notAFunction = {}",
                                 false))
        << AllReports();
    StackHeight height(config, "calls");
    LuaBinding::Call<void> call;
    EXPECT_TRUE(call.Execute(&config, "record"));
    EXPECT_TRUE(call.Execute<const char*>(&config, "record", "text"));
    EXPECT_TRUE(call.Execute<const char*>(&config, "record", nullptr));
    EXPECT_TRUE(call.Execute<float>(&config, "record", 1.5f));
    EXPECT_TRUE(call.Execute<int>(&config, "record", -3));
    EXPECT_TRUE((call.Execute<const char*, float>(&config, "record", "a", 2.5f)));
    EXPECT_TRUE((call.Execute<const char*, const char*>(&config, "record", "a", "b")));
    EXPECT_TRUE((call.Execute<int, unsigned int>(&config, "record", 1, 4000000000u)));
    EXPECT_TRUE((call.Execute<const char*, const char*, float>(&config, "record", "a", "b", 0.25f)));
    EXPECT_TRUE((call.Execute<const char*, float, float>(&config, "record", "a", 1.0f, 2.0f)));
    EXPECT_TRUE((call.Execute<const char*, int, unsigned int>(&config, "record", "a", -1, 7u)));
    EXPECT_EQ(Global(config, "journal"), "text;nil;1.5;-3;a;2.5;a;b;1;4000000000;a;b;0.25;a;1;2;a;-1;7;");

    EXPECT_FALSE(call.Execute(&config, "notAFunction")) << "a table is not called";
    EXPECT_FALSE(call.Execute(&config, "missing"));
    EXPECT_FALSE(call.Execute(nullptr, "record"));
    EXPECT_EQ(TraceCount("LUA 'Calls'"), 0) << "a missing function is not an error";
    EXPECT_FALSE(call.Execute(&config, "fails"));
    EXPECT_EQ(TraceCount("attempt to index global `undefined'"), 1);

    LuaBinding::Call<bool> test;
    EXPECT_FALSE(test.Execute(&config, "none")) << "no result";
    EXPECT_TRUE(test.Execute(&config, "zero"));
    EXPECT_FALSE(test.GetValue());
    EXPECT_TRUE(test.Execute(&config, "one"));
    EXPECT_TRUE(test.GetValue());
    EXPECT_FALSE(test.Execute(&config, "word"));
    EXPECT_TRUE(test.GetValue()) << "a result that is not a number keeps the last value";
    EXPECT_FALSE(test.Execute(&config, "fails"));

    LuaBinding::Call<float> halve;
    EXPECT_TRUE(halve.Execute<int>(&config, "half", 5));
    EXPECT_EQ(halve.GetValue(), 2.5f);
}

TEST_F(LuaBindingTest, CallsByReference)
{
    LuaConfig config("Refs");
    ASSERT_TRUE(config.RunString("got = ''  function take(v) got = got .. tostring(v) .. ';' end  t = {}", false));
    const int ref = config.CreateRef("take");
    const int tableRef = config.CreateRef("t");
    StackHeight height(config, "refs");
    LuaBinding::CallRef<void> call;
    EXPECT_TRUE(call.Execute<bool>(&config, ref, true));
    EXPECT_TRUE(call.Execute<bool>(&config, ref, false));
    EXPECT_TRUE(call.Execute<int>(&config, ref, 12));
    EXPECT_TRUE(call.Execute(&config, ref));
    EXPECT_EQ(Global(config, "got"), "1;0;12;nil;");
    EXPECT_FALSE(call.Execute(&config, tableRef));
    EXPECT_FALSE(call.Execute(&config, LUA_REFNIL));
    EXPECT_FALSE(call.Execute(&config, LUA_NOREF));
    EXPECT_FALSE(call.Execute(&config, 12345));
    config.RemoveRef(ref);
    EXPECT_FALSE(call.Execute(&config, ref));
}

TEST_F(LuaBindingTest, AFailingGlobalReadIsAFailedCall)
{
    LuaConfig config("Trap");
    config.RegisterDefaultLibs(LuaConfig::LIB_Base);
    ASSERT_TRUE(config.RunString("settagmethod(tag(nil), 'getglobal', function(name) error('no ' .. name) end)", false));
    StackHeight height(config, "trap");
    LuaBinding::Call<void> call;
    EXPECT_FALSE(call.Execute(&config, "anything"));
    EXPECT_EQ(AlertsContaining("no anything"), 1);
}

}  // namespace
