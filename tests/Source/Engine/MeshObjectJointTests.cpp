// Mesh objects' joints and animations in a game: the live hierarchy mirrors the type's joints,
// joint positions and orientations by name and by mirrored joint (model space, world space and
// the interpolated world) against hand-worked values, starting animations of the type's animation
// file, their end reaching animationFinished once, and a game whose ships play animations keeping
// the digests of the same game without them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/RenderAnim/MadFileInstall.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

using SimKit::World;

namespace {

// A quarter turn in radians, pi / 2 as a float, so the sines and cosines taken from it are only
// nearly 0 and 1.
constexpr float kQuarter = 1.5707964f;
// Model z along world x, model x along world -z.
const matrix3 kTurn(0, 0, -1, 0, 1, 0, 1, 0, 0);

// A ship that counts the ends of its animations.
class CountingShip : public SimKit::KitShip {
public:
    CountingShip(const char* type, Player* owner) : SimKit::KitShip(type, owner) {}
    // Replaces the ship's own handler without calling it. The animator pointer is kept for
    // comparison only, so no test should dereference it after the animation has ended.
    void animationFinished(AnimatorMad* animator, AnimatorMad::CallbackEvent event) override
    {
        finished.push_back({animator, event});
    }
    std::vector<std::pair<AnimatorMad*, AnimatorMad::CallbackEvent>> finished;
};

// The type "jointed": Root; Arm at (0, 0, 10) turned a quarter about z; Tip at (5, 0, 0) on the
// arm (at rest (0, 5, 10) in model space); an animation file with "Reach" (Tip's x to 7, half a
// second) and "Spin" (the root's z angle, one second).
void JointedType(const QvTest::TempDir& dir)
{
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "jointed");
    HierarchyStatic* tree = record->model->hierarchy;
    // This runs for each test and each played game, so the joints are added only when the record
    // does not carry them yet. A second pass would otherwise add another Arm and Tip and upset the
    // count of three joints.
    if (tree->getJoint("Arm") == nullptr) {
        HierarchyTransform arm;
        arm.position = vector3(0, 0, 10);
        arm.rotation = vector3(0, 0, kQuarter);
        tree->createChild("Arm", "Root", arm);
        HierarchyTransform tip;
        tip.position = vector3(5, 0, 0);
        tree->createChild("Tip", "Arm", tip);
        // Carries the transforms down from the root once both children exist. Tip's (5, 0, 0)
        // turns to (0, 5, 0) on the arm, and the arm's (0, 0, 10) is added to it.
        tree->getRoot()->updateTransform(vector3::zero, matrix3::ident);
    }
    MadFile::File file;
    // The animations below refer to these curves by index: 0 is Tip's and 1 is the root's.
    // Reordering the list means changing those numbers too.
    file.curves = {MadFile::Constant("Tip_translateX", 7.0f),
                   {"Root_rotateZ", {{0, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}}};
    file.animations = {{"Reach", 0.0f, 0.5f, 0.0f, 0.5f, {{"Tip", {0}}}},
                       {"Spin", 0.0f, 1.0f, 0.0f, 1.0f, {{"Root", {1}}}}};
    // A failed ASSERT returns from this helper only. Called from SetUp, it still makes gtest skip
    // the test body, but the game test's lambda would carry on.
    ASSERT_NE(MadFile::Install(record, file, dir / "jointed.mad", dir / "jointed.mad"), nullptr);
}

// The type must have been set up by JointedType and a world must exist, since the owner is player
// 0 of the universe. A ship that could not be filed comes back as null and gets no squadron.
CountingShip* SpawnJointed(const vector3& position)
{
    auto* ship = SimKit::file(new CountingShip("jointed", universe->getPlayer(0)), position);
    if (ship != nullptr)
        universe->addSquadron(new SimKit::KitSquadron(ship, "jointed"));
    return ship;
}

// The tolerance absorbs the rounding of the float quarter turn, which leaves tiny remainders where
// the expected values have exact zeros.
void ExpectNear(const vector3& actual, const vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

void ExpectRows(const matrix3& actual, const matrix3& expected, const char* what)
{
    for (int row = 0; row < 3; ++row)
        ExpectNear(actual.GetRow(row), expected.GetRow(row), what);
}

class MeshJointTest : public ::testing::Test {
protected:
    void SetUp() override { JointedType(m_dir); }
    // Declared before the world, so it is destroyed after it and the directory with the animation
    // file outlasts the ships that use it.
    QvTest::TempDir m_dir;
    World m_world;
};

}  // namespace

TEST_F(MeshJointTest, TheLiveHierarchyMirrorsTheTypesJoints)
{
    CountingShip* ship = SpawnJointed(vector3::zero);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->getHierarchy(), nullptr);
    const auto& stacks = ship->getHierarchy()->getStacks();
    ASSERT_EQ(stacks.size(), 3u);
    EXPECT_EQ(stacks[2].joint->name, "Tip");
    // Pointer equality: the live hierarchy refers to the type's own tree, not to a copy of it.
    EXPECT_EQ(ship->getHierarchy()->getSource(), ship->getStatic()->model->hierarchy);
}

TEST_F(MeshJointTest, JointPositionsByNameInModelWorldAndInterpolatedSpace)
{
    CountingShip* ship = SpawnJointed(vector3(100, 0, 0));
    ship->setCoordSys(kTurn);
    // The interpolated position differs from the simulated one (x -50 against 100), so a lookup
    // that reads the wrong pose gives 110 instead of -40 or the reverse.
    ship->getInterpolData().resetTransform(vector3(-50, 0, 0), kTurn);
    vector3 out;
    ASSERT_TRUE(ship->getJointPosition("Tip", out, false));
    ExpectNear(out, vector3(0, 5, 10), "model space");
    ASSERT_TRUE(ship->getJointPosition("tip", out, true)) << "joint names compare without case";
    // (0, 5, 10) turned: 5 along y, 10 along world x; then the position.
    ExpectNear(out, vector3(110, 5, 0), "world");
    ASSERT_TRUE(ship->getInterpolatedJointPosition("Tip", out, true));
    ExpectNear(out, vector3(-40, 5, 0), "interpolated world");
    ASSERT_TRUE(ship->getInterpolatedJointPosition("Tip", out, false));
    ExpectNear(out, vector3(0, 5, 10), "interpolated, model space");

    matrix3 orientation;
    ASSERT_TRUE(ship->getInterpolatedJointOrientation("Arm", orientation, false));
    ExpectRows(orientation, matrix3(0, 1, 0, -1, 0, 0, 0, 0, 1), "the arm's quarter turn");
    ASSERT_TRUE(ship->getInterpolatedJointOrientation("Arm", orientation, true));
    // The arm's rows multiplied by kTurn: (0, 1, 0) picks its second row, (-1, 0, 0) its first row
    // negated, (0, 0, 1), and the last picks its third, (1, 0, 0).
    ExpectRows(orientation, matrix3(0, 1, 0, 0, 0, 1, 1, 0, 0), "then the interpolated orientation");

    // Recognisable values show that a failed lookup returns false and also leaves its output
    // alone.
    const vector3 untouched(1, 2, 3);
    out = untouched;
    orientation = matrix3::ident;
    EXPECT_FALSE(ship->getJointPosition("Elbow", out, true));
    EXPECT_FALSE(ship->getInterpolatedJointPosition("Elbow", out, true));
    EXPECT_FALSE(ship->getInterpolatedJointOrientation("Elbow", orientation, true));
    // The cast selects the overload that takes a mirrored joint; a null joint is refused just as
    // an unknown name is.
    EXPECT_FALSE(ship->getJointPosition(static_cast<const JointAnimStack*>(nullptr), out, true));
    EXPECT_FALSE(ship->getInterpolatedJointPosition(static_cast<const JointAnimStack*>(nullptr), out, false));
    EXPECT_EQ(out, untouched);
    EXPECT_EQ(orientation, matrix3::ident);
}

TEST_F(MeshJointTest, AMirroredJointFollowsItsAnimationWhileTheNamedRestPositionStays)
{
    CountingShip* ship = SpawnJointed(vector3(100, 0, 0));
    ship->setCoordSys(kTurn);
    ship->getInterpolData().resetTransform(vector3(-50, 0, 0), kTurn);
    ASSERT_TRUE(ship->startAnimation("Reach"));
    // Brings the animated pose into the mirrored joints without a tick. Tip's curve is constant,
    // so x is 7 from the start of the animation.
    ship->updateJointTxfm();
    // Mirrored joints belong to one ship, so the type's joint is first mapped to this ship's
    // counterpart.
    const JointAnimStack* tip = ship->getHierarchy()->findStackByStatic(ship->getStatic()->model->hierarchy->getJoint("Tip"));
    vector3 out;
    ASSERT_TRUE(ship->getJointPosition(tip, out, false));
    ExpectNear(out, vector3(0, 7, 10), "x 7 on the turned arm");
    ASSERT_TRUE(ship->getJointPosition(tip, out, true));
    ExpectNear(out, vector3(110, 7, 0), "world");
    ASSERT_TRUE(ship->getInterpolatedJointPosition(tip, out, true));
    ExpectNear(out, vector3(-40, 7, 0), "interpolated world");
    // The lookup by name still answers 5 while the animation holds the joint at 7, so code that
    // must follow an animation has to pass the mirrored joint.
    ASSERT_TRUE(ship->getJointPosition("Tip", out, false));
    ExpectNear(out, vector3(0, 5, 10), "by name: the rest position");
}

TEST_F(MeshJointTest, StartAnimationNeedsTheTypesFileAndAnAnimationOfThatName)
{
    CountingShip* jointed = SpawnJointed(vector3::zero);
    SimKit::KitShip* plain = SimKit::spawnShip(0, vector3(500, 0, 0));
    // Animation names are matched with case, unlike joint names: "reach" starts nothing. A null
    // name and a ship whose type has no such file are refused as well.
    const struct {
        Ent* ship;
        const char* name;
        bool started;
    } cases[] = {
        {jointed, "Reach", true}, {jointed, "Spin", true},     {jointed, "reach", false},
        {jointed, "Wave", false}, {jointed, nullptr, false}, {plain, "Reach", false},
    };
    for (const auto& c : cases) {
        EntWithMesh* mesh = c.ship->getEntMeshPtr();
        // Read afresh for each case, because animations started by earlier rows stay on the same
        // ship. A refused start must add no animator.
        const size_t before = mesh->getHierarchy()->getAnimators().size();
        EXPECT_EQ(mesh->startAnimation(c.name), c.started) << (c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(mesh->getHierarchy()->getAnimators().size(), before + (c.started ? 1 : 0));
    }
}

TEST_F(MeshJointTest, AnAnimationsEndReachesAnimationFinishedOnce)
{
    CountingShip* ship = SpawnJointed(vector3::zero);
    ASSERT_TRUE(ship->startAnimation("Reach"));
    // A newly started animation is the last in the list. The pointer is taken now to check later
    // which animator reported its end.
    AnimatorMad* animator = static_cast<AnimatorMad*>(ship->getHierarchy()->getAnimators().back());
    // Half a second is ten updates of the ship; the tick runs them.
    for (int tick = 0; tick < 40 && ship->finished.empty(); ++tick)
        m_world.tick();
    // The loop leaves at the first report or gives up after 40 ticks, so an animation that never
    // ends fails here instead of hanging the test.
    ASSERT_EQ(ship->finished.size(), 1u);
    EXPECT_EQ(ship->finished[0].first, animator);
    EXPECT_EQ(ship->finished[0].second, AnimatorMad::CE_Finished);
    EXPECT_EQ(ship->getHierarchy()->getAnimators().size(), 1u);
    // Further ticks would expose an end that is reported again.
    m_world.tick(10);
    EXPECT_EQ(ship->finished.size(), 1u);

    // Stopped early: event 2, once.
    ASSERT_TRUE(ship->startAnimation("Spin"));
    m_world.tick();
    EXPECT_TRUE(ship->getHierarchy()->removeAnimator(ship->getHierarchy()->getAnimators().back()));
    // The report arrives during removeAnimator itself, with no tick in between.
    ASSERT_EQ(ship->finished.size(), 2u);
    EXPECT_EQ(ship->finished[1].second, AnimatorMad::CE_Interrupted);
}

// The game played with and without animations on its ships: the same digest every tick.
TEST(MeshJointGameTest, AnimationsOnTheTickLeaveTheDigestsOfTheGame)
{
    // Each call builds its own directory and world, so the runs share no ships and their digests
    // can be compared tick by tick.
    auto play = [](bool animate) {
        QvTest::TempDir dir;
        World world;
        JointedType(dir);
        std::vector<CountingShip*> ships;
        for (int i = 0; i < 3; ++i)
            ships.push_back(SpawnJointed(vector3(100.0f * i, 0, 0)));
        ships[1]->setVelocity(vector3(0, 0, 20));
        std::vector<uint64_t> digests;
        for (int tick = 0; tick < 60; ++tick) {
            // Starts fall on ticks 2, 17, 32 and 47: "Spin" on the even ones, "Reach" on the odd
            // ones.
            if (animate && tick % 15 == 2) {
                for (CountingShip* ship : ships)
                    ship->startAnimation(tick % 2 == 0 ? "Spin" : "Reach");
            }
            world.tick();
            // Done in both runs and before the digest is taken, so a joint update that disturbed
            // the game's state would show in the comparison.
            for (CountingShip* ship : ships)
                ship->updateJointTxfm();
            digests.push_back(SimKit::digest(*universe));
        }
        // Without this check the digests would also match if no animation had ever played.
        if (animate) {
            EXPECT_GE(ships[0]->finished.size(), 3u) << "the animations ran on the tick";
        }
        return digests;
    };
    const std::vector<uint64_t> still = play(false);
    EXPECT_EQ(play(true), still);
    // The second animated run shows that the result repeats and does not depend on what the run
    // before it left behind.
    EXPECT_EQ(play(true), still);
}
