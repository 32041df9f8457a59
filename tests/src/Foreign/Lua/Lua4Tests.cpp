// The lua4 runner.
#include <gtest/gtest.h>

#include <string>

#include "tests/Support/TestSupport.h"

namespace {

// Runs the lua4 binary as a separate process and returns its exit code, standard output and error
// text. The path is passed twice because argv has to carry the program name as its first entry,
// before the script's or test's arguments.
QvTest::ProcessResult Lua4(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {QV_LUA4_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return QvTest::Run(QV_LUA4_PATH, argv);
}

TEST(Lua4Test, RunsAScriptWithItsArguments)
{
    QvTest::TempDir dir;
    // arg.n counts only the arguments after the script, 2 here, while the script itself sits in
    // arg[0]. A true comparison prints as 1.
    QvTest::WriteFile(dir / "s.lua", "print(arg[0] ~= nil, arg.n, arg[1], arg[2]) print(format('%5.1f', PI), strlen('abc'))");
    const auto r = Lua4({dir / "s.lua", "one", "two"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, "1\t2\tone\ttwo\n  3.1\t3\n");
}

TEST(Lua4Test, StatementsGlobalsAndErrors)
{
    // Arguments take effect from left to right: the assignment has to come first for the -e
    // statement to see the global.
    auto r = Lua4({"greeting=hello", "-e", "print(greeting .. '!')"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "hello!\n");
    r = Lua4({"-e", "x = nil + 1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("attempt to perform arithmetic"), std::string::npos) << r.errors;
    r = Lua4({"/nonexistent/script.lua"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("cannot read"), std::string::npos);
    r = Lua4({"-v"});
    EXPECT_EQ(r.output, "Lua 4.0\n");
    r = Lua4({"-z"});
    EXPECT_EQ(r.exitCode, 1);
}

TEST(Lua4Test, ErrorsAreReportedAsTheStandardLibraryDoes)
{
    struct Case {
        const char* statement;
        int exitCode;
        const char* errors;
    };
    // The error text is compared whole. The traceback starts with the innermost function, and a
    // chunk of several lines is named by its first line followed by "...". An error that dostring
    // has reported doesn't stop the calling chunk, so the exit code stays 0 there.
    const Case cases[] = {
        {"x = nil + 1", 1,
         "error: attempt to perform arithmetic on a nil value\n"
         "stack traceback:\n"
         "   1:  main of string \"x = nil + 1\" at line 1\n"},
        // A syntax error happens before any function runs.
        {"x = = 1", 1, "error: <expression> expected;\n  last token read: `=' at line 1 in string \"x = = 1\"\n"},
        // C functions end with [C]; dostring reports the error and goes on.
        {"dostring('x = = 1')", 0,
         "error: <expression> expected;\n  last token read: `=' at line 1 in string \"x = = 1\"\n"
         "stack traceback:\n"
         "   1:  function `dostring' [C]\n"
         "   2:  main of string \"dostring('x = = 1')\" at line 1\n"},
        {"function f() error('boom') end\nf()", 1,
         "error: boom\n"
         "stack traceback:\n"
         "   1:  function `error' [C]\n"
         "   2:  function `f' at line 1 [string \"function f() error('boom') end...\"]\n"
         "   3:  main of string \"function f() error('boom') end...\" at line 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto r = Lua4({"-e", c.statement});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.errors, c.errors);
    }
}

TEST(Lua4Test, ScriptsThatOnceCrashedIt)
{
    QvTest::TempDir dir;
    // An error in the error handler, while a syntax error of dostring is reported and dostring's
    // results go straight into a call.
    QvTest::WriteFile(dir / "handler.lua",
                      "_ERRORMESSAGE = function() error(\"again\") end\nfunction P(a) end\nP(dostring(\"7\"))\n");
    // "7" is no statement, so dostring fails and calls the handler, whose own error has to vanish:
    // nothing is printed and the script runs to its end. P then receives whatever dostring
    // returned.
    auto r = Lua4({dir / "handler.lua"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "");
    // A count of 2^31 or more.
    QvTest::WriteFile(dir / "count.lua", "call(print, {n = 2^31})");
    r = Lua4({dir / "count.lua"});
    EXPECT_EQ(r.exitCode, 1);
    // rfind with position 0 can only match at the very start, so this checks the first line and
    // leaves the traceback after it open.
    EXPECT_EQ(r.errors.rfind("error: stack overflow (too many arguments)\n", 0), 0u) << r.errors;
}

TEST(Lua4Test, AScriptMayStartWithAHashLine)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "s.lua", "#!/usr/bin/env lua4\nprint(getinfo(1, 'l').currentline)");
    const auto r = Lua4({dir / "s.lua"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, "2\n");
}

TEST(Lua4Test, FilesOnlyInsideTheChosenFolder)
{
    QvTest::TempDir dir;
    // writeto() without a name closes out.txt and returns output to the standard stream; the print
    // that follows would otherwise land in the file. The name leading out of the folder has to
    // give nil. The check looks for nil only as a part of the output, since further results may
    // follow it.
    const auto r = Lua4({"-d", dir.Path(), "-e", "writeto('out.txt') write('hi') writeto() print(writeto('../x.txt'))"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(QvTest::ReadFile(dir / "out.txt"), "hi");
    EXPECT_NE(r.output.find("nil"), std::string::npos);
}

}  // namespace
