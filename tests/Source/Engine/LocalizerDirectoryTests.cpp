/*
 * Writes dictionary tables, a LocaleDat.lua list and packed archives into a temporary folder, then
 * checks what LocalizerDirectory makes of them. A test puts its tables and list in place first,
 * calls Restart, and reads the outcome through LoadedNames, Localizer::GetString and the gathered
 * traces. The archive tests work through a second fixture that drops the folder aliases, so files
 * are reachable only after MapArchiveWithLocale has picked a language folder by the "locale"
 * command line option. That option and the directory instance outlive a single test, so TearDown
 * removes both.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Source/Engine/LocalizerDirectory.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Localizer/LocalizerImp.h"
#include "tests/src/Shared/Cross/Localizer/LocalizerTestSupport.h"
#include "tools/bigtool/BigWriter.h"

#ifndef QV_SOURCE_DIR
#error "QV_SOURCE_DIR names the source tree (the demo data's string tables)"
#endif

namespace {

class LocalizerDirectoryTest : public LocalizerTest::Fixture {
protected:
    void SetUp() override
    {
        LocalizerTest::Fixture::SetUp();
        std::string windows = m_dir.Path() + "/data";
        QvTest::MakeFolders(windows);
        // The folder is made before its path is respelled with backslashes for FilePathHD. In the
        // other order a POSIX host would take the backslashes as ordinary characters and make one
        // oddly named folder.
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias("data", "hd data", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
        // An option left behind by an earlier test would change which language folder is chosen.
        CmdLine::Remove("locale");
    }
    void TearDown() override
    {
        // The directory goes first, while what the base fixture set up is still standing.
        LocalizerDirectory::Shutdown();
        CmdLine::Remove("locale");
        LocalizerTest::Fixture::TearDown();
    }
    void LocaleDat(const std::string& lua) { QvTest::WriteFile(m_dir.Path() + "/data/Locale/LocaleDat.lua", lua); }
    // Builds a table with a single block and a single text. Range(10, 20, 10, "ok") gives the
    // lines "filerange 10 20", "rangestart 10 20", "10 ok" and "rangeend". The callers keep the id
    // inside the range.
    static std::string Range(int from, int to, int id, const std::string& text)
    {
        return "filerange " + std::to_string(from) + " " + std::to_string(to) + "\nrangestart " + std::to_string(from) +
               " " + std::to_string(to) + "\n" + std::to_string(id) + " " + text + "\nrangeend\n";
    }
    // Gives an empty list both without an instance and with one that loaded nothing; a test that
    // cares about the difference asks Instance() as well.
    static std::vector<std::string> Names()
    {
        return LocalizerDirectory::Instance() != nullptr ? LocalizerDirectory::Instance()->LoadedNames()
                                                         : std::vector<std::string>{};
    }
};

// Follows the directory through load, reload, append and shutdown. A text whose table is not
// loaded reads back as a dollar sign and its id, such as $3000, and that is how the test tells a
// loaded table from an ignored one.
TEST_F(LocalizerDirectoryTest, LoadsTheDictionariesItLists)
{
    Table("ui.dat", Range(1000, 1999, 1000, "Interface"));
    Table("text.ucs", LocalizerTest::Ucs(U"2000 From UCS\r\n2001 More"));
    Table("notes.txt", Range(3000, 3999, 3000, "Never"));
    // 1500 to 1600 lies inside ui.dat's 1000 to 1999. The list names this table last, so ui.dat
    // already holds the range and is the one named in the trace.
    Table("clash.dat", Range(1500, 1600, 1500, "Overlaps"));
    LocaleDat("Dictionaries = {\n"
              "  {name = 'ui.dat'},\n"
              "  {name = 'text.dat'},\n"     // missing as text: its .ucs loads instead
              "  {name = 'notes.txt'},\n"    // not a .dat: ignored
              "  {name = 5},\n"
              "  {},\n"
              "  'not a table',\n"
              "  {name = 'clash.dat'},\n"    // overlaps ui.dat: not recorded
              "}\n");
    EXPECT_EQ(LocalizerDirectory::Instance(), nullptr);
    ASSERT_TRUE(LocalizerDirectory::Restart()) << AllReports();
    // The names come in list order, with the alias in front, and give the file that was read: the
    // listed text.dat shows up as text.ucs.
    EXPECT_EQ(Names(), (std::vector<std::string>{"LOCALE:ui.dat", "LOCALE:text.ucs"}));
    EXPECT_EQ(Localizer::GetString(1000), L"Interface");
    EXPECT_EQ(Localizer::GetString(2001), L"More");
    EXPECT_EQ(Localizer::GetString(3000), L"$3000");
    // clash.dat stands behind the malformed entries, so this trace also proves that the walk got
    // past a numeric name, an empty table and a bare string.
    EXPECT_EQ(TraceCount("overlapping range with LOCALE:ui.dat"), 1) << AllReports();

    // Again: the first set goes before it loads again, so the names do not collide.
    FileIOTest::Reports().clear();
    ASSERT_TRUE(LocalizerDirectory::Restart());
    EXPECT_EQ(Names().size(), 2u);
    // The reports were cleared before the second load, so the count covers that load alone.
    EXPECT_EQ(TraceCount("colliding name"), 0) << AllReports();

    // Tables appended by a game's rules go with the instance.
    Table("rules.dat", Range(8000, 8999, 8000, "Rules text"));
    EXPECT_TRUE(LocalizerDirectory::Instance()->Append("LOCALE:rules.dat", 8000, 8999));
    // A refused append shows in the result and leaves the table appended before it readable.
    EXPECT_FALSE(LocalizerDirectory::Instance()->Append("LOCALE:none.dat", 8000, 8999));
    EXPECT_EQ(Localizer::GetString(8000), L"Rules text");
    EXPECT_TRUE(LocalizerDirectory::Shutdown());
    EXPECT_EQ(LocalizerDirectory::Instance(), nullptr);
    EXPECT_EQ(Localizer::GetString(1000), L"$1000");
    EXPECT_EQ(Localizer::GetString(8000), L"$8000");
    // Shutting down with no instance left still succeeds, which TearDown relies on after this
    // test.
    EXPECT_TRUE(LocalizerDirectory::Shutdown());
}

// The demo data's list and its English tables: every table it names loads whole, with no report
// of a malformed line or range (a table refused for one bad line loses every text in it).
TEST_F(LocalizerDirectoryTest, TheDemoDataTablesLoadWhole)
{
    const std::string demo = std::string(QV_SOURCE_DIR) + "/data/Locale";
    const std::string list = QvTest::ReadFile(demo + "/LocaleDat.lua");
    ASSERT_FALSE(list.empty()) << demo << "/LocaleDat.lua";
    LocaleDat(list);
    std::vector<std::string> listed;
    // Collects the names in the order written. The pattern knows nothing of Lua: it takes double
    // quotes only and would also pick up an entry that is commented out, so either of these in the
    // list makes the comparison below fail.
    static const std::regex entry("name\\s*=\\s*\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
        listed.push_back("LOCALE:" + (*it)[1].str());
    ASSERT_FALSE(listed.empty()) << list;
    DIR* folder = opendir((demo + "/English").c_str());
    ASSERT_NE(folder, nullptr) << demo << "/English";
    // The folder is read in no particular order, which does no harm: the load order comes from the
    // list.
    while (dirent* file = readdir(folder)) {
        const std::string name = file->d_name;
        // The size is tested first because size() - 4 wraps around for short names such as "." and
        // "..", and compare throws when its start lies past the end.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0)
            Table(name, QvTest::ReadFile(demo + "/English/" + name));
    }
    closedir(folder);
    FileIOTest::Reports().clear();
    ASSERT_TRUE(LocalizerDirectory::Restart()) << AllReports();
    // A table that fell back to its .ucs file would fail here too, since it is recorded under that
    // name.
    EXPECT_EQ(Names(), listed) << AllReports();
    EXPECT_EQ(TraceCount("LOCALIZER"), 0) << AllReports();
    // Texts of tables with more than one block: the lobby list's version column, the quick save.
    EXPECT_EQ(Localizer::GetString(3636), L"Same");
    EXPECT_EQ(Localizer::GetString(3637), L"Different");
    EXPECT_EQ(Localizer::GetString(3650), L"Game saved");
}

// Replaces the list step by step. The result of Restart separates a script that could not be run
// from one that ran and had nothing to offer, which counts as success.
TEST_F(LocalizerDirectoryTest, MissingOrOddLists)
{
    EXPECT_FALSE(LocalizerDirectory::Restart()) << "no LocaleDat.lua";
    // The instance exists although Restart gave false, so a non-null Instance() is no sign of a
    // successful load.
    EXPECT_NE(LocalizerDirectory::Instance(), nullptr);
    EXPECT_TRUE(Names().empty());

    LocaleDat("Other = 1\n");
    EXPECT_TRUE(LocalizerDirectory::Restart()) << "no Dictionaries: nothing to load";
    EXPECT_TRUE(Names().empty());

    // The doubled equals sign is a syntax error, so Lua runs nothing of the script, the
    // well-formed first entry included.
    LocaleDat("Dictionaries = {{name = 'ok.dat'}, {name = = 'broken'}}\n");
    EXPECT_FALSE(LocalizerDirectory::Restart()) << "a script that does not run";
    EXPECT_TRUE(Reported("LocaleDat.lua")) << AllReports();

    // A name too long for a path is refused; the others load.
    Table("ok.dat", Range(10, 20, 10, "ok"));
    // 343 letters and ".dat" make a name of 347 characters. It stands first, so ok.dat being
    // loaded shows that the walk goes on after the refusal.
    LocaleDat("Dictionaries = {{name = '" + std::string(343, 'n') + ".dat'}, {name = 'ok.dat'}}\n");
    EXPECT_TRUE(LocalizerDirectory::Restart());
    EXPECT_EQ(Names(), (std::vector<std::string>{"LOCALE:ok.dat"}));
    EXPECT_EQ(TraceCount("Dictionary name too long"), 1) << AllReports();
}

TEST_F(LocalizerDirectoryTest, FractionalKeysCannotKeepTheWalkGoing)
{
    Table("ok.dat", Range(10, 20, 10, "ok"));
    // The key 1.5 reads back as element 1: a walk by name would step from 1 to 1.5 and back.
    LocaleDat("Dictionaries = {}  Dictionaries[1] = {name = 'ok.dat'}  Dictionaries[1.5] = {name = 'ok.dat'}\n");
    EXPECT_TRUE(LocalizerDirectory::Restart());
    // Both keys name the same file. One recorded name, and Restart returning at all, are what the
    // test is after.
    EXPECT_EQ(Names(), (std::vector<std::string>{"LOCALE:ok.dat"}));
}

TEST_F(LocalizerDirectoryTest, CaseInsensitiveSearch)
{
    const char text[] = "LocaleFrench";
    char pattern[] = "FRENCH";
    // The result points into the searched text: "Locale" has six letters, so the match starts at
    // text + 6.
    EXPECT_EQ(LocalizerDirectory::_stristr(text, pattern), text + 6);
    // An empty pattern matches at the start of a text, but an empty text gives null even for an
    // empty pattern, where strstr would return the text.
    EXPECT_EQ(LocalizerDirectory::_stristr(text, ""), text);
    EXPECT_EQ(LocalizerDirectory::_stristr("", "x"), nullptr);
    EXPECT_EQ(LocalizerDirectory::_stristr("", ""), nullptr);
    EXPECT_EQ(LocalizerDirectory::_stristr(text, "german"), nullptr);
    EXPECT_EQ(LocalizerDirectory::_stristr("ab", "abc"), nullptr);
}

// ----- language folders of archives -------------------------------------------------------------

class LocaleArchiveTest : public LocalizerDirectoryTest {
protected:
    void SetUp() override
    {
        LocalizerDirectoryTest::SetUp();
        FilePath::RemoveAllAliases();  // only the archive serves the aliases here
        ArchiveManager::Startup();
    }
    void TearDown() override
    {
        // Aliases mapped from archives go before the manager that loaded those archives.
        FilePath::RemoveAllAliases();
        ArchiveManager::Shutdown();
        LocalizerDirectoryTest::TearDown();
    }
    // An archive whose tables of contents are (alias, name) pairs, each holding which.txt with its
    // own name; loaded, not mapped.
    uint32_t MakeArchive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& tocs)
    {
        BigTool::BigWriter writer;
        std::string error;
        for (const auto& toc : tocs) {
            const int index = writer.AddTOC(toc.first, toc.second);
            EXPECT_TRUE(writer.AddFile(index, "which.txt", FileIOTest::Bytes(toc.second), BigTool::Storage::Stored, &error));
        }
        const std::string path = m_dir.Path() + "/" + file;
        EXPECT_TRUE(writer.Write(path, BigTool::WriteOptions{}, &error)) << error;
        return ArchiveManager::Instance()->LoadArchive(path.c_str(), file.c_str());
    }
    static std::string Read(const char* path)
    {
        std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
        if (!stream)
            return "<none>";
        const std::vector<uint8_t> bytes = FileIOTest::ReadAll(*stream);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(LocaleArchiveTest, OnlyTheChosenLanguageIsMapped)
{
    // The French table's alias is spelled "Locale" and the English one's "locale", so the French
    // rows pass only if aliases are compared without regard to case.
    const std::vector<std::pair<std::string, std::string>> tocs = {
        {"data", "Data"}, {"locale", "English"}, {"Locale", "French"}};
    const struct {
        const char* option;  // null: no option
        const char* mapped;
    } cases[] = {
        {"french", "French"},
        {"fr", "French"},
        {nullptr, "English"},
        {"German", "English"},
        {"ENGLISH", "English"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Mappings of the previous round would still answer LOCALE: and DATA: and could hide a
        // mapping that failed.
        FilePath::RemoveAllAliases();
        if (c.option != nullptr)
            CmdLine::Add("locale", c.option);
        else
            CmdLine::Remove("locale");
        // Each round writes a file of its own, game0.big to game4.big, so no load meets the
        // archive of an earlier round.
        const uint32_t key = MakeArchive("game" + std::to_string(n++) + ".big", tocs);
        ASSERT_NE(key, ArchiveManager::InvalidArchiveID);
        Archive::TOCIterator chosen = LocalizerDirectory::FindLocaleTOC(ArchiveManager::Instance()->GetArchive(key));
        EXPECT_STREQ((*chosen).GetTOCName(), c.mapped);
        EXPECT_TRUE(LocalizerDirectory::MapArchiveWithLocale(key, 100)) << (c.option ? c.option : "(none)");
        EXPECT_EQ(Read("LOCALE:which.txt"), c.mapped) << (c.option ? c.option : "(none)");
        // The data table belongs to no language and is mapped along with the chosen one.
        EXPECT_EQ(Read("DATA:which.txt"), "Data");
    }
}

// No folder matches Spanish, and both "English" and "EnglishUK" count as English. The later of the
// two wins, so the order of tables in an archive matters.
TEST_F(LocaleArchiveTest, TheLastEnglishTableIsTheFallBack)
{
    CmdLine::Add("locale", "Spanish");
    const uint32_t key = MakeArchive("two.big", {{"locale", "English"}, {"locale", "EnglishUK"}, {"locale", "French"}});
    EXPECT_TRUE(LocalizerDirectory::MapArchiveWithLocale(key, 100));
    EXPECT_EQ(Read("LOCALE:which.txt"), "EnglishUK");
}

TEST_F(LocaleArchiveTest, WithoutAChosenTableEverythingIsMapped)
{
    const uint32_t key = MakeArchive("none.big", {{"data", "Data"}, {"locale", "German"}, {"locale", "Italian"}});
    Archive::TOCIterator chosen = LocalizerDirectory::FindLocaleTOC(ArchiveManager::Instance()->GetArchive(key));
    // With no option and no English table there is no choice to make, and the end iterator says
    // so; compare with TOC_end() before dereferencing the result.
    EXPECT_TRUE(chosen == ArchiveManager::Instance()->GetArchive(key)->TOC_end());
    // False means here that no language was chosen, not that nothing was mapped, as the reads
    // below show.
    EXPECT_FALSE(LocalizerDirectory::MapArchiveWithLocale(key, 100));
    EXPECT_EQ(Read("DATA:which.txt"), "Data");
    const std::string locale = Read("LOCALE:which.txt");
    // Both tables answer LOCALE:, and the test leaves open which of them comes first.
    EXPECT_TRUE(locale == "German" || locale == "Italian") << locale;

    const uint32_t plain = MakeArchive("plain.big", {{"data", "Extra"}});
    EXPECT_FALSE(LocalizerDirectory::MapArchiveWithLocale(plain, 101)) << "an archive without language tables";
    // Two archives serve DATA: by now; the one mapped second, with 101 against 100, answers.
    EXPECT_EQ(Read("DATA:which.txt"), "Extra");
    EXPECT_FALSE(LocalizerDirectory::MapArchiveWithLocale(ArchiveManager::InvalidArchiveID, 100));
}

TEST_F(LocaleArchiveTest, TheChosenLanguagesDictionariesLoad)
{
    // The locale directory's whole road: the list in the data, the tables in the language folder
    // of the archive.
    BigTool::BigWriter writer;
    std::string error;
    const int data = writer.AddTOC("data", "Data");
    ASSERT_TRUE(writer.AddFile(data, "Locale/LocaleDat.lua", FileIOTest::Bytes("Dictionaries = {{name = 'ui.dat'}}\n"),
                               BigTool::Storage::Stream, &error));
    const int english = writer.AddTOC("locale", "English");
    ASSERT_TRUE(writer.AddFile(english, "ui.dat", FileIOTest::Bytes(Range(100, 199, 100, "Start")),
                               BigTool::Storage::Stream, &error));
    const int french = writer.AddTOC("locale", "French");
    // Both languages cover ids 100 to 199 under the same file name, so the text read at the end
    // tells which folder was used.
    ASSERT_TRUE(writer.AddFile(french, "ui.dat", FileIOTest::Bytes(Range(100, 199, 100, "Commencer")),
                               BigTool::Storage::Whole, &error));
    const std::string path = m_dir.Path() + "/Game.big";
    ASSERT_TRUE(writer.Write(path, BigTool::WriteOptions{}, &error)) << error;
    CmdLine::Add("locale", "French");
    const uint32_t key = ArchiveManager::Instance()->LoadArchive(path.c_str(), "");
    // Mapping has to come before Restart: the list and the table are both inside the archive, and
    // no other alias is left to find them.
    ASSERT_TRUE(LocalizerDirectory::MapArchiveWithLocale(key, 100));
    ASSERT_TRUE(LocalizerDirectory::Restart()) << AllReports();
    EXPECT_EQ(Localizer::GetString(100), L"Commencer");
}

}  // namespace
