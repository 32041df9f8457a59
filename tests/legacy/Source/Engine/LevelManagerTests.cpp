// The legacy level catalogue over fixture folders the tests write: names cut at the first dot and
// lower-cased, lookups by name across compatible sources and by digest with the digest folders of
// received levels, the (name, id) list's order, descriptions and player tables, cut paths whose
// digest reads the whole file, bad level files reported by name and skipped, received level files
// stored only under a plain name, and a level's chunks run with the deterministic one only for a
// new game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/InitList.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

// Turns every forward slash into a backslash, the form FilePathHD::Create is given below. The path
// comes in by value, so the caller keeps its own spelling: "data/levels" comes back as
// "data\levels" and the original still serves AddAlias.
std::string Windows(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// Digest of bytes held in memory, to set against the digest the catalogue takes from a file with
// the same content. Finish has to run before the value is read, since it adds the padding and the
// length that MD5 ends with.
MD5Hash DigestOf(const std::string& bytes)
{
    MD5Hash hash;
    hash.Update(bytes.data(), static_cast<unsigned>(bytes.size()));
    hash.Finish();
    return hash;
}

// Compares the 16 raw digest bytes, copied out through GetValue.
bool Same(const MD5Hash& a, const MD5Hash& b)
{
    unsigned char x[16], y[16];
    a.GetValue(x);
    b.GetValue(y);
    return std::memcmp(x, y, 16) == 0;
}

// The digest as the class prints it, 32 characters long. The digest folders carry this text as
// their name, so the tests build their paths from it.
std::string Hex(const MD5Hash& hash)
{
    std::ostringstream out;
    hash.Print(out);
    return out.str();
}

// The least text that reads as a level, with `extra` following on its own line. A Lua comment as
// `extra` changes the bytes and so the digest, but not the level: Level(2, "-- known\n") gives
// "maxPlayers = 2\n-- known\n".
std::string Level(int maxPlayers, const std::string& extra = "")
{
    return "maxPlayers = " + std::to_string(maxPlayers) + "\n" + extra;
}

// Gives each test a temporary tree with three aliases into it: "levels:" for data/levels, "mine:"
// for profile/levels and "profiles:" for profile. The last two overlap, so "mine:" and
// "profiles:levels\" reach the same folder on disk, and the digest folders lie inside it.
class LegacyLevelCatalogue : public FileIOTest::Fixture {
protected:
    // The base fixture comes first and the aliases last; no catalogue is made here, because a test
    // has to write its files before the scan.
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        char program[] = "levels_test";
        char* argv[] = {program, nullptr};
        CmdLine::Setup(1, argv);
        Localizer::Initialize();
        Alias("levels", m_dir / "data/levels");
        Alias("mine", m_dir / "profile/levels");
        Alias("profiles", m_dir / "profile");
    }
    // Undoes SetUp in reverse, with the catalogue going first while the localizer, the command
    // line and the file layer are still up. Shutdown has to bear a second call, since the campaign
    // test has already made one by the time it gets here.
    void TearDown() override
    {
        LevelManager::Shutdown();
        // The session outlives the test, so a campaign folder left set here would carry over into
        // the next one.
        SimHooks::session().campaignDirectory = nullptr;
        Localizer::Shutdown();
        CmdLine::Shutdown();
        FileIOTest::Fixture::TearDown();
    }
    // Makes the folder on disk, then a read-write source over it, and binds the alias to that
    // source. Create gets the backslash form and AddAlias the slash form of the same folder. A
    // failed ASSERT leaves this helper but not SetUp, which goes on to the next alias.
    void Alias(const char* alias, const std::string& folder)
    {
        QvTest::MakeFolders(folder);
        FilePathHD* source = FilePathHD::Create(Windows(folder).c_str(), SM_ReadWrite);
        ASSERT_NE(source, nullptr) << folder;
        ASSERT_TRUE(FilePath::AddAlias(alias, folder.c_str(), 100, source));
    }
    // `name` may hold subfolders, as in the long path test, which writes "<95 d's>/near.level"
    // without making the folder first.
    void Data(const std::string& name, const std::string& text) { QvTest::WriteFile(m_dir / ("data/levels/" + name), text); }
    void Mine(const std::string& name, const std::string& text) { QvTest::WriteFile(m_dir / ("profile/levels/" + name), text); }
    // Starts the manager anew over both folders, which scans them. Files written afterwards are
    // not in the list until another scan or a lookup that opens them, so tests write first and
    // call this second, or call it again.
    LevelManager& Catalogue()
    {
        LevelManager::Restart("levels:", "mine:");
        return *LevelManager::instance();
    }
    // The digest folder of `hash` on disk.
    std::string DigestFolderOnDisk(const MD5Hash& hash) const { return m_dir / ("profile/levels/" + Hex(hash)); }

    // Root of everything a test writes. The received-level test walks this whole tree to prove
    // what was stored.
    QvTest::TempDir m_dir;
};

TEST_F(LegacyLevelCatalogue, NamesAreCutAtTheFirstDotAndLowerCasedAndLookupsMatchCompatibleSourcesInIdOrder)
{
    // Cut and lower-cased, these become "2p_map", "a", "x", "x" and "custom". The two x files
    // differ in maxPlayers, 4 and 5, so a lookup shows which of them it found.
    Data("2P_Map.level", Level(2));
    Data("a.b.level", Level(3));
    Data("x.level", Level(4));
    Data("x.old.level", Level(5));
    Mine("Custom.level", Level(6));
    LevelManager& levels = Catalogue();
    ASSERT_EQ(levels.catalogue().size(), 5u) << AllReports();

    const LevelDesc* map = levels.GetLevel(LevelDesc::GameData, "2p_map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->source, LevelDesc::GameData);
    // The path keeps the case of the file on disk; the lower-casing touches the lookup name alone.
    EXPECT_STREQ(map->path, "levels:2P_Map.level");
    EXPECT_EQ(map->maxPlayers, 2);
    EXPECT_STREQ(levels.GetLevel(LevelDesc::GameData, "a")->name, "a");
    const LevelDesc* custom = levels.GetLevel(LevelDesc::GameData, "custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->source, LevelDesc::Profile);

    // Profile and GameData stand in for each other in both directions, while Campaign and None
    // find neither kind. "X" gives 4, from x.level, and not the 5 of x.old.level.
    const struct {
        LevelDesc::Source source;
        const char* name;
        int maxPlayers;  // 0: not found
    } cases[] = {
        {LevelDesc::Profile, "2P_MAP", 2},  {LevelDesc::GameData, "2P_MAP", 2}, {LevelDesc::Campaign, "2P_MAP", 0},
        {LevelDesc::None, "2p_map", 0},     {LevelDesc::Profile, "X", 4},       {LevelDesc::GameData, "x", 4},
        {LevelDesc::Profile, "Custom", 6},  {LevelDesc::Campaign, "custom", 0},
    };
    // Taken before the misses because each of them goes on to try loading a file, a path that can
    // add an entry when it succeeds.
    const size_t before = levels.catalogue().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from source " + std::to_string(c.source));
        ExpectFatal();  // a miss tries the name as a file name without a dot
        const LevelDesc* found = levels.GetLevel(c.source, c.name);
        if (c.maxPlayers == 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->maxPlayers, c.maxPlayers);
        }
    }
    EXPECT_EQ(levels.catalogue().size(), before) << "a miss adds nothing";

    // Two x levels under two ids; the name finds the lower one.
    int xs = 0;
    for (const auto& entry : levels.catalogue())
        xs += std::strcmp(entry.second.name, "x") == 0 ? 1 : 0;
    EXPECT_EQ(xs, 2);
}

TEST_F(LegacyLevelCatalogue, AFileNameLookupLoadsTheFileUnderANewIdAndIdsAreNeverReused)
{
    Data("alpha.level", Level(2));
    LevelManager& levels = Catalogue();
    ASSERT_EQ(levels.count(), 1);
    // The catalogue holds "alpha"; a file name is another key, so it comes in again.
    const LevelDesc* again = levels.GetLevel(LevelDesc::GameData, "alpha.level");
    // The second copy of the same file gets id 2, matching the count, and the lookup by id returns
    // the very same record. An id not handed out, such as 7, gives null.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(levels.count(), 2);
    EXPECT_EQ(levels.GetLevel(2), again);
    EXPECT_EQ(levels.GetLevel(7), nullptr);
    // Set just ahead of the one lookup here that has no file to open; the failed load leaves the
    // count at 2.
    ExpectFatal();
    EXPECT_EQ(levels.GetLevel(LevelDesc::GameData, "missing.level"), nullptr);
    EXPECT_EQ(levels.count(), 2);
}

TEST_F(LegacyLevelCatalogue, TheNameListSortsNamesBytewiseShorterFirstThenIdsAndIsEmptyForAnEmptyCatalogue)
{
    // The stale pair shows that the list is emptied before it is filled, even when there is
    // nothing to put in and the call returns false.
    LevelManager::NameList list = {{"stale", 9}};
    EXPECT_FALSE(Catalogue().GetMultiplayerLevels(list));
    EXPECT_TRUE(list.empty());

    for (const char* name : {"beta.level", "Alpha.level", "alpha.old.level", "al.level", "Zed.level", "_x.level",
                             "abcd.level", "abc.level", "ABC.x.level"})
        Data(name, Level(2));
    // A second restart, needed to pick up the files written since the first one found an empty
    // folder.
    LevelManager& levels = Catalogue();
    ASSERT_TRUE(levels.GetMultiplayerLevels(list));
    std::vector<std::string> names;
    for (const auto& pair : list)
        names.push_back(pair.first);
    // '_' (0x5F) sorts before 'a' (0x61), and "abc" before "abcd" because it is a prefix.
    // "ABC.x.level" and "alpha.old.level" supply the duplicates, which puts the equal pairs at
    // indices 1 and 2, and 5 and 6, the ones checked below.
    EXPECT_EQ(names, (std::vector<std::string>{"_x", "abc", "abc", "abcd", "al", "alpha", "alpha", "beta", "zed"}));
    // Equal names by id, ascending.
    for (const size_t first : {size_t{1}, size_t{5}}) {
        EXPECT_LT(list[first].second, list[first + 1].second) << list[first].first;
        EXPECT_EQ(levels.GetLevel(list[first].second)->name, list[first].first);
    }
}

// Rules naming one folder for both the game's and the profile's levels list each of its levels
// once, whatever the case or separators; two folders list both.
TEST_F(LegacyLevelCatalogue, OneFolderGivenForBothSourcesListsEachLevelOnce)
{
    Data("duel.level", Level(2));
    Data("ring.level", Level(4));
    Mine("own.level", Level(2));
    // The first three rows name one folder in different spellings and must not list own.level or
    // any double. The last row is the contrast: with a second folder, "own" appears between the
    // others in name order.
    const struct {
        const char* levels;
        const char* profile;
        std::vector<std::string> names;
    } cases[] = {
        {"levels:", "levels:", {"duel", "ring"}},
        {"levels:", "LEVELS:\\", {"duel", "ring"}},
        {"levels:\\", "levels:/", {"duel", "ring"}},
        {"levels:", "mine:", {"duel", "own", "ring"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.levels) + " and " + c.profile);
        // Called directly and not through Catalogue(), because the two folders vary by row; each
        // pass begins with a fresh catalogue.
        LevelManager::Restart(c.levels, c.profile);
        LevelManager::NameList list;
        LevelManager::instance()->GetMultiplayerLevels(list);
        std::vector<std::string> names;
        for (const auto& pair : list)
            names.push_back(pair.first);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(LegacyLevelCatalogue, DescriptionsAndPlayerTablesKeepWhatTheFileGivesAndZeroTheRest)
{
    // With no levelDesc, or an empty one, the description falls back to the file's name before the
    // dot. It keeps its capital there, "Plain", although the lookup name is "plain".
    Data("Plain.level", Level(2));
    Data("Empty.level", Level(2, "levelDesc = \"\"\n"));
    // Each entry leaves something out: Blue has no raceID, the last has neither id nor name, and
    // player[2] is a number and no table at all.
    Data("Told.level", Level(4, "levelDesc = \"Four in the deep\"\n"
                                "player = {}\n"
                                "player[0] = { id = 0, name = \"Red\", resources = 1500.5, raceID = Race_Morth }\n"
                                "player[1] = { id = 1, name = \"Blue\" }\n"
                                "player[2] = 7\n"
                                "player[3] = { raceID = Race_Aldessan }\n"));
    LevelManager& levels = Catalogue();
    EXPECT_STREQ(levels.GetLevel(LevelDesc::GameData, "plain")->description, L"Plain");
    EXPECT_STREQ(levels.GetLevel(LevelDesc::GameData, "empty")->description, L"Empty");
    const LevelDesc* told = levels.GetLevel(LevelDesc::GameData, "told");
    ASSERT_NE(told, nullptr);
    EXPECT_STREQ(told->description, L"Four in the deep");
    EXPECT_EQ(told->maxPlayers, 4);

    // The entries in the configuration layer's walk of the table; the number is not a table.
    int red = -1, blue = -1, bare = -1;
    // Finds the entries by content, since their positions depend on the walk. The unnamed one is
    // known by raceID 1, which cannot be mistaken for Red, with 2, or Blue, left at 0.
    for (int i = 0; i < LevelDesc::kPlayers; ++i) {
        const LevelDesc::PlayerEntry& p = told->players[i];
        if (std::wcscmp(p.name, L"Red") == 0)
            red = i;
        else if (std::wcscmp(p.name, L"Blue") == 0)
            blue = i;
        else if (p.raceID == 1)
            bare = i;
    }
    // These must stop the test when an entry is missing: an index still at -1 would read in front
    // of the array.
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    ASSERT_GE(bare, 0);
    EXPECT_EQ(told->players[red].raceID, 2);
    EXPECT_FLOAT_EQ(told->players[red].resources, 1500.5f);
    EXPECT_EQ(told->players[blue].raceID, 0) << "a name without raceID keeps 0";
    EXPECT_EQ(told->players[blue].id, 1);
    EXPECT_EQ(told->players[bare].id, 0);
    // Index 3 is the fourth entry. The tables take 0 to 2 and the number uses up no place, so this
    // one stays zeroed.
    EXPECT_EQ(told->players[3].name[0], L'\0') << "three tables fill three entries";
    EXPECT_EQ(told->players[3].raceID, 0);
}

TEST_F(LegacyLevelCatalogue, AFileWithMoreThanSixPlayerTablesKeepsSixAndReportsTheRest)
{
    // Eight tables against room for six, all with raceID 1, so the check holds whichever six the
    // walk meets first. The report counts the surplus, 8 - 6 = 2, and the level itself stays in
    // the catalogue.
    std::string players = "player = {}\n";
    for (int i = 0; i < 8; ++i)
        players += "player[" + std::to_string(i) + "] = { id = " + std::to_string(i) + ", raceID = 1 }\n";
    Data("Crowd.level", Level(8, players));
    LevelManager& levels = Catalogue();
    const LevelDesc* crowd = levels.GetLevel(LevelDesc::GameData, "crowd");
    ASSERT_NE(crowd, nullptr);
    for (const LevelDesc::PlayerEntry& p : crowd->players)
        EXPECT_EQ(p.raceID, 1);
    EXPECT_TRUE(Reported("level (levels:Crowd.level) has 2 player tables beyond the first 6")) << AllReports();
}

TEST_F(LegacyLevelCatalogue, BadLevelFilesAreReportedByNameAndSkipped)
{
    Data("good.level", Level(2));
    Data("broken.level", "maxPlayers = = 2\n");
    Data("nomax.level", "levelDesc = \"x\"\n");
    // The two long names sit on either side of the limit: 63 characters before the dot are kept,
    // 64 are not.
    Data(std::string(64, 'l') + ".level", Level(2));
    Data(std::string(63, 'k') + ".level", Level(2));
    // Has to come before the catalogue is made, because the scan itself raises the reports. What
    // remains is good.level and the 63-character name, hence two entries.
    ExpectFatal();
    LevelManager& levels = Catalogue();
    EXPECT_EQ(levels.catalogue().size(), 2u) << AllReports();
    EXPECT_NE(levels.GetLevel(LevelDesc::GameData, std::string(63, 'k').c_str()), nullptr);
    EXPECT_TRUE(Reported("Could not load level description (levels:broken.level), Check the syntax")) << AllReports();
    EXPECT_TRUE(Reported("Error: Could not find maxPlayer value in level (levels:nomax.level)")) << AllReports();
    // Counted before the dotless name below, which adds a report of its own.
    EXPECT_EQ(FatalCount(), 2) << "the long name is skipped without a report\n" << AllReports();

    LevelDesc desc;
    // Called on the class with a record of the test's own, so nothing here enters the catalogue.
    // The name is turned down for having no dot to cut at.
    EXPECT_FALSE(LevelManager::LoadDescriptionExact("levels:", LevelDesc::GameData, "nodot", desc));
    EXPECT_TRUE(Reported("LoadDescriptionExact: badly named level file with no dot (nodot)")) << AllReports();
}

// A start-up entry that lists a folder holding a level that does not read still starts: the
// listing reports the level by name and leaves it out. Any other fatal report of the entry still
// fails it.
bool sAlsoReportFatal = false;
// A plain function, since the entry table holds function pointers; the case's choice reaches it
// through the static flag. It returns true even after its own fatal report, so a failed start must
// come from the report and not from the return value.
bool ListLevelsEntry()
{
    LevelManager::Restart("levels:", "mine:");
    if (sAlsoReportFatal)
        dbFatalfAux("ListLevelsEntry: something else broke");
    return true;
}

TEST_F(LegacyLevelCatalogue, AnEntryListingAFolderWithALevelThatDoesNotReadStartsWithoutIt)
{
    Data("good.level", Level(2));
    Data("broken.level", "maxPlayers = = 2\n");
    Data("nomax.level", "levelDesc = \"x\"\n");
    struct Case {
        const char* name;
        bool alsoFatal;
        const char* error;
    };
    const Case cases[] = {
        {"only the levels that do not read", false, nullptr},
        {"and a report of its own", true, "Error starting up LevelManager. "},
    };
    // Covers both starts, as each one scans the folder with the two bad levels in it.
    ExpectFatal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sAlsoReportFatal = c.alsoFatal;
        // The empty second entry, with its null name, ends the list. The table is built anew for
        // each case.
        InitListEntry entries[] = {{"LevelManager", ListLevelsEntry, LevelManager::Shutdown, nullptr, nullptr}, {}};
        InitList list = {0, entries};
        const char* error = initStartupSystems(&list, nullptr);
        // Null, meaning a good start, is turned into an empty string so that one comparison serves
        // both cases.
        EXPECT_EQ(error != nullptr ? std::string(error) : std::string(), c.error != nullptr ? c.error : "");
        if (c.error == nullptr) {
            ASSERT_NE(LevelManager::instance(), nullptr);
            EXPECT_EQ(LevelManager::instance()->catalogue().size(), 1u) << AllReports();
            EXPECT_NE(LevelManager::instance()->GetLevel(LevelDesc::GameData, "good"), nullptr);
            // Runs after a good start alone; what the failed start may leave behind is dealt with
            // by TearDown.
            initShutdownSystems(&list);
        }
        EXPECT_TRUE(Reported("Could not load level description (levels:broken.level)")) << AllReports();
        EXPECT_TRUE(Reported("Could not find maxPlayer value in level (levels:nomax.level)")) << AllReports();
    }
    // The flag is static and would otherwise still be set for whatever uses the entry next.
    sAlsoReportFatal = false;
}

// The file layer's paths stop at 349 characters, so such a level cannot be opened: the record
// keeps the cut path, the report names the whole one, and the scan goes on without it.
TEST_F(LegacyLevelCatalogue, ALongPathIsKeptCutInTheRecordAndReportedWholeWhenItCannotBeOpened)
{
    // The lengths add up to 353: "levels:" is 7, the folder 95 and its backslash 1, then "far." 4,
    // the x's 240 and ".level" 6. That is 4 over the limit, while the file name alone, at 250, is
    // still short enough to be created on disk.
    const std::string deep(95, 'd');
    const std::string file = "far." + std::string(240, 'x') + ".level";
    Data(deep + "/" + file, Level(2));
    Data(deep + "/near.level", Level(3));
    LevelManager& levels = Catalogue();
    const std::string directory = "levels:" + deep + "\\";
    const std::string full = directory + file;
    ASSERT_GT(full.size(), 349u);
    ExpectFatal();
    // The record is filled in although the call returns false. Its path loses the last 4
    // characters and so ends in ".l", whereas the name, cut at the first dot, is whole.
    LevelDesc desc;
    EXPECT_FALSE(LevelManager::LoadDescriptionExact(directory, LevelDesc::GameData, file.c_str(), desc));
    EXPECT_EQ(std::strlen(desc.path), 349u);
    EXPECT_EQ(std::string(desc.path), full.substr(0, 349));
    EXPECT_STREQ(desc.name, "far");
    EXPECT_TRUE(Reported("Could not load level description (" + full + ")")) << AllReports();

    // The scan made by Catalogue() did not go down into the subfolder, so it is scanned here by
    // its own path. A single entry afterwards shows both that and the skipping of the far file.
    levels.FindMultiplayerLevels(directory.c_str(), LevelDesc::GameData);
    ASSERT_EQ(levels.catalogue().size(), 1u);
    EXPECT_STREQ(levels.catalogue().begin()->second.name, "near");
    EXPECT_EQ(std::string(levels.catalogue().begin()->second.path), directory + "near.level");
}

TEST_F(LegacyLevelCatalogue, ADigestFindsACataloguedLevelOrTheOneLevelOfItsDigestFolder)
{
    const std::string known = Level(2, "-- known\n");
    // The digest is taken from the same string that is written, so it matches the file byte for
    // byte.
    Data("known.level", known);
    LevelManager& levels = Catalogue();
    EXPECT_STREQ(levels.GetLevel(DigestOf(known))->name, "known");
    EXPECT_EQ(LevelManager::DigestFolder(DigestOf(known)), "profiles:levels\\" + Hex(DigestOf(known)) + "\\");
    EXPECT_EQ(Hex(DigestOf(known)).size(), 32u);

    const std::string sent = Level(3, "-- sent\n");
    const MD5Hash sentHash = DigestOf(sent);
    EXPECT_EQ(levels.GetLevel(sentHash), nullptr) << "no folder yet";
    // Written after the scan and inside a digest folder, so the lookup below has to open the file
    // there; it then adds the level as a Profile one.
    QvTest::WriteFile(DigestFolderOnDisk(sentHash) + "/Gift.level", sent);
    const size_t before = levels.catalogue().size();
    const LevelDesc* gift = levels.GetLevel(sentHash);
    ASSERT_NE(gift, nullptr) << AllReports();
    EXPECT_EQ(gift->source, LevelDesc::Profile);
    EXPECT_STREQ(gift->name, "gift");
    EXPECT_TRUE(Same(gift->hash, sentHash));
    EXPECT_EQ(gift->maxPlayers, 3);
    EXPECT_EQ(levels.catalogue().size(), before + 1);
    // The same pointer comes back, so the record was reused and not loaded again under a new id.
    EXPECT_EQ(levels.GetLevel(sentHash), gift) << "found in the catalogue the second time";

    const std::string twice = Level(4, "-- twice\n");
    // Both files have the right digest, so it is their number alone that makes the folder
    // unusable.
    QvTest::WriteFile(DigestFolderOnDisk(DigestOf(twice)) + "/one.level", twice);
    QvTest::WriteFile(DigestFolderOnDisk(DigestOf(twice)) + "/two.level", twice);
    EXPECT_EQ(levels.LoadProfileLevel(DigestOf(twice)), nullptr) << "two files: no level";
}

TEST_F(LegacyLevelCatalogue, AReceivedLevelIsStoredOnlyUnderAPlainNameInItsDigestFolder)
{
    LevelManager& levels = Catalogue();
    const std::string bytes = Level(2, "-- from a friend\n");
    const MD5Hash hash = DigestOf(bytes);
    // The digest folder is made by the test before the first save.
    QvTest::MakeFolders(DigestFolderOnDisk(hash));
    ASSERT_TRUE(levels.SaveLevelFile(hash, "Gift", bytes.data(), bytes.data() + bytes.size(), "Friend"));
    EXPECT_EQ(QvTest::ReadFile(DigestFolderOnDisk(hash) + "/Gift.level"), bytes);
    EXPECT_EQ(levels.GetLevel(hash)->maxPlayers, 2);

    const std::string longest(63, 'n');
    // Names with a separator, a colon or two dots in a row are refused, "a..b" among them though
    // it leads nowhere, and so is the empty one. A space is allowed. The length limit is the same
    // 63 as for catalogued names.
    const struct {
        std::string name;
        bool stored;
    } cases[] = {
        {longest, true},           {longest + "n", false},       {"../escape", false}, {"..", false},
        {"a..b", false},           {"sub/inner", false},         {"sub\\inner", false}, {"C:evil", false},
        {"profiles:x", false},     {"", false},                  {"with space", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.name + "\"");
        // Each case starts with no reports, so the sender's name found below belongs to this
        // refusal and not to an earlier one.
        FileIOTest::Reports().clear();
        EXPECT_EQ(levels.SaveLevelFile(hash, c.name.c_str(), bytes.data(), bytes.data() + bytes.size(), "Mallory"),
                  c.stored);
        if (!c.stored) {
            EXPECT_TRUE(Reported("sent by Mallory")) << AllReports();
        }
    }
    // Nothing but the digest folder's files was written.
    std::vector<std::string> written;
    // Walks the whole temporary tree, not just the digest folder, so a file that had escaped to
    // another place inside it would show up. The paths are relative with forward slashes, to
    // compare with the literals below.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
        if (entry.is_regular_file())
            written.push_back(std::filesystem::relative(entry.path(), m_dir.Path()).generic_string());
    std::sort(written.begin(), written.end());
    const std::string folder = "profile/levels/" + Hex(hash) + "/";
    // Sorted bytewise: 'G' comes before the lower-case 'n' and 'w'.
    EXPECT_EQ(written, (std::vector<std::string>{folder + "Gift.level", folder + longest + ".level",
                                                 folder + "with space.level"}));
}

TEST_F(LegacyLevelCatalogue, CampaignLevelsComeFromTheCampaignFolderAndAreAddedAgainOnEachScan)
{
    // Both files are called m01 and differ in maxPlayers, 1 for the mission and 2 for the game's
    // level, so each lookup shows which source answered.
    QvTest::WriteFile(m_dir / "data/levels/camp/m01.level", Level(1));
    Data("m01.level", Level(2));
    LevelManager& levels = Catalogue();
    ExpectFatal();  // the miss tries "m01" as a file name
    EXPECT_EQ(levels.GetLevel(LevelDesc::Campaign, "m01"), nullptr);
    // Until this is set the mission is out of reach: the catalogue's scan of "levels:" did not
    // list the camp subfolder, and the game's own m01 does not count for Campaign.
    SimHooks::session().campaignDirectory = [] { return std::string("levels:camp"); };
    ASSERT_TRUE(LevelManager::FindCampaignlevels());
    const LevelDesc* mission = levels.GetLevel(LevelDesc::Campaign, "m01");
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->maxPlayers, 1);
    EXPECT_STREQ(mission->path, "levels:camp\\m01.level");
    EXPECT_EQ(levels.GetLevel(LevelDesc::GameData, "m01")->maxPlayers, 2);
    LevelManager::FindCampaignlevels();
    // One game level plus the mission twice, since a repeated scan does not look for what it added
    // before.
    EXPECT_EQ(levels.catalogue().size(), 3u);
    LevelManager::Shutdown();
    EXPECT_EQ(LevelManager::instance(), nullptr);
    // Without a manager the static call returns false and does not make one.
    EXPECT_FALSE(LevelManager::FindCampaignlevels());
}

TEST_F(LegacyLevelCatalogue, ALevelThatDoesNotLoadIsReportedByItsPath)
{
    // Made while the folder is still empty, so the scan does not meet the broken file and the
    // report checked below comes from LoadLevel.
    Catalogue();
    Data("broken.level", "function NonDetermChunk( end\n");
    // A syntax error and an absent file end in the same report and the same false, here with
    // either value of the flag.
    EXPECT_FALSE(LevelManager::LoadLevel("levels:broken.level", true));
    EXPECT_TRUE(Reported("Error: Cannot load level file (levels:broken.level)")) << AllReports();
    EXPECT_FALSE(LevelManager::LoadLevel("levels:absent.level", false));
    EXPECT_TRUE(Reported("Error: Cannot load level file (levels:absent.level)")) << AllReports();
    EXPECT_NE(LuaLibMan::GetLibrary("lualoadlevel"), nullptr);
    // Copied into a vector so that the names, their number and their order are compared at once.
    const std::vector<std::string> libraries(std::begin(LevelManager::kLevelLibraries),
                                             std::end(LevelManager::kLevelLibraries));
    EXPECT_EQ(libraries, (std::vector<std::string>{"lualoadlevel", "lualight", "luafog", "luasound", "luashadow"}));
}

}  // namespace
