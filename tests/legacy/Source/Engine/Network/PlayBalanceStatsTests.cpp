// The play-balance statistics file at the end of a legacy game: every live ship of each squadron
// with its health (dead-flagged ships left out), the types lost with their cost per ship over the
// squadron size (0 for a squadron size of 0), the completed research; only with the option; the
// campaign's name made safe for a file name; a log folder that cannot be written.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Network/PlayBalanceStats.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Binary mode keeps the "\r\n" line ends that the expected text spells out. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LegacyPlayBalanceStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(Qv2Identify::Initialize());
        // The maximum health given here is the last column of an "active" row.
        m_definitions.ship("Corvette", "s.maxhealth = 500\n");
        m_definitions.ship("Carrier", "s.maxhealth = 4000\n");
        m_definitions.ship("Hollow", "s.maxhealth = 10\n");
        const struct {
            const char* name;
            int32_t cost;
            uint32_t size;
        } types[] = {{"Corvette", 350, 2}, {"Carrier", 1250, 1}, {"Hollow", 400, 0}};
        // Cost and squadron size are written straight into the type's record. They give the cost
        // per ship in a "dead" row: 350 / 2 = 175 for Corvette, 1250 / 1 = 1250 for Carrier, and 0
        // for Hollow, whose size of 0 cannot be divided by.
        for (const auto& type : types) {
            auto* record = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, type.name, false));
            ASSERT_NE(record, nullptr) << type.name;
            record->buildCost = type.cost;
            record->SquadronSize = type.size;
        }
        // The folder is registered in backslash form, so "/tmp/x" becomes "\tmp\x". files() and
        // ReadAll keep using the plain path to the same folder.
        std::string windows = m_folder.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("log", "balance test", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite)));
        CmdLine::Add("dumpPlayBalanceStats", "");
        Campaign::Instance()->m_campaignName = "skirmish";
        ASSERT_TRUE(StatLogging::Initialize());
        // m_internal takes ownership through reset(); `store` is only a shortcut for filling in
        // the values and must not be deleted here.
        StatLoggingInternal* store = new StatLoggingInternal;
        StatLogging::Instance()->m_internal.reset(store);
        // The file's first row is the time from first combat to the end: 120 - 25 = 95.
        store->GetStatGame().totalDuration = 120;
        store->GetStatGame().firstCombatTime = 25;
    }
    // The alias, the option, the campaign name and the statistics belong to the whole process, so
    // anything left behind would reach the next test. The world is a member and still alive here,
    // which the access to its players below needs.
    void TearDown() override
    {
        FilePath::RemoveAlias("log", "balance test");
        CmdLine::Remove("dumpPlayBalanceStats");
        Campaign::Instance()->m_campaignName.clear();
        StatLogging::Shutdown();
        // Squadrons go before the ships they were built from, and the ships go in reverse order of
        // creation.
        for (Squadron* squadron : m_squadrons)
            delete squadron;
        for (auto it = m_ships.rbegin(); it != m_ships.rend(); ++it)
            delete *it;
        // The bound matches the two players that m_world is made with.
        for (int index = 0; index < 2; ++index) {
            ResearchManager& research = player(index)->m_ResearchManager;
            // Items are deleted through the master list alone. The other lists can hold the same
            // pointers, so deleting through them as well could free an item twice.
            for (ResearchData* item : research.m_MasterList)
                delete item;
            // All six lists are emptied, so no player is left holding a deleted item when the
            // world is destroyed later.
            for (auto* list : {&research.m_MasterList, &research.m_PendingResearch, &research.m_LockedResearch,
                               &research.m_ResearchQueue, &research.m_DoneResearch, &research.m_RestrictedResearch})
                list->clear();
        }
        Qv2Identify::Shutdown();
    }
    Player* player(int index) { return m_world.u().getPlayer(index); }
    // A squadron of the player, its ships at these healths (a negative one: flagged dead).
    void squadron(const char* type, int owner, std::vector<float> healths)
    {
        // A health below 0 is only a mark and is never set on the ship; 0 itself would make a live
        // ship with no health.
        Selection ships;
        for (float health : healths) {
            auto* made = new Ship(type, player(owner));
            m_ships.push_back(made);
            ships.push_back(made);
            // The dead ship stays in the selection and so in the squadron, which is the very case
            // the dump has to leave out.
            if (health < 0.0f)
                made->makeDead(Ent::RD_None, 0);
            else
                made->setCurrentHealth(health);
        }
        // The same pointer goes to the player's list, which the dump reads, and to m_squadrons,
        // through which TearDown deletes it.
        m_squadrons.push_back(new Squadron(ships, type));
        player(owner)->m_ownedSquadrons.push_back(m_squadrons.back());
    }
    void completed(int owner, const char* name)
    {
        LuaConfig config("");
        // Builds a small script such as item = { Name = "Shields", Cost = 1, Time = 1 }. The name
        // is put in unescaped, so it must not hold a quote or a backslash.
        ASSERT_TRUE(config.RunString((std::string("item = { Name = \"") + name + "\", Cost = 1, Time = 1 }").c_str(), false));
        config.PushTable("item");
        ResearchData* item = ResearchData::CreateResearchData(config, player(owner));
        // The table is popped before the null check, so the push is matched even when no item was
        // made.
        config.PopTable();
        ASSERT_NE(item, nullptr);
        // The item goes straight into the completed list without being researched; the "upgrade"
        // rows come out in the order of these calls.
        player(owner)->m_ResearchManager.m_DoneResearch.push_back(item);
    }
    void lost(int32_t index, std::vector<std::pair<const char*, int32_t>> types)
    {
        StatLoggingInternal& store = *StatLogging::Instance()->m_internal;
        // Each call adds a new player record, so it is meant to be called once for each player,
        // with all of that player's losses together.
        store.players().emplace_back();
        store.players().back().playerIndex = index;
        for (const auto& [name, count] : types) {
            store.players().back().ships.emplace_back();
            // The name is turned into the registry's id here, as the losses are stored by id. A
            // name that was never defined, such as "Nameless", is passed through the same way.
            store.players().back().ships.back().typeId = static_cast<int32_t>(Qv2Identify::GetEntStaticId(name));
            store.players().back().ships.back().lost = count;
        }
    }
    void playTheGame()
    {
        squadron("Corvette", 0, {250.5f, -1.0f});
        squadron("Carrier", 0, {4000.0f});
        // Both ships are flagged dead, so player 1 gets no "active" row at all.
        squadron("Corvette", 1, {-1.0f, -1.0f});
        // "Nameless" has no definition, and its 4 losses leave no row in the expected file; Hollow
        // covers the squadron size of 0.
        lost(0, {{"Corvette", 3}, {"Nameless", 4}, {"Hollow", 1}});
        lost(1, {{"Carrier", 1}});
        completed(0, "Shields");
        completed(0, "Engines");
    }
    // Lists the real folder without going through the "log" alias, so it works when the alias is
    // gone. Names starting with a dot are passed over, "." and ".." among them. The order is the
    // directory's own, so callers use names[0] only after checking that there is one file.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_folder.Path().c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    // Built first and destroyed last, after TearDown has deleted the ships and squadrons that
    // refer to its players.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    QvTest::TempDir m_folder;
    // The fixture owns these raw pointers and those in m_squadrons; only TearDown deletes them.
    std::vector<Ship*> m_ships;
    std::vector<Squadron*> m_squadrons;
};

TEST_F(LegacyPlayBalanceStats, TheEndOfAGameWritesEveryLiveShipLossesAndUpgrades)
{
    // Rows are grouped by player: live ships, then losses, then upgrades. Player 0's squadron of
    // two Corvettes gives one row, for the ship at 250.5, because the other is flagged dead.
    playTheGame();
    ASSERT_TRUE(PlayBalanceStats::Dump());
    const auto names = files();
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(names[0].rfind("univstats-(skirmish).", 0), 0u) << names[0];
    // The type registry keeps names in capitals.
    EXPECT_EQ(ReadAll(m_folder / names[0]), "combatDuration,95\r\n"
                                             "active,0,CORVETTE,250.500000,500.000000\r\n"
                                             "active,0,CARRIER,4000.000000,4000.000000\r\n"
                                             "dead,0,CORVETTE,3,175.000000,2\r\n"
                                             "dead,0,HOLLOW,1,0.000000,0\r\n"
                                             "upgrade,0,Shields\r\n"
                                             "upgrade,0,Engines\r\n"
                                             "dead,1,CARRIER,1,1250.000000,1\r\n");
}

// Without the option nothing is written; a campaign name that would leave the log folder keeps
// only its letters, digits, '_' and '-'.
TEST_F(LegacyPlayBalanceStats, OnlyWithTheOptionAndUnderASafeName)
{
    playTheGame();
    CmdLine::Remove("dumpPlayBalanceStats");
    // With the option off the dump still reports success, so true does not by itself mean that a
    // file was written.
    EXPECT_TRUE(PlayBalanceStats::Dump());
    EXPECT_TRUE(files().empty());
    CmdLine::Add("dumpPlayBalanceStats", "");
    // The two dots, the slash and the space each become '_' and the capital is lowered, so "../up
    // One" gives "___up_one".
    Campaign::Instance()->m_campaignName = "../up One";
    EXPECT_TRUE(PlayBalanceStats::Dump());
    const auto names = files();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("univstats-(___up_one).", 0), 0u) << names[0];
}

TEST_F(LegacyPlayBalanceStats, ALogFolderThatCannotBeWrittenFailsTheDump)
{
    playTheGame();
    // With the alias removed the log folder can no longer be reached by name, and the dump must
    // return false. The folder itself still exists, so the empty listing below shows that nothing
    // was written there.
    FilePath::RemoveAlias("log", "balance test");
    EXPECT_FALSE(PlayBalanceStats::Dump());
    EXPECT_TRUE(files().empty());
    std::string windows = m_folder.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    // Puts the alias back under the same name, so that TearDown has one to remove as after the
    // other tests.
    FilePath::AddAlias("log", "balance test", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite));
}

}  // namespace
