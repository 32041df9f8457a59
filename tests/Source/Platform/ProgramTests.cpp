// The program as a whole: the installed QuorvaneNX started headless through the bundle's launcher,
// its write test and its console log. Each run is stopped (as the system asks a program to end)
// once its log says the main loop runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ftw.h>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"

namespace {

std::vector<std::string> FindFiles(const std::string& root, const std::string& name);

// The logs the run may write: the file `log` when given, else every QvNX.log under `root`.
std::vector<std::string> Logs(const std::string& root, const std::string& log)
{
    if (!log.empty())
        return QvTest::Exists(log) ? std::vector<std::string>{log} : std::vector<std::string>{};
    return FindFiles(root, "QvNX.log");
}

// Starts the program; once this run's log (a log under `dataHome`, or the file `log` when given,
// whose text is no longer what an earlier run left) says the main loop runs, asks it to end.
QvTest::ProcessResult RunProgram(const std::string& dataHome, const std::vector<std::string>& args,
                                 const std::string& log = "")
{
    std::vector<std::string> argv = {QvTest::InstalledProgram("AppBundleExe"), "-CorvaskExe=QV2HD_Exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> before;
    for (const std::string& path : Logs(dataHome, log))
        before.push_back(QvTest::ReadFile(path));
    return QvTest::RunAndStop(
        argv[0], argv, {{"XDG_DATA_HOME", dataHome}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}},
        [&] {
            for (const std::string& path : Logs(dataHome, log)) {
                const std::string text = QvTest::ReadFile(path);
                if (text.find("AppObj: main loop running") != std::string::npos &&
                    std::find(before.begin(), before.end(), text) == before.end())
                    return true;
            }
            return false;
        },
        SIGTERM);
}

std::vector<std::string> gFound;
std::vector<std::string> FindFiles(const std::string& root, const std::string& name)
{
    gFound.clear();
    static std::string sName;
    sName = name;
    nftw(
        root.c_str(),
        [](const char* path, const struct stat*, int type, struct FTW* ftw) {
            if (type == FTW_F && sName == path + ftw->base)
                gFound.push_back(path);
            return 0;
        },
        16, FTW_PHYS);
    return gFound;
}

TEST(Program, StartsHeadlessAndEndsCleanly)
{
    QvTest::TempDir home;
    const QvTest::ProcessResult result = RunProgram(home.Path(), {"-windowed", "-level", "m01"});
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(FindFiles(home.Path(), "write.txt").size(), 1u);
    const std::vector<std::string> logs = FindFiles(home.Path(), "QvNX.log");
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = QvTest::ReadFile(logs[0]);
    EXPECT_NE(log.find("\nCmdLine: -windowed -level m01\n"), std::string::npos) << log;
}

TEST(Program, EachRunTruncatesItsLog)
{
    QvTest::TempDir home;
    const std::string log = home / "console.log";
    ASSERT_EQ(RunProgram(home.Path(), {"-logfilename=" + log, "-first"}, log).exitCode, 0);
    const std::string first = QvTest::ReadFile(log);
    EXPECT_NE(first.find("CmdLine: -logfilename " + log + " -first\n"), std::string::npos) << first;

    ASSERT_EQ(RunProgram(home.Path(), {"-logfilename=" + log, "-second"}, log).exitCode, 0);
    const std::string second = QvTest::ReadFile(log);
    EXPECT_EQ(second.find("-first"), std::string::npos) << second;
    EXPECT_NE(second.find("CmdLine: -logfilename " + log + " -second\n"), std::string::npos) << second;
    EXPECT_TRUE(FindFiles(home.Path(), "QvNX.log").empty());
}

TEST(Program, CommandLineTxtIsReadFirst)
{
    QvTest::TempDir home;
    ASSERT_EQ(RunProgram(home.Path(), {}).exitCode, 0);
    const std::vector<std::string> marker = FindFiles(home.Path(), "write.txt");
    ASSERT_EQ(marker.size(), 1u);
    const std::string documents = marker[0].substr(0, marker[0].rfind('/'));
    QvTest::WriteFile(documents + "/commandLine.txt", "# options for every run\nfromFile = yes\nparams " + documents +
                                                          "/commandLine.txt\n");
    ASSERT_EQ(RunProgram(home.Path(), {"-fromArgs"}).exitCode, 0);
    const std::string log = QvTest::ReadFile(documents + "/QvNX.log");
    EXPECT_NE(log.find("CmdLine: -fromFile yes -fromArgs\n"), std::string::npos) << log;
}

TEST(Program, ADocumentsFolderThatCannotBeWrittenEndsTheProgram)
{
    QvTest::TempDir home;
    ASSERT_EQ(RunProgram(home.Path(), {}).exitCode, 0);
    const std::vector<std::string> marker = FindFiles(home.Path(), "write.txt");
    ASSERT_EQ(marker.size(), 1u);
    // A folder in the place of the test file: it cannot be opened for writing, whoever runs.
    ASSERT_EQ(std::remove(marker[0].c_str()), 0);
    QvTest::MakeFolders(marker[0]);
    const QvTest::ProcessResult result = RunProgram(home.Path(), {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("Unable to run Quorvane2, Administrative access to this folder is required."),
              std::string::npos)
        << result.errors;
    EXPECT_TRUE(FindFiles(home.Path(), "QvNX.log").size() == 1u);  // only the first run wrote a log
}

}  // namespace
