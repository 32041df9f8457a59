// Where the real Lua 4.0 says more than its manual: small programs and what they print, and the
// exact texts of error messages. (Walk orders after rehashes are in TableOrderTests.cpp.)
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <iterator>
#include <string>

namespace LuaTest {
namespace {

// One case for RunPrograms: the name labels a failure, and output is everything the code prints,
// tabs and final newlines included, compared as a whole.
struct Program {
    const char* name;
    const char* code;
    const char* output;
};

// One case for RunFailures. The code doubles as the chunk's name, so for syntax errors it also
// turns up inside the expected message.
struct Failure {
    const char* code;
    const char* message;  // the whole text the error handler receives
};

// A lua_CFunction carries no pointer to the test, so the handler hands its message over through
// this variable. It outlives each Lua state, and a value from an earlier case stays until it is
// overwritten.
std::string gMessage;

int KeepMessage(lua_State* L)
{
    // lua_tostring gives null for a value that is neither a string nor a number, and a std::string
    // must not be built from null.
    gMessage = lua_tostring(L, 1) ? lua_tostring(L, 1) : "";
    return 0;
}

class ConformanceTest : public LuaStateTest {
protected:
    void RunPrograms(const Program* programs, size_t count)
    {
        for (size_t i = 0; i < count; i++) {
            SCOPED_TRACE(programs[i].name);
            // Programs set globals, tags and tag methods freely, so each one gets a new state.
            // Values on the old stack are gone after this call.
            Fresh();
            EXPECT_EQ(Eval(programs[i].code), programs[i].output) << programs[i].code;
        }
    }

    // Each chunk runs as dostring runs it (its text is its name); the handler keeps the message.
    void RunFailures(const Failure* failures, size_t count, int status = LUA_ERRRUN)
    {
        for (size_t i = 0; i < count; i++) {
            SCOPED_TRACE(failures[i].code);
            Fresh();
            // The handler lives in the state's globals, so it has to be registered again after
            // each Fresh.
            lua_register(L, LUA_ERRORMESSAGE, KeepMessage);
            // Without this reset, a chunk that raised no error could match the message left by the
            // case before it.
            gMessage = "(no error)";
            EXPECT_EQ(lua_dostring(L, failures[i].code), status);
            EXPECT_EQ(gMessage, failures[i].message);
        }
    }

    // The message of the error that a C function raises when it is called.
    std::string ErrorFrom(lua_CFunction f)
    {
        // Works in the current state, without a Fresh, and replaces whatever error handler that
        // state had. The function is called with no arguments, so its stack starts empty.
        lua_register(L, LUA_ERRORMESSAGE, KeepMessage);
        lua_pushcfunction(L, f);
        EXPECT_EQ(lua_call(L, 0, 0), LUA_ERRRUN);
        return gMessage;
    }

    // A state of its own for each case, so that no global or tag leaks from one to the next.
    void Fresh()
    {
        // L is replaced, not reset: registered functions, stack contents and pointers into the old
        // state do not carry over. The libraries are opened again because the chunks rely on them,
        // even for 2^31, since `^' on numbers gets its meaning from the math library.
        lua_close(L);
        L = lua_open(0);
        OpenAll(L);
    }
};

// ----- calls in constructors -----

const Program kConstructorCalls[] = {
    {"a call alone gives one value", "function f() return 1, 2, 3 end print(getn({f()}), getn({0, f()}))", "1\t2\n"},
    {"every call item gives one value", "function f() return 1, 2, 3 end t = {f(), f(), 9} print(getn(t), t[1], t[2], t[3], t[4])",
     "3\t1\t1\t9\tnil\n"},
    {"a parenthesised call too", "function f() return 'a', 'b' end t = {(f())} print(getn(t), t[2])", "1\tnil\n"},
    {"before the keyed part", "function f() return 1, 2 end t = {f(); x = 5} print(getn(t), t[2], t.x)", "1\tnil\t5\n"},
    {"a call of no value gives nil", "function f() end t = {f()} print(getn(t), t[1])", "0\tnil\n"},
    {"the callee still gets every argument", "function f() return 1, 2, 3 end function g(...) return arg.n, 'x' end "
                                             "t = {g(f())} print(getn(t), t[1])",
     "1\t3\n"},
    {"calls elsewhere pass all their results",
     "function f() return 1, 2, 3 end print(f()) local a, b, c = f() print(c) function g() return f() end print(g())",
     "1\t2\t3\n3\n1\t2\t3\n"},
};

// Inside a constructor a call is cut to its first value, wherever it stands: with f returning 1,
// 2, 3, {0, f()} has two items, not four. As an argument, in a return or on the right of an
// assignment, the same call still passes on all its results.
TEST_F(ConformanceTest, CallsInConstructorsGiveOneValue)
{
    RunPrograms(kConstructorCalls, std::size(kConstructorCalls));
    // The call as the first item of the second batch of 62.
    std::string code = "function f() return 'a', 'b' end t = {";
    // Numbers 1 to 62 fill the first batch, so f() becomes item 63 and starts the next. Its 'a'
    // must be stored at t[63], and its 'b' must not slip into t[64].
    for (int i = 1; i <= 62; i++) code += std::to_string(i) + ", ";
    code += "f()} print(getn(t), t[63], t[64])";
    Fresh();
    EXPECT_EQ(Eval(code), "63\ta\tnil\n");
}

// ----- long strings, the first line of a chunk -----

const Program kLexical[] = {
    {"a newline after [[ is kept", "s = [[\nx]] print(strlen(s), strbyte(s, 1))", "2\t10\n"},
    {"two newlines", "s = [[\n\nx\n]] print(strlen(s))", "4\n"},
    {"an empty long string", "s = [[]] print(strlen(s))", "0\n"},
    {"lines after a long string count its newlines", "s = [[\na\nb]] print(getinfo(1, 'l').currentline)", "3\n"},
    {"dostring skips a first line with #", "print(dostring('#!x\\nreturn 7'))", "7\n"},
    {"a chunk of a # line only", "print(type(dostring('# nothing else')))", "userdata\n"},
    {"the skipped line still counts", "print(dostring('#!x\\nreturn getinfo(1, \"l\").currentline'))", "2\n"},
    {"only the first line", "print(dostring('x = 1\\n#y'))", "nil\tsyntax error\n"},
    {"only at its very start", "print(dostring(' #x'))", "nil\tsyntax error\n"},
};

TEST_F(ConformanceTest, LongStringsAndTheFirstLine)
{
    RunPrograms(kLexical, std::size(kLexical));
    // lua_dobuffer and files skip it as well.
    Fresh();
    const std::string chunk = "#!/usr/bin/lua4\nprint(3)";
    // Clears the captured text so that the comparison below sees just what this chunk prints.
    Output().clear();
    // The size is passed separately, so the buffer is read by length.
    EXPECT_EQ(lua_dobuffer(L, chunk.data(), chunk.size(), "buffer"), 0);
    EXPECT_EQ(Output(), "3\n");
}

// ----- nil as an index -----

const Failure kNilIndices[] = {
    {"t = {} x = t[nil]", "table index is nil"},
    {"local t, k = {} x = t[k]", "table index is nil"},
    {"t = {} t[nil] = 1", "table index is nil"},
    {"x = rawget({}, nil)", "table index is nil"},
    {"rawset({}, nil, 1)", "table index is nil"},
    // A table with an "index" method is looked up first.
    {"T = newtag() settagmethod(T, 'index', function() return 1 end) x = settag({}, T)[nil]", "table index is nil"},
};

// A "gettable" method takes over the whole access and receives the nil key, so no error arises. In
// the second program the first next is not the last argument and gives just its first value, nil;
// the other gives the key 1 and the value 5.
const Program kNilIndexPrograms[] = {
    {"a gettable method sees the nil key", "T = newtag() settagmethod(T, 'gettable', function(t, k) return tostring(k) end) "
                                           "print(settag({}, T)[nil])",
     "nil\n"},
    {"next from nil starts the walk", "print(next({}, nil), next({5}, nil))", "nil\t1\t5\n"},
};

// Reading with a nil key fails just as writing does, in plain access and through rawget and
// rawset. An "index" method does not help, because it would run only after a lookup that has
// already failed.
TEST_F(ConformanceTest, NilIndicesAreErrorsForReadingToo)
{
    RunFailures(kNilIndices, std::size(kNilIndices));
    RunPrograms(kNilIndexPrograms, std::size(kNilIndexPrograms));
}

// ----- tags -----

const Failure kTagFailures[] = {
    {"settag({}, tag({}))", "tag 4 was not created by `newtag'"},
    {"settag({}, tag(1))", "tag 2 was not created by `newtag'"},
    {"settag({}, tag(print))", "tag 5 was not created by `newtag'"},
    {"settag({}, 1000)", "tag 1000 was not created by `newtag'"},
    {"settag({}, -1)", "tag -1 was not created by `newtag'"},
    {"settagmethod(newtag(), 'gc', function() end)", "deprecated use: cannot set the `gc' tag method from Lua"},
    {"settagmethod(tag(nil), 'gc', nil)", "deprecated use: cannot set the `gc' tag method from Lua"},
};

// A true comparison yields the number 1, which is what gets printed. A negative position counts
// from the end, so ascii('abc', -1) is the code of c, 99.
const Program kTagPrograms[] = {
    {"a new tag", "T = newtag() print(tag(settag({}, T)) == T)", "1\n"},
    {"ascii is strbyte", "print(ascii('A'), ascii('abc', 2), ascii('abc', -1))", "65\t98\t99\n"},
};

// settag refuses the tags of the built-in types (2, 4 and 5 in these messages) in the same words
// as numbers that were never given out, such as 1000 or -1. The `gc' method is refused for new and
// built-in tags alike, even when the value to set is nil.
TEST_F(ConformanceTest, TagsAndOlderNames)
{
    RunFailures(kTagFailures, std::size(kTagFailures));
    RunPrograms(kTagPrograms, std::size(kTagPrograms));
}

TEST_F(ConformanceTest, SettagFromCTakesOnlyNewTags)
{
    // The lambda captures nothing, as it must to convert to a lua_CFunction. The table already has
    // the tag LUA_TTABLE, yet setting that same tag again is still an error.
    EXPECT_EQ(ErrorFrom([](lua_State* S) {
                  lua_newtable(S);
                  lua_settag(S, LUA_TTABLE);
                  return 0;
              }),
              "tag 4 was not created by `newtag'");
}

// ----- error messages -----

const Failure kRuntimeMessages[] = {
    // Operands named where the compiler knows them.
    {"g = 'x' y = g + 1", "attempt to perform arithmetic on global `g' (a string value)"},
    {"g = 'x' y = 2 * g", "attempt to perform arithmetic on global `g' (a string value)"},
    {"g = {} y = g - g", "attempt to perform arithmetic on global `g' (a table value)"},
    {"local s = 'x' local y = s / 2", "attempt to perform arithmetic on local `s' (a string value)"},
    {"local s = 'x' y = -s", "attempt to perform arithmetic on local `s' (a string value)"},
    {"t = {x = 'a'} y = t.x * 2", "attempt to perform arithmetic on field `x' (a string value)"},
    {"y = {} + 1", "attempt to perform arithmetic on a table value"},
    {"function f() return {} end y = 1 + f()", "attempt to perform arithmetic on a table value"},
    {"local q q()", "attempt to call local `q' (a nil value)"},
    {"undefined()", "attempt to call global `undefined' (a nil value)"},
    {"t = {} t.m()", "attempt to call field `m' (a nil value)"},
    {"t = {} t:m()", "attempt to call field `m' (a nil value)"},
    {"local t = {} t:m(1)", "attempt to call field `m' (a nil value)"},
    {"t = {} t[1]()", "attempt to call a nil value"},
    {"local u = {} function f() %u() end f()", "attempt to call a table value"},
    {"g = 'x' y = g.k", "attempt to index global `g' (a string value)"},
    {"g = 'x' g:m()", "attempt to index global `g' (a string value)"},
    {"t = {} t.a.b = 1", "attempt to index field `a' (a nil value)"},
    {"local u = 1 function f() return %u.x end f()", "attempt to index a number value"},
    {"y = {} .. 'a'", "attempt to concat a table value"},
    {"y = 'a' .. 1 .. {}", "attempt to concat a table value"},
    // Comparisons name the types in source order.
    {"y = 1 > 'x'", "attempt to compare number with string"},
    {"y = 1 < 'x'", "attempt to compare number with string"},
    {"y = 'x' <= 1", "attempt to compare string with number"},
    {"y = 'x' >= 1", "attempt to compare string with number"},
    {"local n = 1 function s() return 'x' end y = n > s()", "attempt to compare number with string"},
    {"local n = 1 function s() return 'x' end y = n <= s()", "attempt to compare number with string"},
    {"function s() return 'x' end if s() < 1 then end", "attempt to compare string with number"},
    {"y = {} < {}", "attempt to compare two table values"},
    {"sort({1, 'x'})", "attempt to compare number with string"},
    // ^ without a "pow" method for its operands.
    {"y = {} ^ {}", "undefined operation"},
};

// An operand is named when it comes straight from a global, a local or a field with a name as its
// key. Results of calls, upvalues and t[1] get just their type. For comparisons the types keep the
// order of the source, so 1 > 'x' says "number with string" however the operator is carried out.
TEST_F(ConformanceTest, RuntimeErrorMessages) { RunFailures(kRuntimeMessages, std::size(kRuntimeMessages)); }

TEST_F(ConformanceTest, PowWithoutTheMathLibraryIsAnUndefinedOperation)
{
    lua_close(L);
    L = lua_open(0);
    // Opens the base library alone. Without the math library numbers have no "pow" method, so even
    // 2 ^ 3 ends in the message that tables get for {} ^ {}.
    lua_baselibopen(L);
    // The state was just replaced, and the handler went with the old one.
    lua_register(L, LUA_ERRORMESSAGE, KeepMessage);
    EXPECT_EQ(lua_dostring(L, "x = 2 ^ 3"), LUA_ERRRUN);
    EXPECT_EQ(gMessage, "undefined operation");
}

// Each message says what was expected, then gives the last token read, its line and the chunk's
// name. A name of several lines is cut after the first and ends in "...". The token reported can
// lie beyond the apparent mistake: in "x = y z" the z starts a new statement, and the chunk ends
// where its `=' should stand, so <eof> is named.
const Failure kSyntaxMessages[] = {
    {"x = = 1", "<expression> expected;\n  last token read: `=' at line 1 in string \"x = = 1\""},
    {"x = 1\ny = * 2", "<expression> expected;\n  last token read: `*' at line 2 in string \"x = 1...\""},
    {"local 1", "<name> expected;\n  last token read: `1' at line 1 in string \"local 1\""},
    {"x = 'abc", "unfinished string;\n  last token read: `'abc' at line 1 in string \"x = 'abc\""},
    {"if x then\nx = 1\n", "`end' expected (to close `if' at line 1);\n  last token read: `<eof>' at line 3 in string \"if x then...\""},
    {"for i in t do end", "`=' or `in' expected;\n  last token read: `in' at line 1 in string \"for i in t do end\""},
    {"f(", "<expression> expected;\n  last token read: `<eof>' at line 1 in string \"f(\""},
    // A statement begins with a keyword or a name: any other token begins none.
    {"local x <const> = 1", "<statement> expected;\n  last token read: `<' at line 1 in string \"local x <const> = 1\""},
    {"x = 1;;", "<statement> expected;\n  last token read: `;' at line 1 in string \"x = 1;;\""},
    {"(f)()", "<statement> expected;\n  last token read: `(' at line 1 in string \"(f)()\""},
    // A call is a whole statement; what follows it must begin the next one.
    {"f() = 1", "<statement> expected;\n  last token read: `=' at line 1 in string \"f() = 1\""},
    {"f(), x = 1", "<statement> expected;\n  last token read: `,' at line 1 in string \"f(), x = 1\""},
    // A variable that is not called goes on as an assignment: more variables, each a name, or `='.
    {"x = y z", "`=' expected;\n  last token read: `<eof>' at line 1 in string \"x = y z\""},
    {"x y = 1", "`=' expected;\n  last token read: `y' at line 1 in string \"x y = 1\""},
    {"t.x", "`=' expected;\n  last token read: `<eof>' at line 1 in string \"t.x\""},
    {"a, 1 = 2", "<name> expected;\n  last token read: `1' at line 1 in string \"a, 1 = 2\""},
    // A block ends only at a word that closes one; `return' and `break' end it too.
    {"x = 1 end", "<eof> expected;\n  last token read: `end' at line 1 in string \"x = 1 end\""},
    {"return 1 x = 2", "<eof> expected;\n  last token read: `x' at line 1 in string \"return 1 x = 2\""},
};

TEST_F(ConformanceTest, SyntaxErrorMessages)
{
    // These chunks fail while being compiled, so the status differs from the default, and no part
    // of them runs.
    RunFailures(kSyntaxMessages, std::size(kSyntaxMessages), LUA_ERRSYNTAX);
    // A file names itself so.
    lua_register(L, LUA_ERRORMESSAGE, KeepMessage);
    // The `@' at the start marks the name as a file name and does not appear in the message.
    EXPECT_EQ(Run("x = = 1", "@mission.lua"), LUA_ERRSYNTAX);
    EXPECT_EQ(gMessage, "<expression> expected;\n  last token read: `=' at line 1 in file `mission.lua'");
    // A chunk named with `=' is named by the rest of its name.
    EXPECT_EQ(Run("local x <const> = 1", "=named"), LUA_ERRSYNTAX);
    EXPECT_EQ(gMessage, "<statement> expected;\n  last token read: `<' at line 1 in named");
}

// ----- an error inside the error handler -----

const Program kHandlerErrors[] = {
    {"a syntax error", "_ERRORMESSAGE = function() error('again') end function P(a, b) print(a, b) end P(dostring('7'))",
     "nil\terror in error handling\n"},
    {"a run-time error", "_ERRORMESSAGE = function() error('again') end function P(a, b) print(a, b) end "
                         "P(dostring('x = nil + 1'))",
     "nil\terror in error handling\n"},
    {"deep in calls, and the stack stays sound",
     "_ERRORMESSAGE = function(m) return m .. {} end function P(a, b) return a, b end "
     "function deep(n) if n == 0 then return P(dostring('7')) end return deep(n - 1) end "
     "print(deep(30)) print(getinfo(1, 'S').what, getinfo(2, 'S'))",
     "nil\terror in error handling\nmain\tnil\n"},
    {"through call with a handler", "function P(...) return arg.n end "
                                    "print(P(call(dostring, {'7'}, '', function() error('again') end)))",
     "2\n"},
};

// Each program installs a handler that itself fails. The outer dostring must then return nil and
// the fixed text "error in error handling", and must not call the handler again without end. The
// chunk '7' serves as the syntax error, since a number cannot begin a statement. P shows both
// results, also when the failure happens 30 calls deep.
TEST_F(ConformanceTest, AnErrorInTheErrorHandler)
{
    RunPrograms(kHandlerErrors, std::size(kHandlerErrors));
    // The C stack of the caller is as it was.
    Fresh();
    // A value placed beneath the run shows whether the failed handler leaves anything behind or
    // takes too much away.
    lua_pushnumber(L, 1);
    // Run returns 0 because the inner dostring turns its failure into ordinary results. The second
    // dostring proves that the same state can still compile and run code.
    ASSERT_EQ(Run("_ERRORMESSAGE = function() error('again') end dostring('7') x = dostring('return 5')"), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(Value("x"), "5");
}

// ----- numbers that become counts, positions and sizes -----

const Failure kCountFailures[] = {
    {"call(print, {n = 2^31})", "stack overflow (too many arguments)"},
    {"call(print, {n = 1e9})", "stack overflow (too many arguments)"},
    {"call(print, {n = 1/0})", "stack overflow (too many arguments)"},
    {"tinsert({}, 2^31, 'x')", "bad argument #2 to `tinsert' (out of range)"},
    {"tinsert({n = 2^31}, 'x')", "bad argument #1 to `tinsert' (table size out of range)"},
    {"tremove({1, 2}, -2^31 - 1)", "bad argument #2 to `tremove' (out of range)"},
    {"foreachi({n = 2^31}, print)", "bad argument #1 to `foreachi' (table size out of range)"},
    {"sort({n = 1e10})", "bad argument #1 to `sort' (table size out of range)"},
    {"x = strsub('abc', 2^31)", "bad argument #2 to `strsub' (out of range)"},
    {"x = strsub('abc', 1, -2^31 - 1)", "bad argument #3 to `strsub' (out of range)"},
    {"x = strsub('abc', 0/0)", "bad argument #2 to `strsub' (out of range)"},
    {"x = strrep('a', 2^31)", "bad argument #2 to `strrep' (out of range)"},
    {"x = strrep('ab', 2^30)", "string size overflow"},
    {"x = strbyte('abc', 2^32 + 1)", "bad argument #2 to `strbyte' (out of range)"},
    {"x = strbyte('abc', 4)", "bad argument #2 to `strbyte' (out of range)"},
    {"x = strchar(256)", "bad argument #1 to `strchar' (invalid value)"},
    {"x = strchar(65, 2^32 + 65)", "bad argument #2 to `strchar' (invalid value)"},
    {"x = strchar(-1)", "bad argument #1 to `strchar' (invalid value)"},
    {"x = format('%100d', 1)", "invalid format (width or precision too long)"},
    {"x = format('%5.100f', 1)", "invalid format (width or precision too long)"},
    {"x = random(2^31)", "bad argument #1 to `random' (out of range)"},
    {"x = random(0)", "bad argument #1 to `random' (interval is empty)"},
    {"x = random(-2^31, 2^31 - 1)", "bad argument #2 to `random' (interval too large)"},
    {"x = random(5, 1)", "bad argument #2 to `random' (interval is empty)"},
};

// These values sit at the edges but are accepted. Lua numbers are doubles, so 2^31 and 2^40 are
// held exactly, and tinsert can store at 2^31 when n is 2^31 - 1. Fractions are cut toward zero:
// -2.5 gives -2 and 65.7 gives the character 65. The wide format yields 309 digits, a point and 99
// decimals, 409 characters in all.
const Program kCountPrograms[] = {
    {"a size of 0 or less passes nothing", "call(print, {n = -5}) call(print, {'x'; n = 0})", "\n\n"},
    {"getn does not wrap round", "print(getn({n = 2^31}), getn({n = -2.5}), getn({[2^40] = 1}))",
     "2147483648\t-2\t1099511627776\n"},
    {"tinsert past the 32-bit limit", "t = {n = 2^31 - 1} tinsert(t, 'x') print(t.n, t[2^31])", "2147483648\tx\n"},
    {"positions at the limits", "print(strsub('abc', -2^31), strsub('abc', 2, 2^31 - 1), strrep('a', -2^31) == '', "
                                "strrep('', 2^31 - 1) == '')",
     "abc\tbc\t1\t1\n"},
    {"fractions truncate", "print(strchar(65.7), strbyte('abc', 2.9), strsub('abcd', 1.5, 2.5))", "A\t98\tab\n"},
    {"wide formats", "print(strlen(format('%99.99f', 1e308)), format('%-5d|%5s|', 3, 'ab'))", "409\t3    |   ab|\n"},
    {"random at the edges", "randomseed(3) x = random(2^31 - 1) y = random(-2^31, -2^31 + 9) "
                            "print(x >= 1 and x < 2^31, y >= -2^31 and y <= -2^31 + 9)",
     "1\t1\n"},
};

// The failures use numbers that would turn into harmless ones if cut to 32 bits: 2^32 + 1 would
// become position 1 and 2^32 + 65 the letter A. They have to be refused as they stand, and so does
// 0/0. A count in range can still fail later: strrep('ab', 2^30) passes the check on its count,
// but the result would need 2^31 bytes.
TEST_F(ConformanceTest, NumbersAsCountsNeverOverflow)
{
    RunFailures(kCountFailures, std::size(kCountFailures));
    RunPrograms(kCountPrograms, std::size(kCountPrograms));
}

TEST_F(ConformanceTest, CallsWithANegativeCountAreRefused)
{
    EXPECT_EQ(ErrorFrom([](lua_State* S) {
                  lua_getglobal(S, "print");
                  // The count of -3 has to be caught before it is used to find the function on the
                  // stack. The error leaves the C function at once, so its return is not reached.
                  lua_rawcall(S, -3, 0);
                  return 0;
              }),
              "invalid number of arguments");
}

// ----- what stays as it is -----

const Program kKept[] = {
    {"recursion deeper than the original allowed",
     "function r(n) if n == 0 then return 0 end return 1 + r(n - 1) end print(r(150))", "150\n"},
    {"not not of a value", "print(not not (x or 1))", "1\n"},
};

// r(150) keeps 150 additions pending, so every level needs a call frame of its own. In the other
// program x is not set, so (x or 1) gives 1, and negating it twice gives 1 again, the value that
// stands for true.
TEST_F(ConformanceTest, WhatStaysAsItIs) { RunPrograms(kKept, std::size(kKept)); }

}  // namespace
}  // namespace LuaTest
