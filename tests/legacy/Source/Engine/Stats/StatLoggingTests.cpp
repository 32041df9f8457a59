// The statistics over this edition's events on a legacy universe: squadrons made, ships lost by
// cause, killer and flags, the bounty, the first combat, the queued squadrons; the saved chunk's
// bytes, its deterministic form, a damaged count refused naming the save, a save loaded in a fresh
// process saved again alike; the statistics file; a resumed game keeps what it restored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>
#include <zlib.h>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/PlayerEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A binary save edited in place made whole again: the header entry (its completion, type and the
// checksum it held, `crc`) gets the checksum over the stream with that entry zero, as the save
// wrote it.
std::string Resealed(std::string bytes, uint32_t crc)
{
    const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&crc), 4));
    EXPECT_TRUE(at != std::string::npos && at >= 8);
    if (at == std::string::npos || at < 8)
        return bytes;
    std::string zeroed = bytes;
    std::memset(&zeroed[at - 8], 0, 12);
    const uint32_t sealed = static_cast<uint32_t>(
        crc32(0uL, reinterpret_cast<const Bytef*>(zeroed.data()), static_cast<uInt>(zeroed.size())));
    std::memcpy(&bytes[at], &sealed, 4);
    return bytes;
}

// The statistics' chunk saved as a save of that type: the stream's bytes, and the file `path`
// (an alias path) when given.
std::string SavedStream(SaveType type, const char* path, uint32_t* crc = nullptr)
{
    SaveGameData data(path != nullptr ? path : "", SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(type);
    EXPECT_TRUE(StatLogging::Save(&data, type));
    data.endSaving();
    if (path != nullptr) {
        EXPECT_TRUE(data.writeToDisk(path)) << path;
    }
    if (crc != nullptr)
        *crc = data.getInfo().crc;
    const SaveStream* stream = data.getStream();
    return std::string(reinterpret_cast<const char*>(stream->buffer()), static_cast<size_t>(stream->length()));
}

// A temporary folder under the alias "save" (while the kit's data alias is registered a plain path
// is no disk path).
struct SaveFolder {
    SaveFolder()
    {
        std::string windows = dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        EXPECT_TRUE(FilePath::AddAlias("save", "stats test", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite)));
    }
    ~SaveFolder() { FilePath::RemoveAlias("save", "stats test"); }
    QvTest::TempDir dir;
};

// This test program's own file.
std::string SelfPath()
{
    char path[4096] = {};
    const ssize_t got = readlink("/proc/self/exe", path, sizeof path - 1);
    return got > 0 ? std::string(path, static_cast<size_t>(got)) : std::string();
}

// A save file's stream (saves are written gzip-compressed).
std::string StreamOf(const std::string& path)
{
    std::string out;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return out;
    char block[4096];
    int got = 0;
    while ((got = gzread(file, block, sizeof block)) > 0)
        out.append(block, static_cast<size_t>(got));
    gzclose(file);
    return out;
}

void WriteStream(const std::string& path, const std::string& bytes)
{
    gzFile file = gzopen(path.c_str(), "wb9");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
    gzclose(file);
}

class LegacyStatLogging : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        m_definitions.ship("Striker", "s.maxhealth = 100\n");
        m_definitions.ship("Hollow", "s.maxhealth = 100\n");
        m_striker = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Striker", false));
        m_hollow = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Hollow", false));
        ASSERT_TRUE(m_striker != nullptr && m_hollow != nullptr);
        m_striker->buildCost = 500;
        m_striker->SquadronSize = 3;
        m_hollow->buildCost = 400;
        m_hollow->SquadronSize = 0;
        // Only the players of used slots are recorded.
        for (uint32_t slot = 0; slot < 3; ++slot)
            GameSettings::Instance()->slot(slot).type = GameSettings::PST_Computer;
        ASSERT_TRUE(StatLogging::Initialize());
        StatLogging::Instance()->RecordStart(universe);
        ASSERT_NE(store(), nullptr);
    }
    void TearDown() override
    {
        StatLogging::Shutdown();
        for (int index = 0; index < 3; ++index) {
            BuildManager& build = player(index)->m_BuildManager;
            for (BuildData* item : build.m_BuildData)
                delete item;
            build.m_BuildData.clear();
        }
        for (Squadron* squadron : m_squadrons)
            delete squadron;
        for (auto it = m_ships.rbegin(); it != m_ships.rend(); ++it)
            delete *it;
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }
    static StatLogging* stats() { return StatLogging::Instance(); }
    static StatLoggingInternal* store() { return stats()->internal(); }
    Player* player(int index) { return m_world.u().getPlayer(index); }
    static uint32_t id(const char* type) { return Qv2Identify::GetEntStaticId(type); }
    // A squadron of `count` ships of the type for the player, not yet announced.
    Squadron* squadron(const char* type, int count, int owner = 0)
    {
        Selection ships;
        for (int i = 0; i < count; ++i) {
            auto* made = new Ship(type, player(owner));
            m_ships.push_back(made);
            ships.push_back(made);
        }
        m_squadrons.push_back(new Squadron(ships, type));
        return m_squadrons.back();
    }
    // The player's build item for a type (kind 0 ship, 1 subsystem).
    BuildData* item(const char* thing, int kind, int owner)
    {
        LuaConfig config("");
        EXPECT_TRUE(config.RunString((std::string("item = { Type = ") + std::to_string(kind) + ", ThingToBuild = \"" +
                                      thing + "\" }").c_str(),
                                     false));
        config.PushTable("item");
        BuildData* made = BuildData::CreateBuildData(config, player(owner));
        config.PopTable();
        return made;
    }
    static void publish(const GameEventSys::Event& event) { GameEventSys::Instance()->PublishEvent(event); }

    SimKit::World m_world{3};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_striker = nullptr;
    ShipStatic* m_hollow = nullptr;
    std::vector<Ship*> m_ships;
    std::vector<Squadron*> m_squadrons;
};

// Three ships made count three into the type, one squadron and one price into the player's totals.
TEST_F(LegacyStatLogging, ASquadronOfThreeCountsItsShipsButItsCostOnce)
{
    ASSERT_EQ(stats()->PlayerCount(), 3u);
    Squadron* wing = squadron("Striker", 3);
    publish(GameEvent_AddSquadronToPlayer(player(0), wing, false));
    EXPECT_EQ(stats()->ShipsCreated(0, id("Striker")), 3);
    EXPECT_EQ(stats()->ShipsCreatedInRUs(0, id("Striker")), 500);
    EXPECT_EQ(stats()->TotalShipsBuilt(0), 1);
    EXPECT_EQ(stats()->TotalShipsBuiltInRUs(0), 500);
    EXPECT_EQ(stats()->SquadronsActive(0, id("Striker")), 1);
    EXPECT_EQ(stats()->SquadronsMax(0, id("Striker")), 1);
    // A hand-over is no production.
    publish(GameEvent_AddSquadronToPlayer(player(0), squadron("Striker", 3), true));
    EXPECT_EQ(stats()->ShipsCreated(0, id("Striker")), 3);
    EXPECT_EQ(stats()->TotalShipsBuilt(0), 1);
    EXPECT_EQ(stats()->SquadronsMax(0, id("Striker")), 2);
}

// One ship of player 0 removed, by cause, killer, whether it was its squadron's last and its flags.
TEST_F(LegacyStatLogging, ALostShipCountsByCauseKillerSquadronAndFlags)
{
    struct Case {
        const char* what;
        int32_t reason;
        int32_t killer;
        int ships;  // of the squadron; 1: the ship removed is its last
        uint32_t flags;
        int32_t losses, squadLosses, lossesInRUs, squadLossesInRUs;
        int32_t kills, squadKills, killsInRUs, squadKillsInRUs;
    } const cases[] = {
        {"enemy fire, last ship", 1, 1, 1, 0x1, 1, 1, 166, 500, 1, 1, 166, 500},
        {"enemy fire, others alive", 1, 1, 3, 0x1, 1, 0, 166, 0, 1, 0, 166, 0},
        {"own fire", 1, 0, 1, 0x1, 1, 1, 166, 500, 0, 0, 0, 0},
        {"another cause", 2, 1, 1, 0x1, 1, 1, 166, 500, 0, 0, 0, 0},
        {"a killer without a record", 1, 7, 1, 0x1, 1, 1, 166, 500, 0, 0, 0, 0},
        {"a cinematic's ship", 1, 1, 1, 0x81, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatLogging::Instance()->m_internal.reset();
        StatLogging::Instance()->RecordStart(universe);
        Squadron* wing = squadron("Striker", c.ships);
        Ship* lost = wing->getShips().front();
        publish(GameEvent_AddSquadronToPlayer(player(0), wing, false));
        if (c.ships == 1)
            lost->makeDead(Ent::RD_None, 0);
        else
            publish(GameEvent_ShipRemoved(player(0), c.reason, lost, c.killer, c.flags));
        if (c.ships == 1) {
            // The death above published its own removal with reason 0: start the counts again and
            // publish the case's.
            StatLoggingInternal::PlayerStat& owner = store()->GetStatPlayer(0);
            owner.totalLosses = owner.squadLosses = owner.lossesInRUs = owner.squadLossesInRUs = 0;
            store()->GetStatShip(0, id("Striker")) = StatLoggingInternal::ShipStat{static_cast<int32_t>(id("Striker"))};
            publish(GameEvent_ShipRemoved(player(0), c.reason, lost, c.killer, c.flags));
        }
        EXPECT_EQ(stats()->TotalLosses(0), c.losses);
        EXPECT_EQ(stats()->TotalSquadLosses(0), c.squadLosses);
        EXPECT_EQ(stats()->TotalLossesInRUs(0), c.lossesInRUs);
        EXPECT_EQ(stats()->TotalSquadLossesInRUs(0), c.squadLossesInRUs);
        EXPECT_EQ(stats()->ShipsLost(0, id("Striker")), c.losses);
        EXPECT_EQ(stats()->ShipsLostInRUs(0, id("Striker")), c.lossesInRUs);
        EXPECT_EQ(stats()->SquadronsActive(0, id("Striker")), (c.ships == 1 ? 0 : 1) - c.squadLosses);
        EXPECT_EQ(stats()->TotalKills(1), c.kills);
        EXPECT_EQ(stats()->TotalSquadKills(1), c.squadKills);
        EXPECT_EQ(stats()->TotalKillsInRUs(1), c.killsInRUs);
        EXPECT_EQ(stats()->TotalSquadKillsInRUs(1), c.squadKillsInRUs);
        EXPECT_EQ(stats()->TotalKills(0), 0);
    }
}

// The owner's bounty pays the killer the ship's price times the bounty, in whole units; a type of
// squadron size 0 costs nothing a ship (and divides by nothing).
TEST_F(LegacyStatLogging, TheBountyPaysTheKillerAndAnEmptySquadronSizeCostsNothing)
{
    player(0)->m_bounty = 0.5f;
    const int32_t before = player(1)->getNumResourceUnits();
    Squadron* wing = squadron("Striker", 2);
    publish(GameEvent_ShipRemoved(player(0), 1, wing->getShips().front(), 1, 0x1));
    EXPECT_EQ(player(1)->getNumResourceUnits() - before, 83);
    EXPECT_EQ(stats()->TotalKillsInRUs(1), 166);

    Squadron* hollow = squadron("Hollow", 2);
    publish(GameEvent_ShipRemoved(player(0), 1, hollow->getShips().front(), 1, 0x1));
    EXPECT_EQ(stats()->ShipsLost(0, id("Hollow")), 1);
    EXPECT_EQ(stats()->ShipsLostInRUs(0, id("Hollow")), 0);
    EXPECT_EQ(player(1)->getNumResourceUnits() - before, 83) << "no bounty on nothing";
}

// The first combat is timed once; a type never queued answers 0 and gets an empty record; the
// queued count follows starts and cancels, below 0 too; a name change reaches the player's record.
TEST_F(LegacyStatLogging, FirstCombatQueuedSquadronsAndNames)
{
    m_world.tick(40);
    const int32_t first = static_cast<int32_t>(universe->getTotalTime());
    ASSERT_GT(first, 0);
    publish(GameEvent_Combat(player(0), 5));
    m_world.tick(40);
    publish(GameEvent_Combat(player(1), 5));
    EXPECT_EQ(stats()->FirstCombatTime(), first);

    const uint32_t types = stats()->NumShipTypes(1);
    EXPECT_EQ(stats()->SquadronsQueued(1, id("Hollow")), 0);
    EXPECT_EQ(stats()->NumShipTypes(1), types + 1);
    EXPECT_EQ(stats()->GetShipType(1, types), id("Hollow"));
    store()->GetStatShip(1, id("Hollow")).queued = -2;
    EXPECT_EQ(stats()->SquadronsQueued(1, id("Hollow")), -2) << "as the events left it";

    player(2)->m_name = L"Renamed";
    publish(NDGameEvent_PlayerNameChanged(player(2)));
    EXPECT_EQ(stats()->PlayerName(2), L"Renamed");
}

// The build queue's events, a player's end, a squadron leaving, a ship joining, a capture, each by
// this edition's event numbers.
TEST_F(LegacyStatLogging, BuildsEndsRemovalsJoinsAndCapturesCountByKind)
{
    m_world.tick(40);
    const int32_t now = static_cast<int32_t>(universe->getTotalTime());
    ASSERT_GT(now, 0);
    BuildData* ships = item("Striker", 0, 0);
    ASSERT_NE(ships, nullptr);
    publish(GameEvent_BuildUnitStart(player(0), ships));
    publish(GameEvent_BuildUnitStart(player(0), ships));
    publish(GameEventBuildJob<GameEventKind::BuildUnitCancel>(player(0), ships));
    // The same item as a subsystem's.
    ships->m_TypeToBuild = BuildData::BuildSubSystem;
    publish(GameEvent_BuildUnitStart(player(0), ships));
    ships->m_TypeToBuild = BuildData::BuildShip;
    EXPECT_EQ(stats()->SquadronsQueued(0, id("Striker")), 1) << "two queued, one cancelled, a subsystem no squadron";
    Squadron* wing = squadron("Striker", 3);
    publish(GameEvent_BuildUnitComplete(player(0), nullptr, wing));
    EXPECT_EQ(stats()->SquadronsQueued(0, id("Striker")), 0);
    EXPECT_EQ(stats()->ShipsFirstBuilt(0, id("Striker")), now);

    publish(GameEvent_AddSquadronToPlayer(player(0), wing, false));
    publish(GameEvent_RemoveSquadronFromPlayer(player(0), wing));
    EXPECT_EQ(stats()->SquadronsActive(0, id("Striker")), 0);
    EXPECT_EQ(stats()->SquadronsMax(0, id("Striker")), 1);

    const uint32_t types = stats()->NumShipTypes(2);
    Squadron* hollow = squadron("Hollow", 1, 2);
    publish(GameEvent_AddShipToSquadron(player(2), hollow->getShips().front()));
    ASSERT_EQ(stats()->NumShipTypes(2), types + 1);
    EXPECT_EQ(stats()->GetShipType(2, types), id("Hollow"));

    // Player 1's ship taken by player 2: the ship's owner is still player 1 when the event comes.
    Squadron* taken = squadron("Striker", 2, 1);
    Squadron* capturer = squadron("Striker", 1, 2);
    publish(GameEvent_ShipCaptured(player(2), capturer->getShips().front(), taken->getShips().front()));
    EXPECT_EQ(stats()->EnemyShipsCaptured(2), 1);
    EXPECT_EQ(stats()->EnemyShipsCapturedInRUs(2), 500);
    EXPECT_EQ(stats()->OwnShipsCaptured(1), 1);
    EXPECT_EQ(stats()->OwnShipsCapturedInRUs(1), 500);
    EXPECT_EQ(stats()->ShipsCaptured(1, id("Striker")), 1);
    EXPECT_EQ(stats()->ShipsCapturedInRUs(1, id("Striker")), 500);

    publish(GameEvent_PlayerKilled(player(1)));
    m_world.tick(40);
    publish(GameEvent_PlayerKilled(player(1)));
    EXPECT_EQ(store()->GetStatPlayer(1).endState, StatLoggingInternal::Eliminated);
    EXPECT_EQ(stats()->TimeKilled(1), now) << "set once";
}

// The saved chunk: its token, the title's 130 bytes, the local player (0 in the deterministic
// form), one player block of its fixed size per player and one 1,068-byte block per ship type,
// the type's name zero after its terminator; read back equal.
// Research news counts an item only when it is completed (status 2) or completed on becoming
// available (5): the count, the item's price and the player's research left open (every item but
// the restricted ones); started, cancelled, short of units or merely available count nothing, nor
// does news without an item.
TEST_F(LegacyStatLogging, ResearchCountsOnlyCompletedItemsWithTheirPrice)
{
    ResearchManager& research = player(1)->m_ResearchManager;
    std::vector<ResearchData*> items;
    for (int32_t i = 0; i < 4; ++i) {
        auto* made = new ResearchData;
        made->m_researchId = 40 + i;
        made->m_nCost = 100 * (i + 1);
        research.AddResearchItem(made);
        items.push_back(made);
    }
    ASSERT_TRUE(research.RestrictResearch(43));
    const struct {
        int32_t status;
        size_t item;
        int32_t count;    // the player's research count after the news
        int32_t value;    // its research value in units after it
    } cases[] = {
        {0, 0, 0, 0},   {1, 0, 0, 0},   {3, 0, 0, 0},  {4, 1, 0, 0},
        {2, 0, 1, 100}, {5, 1, 2, 300}, {2, 2, 3, 600}, {4, 2, 3, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + ", item " + std::to_string(c.item));
        publish(GameEvent_Research(player(1), c.status, items[c.item]));
        EXPECT_EQ(stats()->ResearchCount(1), c.count);
        EXPECT_EQ(stats()->ResearchRUValue(1), c.value);
    }
    EXPECT_EQ(stats()->ResearchTotal(1), 3) << "four items, one of them restricted";
    publish(GameEvent_Research(player(1), 2, nullptr));
    EXPECT_EQ(stats()->ResearchCount(1), 3) << "news without an item";
    EXPECT_EQ(stats()->ResearchCount(0), 0) << "another player's record";
}

// Tribute: what a player gives away (the alliance's change 3 with its amount) counts into its
// tribute donated, nothing for no amount or another change; what it is given (gift units) into
// the receiver's tribute received; both in whole units, kept in fixed point.
TEST_F(LegacyStatLogging, TributeGivenAndReceivedCountsTheirAmounts)
{
    const struct {
        int32_t change;
        int32_t amount;
        int32_t donated;  // player 0's tribute donated after it
    } cases[] = {{3, 40, 40}, {3, 0, 40}, {3, -5, 40}, {1, 30, 40}, {2, 30, 40}, {3, 25, 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE("change " + std::to_string(c.change) + ", amount " + std::to_string(c.amount));
        publish(GameEvent_PlayerAlliance(player(0), c.change, player(2), c.amount));
        EXPECT_EQ(stats()->TributeDonated(0), c.donated);
        EXPECT_EQ(store()->GetStatPlayer(0).tributeDonated, c.donated * 1024);
    }
    EXPECT_EQ(stats()->TributeDonated(2), 0) << "the receiver gave nothing";
    player(2)->increaseResourceUnits(QV2_Fixed<10>(65), PRT_Gift);
    EXPECT_EQ(stats()->TributeReceived(2), 65);
    EXPECT_EQ(stats()->TributeReceived(0), 0);
}

TEST_F(LegacyStatLogging, TheChunkHasItsLayoutAndReadsBack)
{
    publish(GameEvent_AddSquadronToPlayer(player(1), squadron("Striker", 3, 1), false));
    store()->GetStatGame().levelTitle = L"Kit level";
    store()->GetStatGame().localPlayerIndex = 2;
    store()->GetStatGame().totalDuration = 77;
    const auto saved = [](SaveType type) { return SavedStream(type, nullptr); };
    const std::string full = saved(SaveType_Full);
    const size_t title = full.find(std::string("K\0i\0t\0 \0l\0e\0v\0e\0l\0", 18));
    ASSERT_NE(title, std::string::npos);
    const auto word = [&](const std::string& bytes, size_t at) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    EXPECT_EQ(word(full, title + 130), 2) << "the local player";
    EXPECT_EQ(word(full, title + 138), 77) << "the frame time";
    EXPECT_EQ(word(full, title + 142), 3) << "the players";
    // Each player block: 3 + 4 + 6 + 2 + 9 + 2 integers, the badge block, 10 integers, the name,
    // the ship count.
    const size_t playerBlock = 4 * 26 + 292 + 4 * 10 + 64 + 4;
    const size_t shipBlock = 1024 + 4 * 11;
    size_t at = title + 146;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(word(full, at), p) << "the index";
        const int32_t ships = word(full, at + playerBlock - 4);
        at += playerBlock;
        for (int s = 0; s < ships; ++s) {
            const std::string name(full.data() + at);
            EXPECT_EQ(name, StatTypeName(static_cast<uint32_t>(word(full, at + 1024))));
            for (size_t i = name.size(); i < 1024; ++i)
                ASSERT_EQ(full[at + i], '\0') << "byte " << i << " of the name";
            at += shipBlock;
        }
    }
    EXPECT_EQ(word(full, title + 146 + playerBlock + playerBlock - 4), 1) << "player 1's ship type";

    const std::string determ = saved(SaveType_Deterministic);
    const size_t t2 = determ.find(std::string("K\0i\0t\0", 6));
    ASSERT_NE(t2, std::string::npos);
    EXPECT_EQ(word(determ, t2 + 130), 0) << "no peer's own player in the deterministic form";

    // Read back into a fresh facade: the statistics come back, idle until the game resumes them.
    SaveFolder folder;
    SavedStream(SaveType_Full, "save:back.sav");
    StatLogging::Shutdown();
    SaveGameData load("save:back.sav", SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(StatLogging::Restore(&load));
    ASSERT_NE(store(), nullptr);
    EXPECT_EQ(stats()->LevelName(), L"Kit level");
    EXPECT_EQ(stats()->TotalDuration(), 77);
    EXPECT_EQ(stats()->ShipsCreated(1, id("Striker")), 3);
    EXPECT_EQ(stats()->TotalShipsBuiltInRUs(1), 500);
}

// A saved count larger than the bytes left is refused, naming the save; the running statistics stay.
TEST_F(LegacyStatLogging, ACountAboveTheBytesLeftIsRefusedNamingTheSave)
{
    store()->GetStatGame().levelTitle = L"Kit level";
    store()->players()[0].totalKills = 9;
    SaveFolder folder;
    uint32_t crc = 0;
    std::string bytes = SavedStream(SaveType_Full, nullptr, &crc);
    const size_t title = bytes.find(std::string("K\0i\0t\0", 6));
    ASSERT_NE(title, std::string::npos);
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(&bytes[title + 142], &huge, 4);
    WriteStream(folder.dir / "damaged.sav", Resealed(bytes, crc));
    const std::string path = "save:damaged.sav";

    const StatLoggingInternal* running = store();
    QvTest::FatalReportsExpected expected;
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    EXPECT_FALSE(stats()->restore(&load));
    EXPECT_NE(load.refusal().find("damaged.sav"), std::string::npos) << load.refusal();
    EXPECT_NE(load.refusal().find("counts 2147483632"), std::string::npos) << load.refusal();
    EXPECT_EQ(store(), running);
    EXPECT_EQ(stats()->TotalKills(0), 9);
}

// A game loaded later than time 0 goes on with what it restored; a start at time 0 begins anew.
TEST_F(LegacyStatLogging, AResumedGameKeepsItsStatistics)
{
    store()->players()[0].totalKills = 4;
    m_world.tick(20);
    ASSERT_NE(universe->getTotalTime(), 0.0f);
    StatLoggingInternal* kept = store();
    stats()->RecordStart(universe);
    EXPECT_EQ(store(), kept);
    EXPECT_EQ(stats()->TotalKills(0), 4);
    publish(GameEvent_Combat(player(0), 5));
    EXPECT_EQ(stats()->FirstCombatTime(), static_cast<int32_t>(universe->getTotalTime()));
}

// A save with the statistics' chunk, loaded in a fresh process (this program run again for the
// case below) and saved again: the same bytes.
TEST_F(LegacyStatLogging, ASavedChunkLoadedInAFreshProcessSavesTheSameBytes)
{
    publish(GameEvent_AddSquadronToPlayer(player(1), squadron("Striker", 3, 1), false));
    publish(GameEvent_ShipRemoved(player(1), 1, m_ships.back(), 0, 0x1));
    player(2)->m_name = L"\u00c5sa";
    publish(NDGameEvent_PlayerNameChanged(player(2)));
    store()->GetStatGame().levelTitle = L"Kit level";
    store()->GetStatGame().totalDuration = 640;
    store()->players()[0].tributeDonated = 3 * 1024;
    SaveFolder folder;
    SavedStream(SaveType_Full, "save:first.sav");
    const std::string command = "QV_STATS_RESAVE='" + folder.dir.Path() + "' '" + SelfPath() +
                                "' --gtest_filter=LegacyStatLogging.ReloadAndSaveAgain > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string first = StreamOf(folder.dir / "first.sav");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == StreamOf(folder.dir / "again.sav"));
}

// The fresh process of the case above: loads "first.sav" from the folder it is given and saves
// "again.sav" beside it. Nothing to do when run on its own.
TEST_F(LegacyStatLogging, ReloadAndSaveAgain)
{
    const char* folder = std::getenv("QV_STATS_RESAVE");
    if (folder == nullptr)
        GTEST_SKIP() << "run by ASavedChunkLoadedInAFreshProcessSavesTheSameBytes";
    std::string windows = folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("save", "stats resave", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite)));
    {
        SaveGameData load("save:first.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(StatLogging::Restore(&load)) << load.refusal();
    }
    SavedStream(SaveType_Full, "save:again.sav");
    FilePath::RemoveAlias("save", "stats resave");
}

// The statistics file named after the given name and the frame time, in the log folder, with the
// game line and each player's block.
TEST_F(LegacyStatLogging, TheStatisticsFileIsNamedByNameAndFrameTime)
{
    store()->GetStatGame().totalDuration = 77;
    store()->GetStatGame().firstCombatTime = 12;
    QvTest::TempDir dir;
    std::string windows = dir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("log", "stats file", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite)));
    stats()->DumpFramesToDisk("kit");
    FilePath::RemoveAlias("log", "stats file");
    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.Path().c_str())) {
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(folder);
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("gamestats-kit-00077.", 0), 0u) << names[0];
    std::ifstream in(dir / names[0], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("frame,77\r\nfirst combat,12\r\n\r\nplayer #0 (Player0),Race(1)\r\n\r\nstate, 0\r\n", 0), 0u)
        << text.substr(0, 200);
}

}  // namespace
