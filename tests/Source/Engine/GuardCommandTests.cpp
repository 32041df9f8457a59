// Trailing and guarding: the band of 0.9 to 1.1 times the desired distance, targets busy with our
// own ship never chased, a second guard order on the same target, the shuffled guard list, passive
// guards that keep to the guard range.
#include <gtest/gtest.h>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"

namespace {

// The band, worked for a desired distance of 100 (inner 90, outer 110): the squadron moves
// beyond 110, never inside 90, and in between only when the target is not coming towards it.
TEST(TrailTargetTest, TheBandAroundTheDesiredDistance)
{
    struct Case {
        float distance;
        vector3 targetVelocity;  // the target lies along +z from the squadron
        bool moves;
    };
    const Case cases[] = {
        {85.0f, vector3(0, 0, 10), false},   // inside, moving away: still no
        {95.0f, vector3(0, 0, -10), false},  // in the band, coming towards us
        {95.0f, vector3(0, 0, 10), true},    // in the band, moving away
        {95.0f, vector3(0, 0, 0), true},     // in the band, standing still
        {95.0f, vector3(10, 0, 0), true},    // in the band, crossing
        {110.0f, vector3(0, 0, -10), false}, // on the outer edge (not beyond), coming
        {111.0f, vector3(0, 0, -10), true},  // beyond: always
    };
    for (const Case& c : cases) {
        const vector3 toTarget(0.0f, 0.0f, c.distance);
        EXPECT_EQ(TrailTargetCommand::mustMove(toTarget.lengthSquared(), 100.0f, toTarget, c.targetVelocity), c.moves)
            << c.distance << " " << c.targetVelocity.x << "," << c.targetVelocity.z;
    }
}

class GuardCommandTest : public ::testing::Test {
protected:
    GuardCommandTest()
    {
        ShipStatic* type = SquadronKit::AbleType("GUARD");
        auto guard = std::make_unique<GuardCommandStaticInfo>();
        guard->m_guardRange = 2000.0f;
        guard->m_guardDistance = 50.0f;
        type->commandData[COMMAND_Guard] = std::move(guard);
    }
    static Squadron* Spawn(int32_t player, const vector3& at) { return SquadronKit::SpawnSeen("GUARD", player, at); }
    static Selection Of(std::initializer_list<Squadron*> squadrons)
    {
        Selection out(SelectionFlagMask(2));
        for (Squadron* s : squadrons)
            out.push_back(s->getLeadShip());
        return out;
    }

    SimKit::World world{3};
};

// The guarded list is shuffled with one draw of the commands' stream per object (index = draw mod
// the number left); the first is the guard target.
TEST_F(GuardCommandTest, TheGuardListIsShuffledFromTheCommandsStream)
{
    Squadron* guard = Spawn(0, vector3(0, 0, 0));
    Squadron* a = Spawn(0, vector3(0, 0, 1000));
    Squadron* b = Spawn(0, vector3(0, 0, 2000));
    Squadron* c = Spawn(0, vector3(0, 0, 3000));
    // The oracle: the same draws on a copy of the stream.
    RandomStream copy(true);
    uint32_t s[5];
    randomStreams->m_diceyCommands.parametersGet(&s[0], &s[1], &s[2], &s[3], &s[4]);
    copy.parametersSet(s[0], s[1], s[2], s[3], s[4]);
    std::vector<Ent*> left = {a->getLeadShip(), b->getLeadShip(), c->getLeadShip()};
    std::vector<Ent*> expected;
    while (!left.empty()) {
        const size_t i = copy.hashRandom() % left.size();
        expected.push_back(left[i]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    }
    GuardCommand command(guard, Of({a, b, c}), Command::CO_Order, vector3::zero);
    ASSERT_EQ(command.m_entsToGuard.count(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(command.m_entsToGuard[i], expected[i]) << i;
    EXPECT_EQ(command.getTarget(), expected[0]);
}

// A second guard order whose list holds the current guard target is taken in (not a new command);
// one that does not hold it, or another kind of command, replaces the guard.
TEST_F(GuardCommandTest, ASecondGuardOrderOnTheSameTargetOnlyUpdatesTheList)
{
    Squadron* guard = Spawn(0, vector3(0, 0, 0));
    Squadron* a = Spawn(0, vector3(0, 0, 1000));
    Squadron* b = Spawn(0, vector3(0, 0, 2000));
    auto* command = new GuardCommand(guard, Of({a}), Command::CO_Order, vector3::zero);
    guard->setActiveCommand(command);
    command->m_State = GuardCommand::Attacking;
    GuardCommand same(guard, Of({b, a}), Command::CO_Order, vector3::zero);
    EXPECT_FALSE(command->canBeInterrupted(COMMAND_Guard, &same));
    EXPECT_EQ(command->m_entsToGuard.count(), 2u);
    EXPECT_EQ(command->m_State, GuardCommand::Attacking) << "not restarted";
    GuardCommand other(guard, Of({b}), Command::CO_Order, vector3::zero);
    EXPECT_TRUE(command->canBeInterrupted(COMMAND_Guard, &other));
    EXPECT_TRUE(command->canBeInterrupted(COMMAND_Move, nullptr));
}

// A guarded ship parading round our own lead ship is busy with us: it is never chased; the same
// ship idle is trailed.
TEST_F(GuardCommandTest, ATargetParadingRoundUsIsNeverChased)
{
    Squadron* guard = Spawn(0, vector3(0, 0, 0));
    Squadron* ward = Spawn(0, vector3(0, 0, 3000));
    GuardCommand command(guard, Of({ward}), Command::CO_Order, vector3::zero);
    EXPECT_FALSE(command.targetMovingRelativeToUs(ward->getLeadShip()));
    ward->setActiveCommand(new ParadeCommand(ward, guard->getLeadShip()->getEntID(), ParadeCommand::PM_Normal,
                                             Command::CO_Order));
    EXPECT_TRUE(command.targetMovingRelativeToUs(ward->getLeadShip()));
    // Deciding (state 1) does nothing while the target is busy.
    command.m_movementState = TrailTargetCommand::Decide;
    command.trailTarget();
    EXPECT_EQ(command.m_movementState, TrailTargetCommand::Decide);
}

// What a guard attacks: attackers of its ward and of itself, and, for a passive guard far from its
// ward and not itself attacked, nothing; a passive guard keeps to targets within the guard range
// of its ward.
TEST_F(GuardCommandTest, PassiveGuardsKeepToTheGuardRange)
{
    Squadron* guard = Spawn(0, vector3(0, 0, 0));
    Squadron* ward = Spawn(0, vector3(0, 0, 1500));
    Squadron* nearRaider = Spawn(2, vector3(0, 0, 2500));   // 1000 from the ward
    Squadron* farRaider = Spawn(2, vector3(0, 0, 5000));    // 3500 from the ward
    ward->getLeadShip()->addAttacker(nearRaider->getLeadShip());
    ward->getLeadShip()->addAttacker(farRaider->getLeadShip());
    GuardCommand command(guard, Of({ward}), Command::CO_Order, vector3::zero);
    struct Case {
        SquadronTactics tactics;
        vector3 guardAt;
        uint32_t targets;
    };
    const Case cases[] = {
        {AGGRESSIVE, vector3(0, 0, 0), 2},    // every attacker of the ward
        {PASSIVE, vector3(0, 0, 0), 1},       // only the raider within 2000 of the ward
        {PASSIVE, vector3(0, 0, -4000), 0},   // far from the ward, not attacked: nothing
    };
    for (const Case& c : cases) {
        guard->setTactics(c.tactics);
        guard->getLeadShip()->setTransform(c.guardAt, matrix3::ident);
        guard->m_formation->setPosition(c.guardAt);
        Selection targets(SelectionFlagMask(2));
        command.getTargets(targets);
        EXPECT_EQ(targets.count(), c.targets) << "tactics " << c.tactics << " at " << c.guardAt.z;
    }
}

}  // namespace
