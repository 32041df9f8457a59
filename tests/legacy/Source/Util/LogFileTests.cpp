// The legacy console log: always the documents folder's Qv2.log (an option naming another file is
// not read), truncated by the first line of the run, which begins with the local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "Source/Platform/CmdLine.h"
#include "Source/Util/LogFile.h"
#include "VRK3/Private/VRK.File.h"
#include "tests/Support/TestSupport.h"

namespace {

std::string DocumentsFile(const std::string& name)
{
    unsigned char path[1024];
    DOS2POSIXPath(("{kDocumentsFolderType}\\" + name).c_str(), path);
    return reinterpret_cast<const char*>(path);
}

// One case: the first write of the process is the subject.
TEST(LegacyConsoleLog, DocumentsQv2LogTruncatedByTheFirstLine)
{
    QvTest::TempDir home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    char path[350];
    consoleLogPath(path, sizeof(path));
    EXPECT_STREQ(path, "{kDocumentsFolderType}\\Qv2.log");

    // The option the current program reads names another file: this program ignores it.
    const std::string other = home / "other.log";
    CmdLine::Add("logfilename", other.c_str());
    consoleLogPath(path, sizeof(path));
    EXPECT_STREQ(path, "{kDocumentsFolderType}\\Qv2.log");

    const std::string log = DocumentsFile("Qv2.log");
    std::filesystem::create_directories(std::filesystem::path(log).parent_path());
    QvTest::WriteFile(log, "a previous run's lines\n");

    const time_t now = time(nullptr);
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%s", asctime(localtime(&now)));
    const char* first[] = {"first ", "line"};
    consoleWriteFile(first, 2, 0);
    const char* second[] = {"second"};
    consoleWriteFile(second, 1, 0);

    ASSERT_TRUE(QvTest::Exists(log));
    const std::string bytes = QvTest::ReadFile(log);
    // The local time as asctime writes it (the clock may have ticked over between the two calls).
    ASSERT_GE(bytes.size(), 25u) << bytes;
    EXPECT_EQ(bytes.substr(0, 11), std::string(stamp).substr(0, 11)) << bytes;  // "Www Mmm dd "
    EXPECT_EQ(bytes[24], '\n') << bytes;
    EXPECT_EQ(bytes.substr(25), "first line\nsecond\n");
    EXPECT_FALSE(QvTest::Exists(other));
    CmdLine::Shutdown();
}

}  // namespace
