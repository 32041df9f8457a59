// The idle command on a stepped clock: its states, watching for retaliation on the squadron's scan
// ticks, the return home after the type's delay, strike-group leader changes and explosions; a
// stop order restored from a saved game.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::CallRecorder;
using SquadronKit::Heard;
using SquadronKit::TypeOf;

class IdleCommandTest : public ::testing::Test {
protected:
    IdleCommandTest()
    {
        auto* type = SquadronKit::AbleType("IDLER");
        type->autoHomeDistance = 500.0f;
        type->autoHomeDelay = 1.0f;
    }
    Squadron* Spawn(int32_t player, const vector3& at) { return SquadronKit::Spawn("IDLER", player, at); }
    IdleCommand* Idle(Squadron* s) { return dynamic_cast<IdleCommand*>(s->m_pActiveCommand); }

    SimKit::World world{3};
};

// An idle command from the squadron itself: it aims the formation (state 0), waits no time (1),
// watches (2); once the homing delay of 1 s has run, a squadron more than 100 units from home flies
// there (3) and, its formation arrived, watches for good with homing off.
TEST_F(IdleCommandTest, StatesOnASteppedClockAndTheReturnHome)
{
    Squadron* squadron = Spawn(0, vector3(0, 0, 0));
    squadron->setLastHomeLoc(vector3(0, 0, 0), vector3(0, 0, 1));
    squadron->getLeadShip()->setTransform(vector3(1000, 0, 0), matrix3::ident);
    // A fresh idle command on a squadron away from home.
    squadron->setActiveCommand(new IdleCommand(squadron, Command::CO_Internal));
    IdleCommand* idle = Idle(squadron);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_State, IdleCommand::Start);
    EXPECT_FALSE(idle->homingDisabled());
    EXPECT_EQ(idle->homingCountdown(), 1.0f) << "the type's delay";
    CallRecorder recorder;
    squadron->updateCommand(0.05f);
    EXPECT_EQ(recorder.count("Formation::Idle"), 1u) << "state 0 holds the place";
    EXPECT_EQ(idle->m_State, IdleCommand::Watching) << "no time to wait: on to watching in the same update";
    // 19 more updates leave 1 - 20 × 0.05 ≥ 0 or just under; by 22 the delay has run out.
    int homedAt = 0;
    for (int i = 2; i <= 25 && homedAt == 0; ++i) {
        squadron->updateCommand(0.05f);
        if (idle->m_State == IdleCommand::ReturningHome)
            homedAt = i;
    }
    EXPECT_GE(homedAt, 20);
    EXPECT_LE(homedAt, 22);
    const FormationTargetInfo* flying = squadron->m_formation->getFlightTarget();
    ASSERT_NE(flying, nullptr);
    EXPECT_NEAR(flying->getDynamicPoint().getPosition().x, 500.0f, 1e-3f) << "500 units toward home";
    // The formation arrives (ship and body put on the goal, which is used up over two of the
    // formation's ticks): watching, homing off.
    const vector3 home = flying->getDynamicPoint().getPosition();
    squadron->getLeadShip()->setPosition(home);
    squadron->m_formation->setPosition(home);
    squadron->m_formation->update(0.05f);
    squadron->m_formation->update(0.05f);
    ASSERT_TRUE(squadron->m_formation->finishedMovementGoals());
    squadron->updateCommand(0.05f);
    EXPECT_EQ(idle->m_State, IdleCommand::Watching);
    EXPECT_TRUE(idle->homingDisabled());
    // Reset: back to state 0.
    squadron->resetCommand();
    EXPECT_EQ(idle->m_State, IdleCommand::Start);
}

// A squadron near its home gives up homing once the delay has run; a type that never homes has
// homing off from the start.
TEST_F(IdleCommandTest, NoNeedToGoHomeAndTypesThatNeverHome)
{
    Squadron* near = Spawn(0, vector3(0, 0, 0));
    near->setLastHomeLoc(vector3(50, 0, 0), vector3(0, 0, 1));
    near->setActiveCommand(new IdleCommand(near, Command::CO_Internal));
    for (int i = 0; i < 30; ++i)
        near->updateCommand(0.05f);
    EXPECT_EQ(Idle(near)->m_State, IdleCommand::Watching);
    EXPECT_TRUE(Idle(near)->homingDisabled());

    auto* type = SquadronKit::AbleType("STAYER");
    type->autoHomeDelay = -1.0f;
    Squadron* stayer = SquadronKit::Spawn("STAYER", 0, vector3(0, 2000, 0));
    stayer->setActiveCommand(new IdleCommand(stayer, Command::CO_Internal));
    EXPECT_TRUE(Idle(stayer)->homingDisabled());
}

// A player's stop: watching waits inactiveIdleTime (10 s without tuning), the place becomes the
// home, and it never flies home.
TEST_F(IdleCommandTest, AStopOrderWaitsAndRecordsButNeverFliesHome)
{
    Squadron* squadron = Spawn(0, vector3(300, 0, 0));
    squadron->orderIdleCommand(0, Command::CO_Order);
    IdleCommand* idle = Idle(squadron);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_Time, 10.0f);
    EXPECT_TRUE(idle->homingDisabled());
    EXPECT_TRUE(squadron->m_lastHomeSet);
    EXPECT_EQ(squadron->m_lastHomeLoc, vector3(300, 0, 0));
    EXPECT_EQ(squadron->m_lastHomeDir, vector3(0, 0, 1)) << "the ship's heading";
    squadron->getLeadShip()->setTransform(vector3(3000, 0, 0), matrix3::ident);
    int watchingAt = 0;
    for (int i = 1; i <= 400; ++i) {
        squadron->updateCommand(0.05f);
        EXPECT_NE(idle->m_State, IdleCommand::ReturningHome);
        if (watchingAt == 0 && idle->m_State == IdleCommand::Watching)
            watchingAt = i;
    }
    EXPECT_GE(watchingAt, 199);
    EXPECT_LE(watchingAt, 202);
}

// The scan runs when (frame + the lead ship's object number) is divisible by the timing (30): a
// passive squadron under attack tells so on those ticks only and does not attack.
TEST_F(IdleCommandTest, APassiveSquadronUnderAttackTellsOnItsScanTicks)
{
    Squadron* passive = Spawn(0, vector3(0, 0, 0));
    passive->setTactics(PASSIVE);
    Squadron* attacker = Spawn(2, vector3(0, 0, 9000));
    SquadronKit::Ears ears;
    std::vector<uint32_t> frames;
    const uint32_t number = passive->getLeadShip()->getEntID().getNumberPartOfID();
    for (int i = 0; i < 70; ++i) {
        passive->getLeadShip()->addAttacker(attacker->getLeadShip());
        ears.heard.clear();
        world.tick();
        for (const Heard& h : ears.of(GameEventKind::Combat)) {
            if (h.squadron == passive->m_id) {
                EXPECT_EQ(h.value, 1);
                EXPECT_EQ(h.targets, 1);
                frames.push_back(universe->m_frameCount);
            }
        }
    }
    ASSERT_FALSE(frames.empty());
    for (uint32_t f : frames)
        EXPECT_EQ((f + number) % 30, 0u) << f;
    EXPECT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[1] - frames[0], 30u);
    EXPECT_EQ(TypeOf(passive->m_pActiveCommand), COMMAND_Idle) << "no attack";
}

// An aggressive squadron that sees an enemy in range attacks it on its scan tick: GE_Combat 0 with
// the targets, then a retaliating attack from the squadron itself.
TEST_F(IdleCommandTest, AnEnemyInRangeIsAttackedOnTheScanTick)
{
    Squadron* hunter = Spawn(0, vector3(0, 0, 0));
    hunter->setTactics(AGGRESSIVE);
    Squadron* prey = Spawn(2, vector3(800, 0, 0));
    prey->getLeadShip()->getVisibility().inherentlyVisible(0, VisFull);
    const uint32_t number = hunter->getLeadShip()->getEntID().getNumberPartOfID();
    SquadronKit::Ears ears;
    uint32_t attackedAt = 0;
    for (int i = 0; i < 40 && attackedAt == 0; ++i) {
        world.tick();
        if (TypeOf(hunter->m_pActiveCommand) == COMMAND_Attack)
            attackedAt = universe->m_frameCount;
    }
    ASSERT_NE(attackedAt, 0u);
    EXPECT_EQ((attackedAt + number) % 30, 0u);
    auto* attack = static_cast<AttackCommand*>(hunter->m_pActiveCommand);
    EXPECT_TRUE(attack->m_retaliating);
    EXPECT_EQ(attack->getCommandOrigin(), Command::CO_Internal);
    ASSERT_EQ(attack->m_targetList.count(), 1u);
    EXPECT_EQ(attack->m_targetList[0], prey->getLeadShip());
    std::vector<Heard> combat;
    for (const Heard& h : ears.of(GameEventKind::Combat)) {
        if (h.squadron == hunter->m_id)
            combat.push_back(h);
    }
    EXPECT_EQ(combat, (std::vector<Heard>{{GameEventKind::Combat, 0, hunter->m_id, 0, 1}}));
    EXPECT_TRUE(ears.of(GameEventKind::CommandGiven).empty()) << "not an order";
}

// A strike-group leader change seen from a follower sends the new leader's idle command back to
// state 0 and stops its formation; explosions are evaded by a move of the formation.
TEST_F(IdleCommandTest, LeaderChangesAndExplosions)
{
    Squadron* follower = Spawn(0, vector3(0, 0, 0));
    Squadron* newLeader = Spawn(0, vector3(500, 0, 0));
    newLeader->updateCommand(0.05f);
    ASSERT_EQ(Idle(newLeader)->m_State, IdleCommand::Watching);
    CallRecorder recorder;
    Idle(follower)->strikeGroupLeaderIsChanging(newLeader, false);
    EXPECT_EQ(Idle(newLeader)->m_State, IdleCommand::Start);
    EXPECT_EQ(recorder.idsOf("Formation::stop"), std::vector<uint32_t>{newLeader->m_formation->getID()});
    EXPECT_TRUE(Idle(follower)->shouldEvadeExplosion());
    Idle(follower)->evadeExplosion(vector3(9, 8, 7));
    EXPECT_EQ(recorder.idsOf("Formation::Move"), std::vector<uint32_t>{follower->m_formation->getID()});
    EXPECT_EQ(follower->m_formation->getFlightTarget()->getDynamicPoint().getPosition(), vector3(9, 8, 7));
    EXPECT_FALSE(follower->m_formation->getFlightTarget()->getMatchGoalHeading());
    EXPECT_TRUE(follower->m_formation->getFlightTarget()->getDoPathFinding());
}

Squadron* SquadronById(uint32_t id)
{
    const auto& squadrons = universe->getSquadronIDMap();
    const auto found = squadrons.find(id);
    return found != squadrons.end() ? found->second : nullptr;
}

// A stop order far from home and the squadron's own idle command, both idle when saved: after the
// load the order's idle command still never flies home; the squadron's own does after its delay.
TEST(IdleCommandSaveTest, ARestoredStopOrderNeverFliesHome)
{
    const auto type = [] {
        auto* idler = SquadronKit::AbleType("SAVEIDLER");
        idler->autoHomeDistance = 500.0f;
        idler->autoHomeDelay = 1.0f;
    };
    std::string save;
    uint32_t stopped = 0, own = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        type();
        Squadron* a = SquadronKit::Spawn("SAVEIDLER", 0, vector3(0, 0, 0));
        Squadron* b = SquadronKit::Spawn("SAVEIDLER", 1, vector3(0, 0, 3000));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        stopped = a->m_id;
        own = b->m_id;
        a->orderIdleCommand(0, Command::CO_Order);
        a->getLeadShip()->setTransform(vector3(4000, 0, 0), matrix3::ident);
        b->setLastHomeLoc(vector3(0, 0, 0), vector3(0, 0, 1));
        b->setActiveCommand(new IdleCommand(b, Command::CO_Internal));
        ASSERT_TRUE(dynamic_cast<IdleCommand*>(a->m_pActiveCommand)->homingDisabled());
        ASSERT_FALSE(dynamic_cast<IdleCommand*>(b->m_pActiveCommand)->homingDisabled());
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    SimKit::GameApp app(2);
    type();
    ASSERT_TRUE(SimKit::loadGame(save));
    auto* stop = dynamic_cast<IdleCommand*>(SquadronById(stopped)->m_pActiveCommand);
    auto* idle = dynamic_cast<IdleCommand*>(SquadronById(own)->m_pActiveCommand);
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(stop->homingDisabled()) << "an order's idle command";
    EXPECT_FALSE(idle->homingDisabled());
    bool ownWentHome = false;
    for (int i = 0; i < 300; ++i) {
        app.frame();
        ASSERT_EQ(SquadronById(stopped)->m_pActiveCommand, stop);
        EXPECT_NE(stop->m_State, IdleCommand::ReturningHome) << "frame " << i;
        if (SquadronById(own)->m_pActiveCommand == idle && idle->m_State == IdleCommand::ReturningHome)
            ownWentHome = true;
    }
    EXPECT_TRUE(ownWentHome);
}

}  // namespace
