// Research and build items: the prerequisite grammar (left to right, no precedence, negation,
// spaces, unbalanced parentheses) against a table of texts and research states; research payments
// worked by hand in 1/1024 resource units (one and four research modules, a player running dry and
// the starved event); completion and its upgrades on awake and sleeping ships; which ships an
// upgrade reaches; ability upgrades; items read from research and build tables; subsystem build
// items on a ship (space, none of the generic type fitted); items saved with the game.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// A research item of that name in the player's list, done or not.
ResearchData* Item(Player* player, const char* name, bool done)
{
    // The player's list takes the item over, so the tests do not delete it. Name, id, player and
    // state are set by hand because no table is read here.
    auto* item = new ResearchData;
    item->m_Name = name;
    item->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(name));
    item->m_pPlayer = player;
    // Done is set directly, without instantlyCompleteResearch, so such an item meets prerequisites
    // but applies no upgrade.
    item->m_State = done ? ResearchData::Done : ResearchData::Idle;
    player->m_ResearchManager.AddResearchItem(item);
    return item;
}

// The stages of the research events published while it lives.
class EventLog : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        // The kind is tested first because the static_cast itself checks nothing.
        if (event.m_kind == GameEventKind::Research)
            stages.push_back(static_cast<const GameEvent_Research&>(event).m_status);
    }
    std::vector<int32_t> stages;
};

// Gives each test a fresh two-sided setup: the world is a member, so it exists before SetUp asks
// it for player 0 and outlives TearDown, which shuts the tuning down. Tests change tuning values
// freely, since the next SetUp initializes them again.
class ResearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_player = universe->getPlayer(0);
        {
            // Every value its default: no tuning file here.
            QvTest::FatalReportsExpected noTuningFile;
            // The expected fatal report ends with this inner block, so it covers the
            // initialization alone and not what the test does later.
            ITweak::initialize();
        }
        // With the exponent 1 the research rate grows in step with the number of modules, unless a
        // test sets another one.
        ITweak::i()->ResearchData.ResearchShipExponent = 1.0f;
    }
    void TearDown() override { ITweak::shutdown(); }

    // Research modules: the player's research subsystems, plus one.
    void Modules(uint32_t count)
    {
        // The record is looked up first because a test may call Modules several times, and the
        // later calls must reuse the one registered earlier. The count must be at least 1: a
        // player without research subsystems already counts as 1, so there would be no module left
        // to remove for 0.
        auto* type = static_cast<SubSystemStatic*>(SimKit::kitStaticGet(EntType::SubSystem, "kit_research"));
        if (type == nullptr)
            type = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, "kit_research", 100.0f));
        type->isResearch = true;
        // Both loops follow the player's own number rather than the size of m_modules, so a new
        // subsystem has to raise it for the loop to end. Modules(4) on a fresh player makes three
        // subsystems.
        while (m_player->getNumberOfResearchSubSystems() < count)
            m_modules.push_back(SimKit::file(new SubSystem("kit_research", true, m_player), vector3::zero));
        while (m_player->getNumberOfResearchSubSystems() > count) {
            // The newest module goes first. It is deactivated for the player and dropped from the
            // list, but not deleted here.
            m_player->SubSystemDeactivated(m_modules.back());
            m_modules.pop_back();
        }
        // A failed ASSERT leaves just this helper, not the test that called it, so the test would
        // go on with the wrong number of modules.
        ASSERT_EQ(m_player->getNumberOfResearchSubSystems(), count);
    }
    // The subsystems Modules has made and not yet deactivated; it is one shorter than the player's
    // count.
    std::vector<SubSystem*> m_modules;

    SimKit::World m_world;
    Player* m_player = nullptr;
};

}  // namespace

// Evaluates each text against A and D done, B and C not. "A | B & C" shows the missing precedence:
// (true | false) & false is false, while the usual precedence of & would give true.
TEST_F(ResearchTest, PrerequisitesReadLeftToRightWithoutPrecedence)
{
    Item(m_player, "A", true);
    Item(m_player, "B", false);
    Item(m_player, "C", false);
    Item(m_player, "D", true);
    // In "((B)" the inner group closes but the outer one stays open and is dropped with B inside,
    // which leaves an empty, met term. In "B) | A" the stray parenthesis is skipped and false |
    // true is met. "!!B" negates once, giving true; negating twice would give false.
    struct Case {
        const char* text;
        bool met;
    } const cases[] = {
        {"", true},
        {"!", true},
        {"   ", true},
        {"!()", true},                 // a group without operands
        {"A", true},
        {"a", true},                   // names without regard to case
        {"B", false},
        {"Unknown", false},
        {"!Unknown", true},
        {"A | B & C", false},          // (A | B) & C
        {"A | (B & C)", true},
        {"A|(B&C)", true},
        {" A  &  D ", true},
        {"A&D", true},
        {"!(A & B)", true},
        {"!(A & D)", false},
        {"!B&!C", true},
        {"!A&!B", false},
        {"!!B", true},                 // several marks negate once
        {"B & C | D", true},           // (B & C) | D
        {"(A", true},                  // the open group is dropped: nothing left
        {"A)", true},                  // nothing to close
        {"B) | A", true},
        {"((B)", true},
        {"(B) & A", false},
        {"A & (B | (D & !C))", true},
    };
    for (const Case& c : cases) {
        // The type says how names are tested: here a name holds if that research is done. An empty
        // text still yields a term, not null, and it tests as met.
        Term* term = Term::LoadTerm(c.text, Term::ResearchDone);
        ASSERT_NE(term, nullptr) << c.text;
        // Research terms are tested against the player, so no ship is passed.
        EXPECT_EQ(term->Test(m_player, nullptr), c.met) << "\"" << c.text << "\"";
        // LoadTerm hands the term to its caller, and deleting the root is all the tests do to
        // release it with its subterms.
        delete term;
    }
}

// Checks the tree itself rather than its result. The root holds the operands in reading order, and
// a join sign is stored on the operand to its left: in "A | (B & C)" the OR sits on A and the AND
// on B.
TEST_F(ResearchTest, GroupsNestAndJoinsBelongToTheOperandBeforeThem)
{
    Term* term = Term::LoadTerm("A | (B & C)", Term::ResearchDone);
    ASSERT_EQ(term->m_SubTerms.size(), 2u);
    const Term* a = term->m_SubTerms[0];
    const Term* group = term->m_SubTerms[1];
    EXPECT_EQ(a->m_Type, Term::ResearchDone);
    // The id is looked up with a small letter although the text has a capital, so names match
    // without regard to case.
    EXPECT_EQ(a->m_ValueID, Qv2Identify::GetResearchId("a"));
    EXPECT_EQ(a->m_JoinType, Term::OR);
    EXPECT_EQ(group->m_Type, Term::Group);
    ASSERT_EQ(group->m_SubTerms.size(), 2u);
    EXPECT_EQ(group->m_SubTerms[0]->m_JoinType, Term::AND);
    delete term;
    // The mark stands before the parenthesis, so the group carries the negation, not B. The type
    // handed to LoadTerm reaches the names inside, while the group keeps its own type Group.
    Term* negated = Term::LoadTerm("!(B)", Term::SubSystemPresent);
    ASSERT_EQ(negated->m_SubTerms.size(), 1u);
    EXPECT_TRUE(negated->m_SubTerms[0]->m_bNegated);
    EXPECT_EQ(negated->m_SubTerms[0]->m_SubTerms[0]->m_Type, Term::SubSystemPresent);
    delete negated;
}

// Cost 100, time 10: (100 x 1024) x trunc(0.05 x 1024) / (10 x 1024) = 102400 x 51 / 10240 = 510 a
// tick at one module; 2048 x 510 >> 10 = 1020 at four modules with the exponent 0.5.
TEST_F(ResearchTest, PaymentsAreFixedPointAndFollowTheModules)
{
    // The rate is 510 times the modules raised to the exponent: 2^2 and 4^1 both give 4 x 510 =
    // 2040, and 4^0.5 gives 2 x 510 = 1020. In every case the full payments reach 102000 of 102400
    // (200 x 510, 50 x 2040, 100 x 1020), so one more tick pays the last 400.
    struct Case {
        uint32_t modules;
        float exponent;
        int32_t perTick;
        int32_t ticks;  // to done: the last pays what is still owed
    } const cases[] = {
        {1, 1.0f, 510, 201},
        {2, 2.0f, 2040, 51},
        {4, 0.5f, 1020, 101},
        {4, 1.0f, 2040, 51},
    };
    for (const Case& c : cases) {
        // Each case takes a new item, so spending starts from zero again.
        ResearchData* item = Item(m_player, "Pay", false);
        item->m_nCost = 100;
        item->m_nTime = 10;
        Modules(c.modules);
        ITweak::i()->ResearchData.ResearchShipExponent = c.exponent;
        // Far more than the cost, so the player cannot run dry, and set anew for each case so that
        // the balance checked after one tick is exact.
        m_player->setNumResourceUnits(QV2_Fixed<10>(100000));
        item->startResearch(0.0f);
        // This is the first tick of the count below; it returns false because the item is not done
        // yet.
        EXPECT_FALSE(item->update(0.05f));
        EXPECT_EQ(item->m_nMoneySpent.Raw(), c.perTick) << c.modules << " modules";
        EXPECT_EQ(m_player->getNumResourceUnitsFixedPoint().Raw(), 100000 * 1024 - c.perTick);
        if (c.ticks < 0)
            continue;
        // Starts at 1 for the update above. The loop counts the updates that return false, so the
        // finishing one is missing and is added in the check: at 510 a tick 200 updates return
        // false, and 200 + 1 = 201. The limit of 1000 ends the loop if the item does not finish.
        int ticks = 1;
        while (!item->update(0.05f) && ticks < 1000)
            ++ticks;
        EXPECT_EQ(ticks + 1, c.ticks) << c.modules << " modules";
        EXPECT_EQ(item->m_nMoneySpent.Raw(), 102400) << "never more than the cost";
        EXPECT_TRUE(item->isDone());
        // Asks the player's manager instead of the item, by a name in small letters.
        EXPECT_TRUE(m_player->m_ResearchManager.ResearchItemIsDone(Qv2Identify::GetResearchId("pay")));
        EXPECT_TRUE(item->update(0.05f)) << "done is final";
    }
    // One second at one module: 20 x 510 = 10200 / 1024 = 9.96 units.
    ResearchData* second = Item(m_player, "Second", false);
    second->m_nCost = 100;
    second->m_nTime = 10;
    // The last case left four modules, so this goes through the part of Modules that deactivates
    // them.
    Modules(1);
    ITweak::i()->ResearchData.ResearchShipExponent = 1.0f;
    second->startResearch(0.0f);
    for (int tick = 0; tick < 20; ++tick)
        second->update(0.05f);
    EXPECT_EQ(second->m_nMoneySpent.Raw(), 10200);
}

// Follows one item through an empty purse, new income and a nearly empty purse. A tick pays what
// the player has if that is less than the rate, and the item stays in research meanwhile.
TEST_F(ResearchTest, APlayerRunningDryPaysWhatIsLeftAndHearsOfIt)
{
    // The log listens from before the start, so the exact lists below also show that starting
    // publishes no research event.
    EventLog log;
    ResearchData* item = Item(m_player, "Dry", false);
    item->m_nCost = 100;
    item->m_nTime = 10;
    Modules(4);
    ITweak::i()->ResearchData.ResearchShipExponent = 0.5f;
    // 512 raw is half a unit, less than the 1020 that four modules take in a tick at the exponent
    // 0.5.
    m_player->setNumResourceUnits(QV2_Fixed<10>::FromRaw(512));
    item->startResearch(0.0f);
    item->update(0.05f);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 512);
    EXPECT_EQ(m_player->getNumResourceUnitsFixedPoint().Raw(), 0);
    // Stage 3 is what a starved payment publishes.
    EXPECT_EQ(log.stages, std::vector<int32_t>{3});
    item->update(0.05f);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 512) << "nothing to pay with";
    // The event comes again for each starved tick, not once per shortage.
    EXPECT_EQ(log.stages, (std::vector<int32_t>{3, 3}));
    // Income arrives: research goes on at its rate.
    m_player->setNumResourceUnits(QV2_Fixed<10>(50));
    // 50 units are 51200 raw, enough for the full 1020, so no event is added.
    item->update(0.05f);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 512 + 1020);
    EXPECT_EQ(log.stages.size(), 2u);
    // Short by more than a unit: paid, no event.
    m_player->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1010));
    // 1010 raw is 10 short of the rate: all of it is paid, and since the balance was no more than
    // one unit (1024 raw) the event comes as well.
    item->update(0.05f);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 512 + 1020 + 1010);
    EXPECT_EQ(log.stages.size(), 3u) << "1010 is within one unit";
    m_player->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1500));
    // At cost 1000 and time 1 a tick asks for 1024000 x 51 / 1024 = 51000, doubled to 102000 by
    // four modules. The 1500 raw fall far short of that and are all paid, yet no event comes: what
    // counts is the balance held, not the size of the gap.
    ResearchData* other = Item(m_player, "Other", false);
    other->m_nCost = 1000;
    other->m_nTime = 1;
    other->startResearch(0.0f);
    other->update(0.05f);
    EXPECT_EQ(other->m_nMoneySpent.Raw(), 1500);
    EXPECT_EQ(log.stages.size(), 3u) << "1500 is more than one unit";
}

// Walks one item through start, payment, cancel, an invalid state and completion in that order;
// each step builds on the state and the balance the one before has left.
TEST_F(ResearchTest, StartCancelAndInstantCompletion)
{
    ResearchData* item = Item(m_player, "Steps", false);
    item->m_nCost = 100;
    item->m_nTime = 10;
    Modules(1);
    m_player->setNumResourceUnits(QV2_Fixed<10>(1000));
    // Half of what counts as spent comes back on cancelling; the expected balance below depends on
    // it.
    ITweak::i()->BuildData.buildCancelRefundRatio = 0.5f;
    item->startResearch(0.25f);
    EXPECT_EQ(item->m_State, ResearchData::Researching);
    // The starting share is credited to the item without charging the player, as the balance
    // checked after the cancel shows.
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 25 * 1024) << "a quarter counted as paid";
    item->update(0.05f);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 25 * 1024 + 510);
    item->cancelResearch();
    EXPECT_EQ(item->m_State, ResearchData::Idle);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 0);
    // The refund is taken on everything counted as spent, the starting quarter included: (25600 +
    // 510) / 2 = 13055, so the balance ends at 1024000 - 510 + 13055 = 1036545.
    EXPECT_EQ(m_player->getNumResourceUnitsFixedPoint().Raw(), 1000 * 1024 - 510 + (25 * 1024 + 510) / 2);
    // 7 matches no state of the item; update must neither pay nor finish, but fall back to Idle.
    item->m_State = 7;
    EXPECT_FALSE(item->update(0.05f));
    EXPECT_EQ(item->m_State, ResearchData::Idle) << "an unknown state becomes idle";
    // Completion works straight from Idle, without startResearch or any payment.
    item->instantlyCompleteResearch();
    EXPECT_TRUE(item->isDone());
}

// Completes one multiplier upgrade aimed at a ship type and compares the ships it should reach
// with one it should not.
TEST_F(ResearchTest, UpgradesReachTheTargetedAwakeAndSleepingShips)
{
    EntStatic* fighter = SimKit::plainRecord(EntType::Ship, "FIGHTER", 100.0f);
    SimKit::plainRecord(EntType::Ship, "FRIGATE", 100.0f);
    // The list passed in decides whether the ship counts as awake or sleeping; ship and squadron
    // are made alike for both.
    auto spawn = [&](const char* type, Selection& list) {
        auto* ship = SimKit::file(new SimKit::KitShip(type, m_player), vector3::zero);
        universe->addSquadron(new SimKit::KitSquadron(ship, type));
        list.push_back(ship);
        return ship;
    };
    Ship* awake = spawn("FIGHTER", m_player->m_ownedShips);
    Ship* sleeping = spawn("FIGHTER", m_player->m_sleepingShips);
    Ship* frigate = spawn("FRIGATE", m_player->m_ownedShips);
    (void)fighter;

    ResearchData* armour = Item(m_player, "Armour", false);
    armour->m_UpgradeType = ResearchData::Multiplier;
    // The field's meaning depends on the upgrade type: a multiplier's index here, an ability's
    // number for an ability upgrade.
    armour->m_upgradeTypeUnion = MAXHEALTH;
    armour->m_UpgradeValue = 1.5f;
    armour->m_TargetType = ResearchData::ShipType;
    // Written in small letters although the type is "FIGHTER": the target is matched without
    // regard to case.
    armour->m_Target = "fighter";
    EXPECT_TRUE(armour->doWeUpgradeThisShip(awake));
    EXPECT_FALSE(armour->doWeUpgradeThisShip(frigate));
    armour->instantlyCompleteResearch();
    for (Ship* ship : {awake, sleeping}) {
        EXPECT_EQ(ship->getMultiplierContainer().getResearchMultiplier(MAXHEALTH), 1.5f) << (ship == awake ? "awake" : "sleeping");
        // Current health rises with the maximum: 100 x 1.5 = 150, so an undamaged ship stays
        // undamaged.
        EXPECT_EQ(ship->getCurrentHealth(), 150.0f);
    }
    // 1.0 is the neutral multiplier, so the frigate was left untouched.
    EXPECT_EQ(frigate->getMultiplierContainer().getResearchMultiplier(MAXHEALTH), 1.0f);
    EXPECT_EQ(frigate->getCurrentHealth(), 100.0f);

    // A new item has no upgrade until it is given one; ApplyUpgrade reports this by returning
    // false.
    ResearchData* none = Item(m_player, "Nothing", false);
    EXPECT_FALSE(none->ApplyUpgrade()) << "upgrade type 2";
    EXPECT_FALSE(none->doWeUpgradeThisShip(awake));

    ResearchData* tagged = Item(m_player, "Tagged", false);
    tagged->m_UpgradeType = ResearchData::Multiplier;
    tagged->m_upgradeTypeUnion = SPEED;
    // The upgrade type is a real one, so it is the tag the ship's type lacks that keeps this ship
    // out.
    tagged->m_requireTag = 12345;
    EXPECT_FALSE(tagged->doWeUpgradeThisShip(awake)) << "the type's tags lack it";
}

// Reads one valid and one invalid table. The ship record has to be registered before the tables
// are read, because a target name that is not found turns the upgrade off.
TEST_F(ResearchTest, ItemsAreReadFromTheirTables)
{
    SimKit::plainRecord(EntType::Ship, "SCOUT", 100.0f);
    LuaConfig config("research");
    ASSERT_TRUE(config.RunString(
        "item = { Name = 'Engines', RequiredResearch = 'Hulls & Power', RequiredSubSystems = 'Module', Cost = 800,"
        " Time = 40, DisplayPriority = 3, UpgradeType = 0, TargetType = 2, TargetName = 'Scout', UpgradeName = 'speed',"
        " UpgradeValue = 1.25, Icon = 'icon' }\n"
        "bad = { Name = 'Broken', UpgradeType = 0, TargetType = 2, TargetName = 'NoSuchShip' }\n",
        false));
    // CreateResearchData reads from the table pushed last, so each push needs its pop before the
    // next table is read. The call also enters the item in the player's list.
    config.PushTable("item");
    ResearchData* item = ResearchData::CreateResearchData(config, m_player);
    config.PopTable();
    EXPECT_EQ(item->m_Name, "Engines");
    EXPECT_EQ(item->m_researchId, static_cast<int32_t>(Qv2Identify::GetResearchId("ENGINES")));
    EXPECT_EQ(item->m_nCost, 800);
    EXPECT_EQ(item->m_nTime, 40);
    // The table says "speed": for a multiplier upgrade the name is turned into the multiplier's
    // index.
    EXPECT_EQ(item->m_upgradeTypeUnion, SPEED);
    EXPECT_EQ(item->m_UpgradeValue, 1.25f);
    EXPECT_EQ(item->m_targetId, static_cast<int32_t>(Qv2Identify::GetEntStaticId("SCOUT")));
    EXPECT_EQ(item->m_UpgradeType, ResearchData::Multiplier);
    EXPECT_FALSE(item->allDependenciesMet(nullptr)) << "Hulls and Power are not researched";
    Item(m_player, "Hulls", true);
    Item(m_player, "Power", true);
    // Both research names are done now, so what still fails is the subsystem term: every kind of
    // prerequisite has to be met.
    EXPECT_FALSE(item->allDependenciesMet(nullptr)) << "no fleet subsystem Module";
    // The item was entered while it was read and still stands before Hulls and Power, which came
    // later.
    EXPECT_EQ(m_player->m_ResearchManager.getResearch().front(), item);

    config.PushTable("bad");
    ResearchData* bad = ResearchData::CreateResearchData(config, m_player);
    config.PopTable();
    // The item is still created and returned; its upgrade type is changed from 0 to NoUpgrade
    // instead of the table being refused.
    EXPECT_EQ(bad->m_UpgradeType, ResearchData::NoUpgrade) << "an invalid target means no upgrade";
}

// Reads a build item for a ship and checks what it takes over from the ship's record, then follows
// its negated prerequisite as the research state changes.
TEST_F(ResearchTest, BuildItemsTakeTheirThingsFamiliesAndPrerequisites)
{
    FamilyList& display = FamilyListMgr::instance()->displayFamily;
    // The family list is a shared instance that may already hold the name, so it is added just
    // when absent.
    if (!display.DoesExist("Fighters", false))
        display.AddFamily("Fighters").numParam = 2;
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "INTERCEPTOR", 100.0f);
    LuaConfig config("build");
    ASSERT_TRUE(config.RunString(
        "item = { Type = 0, ThingToBuild = 'Interceptor', DisplayPriority = 7, RequiredResearch = '!Cloak' }\n", false));
    config.PushTable("item");
    BuildData* item = BuildData::CreateBuildData(config, m_player);
    config.PopTable();
    // The table gives no Name, so the item is named after the thing it builds, in the table's
    // spelling; the id and the record are found without regard to case.
    EXPECT_EQ(item->m_Name, "Interceptor");
    EXPECT_EQ(item->m_static, record);
    EXPECT_EQ(item->m_thingId, Qv2Identify::GetEntStaticId("INTERCEPTOR"));
    EXPECT_EQ(item->m_displayFamilyIndex, record->GetDisplayFamilyIndex());
    // No item called Cloak exists yet, and an unknown research counts as not done, so "!Cloak" is
    // met. Adding it as done below turns the same term false without reading the item again.
    EXPECT_TRUE(item->allDependenciesMet(nullptr));
    EXPECT_TRUE(item->allDependenciesMetNoBuild(nullptr));
    Item(m_player, "Cloak", true);
    EXPECT_FALSE(item->allDependenciesMet(nullptr));
    EXPECT_EQ(m_player->m_BuildManager.getBuildItems().back(), item);
    // 2048 raw is a cost of 2 units a second. A new job starts with an empty batch.
    BuildJobType job(item, 500, QV2_Fixed<10>::FromRaw(2048), true);
    EXPECT_EQ(job.numShipsInBatch, 0);
    EXPECT_EQ(job.buildData, item);
}

// A carrier with a sensor array fitted (generic type "Sensors") and one free hardpoint that takes
// a second array or an engine module; a cannon fits nowhere on it.
TEST_F(ResearchTest, ASubsystemIsBuildableOnlyWithSpaceAndNoneOfItsGenericTypeFitted)
{
    // Registers a subsystem record and returns its own id, which the hardpoints need. The generic
    // type gets an id from the same lookup, and two records sharing it, like the arrays, exclude
    // each other on a ship.
    auto subsystem = [](const char* name, const char* generic) {
        auto* record = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, name, 100.0f));
        record->typeString = generic;
        record->typeStringId = Qv2Identify::GetEntStaticId(generic);
        return Qv2Identify::GetEntStaticId(name);
    };
    const uint32_t array = subsystem("SENSORARRAY", "Sensors");
    const uint32_t array2 = subsystem("SENSORARRAY2", "Sensors");
    const uint32_t engine = subsystem("ENGINEMODULE", "Engine");
    // The id is not kept because no hardpoint takes the cannon.
    subsystem("CANNON", "Weapon");
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "CARRIER", 1000.0f));
    auto fitted = std::make_unique<HardPointStatic>();
    // The default subsystem is fitted when the ship is created, so the hardpoints must be complete
    // before the carrier is made.
    fitted->m_defaultSubSystem = array;
    fitted->addFittingSubSystem(array);
    fitted->addFittingSubSystem(array2);
    type->hardPoints.push_back(std::move(fitted));
    auto free = std::make_unique<HardPointStatic>();
    // Takes the second array but not the first, which is why the two arrays differ in space below.
    free->addFittingSubSystem(array2);
    free->addFittingSubSystem(engine);
    type->hardPoints.push_back(std::move(free));
    Ship* carrier = SimKit::file(new SimKit::KitShip("CARRIER", m_player), vector3::zero);
    ASSERT_NE(carrier, nullptr);
    universe->addSquadron(new SimKit::KitSquadron(carrier, "CARRIER"));
    ASSERT_EQ(carrier->getSubSystems().size(), 1u) << "the array is fitted at creation";
    EXPECT_TRUE(carrier->availableSpaceForSubSystem(engine));
    EXPECT_FALSE(carrier->availableSpaceForSubSystem(array)) << "its only hardpoint is taken";

    LuaConfig config("build");
    // Every call runs the text anew and replaces the global "item", then adds another build item
    // to the player. EXPECT is used because gtest's ASSERT cannot stand in a function that returns
    // a value.
    auto item = [&](const char* thing) {
        const std::string text = std::string("item = { Type = 1, ThingToBuild = '") + thing + "' }\n";
        EXPECT_TRUE(config.RunString(text.c_str(), false));
        config.PushTable("item");
        BuildData* built = BuildData::CreateBuildData(config, m_player);
        config.PopTable();
        return built;
    };
    struct Case {
        const char* thing;
        bool onCarrier;       // allDependenciesMet(carrier)
        const char* why;
    } const cases[] = {
        {"SensorArray2", false, "space on the free hardpoint, but a sensor array is fitted"},
        {"EngineModule", true, "space and no engine fitted"},
        {"Cannon", false, "no hardpoint takes it"},
        {"SensorArray", false, "its hardpoint is taken and its generic type fitted"},
    };
    for (const Case& c : cases) {
        BuildData* build = item(c.thing);
        ASSERT_NE(build->m_static, nullptr) << c.thing;
        // Space and generic type are separate conditions: the second array has space on the free
        // hardpoint and is still refused because "Sensors" is fitted, while the cannon has no
        // rival of its type and fails for want of a hardpoint.
        EXPECT_EQ(build->allDependenciesMet(carrier), c.onCarrier) << c.thing << ": " << c.why;
        EXPECT_TRUE(build->allDependenciesMetNoBuild(carrier)) << c.thing << ": the prerequisites alone are met";
        EXPECT_TRUE(build->allDependenciesMet(nullptr)) << c.thing << ": no ship, no fitting test";
    }
    // Once the engine is fitted the free hardpoint is gone: not even the engine's twin fits.
    ASSERT_NE(carrier->getHardPointManager().buildSubSystem(engine), nullptr);
    // Both conditions fail now: the last hardpoint is taken and the generic type "Engine" is
    // fitted.
    EXPECT_FALSE(item("EngineModule")->allDependenciesMet(carrier));
}

// "UpgradeName" names an ability for an ability upgrade (without regard to case); the upgrade sets
// or clears that ability on the targeted ships.
TEST_F(ResearchTest, AnAbilityUpgradeSetsTheShipsAbility)
{
    SimKit::plainRecord(EntType::Ship, "SCOUT", 100.0f);
    Ship* scout = SimKit::file(new SimKit::KitShip("SCOUT", m_player), vector3::zero);
    ASSERT_NE(scout, nullptr);
    universe->addSquadron(new SimKit::KitSquadron(scout, "SCOUT"));
    m_player->m_ownedShips.push_back(scout);
    // Cloak starts on and the sensor ping off, the opposite of what the upgrades should leave, so
    // each check below needs a real change.
    scout->setAbilityActive(AB_Cloak, true);
    ASSERT_FALSE(scout->isAbilityAble(AB_SensorPing));

    LuaConfig config("research");
    ASSERT_TRUE(config.RunString(
        "ping = { Name = 'Ping', UpgradeType = 1, TargetType = 2, TargetName = 'Scout', UpgradeName = 'sensorping',"
        " UpgradeValue = 1 }\n"
        "nocloak = { Name = 'NoCloak', UpgradeType = 1, TargetType = 0, UpgradeName = 'Cloak', UpgradeValue = 0 }\n"
        "plain = { Name = 'Plain', UpgradeType = 2, UpgradeName = 'Cloak' }\n",
        false));
    auto create = [&](const char* table) {
        config.PushTable(table);
        ResearchData* item = ResearchData::CreateResearchData(config, m_player);
        config.PopTable();
        return item;
    };
    ResearchData* ping = create("ping");
    ResearchData* noCloak = create("nocloak");
    ResearchData* plain = create("plain");
    EXPECT_EQ(ping->m_UpgradeType, ResearchData::Ability);
    EXPECT_EQ(ping->m_upgradeTypeUnion, AB_SensorPing);
    EXPECT_EQ(noCloak->m_upgradeTypeUnion, AB_Cloak);
    // With upgrade type 2 the name "Cloak" is not looked up, and the field holds 1.
    EXPECT_EQ(plain->m_upgradeTypeUnion, 1) << "ignored without an upgrade";

    ping->instantlyCompleteResearch();
    EXPECT_TRUE(scout->isAbilityAble(AB_SensorPing));
    // This item names no target (target type 0), yet it reaches the scout.
    noCloak->instantlyCompleteResearch();
    EXPECT_FALSE(scout->isAbilityAble(AB_Cloak)) << "a value of 0 takes the ability away";
    // Taking one ability away leaves the one gained before in place.
    EXPECT_TRUE(scout->isAbilityAble(AB_SensorPing));
}

// Items, their prerequisite terms and a build batch go into a saved game and come back with their
// player; the research id and the thing's static data are found again.
TEST(ResearchSaveTest, ItemsTermsAndBatchesAreSavedWithTheGame)
{
    // Called in both apps: the ship's record must be registered again before loading, or the build
    // item could not find its static data.
    auto type = [] { SimKit::flyerRecord("SCOUT", 200.0f, 50.0f, 1.0f, vector3(12, 6, 25)); };
    std::string save;
    {
        // This app ends with the block, so the second one starts without its objects and only the
        // save string passes between them.
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        type();
        Player* player = universe->getPlayer(1);
        auto* item = new ResearchData;
        item->m_Name = "Engines";
        // The first text is the research prerequisite and the third the fleet subsystem one; the
        // checks after loading read them from separate terms.
        item->SetDependencies("A | (B & !C)", "", "Module");
        item->m_pPlayer = player;
        item->m_nCost = 800;
        item->m_nTime = 40;
        // 4321 raw is about 4.22 units, so a save that kept whole units would be noticed.
        item->m_nMoneySpent = QV2_Fixed<10>::FromRaw(4321);
        item->m_State = ResearchData::Researching;
        item->m_UpgradeType = ResearchData::Multiplier;
        item->m_upgradeTypeUnion = SPEED;
        item->m_UpgradeValue = 1.25f;
        item->m_DisplayedName = L"Engines";
        player->m_ResearchManager.AddResearchItem(item);
        auto* build = new BuildData;
        // Neither the thing's id and record here nor the research id above is set by hand; the
        // checks after loading expect all three from the names.
        build->m_ThingToBuild = "Scout";
        build->m_Name = "Scout";
        build->m_nDisplayPriority = 20001;
        build->SetDependencies("Engines", "", "");
        build->m_pPlayer = player;
        player->m_BuildManager.AddBuildItem(build);
        // No queue holds this job, yet it goes into the save, so it has to stay alive until the
        // save is taken.
        BuildJobType job(build, 500, QV2_Fixed<10>::FromRaw(2048), true);
        job.numShipsInBatch = 3;
        // Batch and remaining ships differ, so swapping the two fields on loading would show.
        job.numShipsRemaining = 2;
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
    }
    SimKit::GameApp app(2);
    type();
    ASSERT_TRUE(SimKit::loadGame(save));
    ResearchData* item = nullptr;
    BuildData* build = nullptr;
    BuildJobType* job = nullptr;
    // The job is in no player's queue, so the list of all save objects is searched by type. There
    // is one of each kind, which makes the order of the list unimportant.
    for (SaveObject* object : SaveObject::s_list) {
        if (auto* r = dynamic_cast<ResearchData*>(object))
            item = r;
        else if (auto* b = dynamic_cast<BuildData*>(object))
            build = b;
        else if (auto* j = dynamic_cast<BuildJobType*>(object))
            job = j;
    }
    ASSERT_NE(item, nullptr);
    ASSERT_NE(build, nullptr);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(item->m_Name, "Engines");
    EXPECT_EQ(item->m_pPlayer, universe->getPlayer(1));
    EXPECT_EQ(item->m_researchId, static_cast<int32_t>(Qv2Identify::GetResearchId("ENGINES")));
    EXPECT_EQ(item->m_nCost, 800);
    EXPECT_EQ(item->m_nTime, 40);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 4321);
    EXPECT_EQ(item->m_State, ResearchData::Researching);
    EXPECT_EQ(item->m_upgradeTypeUnion, SPEED);
    EXPECT_EQ(item->m_UpgradeValue, 1.25f);
    EXPECT_EQ(item->m_DisplayedName, L"Engines");
    ASSERT_NE(item->m_pResearchDependency, nullptr);
    ASSERT_EQ(item->m_pResearchDependency->m_SubTerms.size(), 2u);
    const Term* group = item->m_pResearchDependency->m_SubTerms[1];
    EXPECT_EQ(item->m_pResearchDependency->m_SubTerms[0]->m_JoinType, Term::OR);
    ASSERT_EQ(group->m_SubTerms.size(), 2u);
    // In "(B & !C)" the mark belongs to C, the second operand, and must survive with it.
    EXPECT_TRUE(group->m_SubTerms[1]->m_bNegated);
    EXPECT_EQ(group->m_SubTerms[1]->m_ValueID, Qv2Identify::GetResearchId("C"));
    ASSERT_NE(item->m_pFleetSubSystemDependency, nullptr);
    EXPECT_EQ(item->m_pFleetSubSystemDependency->m_SubTerms[0]->m_Type, Term::SubSystemPresent);
    EXPECT_EQ(build->m_nDisplayPriority, 20001);
    EXPECT_EQ(build->m_thingId, Qv2Identify::GetEntStaticId("SCOUT"));
    EXPECT_NE(build->m_static, nullptr);
    // Compares pointers: the job has to refer to the very build item that was loaded, not to a
    // copy.
    EXPECT_EQ(job->buildData, build);
    EXPECT_EQ(job->originalCost, 500);
    EXPECT_EQ(job->costPerSecond.Raw(), 2048);
    EXPECT_EQ(job->numShipsInBatch, 3);
    EXPECT_EQ(job->numShipsRemaining, 2);
    EXPECT_TRUE(job->useUnitCaps);
    // The items came back into their player's lists, which own them again; the job type made on the
    // stack belongs to no queue, so nothing owns it in this load.
    Player* player = universe->getPlayer(1);
    // Each list must hold exactly the loaded object, so an item entered twice on loading would
    // fail here.
    EXPECT_EQ(player->m_ResearchManager.getMasterResearchList(), (std::list<ResearchData*>{item}));
    EXPECT_EQ(player->m_BuildManager.getBuildItems(), (std::list<BuildData*>{build}));
    delete job;
}
