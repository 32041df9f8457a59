// The play-balance statistics file at the end of a game: a game of two players with live, dead and
// lost ships, completed research and the game's statistics, written and compared byte for byte
// with a golden file; the option, the campaign's name and a log folder that cannot be written.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "tests/Support/Sim/SimKitSpawn.h"
#include "tests/Support/Sim/SimKitWorld.h"

#ifndef QV_BALANCE_GOLDEN
#error "QV_BALANCE_GOLDEN names the golden statistics file"
#endif

namespace {

// Each test runs one end of game: SetUp maps the log alias to a fresh temporary folder, turns the
// dump option on and puts a new statistics store in place, then PlayTheGame fills in ships, losses
// and research. The test changes one condition, calls PlayBalanceStats::Dump and looks at the
// folder through Files and ReadAll. Alias, option, campaign name and store belong to the whole
// process, so TearDown takes them back. A true result from Dump does not mean that a file exists:
// without the option it is true as well.
std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk, which a byte-for-byte comparison needs. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file layer takes folders in the Windows form.
bool AliasLogFolder(const std::string& folder)
{
    // Works on a copy, as the POSIX calls of the fixture need the folder with forward slashes:
    // /tmp/a becomes \tmp\a for the alias only.
    std::string windows = folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    return FilePath::AddAlias("log", "hd", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
}

ShipStatic* ShipType(const char* name, float maxHealth, int32_t cost, int32_t batch)
{
    // The cast is unchecked and holds only because the record is asked for as EntType::Ship.
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, maxHealth));
    type->buildCost = cost;
    type->buildBatch = batch;
    return type;
}

void CompleteResearch(Player* player, const char* name)
{
    // Adding the item does not complete it: the manager has to be updated afterwards. No cost and
    // a time of 1 let the few updates in PlayTheGame suffice.
    auto* item = new ResearchData;
    item->m_Name = name;
    item->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(name));
    item->m_nCost = 0;
    item->m_nTime = 1;
    item->m_pPlayer = player;
    item->SetDependencies("", "", "");
    player->m_ResearchManager.AddResearchItem(item);
}

class PlayBalanceStatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's name over the X characters, so this must be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/qvbalance-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_folder = pattern;
        ASSERT_TRUE(AliasLogFolder(m_folder));
        CmdLine::Add("dumpPlayBalanceStats", "");
        Campaign::Instance()->m_campaignName.clear();
        StatLogging* stats = StatLogging::Instance();
        stats->m_internal = std::make_unique<StatLoggingInternal>();
        stats->m_internal->GetStatGame().totalDuration = 120;
        stats->m_internal->GetStatGame().firstCombatTime = 25;
    }
    void TearDown() override
    {
        FilePath::RemoveAlias("log", "hd");
        CmdLine::Remove("dumpPlayBalanceStats");
        Campaign::Instance()->m_campaignName.clear();
        StatLogging::Instance()->m_internal.reset();
        // rmdir removes only an empty folder, so the files go first.
        for (const std::string& name : Files())
            std::remove((m_folder + "/" + name).c_str());
        rmdir(m_folder.c_str());
    }
    // Skipping names that start with a dot leaves out the entries "." and "..". readdir promises
    // no order, so the tests demand exactly one file before they use the first.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_folder.c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }
    // The two players' game: the lines of the golden file.
    void PlayTheGame()
    {
        // The types come before the ships, which are spawned by type name.
        ShipType("BAL_CORVETTE", 500.0f, 350, 2);
        ShipType("BAL_CARRIER", 4000.0f, 1250, 1);
        // A batch of 0 counts as 1 with the whole cost.
        ShipType("BAL_SCOUT", 75.0f, 60, 0);
        Ship* corvette = SimKit::spawnSquadronShip("BAL_CORVETTE", 0, vector3(0, 0, 0));
        ASSERT_NE(nullptr, corvette);
        // 250.5 here and 0.125 below are exact in a float, so their decimal text does not depend
        // on rounding.
        corvette->setCurrentHealth(250.5f);
        ASSERT_NE(nullptr, SimKit::spawnSquadronShip("BAL_CARRIER", 0, vector3(1000, 0, 0)));
        Ship* dead = SimKit::spawnSquadronShip("BAL_SCOUT", 0, vector3(2000, 0, 0));
        ASSERT_NE(nullptr, dead);
        dead->setDead(true);
        Ship* scout = SimKit::spawnSquadronShip("BAL_SCOUT", 1, vector3(-1000, 0, 0));
        ASSERT_NE(nullptr, scout);
        scout->setCurrentHealth(0.125f);
        // Losses: a type known by name only (no static data) is left out, wherever it stands.
        StatLoggingInternal& store = *StatLogging::Instance()->m_internal;
        const auto lost = [&store](int32_t player, std::vector<std::pair<const char*, int32_t>> types) {
            store.players().emplace_back();
            store.players().back().playerIndex = player;
            for (const auto& [name, count] : types) {
                store.players().back().ships.emplace_back();
                store.players().back().ships.back().typeId = static_cast<int32_t>(Qv2Identify::GetEntStaticId(name));
                store.players().back().ships.back().lost = count;
            }
        };
        // The unknown types stand in the middle of the first list and at the end of the second; by
        // name BAL_AAA would even sort first. Leaving one out must not end the list early.
        lost(0, {{"BAL_CORVETTE", 3}, {"BAL_CARRIER_MK2", 4}, {"BAL_SCOUT", 1}});
        lost(1, {{"BAL_CARRIER", 1}, {"BAL_AAA", 2}});
        CompleteResearch(universe->getPlayer(0), "BalShields");
        CompleteResearch(universe->getPlayer(0), "BalEngines");
        for (int i = 0; i < 3; ++i)
            universe->getPlayer(0)->m_ResearchManager.update(0.05f);
    }

    SimKit::World world;
    std::string m_folder;
};

TEST_F(PlayBalanceStatsTest, TheEndOfAGameWritesTheGoldenFile)
{
    PlayTheGame();
    // Checked before the dump, so unfinished research shows up here and not as a puzzling
    // difference from the golden file.
    ASSERT_EQ(2u, universe->getPlayer(0)->m_ResearchManager.getCompletedResearch().size());
    EXPECT_TRUE(PlayBalanceStats::Dump());
    const auto files = Files();
    ASSERT_EQ(1u, files.size());
    // The log service's name: base, a date and time stamp, the extension (the file layer keeps
    // names on disk in lower case).
    EXPECT_EQ(0u, files[0].rfind("univstats-(unk).", 0)) << files[0];
    // The last ".csv" must start four characters from the end, so the name ends with it. The check
    // above searches from position 0 backwards and can match only at the front.
    EXPECT_EQ(files[0].size() - 4, files[0].rfind(".csv")) << files[0];
    EXPECT_EQ(ReadAll(QV_BALANCE_GOLDEN), ReadAll(m_folder + "/" + files[0]));
}

TEST_F(PlayBalanceStatsTest, TheFileIsNamedAfterTheCampaignAndMadeOnlyWithTheOption)
{
    PlayTheGame();
    CmdLine::Remove("dumpPlayBalanceStats");
    // Having nothing to write counts as success.
    EXPECT_TRUE(PlayBalanceStats::Dump());
    EXPECT_TRUE(Files().empty());
    CmdLine::Add("dumpPlayBalanceStats", "");
    Campaign::Instance()->m_campaignName = "Ascension";
    EXPECT_TRUE(PlayBalanceStats::Dump());
    const auto files = Files();
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ(0u, files[0].rfind("univstats-(ascension).", 0)) << files[0];
    // The same golden file serves here: the campaign's name changes the file's name and not its
    // contents.
    EXPECT_EQ(ReadAll(QV_BALANCE_GOLDEN), ReadAll(m_folder + "/" + files[0]));
}

TEST_F(PlayBalanceStatsTest, ALogFolderThatCannotBeWrittenFailsTheDumpAndWritesNothing)
{
    PlayTheGame();
    // Only the alias goes. The folder itself stays, so Files still looks at a real place.
    FilePath::RemoveAlias("log", "hd");
    EXPECT_FALSE(PlayBalanceStats::Dump());
    EXPECT_TRUE(Files().empty());
    // Back for the tear-down.
    AliasLogFolder(m_folder);
}

}  // namespace
