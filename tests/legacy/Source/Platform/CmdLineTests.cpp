// The legacy option intake: "-" arguments only, no implicit command file, "-params" and "-wait"
// consumed, other names kept as given; a command file that names itself is read once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestSupport.h"

namespace {

using Args = std::vector<std::string>;
using Stored = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

void Record(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Lines().push_back(line);
}

class LegacyCmdLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CmdLine::Shutdown();
        Lines().clear();
        dbOutputHandlerAdd(Record);
        setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(Record);
        CmdLine::Shutdown();
    }

    static void SetupWith(const Args& args)
    {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        CmdLine::Setup(int(argv.size()), argv.data());
    }

    static Stored Options()
    {
        Stored stored;
        for (int32_t i = 0; g_CmdWS != nullptr && i < g_CmdWS->count; ++i)
            stored.emplace_back(g_CmdWS->args[i]->name, g_CmdWS->args[i]->value);
        return stored;
    }

    static bool Traced(const std::string& text)
    {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    QvTest::TempDir mHome;
};

TEST_F(LegacyCmdLineTest, ArgumentsBecomeOptions)
{
    const struct {
        Args args;
        Stored stored;
    } cases[] = {
        {{"prog"}, {}},  // no implicit command file: nothing at all
        {{"prog", "-a", "-b"}, {{"a", ""}, {"b", ""}}},
        {{"prog", "-a", "word"}, {{"a", "word"}}},
        {{"prog", "-a", "word", "other"}, {{"a", "word"}}},
        {{"prog", "-width=1024", "-depth"}, {{"width", "1024"}, {"depth", ""}}},
        {{"prog", "+b", "-a"}, {{"a", ""}}},  // '+' arguments are no options here
        {{"prog", "+b", "x"}, {}},
        {{"prog", "-", "word", "-=v", "-c"}, {{"c", ""}}},  // empty names are skipped
        {{"prog", "-a=b=c"}, {{"a", "b=c"}}},
        {{"prog", "--dash", "-+plus"}, {{"-dash", ""}, {"+plus", ""}}},  // signed names kept as given
        {{"prog", "-debug"}, {{"debug", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CmdLine::Shutdown();
        SetupWith(c.args);
        EXPECT_EQ(Options(), c.stored);
    }
    // No "debug" flag is derived in this program.
    EXPECT_FALSE(CmdLine::IsDebugSet());
}

TEST_F(LegacyCmdLineTest, AddCmdRefusesNullAndIndexesTheRest)
{
    SetupWith({"prog"});
    EXPECT_EQ(g_CmdWS->AddCmd(nullptr), -1);
    EXPECT_EQ(g_CmdWS->AddCmd(new CmdArg{"first", "1", 0}), 0);
    EXPECT_EQ(g_CmdWS->AddCmd(new CmdArg{"second", "", 0}), 1);
    EXPECT_EQ(g_CmdWS->args[1]->crc, CRC_CalcLower("second", 6));
    EXPECT_EQ(g_CmdWS->AddCmd(new CmdArg{"PARAMS", "", 0}), -2);  // empty: nothing read, nothing kept
    EXPECT_EQ(Options(), (Stored{{"first", "1"}, {"second", ""}}));
}

TEST_F(LegacyCmdLineTest, ParamsFileIsReadAndNotKept)
{
    const std::string file = mHome / "options.txt";
    QvTest::WriteFile(file, "-width 800\n-height=600\n");
    SetupWith({"prog", "-params=" + file, "-last"});
    EXPECT_EQ(Options(), (Stored{{"width", "800"}, {"height", "600"}, {"last", ""}}));
    EXPECT_FALSE(CmdLine::Exist("params"));
}

TEST_F(LegacyCmdLineTest, MissingParamsFileIsTracedAndStartGoesOn)
{
    const std::string file = mHome / "absent.txt";
    SetupWith({"prog", "-params", file, "-after"});
    EXPECT_EQ(Options(), (Stored{{"after", ""}}));
    EXPECT_TRUE(Traced("command file " + file + " could not be opened")) << ::testing::PrintToString(Lines());
}

TEST_F(LegacyCmdLineTest, CommandFilesNamingThemselvesAreReadOnce)
{
    const std::string one = mHome / "one.txt";
    const std::string two = mHome / "two.txt";
    QvTest::WriteFile(one, "-fromOne 1\n-params " + two + "\n");
    QvTest::WriteFile(two, "-fromTwo 2\n-params " + one + "\n-params " + two + "\n");
    SetupWith({"prog", "-params=" + one});
    EXPECT_EQ(Options(), (Stored{{"fromOne", "1"}, {"fromTwo", "2"}}));
    EXPECT_TRUE(Traced(one + " includes itself")) << ::testing::PrintToString(Lines());
    EXPECT_TRUE(Traced(two + " includes itself")) << ::testing::PrintToString(Lines());
}

TEST_F(LegacyCmdLineTest, WaitSleepsAboutTheSecondsAndStoresNothing)
{
    const auto start = std::chrono::steady_clock::now();
    SetupWith({"prog", "-wait=2"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 1.9);
    EXPECT_LT(seconds, 30.0);
    EXPECT_TRUE(Options().empty());
}

}  // namespace
