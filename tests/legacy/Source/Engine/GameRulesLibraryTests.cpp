// The legacy game-rules catalogue over the shipped stock files, and over a fixture data folder and
// a documents folder with rule archives (.big and .grm1) made by the project's bigtool: names and
// paths, archives read and unmounted again, their locale files appended and unloaded, broken files
// and damaged archives skipped with a report, digest order, the default set and the retired
// digests of the stock files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LocalizerDirectory.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/MD5.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

using FileIOTest::Reports;

// The current profile's last multiplayer rules, as the session hook answers them.
MD5Hash g_playedRules;
// The session hook is a plain function pointer, so its answer comes from the global above, which a
// test sets before asking for the default rules.
bool PlayedRules(MD5Hash& out)
{
    out = g_playedRules;
    return true;
}

std::string Windows(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// The digest runs over the raw bytes, and it is the key under which the catalogue keeps a rule
// set. Finish() must come before the hash is compared.
MD5Hash DigestOf(const std::string& bytes)
{
    MD5Hash hash;
    hash.Update(bytes.data(), static_cast<unsigned>(bytes.size()));
    hash.Finish();
    return hash;
}

// Binary mode keeps line ends as they are on the disk, since a single translated byte would give
// another digest. A file that cannot be opened gives an empty string.
std::string DiskFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Same(const MD5Hash& a, const MD5Hash& b) { return MD5Compare(a, b) == 0; }

class LegacyGameRulesTest : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, as its services are used in
        // between.
        FileIOTest::Fixture::SetUp();
        char program[] = "rules_test";
        char* argv[] = {program, nullptr};
        CmdLine::Setup(1, argv);
        ArchiveManager::Startup();
        Localizer::Initialize();
        SimHooks::session().lastMultiplayerRules = nullptr;
    }
    void TearDown() override
    {
        // The catalogue goes first, before the localizer and the archive manager that it works
        // with are shut down.
        GameRulesLibrary::Shutdown();
        SimHooks::session().lastMultiplayerRules = nullptr;
        LocalizerDirectory::Shutdown();
        Localizer::Shutdown();
        ArchiveManager::Shutdown();
        CmdLine::Shutdown();
        FileIOTest::Fixture::TearDown();
    }
    // The folder is created first, so a test may add the alias before it writes any file. The
    // source gets the path with backslashes. A failed assertion leaves only this helper, not the
    // test that called it.
    void Alias(const char* alias, const std::string& folder, StreamMode mode)
    {
        QvTest::MakeFolders(folder);
        FilePathHD* source = FilePathHD::Create(Windows(folder).c_str(), mode);
        ASSERT_NE(source, nullptr) << folder;
        ASSERT_TRUE(FilePath::AddAlias(alias, folder.c_str(), 100, source));
    }
    // Packs `files` (path below the archive root → contents) into `archive` with bigtool.
    void Pack(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& files,
              const std::vector<std::pair<std::string, std::string>>& localeFiles = {})
    {
        // Each call gets a folder of its own. With a shared one, the files of an earlier archive
        // would be packed into the next as well.
        const std::string folder = m_dir / ("pack_" + std::to_string(m_packs++));
        for (const auto& file : files)
            QvTest::WriteFile(folder + "/data/" + file.first, file.second);
        std::vector<std::string> args = {"bigtool", "pack", archive, folder + "/data", "--storage", "auto"};
        // Locale files go into a second section of the archive, which is added only when there are
        // any, so an archive without them has just its data.
        if (!localeFiles.empty()) {
            for (const auto& file : localeFiles)
                QvTest::WriteFile(folder + "/locale/" + file.first, file.second);
            args.insert(args.end(), {"--add", "locale", "English", folder + "/locale"});
        }
        const QvTest::ProcessResult result = QvTest::Run(QvTest::BuiltBinary("bigtool"), args);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
    }
    // The catalogue reads its files on start-up, so aliases, files and archives must be in place
    // before this call. Calling it again builds the catalogue anew, and references from the
    // earlier one should not be used after that.
    GameRulesLibrary& Catalogue()
    {
        GameRulesLibrary::Startup();
        return *GameRulesLibrary::Instance();
    }
    // Goes from the name to the digest and from the digest to the description, and gives null for
    // a name that is not listed.
    static const GameRulesLibrary::GameRulesDescription* Named(GameRulesLibrary& rules, const char* name)
    {
        const MD5Hash* hash = rules.GetGuid(name);
        return hash != nullptr ? rules.GetDescription(*hash) : nullptr;
    }

    QvTest::TempDir m_dir;
    int m_packs = 0;
};

TEST_F(LegacyGameRulesTest, TheStockFilesAndTheirRetiredDigests)
{
    Alias("data", QV_DATA_DIR, SM_Read);
    GameRulesLibrary& rules = Catalogue();
    ASSERT_EQ(rules.rules().size(), 2u) << AllReports();
    // The digests are worked out from the files on the disk and not written down as constants, so
    // the test still holds when the stock files change.
    const MD5Hash multiplayer = DigestOf(DiskFile(QV_DATA_DIR "/LevelData/Multiplayer/Deathmatch.lua"));
    const MD5Hash singlePlayer = DigestOf(DiskFile(QV_DATA_DIR "/LevelData/Campaign/SinglePlayerOptions.lua"));
    const auto* deathmatch = rules.GetDescription(multiplayer);
    ASSERT_NE(deathmatch, nullptr);
    EXPECT_EQ(deathmatch->name, "Deathmatch");
    // The file part of a path found by listing the folder is in capitals. The single-player path
    // below keeps its mixed spelling, as that file is asked for by a fixed path.
    EXPECT_EQ(deathmatch->path, "data:LevelData\\Multiplayer\\DEATHMATCH.LUA");
    EXPECT_EQ(deathmatch->displayName, L"Deathmatch");
    EXPECT_EQ(deathmatch->archive, "");
    const auto* options = rules.GetDescription(singlePlayer);
    ASSERT_NE(options, nullptr);
    // The single-player set has a fixed name. The others are named after their file, without the
    // extension.
    EXPECT_EQ(options->name, "SinglePlayer");
    EXPECT_EQ(options->path, "data:LevelData\\Campaign\\SinglePlayerOptions.lua");

    // The digests an earlier release stored stand for the current files: until a release changes
    // the files they are the current ones, and a changed pair maps to them.
    unsigned char oldMultiplayer[16], oldSinglePlayer[16];
    // The two patterns stand for digests that no current file has. The lookup before the retired
    // pair is set must therefore find nothing.
    std::memset(oldMultiplayer, 0x11, 16);
    std::memset(oldSinglePlayer, 0x22, 16);
    EXPECT_EQ(rules.GetDescription(MD5Hash(oldMultiplayer)), nullptr);
    GameRulesLibrary::SetRetiredStockDigests(oldMultiplayer, oldSinglePlayer);
    // The same pointer is expected, so a retired digest leads to the entry itself and not to a
    // copy. The current digest goes on working beside it.
    EXPECT_EQ(rules.GetDescription(MD5Hash(oldMultiplayer)), deathmatch);
    EXPECT_EQ(rules.GetDescription(MD5Hash(oldSinglePlayer)), options);
    EXPECT_EQ(rules.GetDescription(multiplayer), deathmatch);

    // A profile holding a retired digest keeps it, as stored, as its default.
    g_playedRules = MD5Hash(oldMultiplayer);
    SimHooks::session().lastMultiplayerRules = &PlayedRules;
    MD5Hash chosen;
    rules.GetDefaultRules(chosen);
    EXPECT_TRUE(Same(chosen, MD5Hash(oldMultiplayer)));
    unsigned char stock[16];
    // The retired pair is static and would last into later tests, so it is set to the digests of
    // the current files, where it changes no lookup. The buffer of the old single-player digest is
    // reused for this.
    multiplayer.GetValue(stock);
    singlePlayer.GetValue(oldSinglePlayer);
    GameRulesLibrary::SetRetiredStockDigests(stock, oldSinglePlayer);
}

TEST_F(LegacyGameRulesTest, DataFilesAndRuleArchives)
{
    // The data folder is only read, while the documents folder with the archives is opened for
    // reading and writing.
    Alias("data", m_dir / "data", SM_Read);
    Alias("gamerules", m_dir / "docs/GameRules", SM_ReadWrite);
    QvTest::WriteFile(m_dir / "data/LevelData/Campaign/SinglePlayerOptions.lua",
                      "GameRulesName = 'Campaign'\nDescription = 'One player'\n");
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/deathmatch.lua",
                      "GameRulesName = 'Deathmatch'\nDescription = 'Last fleet standing'\n");
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/Teams.lua",
                      "GameRulesName = 'Teams'\nDescription = 'Allied fleets'\n");
    // Valid Lua without the two keys. Such a file is still listed, with an empty display name and
    // description.
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/nokeys.lua", "Rules = {}\n");
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/broken.lua", "GameRulesName = = 'x'\n");
    // The same bytes are used for a loose file and for a file in an archive. Both have one digest,
    // so they compete for a single entry.
    const std::string copy = "GameRulesName = 'Copy'\nDescription = 'Twice'\n";
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/copy.lua", copy);
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/notes.txt", "not rules");

    const std::string docs = m_dir / "docs/GameRules";
    // The "$" numbers refer to localized strings, which only the locale file packed with this
    // archive provides.
    const std::string myRules = "GameRulesName = '$8001'\nDescription = '$8002'\n";
    Pack(docs + "/rules.big",
         {{"LevelData/Multiplayer/MyRules.lua", myRules}, {"LevelData/Other/x.lua", "GameRulesName = 'Other'\n"}},
         {{"myrules.dat", "filerange 8000 8999\nrangestart 8000 8999\n8001 My Rules Name\n8002 Rules of my own\nrangeend\n"}});
    Pack(docs + "/extra.grm1", {{"LevelData/Multiplayer/Copy.lua", copy}});
    // The name ends in .big but the content is no archive, so opening it fails and the reading has
    // to carry on with the others.
    QvTest::WriteFile(docs + "/damaged.big", std::string(400, 'x'));
    QvTest::WriteFile(docs + "/readme.txt", "not an archive");
    LocalizerDirectory::Restart();

    // Announced before the catalogue starts, because the reports on the broken file and the
    // damaged archive are made while it reads.
    ExpectFatal();
    GameRulesLibrary& rules = Catalogue();
    // SinglePlayer, deathmatch, Teams, nokeys, MyRules and Copy (once).
    EXPECT_EQ(rules.rules().size(), 6u) << AllReports();
    EXPECT_TRUE(Reported("Error parsing 'BROKEN.LUA'")) << AllReports();
    EXPECT_EQ(rules.GetGuid("broken"), nullptr);
    EXPECT_TRUE(Reported("damaged.big")) << AllReports();
    std::vector<const Archive*> mounted;
    EXPECT_EQ(ArchiveManager::Instance()->ListArchives(mounted), 0) << "every rule archive is unmounted after the read";

    const auto* deathmatch = Named(rules, "deathmatch");
    ASSERT_NE(deathmatch, nullptr);
    // The name keeps the spelling of the file on the disk, here in small letters, while the path
    // gives the file part in capitals.
    EXPECT_EQ(deathmatch->name, "deathmatch");
    EXPECT_EQ(deathmatch->path, "data:LevelData\\Multiplayer\\DEATHMATCH.LUA");
    EXPECT_EQ(deathmatch->description, L"Last fleet standing");
    EXPECT_EQ(Named(rules, "Teams")->path, "data:LevelData\\Multiplayer\\TEAMS.LUA");

    const auto* bare = Named(rules, "nokeys");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->displayName, L"");
    EXPECT_EQ(bare->description, L"");

    // The conversion is made in place, so the buffer has room for a full path and not just for the
    // alias.
    char folder[kPathMax + 1] = "gamerules:";
    ASSERT_TRUE(FilePath::ConvertFromAlias(folder, SM_Read));
    const auto* mine = Named(rules, "myrules");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->archive, std::string(folder) + "rules.big");
    // Paths from an archive come out in small letters, although the file was packed as
    // LevelData/Multiplayer/MyRules.lua.
    EXPECT_EQ(mine->path, "data:leveldata\\multiplayer\\myrules.lua");
    EXPECT_EQ(mine->displayName, L"My Rules Name") << "the archive's locale file was appended while it was read";
    EXPECT_EQ(mine->description, L"Rules of my own");
    // The digest of a packed file is that of its unpacked content, so it does not depend on how
    // the archive stores it.
    EXPECT_TRUE(Same(*rules.GetGuid("myrules"), DigestOf(myRules)));
    EXPECT_EQ(rules.GetGuid("x"), nullptr) << "only LevelData\\Multiplayer holds rules";
    EXPECT_EQ(rules.GetGuid(L"Other"), nullptr);
    // A number without a string comes back as "$" and the number. The texts checked above must
    // therefore have been looked up and stored while the archive was open.
    EXPECT_EQ(Localizer::GetString(8001), L"$8001") << "and unloaded afterwards";
    EXPECT_TRUE(LocalizerDirectory::Instance()->LoadedNames().empty());

    const auto* twice = rules.GetDescription(DigestOf(copy));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->archive, std::string(folder) + "extra.grm1") << "archives are read last and win";
    EXPECT_EQ(twice->name, "copy");
    // Names are compared without regard to case, and the wide and the narrow form of the call lead
    // to the same stored digest.
    EXPECT_EQ(rules.GetGuid(L"TEAMS"), rules.GetGuid("teams"));

    // The catalogue runs in the digests' unsigned-byte order.
    const MD5Hash* previous = nullptr;
    for (const auto& entry : rules.rules()) {
        if (previous != nullptr) {
            // memcmp compares bytes as unsigned values, so a digest beginning with 0x7F comes
            // before one beginning with 0x80. The strict comparison also rules out a repeated key.
            unsigned char a[16], b[16];
            previous->GetValue(a);
            entry.first.GetValue(b);
            EXPECT_LT(std::memcmp(a, b, 16), 0);
        }
        previous = &entry.first;
    }
}

TEST_F(LegacyGameRulesTest, TheDefaultSetAndTheListOfMultiplayerSets)
{
    Alias("data", m_dir / "data", SM_Read);
    QvTest::WriteFile(m_dir / "data/LevelData/Campaign/SinglePlayerOptions.lua", "GameRulesName = 'Campaign'\n");
    for (const char* name : {"Deathmatch", "Teams", "Capture", "Race", "Relay"})
        QvTest::WriteFile(m_dir / ("data/LevelData/Multiplayer/" + std::string(name) + ".lua"),
                          std::string("GameRulesName = '") + name + " rules'\n");
    GameRulesLibrary& rules = Catalogue();
    ASSERT_EQ(rules.rules().size(), 6u) << AllReports();
    const MD5Hash deathmatch = *rules.GetGuid("Deathmatch");
    const MD5Hash teams = *rules.GetGuid("teams");
    unsigned char unknownBytes[16];
    // A digest that belongs to no set in the catalogue, as a profile would hold after its rule set
    // was removed.
    std::memset(unknownBytes, 0x7F, 16);
    const MD5Hash unknown(unknownBytes);

    const struct {
        const char* name;
        // The option names a set and is tried first, then the profile's digest, then the
        // Deathmatch set. An unknown value at one step passes the choice on: "nosuch" with teams
        // in the profile gives teams.
        const char* option;     // -GameRules, or null
        const MD5Hash* played;  // the profile's last rules, or null for no profile
        const MD5Hash* expected;
    } cases[] = {
        {"nothing chosen", nullptr, nullptr, &deathmatch},
        {"the profile's last", nullptr, &teams, &teams},
        {"the profile's last is unknown", nullptr, &unknown, &deathmatch},
        {"the option first", "TEAMS", &unknown, &teams},
        {"an option naming no set", "nosuch", &teams, &teams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The command line lasts from case to case, so the option is removed when a case has none.
        if (c.option != nullptr)
            CmdLine::Add("GameRules", c.option);
        else
            CmdLine::Remove("GameRules");
        if (c.played != nullptr) {
            g_playedRules = *c.played;
            SimHooks::session().lastMultiplayerRules = &PlayedRules;
        } else {
            SimHooks::session().lastMultiplayerRules = nullptr;
        }
        MD5Hash chosen;
        rules.GetDefaultRules(chosen);
        EXPECT_TRUE(Same(chosen, *c.expected));

        // The list: every multiplayer set, the default swapped to the front of what was appended.
        int marker = 0;
        // The list starts with a pointer that is no hash. It shows that the call appends and
        // leaves earlier entries in place, and it is only compared, never dereferenced.
        std::vector<const MD5Hash*> list = {reinterpret_cast<const MD5Hash*>(&marker)};
        // The answer counts the five appended sets, while the list holds six entries with the
        // marker.
        EXPECT_EQ(rules.GetAllGameRuleSets(list), 5);
        ASSERT_EQ(list.size(), 6u);
        EXPECT_EQ(list[0], reinterpret_cast<const MD5Hash*>(&marker));
        std::vector<const MD5Hash*> expected;
        for (const auto& entry : rules.rules())
            if (entry.second.name != "SinglePlayer")
                expected.push_back(&entry.first);
        const auto at = std::find_if(expected.begin(), expected.end(),
                                     [&](const MD5Hash* hash) { return Same(*hash, *c.expected); });
        ASSERT_NE(at, expected.end());
        // The default changes places with the first entry and the others are not shifted. From A,
        // B, C, D, E with C as the default comes C, B, A, D, E.
        std::iter_swap(expected.begin(), at);
        // Pointers are compared, so the list must refer to the catalogue's own keys and is valid
        // only as long as the catalogue is.
        EXPECT_EQ(std::vector<const MD5Hash*>(list.begin() + 1, list.end()), expected);
    }
    CmdLine::Remove("GameRules");
    SimHooks::session().lastMultiplayerRules = nullptr;

    // Without a Deathmatch set the first of the catalogue is the default.
    FilePath::RemoveAllAliases();
    Alias("data", m_dir / "other", SM_Read);
    QvTest::WriteFile(m_dir / "other/LevelData/Campaign/SinglePlayerOptions.lua", "GameRulesName = 'Campaign'\n");
    QvTest::WriteFile(m_dir / "other/LevelData/Multiplayer/a.lua", "GameRulesName = 'A'\n");
    QvTest::WriteFile(m_dir / "other/LevelData/Multiplayer/b.lua", "GameRulesName = 'B'\n");
    // Starting again reads the new data folder. The count of three shows that nothing from the
    // first catalogue was kept.
    GameRulesLibrary& other = Catalogue();
    ASSERT_EQ(other.rules().size(), 3u);
    MD5Hash chosen;
    other.GetDefaultRules(chosen);
    // The first entry is the one with the lowest digest. Nothing is filtered out here, so it may
    // also be the single-player set.
    EXPECT_TRUE(Same(chosen, other.rules().begin()->first));
}

TEST_F(LegacyGameRulesTest, AMissingSinglePlayerFileIsReportedAndTheRestRead)
{
    Alias("data", m_dir / "data", SM_Read);
    QvTest::WriteFile(m_dir / "data/LevelData/Multiplayer/Deathmatch.lua", "GameRulesName = 'Deathmatch'\n");
    ExpectFatal();
    GameRulesLibrary& rules = Catalogue();
    EXPECT_TRUE(Reported("Error parsing 'data:LevelData\\Campaign\\SinglePlayerOptions.lua'")) << AllReports();
    // The single-player file is read separately from the multiplayer folder, so its failure costs
    // only its own entry.
    EXPECT_EQ(rules.rules().size(), 1u);
    EXPECT_NE(rules.GetGuid("Deathmatch"), nullptr);
}

}  // namespace
