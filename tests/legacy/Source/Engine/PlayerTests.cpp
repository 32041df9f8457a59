// The legacy players: start units from "resstart" or the level, the race's research and build
// scripts for every player, squadrons handed to another player with all their ships, the ally
// transfer that stops at the receiver's unit caps, the caps counted in squadrons by lead ship,
// and a player's elimination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerEvents.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyResearchKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_players {
namespace {


// A command that counts the times its squadron starts it over.
class CountingCommand : public Command {
public:
    // The count stays with the caller and is held by reference, so the test can read it after the
    // command has been given to a squadron.
    explicit CountingCommand(uint32_t& resets) : Command(LCOMMAND_Move), m_resets(resets) {}
    void resetCommand() override { ++m_resets; }

private:
    uint32_t& m_resets;
};

// What the event bus carried: each event's kind and player, and the squadron or ship it names.
struct EventLog : GameEventSys::Listener {
    struct Entry {
        int32_t kind;
        Player* player;
        const void* about;
        bool transferred;
        int32_t status;
    };
    // The kind tag is what makes each static_cast valid: an event is read as its derived type only
    // once its kind has matched. Kinds without a branch are still logged, with a null subject and
    // status 0, so that kinds() shows the whole sequence and not just the events understood here.
    void OnEvent(const GameEventSys::Event& event) override
    {
        Entry entry{event.m_kind, event.m_player, nullptr, false, 0};
        if (event.m_kind == GameEventKind::AddSquadronToPlayer) {
            const auto& added = static_cast<const GameEvent_AddSquadronToPlayer&>(event);
            entry.about = added.m_squadron;
            entry.transferred = added.m_transferred;
        } else if (event.m_kind == GameEventKind::RemoveSquadronFromPlayer) {
            entry.about = static_cast<const GameEvent_RemoveSquadronFromPlayer&>(event).m_squadron;
        } else if (event.m_kind == GameEventKind::AddShipToSquadron) {
            entry.about = static_cast<const GameEvent_AddShipToSquadron&>(event).m_ship;
        } else if (event.m_kind == GameEventKind::PlayerAlliance) {
            // The status field has two uses: the kind of change for an alliance event, and the
            // removal status for a removed ship. Read it together with the entry's kind.
            entry.status = static_cast<const GameEvent_PlayerAlliance&>(event).m_change;
        } else if (event.m_kind == GameEventKind::ShipRemoved) {
            entry.about = static_cast<const GameEvent_ShipRemoved&>(event).m_ship;
            entry.status = static_cast<const GameEvent_ShipRemoved&>(event).m_status;
        }
        entries.push_back(entry);
    }
    std::vector<int32_t> kinds() const
    {
        std::vector<int32_t> out;
        for (const Entry& entry : entries)
            out.push_back(entry.kind);
        return out;
    }
    // Kept in order of arrival. The tests empty it after their set-up, so that index 0 is the
    // first event of the step under test.
    std::vector<Entry> entries;
};

// The output handler is a plain function with no argument for user data, so the place to store
// traces has to be a global. It is null except while the elimination test listens.
std::vector<std::string>* gTraces = nullptr;

// Keeps just the first piece of a message. Messages with no pieces or a null first piece are
// dropped, since a std::string cannot be built from null.
void KeepTrace(const char** pieces, uint32_t count, uint32_t)
{
    if (gTraces != nullptr && count > 0 && pieces[0] != nullptr)
        gTraces->push_back(pieces[0]);
}

// A world of four players (0 and 1 allied; races 1, 2, 1, 2), two ship types with their unit-caps
// family and ship type, the event bus listened to, and the unit caps the test sets per race.
class LegacyPlayers : public ::testing::Test {
protected:
    // Families and ship types are separate numberings that share the values 0 and 2 here. A mix-up
    // of the two would go unnoticed with matching pairs, which is why the caps test also asks for
    // fighters together with gunships.
    static constexpr int32_t kFighters = 0, kFrigates = 2;       // unit-caps families
    static constexpr int32_t kInterceptor = 0, kGunship = 2;     // unit-caps ship types

    void SetUp() override
    {
        Race::Clear();
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Fighter");
        m_definitions.ship("Frigate");
        m_fighter = type("Fighter", kFighters, kInterceptor, 4);
        m_frigate = type("Frigate", kFrigates, kGunship, 1);
        ASSERT_NE(m_fighter, nullptr);
        ASSERT_NE(m_frigate, nullptr);
        ASSERT_TRUE(GameEventSys::Initialize());
        GameEventSys::Instance()->RegisterClient(&m_events);
        UnitCaps& caps = m_world.u().getUnitCaps();
        // The outer index is the race, so three entries cover races 0 to 2. setCaps() writes into
        // them without a bounds check and relies on this size.
        caps.m_familyUnitCaps.assign(3, {});
        caps.m_shipTypeUnitCaps.assign(3, {});
    }
    // The order matters: the listener is taken off while Instance() still has a bus to return, and
    // before the fixture that owns m_events is destroyed.
    void TearDown() override
    {
        GameEventSys::Instance()->UnregisterClient(&m_events);
        GameEventSys::Shutdown();
        EntFactory::shutdown();
        Race::Clear();
    }
    // Changes the looked-up definition itself, not a copy. A failed lookup, or a static of another
    // class, comes back as null from the dynamic_cast and is passed on for SetUp() to assert on.
    static ShipStatic* type(const char* name, int32_t family, int32_t shipType, uint32_t size)
    {
        auto* ship = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
        if (ship != nullptr) {
            ship->UnitCapsFamily = family;
            ship->UnitCapsShipType = shipType;
            ship->SquadronSize = size;
        }
        return ship;
    }
    Player* player(int32_t index) { return m_world.u().getPlayer(index); }
    // Caps belong to a race, not to a player: with races 1, 2, 1, 2, a cap set for race 2 holds
    // for players 1 and 3 alike. The race must be below 3, the size given in SetUp().
    void setCaps(int32_t race, int32_t family, uint32_t familyCap, int32_t shipType, uint32_t typeCap)
    {
        m_world.u().getUnitCaps().m_familyUnitCaps[static_cast<size_t>(race)][family] = familyCap;
        m_world.u().getUnitCaps().m_shipTypeUnitCaps[static_cast<size_t>(race)][shipType] = typeCap;
    }
    // Making a squadron already sends events, one for the squadron and one for each ship, so tests
    // that check later events clear the log after their last call of this.
    Squadron* squadron(const char* type, int32_t owner, uint32_t ships = 0)
    {
        return EntFactory::instance()->createSquadron("test", type, owner, ships);
    }

    // Members are built in this order and destroyed in reverse, so the world is there before the
    // definitions and the event log, and outlives both.
    SimKit::World m_world{4};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_fighter = nullptr;
    ShipStatic* m_frigate = nullptr;
    EventLog m_events;
};

// Units are fixed point with 1024 steps to one unit: "500" gives 500 * 1024 = 512000 and "1.5"
// gives 1536. The level's 12.7 gives 13004.8, cut down to 13004. A setting that is zero, negative
// or not a number falls back to the level's 300, which is 307200. The neutral player gets 0 even
// with "500" set.
TEST_F(LegacyPlayers, StartUnitsAreResstartAboveZeroElseTheLevelsValueTimes1024)
{
    GameSettings& settings = *GameSettings::Instance();
    // The catalogue's record of the chosen level, whose player table gives players 1 and 2 their
    // resources.
    static LevelDesc level;
    level.players[1].resources = 300.0f;
    level.players[2].resources = 12.7f;
    // The hook is static and outlasts this test, so the old one is kept and put back at the end.
    LevelDesc* (*const catalogue)(const MD5Hash&) = GameSettings::s_findLevel;
    // A lambda must capture nothing to become a plain function pointer; it can still reach the
    // level because that is static. It ignores the hash it is given, so every lookup finds this
    // level.
    GameSettings::s_findLevel = [](const MD5Hash&) -> LevelDesc* { return &level; };
    MD5Hash digest;
    digest.Update("level", 5);
    digest.Finish();
    settings.setLevel(digest, settings.getMaxPlayers());
    struct Case {
        const char* resstart;  // null: no setting
        int32_t index;
        int32_t raw;
    };
    const Case cases[] = {
        {"500", 1, 512000},   {"500", -1, 0},      {"0", 1, 307200},   {"text", 1, 307200},
        {"-20", 1, 307200},   {nullptr, 1, 307200}, {nullptr, 2, 13004}, {"1.5", 2, 1536},
        {nullptr, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resstart != nullptr ? c.resstart : "none") + " for " + std::to_string(c.index));
        // The settings are shared by all cases, so a null has to clear the entry; otherwise the
        // value of the case before would still count.
        if (c.resstart != nullptr)
            settings.setGameSetting("resstart", c.resstart);
        else
            settings.clearGameSetting("resstart");
        const Player made(c.index, 0);
        EXPECT_EQ(made.getNumResourceUnitsFixedPoint().Raw(), c.raw);
    }
    // The replaced lookup is still in place and would answer with the level, so the 0 expected
    // below shows that the default hash counts as no level chosen.
    settings.setLevel(MD5Hash(), settings.getMaxPlayers());
    settings.setGameSetting("resstart", "0");
    EXPECT_EQ(Player(1, 0).getNumResourceUnitsFixedPoint().Raw(), 0) << "no level, no setting above 0";
    settings.clearGameSetting("resstart");
    GameSettings::s_findLevel = catalogue;
}

// The bonus needs both a computer slot and a level above 2. Level 2 tests the edge, and the human
// and open slots show that a high level alone is not enough.
TEST_F(LegacyPlayers, AComputerSlotAboveLevel2HarvestsWithTheBonus)
{
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(4);
    struct Case {
        const char* what;
        GameSettings::PlayerSlotType type;
        int32_t level;
        bool bonus;
    };
    const Case cases[] = {
        {"computer, level 3", GameSettings::PST_Computer, 3, true},
        {"computer, level 2", GameSettings::PST_Computer, 2, false},
        {"human, level 5", GameSettings::PST_Human, 5, false},
        {"open, level 9", GameSettings::PST_Missing, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.slot(1).type = c.type;
        settings.slot(1).level = c.level;
        Player made(1, 0);
        EXPECT_EQ(made.hasHarvestBonus(), c.bonus);
        // Start units are wiped so that the total below comes from the two increases alone.
        made.setNumResourceUnits(QV2_Fixed<10>());
        // Harvested income is scaled by 1433/1024 (rounded down), a gift never.
        made.increaseResourceUnits(QV2_Fixed<10>::FromRaw(1024), PRT_Harvest);
        made.increaseResourceUnits(QV2_Fixed<10>::FromRaw(1024), PRT_Gift);
        // One unit is raw 1024. With the bonus the harvest becomes 1024 * 1433 / 1024 = 1433 and
        // the gift stays 1024, together 2457; without it both count in full, 2048.
        EXPECT_EQ(made.getNumResourceUnitsFixedPoint().Raw(), c.bonus ? 1433 + 1024 : 2048);
    }
    EXPECT_FALSE(Player(-1, 0).hasHarvestBonus()) << "the neutral player has no slot";
    // The settings outlive this test, so the slot goes back to its default.
    settings.slot(1) = GameSettings::PlayerSlot();
}

TEST_F(LegacyPlayers, EveryPlayerReadsItsRacesResearchAndBuildScriptsTheNeutralOneToo)
{
    QvTest::TempDir data;
    const std::string folder = "scripts/Building and Research/";
    QvTest::WriteFile(data / (folder + "Kesh/research.lua"), "research = { { Name = \"a\" }, { Name = \"b\" } }\n");
    // A thing without a definition: the item is kept, its missing definition reported.
    QvTest::WriteFile(data / (folder + "Kesh/build.lua"), "build = { { Type = 0, ThingToBuild = \"x\" } }\n");
    QvTest::WriteFile(data / (folder + "Broken/research.lua"), "research = { \n");
    std::string windows = data.Path();
    // The expected paths and reports below use backslashes, and the alias is given its folder in
    // the same form.
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("data", "player scripts", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    // A race's number is its position in this list. Race 0 has an empty name and race 9 is past
    // the end; for both, no script is read and nothing is reported.
    Race::SetRaces({"", "Kesh", "Broken", "Missing"});
    struct Case {
        int32_t index;
        uint32_t race;
        uint32_t research, build;
        const char* researchPath;  // "" for none read
        std::vector<std::string> fatal;  // the fatal reports, in order
    };
    const std::string missingThing = "Error: could not find static data for build data (x)";
    const std::string broken = "data:scripts\\Building and Research\\Broken\\";
    const std::string missing = "data:scripts\\Building and Research\\Missing\\";
    const Case cases[] = {
        {-1, 1, 2, 1, "data:scripts\\Building and Research\\Kesh\\research.lua", {missingThing}},
        {0, 1, 2, 1, "data:scripts\\Building and Research\\Kesh\\research.lua", {missingThing}},
        {1, 0, 0, 0, "", {}},
        // Files that do not load are fatal reports naming them; the player gets no items.
        {2, 2, 0, 0, "data:scripts\\Building and Research\\Broken\\research.lua",
         {"Error: loading research file (" + broken + "research.lua)", "Error: loading build file (" + broken + "build.lua)"}},
        {3, 3, 0, 0, "data:scripts\\Building and Research\\Missing\\research.lua",
         {"Error: loading research file (" + missing + "research.lua)", "Error: loading build file (" + missing + "build.lua)"}},
        {0, 9, 0, 0, "", {}},
    };
    QvTest::FatalReportsExpected expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of race " + std::to_string(c.race));
        // Made anew for each case, so the fatal count belongs to this one player.
        SimKit::Diagnostics diagnostics;
        Player made(c.index, c.race);
        // The path is recorded even when loading fails: the cases for Broken and Missing expect
        // the path of the file together with zero items.
        EXPECT_EQ(made.getResearchManager().getLoadedPath(), c.researchPath);
        EXPECT_EQ(made.getResearchManager().getItemCount(), c.research);
        EXPECT_EQ(made.getBuildManager().getItemCount(), c.build);
        if (c.researchPath[0] != '\0') {
            std::string build = c.researchPath;
            // 12 is the length of "research.lua". Searching from the end replaces the file name
            // and leaves the folders as they are.
            build.replace(build.rfind("research.lua"), 12, "build.lua");
            EXPECT_EQ(made.getBuildManager().getLoadedPath(), build);
        }
        // The count is compared as well as the texts, so an additional report fails the case too.
        EXPECT_EQ(diagnostics.fatalCount(), c.fatal.size());
        for (const std::string& report : c.fatal)
            EXPECT_TRUE(diagnostics.contains(report)) << report;
    }
    FilePath::RemoveAlias("data", "player scripts");
}

TEST_F(LegacyPlayers, ASquadronMadeForAPlayerStartsAsleepWithEachShipAnnounced)
{
    Squadron* made = squadron("Fighter", 0, 3);
    ASSERT_NE(made, nullptr);
    Player* owner = player(0);
    EXPECT_TRUE(owner->m_sleepingSquadrons.has(made));
    EXPECT_FALSE(owner->m_ownedSquadrons.has(made));
    EXPECT_EQ(owner->getSleepingShips().count(), 3u);
    EXPECT_EQ(owner->getAwakeShips().count(), 0u);
    EXPECT_EQ(made->getPlayerOwner(), owner);
    // 10 is a squadron joining a player and 12 a ship joining a squadron. The squadron comes
    // first, then its three ships in the order of getShips(), which is why ship i is found at
    // entry i + 1.
    ASSERT_EQ(m_events.kinds(), (std::vector<int32_t>{10, 12, 12, 12}));
    EXPECT_EQ(m_events.entries[0].about, made);
    EXPECT_FALSE(m_events.entries[0].transferred);
    const std::vector<Ship*> ships = made->getShips();
    for (size_t i = 0; i < ships.size(); ++i)
        EXPECT_EQ(m_events.entries[i + 1].about, ships[i]);
    // The owner's research manager counts ships, not squadrons, so three ships give 3.
    EXPECT_EQ(owner->getResearchManager().getShipsUpgraded(), 3u);
}

TEST_F(LegacyPlayers, AHandedOverSquadronTakesAllItsShipsAsTheyWereAndCountsOnce)
{
    // Player 2 gives to player 1, whom it is not allied with: the hand-over itself asks nothing.
    Player* giver = player(2);
    Player* receiver = player(1);
    // Fighters build here: each ship of the type gets a build queue.
    m_fighter->buildData.reset(new BuildQueueStatic());
    Squadron* given = squadron("Fighter", 2, 4);
    ASSERT_NE(given, nullptr);
    const std::vector<Ship*> ships = given->getShips();
    ASSERT_EQ(ships.size(), 4u);
    // Awake, with two of its ships woken; the first ship builds.
    giver->rouseSquadronOnly(given);
    // Rousing the squadron leaves its ships asleep. They are woken one by one below, numbers 0 and
    // 2 only, so that the hand-over has a mix of states to preserve.
    given->setAsleep(false);
    giver->rouseSingleShip(ships[0]);
    giver->rouseSingleShip(ships[2]);
    // The receiver's ship was attacked by the given ships and by one of player 3's.
    Squadron* defender = squadron("Frigate", 1, 1);
    Squadron* enemy = squadron("Frigate", 3, 1);
    Ship* defending = defender->getFirstShip();
    // One attacker is about to become the receiver's own ship and one stays hostile, so the
    // hand-over must remove the first from this list and keep the second.
    defending->addAttacker(ships[1]);
    defending->addAttacker(enemy->getFirstShip());
    ASSERT_EQ(defending->getShipsAttacking().count(), 2u);
    m_events.entries.clear();
    uint32_t resets = 0;
    given->setActiveCommand(new CountingCommand(resets));

    giver->transferOneOfOurSquadronsTo(given, receiver);

    EXPECT_TRUE(receiver->m_ownedSquadrons.has(given));
    EXPECT_FALSE(giver->m_ownedSquadrons.has(given));
    EXPECT_FALSE(giver->m_buildQueueSquadrons.has(given));
    EXPECT_TRUE(receiver->m_buildQueueSquadrons.has(given)) << "its first ship has a build queue";
    for (size_t i = 0; i < ships.size(); ++i) {
        const bool awake = i == 0 || i == 2;
        EXPECT_EQ(receiver->getAwakeShips().has(ships[i]), awake) << i;
        EXPECT_EQ(receiver->getSleepingShips().has(ships[i]), !awake) << i;
        EXPECT_FALSE(giver->getAwakeShips().has(ships[i]) || giver->getSleepingShips().has(ships[i])) << i;
        EXPECT_EQ(ships[i]->getPlayerOwner(), receiver) << i;
    }
    EXPECT_EQ(given->getPlayerOwner(), receiver);
    EXPECT_EQ(resets, 1u) << "its command starts over";
    EXPECT_EQ(receiver->getCurrentUnitsUsedByFamily(kFighters), 1) << "four ships, one squadron";
    EXPECT_EQ(giver->getCurrentUnitsUsedByFamily(kFighters), 0);
    ASSERT_EQ(defending->getShipsAttacking().count(), 1u) << "the receiver's own ships are no attackers";
    EXPECT_EQ(defending->getShipsAttacking()[0], enemy->getFirstShip());
    // 11 is the squadron leaving the giver and 10 its arrival at the receiver, in that order. No
    // 12 follows: the ships stay in their squadron and are not announced again.
    ASSERT_EQ(m_events.kinds(), (std::vector<int32_t>{11, 10}));
    EXPECT_EQ(m_events.entries[0].player, giver);
    EXPECT_EQ(m_events.entries[0].about, given);
    EXPECT_EQ(m_events.entries[1].player, receiver);
    EXPECT_TRUE(m_events.entries[1].transferred);

    // Handed to its owner once more: it goes through again, each list holding it once.
    m_events.entries.clear();
    receiver->transferOneOfOurSquadronsTo(given, receiver);
    EXPECT_EQ(m_events.kinds(), (std::vector<int32_t>{11, 10}));
    EXPECT_EQ(resets, 2u);
    EXPECT_EQ(receiver->m_ownedSquadrons.count(), 1u);
    // The four fighters and the receiver's own frigate make 5; a ship listed twice would raise the
    // sum.
    EXPECT_EQ(receiver->getAwakeShips().count() + receiver->getSleepingShips().count(), 5u);
}

TEST_F(LegacyPlayers, AnAllyTakesSquadronsWhileItsCapsLastAndANonAllyNone)
{
    // Player 1 (race 2) has room for one more fighter squadron and many interceptors.
    setCaps(2, kFighters, 2, kInterceptor, 10);
    setCaps(2, kFrigates, 5, kGunship, 5);
    squadron("Fighter", 1, 1);
    SquadronList offered;
    std::vector<Squadron*> made;
    // The order is part of the test. The first fighter squadron takes the last free slot and the
    // second is refused, yet the frigate after it still goes over, so a refusal skips one squadron
    // and does not end the transfer.
    for (const char* type : {"Fighter", "Fighter", "Frigate", "Fighter"}) {
        made.push_back(squadron(type, 0, 2));
        offered.push_back(made.back());
    }
    // One the giver does not own is passed over.
    offered.push_back(squadron("Frigate", 3, 1));
    m_events.entries.clear();
    QvTest::StandInRecorder recorder;

    EXPECT_FALSE(Alliance::instance()->transferSquadrons(2, 1, &offered)) << "not allied";
    EXPECT_FALSE(Alliance::instance()->transferSquadrons(0, 0, &offered)) << "to oneself";
    EXPECT_TRUE(m_events.entries.empty());
    EXPECT_EQ(recorder.count("ResearchManager::CheckResearchTree"), 0u);
    // Checking a research tree marks what the interface shows as changed.
    for (int index : {0, 1})
        player(index)->m_ResearchManager.UIResearchListChangedSinceLastCheck();

    EXPECT_TRUE(Alliance::instance()->transferSquadrons(0, 1, &offered));
    EXPECT_EQ(made[0]->getPlayerOwner(), player(1)) << "the one free fighter slot";
    EXPECT_EQ(made[1]->getPlayerOwner(), player(0)) << "no fighter slot left";
    EXPECT_EQ(made[2]->getPlayerOwner(), player(1)) << "frigates have room";
    EXPECT_EQ(made[3]->getPlayerOwner(), player(0));
    EXPECT_EQ(offered.getSquadronAtIndex(4)->getPlayerOwner(), player(3));
    EXPECT_EQ(player(1)->getCurrentUnitsUsedByFamily(kFighters), 2);
    EXPECT_EQ(player(1)->getUnitCapsLeftForShip(kFighters, kInterceptor), 0u);
    for (int index : {0, 1})
        EXPECT_TRUE(player(index)->m_ResearchManager.UIResearchListChangedSinceLastCheck()) << "both trees";
    const std::vector<int32_t> kinds = m_events.kinds();
    // Each of the two accepted squadrons brings a leave and a join. The alliance events follow
    // once for the whole transfer, the giver's first and then the receiver's.
    ASSERT_EQ(kinds, (std::vector<int32_t>{11, 10, 11, 10, GameEventKind::PlayerAlliance, GameEventKind::PlayerAlliance}));
    EXPECT_EQ(m_events.entries[4].status, 4);
    EXPECT_EQ(m_events.entries[4].player, player(0));
    EXPECT_EQ(m_events.entries[5].player, player(1));

    // Nothing fits any more: no squadron moves, no tree is checked, no event.
    m_events.entries.clear();
    recorder.clear();
    // The result is true although nothing moves: false stands for a transfer that is not allowed,
    // not for one without room.
    EXPECT_TRUE(Alliance::instance()->transferSquadrons(0, 1, &offered));
    EXPECT_TRUE(m_events.entries.empty());
    EXPECT_EQ(recorder.count("ResearchManager::CheckResearchTree"), 0u);
}

TEST_F(LegacyPlayers, UnitCapsLeftAreTheSmallerOfFamilyAndShipTypeRoomNeverBelowZero)
{
    // Player 0 (race 1): two fighter squadrons (family fighters, interceptors) and one frigate
    // (family frigates, gunships).
    squadron("Fighter", 0, 4);
    squadron("Fighter", 0, 1);
    squadron("Frigate", 0, 1);
    // A squadron whose ships are all gone has no lead ship and counts for nothing.
    auto* empty = new Squadron(Selection(), "gone");
    // This squadron is made directly and not by the factory, so the test sets its id and deletes
    // it itself.
    empty->setID(900);
    player(0)->addSquadron(empty);
    int32_t byFamily = -1, byType = -1;
    player(0)->getCurrentUnitsUsedByShip(kFighters, kGunship, byFamily, byType);
    EXPECT_EQ(byFamily, 2);
    EXPECT_EQ(byType, 1) << "the two counts are independent";
    struct Case {
        const char* what;
        int32_t family, shipType;
        uint32_t familyCap, typeCap;
        uint32_t left;
    };
    // Each room is cap minus squadrons in use, and the smaller one counts. With two fighter
    // squadrons, caps 3 and 10 leave 1 and 8, so 1; caps 10 and 4 leave 8 and 2, so 2. A cap of 1
    // with two in use gives 0, not an unsigned wrap-around. With nothing in use, caps 6 and 7
    // leave 6.
    const Case cases[] = {
        {"family room smaller", kFighters, kInterceptor, 3, 10, 1},
        {"type room smaller", kFighters, kInterceptor, 10, 4, 2},
        {"both exactly full", kFighters, kInterceptor, 2, 2, 0},
        {"over the family cap", kFighters, kInterceptor, 1, 10, 0},
        {"over the type cap", kFrigates, kGunship, 9, 0, 0},
        {"no caps given", 4, 5, 0, 0, 0},
        {"an unused family", 3, 4, 6, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitCaps& caps = m_world.u().getUnitCaps();
        caps.m_familyUnitCaps.assign(3, {});
        caps.m_shipTypeUnitCaps.assign(3, {});
        // When both caps are 0 nothing is written, which tests a race that has no entry at all for
        // the family and ship type.
        if (c.familyCap != 0 || c.typeCap != 0)
            setCaps(1, c.family, c.familyCap, c.shipType, c.typeCap);
        EXPECT_EQ(player(0)->getUnitCapsLeftForShip(c.family, c.shipType), c.left);
    }
    EXPECT_TRUE(FamilyCmp(kFighters)(player(0)->m_sleepingSquadrons.getSquadronAtIndex(0)));
    EXPECT_FALSE(FamilyCmp(kFrigates)(player(0)->m_sleepingSquadrons.getSquadronAtIndex(0)));
    // Asking for -1 makes sure that a squadron without a lead ship is not taken for one whose
    // family happens to be -1.
    EXPECT_FALSE(FamilyCmp(-1)(empty)) << "no lead ship";
    // It has to leave the player before it is deleted, or the player's lists would keep a pointer
    // to freed memory.
    player(0)->removeSquadron(empty);
    delete empty;
}

TEST_F(LegacyPlayers, AKilledPlayersShipsDieWithReason4AndItsResearchIsCancelled)
{
    Player* doomed = player(1);
    doomed->setName(L"Beta");
    Squadron* awake = squadron("Fighter", 1, 2);
    squadron("Frigate", 1, 1);
    doomed->rouseSquadronOnly(awake);
    for (Ship* ship : awake->getShips())
        doomed->rouseSingleShip(ship);
    // Copied before the kill, awake ships first and then sleeping ones. The check of removed ships
    // compares this exact order, so it also fixes the order in which KillPlayer() goes through the
    // two lists.
    std::vector<Ent*> ships(doomed->getAwakeShips().begin(), doomed->getAwakeShips().end());
    ships.insert(ships.end(), doomed->getSleepingShips().begin(), doomed->getSleepingShips().end());
    ASSERT_EQ(ships.size(), 3u);
    ResearchData* doomedResearch = LegacyResearchKit::Researching(doomed, 9101);
    ResearchData* livingResearch = LegacyResearchKit::Researching(player(0), 9102);
    // A step of no time brings the research into the queue without spending anything, so the money
    // checked at the end starts from 0.
    doomed->m_ResearchManager.update(0.0f);
    ASSERT_EQ(doomed->m_ResearchManager.getResearchQueue().size(), 1u);
    m_events.entries.clear();
    QvTest::StandInRecorder recorder;
    std::vector<std::string> traces;
    // Set before the handler is added and cleared after it is removed, so that no call can reach
    // the local vector outside its use here.
    gTraces = &traces;
    dbOutputHandlerAdd(&KeepTrace);
    doomed->KillPlayer();
    dbOutputHandlerRmv(&KeepTrace);
    gTraces = nullptr;

    EXPECT_FALSE(doomed->isAlive());
    bool traced = false;
    // Searches for the part up to the time, because the time that follows is not fixed by the
    // test.
    for (const std::string& trace : traces)
        traced = traced || trace.find("Killing player 1 (Beta) at time ") != std::string::npos;
    EXPECT_TRUE(traced);
    for (Ent* ship : ships)
        EXPECT_TRUE(ship->isDead());
    EXPECT_TRUE(doomed->m_ResearchManager.getResearchQueue().empty()) << "its research is cancelled";
    EXPECT_EQ(doomedResearch->m_State, ResearchData::Idle);
    std::vector<const void*> removed;
    for (const EventLog::Entry& entry : m_events.entries) {
        if (entry.kind == GameEventKind::ShipRemoved) {
            removed.push_back(entry.about);
            EXPECT_EQ(entry.status, 4);
        }
    }
    EXPECT_EQ(removed, std::vector<const void*>(ships.begin(), ships.end()));
    ASSERT_FALSE(m_events.entries.empty());
    // 8 is the player's own elimination event. It comes last, after every ship has been reported
    // as removed.
    EXPECT_EQ(m_events.entries.back().kind, 8);
    EXPECT_EQ(m_events.entries.back().player, doomed);

    // A dead player's step does no research.
    doomed->update(0.1f);
    // The living player takes the same step as a control: his research does spend money, so the 0
    // of the dead player is not just a step too short to cost anything.
    player(0)->update(0.1f);
    EXPECT_EQ(doomedResearch->m_nMoneySpent.Raw(), 0);
    EXPECT_GT(livingResearch->m_nMoneySpent.Raw(), 0);
}

}  // namespace
}  // namespace legacy_players
