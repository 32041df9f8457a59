// Navigation: the mine layouts (sphere and box, dealt into lists), the lay-mines command laying
// and relaying, the hyperspace jump's cost and states, transit and inhibitors, the de-spawn
// command, the waypoint move command, and waypoint paths.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include <list>
#include <memory>
#include <vector>

#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

std::vector<size_t> Sizes(const std::list<std::list<vector3>>& lists)
{
    std::vector<size_t> out;
    for (const auto& list : lists)
        out.push_back(list.size());
    return out;
}

class MineSpheres : public ::testing::Test {
protected:
    MineSpheres() { LayMinesCommand::initialiseSpheres(); }
    ~MineSpheres() override { LayMinesCommand::shutdownSpheres(); }
};

// Sphere k has 2k + 4 divisions: the poles and k + 1 rings of floor(n cos(latitude)) points. The
// totals are worked by hand for the small spheres; the index is floor(radius × density / 1000),
// 19 above 19.
TEST_F(MineSpheres, TheSphereChosenAndItsPointCount)
{
    ASSERT_NE(LayMinesCommand::sphere(0), nullptr);
    EXPECT_EQ(LayMinesCommand::sphere(0)->total, 6u) << "the poles and 4 points on the equator";
    EXPECT_EQ(LayMinesCommand::sphere(1)->total, 12u) << "the poles and two rings of 5 at ±30°";
    EXPECT_EQ(LayMinesCommand::sphere(LayMinesCommand::kSphereCount), nullptr);
    struct Case {
        float radius, density;
        uint32_t sphere;
    };
    const Case cases[] = {
        {5000.0f, 1.0f, 5}, {5000.0f, 10.0f, 19}, {999.0f, 1.0f, 0}, {1000.0f, 1.0f, 1}, {1000.0f, -1.0f, 19},
    };
    for (const Case& c : cases) {
        std::list<std::list<vector3>> out;
        LayMinesCommand::getPointsFromSphereFor(vector3(1, 2, 3), c.radius, c.density, 1, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out.front().size(), LayMinesCommand::sphere(c.sphere)->total) << c.radius << " " << c.density;
        for (const vector3& p : out.front())
            EXPECT_NEAR((p - vector3(1, 2, 3)).length(), c.radius, std::fabs(c.radius) * 1e-5f);
    }
}

TEST_F(MineSpheres, SphereOneSplitsIntoListsOfThreeThreeTwoTwoTwo)
{
    std::list<std::list<vector3>> out;
    LayMinesCommand::getPointsFromSphereFor(vector3::zero, 1000.0f, 1.0f, 5, out);
    EXPECT_EQ(Sizes(out), (std::vector<size_t>{3, 3, 2, 2, 2}));
    // Ring order: the north pole first, the south pole last.
    EXPECT_EQ(out.front().front(), vector3(0, 0, 1000));
    EXPECT_EQ(out.back().back(), vector3(0, 0, -1000));
    // A ring at 30°: z = sin 30° × 1000.
    EXPECT_NEAR(std::next(out.front().begin())->z, 500.0f, 0.05f);
}

// A group without minelayers asks for zero lists: no points, and no division.
TEST_F(MineSpheres, ZeroListsGiveNoPoints)
{
    std::list<std::list<vector3>> out;
    LayMinesCommand::getPointsFromSphereFor(vector3::zero, 1000.0f, 1.0f, 0, out);
    LayMinesCommand::getPointsFromCuboidFor(matrix3::ident, vector3::zero, vector3(100, 100, 100), 0, out);
    EXPECT_TRUE(out.empty());
}

TEST(MineSpheresAbsent, NoSpheresNoPoints)
{
    LayMinesCommand::shutdownSpheres();
    std::list<std::list<vector3>> out;
    LayMinesCommand::getPointsFromSphereFor(vector3::zero, 1000.0f, 1.0f, 2, out);
    EXPECT_TRUE(out.empty());
}

// The box: "mineSpacing" 100; half extents (100, 0, 0) give 3 points along x, 1 on the others; a
// 3 × 2 × 1 box walked as a serpentine and dealt into 4 lists.
TEST(MineBox, GridAndSerpentineDealtIntoLists)
{
    std::list<std::list<vector3>> out;
    LayMinesCommand::getPointsFromCuboidFor(matrix3::ident, vector3::zero, vector3(100, 50, 0), 4, out);
    EXPECT_EQ(Sizes(out), (std::vector<size_t>{2, 2, 1, 1}));
    std::vector<vector3> all;
    for (const auto& list : out)
        all.insert(all.end(), list.begin(), list.end());
    const std::vector<vector3> expected = {vector3(100, 50, 0),   vector3(100, -50, 0), vector3(0, -50, 0),
                                           vector3(0, 50, 0),     vector3(-100, 50, 0), vector3(-100, -50, 0)};
    EXPECT_EQ(all, expected);
}

// ---- Commands in a world ----

class NavigationWorld : public ::testing::Test {
protected:
    NavigationWorld()
    {
        ShipStatic* type = SquadronKit::AbleType("NAV");
        m_jump = SimKit::jumpRecord(type, 1.0f, 0.0f, 1e9f, 2.0f, 1.0f);
        ShipStatic* inhibitor = SquadronKit::AbleType("INHIBITOR");
        inhibitor->abilities[AB_HyperspaceInhibitor] = true;
        inhibitor->hyperspaceInhibitorData = std::make_unique<HyperspaceInhibitorStatic>();
        inhibitor->hyperspaceInhibitorData->m_value = 1000.0f;
        // A type that flies, for the paths.
        ShipStatic* flyer = SimKit::flyerRecord("NAVFLY", 200.0f, 50.0f, 1.0f);
        SimKit::ableToMove(flyer, true);
        flyer->commandData[COMMAND_WaypointMove] = SimKit::commandRecord(COMMAND_WaypointMove);
    }
    static Squadron* Spawn(int32_t player, const vector3& at) { return SquadronKit::Spawn("NAV", player, at); }
    static HyperspaceManager& Manager() { return universe->getHyperspaceManager(); }
    static void Give(int32_t player, int32_t raw)
    {
        universe->getPlayer(player)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(raw));
    }
    static int32_t Held(int32_t player) { return universe->getPlayer(player)->getNumResourceUnitsFixedPoint().Raw(); }

    SquadronKit::Ears ears;
    SimKit::World world{3};
    HyperSpaceCommandStaticInfo* m_jump = nullptr;
};

// The cost is the integer part of c × 1024 for c = distance × costPerMetre (0.1) × factor,
// clamped to [min, max].
TEST_F(NavigationWorld, JumpCostTable)
{
    Squadron* s = Spawn(0, vector3::zero);
    struct Case {
        float minCost, maxCost, distance;
        int32_t raw;
    };
    const Case cases[] = {
        {0.0f, 1e9f, 127.0f, 13004},   // 12.7 RUs
        {100.0f, 300.0f, 10.0f, 102400}, // a short hop pays the minimum
        {100.0f, 300.0f, 1e6f, 307200},  // across the map, the maximum
        {0.0f, 1e9f, 0.0f, 0},
        // Beyond what an integer holds the cost saturates (a conversion gave the lowest integer,
        // a jump that paid the player); a cost that is not a number cannot be paid.
        {3e6f, 1e9f, 0.0f, INT32_MAX},  // 3,000,000 RUs: 3.07e9 units of 1/1024
        {-3e6f, -3e6f, 0.0f, INT32_MIN},
    };
    for (const Case& c : cases) {
        m_jump->m_minCost = c.minCost;
        m_jump->m_maxCost = c.maxCost;
        EXPECT_EQ(HyperSpaceCommand::jumpCost(*s, vector3(0, 0, c.distance)), c.raw) << c.minCost << " " << c.distance;
    }
    m_jump->m_minCost = 0.0f;
    m_jump->m_maxCost = 1e9f;
    m_jump->m_costFactor = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(HyperSpaceCommand::jumpCost(*s, vector3(0, 0, 10)), INT32_MAX) << "not a number";
}

// A jump whose cost is more than an integer holds is refused, and the player keeps every unit.
TEST_F(NavigationWorld, AJumpTooDearForAnIntegerIsRefusedAndPaysNothing)
{
    Squadron* s = Spawn(0, vector3::zero);
    m_jump->m_minCost = 3e6f;
    m_jump->m_maxCost = 1e9f;
    Give(0, 1024000);
    s->orderHyperspaceCommand(vector3(0, 0, 127), vector3(0, 0, 1), vector3(0, 1, 0), 0, Command::CO_Order);
    ears.heard.clear();
    world.tick();
    const auto statuses = ears.of(static_cast<int32_t>(GameEventKind::HyperspaceStatus));
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front().value, 6) << "cannot afford it";
    EXPECT_EQ(Held(0), 1024000);
}

// Exactly affordable jumps; one short by a unit of 1/1024 publishes status 6 and pays nothing.
TEST_F(NavigationWorld, AJumpIsPaidWhenExactlyAffordableAndRefusedWhenShort)
{
    for (int32_t shortBy : {0, 1}) {
        Squadron* s = Spawn(0, vector3(0, 0, 5000.0f * static_cast<float>(shortBy)));
        Give(0, 13004 - shortBy);
        const vector3 from = s->getPositionDtrm();
        s->orderHyperspaceCommand(from + vector3(0, 0, 127), vector3(0, 0, 1), vector3(0, 1, 0), 0, Command::CO_Order);
        ears.heard.clear();
        world.tick();
        const auto statuses = ears.of(static_cast<int32_t>(GameEventKind::HyperspaceStatus));
        ASSERT_FALSE(statuses.empty()) << shortBy;
        if (shortBy == 0) {
            EXPECT_EQ(statuses.front().value, 0);
            EXPECT_EQ(Held(0), 0);
        } else {
            EXPECT_EQ(statuses.front().value, 6);
            EXPECT_EQ(Held(0), 13004 - 1) << "nothing paid";
            // The idle command offered as it ended waits one tick as the frustrated command.
            world.tick();
            EXPECT_NE(SquadronKit::TypeOf(s->getActiveCommand()), COMMAND_Hyperspace);
        }
    }
}

// A whole jump: paid, held by the manager for the transit, placed at the destination with the
// requested heading, recovered, ended.
TEST_F(NavigationWorld, AJumpArrivesAtItsDestination)
{
    Squadron* s = Spawn(0, vector3::zero);
    Give(0, 1 << 30);
    const vector3 to(0, 0, 20000);
    s->orderHyperspaceCommand(to, vector3(1, 0, 0), vector3(0, 1, 0), 0, Command::CO_Order);
    bool inTransit = false;
    for (int tick = 0; tick < 400 && SquadronKit::TypeOf(s->getActiveCommand()) == COMMAND_Hyperspace; ++tick) {
        world.tick();
        inTransit = inTransit || Manager().isInTransit(*s);
    }
    EXPECT_TRUE(inTransit);
    EXPECT_NE(SquadronKit::TypeOf(s->getActiveCommand()), COMMAND_Hyperspace) << "the jump ended";
    EXPECT_FALSE(s->isInHyperspace());
    EXPECT_LT((s->getPositionDtrm() - to).length(), 200.0f);
    EXPECT_GT(s->getLeadShip()->getCoordSys().GetRow(2).x, 0.9f) << "arrives facing +x";
}

// Without effects the recovery wait is skipped: after the formation is placed (state 5) the next
// update enters state 6 with no time left and the one after ends the command.
TEST_F(NavigationWorld, WithoutEffectsTheRecoveryIsSkipped)
{
    Squadron* s = Spawn(0, vector3::zero);
    auto* jump = new HyperSpaceCommand(s, Command::CO_Script, false);
    ASSERT_TRUE(s->addCommand(jump));
    jump->m_State = 4;
    jump->m_destination = vector3(0, 0, 3000);
    EXPECT_TRUE(jump->update(0.05f));
    EXPECT_EQ(jump->m_State, 5);
    EXPECT_TRUE(jump->update(0.05f));
    EXPECT_EQ(jump->m_State, 6);
    EXPECT_FALSE(jump->update(0.05f));
}

// An off-map jump waits while the ship is faster than "minSpeedForHyperspace" (5).
TEST_F(NavigationWorld, AnOffMapJumpWaitsUntilSlow)
{
    Squadron* s = Spawn(0, vector3::zero);
    auto* jump = new HyperSpaceCommand(s, Command::CO_Script, true);
    ASSERT_TRUE(s->addCommand(jump));
    Ship* ship = s->getLeadShip();
    ship->setVelocity(vector3(0, 0, 6));
    ship->Ent::update(0.0f);
    ASSERT_EQ(ship->getLastSpeed(), 6.0f);
    EXPECT_TRUE(jump->update(0.05f));
    EXPECT_EQ(jump->m_State, 1);
    ship->setVelocity(vector3(0, 0, 5));
    ship->Ent::update(0.0f);
    EXPECT_TRUE(jump->update(0.05f));
    EXPECT_EQ(jump->m_State, 2);
}

TEST_F(NavigationWorld, AnUnknownStateEndsTheJump)
{
    Squadron* s = Spawn(0, vector3::zero);
    HyperSpaceCommand jump(s, vector3(0, 0, 100), vector3(0, 0, 1), vector3(0, 1, 0), Command::CO_Order);
    jump.m_State = 7;
    QvTest::FatalReportsExpected fatal;
    EXPECT_FALSE(jump.update(0.05f));
}

// The path from the origin along +z crosses the hostile inhibitor's sphere (radius 1000 about
// (0, 0, 5000)): it stops where it enters, at z = 4000. An allied inhibitor does not stop it; a
// start inside a hostile one is blocked at once.
TEST_F(NavigationWorld, TransitStopsWhereThePathEntersAHostileInhibitor)
{
    Squadron* hostile = SquadronKit::Spawn("INHIBITOR", 2, vector3(0, 0, 5000));
    Squadron* friendly = SquadronKit::Spawn("INHIBITOR", 1, vector3(0, 0, -5000));
    ASSERT_NE(hostile, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_EQ(Manager().getInhibitors().size(), 2u);
    universe->getPlayer(0)->m_allies |= 2u;
    universe->getPlayer(1)->m_allies |= 1u;
    const Player* me = universe->getPlayer(0);
    vector3 stop;
    EXPECT_FALSE(Manager().canHyperspace(vector3::zero, vector3(0, 0, 10000), stop, me));
    EXPECT_NEAR(stop.z, 4000.0f, 0.01f);
    EXPECT_NEAR(stop.x, 0.0f, 0.01f);
    EXPECT_TRUE(Manager().canHyperspace(vector3::zero, vector3(0, 0, -10000), stop, me)) << "allied";
    EXPECT_TRUE(Manager().canHyperspace(vector3::zero, vector3(0, 0, 3000), stop, me)) << "ends short of it";
    EXPECT_FALSE(Manager().canHyperspace(vector3(0, 0, 5500), vector3::zero, stop, me)) << "inside";
    EXPECT_EQ(stop, vector3(0, 0, 5500));
    // A dead inhibitor leaves the set at the next test.
    hostile->getLeadShip()->makeDead(Ent::RD_Damage, 0, nullptr);
    world.tick(2);
    Manager().canHyperspace(vector3::zero, vector3(0, 0, 1), stop, me);
    EXPECT_EQ(Manager().getInhibitors().size(), 1u);
}

// A player whose hyperspace a mission switched off may not jump anywhere (the command ends before
// paying); switched on again, the same order jumps.
TEST_F(NavigationWorld, APlayerWithHyperspaceSwitchedOffCannotJump)
{
    Squadron* s = Spawn(0, vector3::zero);
    Give(0, 1 << 20);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        universe->getPlayer(0)->m_hyperspacing = on;
        EXPECT_EQ(Manager().canHyperspace(*s), on);
        EXPECT_TRUE(Manager().canHyperspace(*Spawn(1, vector3(0, 0, 3000)))) << "another player's switch";
        const int32_t before = Held(0);
        s->orderHyperspaceCommand(vector3(0, 0, 2000), vector3(0, 0, 1), vector3(0, 1, 0), 0, Command::CO_Order);
        world.tick(2);
        EXPECT_EQ(Held(0) < before, on) << "paid only when allowed";
        EXPECT_EQ(SquadronKit::TypeOf(s->getActiveCommand()) == COMMAND_Hyperspace, on);
    }
}

// A squadron in transit towards the far side of an inhibitor drops out on the sphere's edge,
// publishes status 3 and its jump goes on from there (state 4).
TEST_F(NavigationWorld, ASquadronInTransitDropsOutAtAnInhibitor)
{
    SquadronKit::Spawn("INHIBITOR", 2, vector3(0, 0, 5000));
    Squadron* s = Spawn(0, vector3::zero);
    auto* jump = new HyperSpaceCommand(s, vector3(0, 0, 10000), vector3(0, 0, 1), vector3(0, 1, 0), Command::CO_Order);
    ASSERT_TRUE(s->addCommand(jump));
    jump->m_State = 3;
    // Two seconds of transit: 10000 in 40 steps of 250.
    Manager().hyperspaceSquadron(*s);
    ASSERT_TRUE(Manager().isInTransit(*s));
    ears.heard.clear();
    vector3 last = s->getPositionDtrm();
    for (int tick = 0; tick < 60 && Manager().isInTransit(*s); ++tick) {
        last = s->getPositionDtrm();
        Manager().update(0.05f);
    }
    EXPECT_FALSE(Manager().isInTransit(*s));
    EXPECT_EQ(jump->m_State, 4);
    EXPECT_LT(last.z, 4000.0f);
    const auto statuses = ears.of(static_cast<int32_t>(GameEventKind::HyperspaceStatus));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].value, 3);
    EXPECT_NEAR(s->getPositionDtrm().z, 4000.0f, 1.0f) << "placed where the path enters the sphere";
}

// A zero transit time still makes a finite step (the 1e-9 floor) and arrives on the next update.
TEST_F(NavigationWorld, AZeroSecondTransitArrivesAtTheNextUpdate)
{
    m_jump->m_transitTime = 0.0f;
    Squadron* s = Spawn(0, vector3::zero);
    auto* jump = new HyperSpaceCommand(s, vector3(0, 0, 3000), vector3(0, 0, 1), vector3(0, 1, 0), Command::CO_Order);
    ASSERT_TRUE(s->addCommand(jump));
    jump->m_State = 3;
    Manager().hyperspaceSquadron(*s);
    ASSERT_EQ(Manager().getGroups().size(), 1u);
    EXPECT_TRUE(std::isfinite(Manager().getGroups()[0]->step.z));
    Manager().update(0.05f);
    EXPECT_EQ(jump->m_State, 4);
    EXPECT_FALSE(s->isInHyperspace());
}

// De-spawn: out at the first update; every other command waits as frustrated; back without
// effects in the same update that sees the arrival, keeping its heading.
TEST_F(NavigationWorld, DeSpawnAndSpawnBackWithoutEffects)
{
    Squadron* s = Spawn(0, vector3::zero);
    const vector3 heading = s->m_formation->getCoordSys().GetRow(2);
    s->orderDespawnCommand(0, Command::CO_Script);
    auto* out = dynamic_cast<DeSpawnCommand*>(s->getActiveCommand());
    ASSERT_NE(out, nullptr);
    world.tick();
    EXPECT_EQ(out->m_State, DeSpawnCommand::Away);
    EXPECT_TRUE(s->isInHyperspace());
    s->orderMoveCommand(vector3(0, 0, 100), 0, false, Command::CO_Order);
    EXPECT_EQ(s->getActiveCommand(), out);
    EXPECT_EQ(SquadronKit::TypeOf(s->m_pFrustratedCommand), COMMAND_Move);
    world.tick(20);
    EXPECT_EQ(s->getActiveCommand(), out) << "held out until spawned";
    out->spawn(vector3(8000, 0, 0), false, false);
    EXPECT_EQ(out->m_State, DeSpawnCommand::Arriving);
    EXPECT_FALSE(out->update(0.05f)) << "placed and finished in the same update";
    EXPECT_EQ(out->m_State, DeSpawnCommand::Done);
    EXPECT_LT((s->getPositionDtrm() - vector3(8000, 0, 0)).length(), 1.0f);
    EXPECT_LT((s->m_formation->getCoordSys().GetRow(2) - heading).length(), 1e-4f);
}

// With effects it finishes when the progress reaches 1, or at once through jumpEffectToEnd.
TEST_F(NavigationWorld, DeSpawnWithEffectsEndsWithTheProgress)
{
    for (bool cut : {false, true}) {
        Squadron* s = Spawn(0, vector3(0, 0, cut ? 3000.0f : 0.0f));
        DeSpawnCommand command(s, Command::CO_Script);
        command.m_State = DeSpawnCommand::Arriving;
        command.m_useHyperspaceEffects = true;
        command.m_repositionForCollision = false;
        command.m_destination = vector3(5000, 0, 0);
        EXPECT_TRUE(command.update(0.05f));
        EXPECT_EQ(command.m_State, DeSpawnCommand::EffectStart);
        EXPECT_TRUE(command.update(0.05f));
        EXPECT_EQ(command.m_State, DeSpawnCommand::EffectRunning);
        if (cut) {
            command.jumpEffectToEnd();
            EXPECT_EQ(command.m_State, DeSpawnCommand::Done);
            EXPECT_FALSE(command.update(0.05f));
            continue;
        }
        int updates = 0;
        while (command.update(0.05f) && updates < 10000)
            ++updates;
        EXPECT_GT(updates, 0);
        EXPECT_GE(s->m_hyperspaceProgress, 1.0f);
    }
}

// ---- Lay mines ----

// The states: fly to the first point, stop, wait the type's drop time (2.5 s without a record's
// value), drop (the point leaves the list), next. An empty list is looked at every 3 s; the
// command never ends itself.
TEST_F(NavigationWorld, LayingWalksTheListAndNeverEnds)
{
    Squadron* s = SquadronKit::Spawn("NAVFLY", 0, vector3::zero);
    LayMinesCommand command(s, {vector3(0, 0, 0), vector3(0, 0, 10)}, Command::CO_Order);
    EXPECT_TRUE(command.update(0.05f));
    EXPECT_EQ(command.m_State, 1);
    EXPECT_EQ(command.getDestinationDtrm(), vector3(0, 0, 0));
    int updates = 0;
    while (command.m_State == 1 && updates++ < 200) {
        world.tick();
        command.update(0.05f);
    }
    ASSERT_EQ(command.m_State, 2) << "arrived at the first point";
    EXPECT_EQ(command.m_Time, 2.5f) << "no drop time in the type's record";
    int waits = 0;
    while (command.m_State == 2 && waits++ < 1000)
        EXPECT_TRUE(command.update(0.1f));
    EXPECT_EQ(waits, 27) << "25 updates of 0.1 s bring 2.5 s to 0, the next drops";
    EXPECT_EQ(command.m_points.size(), 1u);
    command.m_points.clear();
    command.m_State = 0;
    EXPECT_TRUE(command.update(0.05f));
    EXPECT_EQ(command.m_Time, 3.0f) << "an empty list is looked at again in 3 s";
    EXPECT_TRUE(command.update(0.05f));
}

// A mine of the command that leaves the world puts its launch point back at the end of the list,
// after the points still to lay; other objects leaving change nothing.
TEST_F(NavigationWorld, ALostMineIsLaidAgainAfterTheRest)
{
    Squadron* s = Spawn(0, vector3::zero);
    LayMinesCommand command(s, {vector3(0, 0, 500), vector3(0, 0, 600)}, Command::CO_Order);
    auto* mine = static_cast<Missile*>(SimKit::spawnOfType(EntType::Missile, vector3(0, 0, 100)));
    ASSERT_NE(mine, nullptr);
    mine->SetInitialGoal(vector3(0, 0, 100));
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(0, 0, 900));
    command.m_droppedMines.push_back(mine);
    command.m_droppedMines.push_back(rock);
    delete rock;
    EXPECT_EQ(command.m_points.size(), 2u);
    delete mine;
    EXPECT_EQ(command.m_points, (std::list<vector3>{vector3(0, 0, 500), vector3(0, 0, 600), vector3(0, 0, 100)}));
}

// ---- Waypoint move ----

TEST_F(NavigationWorld, TheStartIndexIsClampedToThePath)
{
    Squadron* s = Spawn(0, vector3::zero);
    WaypointMoveCommand path(s, {vector3(0, 0, 100), vector3(0, 0, 200)}, true, 7, false, false, EntID(),
                             Command::CO_Order);
    EXPECT_EQ(path.m_current, 1);
    EXPECT_EQ(path.getNextDestinationIndex(), 1) << "clamped: no longer the start index";
}

// Flying the path: the points visited in order, forward, backward and looped.
TEST_F(NavigationWorld, PathsAreFlownInOrder)
{
    struct Case {
        bool forward, looped;
        uint32_t start;
        std::vector<int32_t> visits;  // the indices flown to, in order, until the end or the cap
        bool ends;
    };
    const Case cases[] = {
        {true, false, 0, {0, 1, 2}, true},
        {true, false, 2, {2}, true},
        {false, true, 0, {0, 2, 1, 0, 2}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const float x = 20000.0f * static_cast<float>(n++);
        Squadron* s = SquadronKit::Spawn("NAVFLY", 0, vector3(x, 0, 0));
        const std::vector<vector3> points = {vector3(x, 0, 600), vector3(x + 600, 0, 600), vector3(x + 600, 0, 0)};
        s->orderWaypointMoveCommand(0, points, c.forward, c.start, c.looped, false, EntID(), Command::CO_Order);
        std::vector<int32_t> visits;
        bool ended = false;

        for (int tick = 0; tick < 4000 && visits.size() < c.visits.size(); ++tick) {
            auto* path = dynamic_cast<WaypointMoveCommand*>(s->getActiveCommand());
            if (path == nullptr) {
                ended = true;
                break;
            }
            if (visits.empty() || visits.back() != path->m_current)
                visits.push_back(path->m_current);
            world.tick();
        }
        for (int tick = 0; tick < 4000 && c.ends && !ended; ++tick) {
            ended = dynamic_cast<WaypointMoveCommand*>(s->getActiveCommand()) == nullptr;
            world.tick();
        }
        EXPECT_EQ(visits, c.visits) << c.forward << c.looped << c.start;
        EXPECT_EQ(ended, c.ends) << c.forward << c.looped << c.start;
    }
}

// A command given in the same frame runs at the end of an unlooped path.
TEST_F(NavigationWorld, TheFinalCommandRunsWhenAnUnloopedPathEnds)
{
    Squadron* s = SquadronKit::Spawn("NAVFLY", 0, vector3::zero);
    s->orderWaypointMoveCommand(0, {vector3(0, 0, 300)}, true, 0, false, false, EntID(), Command::CO_Order);
    s->orderMoveCommand(vector3(500, 0, 0), 0, false, Command::CO_Order);
    EXPECT_EQ(SquadronKit::TypeOf(s->getActiveCommand()), COMMAND_WaypointMove);
    int tick = 0;
    while (SquadronKit::TypeOf(s->getActiveCommand()) == COMMAND_WaypointMove && tick++ < 4000)
        world.tick();
    EXPECT_EQ(SquadronKit::TypeOf(s->getActiveCommand()), COMMAND_Move);
}

// ---- Waypoints ----

TEST(Waypoints, EndingAnEmptyPathDeletesItAndDeletingTheLastPointRemovesThePath)
{
    SimKit::World world{2};
    WaypointManager manager;
    manager.newPath();
    manager.endPath();
    EXPECT_TRUE(manager.getPaths().empty());
    manager.newPath();
    Selection added(manager.addPoint(vector3(0, 0, 0)));
    manager.addPoint(vector3(1000, 0, 0));
    manager.endPath();
    ASSERT_EQ(manager.getPaths().size(), 1u);
    EXPECT_EQ(manager.getPaths()[0]->size(), 2u);
    EXPECT_EQ(manager.getEnts().count(), 2u);
    manager.deletePoints(added);
    ASSERT_EQ(manager.getPaths().size(), 1u);
    Selection rest;
    rest.push_back(manager.getPaths()[0]->getWaypoints()[0]);
    manager.deletePoints(rest);
    EXPECT_TRUE(manager.getPaths().empty());
    EXPECT_EQ(manager.getEnts().count(), 0u);
}

// The mouse ray looks down -y onto a path along x at y = 0: within 600 it finds it; farther not.
TEST(Waypoints, TheMouseFindsAPathWithinTheSnapDistance)
{
    SimKit::World world{2};
    WaypointManager manager;
    manager.newPath();
    manager.addPoint(vector3(0, 0, 0));
    manager.addPoint(vector3(1000, 0, 0));
    manager.addPoint(vector3(2000, 0, 0));
    manager.endPath();
    vector3 near;
    EXPECT_TRUE(manager.isPointNearPath2D(vector3(1500, 1000, 599), vector3(0, -1, 0), &near));
    EXPECT_NEAR(near.x, 1500.0f, 0.01f);
    EXPECT_EQ(manager.getFirstIndex(), 1);
    // The join point, then the waypoints from the segment's start to the last.
    EXPECT_EQ(manager.getCurrentPath(),
              (std::vector<vector3>{near, vector3(1000, 0, 0), vector3(2000, 0, 0)}));
    EXPECT_EQ(manager.getArrowDir(), vector3(1, 0, 0));
    EXPECT_FALSE(manager.isPointNearPath2D(vector3(1500, 1000, 601), vector3(0, -1, 0), &near));
    EXPECT_TRUE(manager.getCurrentPath().empty());
}

TEST(Waypoints, TheFirstOfTwoSameNamedLevelPathsWins)
{
    SimKit::World world{2};
    PathList list;
    auto* first = new WaypointPath("route");
    first->append(new Waypoint(vector3(1, 0, 0)));
    auto* second = new WaypointPath("route");
    list.addPath(first);
    list.addPath(second);
    EXPECT_EQ(list.getPathByName("route"), first);
    EXPECT_EQ(list.getPathByName("Route"), nullptr) << "names match exactly";
    EXPECT_EQ(first->getWaypoints()[0]->pPath, first);
}

// Closest points of two segments, worked by hand.
TEST(Waypoints, ClosestPointsOfTwoSegments)
{
    float s = -1.0f, t = -1.0f;
    vector3 p, q;
    EXPECT_NEAR(intersectionOfTwo3DLines(vector3(0, 0, 0), vector3(10, 0, 0), vector3(5, 3, -5), vector3(5, 3, 5), &s,
                                         &t, &p, &q),
                3.0f, 1e-5f);
    EXPECT_NEAR(s, 0.5f, 1e-6f);
    EXPECT_NEAR(t, 0.5f, 1e-6f);
    EXPECT_EQ(intersectionOfTwo3DLines(vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0), vector3(2, 1, 0), &s,
                                       nullptr, nullptr, nullptr),
              0.0f)
        << "parallel";
}

}  // namespace
