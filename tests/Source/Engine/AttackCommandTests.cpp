// The attack command on a stepped clock: the break styles' first states, the kamikaze ram and its
// reach, yielding only to orders during a run, merging a new attack that keeps the current target,
// passive squadrons that never retaliate by themselves, dead-flagged and lost targets; the special
// attacks' file and names; the attack-move's retaliation check.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/AttackMoveCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/TestProgram.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

using SimKit::CallRecorder;

class AttackCommandTest : public ::testing::Test {
protected:
    AttackCommandTest()
    {
        for (const char* name : {"HUNTER", "RAMMER"}) {
            ShipStatic* type = SquadronKit::AbleType(name, std::string(name) == "RAMMER");
            tuning(name)->m_kamikaze = std::string(name) == "RAMMER";
            (void)type;
        }
        // The run's dive starts with this maneuver.
        FlightManeuverManager::release();
        LuaConfig config("test");
        config.RunString("name = 'Empty' points = { { timeDelay = 0.1 } }", false);
        FlightManeuverManager::instance()->loadManeuver(config, "Empty.lua");
    }
    ~AttackCommandTest() override { FlightManeuverManager::release(); }

    static AttackCommandStaticInfo* tuning(const char* type)
    {
        auto* ship = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, type));
        return static_cast<AttackCommandStaticInfo*>(ship->commandData[COMMAND_Attack].get());
    }
    // Every family's tuning of the type breaks formation the given way.
    static void BreakStyle(const char* type, int32_t style)
    {
        AttackCommandStaticInfo* info = tuning(type);
        info->m_styleTables.add(AttackStyleStatic::createStatic(info->m_defaultStyle), -1)->howToBreakFormation = style;
    }
    // A squadron of the type, seen by every player.
    static Squadron* Spawn(const char* type, int32_t player, const vector3& at)
    {
        return SquadronKit::SpawnSeen(type, player, at);
    }
    static Selection Targets(std::initializer_list<Squadron*> squadrons)
    {
        Selection targets(SelectionFlagMask(2));
        for (Squadron* s : squadrons)
            targets.push_back(s->getLeadShip());
        return targets;
    }
    static AttackCommand* Attack(Squadron* s, const Selection& targets, bool kamikaze = false,
                                 Command::CommandOrigin origin = Command::CO_Order)
    {
        auto* attack = new AttackCommand(s, targets, origin, false, false, vector3::zero, kamikaze);
        s->setActiveCommand(attack);
        return attack;
    }

    SimKit::World world{3};
};

// The first update of a fresh attack by the tuning's break style: breaking at once attacks
// (state 3); climbing above or flying straight at the target approaches it (state 1); any other
// style is a fatal report and the end of the command.
TEST_F(AttackCommandTest, BreakStylesTakeTheirFirstStates)
{
    struct Case {
        int32_t style;
        int32_t state;
        uint32_t attacks, moves;
        bool goesOn;
    };
    const Case cases[] = {
        {AttackCommand::BreakImmediately, AttackCommand::Attacking, 1, 0, true},
        {AttackCommand::ClimbAndPeelOff, AttackCommand::MovingToTarget, 0, 1, true},
        {AttackCommand::StraightAndScatter, AttackCommand::MovingToTarget, 0, 1, true},
        {7, AttackCommand::Start, 0, 0, false},
    };
    Squadron* prey = Spawn("HUNTER", 1, vector3(0, 0, 5000));
    for (const Case& c : cases) {
        BreakStyle("HUNTER", c.style);
        Squadron* hunter = Spawn("HUNTER", 0, vector3(0, 0, 0));
        AttackCommand* attack = Attack(hunter, Targets({prey}));
        CallRecorder recorder;
        SimKit::Diagnostics diagnostics;
        std::unique_ptr<QvTest::FatalReportsExpected> expected;
        if (!c.goesOn)
            expected = std::make_unique<QvTest::FatalReportsExpected>();
        EXPECT_EQ(attack->update(0.05f), c.goesOn) << "style " << c.style;
        EXPECT_EQ(attack->m_State, c.state) << "style " << c.style;
        EXPECT_EQ(recorder.count("Formation::Attack"), c.attacks) << "style " << c.style;
        EXPECT_EQ(recorder.count("Formation::Move"), c.moves) << "style " << c.style;
        EXPECT_EQ(attack->getCurrentTarget(), prey->getLeadShip()) << "style " << c.style;
        EXPECT_EQ(diagnostics.contains("Unknown Break formation style 7"), !c.goesOn) << "style " << c.style;
    }
}

// A kamikaze order turns into a run at its first step (never earlier), yields only to orders, and
// rams its target once the squared distance is at most (radii + 25)^2.
TEST_F(AttackCommandTest, AKamikazeRunRamsWithinReachAndYieldsOnlyToOrders)
{
    BreakStyle("RAMMER", AttackCommand::BreakImmediately);
    Squadron* prey = Spawn("HUNTER", 1, vector3(0, 0, 0));
    // Both types have the same size.
    const float reach = 2.0f * prey->getLeadShip()->getBoundingSphere().Radius + AttackCommand::kRamReach;
    struct Case {
        float distance;
        bool rams;
    };
    for (const Case& c : {Case{reach + 1.0f, false}, Case{reach - 1.0f, true}}) {
        prey->getLeadShip()->setCurrentHealth(1000.0f);
        Squadron* rammer = Spawn("RAMMER", 0, vector3(c.distance, 0, 0));
        AttackCommand* attack = Attack(rammer, Targets({prey}), true);
        EXPECT_FALSE(attack->isKamikaze()) << "not before its first step";
        EXPECT_FALSE(attack->isOrdersOnly());
        // The first step turns it into a run; the second is where it rams.
        attack->update(0.05f);
        EXPECT_TRUE(attack->isKamikaze());
        EXPECT_TRUE(attack->isOrdersOnly());
        EXPECT_FALSE(attack->m_initializeWithKamiAttack);
        attack->update(0.05f);
        EXPECT_EQ(prey->getLeadShip()->getCurrentHealth() < 1000.0f, c.rams) << "at " << c.distance;

        // Only an order replaces the run.
        struct Interrupt {
            Command::CommandOrigin origin;
            bool replaces;
        };
        for (const Interrupt& i : {Interrupt{Command::CO_Order, true}, Interrupt{Command::CO_Internal, false},
                                   Interrupt{Command::CO_Script, false}}) {
            IdleCommand idle(rammer, i.origin);
            EXPECT_EQ(attack->canBeInterrupted(COMMAND_Idle, &idle), i.replaces) << "origin " << i.origin;
        }
    }
}

// A new attack whose targets hold the current one is merged (the state stays, the list is taken);
// one that does not hold it replaces the command; a retaliation gives way to a real attack.
TEST_F(AttackCommandTest, ANewAttackOnTheCurrentTargetMergesWithoutRestarting)
{
    BreakStyle("HUNTER", AttackCommand::BreakImmediately);
    Squadron* hunter = Spawn("HUNTER", 0, vector3(0, 0, 0));
    Squadron* a = Spawn("HUNTER", 1, vector3(0, 0, 3000));
    Squadron* b = Spawn("HUNTER", 1, vector3(0, 0, 4000));
    Squadron* c = Spawn("HUNTER", 1, vector3(0, 0, 5000));
    AttackCommand* attack = Attack(hunter, Targets({a, b}));
    attack->update(0.05f);
    ASSERT_EQ(attack->m_State, AttackCommand::Attacking);
    ASSERT_EQ(attack->getCurrentTarget(), a->getLeadShip()) << "the nearer";
    // Without a style running, the current target decides.
    hunter->m_formation->Idle();
    AttackCommand holding(hunter, Targets({c, a}), Command::CO_Order, false, false, vector3::zero, false);
    EXPECT_FALSE(attack->canBeInterrupted(COMMAND_Attack, &holding));
    EXPECT_EQ(attack->m_State, AttackCommand::Attacking) << "not restarted";
    EXPECT_EQ(attack->m_targetList.count(), 2u);
    EXPECT_TRUE(attack->isATarget(c->getLeadShip()));
    EXPECT_FALSE(attack->isATarget(b->getLeadShip()));
    AttackCommand elsewhere(hunter, Targets({b, c}), Command::CO_Order, false, false, vector3::zero, false);
    EXPECT_TRUE(attack->canBeInterrupted(COMMAND_Attack, &elsewhere));

    attack->m_retaliating = true;
    EXPECT_TRUE(attack->canBeInterrupted(COMMAND_Attack, &holding)) << "a retaliation yields to a real attack";
}

// With its targets gone, an aggressive squadron takes the enemies in reach as retaliation targets;
// a passive one adds none and, near where it last saw a target, finishes.
TEST_F(AttackCommandTest, PassiveSquadronsAddNoRetaliationTargets)
{
    BreakStyle("HUNTER", AttackCommand::BreakImmediately);
    struct Case {
        SquadronTactics tactics;
        bool goesOn;
    };
    for (const Case& c : {Case{AGGRESSIVE, true}, Case{PASSIVE, false}}) {
        Squadron* hunter = Spawn("HUNTER", 0, vector3(0, 0, 0));
        hunter->setTactics(c.tactics);
        Squadron* gone = Spawn("HUNTER", 1, vector3(0, 0, 100));
        Squadron* near = Spawn("HUNTER", 2, vector3(300, 0, 0));
        AttackCommand* attack = Attack(hunter, Targets({gone}));
        gone->getLeadShip()->setDead(true);
        EXPECT_EQ(attack->update(0.05f), c.goesOn) << "tactics " << c.tactics;
        EXPECT_EQ(attack->m_retaliating, c.goesOn) << "tactics " << c.tactics;
        EXPECT_EQ(attack->getCurrentTarget(), c.goesOn ? near->getLeadShip() : nullptr) << "tactics " << c.tactics;
        hunter->setActiveCommand(nullptr);
    }
}

// A target flagged dead (health still above 0) is never the current one; the next best is.
TEST_F(AttackCommandTest, ADeadFlaggedTargetIsNeverTheCurrentOne)
{
    Squadron* hunter = Spawn("HUNTER", 0, vector3(0, 0, 0));
    Squadron* nearer = Spawn("HUNTER", 1, vector3(0, 0, 1000));
    Squadron* farther = Spawn("HUNTER", 1, vector3(0, 0, 3000));
    nearer->getLeadShip()->setDead(true);
    ASSERT_GT(nearer->getLeadShip()->getCurrentHealth(), 0.0f);
    AttackCommand* attack = Attack(hunter, Targets({nearer, farther}));
    EXPECT_EQ(attack->GetCurrentTarget(), farther->getLeadShip());
    EXPECT_FALSE(AttackCommand::isAttackable(nearer->getLeadShip(), attack));
}

// A target lost far away is followed to where it was last seen (state 4); the command finishes
// once the squadron is within half its visual range of that place.
TEST_F(AttackCommandTest, ALostTargetIsFollowedToItsLastPosition)
{
    BreakStyle("HUNTER", AttackCommand::BreakImmediately);
    Squadron* hunter = Spawn("HUNTER", 0, vector3(0, 0, 0));
    hunter->setTactics(PASSIVE);
    Squadron* prey = Spawn("HUNTER", 1, vector3(0, 0, 40000));
    AttackCommand* attack = Attack(hunter, Targets({prey}));
    attack->update(0.05f);
    ASSERT_EQ(attack->m_State, AttackCommand::Attacking);
    prey->getLeadShip()->setDead(true);
    EXPECT_TRUE(attack->update(0.05f));
    EXPECT_EQ(attack->m_State, AttackCommand::GoingToLastPos);
    EXPECT_EQ(attack->getDestinationDtrm(), vector3(0, 0, 40000));
    const float half = hunter->getLeadShip()->getVisualRange() * 0.5f;
    struct Case {
        float z;
        bool goesOn;
    };
    for (const Case& c : {Case{40000.0f - half - 10.0f, true}, Case{40000.0f - half + 10.0f, false}}) {
        hunter->getLeadShip()->setTransform(vector3(0, 0, c.z), matrix3::ident);
        hunter->m_formation->setPosition(vector3(0, 0, c.z));
        EXPECT_EQ(attack->update(0.05f), c.goesOn) << "at " << c.z;
    }
}

// An attack-move finds enemies on a scan frame even for a passive squadron; it parks itself at its
// first state and the squadron attacks; when the attack is over the move goes on.
TEST_F(AttackCommandTest, APassiveAttackMoveStillFightsAndMovesOnAfterwards)
{
    Squadron* mover = Spawn("HUNTER", 0, vector3(0, 0, 0));
    mover->setTactics(PASSIVE);
    Squadron* enemy = Spawn("HUNTER", 2, vector3(200, 0, 0));
    auto* move = new AttackMoveCommand(mover, vector3(0, 0, 20000), Command::CO_Order);
    mover->setActiveCommand(move);
    move->m_moveState = 1;
    // The enemy fires at it: an attacker is a retaliation target at every level.
    mover->getLeadShip()->addAttacker(enemy->getLeadShip());
    Selection seen(SelectionFlagMask(2));
    mover->getRetaliationTargets(seen);
    EXPECT_EQ(seen.count(), 0u) << "passive: none of its own";
    mover->getRetaliationTargets(seen, AGGRESSIVE);
    ASSERT_EQ(seen.count(), 1u) << "as an aggressive squadron";
    ASSERT_TRUE(mover->canExecuteOrder(OrderType::Attack));
    bool attacked = false;
    for (int i = 0; i < 40 && !attacked; ++i) {
        ++universe->m_frameCount;
        move->checkAttack();
        attacked = SquadronKit::TypeOf(mover->getActiveCommand()) == COMMAND_Attack;
    }
    ASSERT_TRUE(attacked) << "within one scan period";
    EXPECT_EQ(mover->m_pInactiveCommand, move);
    EXPECT_EQ(move->m_moveState, 0) << "plans its flight anew";
    const auto* attack = static_cast<const AttackCommand*>(mover->getActiveCommand());
    EXPECT_TRUE(attack->m_retaliating);
    EXPECT_EQ(attack->getCommandOrigin(), Command::CO_Internal);
    EXPECT_TRUE(attack->isATarget(enemy->getLeadShip()));
}

// In a strike group, one attack-moving member that finds enemies turns every attack-moving member
// of the group to the attack; a member on a plain move flies on.
TEST_F(AttackCommandTest, OneMemberSpottingEnemiesTurnsEveryAttackMovingMember)
{
    Squadron* spotter = Spawn("HUNTER", 0, vector3(0, 0, 0));
    Squadron* wing = Spawn("HUNTER", 0, vector3(300, 0, 0));
    Squadron* plain = Spawn("HUNTER", 0, vector3(-300, 0, 0));
    // Far beyond retaliation range: only the ship it fires at knows of it.
    Squadron* enemy = Spawn("HUNTER", 2, vector3(0, 0, 40000));
    auto* group = new StrikeGroup;
    universe->addStrikeGroup(group);
    for (Squadron* s : {spotter, wing, plain})
        group->addMember(s, -1, 0);
    std::vector<AttackMoveCommand*> movers;
    for (Squadron* s : {spotter, wing}) {
        movers.push_back(new AttackMoveCommand(s, vector3(0, 0, 20000), Command::CO_Order));
        s->setActiveCommand(movers.back());
        movers.back()->m_moveState = 1;
    }
    auto* move = new MoveCommand(plain, vector3(0, 0, 20000), Command::CO_Order);
    plain->setActiveCommand(move);
    // Only the spotter is fired at.
    spotter->getLeadShip()->addAttacker(enemy->getLeadShip());
    Selection seen(SelectionFlagMask(2));
    wing->getRetaliationTargets(seen, AGGRESSIVE);
    ASSERT_TRUE(seen.empty()) << "the wing sees nothing of its own";
    bool attacked = false;
    for (int i = 0; i < 40 && !attacked; ++i) {
        ++universe->m_frameCount;
        movers[0]->checkAttack();
        attacked = SquadronKit::TypeOf(spotter->getActiveCommand()) == COMMAND_Attack;
    }
    ASSERT_TRUE(attacked);
    EXPECT_EQ(SquadronKit::TypeOf(wing->getActiveCommand()), COMMAND_Attack) << "turned with the spotter";
    EXPECT_EQ(wing->m_pInactiveCommand, movers[1]);
    EXPECT_EQ(plain->getActiveCommand(), move) << "a plain move is left alone";
}

// Special attacks: the file's entries by name, the first index of a name, 0 for an unknown one;
// a missing or broken file fails the start-up entry, a file without "Attacks" loads none.
TEST(SpecialAttackManagerTest, TheFileAndTheNames)
{
    struct Case {
        const char* what;
        const char* file;  // null: no file
        bool startsUp;
        const char* message;
        size_t attacks;
    };
    const Case cases[] = {
        {"no file", nullptr, false, "Unable to load SpecialAttacks.lua, the file does not exist", 0},
        {"broken", "Attacks = { {", false, "there were errors in the file", 0},
        {"no table", "Other = 1\n", true, "Could not find the \"Attacks\" table in SpecialAttacks.lua", 0},
        {"two", "Attacks = { { \"Burst\", \"$1\" }, { \"Ram\", \"$2\" }, { \"Burst\", \"$3\" } }\n", true, nullptr, 3},
    };
    for (const Case& c : cases) {
        StaticDataTest::DataFolder data;
        if (c.file != nullptr)
            data.Write("scripts/SpecialAttacks.lua", c.file);
        SimKit::Diagnostics diagnostics;
        std::unique_ptr<QvTest::FatalReportsExpected> expected;
        if (c.file == nullptr)
            expected = std::make_unique<QvTest::FatalReportsExpected>();
        EXPECT_EQ(SpecialAttackManager::startup(), c.startsUp) << c.what;
        if (c.message != nullptr) {
            EXPECT_TRUE(diagnostics.contains(c.message)) << c.what;
        }
        ASSERT_NE(SpecialAttackManager::instance(), nullptr) << c.what;
        EXPECT_EQ(SpecialAttackManager::instance()->attacks().size(), c.attacks) << c.what;
        if (c.attacks > 0) {
            EXPECT_EQ(SpecialAttackManager::lookUpAttack("Ram"), 1) << c.what;
            EXPECT_EQ(SpecialAttackManager::lookUpAttack("Burst"), 0) << "the first of that name";
            diagnostics.clear();
            EXPECT_EQ(SpecialAttackManager::lookUpAttack("ram"), 0) << "names compare exactly";
            EXPECT_TRUE(diagnostics.contains("Couldn't find special attack ram")) << c.what;
        }
        EXPECT_TRUE(SpecialAttackManager::shutdown());
        EXPECT_EQ(SpecialAttackManager::instance(), nullptr);
    }
}

}  // namespace
