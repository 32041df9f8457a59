// The legacy start-up entry "Data path" on temporary trees: the four places the data folder may
// be, the aliases with their sources and priorities read back from the alias table, archives made
// by the archive tool mounted in their priorities (which one serves a file read back by alias),
// the mods' lists and the bad inputs it must get through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "Source/Engine/LocalizerDirectory.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "Source/Engine/App/AppInitDataPath.h"
#include "Source/Engine/App/AppObj.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/AliasTable.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TraceLog.h"
#include "tools/bigtool/BigWriter.h"

namespace {

using QvTest::RealPath;
using Row = QvTest::AliasRow;

std::vector<Row> Table(const std::string& onlyAlias = "") { return QvTest::AliasTable(onlyAlias); }

bool Reported(const std::string& text) { return QvTest::TraceLog::Has(text); }
std::string AllReports() { return QvTest::TraceLog::All(); }

// A tree of its own for each test with a program folder (the working folder, with its "bin"), the
// options, aliases and archives of the run emptied before and after.
class LegacyDataPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_program = m_root.Path() + "/Program";
        QvTest::MakeFolders(m_program + "/bin");
        RealPath("{kDocumentsFolderType}");
        ASSERT_EQ(chdir(m_program.c_str()), 0);
        CmdLine::Shutdown();
        FilePath::RemoveAllAliases();
        ArchiveManager::Startup();
    }
    void TearDown() override
    {
        ArchiveManager::Shutdown();
        FilePath::RemoveAllAliases();
        CmdLine::Shutdown();
    }

    // A marked data folder with the locale folders of English and French.
    void MakeDataFolder(const std::string& folder)
    {
        QvTest::WriteFile(folder + "/Anchor.txt", "marker");
        QvTest::MakeFolders(folder + "/locale/English");
        QvTest::MakeFolders(folder + "/locale/French");
    }

    // An archive of the archive tool: each table {alias, name} holds "which.txt" with the table's
    // name.
    static void MakeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& tables)
    {
        BigTool::BigWriter writer;
        std::string error;
        for (const auto& [alias, name] : tables) {
            const int toc = writer.AddTOC(alias, name);
            ASSERT_TRUE(writer.AddFile(toc, "which.txt", std::vector<uint8_t>(name.begin(), name.end()),
                                       BigTool::Storage::Stored, &error))
                << error;
        }
        QvTest::MakeFolders(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(writer.Write(path, BigTool::WriteOptions{}, &error)) << error;
    }

    static std::string Read(const char* path)
    {
        ByteStream* stream = FilePath::OpenStream(path, SM_Read);
        if (stream == nullptr)
            return "<none>";
        std::string text(stream->GetLen(), '\0');
        stream->Read(text.data(), static_cast<uint32_t>(text.size()));
        delete stream;
        return text;
    }

    uint32_t MountRules(const std::vector<std::pair<std::string, std::string>>& tables)
    {
        const std::string path = m_root / "rules.big";
        MakeArchive(path, tables);
        std::string windows = path;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        return ArchiveManager::Instance()->LoadArchive(windows.c_str(), "");
    }

    // Takes the last run's aliases and archives down, as a restart of the list does.
    static void Again()
    {
        AppInitNS::CleanupFilePath();
        ArchiveManager::Shutdown();
        ArchiveManager::Startup();
        QvTest::TraceLog::Clear();
    }

    QvTest::TraceLog m_log;
    QvTest::TempDir m_root;
    std::string m_program;
};

TEST_F(LegacyDataPath, TheWholeTableOfAliasesSourcesAndPriorities)
{
    const std::string data = m_program + "/data";
    MakeDataFolder(data);
    MakeArchive(data + "/Quorvane2Prevel.big", {{"data", "Main"}});
    MakeArchive(data + "/EnglishQV2Prevel.big", {{"data", "EnglishData"}, {"Locale", "English"}, {"Locale", "French"}});
    for (const char* mod : {"a", "b", "c", "d"})
        MakeArchive(data + "/" + mod + ".big", {{"data", std::string("Mod_") + mod}});
    QvTest::WriteFile(m_program + "/list.txt", "b.big\n\nc.big\n");
    const std::string workshop = RealPath("{kDocumentsFolderType}\\DataWorkshopMODs");
    MakeArchive(workshop + "/w.big", {{"data", "WData"}});
    MakeArchive(workshop + "/English.big", {{"Locale", "WEnglish"}});
    MakeArchive(workshop + "/x/English.big", {{"Locale", "XEnglish"}});
    CmdLine::Add("prevel", "");
    CmdLine::Add("mod", "a.big,@list.txt;d.big");
    CmdLine::Add("workshopmod", "w.big x\\English.big");

    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    const std::vector<Row> expected = {
        {"BIN", "hd", 100},
        {"BIN", "mac", 99},
        {"CACHE", "hd", 100},
        // The plain mod first, the two of the list after it, the last one; the workshop item and
        // a plain mod share 102. Highest priority first, the newest first among equals.
        {"DATA", "Mod_d", 105},
        {"DATA", "Mod_c", 104},
        {"DATA", "Mod_b", 103},
        {"DATA", "WData", 102},
        {"DATA", "Mod_a", 102},
        {"DATA", "Main", 100},
        {"DATA", "Raw HD Data", 99},
        {"DATA", "EnglishData", 50},
        {"EXECUTABLE", "hd", 100},
        {"GAMERULES", "hd", 100},
        // The workshop item's locale archive beside it at 103; the item named like the locale
        // (mounted at 104) looks for no second one. The other languages' tables stay out.
        {"LOCALE", "XEnglish", 104},
        {"LOCALE", "WEnglish", 103},
        {"LOCALE", "Localizer Data", 101},
        {"LOCALE", "English", 50},
        {"LOG", "hd", 100},
        {"PATCH", "hd", 100},
        {"SCREEN", "hd", 100},
        {"STATS", "hd", 100},
        {"SYNC", "hd", 100},
        {"WORKSHOP", "hd", 100},
    };
    EXPECT_EQ(Table(), expected);
    EXPECT_EQ(Read("DATA:which.txt"), "Mod_d");
    EXPECT_EQ(Read("LOCALE:which.txt"), "XEnglish");
    EXPECT_FALSE(Reported("Failed to Load Archive")) << "no locale archive is looked for beside a locale's own\n"
                                                     << AllReports();
    EXPECT_EQ(RealPath(AppInitNS::DataFolder()), data);
    EXPECT_EQ(AppInitNS::DataLocale(), "English");
    EXPECT_EQ(AppObj::Instance()->GetLocale(), "English") << "the application keeps it";
    EXPECT_TRUE(Reported("Loaded Archive: 'Quorvane2Prevel.big'")) << AllReports();

    EXPECT_TRUE(AppInitNS::CleanupFilePath());
    EXPECT_TRUE(Table().empty());
}

// Loose files lie below the main archive, the locale folder and the mods, unless they are told to
// override them all.
TEST_F(LegacyDataPath, LooseFilesYieldToArchivesUnlessTheyOverrideThem)
{
    const std::string data = m_program + "/data";
    MakeDataFolder(data);
    MakeArchive(data + "/Quorvane2.big", {{"data", "Main"}});
    MakeArchive(data + "/m.big", {{"data", "Mod"}});
    QvTest::WriteFile(data + "/which.txt", "loose");
    QvTest::WriteFile(data + "/locale/English/which.txt", "locale folder");
    MakeArchive(data + "/English.big", {{"Locale", "English"}});
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> options;
        const char* data;
        const char* locale;
    };
    const Case cases[] = {
        {"plain", {}, "Main", "locale folder"},
        {"a mod", {{"mod", "m.big"}}, "Mod", "locale folder"},
        {"overriding loose files", {{"mod", "m.big"}, {"overrideBigFile", ""}}, "loose", "locale folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CmdLine::Shutdown();
        for (const auto& [name, value] : c.options)
            CmdLine::Add(name, value);
        ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
        EXPECT_EQ(Read("DATA:which.txt"), c.data);
        EXPECT_EQ(Read("LOCALE:which.txt"), c.locale);
        const int loose = CmdLine::Exist("overrideBigFile") ? 1000 : 99;
        bool found = false;
        for (const Row& row : Table("DATA"))
            found = found || row == Row{"DATA", "Raw HD Data", loose};
        EXPECT_TRUE(found);
        Again();
    }
}

// The four places in their order, each searched from the working folder up to the root before the
// next is tried; a named folder is taken without a search.
TEST_F(LegacyDataPath, TheDataFolderIsTheFirstOfFourPlacesUpwards)
{
    struct Case {
        const char* name;
        std::vector<const char*> files;  // below the tree's root
        const char* workIn;
        bool prevel;
        const char* datapath;  // below the root, or null
        const char* expected;  // below the root, or null for none
    };
    const Case cases[] = {
        {"a data folder with the main archive above beats a nearer one with the marker",
         {"data/Quorvane2.big", "run/data/Anchor.txt"}, "run/deep", false, nullptr, "data"},
        {"the legacy main archive's name with -prevel",
         {"data/Quorvane2.big", "run/data/Quorvane2Prevel.big"}, "run", true, nullptr, "run/data"},
        {"without -prevel the legacy archive is no main archive",
         {"data/Anchor.txt", "run/data/Quorvane2Prevel.big"}, "run", false, nullptr, "data"},
        {"a data folder with the marker beats a folder holding the main archive itself",
         {"run/Quorvane2.big", "data/Anchor.txt"}, "run", false, nullptr, "data"},
        {"a folder holding the main archive beats one holding the marker",
         {"run/Anchor.txt", "Quorvane2.big"}, "run/deep", false, nullptr, ""},
        {"a folder holding the marker", {"run/Anchor.txt"}, "run/deep", false, nullptr, "run"},
        {"none", {"run/elsewhere.txt"}, "run", false, nullptr, nullptr},
        {"a named folder, searched for by nobody", {"data/Anchor.txt", "mine/x.txt"}, "run", false, "mine", "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir tree;
        for (const char* file : c.files)
            QvTest::WriteFile(tree / file, "x");
        QvTest::MakeFolders(tree / c.workIn);
        QvTest::MakeFolders(tree / (std::string(c.workIn) + "/bin"));
        ASSERT_EQ(chdir((tree / c.workIn).c_str()), 0);
        CmdLine::Shutdown();
        if (c.prevel)
            CmdLine::Add("prevel", "");
        if (c.datapath != nullptr)
            CmdLine::Add("datapath", (tree / c.datapath).c_str());
        const bool started = AppInitNS::SetupDataPath();
        EXPECT_EQ(started, c.expected != nullptr) << AllReports();
        if (started) {
            const std::string expected = *c.expected != '\0' ? tree / c.expected : tree.Path();
            EXPECT_EQ(RealPath(AppInitNS::DataFolder()), expected);
        } else {
            EXPECT_TRUE(Table().empty()) << "nothing is set up without a data folder";
        }
        Again();
        ASSERT_EQ(chdir(m_program.c_str()), 0);
    }
}

// A named folder that is not there is not looked for elsewhere: the entry fails and names it.
TEST_F(LegacyDataPath, ANamedFolderThatIsMissingFailsTheEntry)
{
    MakeDataFolder(m_program + "/data");
    CmdLine::Add("datapath", (m_root / "no-such-folder").c_str());
    EXPECT_FALSE(AppInitNS::SetupDataPath());
    EXPECT_TRUE(Reported("GAME -- Failed to setup filepath aliases")) << AllReports();
    EXPECT_TRUE(Reported("no-such-folder")) << AllReports();
    EXPECT_TRUE(Table("DATA").empty());
}

// Missing archives and a list that cannot be opened are named; the start goes on with the rest.
TEST_F(LegacyDataPath, MissingArchivesAndListsAreNamedAndTheRestMounted)
{
    const std::string data = m_program + "/data";
    MakeDataFolder(data);
    MakeArchive(data + "/a.big", {{"data", "Mod_a"}});
    MakeArchive(data + "/b.big", {{"data", "Mod_b"}});
    QvTest::WriteFile(data + "/broken.big", "not an archive at all, but long enough to be read as one");
    CmdLine::Add("mod", "a.big @missing-list.txt broken.big gone.big b.big");
    {
        QvTest::FatalReportsExpected fatal;
        ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    }
    for (const char* named : {"Failed to Load Archive '", "Quorvane2.big'", "English.big'",
                              "Can't open mod-listing file 'missing-list.txt'", "broken.big'", "gone.big'"})
        EXPECT_TRUE(Reported(named)) << named << "\n" << AllReports();
    // The list counts nothing: the broken and missing archives still take their priorities.
    EXPECT_EQ(Table("DATA"), (std::vector<Row>{{"DATA", "Mod_b", 105}, {"DATA", "Mod_a", 102},
                                               {"DATA", "Raw HD Data", 99}}));
}

// A listing file's lines: the newline cut, empty lines skipped, a line longer than 349 characters
// read as two names.
TEST_F(LegacyDataPath, AListingFileNamesOneArchiveALine)
{
    const std::string data = m_program + "/data";
    MakeDataFolder(data);
    const std::string longName(349, 'x');
    MakeArchive(data + "/tail.big", {{"data", "Tail"}});
    MakeArchive(data + "/short.big", {{"data", "Short"}});
    QvTest::WriteFile(m_program + "/mods.txt", "\n" + longName + "tail.big\n\nshort.big");
    CmdLine::Add("mod", "@mods.txt");
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    EXPECT_TRUE(Reported(longName + "'")) << "the line's first 349 characters are one name";
    EXPECT_EQ(Table("DATA"), (std::vector<Row>{{"DATA", "Short", 104}, {"DATA", "Tail", 103},
                                               {"DATA", "Raw HD Data", 99}}));
}

// Raw mod folders found by their marker above the data folder, with their locale folders; a name
// that is not found is skipped. The main archive is still found in the data folder.
TEST_F(LegacyDataPath, ModDataFoldersComeAboveTheDataFolder)
{
    const std::string data = m_program + "/data";
    MakeDataFolder(data);
    MakeArchive(data + "/Quorvane2.big", {{"data", "Main"}});
    QvTest::WriteFile(m_program + "/MyMod/anchor.txt", "marker");
    QvTest::WriteFile(m_program + "/MyMod/which.txt", "my mod");
    QvTest::MakeFolders(m_program + "/MyMod/locale/French");
    CmdLine::Add("moddatapath", "MyMod;NoSuchMod");
    CmdLine::Add("locale", "French");
    ASSERT_TRUE(AppInitNS::SetupDataPath()) << AllReports();
    EXPECT_EQ(Table("DATA"), (std::vector<Row>{{"DATA", "Raw Mod MyMod Data", 102}, {"DATA", "Main", 100},
                                               {"DATA", "Raw HD Data", 99}}));
    EXPECT_EQ(Table("LOCALE"), (std::vector<Row>{{"LOCALE", "Mod Localizer MyMod Data", 102},
                                                 {"LOCALE", "Localizer Data", 101}}));
    EXPECT_EQ(Read("DATA:which.txt"), "my mod");
    EXPECT_EQ(AppInitNS::DataLocale(), "French");
    EXPECT_EQ(AppObj::Instance()->GetLocale(), "French");
    EXPECT_TRUE(Reported("Loaded Archive: 'Quorvane2.big'")) << AllReports();
}

TEST(LegacyArchiveNames, FollowTheEditionOptionAndTheLocale)
{
    struct Case {
        bool prevel;
        const char* locale;
        const char* main;
        const char* language;
        const char* speech;
        const char* music;
    };
    const Case cases[] = {
        {true, "English", "Quorvane2Prevel.big", "EnglishQV2Prevel.big", "EnglishSpeechQV2Prevel.big",
         "MusicQV2Prevel.big"},
        {true, "French", "Quorvane2Prevel.big", "FrenchQV2Prevel.big", "FrenchSpeechQV2Prevel.big",
         "MusicQV2Prevel.big"},
        {false, "English", "Quorvane2.big", "English.big", "EnglishSpeech.big", "Music.big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CmdLine::Shutdown();
        if (c.prevel)
            CmdLine::Add("prevel", "");
        EXPECT_EQ(AppInitNS::MainArchiveName(), c.main);
        EXPECT_EQ(AppInitNS::LocaleArchiveName(c.locale), c.language);
        EXPECT_EQ(AppInitNS::SpeechArchiveName(c.locale), c.speech);
        EXPECT_EQ(AppInitNS::MusicArchiveName(), c.music);
    }
    CmdLine::Shutdown();
}

// An archive that brings its own strings shows only its locale's table; one without a table for
// the locale or for English shows nothing.
TEST_F(LegacyDataPath, OnlyTheLocaleTableOfAnArchiveIsMapped)
{
    struct Case {
        const char* name;
        const char* locale;
        std::vector<std::pair<std::string, std::string>> tables;
        bool found;
        const char* read;
    };
    const Case cases[] = {
        {"the locale's table", "French",
         {{"data", "Rules"}, {"Locale", "EnglishRules"}, {"Locale", "FrenchRules"}}, true, "FrenchRules"},
        {"English in place of a missing locale", "German", {{"data", "Rules"}, {"Locale", "EnglishRules"}}, true,
         "EnglishRules"},
        {"no locale table", "English", {{"data", "Rules"}}, false, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CmdLine::Shutdown();
        CmdLine::Add("locale", c.locale);
        const uint32_t id = MountRules(c.tables);
        ASSERT_NE(id, ArchiveManager::InvalidArchiveID);
        EXPECT_EQ(LocalizerDirectory::MapArchiveOnlyLocale(id, 550), c.found);
        EXPECT_EQ(Read("LOCALE:which.txt"), c.read);
        EXPECT_EQ(Read("DATA:which.txt"), "<none>") << "the archive's other tables stay out";
        Again();
    }
    // No archive: nothing found, whatever the mapping before found.
    CmdLine::Add("locale", "English");
    EXPECT_TRUE(LocalizerDirectory::MapArchiveOnlyLocale(MountRules({{"Locale", "English"}}), 550));
    EXPECT_FALSE(LocalizerDirectory::MapArchiveOnlyLocale(ArchiveManager::InvalidArchiveID, 550));
}

// A rules archive's string table goes by its file name, whether the directory loaded it or the
// caller did, and goes once: the directory does not unload it again when it goes itself.
TEST_F(LegacyDataPath, ALocaleTableIsUnloadedByItsFileNameOnce)
{
    Localizer::Initialize();
    QvTest::WriteFile(m_root / "locale/rules.dat",
                      "filerange 8000 8999\nrangestart 8000 8999\n8000 Rules text\nrangeend\n");
    const std::string folder = QvTest::AliasFolder::Windows(m_root / "locale");
    ASSERT_TRUE(FilePath::AddAlias("locale", "rules locale", 100, FilePathHD::Create(folder.c_str(), SM_Read)));
    LocalizerDirectory::Restart();
    ASSERT_NE(LocalizerDirectory::Instance(), nullptr);
    struct Case {
        const char* name;
        bool appended;
    };
    for (const Case c : {Case{"appended by the directory", true}, Case{"loaded by the caller", false}}) {
        SCOPED_TRACE(c.name);
        if (c.appended)
            ASSERT_TRUE(LocalizerDirectory::Instance()->Append("LOCALE:rules.dat", 8000, 8999));
        else
            ASSERT_TRUE(Localizer::TxtLoad("LOCALE:rules.dat"));
        EXPECT_EQ(Localizer::GetString(8000), L"Rules text");
        EXPECT_TRUE(LocalizerDirectory::Instance()->UnloadLocale("LOCALE:rules.dat"));
        EXPECT_EQ(Localizer::GetString(8000), L"$8000");
        EXPECT_TRUE(LocalizerDirectory::Instance()->LoadedNames().empty());
        EXPECT_FALSE(LocalizerDirectory::Instance()->UnloadLocale("LOCALE:rules.dat")) << "it is gone";
    }
    LocalizerDirectory::Shutdown();
    Localizer::Shutdown();
}

// The shipped data names its special attacks' texts by id: the shipped locale's tables hold every
// one of them, so the interface shows names and the localizer never reports a range it lacks.
TEST_F(LegacyDataPath, TheShippedLocaleHoldsEveryTextTheShippedSpecialAttacksName)
{
    const std::string data = QvTest::AliasFolder::Windows(QV_DATA_DIR);
    const std::string locale = QvTest::AliasFolder::Windows(std::string(QV_DATA_DIR) + "/locale/English");
    ASSERT_TRUE(FilePath::AddAlias("data", "shipped", 100, FilePathHD::Create(data.c_str(), SM_Read)));
    ASSERT_TRUE(FilePath::AddAlias("locale", "shipped locale", 100, FilePathHD::Create(locale.c_str(), SM_Read)));
    Localizer::Initialize();
    QvTest::TraceLog::Clear();
    ASSERT_TRUE(LocalizerDirectory::Restart());
    const std::string attacks = QvTest::ReadFile(std::string(QV_DATA_DIR) + "/scripts/SpecialAttacks.lua");
    const std::regex named("\"\\$([0-9]+)\"");
    std::vector<int> ids;
    for (std::sregex_iterator it(attacks.begin(), attacks.end(), named), end; it != end; ++it)
        ids.push_back(std::stoi((*it)[1].str()));
    EXPECT_EQ(ids, (std::vector<int>{2210, 2211, 2212}));
    const std::wstring expected[] = {L"Volley Fire", L"Ion Sweep", L"Ramming Run"};
    for (size_t i = 0; i < ids.size() && i < std::size(expected); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(Localizer::GetString(ids[i]), expected[i]);
    }
    EXPECT_FALSE(Reported("LOCALIZER --")) << AllReports();
    LocalizerDirectory::Shutdown();
    Localizer::Shutdown();
    FilePath::RemoveAlias("locale", "shipped locale");
    FilePath::RemoveAlias("data", "shipped");
}

}  // namespace
