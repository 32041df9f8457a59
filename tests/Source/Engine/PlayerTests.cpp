// Players: resource units worked by hand in 1/1024 units (the computer player's harvest scaling,
// rounding towards minus infinity, what observers see), the start units ("resstart" against the
// level's), the masks and ship groups of a new player, squadrons joining, leaving and changing
// owner with their events, supply counted once per batch, elimination, and the player's state
// through a save and a load.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestSupport.h"

namespace {

QV2_Fixed<10> Raw(int32_t raw) { return QV2_Fixed<10>::FromRaw(raw); }

// What observers were told: +amount for income (with its type), -amount for spending.
class Watcher : public Player::Observer {
public:
    void OnIncResource(const Player*, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        told.push_back({amount.Raw(), static_cast<int32_t>(type)});
    }
    void OnDecResource(const Player*, const QV2_Fixed<10>& amount) override { told.push_back({-amount.Raw(), -1}); }
    struct Told {
        int32_t raw;
        int32_t type;
        bool operator==(const Told& o) const { return raw == o.raw && type == o.type; }
    };
    std::vector<Told> told;
};

// The player events: kind, player index, squadron id and the transferred flag (kind 10).
class PlayerEars : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        const int32_t player = event.m_player != nullptr ? event.m_player->m_playerIndex : -99;
        if (const auto* added = dynamic_cast<const GameEvent_AddSquadronToPlayer*>(&event))
            heard.push_back({event.m_kind, player, added->m_squadron->m_id, added->m_transferred});
        else if (const auto* removed = dynamic_cast<const GameEvent_RemoveSquadronFromPlayer*>(&event))
            heard.push_back({event.m_kind, player, removed->m_squadron->m_id, false});
        else if (event.m_kind == GameEventKind::PlayerKilled)
            heard.push_back({event.m_kind, player, 0, false});
    }
    struct Heard {
        int32_t kind;
        int32_t player;
        uint32_t squadron;
        bool transferred;
        bool operator==(const Heard& o) const
        {
            return kind == o.kind && player == o.player && squadron == o.squadron && transferred == o.transferred;
        }
    };
    std::vector<Heard> heard;
};

std::ostream& operator<<(std::ostream& out, const PlayerEars::Heard& h)
{
    return out << "{" << h.kind << ", " << h.player << ", " << h.squadron << ", " << h.transferred << "}";
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FamilyList& caps = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps);
        for (const char* name : {"Fighter", "Frigate"}) {
            if (!caps.DoesExist(name, false))
                caps.AddFamily(name);
        }
        m_frigate = caps.GetFamilyIndex("Frigate", false, true);
        m_type = SquadronKit::AbleType("Kit_Supplied");
        m_type->supplyCount = 1;
        m_type->supplyFamilies[0] = m_frigate;
        m_type->supplyValues[0] = 3.0f;
    }

    SimKit::World m_world{3};
    ShipStatic* m_type = nullptr;
    int32_t m_frigate = -1;
};

}  // namespace

// Harvested income of a computer player of difficulty 3 or more is scaled by 1433/1024, rounded
// towards minus infinity; gifts and refunds never are; humans never are.
TEST_F(PlayerTest, ResourceUnitsAndTheHarvestScaling)
{
    struct Case {
        const char* name;
        int32_t slotType;
        int32_t difficulty;
        int32_t type;
        int32_t amount;
        int32_t gained;  // worked by hand: 1000 x 1433 = 1433000, / 1024 = 1399.41
    } const cases[] = {
        {"human harvest", GameSettings::PST_Human, 5, PRT_Harvest, 1000, 1000},
        {"computer harvest", GameSettings::PST_Computer, 3, PRT_Harvest, 1000, 1399},
        {"computer refund", GameSettings::PST_Computer, 3, PRT_Refund, 1000, 1000},
        {"computer gift", GameSettings::PST_Computer, 3, PRT_Gift, 1000, 1000},
        {"computer dust", GameSettings::PST_Computer, 4, PRT_DustCloud, 1024, 1433},
        {"computer nebula", GameSettings::PST_Computer, 3, PRT_Nebula, 1000, 1399},
        {"easier computer", GameSettings::PST_Computer, 2, PRT_Harvest, 1000, 1000},
        {"negative harvest", GameSettings::PST_Computer, 3, PRT_Harvest, -1000, -1400},
    };
    GameSettings* settings = GameSettings::Instance();
    for (const Case& c : cases) {
        settings->setPlayerType(2, c.slotType);
        settings->setDifficulty(2, c.difficulty);
        Player* player = universe->getPlayer(2);
        player->postRestore(nullptr);
        Watcher watcher;
        player->AddObserver(&watcher);
        player->AddObserver(&watcher);
        player->setNumResourceUnits(Raw(5000));
        player->increaseResourceUnits(Raw(c.amount), c.type);
        EXPECT_EQ(player->getNumResourceUnitsFixedPoint().Raw(), 5000 + c.gained) << c.name;
        EXPECT_EQ(watcher.told, (std::vector<Watcher::Told>{{c.gained, c.type}})) << c.name << ": told once, scaled";
        player->decreaseResourceUnits(Raw(7000));
        EXPECT_EQ(player->getNumResourceUnitsFixedPoint().Raw(), c.gained - 2000) << c.name << ": never clamped";
        EXPECT_EQ(watcher.told.back(), (Watcher::Told{-7000, -1})) << c.name;
        player->RemoveObserver(&watcher);
        player->setNumResourceUnits(Raw(1));
        player->increaseResourceUnits(Raw(1), PRT_Gift);
        EXPECT_EQ(watcher.told.size(), 2u) << c.name << ": a removed observer hears nothing";
    }
    // A human slot keeps the flag a computer slot gave it: the flag follows computer slots only.
    settings->setPlayerType(2, GameSettings::PST_Computer);
    settings->setDifficulty(2, 2);
    universe->getPlayer(2)->postRestore(nullptr);
    EXPECT_FALSE(universe->getPlayer(2)->hasHarvestBonus());
    settings->setDifficulty(2, 3);
    universe->getPlayer(2)->postRestore(nullptr);
    settings->setPlayerType(2, GameSettings::PST_Human);
    universe->getPlayer(2)->postRestore(nullptr);
    EXPECT_TRUE(universe->getPlayer(2)->hasHarvestBonus());
}

TEST_F(PlayerTest, WholeUnitsRoundTowardsMinusInfinity)
{
    struct Case {
        int32_t raw;
        int32_t whole;
    } const cases[] = {{-1, -1}, {0, 0}, {1023, 0}, {1024, 1}, {-1024, -1}, {-1025, -2}, {1264332, 1234}};
    Player* player = universe->getPlayer(0);
    for (const Case& c : cases) {
        player->setNumResourceUnits(Raw(c.raw));
        EXPECT_EQ(player->getNumResourceUnits(), c.whole) << c.raw;
    }
}

// "resstart" above 0 gives every player that many units; 0, a negative number, text or nothing
// falls back to the level's value for the slot; the result is x 1024 truncated.
TEST_F(PlayerTest, StartUnitsFromTheSettingOrTheLevel)
{
    struct Case {
        const char* setting;  // null: not set
        float level;
        int32_t raw;
    } const cases[] = {
        {"500", 100.0f, 500 * 1024},
        {"0", 100.0f, 100 * 1024},
        {"-3", 100.0f, 100 * 1024},
        {"plenty", 100.0f, 100 * 1024},
        {nullptr, 2.5f, 2560},
        {"1.9999", 0.0f, 2047},
        {"nan", 7.0f, 7 * 1024},
        // Beyond the account's range: the largest balance, not a wrapped one.
        {"1e30", 0.0f, 2147483647},
    };
    // The rules offer each value the cases choose; the default, "0", stands for a setting not made.
    const QvTest::RulesFixture rules("GameSetupOptions = { resstart = { choices = { \"b\", \"0\", \"a\", \"500\", \"c\", "
                                     "\"-3\", \"d\", \"plenty\", \"e\", \"1.9999\", \"f\", \"nan\", \"g\", \"1e30\" } } }\n");
    for (const Case& c : cases) {
        GameSettings::Create(GameSettings::RF_SKIRMISH);
        GameSettings* settings = GameSettings::Instance();
        GamePlayerInfo human;
        human.slotType = GameSettings::PST_Human;
        human.race = 1;
        settings->addPlayer(human);
        settings->addPlayer(human);
        LevelDesc level;
        level.players[1].resources = c.level;
        settings->setLevel(level);
        if (c.setting != nullptr)
            settings->setSetting("resstart", c.setting);
        Player player(1, 1);
        EXPECT_EQ(player.getNumResourceUnitsFixedPoint().Raw(), c.raw) << (c.setting ? c.setting : "(none)");
        Player world(-1, 1);
        EXPECT_EQ(world.getNumResourceUnitsFixedPoint().Raw(), 0) << "the world player gets none";
    }
}

// A new player counts itself as ally and shares vision with itself; the world player has neither
// and no ship group. Players' groups wrap their awake squadrons.
TEST_F(PlayerTest, NewPlayersMasksAndShipGroups)
{
    for (int32_t i = 0; i < 3; ++i) {
        const Player* player = universe->getPlayer(i);
        EXPECT_EQ(player->m_sharedVision & (1u << i), 1u << i) << i;
        EXPECT_EQ(player->m_allies & (1u << i), 1u << i) << i;
        EXPECT_EQ(player->m_outOfSyncFrame, -1);
        EXPECT_TRUE(player->m_hyperspacing);
        EXPECT_EQ(player->m_bounty, 0.0f);
        const ENTGroup* group = universe->getENTGroupManager().getENTGroup(("Player_Ships" + std::to_string(i)).c_str());
        ASSERT_NE(group, nullptr) << i;
        EXPECT_EQ(&group->getSquadrons(), &player->m_ownedSquadrons);
    }
    // Players 0 and 1 share a team.
    EXPECT_EQ(universe->getPlayer(0)->m_allies, 3u);
    EXPECT_EQ(universe->getPlayer(2)->m_allies, 4u);
    const Player* world = universe->getPlayer(-1);
    EXPECT_EQ(world->m_allies, 0u);
    EXPECT_EQ(world->m_sharedVision, 0u);
    EXPECT_EQ(universe->getENTGroupManager().getENTGroup("Player_Ships-1"), nullptr);
    EXPECT_EQ(universe->getENTGroupManager().groupCount(), 3u);
}

// A new squadron and its ship start in the sleeping lists; only an awake squadron leaves through
// the universe; a transfer moves the squadron, its ship and the groups' view of it.
TEST_F(PlayerTest, SquadronsJoinLeaveAndChangeOwner)
{
    PlayerEars ears;
    Player* one = universe->getPlayer(1);
    Player* two = universe->getPlayer(2);
    Squadron* made = EntFactory::instance()->createSquadron("made", "Kit_Supplied", 1, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(one->m_sleepingSquadrons.has(made));
    EXPECT_FALSE(one->m_ownedSquadrons.has(made));
    EXPECT_TRUE(one->getSleepingShips().has(made->getLeadShip()));
    EXPECT_FALSE(one->getAwakeShips().has(made->getLeadShip()));
    EXPECT_EQ(ears.heard, (std::vector<PlayerEars::Heard>{{10, 1, made->m_id, false}}));

    ears.heard.clear();
    one->conditionalRemoveSquadron(made);
    EXPECT_TRUE(one->m_sleepingSquadrons.has(made)) << "a sleeping squadron is not removed";
    EXPECT_TRUE(ears.heard.empty());

    Squadron* awake = SquadronKit::Spawn("Kit_Supplied", 1);
    ENTGroup* wing = universe->getENTGroupManager().addENTGroup("wing");
    wing->addSquadronToENTGroup(awake);
    ENTGroup* keeps = universe->getENTGroupManager().addENTGroup("keeps");
    keeps->m_removeSwitchOwnerSquadron = false;
    keeps->addSquadronToENTGroup(awake);
    ears.heard.clear();
    one->transferOneOfOurSquadronsTo(awake, one);
    EXPECT_TRUE(ears.heard.empty()) << "to its own owner: nothing happens";

    one->transferOneOfOurSquadronsTo(awake, two);
    EXPECT_EQ(awake->getPlayerOwner(), two);
    EXPECT_FALSE(one->m_ownedSquadrons.has(awake));
    EXPECT_TRUE(two->m_ownedSquadrons.has(awake));
    EXPECT_TRUE(two->getAwakeShips().has(awake->getLeadShip()));
    EXPECT_FALSE(one->getAwakeShips().has(awake->getLeadShip()));
    EXPECT_FALSE(wing->findSquadron(awake)) << "groups drop squadrons that change owner";
    EXPECT_TRUE(keeps->findSquadron(awake)) << "unless told to keep them";
    EXPECT_TRUE(universe->getENTGroupManager().getENTGroup("Player_Ships2")->findSquadron(awake));
    EXPECT_EQ(ears.heard, (std::vector<PlayerEars::Heard>{{11, 1, awake->m_id, false}, {10, 2, awake->m_id, true}}));

    // A sleeping squadron goes to the new owner's sleeping lists.
    one->transferOneOfOurSquadronsTo(made, two);
    EXPECT_TRUE(two->m_sleepingSquadrons.has(made));
    EXPECT_TRUE(two->getSleepingShips().has(made->getLeadShip()));
    EXPECT_FALSE(one->getSleepingShips().has(made->getLeadShip()));

    ears.heard.clear();
    universe->removeSquadron(awake);
    EXPECT_FALSE(two->m_ownedSquadrons.has(awake));
    EXPECT_FALSE(two->getAwakeShips().has(awake->getLeadShip()));
    EXPECT_EQ(ears.heard, (std::vector<PlayerEars::Heard>{{11, 2, awake->m_id, false}}));
    universe->addSquadron(awake);
}

// Two squadrons of one batch use the supply of one; a squadron that lost its batch uses none.
TEST_F(PlayerTest, SupplyCountsABatchOnce)
{
    Player* one = universe->getPlayer(1);
    Squadron* a = SquadronKit::Spawn("Kit_Supplied", 1);
    Squadron* b = SquadronKit::Spawn("Kit_Supplied", 1);
    ShipBatch* batch = ShipBatch::createBatch(2, nullptr);
    a->assignBatch(batch, true);
    b->assignBatch(batch, true);
    EXPECT_EQ(one->getCurrentUnitsUsedByFamily(m_frigate), 3.0f);
    // Asked twice: a fresh count each time.
    EXPECT_EQ(one->getCurrentUnitsUsedByFamily(m_frigate), 3.0f);
    Squadron* alone = SquadronKit::Spawn("Kit_Supplied", 1);
    EXPECT_EQ(one->getCurrentUnitsUsedByFamily(m_frigate), 6.0f);
    Squadron* lost = SquadronKit::Spawn("Kit_Supplied", 1);
    lost->m_batchLost = true;
    EXPECT_EQ(one->getCurrentUnitsUsedByFamily(m_frigate), 6.0f) << "a lost batch member counts for nothing";
    alone->anesthetizeSquadronOnly();
    EXPECT_EQ(one->getCurrentUnitsUsedByFamily(m_frigate), 6.0f) << "sleeping squadrons count too";
    EXPECT_EQ(one->getCurrentUnitsUsedByFamily(m_frigate + 1), 0.0f);

    std::vector<float> sums(static_cast<size_t>(FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps).size()), 0.5f);
    one->accumUnitCaps(sums.data());
    EXPECT_EQ(sums[static_cast<size_t>(m_frigate)], 6.5f) << "added to what the caller had";

    // No limits are loaded here: 0 - 6 left.
    EXPECT_EQ(one->getUnitCapsLeftForShip(m_type), -6.0f);
    ShipStatic* free = SquadronKit::AbleType("Kit_Unsupplied");
    EXPECT_EQ(one->getUnitCapsLeftForShip(free), FLT_MAX);
}

TEST_F(PlayerTest, AnEliminatedPlayersShipsDieAndItsResearchStops)
{
    PlayerEars ears;
    Player* two = universe->getPlayer(2);
    Squadron* awake = SquadronKit::Spawn("Kit_Supplied", 2);
    Squadron* asleep = EntFactory::instance()->createSquadron("asleep", "Kit_Supplied", 2, 0);
    ears.heard.clear();
    two->KillPlayer();
    EXPECT_FALSE(two->m_playerAlive);
    EXPECT_TRUE(awake->getLeadShip()->isDead());
    EXPECT_TRUE(asleep->getLeadShip()->isDead());
    std::vector<PlayerEars::Heard> killed;
    for (const PlayerEars::Heard& h : ears.heard) {
        if (h.kind == GameEventKind::PlayerKilled)
            killed.push_back(h);
    }
    EXPECT_EQ(killed, (std::vector<PlayerEars::Heard>{{8, 2, 0, false}}));
    EXPECT_FALSE(SquadronKit::Spawn("Kit_Supplied", 1)->getLeadShip()->isDead()) << "other players' ships live";
}

// Units, masks, flags and lists come back from a saved game; the name and the slot flags are not
// part of a deterministic save.
TEST(PlayerSave, ThePlayersStateSurvivesASaveAndALoad)
{
    QvTest::TempDir dir;
    const std::string path = dir / "players.sav";
    uint32_t awakeId = 0;
    {
        SimKit::World world;
        Player* one = universe->getPlayer(1);
        one->setNumResourceUnits(Raw(1264332));
        one->m_sharedVision = 0x5;
        one->m_bounty = 0.25f;
        one->m_hyperspacing = false;
        one->m_subFlags = 9;
        SimKit::KitSquadron* squadron = nullptr;
        SimKit::spawnShip(1, vector3::zero, vector3::zero, &squadron);
        awakeId = squadron->m_id;
        ASSERT_TRUE(SimKit::SaveUniverseToFile(path, L"Players"));
    }
    SimKit::World world;
    Universe::Shutdown();
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(load.restoreIDMap());
    ASSERT_TRUE(Universe::Restore(&load));
    ASSERT_TRUE(load.loadObjectDatabase());
    const Player* one = universe->getPlayer(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getNumResourceUnitsFixedPoint().Raw(), 1264332);
    EXPECT_EQ(one->m_sharedVision, 0x5u);
    EXPECT_EQ(one->m_bounty, 0.25f);
    EXPECT_FALSE(one->m_hyperspacing);
    EXPECT_EQ(one->m_subFlags, 9u);
    ASSERT_EQ(one->m_ownedSquadrons.size(), 1u);
    EXPECT_EQ(one->m_ownedSquadrons[0]->m_id, awakeId);
    const ENTGroup* group = universe->getENTGroupManager().getENTGroup("Player_Ships1");
    ASSERT_NE(group, nullptr) << "the player enters its group again";
    EXPECT_EQ(&group->getSquadrons(), &one->m_ownedSquadrons);
}

// Research modules are 1 plus the active research subsystems; a subsystem told twice counts once.
TEST_F(PlayerTest, ActiveSubsystemsAndResearchModules)
{
    Player* zero = universe->getPlayer(0);
    static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, "kit_lab", 100.0f))->isResearch = true;
    SimKit::plainRecord(EntType::SubSystem, "kit_gun", 100.0f);
    EXPECT_EQ(zero->getNumberOfResearchSubSystems(), 1u);
    SubSystem* lab = SimKit::file(new SubSystem("kit_lab", true, zero), vector3::zero);
    SubSystem* gun = SimKit::file(new SubSystem("kit_gun", true, zero), vector3::zero);
    SimKit::file(new SubSystem("kit_lab", true, universe->getPlayer(1)), vector3::zero);
    EXPECT_EQ(zero->getNumberOfResearchSubSystems(), 2u) << "the gun does no research, player 1's lab is not ours";
    zero->SubSystemActivated(lab);
    EXPECT_EQ(zero->getActiveSubSystems().count(), 2u) << "told twice, listed once";
    EXPECT_TRUE(zero->SubSystemTypeIsActive(Qv2Identify::GetEntStaticId("kit_gun")));
    EXPECT_FALSE(zero->SubSystemTypeIsActive(Qv2Identify::GetEntStaticId("kit_none")));
    zero->SubSystemDeactivated(lab);
    EXPECT_EQ(zero->getNumberOfResearchSubSystems(), 1u);
    EXPECT_FALSE(zero->isSubSystemActive(lab));
    zero->SubSystemDeactivated(gun);
    EXPECT_FALSE(zero->SubSystemTypeIsActive(Qv2Identify::GetEntStaticId("kit_gun")));
}

namespace {
std::vector<bool> gBattle;
void RecordBattle(bool inBattle) { gBattle.push_back(inBattle); }
}  // namespace

// The local player's tick tells the sound whether any of its awake ships fights.
TEST_F(PlayerTest, TheLocalPlayersTickTellsTheBattleMusic)
{
    gBattle.clear();
    SimHooks::sound().battleMusic = &RecordBattle;
    Squadron* ours = SquadronKit::Spawn("Kit_Supplied", 0);
    Squadron* theirs = SquadronKit::Spawn("Kit_Supplied", 2);
    universe->getPlayer(0)->update(0.05f);
    universe->getPlayer(2)->update(0.05f);
    ours->getLeadShip()->addAttacker(theirs->getLeadShip());
    universe->getPlayer(0)->update(0.05f);
    SimHooks::sound() = SimHooks::Sound();
    EXPECT_EQ(gBattle, (std::vector<bool>{false, true})) << "only the local player's tick, quiet then fighting";
}
