/*
 * Checks how archives are loaded, mapped onto aliases and unloaded, judged mainly by which file
 * content an alias path then yields. Each test writes small archives into a temporary directory,
 * loads them for a key, and maps that key at a priority; reads then go through FilePath rather
 * than through the manager. Loading and mapping are separate steps, and several tests depend on
 * the state between them. The alias table and the manager are shared by the whole process, so the
 * fixture sets up the manager before every test and clears both afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathArchive.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Source/FileIO/HandmadeArchive.h"
#include "tests/Support/TestSupport.h"

namespace {

using FileIOTest::Bytes;

class ArchiveManagerTest : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Instance returns null outside the span from Startup to Shutdown, so this has to come
        // first.
        ArchiveManager::Startup();
        manager = ArchiveManager::Instance();
    }
    void TearDown() override
    {
        // Aliases go before the manager does, so that none still leads to an archive once the
        // manager is shut down.
        FilePath::RemoveAllAliases();
        ArchiveManager::Shutdown();
        Fixture::TearDown();
    }
    // An archive of one TOC entry per (alias, name), each holding the file `file` with `content`.
    std::string Write(const std::string& fileName, std::vector<std::pair<std::string, std::string>> entries,
                      const std::string& file = "rules.lua", const std::string& content = "archive")
    {
        Handmade::Archive a;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Entry i owns folder i and file i through half-open index ranges. For the second
            // entry that is folders 1 to 2, an empty range 2 to 2, and files 1 to 2.
            a.tocs.push_back({entries[i].first, entries[i].second, uint16_t(i), uint16_t(i + 1), uint16_t(i)});
            a.folders.push_back({"", uint16_t(i + 1), uint16_t(i + 1), uint16_t(i), uint16_t(i + 1)});
            a.Add(file, Bytes(content));
        }
        const std::vector<uint8_t> bytes = a.Build();
        const std::string path = dir / fileName;
        QvTest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    // Returns the content of whichever source wins for the path. The marker tells a path that does
    // not open from a file that is empty.
    std::string Read(const char* path)
    {
        std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
        if (!stream)
            return "<none>";
        const std::vector<uint8_t> bytes = FileIOTest::ReadAll(*stream);
        return std::string(bytes.begin(), bytes.end());
    }

    // TearDown runs before members are destroyed, so the manager is already shut down when this
    // directory object goes.
    QvTest::TempDir dir;
    ArchiveManager* manager = nullptr;
};

TEST_F(ArchiveManagerTest, InstanceLivesFromStartupToShutdown)
{
    EXPECT_NE(manager, nullptr);
    ArchiveManager::Shutdown();
    EXPECT_EQ(ArchiveManager::Instance(), nullptr);
    // Started again so that TearDown finds a running manager; the pointer is fetched anew because
    // the old one ended with the Shutdown.
    ArchiveManager::Startup();
    manager = ArchiveManager::Instance();
    EXPECT_NE(manager, nullptr);
}

TEST_F(ArchiveManagerTest, MountedEntriesServeTheirAlias)
{
    const uint32_t key = manager->LoadArchive(Write("game.big", {{"data", "Data"}, {"locale", "English"}}).c_str(), "");
    ASSERT_NE(key, ArchiveManager::InvalidArchiveID);
    EXPECT_FALSE(FilePath::ContainsAlias("data:x")) << "loading maps nothing";
    ASSERT_TRUE(manager->MapArchiveFilePath(key, 100, nullptr));
    EXPECT_FALSE(manager->MapArchiveFilePath(key, 100, nullptr)) << "mapped at most once";

    // Lookup ignores case in both alias and file name, while the stream keeps the caller's
    // spelling as its name.
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream("DATA:Rules.LUA", SM_Read));
    ASSERT_NE(stream, nullptr);
    EXPECT_STREQ(stream->GetStreamName(), "DATA:Rules.LUA");
    EXPECT_EQ(Read("locale:rules.lua"), "archive");
    EXPECT_EQ(FilePath::OpenStream("data:rules.lua", SM_Write), nullptr) << "archives never write";
    EXPECT_EQ(FilePath::GetFileType("data:rules.lua", SM_Read), 1);
    EXPECT_EQ(FilePath::GetFileType("data:rules.lua", SM_ReadWrite), 0);
    char name[350];
    ASSERT_TRUE(FilePath::FindFirst("data:*.lua", name, nullptr));
    // The search reports the name in upper case, although the archive was built with "rules.lua".
    EXPECT_STREQ(name, "RULES.LUA");
    char converted[350] = "data:rules.lua";
    EXPECT_FALSE(FilePath::ConvertFromAlias(converted, SM_Read, false)) << "no real path";

    // Removing a file that only the archive has deletes nothing and reports success.
    EXPECT_TRUE(FilePath::RemoveFile("data:rules.lua"));
    EXPECT_EQ(Read("data:rules.lua"), "archive");
}

TEST_F(ArchiveManagerTest, PrioritiesAgainstALooseFolder)
{
    QvTest::WriteFile(dir / "loose/rules.lua", "loose");
    std::string loose = dir.Path() + "\\loose";
    // The temporary path may hold forward slashes; the loose folder is handed over with
    // backslashes throughout.
    for (char& c : loose)
        if (c == '/')
            c = '\\';
    // Priority 99 lies just below the archives' 100 and 101, so the expected content climbs from
    // loose to game to update, and unloading walks back down the same way.
    FilePath::AddAlias("data", "Raw HD Data", 99, FilePathHD::Create(loose.c_str(), SM_Read), false);
    const uint32_t game = manager->LoadArchive(Write("game.big", {{"data", "Data"}}, "rules.lua", "game").c_str(), "");
    const uint32_t update =
        manager->LoadArchive(Write("update.big", {{"data", "Data"}}, "rules.lua", "update").c_str(), "Update");
    ASSERT_TRUE(manager->MapArchiveFilePath(game, 100, nullptr));
    EXPECT_EQ(Read("data:rules.lua"), "game");
    ASSERT_TRUE(manager->MapArchiveFilePath(update, 101, nullptr));
    EXPECT_EQ(Read("data:rules.lua"), "update");
    ASSERT_TRUE(manager->UnLoadArchive(update));
    EXPECT_EQ(Read("data:rules.lua"), "game");
    ASSERT_TRUE(manager->UnLoadArchive(game));
    EXPECT_EQ(Read("data:rules.lua"), "loose") << "the other source stays";
    EXPECT_EQ(manager->GetArchive(game), nullptr);
    EXPECT_FALSE(manager->UnLoadArchive(game));
}

// The prefix given at loading goes in front of the entry name. The first two archives both
// register "Data" under one alias, so the second is refused; the third becomes "UpdateData" and is
// accepted. At equal priority the later mapping wins, hence "c".
TEST_F(ArchiveManagerTest, SameEntryNamesNeedDifferentPrefixes)
{
    const uint32_t first = manager->LoadArchive(Write("a.big", {{"data", "Data"}}, "rules.lua", "a").c_str(), "");
    const uint32_t same = manager->LoadArchive(Write("b.big", {{"data", "Data"}}, "rules.lua", "b").c_str(), "");
    const uint32_t other = manager->LoadArchive(Write("c.big", {{"data", "Data"}}, "rules.lua", "c").c_str(), "Update");
    ASSERT_TRUE(manager->MapArchiveFilePath(first, 100, nullptr));
    EXPECT_FALSE(manager->MapArchiveFilePath(same, 100, nullptr));
    EXPECT_TRUE(manager->MapArchiveFilePath(other, 100, nullptr));
    EXPECT_EQ(Read("data:rules.lua"), "c");
}

// Mapping is all or nothing. The alias "x" of the middle entry makes it fail, since the other two
// map fine in game.big; "data", which precedes it, must not stay behind, and the archive itself
// remains loaded and can be unloaded.
TEST_F(ArchiveManagerTest, FailedMappingLeavesNothing)
{
    const uint32_t key =
        manager->LoadArchive(Write("bad.big", {{"data", "Data"}, {"x", "Short"}, {"locale", "English"}}).c_str(), "");
    ASSERT_NE(key, ArchiveManager::InvalidArchiveID);
    EXPECT_FALSE(manager->MapArchiveFilePath(key, 100, nullptr));
    EXPECT_EQ(Read("data:rules.lua"), "<none>");
    EXPECT_FALSE(FilePath::ContainsAlias("locale:x"));
    EXPECT_TRUE(manager->UnLoadArchive(key));
}

TEST_F(ArchiveManagerTest, FilterSkipsEntries)
{
    const uint32_t key = manager->LoadArchive(Write("l.big", {{"locale", "English"}, {"locale", "French"}}).c_str(), "");
    // The filter returns true for entries to keep. This one refuses both, and the call still
    // succeeds.
    ASSERT_TRUE(manager->MapArchiveFilePath(key, 104, [](Archive::TOCIterator) { return false; }));
    EXPECT_EQ(Read("locale:rules.lua"), "<none>");
    EXPECT_FALSE(manager->MapArchiveFilePath(key, 104, nullptr)) << "a filtered mapping counts as mapped";

    const uint32_t other = manager->LoadArchive(Write("m.big", {{"locale", "English"}, {"locale", "French"}}).c_str(), "M");
    ASSERT_TRUE(manager->MapArchiveFilePath(
        other, 104, [](Archive::TOCIterator toc) { return std::string((*toc).GetTOCName()) == "French"; }));
    EXPECT_EQ(Read("locale:rules.lua"), "archive");
    // Succeeds only if the source was registered under prefix plus entry name, "M" and "French".
    EXPECT_TRUE(FilePath::RemoveAlias("locale", "MFrench"));
}

TEST_F(ArchiveManagerTest, ListsInLoadOrder)
{
    const uint32_t a = manager->LoadArchive(Write("1.big", {{"data", "A"}}).c_str(), "");
    const uint32_t b = manager->LoadArchive(Write("2.big", {{"data", "B"}}).c_str(), "");
    const uint32_t c = manager->LoadArchive(Write("3.big", {{"data", "C"}}).c_str(), "");
    // A failed load must leave no trace in the list checked below.
    EXPECT_EQ(manager->LoadArchive((dir / "none.big").c_str(), ""), ArchiveManager::InvalidArchiveID);
    // The list starts with two entries to show that archives are appended: the three land at
    // indexes 2 to 4, and the result 5 is the list's whole size, not the number added.
    std::vector<const Archive*> list = {nullptr, nullptr};
    EXPECT_EQ(manager->ListArchives(list), 5);
    EXPECT_EQ(list[2], manager->GetArchive(a));
    EXPECT_EQ(list[3], manager->GetArchive(b));
    EXPECT_EQ(list[4], manager->GetArchive(c));
    EXPECT_TRUE(a != b && b != c && a != ArchiveManager::InvalidArchiveID);
}

TEST_F(ArchiveManagerTest, ArchiveSourcesAreReadOnly)
{
    const uint32_t key = manager->LoadArchive(Write("a.big", {{"data", "Data"}}).c_str(), "");
    // Built directly on the archive, without mapping, so the source's own refusals can be tested;
    // through FilePath, removing such a file reports success instead.
    std::unique_ptr<FilePathArchive> source(FilePathArchive::Create("data", manager->GetArchive(key)));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(FilePathArchive::Create("nothing", manager->GetArchive(key)), nullptr);
    // Has to precede the deletion, which reports a fatal error that the test then looks for.
    ExpectFatal();
    EXPECT_FALSE(source->FileDel("rules.lua"));
    EXPECT_TRUE(Reported("Archives are always read-only"));
    // Starts non-empty so the check below proves that a failed conversion clears the buffer.
    char out[350] = "x";
    EXPECT_FALSE(source->ConvertToAlias(out, "anything"));
    EXPECT_STREQ(out, "");
}

}  // namespace
