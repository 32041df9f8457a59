// The console log and time-stamped log files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Util/LogFile.h"
#include "VRK3/Private/VRK.File.h"
#include "tests/Support/TestSupport.h"

namespace {

// Checks the console log and LogFile by letting them write real files and reading those back. For
// the console log, a child process writes and exits, and the parent then examines the file it
// left. The LogFile fixture mounts a temporary folder as the "log" alias, so Create puts its files
// there and the case finds them by listing the folder. The alias table outlives a single case, so
// whatever a case adds it has to remove again.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A line feed at the very end adds no empty last line: "a\nb\n" gives two lines, while
    // "a\n\nb" gives three, the middle one empty. The line counts below rely on this.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// One run of the program writing `messages` to the console log: a child process, so that each
// run starts with a log not yet opened.
void ConsoleRun(const std::string& logfilename, const std::vector<std::vector<const char*>>& messages)
{
    // The option added here exists only in the child, so the parent and later runs never see it.
    // The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(
        {
            CmdLine::Add("logfilename", logfilename.c_str());
            for (const auto& pieces : messages)
                consoleWriteFile(const_cast<const char**>(pieces.data()), uint32_t(pieces.size()), 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

std::string WindowsForm(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            // Skips "." and "..", and with them any hidden file. A folder that cannot be opened
            // gives the same empty list as an empty one.
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ConsoleLog, EachRunStartsTheFileAnewAndThenAppends)
{
    QvTest::TempDir folder;
    const std::string log = folder / "run.log";
    QvTest::WriteFile(log, "left from an earlier run\n");

    // The pieces of one call are joined into a single line, so three calls give three lines after
    // the one with the time.
    ConsoleRun(log, {{"first ", "message"}, {"-- FATAL EXIT --"}, {"third"}});
    std::vector<std::string> lines = Lines(QvTest::ReadFile(log));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 24u);  // the local time as asctime writes it
    EXPECT_EQ(lines[1], "first message");
    EXPECT_EQ(lines[2], "-- FATAL EXIT --");
    EXPECT_EQ(lines[3], "third");

    // Two lines instead of six show that this run replaced the first run's file.
    ConsoleRun(log, {{"second run"}});
    lines = Lines(QvTest::ReadFile(log));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "second run");
}

TEST(ConsoleLog, AnUnwritableFileDropsTheMessageAndTheNextOneTriesAgain)
{
    QvTest::TempDir folder;
    // A plain file stands where the log's path needs a folder, so the log cannot be opened there,
    // whatever the user's rights.
    QvTest::WriteFile(folder / "plain", "x");
    const std::string good = folder / "good.log";
    EXPECT_EXIT(
        {
            CmdLine::Add("logfilename", (folder / "plain/sub/QvNX.log").c_str());
            const char* lost[] = {"lost"};
            consoleWriteFile(lost, 1, 0);
            CmdLine::Add("logfilename", good.c_str());
            const char* kept[] = {"kept"};
            consoleWriteFile(kept, 1, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> lines = Lines(QvTest::ReadFile(good));
    ASSERT_EQ(lines.size(), 2u);  // the first successful write still starts with the time
    EXPECT_EQ(lines[1], "kept");
}

TEST(ConsoleLog, WithoutAFileNameTheLogGoesToTheDocumentsFolder)
{
    unsigned char path[1024];
    DOS2POSIXPath("{kDocumentsFolderType}\\QvNX.log", path);
    const std::string log = reinterpret_cast<const char*>(path);
    // Made beforehand, so that the case does not depend on the writer creating the folder.
    QvTest::MakeFolders(log.substr(0, log.rfind('/')));
    ConsoleRun("", {{"to the default log"}});
    const std::vector<std::string> lines = Lines(QvTest::ReadFile(log));
    // This log lies outside the temporary folders and may hold text from earlier runs; the count
    // still holds because each run starts the file anew.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "to the default log");
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FilePath::Source* source = FilePathHD::Create(WindowsForm(mFolder.Path()).c_str(), SM_ReadWrite);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("log", "hd", 100, source, false));
    }
    // Must name the same alias and source as SetUp. It runs while mFolder still exists, so the
    // alias never outlives its folder.
    void TearDown() override { FilePath::RemoveAlias("log", "hd"); }

    QvTest::TempDir mFolder;
};

TEST_F(LogFileTest, NamesAreTimeStampedLowerCasedAndMadeValid)
{
    char path[350];
    LogFile::MakeFilename(path, "Stats/AI:Trace", ".csv");
    const std::string name = path;
    // "log:" is 4 characters, "stats-ai-trace" 14 and the dot 1, which makes 19. The slash and the
    // colon of the name have both become '-'.
    ASSERT_EQ(name.compare(0, 19, "log:stats-ai-trace."), 0) << name;
    ASSERT_EQ(name.size(), 19u + 19u + 4u) << name;  // yyyy-mm-dd.hh-mm-ss, then ".csv"
    EXPECT_EQ(name.substr(name.size() - 4), ".csv");
    // An extension given without its dot gets one.
    LogFile::MakeFilename(path, "x", "txt");
    EXPECT_EQ(std::string(path).substr(std::string(path).size() - 4), ".txt");

    LogFile file;
    ASSERT_TRUE(file.Create("Stats/AI:Trace", ".csv"));
    EXPECT_TRUE(file.IsOpened());
    const std::vector<std::string> files = FilesIn(mFolder.Path());
    ASSERT_EQ(files.size(), 1u);
    // On disk the name lacks the "log:" prefix, hence 15 characters rather than 19.
    EXPECT_EQ(files[0].compare(0, 15, "stats-ai-trace."), 0) << files[0];
}

TEST_F(LogFileTest, LinesEndInCarriageReturnAndLineFeed)
{
    {
        // The inner block destroys the LogFile before the file is read, so no text it still holds
        // can be missed.
        LogFile file;
        ASSERT_TRUE(file.Create("lines", ".txt"));
        // Each "\n" inside the text becomes "\r\n", and the last line gets an ending although the
        // text has none.
        file.WriteString("a\nb\nc");
        file.printf("%d-%s", 7, "x");
        file.printf("%s", std::string(3000, 'y').c_str());  // cut to 2047 characters
    }
    const std::vector<std::string> files = FilesIn(mFolder.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(QvTest::ReadFile(mFolder / files[0]), "a\r\nb\r\nc\r\n7-x\r\n" + std::string(2047, 'y') + "\r\n");
}

TEST_F(LogFileTest, TenFilesOfOneNamePerSecondAtMost)
{
    // The eleventh file of the same name and second finds every numbered name taken. Should the
    // clock pass into the next second meanwhile, the names differ: try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Removes what an abandoned attempt left behind, which would spoil the count of ten.
        for (const std::string& name : FilesIn(mFolder.Path()))
            unlink((mFolder / name).c_str());
        char before[350];
        char after[350];
        LogFile::MakeFilename(before, "burst", ".log");
        std::vector<LogFile> files(11);
        std::vector<bool> opened;
        for (LogFile& file : files)
            opened.push_back(file.Create("burst", ".log"));
        LogFile::MakeFilename(after, "burst", ".log");
        // Equal names before and after mean that all eleven Create calls fell within one second.
        if (std::string(before) != after)
            continue;
        EXPECT_EQ(opened, (std::vector<bool>{true, true, true, true, true, true, true, true, true, true, false}));
        const std::vector<std::string> names = FilesIn(mFolder.Path());
        ASSERT_EQ(names.size(), 10u);
        // For "log:burst.<19 characters>.log", 33 in all, this takes 25 characters from position 4
        // and leaves "burst.<19 characters>".
        const std::string stem = std::string(before).substr(4, std::string(before).size() - 8);  // no "log:", ".log"
        // The numbers run from 1 to 9; together with one further name that makes the ten files.
        for (int i = 1; i <= 9; ++i)
            EXPECT_NE(std::find(names.begin(), names.end(), stem + "." + std::to_string(i) + ".log"), names.end()) << i;
        EXPECT_FALSE(files[10].IsOpened());
        // Writing to a file that never opened must be harmless.
        files[10].printf("%s", "nothing happens");
        files[10].WriteString("nothing happens");
        return;
    }
    GTEST_SKIP() << "the clock kept changing seconds";
}

TEST(LogFileWithoutFolder, CreateFailsAndWritesDoNothing)
{
    // Aliases exist, but not "log:".
    QvTest::TempDir other;
    FilePath::Source* data = FilePathHD::Create(WindowsForm(other.Path()).c_str(), SM_ReadWrite);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(FilePath::AddAlias("data", "hd", 100, data, false));
    LogFile file;
    EXPECT_FALSE(file.Create("x", ".log"));
    // Create must not fall back to the folder of another alias.
    EXPECT_TRUE(FilesIn(other.Path()).empty());
    EXPECT_FALSE(file.Create(nullptr, ".log"));
    EXPECT_FALSE(file.Create("", ".log"));
    EXPECT_FALSE(file.Create("x", nullptr));
    file.WriteString("ignored");
    file.printf("%s", "ignored");

    // A folder that cannot be written.
    QvTest::TempDir folder;
    // Same set-up as the fixture's, except that the source allows reading only.
    FilePath::Source* readOnly = FilePathHD::Create(WindowsForm(folder.Path()).c_str(), SM_Read);
    ASSERT_NE(readOnly, nullptr);
    ASSERT_TRUE(FilePath::AddAlias("log", "hd", 100, readOnly, false));
    EXPECT_FALSE(file.Create("x", ".log"));
    EXPECT_FALSE(file.IsOpened());
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    FilePath::RemoveAlias("log", "hd");
    FilePath::RemoveAlias("data", "hd");
}

}  // namespace
