// The lua4 runner.
#include <gtest/gtest.h>

#include <string>

#include "tests/Support/TestSupport.h"

namespace {

QvTest::ProcessResult Lua4(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {QV_LUA4_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return QvTest::Run(QV_LUA4_PATH, argv);
}

TEST(Lua4Test, RunsAScriptWithItsArguments)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "s.lua", "print(arg[0] ~= nil, arg.n, arg[1], arg[2]) print(format('%5.1f', PI), strlen('abc'))");
    const auto r = Lua4({dir / "s.lua", "one", "two"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, "1\t2\tone\ttwo\n  3.1\t3\n");
}

TEST(Lua4Test, StatementsGlobalsAndErrors)
{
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

TEST(Lua4Test, FilesOnlyInsideTheChosenFolder)
{
    QvTest::TempDir dir;
    const auto r = Lua4({"-d", dir.Path(), "-e", "writeto('out.txt') write('hi') writeto() print(writeto('../x.txt'))"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(QvTest::ReadFile(dir / "out.txt"), "hi");
    EXPECT_NE(r.output.find("nil"), std::string::npos);
}

}  // namespace
