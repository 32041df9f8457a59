// The string, math and base libraries: each case is an expression and what it prints.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <string>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace LuaTest {
namespace {

// expression goes to print as an argument list, so expected holds its values joined by tabs. A
// call that isn't last in the list gives exactly one value and the last one gives all of its
// results: "strfind('hello world', 'o w'), strfind('hello', 'l+')" prints 5 from the first call
// and 3, 4 from the second.
struct ValueCase {
    const char* expression;
    const char* expected;
};

class LibraryTest : public LuaStateTest {
protected:
    // Value runs each expression as a chunk that has to succeed, so an unexpected Lua error fails
    // the row as well. The trace names the row, since the failure's own location is the same for
    // the whole table.
    void Check(const ValueCase* cases, size_t n)
    {
        for (size_t i = 0; i < n; i++) {
            SCOPED_TRACE(cases[i].expression);
            EXPECT_EQ(Value(cases[i].expression), cases[i].expected);
        }
    }
};

// Empty strings show up as bare tabs, so the tabs at the end of an expected text matter. strfind
// gives start and end, then the captures; gsub gives the new string, then the number of matches.
// In "gsub('abc', 'b*', 'X')" the pattern matches nothing before a, then b, then nothing before c
// and nothing at the end: XaXXcX with 4 matches.
const ValueCase kStringCases[] = {
    {"strlen(''), strlen('abc')", "0\t3"},
    {"strsub('hello', 2, 4), strsub('hello', -3), strsub('hello', 2), strsub('hello', 0), strsub('hello', 4, 2)",
     "ell\tllo\tello\thello\t"},
    {"strsub('hello', -100, 100), strsub('hello', 6)", "hello\t"},
    {"strlower('AbC1!'), strupper('aBc\\233')", "abc1!\tABC\xe9"},
    {"strrep('ab', 3), strrep('x', 0), strrep('x', -1)", "ababab\t\t"},
    {"strbyte('A'), strbyte('abc', 3), strbyte('abc', -1)", "65\t99\t99"},
    {"strchar(72, 105), strchar()", "Hi\t"},
    {"strfind('hello world', 'o w'), strfind('hello', 'l+')", "5\t3\t4"},
    {"strfind('hello', 'xyz'), strfind('a.b', '.', 1, 1)", "nil\t2\t2"},
    {"strfind('a+b', '+', 1, nil)", "2\t2"},
    {"strfind('key = value', '(%w+) = (%w+)')", "1\t11\tkey\tvalue"},
    {"strfind('abc', 'b', -1), strfind('abc', 'c', -1), strfind('', '')", "nil\t3\t1\t0"},
    {"strfind('  x', '^%s*(.-)%s*$')", "1\t3\tx"},
    {"strfind('THE (quick) fox', '%((%a+)%)')", "5\t11\tquick"},
    {"strfind('f(a(b)c)d', '%b()')", "2\t8"},
    {"strfind('hello ll', '(l+)o %1'), strfind('hello hello', '(l+)o %1')", "3\tnil"},
    {"strfind('abc', '()')", "1\t0\t"},
    {"strfind('af', '%f'), strfind('[x]', '[]]'), strfind('a-z', '[a%-]', 2)", "2\t3\t2\t2"},
    {"strfind('x\\0y', '%z'), strfind('12ab', '%D+')", "2\t3\t4"},
    {"gsub('hello world', '(%w+)', '%1 %1')", "hello hello world world\t2"},
    {"gsub('hello world', '(%w+)', '%1 %1', 1)", "hello hello world\t1"},
    {"gsub('hello world from Lua', '(%w+)%s*(%w+)', '%2 %1')", "world hello Lua from\t2"},
    {"gsub('abc', '', '-')", "-a-b-c-\t4"},
    {"gsub('abc', 'b*', 'X')", "XaXXcX\t4"},
    {"gsub('100%', '%%', ' percent')", "100 percent\t1"},
    {"gsub('a.b', '%.', '%%')", "a%b\t1"},
    {"gsub('one two', '(%w+)', function(w) return strupper(w) end)", "ONE TWO\t2"},
    {"gsub('a b', '%w', function() return 7 end)", "7 7\t2"},
    {"gsub('a b', '%w', function() end)", " \t2"},
    {"format('%d|%5.2f|%s|%-3s|%03d', 42, 3.14159, 'x', 'ab', 7)", "42| 3.14|x|ab |007"},
    {"format('%2$d -> %1$03d', 1, 34)", "34 -> 001"},
    {"format('%x %X %o %c', 255, 255, 8, 65)", "ff FF 10 A"},
    {"format('%x', -1), format('%d', 3e9), format('%d', '12')", "ffffffff\t-2147483648\t12"},
    {"format('%e %g %G', 12345.678, 0.0001, 1e20)", "1.234568e+04 0.0001 1E+20"},
    {"format('%s', 12), format('%.3s', 'abcdef'), format('%%')", "12\tabc\t%"},
    {"format('%q', 'a \"q\" \\\\ \\n x\\r y\\0z')", "\"a \\\"q\\\" \\\\ \\\n x\r y\\000z\""},
    {"strlen(format('%s', strrep('x', 300)))", "300"},
};

TEST_F(LibraryTest, StringLibrary)
{
    Check(kStringCases, std::size(kStringCases));
}

TEST_F(LibraryTest, ManualGsubExamples)
{
    // The capture between the dollar signs, "return 4+5", is handed to dostring as a chunk, and
    // the 9 it returns replaces the whole match, dollar signs included.
    EXPECT_EQ(Value("gsub('4+5 = $return 4+5$', '%$(.-)%$', dostring)"), "4+5 = 9\t1");
    // %t is an upvalue: the function gets the value t has when the function is created. That value
    // is a table reference, so tinsert(%t, w) fills the same table that the chunk prints
    // afterwards.
    const char* code = R"lua(
        local t = {name = "lua", version = "4.0"}
        x = gsub("$name - $version", "%$(%w+)", function (v) return %t[v] end)
        print(x)
        t = {n = 0}
        gsub("first second word", "(%w+)", function (w) tinsert(%t, w) end)
        print(t[1], t[2], t[3], t.n)
    )lua";
    EXPECT_EQ(Eval(code), "lua - 4.0\nfirst\tsecond\tword\t3\n");
}

// message is only a part of the expected alert, which leaves the position and traceback around it
// free to change.
struct ErrorValueCase {
    const char* code;
    const char* message;
};

// The first rows probe the limits of the start position. With a subject of length 3, -4 counts
// from the end to 3 + 1 - 4 = 0, which is as invalid as an explicit 0, and 5 lies beyond the
// position just after the last character. The strrep row asks for 10^10 bytes, so the size has to
// be checked before the buffer is built.
const ErrorValueCase kStringErrors[] = {
    {"strfind('abc', 'a', 0)", "bad argument #3 to `strfind' (out of range)"},
    {"strfind('abc', 'a', 5)", "out of range"},
    {"strfind('abc', 'a', -4)", "out of range"},
    {"strbyte('abc', 4)", "out of range"},
    {"gsub('abc', 'b', '%1')", "invalid capture index"},
    {"gsub('abc', '(b)', '%0')", "invalid capture index"},
    {"gsub('abc', 'b', {})", "string or function expected"},
    {"strfind('abc', '[a')", "missing `]'"},
    {"strfind('abc', '%')", "ends with `%'"},
    {"strfind('abc', '(()')", "unfinished capture"},
    {"strfind('abc', '(a))')", "invalid pattern capture"},
    {"format('%123d', 1)", "width or precision too long"},
    {"format('%y', 1)", "invalid option"},
    {"format('%d')", "bad argument #2 to `format'"},
    {"strchar(256)", "invalid value"},
    {"strrep(strrep('x', 100000), 100000)", "string size overflow"},
};

TEST_F(LibraryTest, StringErrors)
{
    for (const ErrorValueCase& c : kStringErrors) {
        SCOPED_TRACE(c.code);
        // Run doesn't clear the captured text as Eval does. Without this, a row could pass on the
        // alert of the row before it, and several neighbours expect the same "out of range".
        Alerts().clear();
        EXPECT_EQ(Run(std::string("x = ") + c.code), LUA_ERRRUN);
        EXPECT_NE(Alerts().find(c.message), std::string::npos) << Alerts();
    }
}

// Two sides of one limit. A chain of 500 optional items that all match has to end in a Lua error
// instead of using up the C stack, while a single '.-' that grows over 3000 characters has to work
// and just find nothing. The limit therefore concerns the nesting of the match, not the length of
// the subject.
TEST_F(LibraryTest, PatternsCannotExhaustTheStack)
{
    std::string pattern;
    for (int i = 0; i < 500; i++) pattern += "a?";
    Alerts().clear();
    EXPECT_EQ(Run("x = strfind(strrep('a', 500), '" + pattern + "')"), LUA_ERRRUN);
    EXPECT_NE(Alerts().find("pattern too complex"), std::string::npos);
    EXPECT_EQ(Value("strfind(strrep('a', 3000), '.-b')"), "nil");
}

// Angles are in degrees both ways, and numbers print with 16 significant digits, which is why
// tan(45) isn't a plain 1. mod takes the sign of the dividend, so mod(-7, 3) is -1. frexp(8) is
// cut to 0.5 at the front of the list but gives 0.5 and 4 at its end, as 8 = 0.5 * 2^4.
const ValueCase kMathCases[] = {
    {"sin(90), cos(0), tan(45)", "1\t1\t0.9999999999999999"},
    {"asin(1), acos(0), atan(1), atan2(1, 1), atan2(1, -1)", "90\t90\t45\t45\t135"},
    {"deg(PI), rad(180) == PI, PI", "180\t1\t3.141592653589793"},
    {"abs(-3), ceil(2.1), floor(-2.1), mod(7, 3), mod(-7, 3), sqrt(16)", "3\t3\t-3\t1\t-1\t4"},
    {"min(3, 1, 2), max(3, 1, 2), max(5)", "1\t3\t5"},
    {"frexp(8), ldexp(0.5, 4), frexp(8)", "0.5\t8\t0.5\t4"},
    {"exp(0), log(1), log10(1000)", "1\t0\t3"},
    {"2 ^ 3, 2 ^ -1, 9 ^ 0.5", "8\t0.5\t3"},
};

TEST_F(LibraryTest, MathLibraryWorksInDegrees)
{
    Check(kMathCases, std::size(kMathCases));
}

TEST_F(LibraryTest, RandomDrawsTheWindowsCompatibleSequence)
{
    // The engine's rand: seed * 214013 + 2531011, bits 16-30.
    srand_wincompatible(1);
    std::string expected;
    for (int i = 0; i < 5; i++) {
        const int r = rand_wincompatible();
        // The remainder lies in 0 to 32766, so d stays below 1; a draw of 32767 wraps to 0.
        const double d = static_cast<double>(r % 32767) / 32767.0;
        char buff[64];
        std::snprintf(buff, sizeof(buff), "%s%.16g", i ? "\t" : "", d);
        expected += buff;
    }
    // The loop above has moved the shared generator on by five draws, so it has to be seeded again
    // before Lua can repeat them.
    srand_wincompatible(1);
    EXPECT_EQ(Value("random(), random(), random(), random(), random()"), expected);
    // The same stream as the engine's: randomseed reseeds it.
    EXPECT_EQ(Eval("randomseed(42) a = random(100) b = random(5, 10) print(a, b)"), [] {
        // Both sides seed the generator themselves, so it doesn't matter which argument of
        // EXPECT_EQ is evaluated first. Within the lambda the order of the two draws counts.
        // random(100) scales d to 0..99 and adds 1; random(5, 10) covers 6 values, 0..5, and adds
        // 5.
        srand_wincompatible(42);
        const int a = static_cast<int>((rand_wincompatible() % 32767) / 32767.0 * 100) + 1;
        const int b = static_cast<int>((rand_wincompatible() % 32767) / 32767.0 * 6) + 5;
        return std::to_string(a) + "\t" + std::to_string(b) + "\n";
    }());
    srand_wincompatible(7);
    const int first = rand_wincompatible();
    EXPECT_EQ(Eval("randomseed(7) print(random(32767))"), std::to_string(static_cast<int>((first % 32767) / 32767.0 * 32767) + 1) + "\n");
    // An upper limit below 1, an empty interval and a third argument are errors.
    EXPECT_EQ(Run("random(0)"), LUA_ERRRUN);
    EXPECT_EQ(Run("random(5, 1)"), LUA_ERRRUN);
    EXPECT_EQ(Run("random(1, 2, 3)"), LUA_ERRRUN);
}

TEST_F(LibraryTest, BaseLibraryOddities)
{
    // getn takes a numeric n, cut to an integer, and otherwise the largest numeric index, hence 3
    // for n = 'x'. foreach and foreachi stop at the first result that isn't nil and return it.
    // setglobal returns nothing, which becomes nil in the middle of the list.
    const ValueCase cases[] = {
        {"getn({n = 2.5}), getn({n = -1}), getn({1, 2, 3; n = 'x'})", "2\t-1\t3"},
        {"type(rawgettable), type(rawsettable), rawget(rawset({}, 1, 'v'), 1)", "function\tfunction\tv"},
        {"tag(nil), tag(1), tag('s'), tag({}), tag(print), tag(function() end)", "1\t2\t3\t4\t5\t5"},
        {"type(nil), type(1), type('s'), type({}), type(print), type(_STDOUT)",
         "nil\tnumber\tstring\ttable\tfunction\tuserdata"},
        {"_VERSION", "Lua 4.0"},
        {"foreach({5}, function(k, v) return v * 2 end), foreachi({1, 2}, function(i, v) if i == 2 then return 'two' end end)",
         "10\ttwo"},
        {"next({}), next({7})", "nil\t1\t7"},
        {"tostring(print) == tostring(print), strfind(tostring({}), '^table: 0x%x%x%x%x%x%x%x%x$') ~= nil", "1\t1"},
        {"getglobal('_VERSION'), setglobal('weird name', 3), getglobal('weird name')", "Lua 4.0\tnil\t3"},
    };
    Check(cases, std::size(cases));
    // With more than three arguments the last one is the value, so 'x' is ignored.
    EXPECT_EQ(Eval("t = {n = 0} tinsert(t, 1, 'x', 'y') print(t[1], t[2], t.n)"), "y\tnil\t1\n");
    EXPECT_EQ(Eval("t = {} tinsert(t, 'a') tinsert(t, 'b') tinsert(t, 1, 'c') print(t.n, t[1], t[2], t[3])"),
              "3\tc\ta\tb\n");
    // Works on the global t left by the previous chunk, {c, a, b}. The first tremove takes b from
    // the end, the second takes c and moves a down to index 1. tremove({}) returns nothing, so no
    // tab follows the a.
    EXPECT_EQ(Eval("print(tremove(t), t.n, tremove(t, 1), t.n, t[1], tremove({}))"), "b\t2\tc\t1\ta\n");
    EXPECT_EQ(Run("next({}, 'absent')"), LUA_ERRRUN);
}

}  // namespace
}  // namespace LuaTest
