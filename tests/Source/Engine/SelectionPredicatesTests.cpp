// The selection predicates over a kit world of three players (0 the local player, 1 its ally, 2 an
// enemy, and the universe's neutral player): one table of objects against every predicate, the
// order of selIsEntSelectable's tests, subsystems judged by their ship, the capture rules and the
// salvage-capture latch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Builds a small game world for each test and asks the selection predicates about the objects in
// it. The constructor makes one fully equipped ship type and one bare type, spawns four ships that
// differ in owner, and adds a waypoint, an asteroid and two mounted subsystems. A test reads the
// answers from that starting state, changes one fact at a time (a flag, a manager's state, a
// type's record or an alliance) and asks again. Simple predicates take just the object; the others
// also take a pointer to int32_t values to compare with.
class SelectionPredicates : public ::testing::Test {
protected:
    // The members, world among them, are initialised before this body runs, so the players, the
    // universe and the spawning functions can be used here.
    SelectionPredicates()
    {
        // Players 0 and 1 are paired before any question is asked; the ally column of the table
        // and the latch-repair answers depend on it.
        Alliance::instance()->setAlliance(0, 1);
        // The records go onto the type before the first ship is spawned from it, because a ship's
        // managers follow from its type: a ship of SP_BARE, which has no repairData, ends up
        // without a repair manager.
        ShipStatic* able = SquadronKit::AbleType("SP_SHIP");
        able->captureData = std::make_unique<ShipStatic::LatchPointData>();
        able->salCapData = std::make_unique<ShipStatic::LatchPointData>();
        able->militaryUnit = true;
        able->allowScuttle = true;
        able->commandData[COMMAND_Dock] = std::make_unique<DockCommandStaticInfo>(true);
        // Repairable by latching on, and salvageable: the ships carry a repair manager.
        able->repairData = std::make_unique<ShipStatic::LatchPointData>();
        able->salvageData = std::make_unique<ShipStatic::LatchPointData>();
        // A type with none of those records.
        SquadronKit::AbleType("SP_BARE");
        // The four ships share one type, so wherever their answers differ in the table the cause
        // is the owner and not the equipment.
        own = SimKit::spawnSquadronShip("SP_SHIP", 0, vector3(0, 0, 0));
        ally = SimKit::spawnSquadronShip("SP_SHIP", 1, vector3(100, 0, 0));
        enemy = SimKit::spawnSquadronShip("SP_SHIP", 2, vector3(200, 0, 0));
        neutral = SimKit::spawnSquadronShip("SP_SHIP", 0, vector3(300, 0, 0));
        // The ship is spawned for player 0 and then handed to the player the universe returns for
        // -1, which is how it comes to be neutral.
        neutral->setPlayerOwner(universe->getPlayer(-1));
        waypoint = SimKit::spawnOfType(EntType::Waypoint, vector3(0, 0, 500));
        asteroid = SimKit::spawnOfType(EntType::Asteroid, vector3(0, 0, 600));
        // A destroyable subsystem on the local player's ship and one on the enemy's.
        SimKit::plainRecord(EntType::SubSystem, "SP_SUB");
        // Both mounts use this one static record, so it is made destroyable before either
        // subsystem is attached.
        m_point.m_healthType = HP_DESTROYABLE;
        ownSub = Mount(own, m_ownManager, m_ownMount, universe->getPlayer(0));
        enemySub = Mount(enemy, m_enemyManager, m_enemyMount, universe->getPlayer(2));
    }
    ~SelectionPredicates() override
    {
        // The mounts are members and die after this body but before world, which is declared ahead
        // of them. Detaching here keeps the subsystems, which live in the world, from pointing at
        // destroyed mounts while the world is torn down.
        ownSub->setHardPointAfterRestore(nullptr);
        enemySub->setHardPointAfterRestore(nullptr);
    }
    // Links a new subsystem to a ship in steps: the manager learns its ship, the mount its manager
    // and static record, and the subsystem its mount. A predicate can then go from subsystem to
    // mount to manager to ship, which is how a subsystem gets judged by its ship.
    SubSystem* Mount(Ship* ship, HardPointManager& manager, HardPoint& mount, Player* owner)
    {
        manager.bind(ship);
        mount.setManager(&manager);
        mount.setStatic(&m_point);
        SubSystem* sub = SimKit::file(new SubSystem("SP_SUB", true, owner), ship->getPosition());
        sub->setHardPoint(&mount);
        return sub;
    }

    // Declared first so that it is built before the mounts and managers and destroyed after them.
    SimKit::World world{3};
    Ship* own = nullptr;
    Ship* ally = nullptr;
    Ship* enemy = nullptr;
    Ship* neutral = nullptr;
    Ent* waypoint = nullptr;
    Ent* asteroid = nullptr;
    SubSystem* ownSub = nullptr;
    SubSystem* enemySub = nullptr;
    HardPointStatic m_point;
    HardPointManager m_ownManager, m_enemyManager;
    HardPoint m_ownMount, m_enemyMount;
};

// Runs each predicate over the same eight objects in the starting state. A row reads as one rule:
// "enemy" is 1 for the enemy ship and for the subsystem on it, and 0 for the neutral ship, which
// is therefore not hostile.
TEST_F(SelectionPredicates, EachPredicateAnswersByOwnerKindAndState)
{
    using P = bool (*)(const Ent*);
    // The flags are matched to the objects by position alone, and vector<bool> does no bounds
    // check on [], so a new row needs exactly eight values.
    struct Row {
        const char* name;
        P predicate;
        // own, ally, enemy, neutral, waypoint, asteroid, own subsystem, enemy subsystem
        std::vector<bool> expected;
    } rows[] = {
        {"controllable ship", selIsEntControllableShip, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"controllable subsystem", selIsEntControllableSubSystem, {0, 0, 0, 0, 0, 0, 1, 0}},
        {"waypoint", selIsEntAWaypoint, {0, 0, 0, 0, 1, 0, 0, 0}},
        {"enemy", selIsEntEnemy, {0, 0, 1, 0, 0, 0, 0, 1}},
        {"ally", selIsEntAlly, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"current player's", selIsEntCurrentPlayers, {1, 0, 0, 0, 1, 0, 1, 0}},
        {"selectable", selIsEntSelectable, {1, 1, 1, 1, 1, 0, 1, 1}},
        {"a resource", selIsEntAResource, {0, 0, 0, 0, 0, 1, 0, 0}},
        {"attackable", selIsEntAttackable, {0, 0, 1, 0, 0, 0, 0, 1}},
        {"force-attackable", selIsEntForceAttackable, {1, 1, 1, 1, 0, 1, 1, 1}},
        {"focusable", selIsEntFocusable, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"military", selIsShipMilitary, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"guardable", selIsEntGuardable, {1, 1, 0, 1, 0, 0, 0, 0}},
        {"capturable", selIsEntCapturable, {0, 0, 1, 1, 0, 0, 0, 1}},
        {"salvage-capturable", selIsEntSalvageCapturable, {0, 0, 1, 1, 0, 0, 0, 0}},
        {"retireable subsystem", selIsRetireableSubSystem, {0, 0, 0, 0, 0, 0, 1, 0}},
        {"scuttle", selCanEntScuttle, {1, 1, 1, 1, 0, 0, 1, 0}},
        {"dock", selShipCanDock, {1, 1, 1, 1, 0, 0, 0, 0}},
        {"latched", selIsEntLatched, {0, 0, 0, 0, 1, 0, 0, 0}},
        // The current player's and its ally's ships; a subsystem is no ship.
        {"latch-repairable", selIsLatchRepairable, {1, 1, 0, 0, 0, 0, 0, 0}},
        // Any owner's ship of a salvageable type.
        {"salvageable", selIsEntSalvageable, {1, 1, 1, 1, 0, 0, 0, 0}},
        // No ship is in a strike group: any may join, none may leave; the rest always may.
        {"joins a strike group", selCanJoinStrikeGroup, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"leaves a strike group", selCanLeaveStrikeGroup, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"in a strike group that splits", selIsInStrikeGroup, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a single batch", selIsSingleBatch, {0, 0, 0, 0, 0, 0, 0, 0}},
        // The type forms gates; no gate is being formed.
        {"a ready gate", selIsEntReadyHyperspaceGate, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a single gate", selIsEntSingleHyperspaceGate, {1, 1, 0, 1, 0, 0, 0, 0}},
    };
    // This order is the column order of the table. Adding an object means adding a value to each
    // row and an entry to names as well.
    const std::vector<Ent*> objects{own, ally, enemy, neutral, waypoint, asteroid, ownSub, enemySub};
    const char* names[] = {"own", "ally", "enemy", "neutral", "waypoint", "asteroid", "own sub", "enemy sub"};
    for (const Row& row : rows)
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(row.predicate(objects[i]), row.expected[i]) << row.name << " of " << names[i];
    // A null object has to give false even from predicates that accept all eight objects, such as
    // "focusable" and "joins a strike group".
    for (const Row& row : rows)
        EXPECT_FALSE(row.predicate(nullptr)) << row.name << " of nothing";
}

// Latch repair and salvage need the type's records: the same owners with a bare type are neither.
TEST_F(SelectionPredicates, LatchRepairAndSalvageNeedTheTypesRecords)
{
    // The owners repeat those of own and ally, which leaves the type as the only difference that
    // can turn the answers to false.
    Ship* ownBare = SimKit::spawnSquadronShip("SP_BARE", 0, vector3(0, 0, 800));
    Ship* allyBare = SimKit::spawnSquadronShip("SP_BARE", 1, vector3(100, 0, 800));
    // Confirms the setup before the table relies on it: the type with repairData yields a manager
    // and the bare type yields none.
    ASSERT_NE(own->getRepairManager(), nullptr);
    EXPECT_EQ(ownBare->getRepairManager(), nullptr);
    const struct {
        const Ent* ent;
        const char* name;
        bool repairable, salvageable;
    } rows[] = {
        {own, "own", true, true},
        {ally, "ally", true, true},
        {ownBare, "own, bare type", false, false},
        {allyBare, "ally, bare type", false, false},
        {enemy, "enemy", false, true},
    };
    // The enemy row separates the two rules: repair asks for a friendly owner as well as the
    // record, while salvage asks for the record alone.
    for (const auto& row : rows) {
        EXPECT_EQ(selIsLatchRepairable(row.ent), row.repairable) << row.name;
        EXPECT_EQ(selIsEntSalvageable(row.ent), row.salvageable) << row.name;
    }
    // The ally turned enemy is no longer repaired.
    Alliance::instance()->breakAlliance(0, 1);
    // The ship still has its type and its repair manager, so only the broken alliance can explain
    // the change.
    EXPECT_FALSE(selIsLatchRepairable(ally));
    EXPECT_TRUE(selIsLatchRepairable(own));
    // The alliance table is reached through a shared instance, so the pairing made by the
    // constructor is put back.
    Alliance::instance()->setAlliance(0, 1);
}

// The selected mark, the health and a resource's amount are the object's own.
TEST_F(SelectionPredicates, MarksHealthAndAmountsAreReadFromTheObject)
{
    // Marks are set on objects of different owners and kinds, a ship of player 0 and a subsystem
    // of player 2, to show that the owner plays no part in being selected.
    own->setSelected(true);
    enemySub->setSelected(true);
    // Half of the maximum makes this the one damaged object in the table; the others are expected
    // to report no damage.
    ally->setCurrentHealth(ally->getMaxHealth() * 0.5f);
    // Emptied so that it stays a resource yet has nothing to harvest; the last two rows of the
    // table tell these apart.
    static_cast<Resource*>(asteroid)->setResourceValue(QV2_Fixed<10>(0));
    // A rock a harvester can latch onto holds what its type gives it.
    auto* rockType = dynamic_cast<AsteroidStatic*>(SimKit::plainRecord(EntType::Asteroid, "SP_ROCK", 500.0f));
    ASSERT_NE(rockType, nullptr);
    // The amount and the latch point are written to the type before the spawn, since the rock
    // takes its amount from the type when it is made.
    rockType->resourceValue = 250;
    rockType->latchPoints.assign(1, LatchManager::LatchPoint());
    Asteroid* rock = SpawnAsteroid("SP_ROCK", vector3(0, 0, 900), vector3::zero, matrix3::ident, vector3::zero, 100,
                                   false, false);
    ASSERT_NE(rock, nullptr);
    // Without a positive amount the harvestable row would fail for a reason unrelated to the
    // predicate, so the test stops here instead.
    ASSERT_GT(rock->getResourceValue(), QV2_Fixed<10>(0));
    struct Row {
        const char* name;
        bool (*predicate)(const Ent*);
        // own, ally, enemy, empty rock, rock holding resources, enemy subsystem
        std::vector<bool> expected;
    } rows[] = {
        {"selected", selIsEntSelected, {1, 0, 0, 0, 0, 1}},
        {"damaged", selIsEntDamaged, {0, 1, 0, 0, 0, 0}},
        {"harvestable: only the rock holding resources", selIsEntHarvestable, {0, 0, 0, 0, 1, 0}},
        {"a resource, empty or not", selIsEntAResource, {0, 0, 0, 1, 1, 0}},
    };
    // Six objects for six columns, in the order given in Row; a failure message names the object
    // by its index here, so "object 4" is the rock holding resources.
    const std::vector<Ent*> objects{own, ally, enemy, asteroid, rock, enemySub};
    for (const Row& row : rows)
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(row.predicate(objects[i]), row.expected[i]) << row.name << " of object " << i;
    own->setSelected(false);
    enemySub->setSelected(false);
}

// Switches LF_NotSelectable on and off for a ship, its subsystem and a waypoint. For the subsystem
// both flags count: its own or its ship's is enough to refuse it.
TEST_F(SelectionPredicates, UnselectableObjectsFailFirstAndSubsystemsFollowTheirShip)
{
    own->setLocalFlag(Ent::LF_NotSelectable, true);
    EXPECT_FALSE(selIsEntSelectable(own));
    EXPECT_FALSE(selIsEntControllableShip(own));
    EXPECT_FALSE(selIsEntCurrentPlayers(own));
    // The subsystem's own flag is still clear at this point, so the refusal can only come from the
    // ship it is mounted on.
    EXPECT_FALSE(selIsEntSelectable(ownSub)) << "judged by its ship";
    own->setLocalFlag(Ent::LF_NotSelectable, false);
    EXPECT_TRUE(selIsEntSelectable(ownSub));
    // Now the ship is selectable again and only the subsystem carries the flag, which is the
    // opposite case.
    ownSub->setLocalFlag(Ent::LF_NotSelectable, true);
    EXPECT_FALSE(selIsEntSelectable(ownSub)) << "whatever its ship";
    ownSub->setLocalFlag(Ent::LF_NotSelectable, false);

    // A waypoint belongs to nobody and still counts as the current player's; an unselectable one
    // does not.
    EXPECT_TRUE(selIsEntCurrentPlayers(waypoint));
    waypoint->setLocalFlag(Ent::LF_NotSelectable, true);
    EXPECT_FALSE(selIsEntCurrentPlayers(waypoint));
    EXPECT_FALSE(selIsEntSelectable(waypoint));
}

// Walks the activation states. State 1 leaves the answer to the owner, which is why the table has
// 0 for own and 1 for enemy and neutral; 2 opens the object to anyone and 0 closes it to everyone.
TEST_F(SelectionPredicates, CaptureFollowsTheManagersActivationState)
{
    CaptureManager* manager = own->getCaptureManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(selIsEntCapturable(own)) << "own ship, activation 1";
    manager->m_activationState = 2;
    EXPECT_TRUE(selIsEntCapturable(own)) << "activation 2: capturable by anyone";
    EXPECT_TRUE(selIsEntCapturable(ownSub)) << "a subsystem answers by its ship's manager";
    // The enemy starts out capturable, so state 0 has to override the hostile owner, both for the
    // ship and for the subsystem that asks the ship's manager.
    enemy->getCaptureManager()->m_activationState = 0;
    EXPECT_FALSE(selIsEntCapturable(enemy)) << "activation 0: never";
    EXPECT_FALSE(selIsEntCapturable(enemySub));

    SalCapManager* salCap = own->getSalCapManager();
    ASSERT_NE(salCap, nullptr);
    // Salvage capture has a manager and state of its own; the changes made to the capture manager
    // above do not reach it.
    salCap->m_activationState = 2;
    EXPECT_TRUE(selIsEntSalvageCapturable(own));
    neutral->getSalCapManager()->m_activationState = 0;
    EXPECT_FALSE(selIsEntSalvageCapturable(neutral));
    // An object of type Salvage qualifies by its kind, unlike the ships above, which answer
    // through a manager.
    EXPECT_TRUE(selIsEntSalvageCapturable(SimKit::spawnOfType(EntType::Salvage, vector3::zero))) << "salvage always";
}

TEST_F(SelectionPredicates, AShipHeldByASalvageCaptureLatchMayOnlyDock)
{
    int32_t dock = AB_Dock, move = AB_Move;
    // The Ext form reads two abilities and wants both: a held ship passes {Dock, Dock} and fails
    // {Dock, Move}.
    int32_t both[2] = {AB_Dock, AB_Dock}, mixed[2] = {AB_Dock, AB_Move};
    // Both abilities are confirmed while the ship is free, so that the later refusal of move can
    // be put down to the latch state alone.
    EXPECT_TRUE(selShipIsCurrentlyAble(own, &move));
    EXPECT_TRUE(selShipIsCurrentlyAble(own, &dock));
    own->getSalCapManager()->m_state = SalCapManager::Held;
    EXPECT_FALSE(selShipIsCurrentlyAble(own, &move));
    EXPECT_TRUE(selShipIsCurrentlyAble(own, &dock));
    EXPECT_TRUE(selShipIsCurrentlyAbleExt(own, both));
    EXPECT_FALSE(selShipIsCurrentlyAbleExt(own, mixed));
    // Back in Idle the mixed pair passes again, which shows that the state is read at each call.
    own->getSalCapManager()->m_state = SalCapManager::Idle;
    EXPECT_TRUE(selShipIsCurrentlyAbleExt(own, mixed));
    // A missing ability pointer gives false and is not read.
    EXPECT_FALSE(selShipIsCurrentlyAble(own, nullptr));
    EXPECT_FALSE(selShipIsCurrentlyAble(asteroid, &move)) << "not a ship";
}

// Puts the enemy's type into an attack family whose numParam is 0 and expects both ordinary and
// forced attack to be refused.
TEST_F(SelectionPredicates, AnAttackFamilyWithNumParamZeroProtectsEvenAnEnemy)
{
    FamilyList& families = FamilyListMgr::instance()->getList(FamilyListMgr::Attack);
    Family& peaceful = families.AddFamily("SP_PEACEFUL");
    peaceful.numParam = 0;
    const int32_t index = families.GetFamilyIndex("SP_PEACEFUL", false, true);
    // GetFamilyIndex must have found the new family, since its result is about to be stored as the
    // type's AttackFamily.
    ASSERT_GE(index, 0);
    // The family is kept in the static record that all SP_SHIP ships share, so the old value is
    // saved here and written back after the checks.
    const int32_t before = enemy->getStatic()->AttackFamily;
    EXPECT_TRUE(selIsEntAttackable(enemy));
    enemy->getStatic()->AttackFamily = index;
    EXPECT_FALSE(selIsEntAttackable(enemy));
    // Forced attack accepts even the local player's own ship in the table, so a refusal here shows
    // that the family outranks it.
    EXPECT_FALSE(selIsEntForceAttackable(enemy));
    int32_t family = index;
    EXPECT_TRUE(selIsAttackFamily(enemy, &family));
    enemy->getStatic()->AttackFamily = before;

    // The predicate reads its parameter as an int32_t, so the enum value is converted into a
    // variable whose address can be passed.
    int32_t asteroidType = static_cast<int32_t>(EntType::Asteroid);
    EXPECT_TRUE(selIsEntType(asteroid, &asteroidType));
    EXPECT_FALSE(selIsEntType(own, &asteroidType));
}

}  // namespace
