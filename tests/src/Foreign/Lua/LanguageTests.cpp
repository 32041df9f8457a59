// The Lua 4.0 language: each case is a chunk and what it prints.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace LuaTest {
namespace {

// One chunk with the exact text it prints: print puts tabs between its arguments and ends with a
// line end, so a case with two calls of print expects two lines.
struct Case {
    const char* name;
    const char* code;
    const char* expected;
};

class LanguageTest : public LuaStateTest {
protected:
    // Closes the state it finds in L before opening its own, and leaves the last one open in L
    // when the loop ends. A case can therefore rely on the libraries but not on globals set by an
    // earlier row.
    void RunCases(const Case* cases, size_t count)
    {
        for (size_t i = 0; i < count; i++) {
            SCOPED_TRACE(cases[i].name);
            // A fresh state for each case, so that no global leaks from one to the next.
            lua_close(L);
            L = lua_open(0);
            OpenAll(L);
            EXPECT_EQ(Eval(cases[i].code), cases[i].expected) << cases[i].code;
        }
    }
};

// In a multiple assignment the subscripts and values are worked out first, then stored from right
// to left. With i = 1, both targets t[i] mean t[1]: 'y' is stored first and 'x' over it, so x
// remains, and i becomes 2 last. Likewise a, b, a = 1, 2, 3 leaves 1 in a. A local becomes visible
// only after its own statement, so local x = x + 1 reads the global 10 and gives 11.
const Case kScoping[] = {
    {"block scope", "local x = 1 do local x = 2 print(x) end print(x)", "2\n1\n"},
    {"local sees the global before it", "x = 10 local x = x + 1 print(x, globals().x)", "11\t10\n"},
    {"missing values are nil", "local a, b, c = 1, 2 print(a, b, c)", "1\t2\tnil\n"},
    {"extra values are dropped", "local a, b = 1, 2, 3 print(a, b)", "1\t2\n"},
    {"assignment stores right to left", "a, b, a = 1, 2, 3 print(a, b)", "1\t2\n"},
    {"subscripts use the old values", "i = 1 t = {} i, t[i], t[i] = 2, 'x', 'y' print(i, t[1], t[2])", "2\tx\tnil\n"},
    {"manual: i, a[i] = 4, 20", "i = 3 a = {} i, a[i] = 4, 20 print(a[3], a[4], i)", "20\tnil\t4\n"},
    {"swap", "local x, y = 1, 2 x, y = y, x print(x, y)", "2\t1\n"},
    {"assignment of a longer list", "x = 1, print('evaluated') print(x)", "evaluated\n1\n"},
    {"local table target in a multiple assignment", "local t, k = {}, 'a' t[k], k = 1, 'b' print(t.a, t.b, k)",
     "1\tnil\tb\n"},
    {"computed key with a local table", "local t = {} function key() return 'k' end t[key()], x = 5, 6 print(t.k, x)",
     "5\t6\n"},
    {"repeat's condition does not see the body's locals", "x = 1 repeat local x = nil until x print('ok')", "ok\n"},
    {"for variables end with the loop", "for i = 1, 2 do end print(i)", "nil\n"},
};

// The % form copies a value into the closure at the moment the closure is made. Setting v to 2
// afterwards still prints 1, and make(1) and make(2) keep separate values. For a table the copy is
// a reference, so the closure can still change fields that the outer function sees.
const Case kUpvalues[] = {
    {"upvalue of a parameter", "function make(n) return function(x) return x + %n end end f = make(10) print(f(5))",
     "15\n"},
    {"frozen when the closure is made", "local v = 1 local f = function() return %v end v = 2 print(f())", "1\n"},
    {"a global upvalue is frozen too", "g = 1 function f() return %g end g = 2 print(f())", "1\n"},
    {"a table upvalue stays writable", "local t = {} local f = function() %t.x = 5 end f() print(t.x)", "5\n"},
    {"two closures, two values",
     "function make(n) return function() return %n end end a, b = make(1), make(2) print(a(), b())", "1\t2\n"},
    {"the same upvalue twice", "local n = 3 f = function() return %n + %n end print(f())", "6\n"},
};

// A call in the middle of a list gives one value, and a call at the end gives all of its values:
// f(r(), 10) passes 1 and 10, while f(r()) passes 1, 2, 3, of which f keeps two. Parentheses do
// not cut the results to one here. Extra arguments go into a local table arg with their count in
// n, so g(3, 4, 5, 8) has arg.n == 2, and a global named arg stays untouched.
const Case kFunctions[] = {
    {"manual: vararg mapping",
     "function g(a, b, ...) return a, b, arg.n, arg[1], arg[2] end print(g(3)) print(g(3, 4)) print(g(3, 4, 5, 8))",
     "3\tnil\t0\tnil\tnil\n3\t4\t0\tnil\tnil\n3\t4\t2\t5\t8\n"},
    {"manual: g(5, r())", "function r() return 1, 2, 3 end function g(a, b, ...) return a, b, arg.n, arg[1], arg[2] end print(g(5, r()))",
     "5\t1\t2\t2\t3\n"},
    {"manual: f(r(), 10) and f(r())", "function f(a, b) return a, b end function r() return 1, 2, 3 end print(f(r(), 10)) print(f(r()))",
     "1\t10\n1\t2\n"},
    {"manual: adjustments", "function f() return 1, 2, 3 end a, b, c = f(), 10 print(a, b, c) a, b, c = 10, f() print(a, b, c)",
     "1\t10\tnil\n10\t1\t2\n"},
    {"a parenthesised call keeps every result", "function f() return 1, 2 end print((f())) function g() return (f()) end print(g())",
     "1\t2\n1\t2\n"},
    {"methods", "obj = {v = 5} function obj:get(d) return self.v + d end print(obj:get(1), obj.get(obj, 2))", "6\t7\n"},
    {"string and table arguments", "function f(x) return type(x) end print(f'str', f{1}, f[[long]])",
     "string\ttable\tstring\n"},
    {"recursion", "function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end print(fib(15))",
     "610\n"},
    {"no results", "function f() end print(f())", "\n"},
    {"Lua and C functions are values", "f = print print(f == print, type(print), type(f))", "1\tfunction\tfunction\n"},
    {"do return end", "function f() do return 1 end print('x') end print(f())", "1\n"},
    {"call of a call", "function f() return function(x) return x * 2 end end print(f()(21))", "42\n"},
    {"arg of the main chunk is a global", "arg = 'global' function f(...) return arg.n end print(f(1, 2), arg)",
     "2\tglobal\n"},
};

// List items and keyed items form two parts divided by a semicolon. A list does not set n; getn
// counts the items instead. A call gives one value even as the last item, unlike in an argument
// list, so {f()} has one element and {f(), f()} has two. When a key is repeated the first value
// wins: x = 1, x = 2 leaves 1.
const Case kConstructors[] = {
    {"list", "t = {'v1', 'v2', 34} print(t[1], t[2], t[3], t.n)", "v1\tv2\t34\tnil\n"},
    {"both parts", "t = {type = 'list'; 'a', 'b'} print(t.type, t[1], t[2])", "list\ta\tb\n"},
    {"a key given twice keeps its first value", "t = {x = 1, x = 2} print(t.x)", "1\n"},
    {"a call gives one value, the last item too", "function f() return 1, 2, 3 end t = {f()} u = {f(), f()} print(getn(t), getn(u), t[1], u[2], t[2])",
     "1\t2\t1\t1\tnil\n"},
    {"manual: forms", "f = function(x) return x end x = {;} y = {'a', 'b',} z = {f(0), f(1), f(2),; n = 3,} print(getn(y), z[1], z[3], z.n)",
     "2\t0\t2\t3\n"},
    {"nested", "t = {{1, 2}, {3, 4}; k = {v = 'deep'}} print(t[2][1], t.k.v)", "3\tdeep\n"},
    {"computed keys", "t = {[1 + 1] = 'two', ['a' .. 'b'] = 'ab'} print(t[2], t.ab)", "two\tab\n"},
};

// C++ and Lua each remove one level of escapes, so a doubled backslash here is a single one in the
// chunk, while a plain \n or \xe9 reaches Lua as the raw byte. Numeric escapes in Lua are decimal:
// \97 is the letter a. A long string keeps a line end right after its brackets, which makes [[
// plus line end plus abc four bytes long, the first being 10.
const Case kStrings[] = {
    {"embedded zeros count", "print(strlen('a\\000b\\000c'))", "5\n"},
    {"manual: three equal literals", "print('alo\\n123\"' == '\\97lo\\10\\04923\"', 'alo\\n123\"' == [[alo\n123\"]])",
     "1\t1\n"},
    {"escapes", "print(strbyte('\\a'), strbyte('\\b'), strbyte('\\f'), strbyte('\\n'), strbyte('\\r'), strbyte('\\t'), "
                "strbyte('\\v'), strbyte('\\\\'), strbyte('\\''), strbyte(\"\\\"\"))",
     "7\t8\t12\t10\t13\t9\t11\t92\t39\t34\n"},
    {"backslash and line end", "print(strlen('a\\\nb'), strbyte('a\\\nb', 2))", "3\t10\n"},
    {"an unknown escape stands for its character", "print('\\q\\%')", "q%\n"},
    {"nested long strings", "s = [[a[[b]]c]] print(s)", "a[[b]]c\n"},
    {"a long string keeps its first line end", "s = [[\nabc]] print(strlen(s), strbyte(s))", "4\t10\n"},
    {"carriage returns are blanks", "x\r=\r1\rprint(x)", "1\n"},
    {"eight-bit strings", "print(strbyte('\\255'), strlen('\\200\\201'), strbyte('\xe9'))", "255\t2\t233\n"},
    {"comments", "-- a comment\nprint(1) -- and another", "1\n"},
    {"concatenation", "print('a' .. 'b' .. 'c' .. 1 .. 2)", "abc12\n"},
};

// Numbers print with up to 16 significant digits, so 2^53 appears in full and 1e16 switches to an
// exponent. With an explicit base the text is read as unsigned 32-bit: '-1' in base 16 wraps to
// 4294967295, and a 0x prefix is accepted, though plain tonumber refuses it. 'zz' in base 36 is 35
// * 36 + 35 = 1295.
const Case kNumbers[] = {
    {"text of numbers", "print(1e16, 1e15, 0.1, 1/3, 100, -0, 2^53)",
     "1e+16\t1000000000000000\t0.1\t0.3333333333333333\t100\t0\t9007199254740992\n"},
    {"numerals", "print(3, 3.0, 3.1416, 314.16e-2, 0.31416E1, .5, 5.)", "3\t3\t3.1416\t3.1416\t3.1416\t0.5\t5\n"},
    {"infinities", "print(1e300 * 1e300, -1e300 * 1e300)", "inf\t-inf\n"},
    {"strings in arithmetic", "print(10 / 4, 3 * '4', '10' + 1, ' 5 ' * 2, '1e1' - 1)", "2.5\t12\t11\t10\t9\n"},
    {"tonumber", "print(tonumber('  12  '), tonumber('1e2'), tonumber('abc'), tonumber('12a'), tonumber(''), "
                 "tonumber('.'), tonumber('5.'), tonumber('.5'), tonumber('0x10'), tonumber('- 1'))",
     "12\t100\tnil\tnil\tnil\tnil\t5\t0.5\tnil\tnil\n"},
    {"tonumber in a base", "print(tonumber('ff', 16), tonumber('777', 8), tonumber('zz', 36), tonumber('8', 8), "
                          "tonumber('-1', 16), tonumber(' 10 ', 2), tonumber('0x1F', 16))",
     "255\t511\t1295\tnil\t4294967295\t2\t31\n"},
    {"numbers in concatenation", "print(1 .. 2, 1.5 .. 'x', 10 .. '', 2^63 .. '')", "12\t1.5x\t10\t9.223372036854776e+18\n"},
    {"tostring", "print(tostring(12), tostring(1e100), tostring(-1.5), tostring(nil), tostring('s'))",
     "12\t1e+100\t-1.5\tnil\ts\n"},
    {"number keys", "t = {} t[1] = 'a' t[1.0] = 'b' t['1'] = 'c' print(t[1], t['1'])", "b\tc\n"},
};

// There is no boolean type: a comparison gives 1 or nil, and true and false are ordinary globals
// that are nil until set. Powers group from the right and bind tighter than minus, so 2 ^ 3 ^ 2 is
// 2 ^ 9 = 512 and -2 ^ 2 is -4. a <= b is taken as not (b < a); with NaN the inner test fails, so
// n <= 1 gives 1.
const Case kOperators[] = {
    {"equality does not convert", "print('0' == 0, 0 == 0, 'a' == 'a', {} == {}, nil == nil, 1 ~= 2)",
     "nil\t1\t1\tnil\t1\t1\n"},
    {"comparisons give 1 or nil", "print(1 < 2, 2 < 1, 'a' < 'b', 'b' <= 'a', 3 >= 3, 'ab' < 'abc', 'Z' < 'a')",
     "1\tnil\t1\tnil\t1\t1\t1\n"},
    {"not", "print(not nil, not 1, not not nil, not (1 < 2), not (2 < 1))", "1\tnil\tnil\tnil\t1\n"},
    {"and, or", "print(nil and 1, 1 and 2, nil or 3, 4 or 5, false, 1 and nil or 3)", "nil\t2\t3\t4\tnil\t3\n"},
    {"default idiom", "x = x or 'default' print(x)", "default\n"},
    {"comparison values", "local a = 1 < 2 local b = 2 < 1 print(a, b, (1 < 2) == 1)", "1\tnil\t1\n"},
    {"true and false are globals", "true = 5 print(true, false)", "5\tnil\n"},
    {"precedence", "print(2 + 3 * 4, (2 + 3) * 4, 2 ^ 3 ^ 2, -2 ^ 2, 1 .. 2 == '12', not 1 == nil, 7 - 2 - 1)",
     "14\t20\t512\t-4\t1\t1\t4\n"},
    {"and/or with comparisons in values", "x = 1 y = x > 0 and 'pos' or 'neg' z = (x < 0) or (x == 1) print(y, z)",
     "pos\t1\n"},
    {"short circuit", "function f() print('called') return 1 end x = nil and f() y = 1 or f() print(x, y)",
     "nil\t1\n"},
    {"nested and/or", "a, b, c = nil, 2, 3 print((a or b) and c, a or (b and c), not (a and b))", "3\t3\t1\n"},
    {"NaN compares false but <= is not <", "n = 0/0 print(n == n, n < 1, n <= 1, 1 >= n)", "nil\tnil\t1\t1\n"},
};

// The table loop sums key times value, 1 * 10 + 2 * 20 = 50, and the break case counts rounds, so
// neither depends on the order of traversal. The nested loops add i times the sum of 1 to i: 1 + 6
// + 18 = 25.
const Case kControl[] = {
    {"while and break", "local i = 0 while 1 do i = i + 1 if i >= 5 then break end end print(i)", "5\n"},
    {"repeat", "local i = 0 repeat i = i + 1 until i == 3 print(i)", "3\n"},
    {"numeric for", "for i = 1, 3 do print(i) end for i = 3, 1, -1 do print(i) end for i = 1, 0 do print('never') end "
                    "for i = 1, 2, 0.5 do print(i) end",
     "1\n2\n3\n3\n2\n1\n1\n1.5\n2\n"},
    {"for accepts numeric strings", "for i = '1', '2' do print(i) end", "1\n2\n"},
    {"table for", "t = {10, 20} s = 0 for k, v in t do s = s + k * v end print(s)", "50\n"},
    {"break in for", "for i = 1, 10 do if i == 3 then break end print(i) end", "1\n2\n"},
    {"break in a table for", "n = 0 for k, v in {1, 2, 3, 4} do n = n + 1 if n == 2 then break end end print(n)",
     "2\n"},
    {"elseif", "function f(x) if x == 1 then return 'a' elseif x == 2 then return 'b' else return 'c' end end "
               "print(f(1), f(2), f(3))",
     "a\tb\tc\n"},
    {"nested loops with locals", "s = 0 for i = 1, 3 do local a = i for j = 1, i do local b = j s = s + a * b end end print(s)",
     "25\n"},
    {"if on constants", "if nil then print(1) else print(2) end if 'x' then print(3) end", "2\n3\n"},
};

// std::size takes the count from the array itself, so a row added to a table runs without further
// changes.
TEST_F(LanguageTest, Scoping) { RunCases(kScoping, std::size(kScoping)); }
TEST_F(LanguageTest, Upvalues) { RunCases(kUpvalues, std::size(kUpvalues)); }
TEST_F(LanguageTest, Functions) { RunCases(kFunctions, std::size(kFunctions)); }
TEST_F(LanguageTest, Constructors) { RunCases(kConstructors, std::size(kConstructors)); }
TEST_F(LanguageTest, Strings) { RunCases(kStrings, std::size(kStrings)); }
TEST_F(LanguageTest, Numbers) { RunCases(kNumbers, std::size(kNumbers)); }
TEST_F(LanguageTest, Operators) { RunCases(kOperators, std::size(kOperators)); }
TEST_F(LanguageTest, Control) { RunCases(kControl, std::size(kControl)); }

TEST_F(LanguageTest, ConstructorsOfManyItemsKeepEveryItem)
{
    std::string code = "t = {";
    for (int i = 1; i <= 200; i++) code += std::to_string(i) + ",";
    code += "; ";
    for (int i = 1; i <= 100; i++) code += "k" + std::to_string(i) + " = " + std::to_string(i) + ",";
    // The list adds up to 20100 and the keyed part to 5050, together 25150. A lost or misplaced
    // item would change the sum, and getn shows that the 100 keyed items do not count as list
    // items.
    code += "} s = 0 for i = 1, 200 do s = s + t[i] end for i = 1, 100 do s = s + t['k' .. i] end print(s, getn(t))";
    EXPECT_EQ(Eval(code), "25150\t200\n");
}

// The message is searched for within the alert text, so the position and traceback around it are
// left open.
struct ErrorCase {
    const char* code;
    const char* message;  // a part of the error message
};

// The % sign is no modulo operator but marks an upvalue, which the main chunk cannot have; hence
// the message for 1 % y. A local of the enclosing function needs the %, one from two functions out
// cannot be reached even with it, and the function's own parameter must not carry it. 1..2 is
// rejected because the dots run into the numeral, while 1 .. 2 with blanks concatenates.
const ErrorCase kSyntaxErrors[] = {
    {"x = = 1", "<expression> expected"},
    {"local function f() end", "<name> expected"},
    {"function a.b.c() end", "`(' expected"},
    {"f = function(...) return ... end", "<expression> expected"},
    {"x = 1 % y", "cannot access upvalue in main"},
    {"return 1 print(2)", "<eof> expected"},
    {"break", "no loop to break"},
    {"s = 'abc", "unfinished string"},
    {"s = '\\400'", "escape sequence too large"},
    {"x = 1..2", "ambiguous syntax"},
    {"x = 1e", "malformed number"},
    {"x = {1, y = 2}", "`}' expected"},
    {"x = {1; 2}", "invalid constructor syntax"},
    {"x = {y = 1; z = 2}", "invalid constructor syntax"},
    {"function f() local x = 1 local g = function() return x end end", "outer scope"},
    {"function f() local x function g() local h = function() return %x end end end", "outer scope"},
    {"function f(a) return %a end", "current scope"},
    {"(a).b = 1", "<statement> expected"},
    {"a = 'x' ..", "<expression> expected"},
    {"f() = 1", "<statement> expected"},
    {"local x = [[never closed", "unfinished long string"},
    {"if x then", "`end' expected"},
    {"function f() %y = 1 end", "cannot assign to an upvalue"},
    {"x = \x01", "<expression> expected"},
};

TEST_F(LanguageTest, SyntaxErrorsReportWhereAndWhy)
{
    for (const ErrorCase& c : kSyntaxErrors) {
        SCOPED_TRACE(c.code);
        // Old text must go first, or a message from an earlier row could satisfy the search.
        Alerts().clear();
        EXPECT_EQ(Run(c.code), LUA_ERRSYNTAX);
        EXPECT_NE(Alerts().find(c.message), std::string::npos) << Alerts();
    }
}

// Messages tell whether the bad value came from a local, a global or a field: in t.x.y it is the
// field x that is nil, not t. The ^ operator reports its operands as arguments of pow. In the
// recursive case the + 1 leaves work waiting in each call, so the calls pile up until the stack
// limit raises an error.
const ErrorCase kRuntimeErrors[] = {
    {"local t = nil; x = t.y", "attempt to index local `t' (a nil value)"},
    {"undefined()", "attempt to call global `undefined' (a nil value)"},
    {"x = {} + 1", "attempt to perform arithmetic on a table value"},
    {"x = 1 < 'a'", "attempt to compare number with string"},
    {"x = {} .. 'a'", "attempt to concat a table value"},
    {"t = {} t[nil] = 1", "table index is nil"},
    {"for i = 'a', 2 do end", "`for' initial value must be a number"},
    {"for k, v in 5 do end", "`for' table must be a table"},
    {"error('my message')", "my message"},
    {"assert(nil, 'why')", "assertion failed!  why"},
    {"x = 2 ^ {}", "bad argument #2 to `pow'"},
    {"a.b.c = 1", "attempt to index global `a' (a nil value)"},
    {"local s = 'x' s:len()", "attempt to index local `s' (a string value)"},
    {"strsub()", "bad argument #1 to `strsub' (string expected, got no value)"},
    {"function f() return f() + 1 end f()", "stack overflow"},
    {"t = {} t.x.y = 1", "attempt to index field `x' (a nil value)"},
    {"o = {} o:m()", "attempt to call field `m' (a nil value)"},
    {"x = -{}", "attempt to perform arithmetic on a table value"},
};

TEST_F(LanguageTest, RuntimeErrorsNameTheValue)
{
    for (const ErrorCase& c : kRuntimeErrors) {
        SCOPED_TRACE(c.code);
        Alerts().clear();
        // These chunks compile, so the status must be LUA_ERRRUN and not LUA_ERRSYNTAX.
        EXPECT_EQ(Run(c.code), LUA_ERRRUN);
        EXPECT_NE(Alerts().find(c.message), std::string::npos) << Alerts();
    }
}

TEST_F(LanguageTest, UpvalueVisibility)
{
    // g may read its own locals, globals, and frozen values of f's locals and of globals.
    const std::string body = R"lua(
        a, b, c = 1, 2, 3
        local d
        function f(x)
          local b = {}
          local g = function(a)
            local y
            p = a
            p = c
            %s
          end
          return g
        end
    )lua";
    struct Line {
        const char* code;
        bool compiles;
    };
    // b is a local of f, just outside g, and c is a global, so both can be frozen. The refused
    // lines use b without the %, assign to the frozen value itself, freeze y, which is g's own
    // local, and reach for d, which lies two functions out.
    const Line lines[] = {
        {"p = %b", true}, {"%b.x = 3", true}, {"p = %c", true},
        {"p = b", false}, {"%b = 3", false}, {"p = %y", false}, {"p = %d", false},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.code);
        char code[1024];
        std::snprintf(code, sizeof(code), body.c_str(), line.code);
        EXPECT_EQ(Run(code), line.compiles ? 0 : LUA_ERRSYNTAX);
    }
    // A chunk that fails to compile defines nothing, so f is still the one from the third line, p
    // = %c. Calling g with 5 sets p to 5, then to the global c, then to the frozen c, which are
    // both 3.
    EXPECT_EQ(Eval("f(1)(5) print(p)"), "3\n");
}

TEST_F(LanguageTest, DeeplyNestedInputIsAnErrorNotACrash)
{
    std::string code = "x = ";
    for (int i = 0; i < 5000; i++) code += "(";
    code += "1";
    for (int i = 0; i < 5000; i++) code += ")";
    // The parentheses balance, so depth alone makes this an error: the parser has to stop at a
    // limit instead of recursing until the C stack runs out.
    EXPECT_EQ(Run(code), LUA_ERRSYNTAX);
    std::string blocks;
    for (int i = 0; i < 5000; i++) blocks += "do ";
    // These blocks are never closed and would be an error at any depth; what matters is that the
    // parser returns at all.
    EXPECT_EQ(Run(blocks), LUA_ERRSYNTAX);
}

}  // namespace
}  // namespace LuaTest
