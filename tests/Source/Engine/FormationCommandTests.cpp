// The formation commands and the squadron commands that fly through them: the move command's
// firing on the way, its staggered rescans and its break-off into idle, the attack command's
// styles; the move, move-to-object and rotate commands' flights.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/RotateCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::CallRecorder;
using SquadronKit::Heard;
using SquadronKit::TypeOf;

class FormationCommandTest : public ::testing::Test {
protected:
    FormationCommandTest()
    {
        ShipStatic* type = SquadronKit::AbleType("FLYER");
        type->retaliationDistanceFromGoal = 1000.0f;
    }
    Squadron* Spawn(int32_t player, const vector3& at) { return SquadronKit::Spawn("FLYER", player, at); }
    // A group of the squadrons in the default combat group, in the order given.
    StrikeGroup* Form(const std::vector<Squadron*>& squadrons)
    {
        auto* group = new StrikeGroup;
        universe->addStrikeGroup(group);
        for (Squadron* squadron : squadrons)
            group->groupDefault(group->addMember(squadron, -1, 0));
        return group;
    }
    // Sets the frame counter so that the squadron's lead-ship stagger is `stagger` modulo 30.
    void StaggerAt(Squadron* squadron, uint32_t stagger)
    {
        const uint32_t number = squadron->getLeadShip()->getEntID().getNumberPartOfID();
        universe->m_frameCount = (3000u + stagger - number % 30u) % 3000u + 3000u;
    }
    // What the formation does with its command after it has flown: run it, and drop it when it
    // reports it has finished.
    static void FlyFormation(Squadron* squadron)
    {
        Formation* formation = squadron->m_formation;
        FormationCommand* running = formation->getFormationCommand();
        if (running != nullptr && running->update(0.05f) == 1 && formation->getFormationCommand() == running)
            formation->setFormationCommand(nullptr);
    }
    SimKit::World world{3};
};

// A lone squadron's move flies its own target. Its retaliation targets are rescanned only on the
// frames where the frame counter plus its lead ship's number is a multiple of 30; while it has
// targets it fires at them, and the combat event (code 1) is throttled the same way.
TEST_F(FormationCommandTest, MoveRescansOnStaggeredFramesAndFiresOnTheWay)
{
    Squadron* hunter = Spawn(0, vector3(0, 0, 0));
    hunter->setTactics(AGGRESSIVE);
    Squadron* prey = Spawn(2, vector3(800, 0, 0));
    prey->getLeadShip()->getVisibility().inherentlyVisible(0, VisFull);
    hunter->m_formation->Move(FlyToPoint(vector3(0, 0, 9000)));
    auto* move = dynamic_cast<FormationMoveCommand*>(hunter->m_formation->getFormationCommand());
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->m_flyingNormally);
    EXPECT_EQ(hunter->m_formation->getFlightTarget()->getDynamicPoint().getPosition(), vector3(0, 0, 9000));

    struct Step {
        uint32_t stagger;
        bool preyNear;
        size_t targets;
        bool event;
    };
    const Step steps[] = {
        {29, true, 0, false},   // not a scan frame: nothing seen yet
        {0, true, 1, true},     // scan: the prey, and the combat event
        {1, false, 1, false},   // the prey has gone away, but the list is kept until the next scan
        {0, false, 0, false},   // rescanned: nothing in range
    };
    for (const Step& s : steps) {
        prey->getLeadShip()->setTransform(s.preyNear ? vector3(800, 0, 0) : vector3(90000, 0, 0), matrix3::ident);
        prey->getLeadShip()->changedPosition();
        StaggerAt(hunter, s.stagger);
        SquadronKit::Ears ears;
        // Arrival is the formation's; so far every goal counts as met, so the command finishes each
        // time after its retaliation step.
        move->update(0.05f);
        EXPECT_EQ(move->m_Targets.size(), s.targets) << s.stagger;
        std::vector<Heard> combat;
        for (const Heard& h : ears.of(GameEventKind::Combat)) {
            if (h.squadron == hunter->m_id)
                combat.push_back(h);
        }
        EXPECT_EQ(combat.size(), s.event ? 1u : 0u) << s.stagger;
        if (s.event) {
            EXPECT_EQ(combat[0], (Heard{GameEventKind::Combat, 1, hunter->m_id, 0, 1}));
        }
    }

    // A target that leaves the simulation between two scans leaves the list at once: nothing
    // fires at or saves an object that is gone.
    prey->getLeadShip()->setTransform(vector3(800, 0, 0), matrix3::ident);
    prey->getLeadShip()->changedPosition();
    StaggerAt(hunter, 0);
    move->update(0.05f);
    ASSERT_EQ(move->m_Targets.size(), 1u);
    static_cast<Ent*>(prey->getLeadShip())->RemoveAllSimData();
    EXPECT_EQ(move->m_Targets.size(), 0u);
}

// An agile strike-group member flies nothing of its own; with a target in reach and within the
// type's retaliation distance of the group's goal, the move ends in an idle command on the same
// tick. Out of that distance it keeps its place.
TEST_F(FormationCommandTest, AnAgileMemberNearTheGoalBreaksOffIntoIdle)
{
    struct Case {
        const char* what;
        vector3 goal;
        bool breaksOff;
    };
    const Case cases[] = {
        {"goal 500 away", vector3(500, 0, 0), true},
        {"goal 1500 away", vector3(0, 0, 1500), false},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        Squadron* centre = Spawn(0, vector3(0, 0, z));
        Squadron* agile = Spawn(0, vector3(100, 0, z));
        agile->setTactics(AGGRESSIVE);
        Squadron* prey = Spawn(2, vector3(600, 0, z));
        prey->getLeadShip()->getVisibility().inherentlyVisible(0, VisFull);
        StrikeGroup* group = Form({centre, agile});
        ASSERT_EQ(group->getCentreSquadron(nullptr), centre);
        agile->m_strikeGroupAgile = true;
        // The centre goes where the case says; the agile member's own move waits.
        centre->orderMoveCommand(c.goal + vector3(0, 0, z), 0, false, Command::CO_Order);
        agile->orderMoveCommand(c.goal + vector3(0, 0, z), 0, false, Command::CO_Order);
        ASSERT_EQ(TypeOf(agile->m_pActiveCommand), COMMAND_Move);
        agile->m_formation->Move(FlyToPoint(c.goal + vector3(0, 0, z)));
        auto* move = dynamic_cast<FormationMoveCommand*>(agile->m_formation->getFormationCommand());
        ASSERT_NE(move, nullptr);
        EXPECT_FALSE(move->m_flyingNormally) << c.what;
        StaggerAt(agile, 0);
        const int32_t result = move->update(0.05f);
        if (c.breaksOff) {
            EXPECT_EQ(result, 1) << c.what;
            EXPECT_EQ(TypeOf(agile->m_pActiveCommand), COMMAND_Idle) << c.what;
            EXPECT_EQ(agile->m_pActiveCommand->getCommandOrigin(), Command::CO_Internal) << c.what;
        } else {
            EXPECT_EQ(TypeOf(agile->m_pActiveCommand), COMMAND_Move) << c.what;
            EXPECT_EQ(move->m_Targets.size(), 1u) << c.what;
        }
        z += 20000.0f;
    }
}

// A non-agile member whose group follows a ship flies to that ship's squadron at its offset and
// needs the goal heading; one whose followed object has died flies the target it was given.
TEST_F(FormationCommandTest, MembersFollowTheirLeaderOrTheirOwnTarget)
{
    Squadron* leader = Spawn(0, vector3(0, 0, 0));
    Squadron* member = Spawn(0, vector3(100, 0, 0));
    Form({leader, member});
    member->m_strikeGroupAgile = false;
    member->m_strikeGroupFollow = leader->getLeadShip()->getEntID();
    member->m_strikeGroupOffset = vector3(50, 0, -50);
    member->m_formation->Move(FlyToPoint(vector3(0, 0, 7000)));
    auto* move = dynamic_cast<FormationMoveCommand*>(member->m_formation->getFormationCommand());
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->m_flyingNormally);
    EXPECT_TRUE(move->m_useHeading);
    const FormationTargetInfo* flying = member->m_formation->getFlightTarget();
    EXPECT_EQ(flying->getDynamicPoint().getSquadron(), leader);
    EXPECT_TRUE(flying->getMatchGoalHeading());

    member->m_strikeGroupFollow = EntID();
    member->m_formation->Move(FlyToPoint(vector3(0, 0, 7000)));
    move = dynamic_cast<FormationMoveCommand*>(member->m_formation->getFormationCommand());
    EXPECT_FALSE(move->m_useHeading);
    EXPECT_EQ(member->m_formation->getFlightTarget()->getDynamicPoint().getPosition(), vector3(0, 0, 7000));
    EXPECT_EQ(move->getDestinationDtrm(), vector3(0, 0, 7000));
}

// The attack command: nothing to attack finishes it at once without a style; a style whose run
// ends hands back what is left: targets left make a new style, none finish the command; a style
// that reports the attack over finishes it.
// A style whose update answers what the test scripts, counting its updates.
class ScriptedStyle : public JustShootAttackStyle {
public:
    ScriptedStyle(FormationAttackCommand* command, Formation* formation, const Selection& targets, int32_t result)
        : JustShootAttackStyle(command, formation, targets, 0), m_result(result)
    {
    }
    int32_t update(float) override { return m_result; }
    int32_t m_result;
};

// The attack command over its style's answers: 2 ends the attack, 0 hands back the targets left
// and drops the style (the next update makes another, or ends the attack with none left), 1 goes
// on with the same style; the heal mark reaches the style before each update.
TEST_F(FormationCommandTest, AttackCommandStyles)
{
    Squadron* attacker = Spawn(0, vector3(0, 0, 0));
    Squadron* victim = Spawn(1, vector3(900, 0, 0));
    Selection none;
    Selection one;
    one.push_back(victim->getLeadShip());

    FormationAttackCommand empty(attacker->m_formation, none, false);
    EXPECT_EQ(empty.update(0.05f), 1);
    EXPECT_EQ(empty.m_pAttackStyle, nullptr) << "no style made for no targets";

    struct Case {
        const char* what;
        int32_t styleResult;
        bool targetsLeft;
        int32_t first;
        int32_t second;
    };
    const Case cases[] = {
        // The targets left make the next style: the attack goes on.
        {"run over, targets left", AttackStyle::RunOver, true, 0, 0},
        {"run over, nothing left", AttackStyle::RunOver, false, 0, 1},
        {"attack over", AttackStyle::Finished, true, 1, 1},
        {"going on", AttackStyle::Running, true, 0, 0},
    };
    for (const Case& c : cases) {
        FormationAttackCommand attack(attacker->m_formation, one, true);
        auto* first = new ScriptedStyle(&attack, attacker->m_formation, one, c.styleResult);
        attack.m_pAttackStyle = first;
        if (!c.targetsLeft)
            first->m_Targets.clear();
        EXPECT_EQ(attack.update(0.05f), c.first) << c.what;
        if (c.first == 1)
            continue;
        if (c.styleResult == AttackStyle::Running) {
            EXPECT_EQ(attack.m_pAttackStyle, first) << c.what;
            EXPECT_TRUE(first->m_healingAttack) << c.what << ": the heal mark reaches the style";
            EXPECT_FALSE(attack.m_firstTime) << c.what;
        } else {
            EXPECT_EQ(attack.m_pAttackStyle, nullptr) << c.what;
            EXPECT_EQ(attack.m_targetList.count(), c.targetsLeft ? 1u : 0u) << c.what << ": the targets handed back";
        }
        QvTest::FatalReportsExpected expected;
        EXPECT_EQ(attack.update(0.05f), c.second) << c.what;
    }
}

// The goal frame of a heading: rows right, up and the heading itself; straight up gives right
// (1, 0, 0) and up (0, 0, 1).
TEST_F(FormationCommandTest, GoalFramesOfHeadings)
{
    struct Case {
        vector3 heading;
        vector3 right;
        vector3 up;
    };
    const Case cases[] = {
        {vector3(0, 1, 0), vector3(1, 0, 0), vector3(0, 0, 1)},
        {vector3(0, 0, 1), vector3(-1, 0, 0), vector3(0, 1, 0)},
        {vector3(1, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0)},
        {vector3(0, -1, 0), vector3(1, 0, 0), vector3(0, 0, -1)},
        {vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        const matrix3 frame = moveGoalFrame(c.heading);
        EXPECT_EQ(frame.GetRow(0), c.right) << c.heading.x << " " << c.heading.y << " " << c.heading.z;
        EXPECT_EQ(frame.GetRow(1), c.up) << c.heading.x << " " << c.heading.y << " " << c.heading.z;
        EXPECT_EQ(frame.GetRow(2), c.heading);
    }
}

// A move issues its flight on the first update (to the formation's move command, path finding and
// move-infinitely-close on, the goal heading matched when one was given) and records home; it
// finishes once the formation runs no command. A new move replaces the running one; a reset stops
// the formation and issues the same move again.
TEST_F(FormationCommandTest, MoveCommandFliesThroughTheFormation)
{
    Squadron* squadron = Spawn(0, vector3(0, 0, 0));
    squadron->orderMoveCommand(vector3(0, 0, 5000), vector3(0, 1, 0), 0, false, Command::CO_Order);
    auto* move = dynamic_cast<MoveCommand*>(squadron->m_pActiveCommand);
    ASSERT_NE(move, nullptr);
    squadron->updateCommand(0.05f);
    EXPECT_EQ(move->m_moveState, 1);
    const FormationCommand* running = squadron->m_formation->getFormationCommand();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getType(), FormationCommand::Move);
    const FormationTargetInfo* flying = squadron->m_formation->getFlightTarget();
    EXPECT_EQ(flying->getDynamicPoint().getPosition(), vector3(0, 0, 5000));
    EXPECT_TRUE(flying->getMatchGoalHeading());
    EXPECT_TRUE(flying->getDoPathFinding());
    EXPECT_TRUE(flying->getMoveInfinitelyClose());
    EXPECT_EQ(flying->getDynamicPoint().m_orientation.GetRow(1), vector3(0, 0, 1));

    // Another move replaces it: the formation idles, and the new move flies on its first update.
    squadron->orderMoveCommand(vector3(3000, 0, 0), 0, false, Command::CO_Order);
    auto* second = dynamic_cast<MoveCommand*>(squadron->m_pActiveCommand);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, move);
    EXPECT_EQ(squadron->m_formation->getFormationCommand(), nullptr);
    squadron->updateCommand(0.05f);
    EXPECT_EQ(squadron->m_formation->getFlightTarget()->getDynamicPoint().getPosition(), vector3(3000, 0, 0));
    EXPECT_FALSE(squadron->m_formation->getFlightTarget()->getMatchGoalHeading());

    CallRecorder recorder;
    second->resetCommand();
    EXPECT_EQ(recorder.count("Formation::stop"), 1u);
    EXPECT_EQ(second->m_moveState, 0);

    // Under way 3000 units from the goal: the formation's command runs on, and so does the move.
    squadron->updateCommand(0.05f);
    FlyFormation(squadron);
    ASSERT_NE(squadron->m_formation->getFormationCommand(), nullptr);
    squadron->updateCommand(0.05f);
    EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Move);
    // Once the formation runs no command (arrived, or its flight ended), the move is over.
    squadron->m_formation->setFormationCommand(nullptr);
    squadron->updateCommand(0.05f);
    EXPECT_NE(TypeOf(squadron->m_pActiveCommand), COMMAND_Move);
}

// A rotate order issues its turn on its first update and finishes on the next one once the
// formation has ended the turn's command (an idle formation facing the way it is told ends it after
// one tick).
TEST_F(FormationCommandTest, RotateEndsOnTheUpdateAfterTheFormationsTurn)
{
    Squadron* squadron = Spawn(0, vector3(0, 0, 0));
    squadron->orderRotateCommand(vector3(1, 0, 0), vector3(0, 0, 0), 0, Command::CO_Order);
    ASSERT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Rotate);
    squadron->updateCommand(0.05f);
    EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Rotate) << "first update: the turn is issued";
    const FormationTargetInfo* flying = squadron->m_formation->getFlightTarget();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->getMatchGoalHeading());
    EXPECT_EQ(flying->getDynamicPoint().m_orientation.GetRow(2), vector3(1, 0, 0));
    EXPECT_EQ(flying->getDynamicPoint().m_orientation.GetRow(0), vector3(0, 0, 1));
    ASSERT_NE(squadron->m_formation->getFormationCommand(), nullptr);
    squadron->updateCommand(0.05f);
    EXPECT_EQ(TypeOf(squadron->m_pActiveCommand), COMMAND_Rotate) << "turning while the formation's command runs";
    squadron->m_formation->setFormationCommand(nullptr);
    squadron->updateCommand(0.05f);
    EXPECT_NE(TypeOf(squadron->m_pActiveCommand), COMMAND_Rotate) << "finished";
}

// Move-to-object: a mate of the same strike group ends it at once; it follows the object at the
// world-space offset and re-aims on the ticks where squadron id plus frame is a multiple of 8; a
// slow object gives the point the identity orientation, a fast one its direction of travel.
TEST_F(FormationCommandTest, MoveToObjectFollowsAndReaims)
{
    Squadron* a = Spawn(0, vector3(0, 0, 0));
    Squadron* b = Spawn(0, vector3(500, 0, 0));
    Form({a, b});
    a->orderMoveToEntCommand(b->getLeadShip()->getEntID(), vector3(0, 0, 100), 0, Command::CO_Order);
    ASSERT_EQ(TypeOf(a->m_pActiveCommand), COMMAND_MoveToEnt);
    a->updateCommand(0.05f);
    EXPECT_NE(TypeOf(a->m_pActiveCommand), COMMAND_MoveToEnt) << "a strike-group mate";

    Squadron* chaser = Spawn(0, vector3(0, 0, 0));
    Squadron* object = Spawn(1, vector3(2000, 0, 0));
    chaser->orderMoveToEntCommand(object->getLeadShip()->getEntID(), vector3(0, 0, 100), 0, Command::CO_Order);
    auto* follow = dynamic_cast<MoveToEntCommand*>(chaser->m_pActiveCommand);
    ASSERT_NE(follow, nullptr);
    chaser->updateCommand(0.05f);
    EXPECT_EQ(follow->m_State, 1);
    const FormationTargetInfo* flying = chaser->m_formation->getFlightTarget();
    EXPECT_EQ(flying->getDynamicPoint().getPosition(), vector3(2000, 0, 100));
    EXPECT_FALSE(flying->getMatchGoalHeading());
    EXPECT_EQ(follow->getDestinationDtrm(), vector3(2000, 0, 100));

    struct Case {
        const char* what;
        vector3 velocity;
        bool turned;
    };
    const Case cases[] = {
        {"slow: 19 units/s", vector3(19, 0, 0), false},
        {"fast across the ground, along x", vector3(30, 5, 0), true},
        {"fast only upwards", vector3(0, 300, 0), false},
    };
    for (const Case& c : cases) {
        object->getLeadShip()->setVelocity(c.velocity);
        std::vector<uint32_t> reaimed;
        DynamicPoint point;
        for (uint32_t frame = 100; frame < 116; ++frame) {
            universe->m_frameCount = frame;
            chaser->m_formation->Move(FlyToPoint(vector3::zero));
            chaser->updateCommand(0.05f);
            if (chaser->m_formation->getFlightTarget()->getMatchGoalHeading()) {
                reaimed.push_back(frame);
                point = chaser->m_formation->getFlightTarget()->getDynamicPoint();
            }
        }
        std::vector<uint32_t> expected;
        for (uint32_t frame = 100; frame < 116; ++frame) {
            if ((frame + chaser->m_id) % 8 == 0)
                expected.push_back(frame);
        }
        EXPECT_EQ(reaimed, expected) << c.what;
        EXPECT_EQ(point.m_orientation == matrix3::ident, !c.turned) << c.what;
        EXPECT_EQ(point.m_velocity, c.velocity) << c.what;
    }
}

}  // namespace
