// The start-up entry "Data path" on temporary trees: the data folder found by its marker, the
// aliases of the documents and program folders, and archives made by the archive tool mounted in
// their order and priorities, read back as the table of aliases, sources and priorities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/LocalizerDirectory.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/Support/AliasTable.h"
#include "tools/bigtool/BigWriter.h"

namespace {

using QvTest::RealPath;
using Row = QvTest::AliasRow;

// Without an argument the rows of all aliases are given, otherwise those of one alias. Within an
// alias they stand in the order in which the sources are searched, so the first row holding a file
// is the one it is read from.
std::vector<Row> Table(const std::string& onlyAlias = "") { return QvTest::AliasTable(onlyAlias); }

// A program folder (the working folder of a run) with its read-only folders and a data folder
// holding the marker, in a temporary tree.
class DataPathTest : public AppTest::Fixture {
protected:
    // The base comes first so that reports made while the tree is set up are captured. The command
    // line, the mod names, the aliases and the archive manager belong to the whole process, so
    // each is reset here whatever ran before.
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        m_resources = m_root.Path() + "/Program";
        QvTest::MakeFolders(m_resources + "/bin");
        QvTest::MakeFolders(m_resources + "/MacManifest");
        QvTest::MakeFolders(m_resources + "/DataUpdates");
        // The marker is what makes this folder count as the data folder; without Anchor.txt the
        // set-up fails.
        QvTest::WriteFile(m_resources + "/data/Anchor.txt", "marker");
        QvTest::MakeFolders(m_resources + "/data/locale/English");
        // The porting layer's application object moves to its resource folder when it is made:
        // make it before moving to the program folder of the test.
        RealPath("{kDocumentsFolderType}");
        char cwd[1024];
        // If the working folder cannot be read, "/" stands in for it, so that TearDown has a
        // folder to go back to.
        m_previousCwd = getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : "/";
        // The search for the data folder begins at the working folder, and the list files of the
        // mod option are found there too, so the tests have to run inside the temporary program
        // folder.
        ASSERT_EQ(chdir(m_resources.c_str()), 0);
        CmdLine::Shutdown();
        CmdLine::GetModList().clear();
        FilePath::RemoveAllAliases();
        ArchiveManager::Startup();
    }
    void TearDown() override
    {
        // Undone while the aliases still exist and the reports are still being captured; the
        // base's TearDown comes last, so a fatal report from these shut-downs still fails the
        // test.
        ArchiveManager::Shutdown();
        FilePath::RemoveAllAliases();
        CmdLine::Shutdown();
        CmdLine::GetModList().clear();
        // The working folder must not stay inside the temporary tree, which belongs to m_root and
        // ends with the fixture.
        EXPECT_EQ(chdir(m_previousCwd.c_str()), 0);
        AppTest::Fixture::TearDown();
    }

    // An archive of the archive tool: each table {alias, name} holds "which.txt" with the table's
    // name, and the files given.
    void MakeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& tables,
                     const std::vector<std::pair<std::string, std::string>>& files = {})
    {
        BigTool::BigWriter writer;
        std::string error;
        for (const auto& [alias, name] : tables) {
            const int toc = writer.AddTOC(alias, name);
            // The file's content is the name of its table. Reading which.txt through an alias
            // therefore tells which archive won the search.
            ASSERT_TRUE(writer.AddFile(toc, "which.txt", std::vector<uint8_t>(name.begin(), name.end()),
                                       BigTool::Storage::Stream, &error))
                << error;
            // The extra files go into each of the tables. An archive whose tables differ in their
            // files has to be built with the writer directly.
            for (const auto& [file, text] : files)
                ASSERT_TRUE(writer.AddFile(toc, file, std::vector<uint8_t>(text.begin(), text.end()),
                                           BigTool::Storage::Stored, &error))
                    << error;
        }
        // The folder is the part before the last '/', so the path has to be written with forward
        // slashes. A failing ASSERT in this helper leaves the helper only; the calling test goes
        // on.
        QvTest::MakeFolders(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(writer.Write(path, BigTool::WriteOptions{}, &error)) << error;
    }

    // The four standard archives of the data folder, each with one "data" table.
    void MakeStandardArchives()
    {
        // File and table share one name, and the table's name is what the alias table shows as the
        // source: "QV1Ships" there stands for QV1Ships.big.
        for (const char* name : {"Quorvane2", "QV1Ships", "QV2Ships", "QVBackgrounds"})
            MakeArchive(m_resources + "/data/" + name + ".big", {{"data", name}});
    }

    std::string Read(const char* path)
    {
        ByteStream* stream = FilePath::OpenStream(path, SM_Read);
        // A text that no test file contains, so a file that could not be opened is not mistaken
        // for an empty one.
        if (stream == nullptr)
            return "<none>";
        std::string text(stream->GetLen(), '\0');
        stream->Read(text.data(), static_cast<uint32_t>(text.size()));
        // The opened stream belongs to the caller, who has to delete it.
        delete stream;
        return text;
    }

    QvTest::TempDir m_root;
    std::string m_resources;
    std::string m_previousCwd;
};

// Mounts one of each kind of source together, so that a change to one priority shows up against
// all the others. Loose files at 99 lie below the standard archives at 100 and above the language
// archive's data at 50.
TEST_F(DataPathTest, TheWholeTableOfAliasesSourcesAndPriorities)
{
    MakeStandardArchives();
    // The update's table is called "Quorvane2Fix" but is listed as "UpdateQuorvane2Fix": sources
    // from an update archive get a prefix. At 101 it lies just above the archives it updates.
    MakeArchive(m_resources + "/DataUpdates/UpdateQuorvane2.big", {{"data", "Quorvane2Fix"}});
    MakeArchive(m_resources + "/data/English.big", {{"data", "EnglishData"}, {"locale", "English"}, {"locale", "French"}});
    for (const char* mod : {"a", "b", "c", "d"})
        MakeArchive(m_resources + "/data/" + mod + ".big", {{"data", std::string("Mod_") + mod}});
    // The empty line in the middle must be skipped. It becomes neither a mod name nor a gap in the
    // priorities, as b.big gets 121 and c.big 122.
    QvTest::WriteFile(m_resources + "/list.txt", "b.big\n\nc.big\n");
    const std::string workshop = RealPath("{kDocumentsFolderType}\\DataWorkshopMODs");
    MakeArchive(workshop + "/w.big", {{"data", "WData"}});
    MakeArchive(workshop + "/English.big", {{"locale", "WEnglish"}});
    // Both ',' and ';' separate names, and '@' puts the lines of a list file in its place. The
    // option becomes a.big, b.big, c.big, d.big, mounted at 120, 121, 122 and 123, so a later mod
    // wins over an earlier one.
    CmdLine::Add("mod", "a.big,@list.txt;d.big");
    CmdLine::Add("workshopmod", "w.big");

    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    EXPECT_TRUE(g_archivesLoaded);

    const std::vector<Row> expected = {
        {"BIN", "hd", 100},
        {"BIN", "mac", 99},
        // The badge images built into the program.
        {"BUILTIN", "builtin", 0},
        {"CACHE", "hd", 100},
        // Highest priority first, the newest first among equals.
        {"DATA", "WData", 125},
        {"DATA", "Mod_d", 123},
        {"DATA", "Mod_c", 122},
        {"DATA", "Mod_b", 121},
        {"DATA", "Mod_a", 120},
        {"DATA", "UpdateQuorvane2Fix", 101},
        {"DATA", "QVBackgrounds", 100},
        {"DATA", "QV2Ships", 100},
        {"DATA", "QV1Ships", 100},
        {"DATA", "Quorvane2", 100},
        {"DATA", "Raw HD Data", 99},
        {"DATA", "EnglishData", 50},
        {"EXECUTABLE", "hd", 100},
        {"GAMERULES", "hd", 100},
        // The workshop mod's language archive one above it; the other languages' tables are left
        // out.
        {"LOCALE", "WEnglish", 126},
        {"LOCALE", "Localizer Data", 104},
        {"LOCALE", "English", 50},
        {"LOG", "hd", 100},
        {"MACMANIFEST", "mac", 100},
        {"PATCH", "hd", 100},
        {"SCREEN", "hd", 100},
        {"STATS", "hd", 100},
        {"SYNC", "hd", 100},
        {"UPDATES", "hd", 100},
        {"WORKSHOP", "hd", 100},
    };
    // The whole table is compared, so a source that should not be there fails the test as well,
    // such as the "French" table of English.big.
    EXPECT_EQ(Table(), expected);
    // The workshop mod's language archive changes nothing other players depend on: not a mod name.
    EXPECT_EQ(CmdLine::GetModList(), (std::vector<std::string>{"a.big", "b.big", "c.big", "d.big", "w.big"}));
    // Ten archives and the loose folder stand behind DATA at this point; the workshop mod at 125
    // has the highest priority and gives the file.
    EXPECT_EQ(Read("DATA:which.txt"), "WData");
    EXPECT_TRUE(Reported("Loaded Archive: 'Quorvane2.big'"));
    EXPECT_TRUE(Reported("Failed to Load Archive")) << "the missing update archives are traced";

    // The clean-up removes the plain folder aliases too, not only those of the archives, so the
    // table ends up empty.
    EXPECT_TRUE(AppInitNS::CleanupFilePath());
    EXPECT_TRUE(Table().empty());
}

TEST_F(DataPathTest, ArchivesWinOverLooseFilesUnlessTheyAreToldOtherwise)
{
    MakeStandardArchives();
    // The same file name as inside the archives, so that loose file and archive compete for one
    // path.
    QvTest::WriteFile(m_resources + "/data/which.txt", "loose");
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    EXPECT_EQ(Read("DATA:which.txt"), "QVBackgrounds") << "the newest archive at 100 beats the loose files at 99";

    // Archives loaded by the first set-up must not carry over into the second, so the aliases go
    // first and the archive manager is then started afresh.
    AppInitNS::CleanupFilePath();
    ArchiveManager::Shutdown();
    ArchiveManager::Startup();
    // The option only changes the priority of the loose folder, from 99 to 1000. That lies above
    // the other sources, mods at 120 included.
    CmdLine::Add("overrideBigFile", "");
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    EXPECT_EQ(Read("DATA:which.txt"), "loose");
    const std::vector<Row> data = Table("DATA");
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.front(), (Row{"DATA", "Raw HD Data", 1000}));
}

// A missing main archive is a way to run, not an error. It is different once Quorvane2.big is
// there: then a missing ship archive stops the start.
TEST_F(DataPathTest, WithoutArchivesTheGameRunsFromLooseFiles)
{
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    EXPECT_FALSE(g_archivesLoaded);
    EXPECT_EQ(Table("DATA"), (std::vector<Row>{{"DATA", "Raw HD Data", 99}}));
}

TEST_F(DataPathTest, AMissingOrDamagedShipArchiveAfterTheMainOneStopsTheStart)
{
    struct Case {
        const char* name;
        bool damaged;
    };
    for (const Case c : {Case{"QV1Ships.big", false}, Case{"QV2Ships.big", true}, Case{"QVBackgrounds.big", true}}) {
        SCOPED_TRACE(c.name);
        // Written again for each case, because the case before left one archive removed or
        // overwritten.
        MakeStandardArchives();
        if (c.damaged)
            QvTest::WriteFile(m_resources + "/data/" + c.name, "not an archive at all, but long enough to be read");
        else
            std::remove((m_resources + "/data/" + c.name).c_str());
        // A report left from the case before could match the texts searched for below.
        AppTest::Reports().clear();
        EXPECT_FALSE(AppInitNS::SetupDataPath());
        EXPECT_TRUE(Reported(std::string("Didn't find path ") + c.name)) << AllReports();
        if (c.damaged) {
            EXPECT_TRUE(Reported(std::string("Archive -- '")) && Reported(c.name)) << AllReports();
        }
        // Quorvane2.big itself is whole in each case, so the flag must stay false although the
        // main archive was there to load.
        EXPECT_FALSE(g_archivesLoaded);
        // Compares two truths: the damaged file must still be on disk, and the removed one must
        // still be absent.
        EXPECT_TRUE(QvTest::Exists(m_resources + "/data/" + c.name) == c.damaged) << "nothing is deleted";
        // A failed set-up needs the same clean-up as a successful one, so that the next case
        // begins with no aliases and no loaded archives.
        AppInitNS::CleanupFilePath();
        ArchiveManager::Shutdown();
        ArchiveManager::Startup();
    }
}

TEST_F(DataPathTest, NoDataFolderIsReportedAndFails)
{
    // The folder is there but lacks its marker: it is not the data folder.
    std::remove((m_resources + "/data/Anchor.txt").c_str());
    EXPECT_FALSE(AppInitNS::SetupDataPath());
    EXPECT_TRUE(Reported("Data path: no data folder")) << AllReports();
    // The failure leaves no alias behind, not even those that do not depend on the data folder.
    EXPECT_TRUE(Table().empty());

    // A folder named by the option but not on disk has a report of its own, different from the one
    // for a search that found nothing.
    CmdLine::Add("datapath", (m_root.Path() + "/Nowhere").c_str());
    AppTest::Reports().clear();
    EXPECT_FALSE(AppInitNS::SetupDataPath());
    EXPECT_TRUE(Reported("does not exist")) << AllReports();
}

TEST_F(DataPathTest, TheDataFolderIsFoundInAFolderAbove)
{
    // Working in a folder below the program folder: the search climbs towards the root.
    QvTest::MakeFolders(m_resources + "/deep/er");
    // From here the data folder is two levels up, beside "deep". TearDown goes back to the folder
    // noted in SetUp, so the test need not return.
    ASSERT_EQ(chdir((m_resources + "/deep/er").c_str()), 0);
    const char* found = FindDirectoryInOrBelowCWD("data", "Anchor.txt");
    ASSERT_NE(found, nullptr);
    // The result is in the form the program uses for paths, so it is turned into a real path
    // before it is compared.
    EXPECT_EQ(RealPath(found), m_resources + "/data");
    // The folder's name alone is not enough: "data" exists above, but it holds no Quorvane2.big,
    // so the answer is null.
    EXPECT_EQ(FindDirectoryInOrBelowCWD("data", "Quorvane2.big"), nullptr);
    QvTest::WriteFile(m_resources + "/deep/Anchor.txt", "marker");
    found = FindKeyFileInOrBelowCWD("Anchor.txt");
    ASSERT_NE(found, nullptr);
    // The result is the folder that holds the key file, not the file: here "deep", one level above
    // the working folder.
    EXPECT_EQ(RealPath(found), m_resources + "/deep");
}

TEST_F(DataPathTest, ModNamesFromOutsideMustBePlainNames)
{
    MakeArchive(m_resources + "/data/ok.big", {{"data", "Ok"}});
    // The archive really exists outside the program folder. A missing file can then not be the
    // reason why it does not show up in the table.
    MakeArchive(m_root.Path() + "/evil.big", {{"data", "Evil"}});
    QvTest::WriteFile(m_root.Path() + "/list.txt", "ok.big\n");
    QvTest::WriteFile(m_resources + "/list.txt", "../evil.big\nok.big\n");
    // A climb out of the data folder, a drive or alias, a sub-folder, a list file elsewhere, and
    // the same in a list file.
    CmdLine::Add("mod", "../evil.big,x:evil.big,sub\\evil.big,@../list.txt,@list.txt");
    CmdLine::Add("workshopmod", "..\\..\\evil.big");
    CmdLine::Add("moddatapath", "../Program");
    CmdLine::Add("dlccampaign", "/tmp/evil.big");
    // A refused name is reported and left out, but the start goes on with the names that remain.
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    // ok.big comes last in the list file, after several refused names, and still gets 120, the
    // first mod priority: refused names use up none.
    EXPECT_EQ(Table("DATA"), (std::vector<Row>{{"DATA", "Ok", 120}, {"DATA", "Raw HD Data", 99}}));
    EXPECT_EQ(CmdLine::GetModList(), std::vector<std::string>{"ok.big"});
    for (const char* refused : {"Mod '../evil.big' refused", "Mod 'x:evil.big' refused", "Mod 'sub\\evil.big' refused",
                                "Mod '@../list.txt' refused", "Mod '../evil.big' in the listing 'list.txt' refused",
                                "Workshop mod '..\\..\\evil.big' refused", "Mod data folder '../Program' refused",
                                "Campaign '/tmp/evil.big' refused"})
        EXPECT_TRUE(Reported(refused)) << refused << "\n" << AllReports();
}

TEST(SafeModNames, Table)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // The table marks the borders of the rule. '@' is refused at the front, where it would name a
    // list file, but accepted at the end as in "a.big@", and spaces are allowed. Slashes of both
    // kinds, a colon, two dots at the front and the empty name are refused.
    const Case cases[] = {
        {"Mod.big", true},       {"my mod v2.big", true}, {"...big", false},  {"..", false},
        {"a/b.big", false},      {"a\\b.big", false},     {"c:b.big", false}, {"@list.txt", false},
        {"", false},             {"a.big@", true},        {"/abs.big", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppInitNS::IsSafeModName(c.name), c.safe) << c.name;
    // Null is answered like an empty name and not read.
    EXPECT_FALSE(AppInitNS::IsSafeModName(nullptr));
}

TEST_F(DataPathTest, ClientSideOnlyArchives)
{
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::string>> tables;
        std::vector<std::pair<std::string, std::string>> files;
        bool clientOnly;
    };
    // Every table holds which.txt at its root, so a "data" table is client-side only only when it
    // holds nothing but cursors: the cursor cases use a "locale" table for which.txt instead.
    const Case cases[] = {
        {"none.big", {}, {}, true},
        {"locale.big", {{"locale", "L"}}, {}, true},
        {"badges.big", {{"Badges", "B"}}, {}, true},
        {"data.big", {{"data", "D"}}, {}, false},
        {"other.big", {{"ui", "U"}}, {}, false},
        {"twoLocales.big", {{"locale", "L1"}, {"locale", "L2"}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MakeArchive(m_root.Path() + "/" + c.file, c.tables, c.files);
        // Loaded directly and without the data path set-up, because the question is answered from
        // the archive's tables alone.
        const uint32_t key = ArchiveManager::Instance()->LoadArchive((m_root.Path() + "/" + c.file).c_str(), "");
        ASSERT_NE(key, ArchiveManager::InvalidArchiveID) << AllReports();
        // One "locale" or "Badges" table, or no table, counts as client-side only. Two "locale"
        // tables do not, although each would on its own.
        EXPECT_EQ(AppInitNS::IsClientSideOnly(key), c.clientOnly);
    }
    EXPECT_FALSE(AppInitNS::IsClientSideOnly(ArchiveManager::InvalidArchiveID));

    // A "data" table of cursors only.
    BigTool::BigWriter writer;
    std::string error;
    // Built by hand because MakeArchive puts which.txt into each table, and that file alone would
    // make a "data" table more than cursors.
    const int toc = writer.AddTOC("data", "Cursors");
    ASSERT_TRUE(writer.AddFile(toc, "UI/Cursors/arrow.cur", {1, 2, 3}, BigTool::Storage::Stored, &error));
    // Written in lower case and one folder deeper than the first cursor. Both have to count as
    // cursors, so the folder is matched without regard to case and with its sub-folders.
    ASSERT_TRUE(writer.AddFile(toc, "ui/cursors/Skins/hand.cur", {4}, BigTool::Storage::Stored, &error));
    ASSERT_TRUE(writer.Write(m_root.Path() + "/cursors.big", BigTool::WriteOptions{}, &error)) << error;
    uint32_t key = ArchiveManager::Instance()->LoadArchive((m_root.Path() + "/cursors.big").c_str(), "");
    EXPECT_TRUE(AppInitNS::IsClientSideOnly(key));

    BigTool::BigWriter mixed;
    const int table = mixed.AddTOC("data", "Mixed");
    ASSERT_TRUE(mixed.AddFile(table, "UI/Cursors/arrow.cur", {1}, BigTool::Storage::Stored, &error));
    // A single file outside the cursor folder is enough to change the answer for the whole
    // archive.
    ASSERT_TRUE(mixed.AddFile(table, "Ship/frigate.ship", {2}, BigTool::Storage::Stored, &error));
    ASSERT_TRUE(mixed.Write(m_root.Path() + "/mixed.big", BigTool::WriteOptions{}, &error)) << error;
    key = ArchiveManager::Instance()->LoadArchive((m_root.Path() + "/mixed.big").c_str(), "");
    EXPECT_FALSE(AppInitNS::IsClientSideOnly(key));
}

TEST_F(DataPathTest, TheLanguageComesFromTheOptionElseEnglish)
{
    QvTest::MakeFolders(m_resources + "/data/locale/French");
    QvTest::WriteFile(m_resources + "/data/locale/French/which.txt", "fr");
    QvTest::WriteFile(m_resources + "/data/locale/English/which.txt", "en");
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    // No option is given, and French is there as well, so English is chosen as the default and not
    // for want of another language.
    EXPECT_EQ(Read("LOCALE:which.txt"), "en");
    char language[64] = "unchanged";
    EXPECT_FALSE(GetQVLanguageFromSteam(language, sizeof(language))) << "no Steam client, no language";

    // Only the aliases need to go before the second set-up. This test makes no archives, so the
    // archive manager is not restarted as it is in other tests.
    AppInitNS::CleanupFilePath();
    CmdLine::Add("locale", "French");
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    EXPECT_EQ(Read("LOCALE:which.txt"), "fr");
}

}  // namespace
