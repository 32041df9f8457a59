// Live joint hierarchies and their animators: mirroring a model's joint tree (hidden joints left
// out), the transform walk over moving subtrees, the animator list's update and removal rules,
// the time animators of mesh animation files (loops, pause point, callback events), their curves,
// reading the files (and refusing broken ones) and the collision queries over joint boxes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/AnimatorParam.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/SaveGameData.h"
#include "tools/pmxtool/MadWriter.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Builds a joint's local transform. The rotation holds angles in radians about x, y and z, so
// vector3(0, 0, kQuarter) is a quarter turn about z; left out, the joint is not turned.
HierarchyTransform At(float x, float y, float z, const vector3& rotation = vector3::zero)
{
    HierarchyTransform t;
    t.position = vector3(x, y, z);
    t.rotation = rotation;
    return t;
}

// Half of pi, in radians. The float is not exact, so its cosine comes out near -4e-8 instead of 0,
// and positions carried through this turn have to be compared with a tolerance.
constexpr float kQuarter = 1.5707964f;

// Root (0, 0, 0); Arm at (0, 0, 10) turned a quarter about z; Tip at (5, 0, 0) on Arm, which the
// turn carries to (0, 5, 10); Side at (-3, 0, 0) on the root.
void BuildArm(HierarchyStatic& tree)
{
    // An empty parent name makes the root. Parents are looked up by name, so a parent has to be
    // created before its children.
    tree.createChild("Root", "", At(0, 0, 0));
    tree.createChild("Arm", "Root", At(0, 0, 10, vector3(0, 0, kQuarter)));
    tree.createChild("Tip", "Arm", At(5, 0, 0));
    tree.createChild("Side", "Root", At(-3, 0, 0));
    // Works out the model-space matrices from the local ones. It has to follow the last
    // createChild and come before mirrorStatic, because the tests read rest positions from the
    // mirror without an update walk of their own. Tip: (5, 0, 0) turned a quarter about z is (0,
    // 5, 0), plus Arm's (0, 0, 10) gives (0, 5, 10).
    tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
}

// Compares by component with an absolute tolerance of 1e-5, enough for the rounding of quarter
// turns at the distances used here (up to about 100). `what` labels the failing check.
void ExpectNear(const vector3& actual, const vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Joint names in the order of the stacks, which is the order the transform walk depends on.
std::vector<std::string> Names(const HierarchyDynamic& h)
{
    std::vector<std::string> names;
    for (const JointAnimStack& s : h.getStacks())
        names.push_back(s.joint->name);
    return names;
}

// For each stack, how many levels the walk climbs after that entry. With the names in pre-order
// these counts describe the whole tree shape, so the two lists together pin down the mirror.
std::vector<int> CloseCounts(const HierarchyDynamic& h)
{
    std::vector<int> counts;
    for (const JointAnimStack& s : h.getStacks())
        counts.push_back(s.closeCount);
    return counts;
}

// An animator whose one joint holds a fixed local transform; it ends after `lifetime` updates.
class FixedAnimator : public MeshAnimator {
public:
    // Gives the same matrix to the drawing walk and to the deterministic one, so a test can change
    // `local` once and expect both results to move alike. The static joint passed in is ignored:
    // its rest transform is replaced, not added to.
    class Joint : public MeshAnimJoint {
    public:
        explicit Joint(MeshAnimator* owner) : MeshAnimJoint(owner) {}
        const matrix4* updateCoordSys(const HierarchyJoint*) override { return &local; }
        const matrix4* GetDeterministicMatrix(const HierarchyJoint*) override { return &local; }
        matrix4 local = matrix4::ident;
    };

    // The log is borrowed and written to by the destructor as well, so it must outlive the
    // animator and therefore the hierarchy that deletes it. The default lifetime is far above the
    // number of updates the tests run.
    FixedAnimator(std::vector<std::string>* log, const char* name, int lifetime = 1000)
        : joint(this), m_log(log), m_name(name), m_lifetime(lifetime)
    {
    }
    ~FixedAnimator() override { m_log->push_back(std::string("~") + m_name); }
    bool update(float) override
    {
        // Logged before the hook runs, so whatever the hook causes appears after this animator's
        // own entry.
        m_log->push_back(m_name);
        if (onUpdate)
            onUpdate();
        // False asks the hierarchy to delete the animator. With a lifetime of 1 the first update
        // counts down to 0 and ends it; a flagged animator ends at its next update whatever
        // lifetime is left.
        return --m_lifetime > 0 && !m_flagged;
    }
    // Just sets the flag. The object stays alive until an update returns false, which is what lets
    // the hierarchy call this in the middle of its own pass over the list.
    void flagForDeletion() override { m_flagged = true; }

    Joint joint;
    // Runs inside update(), so a test can change the animator list while the hierarchy is walking
    // it.
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* m_log;
    const char* m_name;
    int m_lifetime;
    bool m_flagged = false;
};

// The translation sits in row 3, the row the tests also read positions from with GetRow(3).
matrix4 Translation(float x, float y, float z)
{
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(3, vector3(x, y, z));
    return m;
}

}  // namespace

// Mirroring ------------------------------------------------------------------------------------

TEST(HierarchyDynamicTest, MirrorsVisibleJointsInPreOrderWithTheirClosingCounts)
{
    // Root { A { A1, A2 (hidden) }, B (hidden) { B1 }, C { C1 { C11 } } }
    HierarchyStatic tree;
    tree.createChild("Root", "", At(0, 0, 0));
    tree.createChild("A", "Root", At(1, 0, 0));
    tree.createChild("A1", "A", At(0, 1, 0));
    // A hidden leaf: it gets no stack, and A1's closing count has to step over it.
    tree.createChild("A2", "A", At(0, 2, 0))->setVisible(false);
    // A hidden inner joint takes its subtree along: B1 is visible itself but is left out too, as
    // the lookup that returns null below shows.
    tree.createChild("B", "Root", At(2, 0, 0))->setVisible(false);
    tree.createChild("B1", "B", At(0, 3, 0));
    tree.createChild("C", "Root", At(3, 0, 0));
    tree.createChild("C1", "C", At(0, 4, 0));
    tree.createChild("C11", "C1", At(0, 0, 5));
    tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
    HierarchyDynamic h;
    ASSERT_TRUE(h.mirrorStatic(&tree));
    // Nine joints go in and six come out: A2, B and B1 are missing, and the rest keep their
    // pre-order.
    EXPECT_EQ(Names(h), (std::vector<std::string>{"Root", "A", "A1", "C", "C1", "C11"}));
    // A1 climbs from level 2 to C at level 1 (2); the last entry climbs above the root (level 3 + 1).
    EXPECT_EQ(CloseCounts(h), (std::vector<int>{0, 0, 2, 0, 0, 4}));
    EXPECT_EQ(tree.getJoint("C")->index, 3) << "the mirror's position";
    // The offsets add up along the chain, since no joint here is turned: (3, 0, 0) + (0, 4, 0) +
    // (0, 0, 5).
    ExpectNear(h.findStackByStatic(tree.getJoint("C11"))->getPosition(), vector3(3, 4, 5), "C11");
    EXPECT_EQ(h.findStackByStatic(tree.getJoint("B1")), nullptr);
    EXPECT_EQ(h.getAnimators().size(), 1u) << "the shared hold";

    // A tree that never had the hidden joints gives the same matrices after a forced walk.
    HierarchyStatic plain;
    plain.createChild("Root", "", At(0, 0, 0));
    plain.createChild("A", "Root", At(1, 0, 0));
    plain.createChild("A1", "A", At(0, 1, 0));
    plain.createChild("C", "Root", At(3, 0, 0));
    plain.createChild("C1", "C", At(0, 4, 0));
    plain.createChild("C11", "C1", At(0, 0, 5));
    plain.getRoot()->updateTransform(vector3::zero, matrix3::ident);
    HierarchyDynamic other;
    // This mirror gets no walk: its matrices are those mirrorStatic filled in. The comparison
    // below therefore also checks that a forced walk reproduces them bit for bit.
    other.mirrorStatic(&plain);
    // True recomputes every joint, although no animator has moved anything. Wrong closing counts
    // would show up here as joints placed under the wrong parent.
    h.updateJointTxfm(true);
    for (size_t i = 0; i < h.getStacks().size(); ++i)
        EXPECT_EQ(h.getStacks()[i].matrix, other.getStacks()[i].matrix) << h.getStacks()[i].joint->name;
}

// An empty tree and a null tree both count as success and give no stacks, so callers cannot take
// the return value as a sign that there are joints. A matrix query on such a hierarchy fails
// instead.
TEST(HierarchyDynamicTest, AnEmptyTreeMirrorsNothing)
{
    HierarchyStatic tree;
    HierarchyDynamic h;
    EXPECT_TRUE(h.mirrorStatic(&tree));
    EXPECT_TRUE(h.getStacks().empty());
    matrix4 out;
    EXPECT_FALSE(h.getConcatenatedDeterministicMatrix(nullptr, out));
    HierarchyDynamic none;
    EXPECT_TRUE(none.mirrorStatic(nullptr));
    EXPECT_TRUE(none.getStacks().empty());
}

// Transforms -----------------------------------------------------------------------------------

TEST(HierarchyDynamicTest, AnAnimatedJointMovesItsSubtreeOnlyUntilItsAnimatorGoes)
{
    HierarchyStatic tree;
    BuildArm(tree);
    HierarchyDynamic h;
    h.mirrorStatic(&tree);
    ExpectNear(h.findStackByStatic(tree.getJoint("Tip"))->getPosition(), vector3(0, 5, 10), "rest");

    std::vector<std::string> log;
    // Made with new because addAnimator hands it to the hierarchy, which deletes it. Its joint is
    // a member, so the pointer pushed onto Arm's stack is valid for just as long as the animator.
    auto* animator = new FixedAnimator(&log, "lift");
    animator->joint.local = Translation(0, 0, 20);  // Arm straight, twice as far out
    // Two separate steps: this puts the joint on top of Arm's stack, while addAnimator enters its
    // owner in the update list.
    ASSERT_TRUE(h.pushAnimJoint(&animator->joint, tree.getJoint("Arm")));
    h.addAnimator(animator);
    EXPECT_FALSE(h.pushAnimJoint(&animator->joint, nullptr));

    // A copy, not a reference, so that the comparison after the walk is against the old value.
    const matrix4 sideBefore = h.findStackByStatic(tree.getJoint("Side"))->matrix;
    // False walks what animation has moved. Arm's animated matrix replaces its quarter turn as
    // well as its offset, so Tip ends at (0, 0, 20) + (5, 0, 0), no longer swung round to y.
    h.updateJointTxfm(false);
    ExpectNear(h.findStackByStatic(tree.getJoint("Arm"))->getPosition(), vector3(0, 0, 20), "arm");
    ExpectNear(h.findStackByStatic(tree.getJoint("Tip"))->getPosition(), vector3(5, 0, 20), "tip follows");
    EXPECT_EQ(h.findStackByStatic(tree.getJoint("Side"))->matrix, sideBefore);
    matrix4 deterministic;
    // The deterministic result is built from GetDeterministicMatrix and not from the drawing
    // matrices, so the two have to be checked separately.
    ASSERT_TRUE(h.getConcatenatedDeterministicMatrix(tree.getJoint("Tip"), deterministic));
    ExpectNear(deterministic.GetRow(3), vector3(5, 0, 20), "deterministic tip");
    ASSERT_TRUE(h.getConcatenatedDeterministicMatrix(tree.getJoint("Side"), deterministic));
    EXPECT_EQ(deterministic, tree.getJoint("Side")->concatMatrix) << "an unanimated leaf: its rest matrix";

    // Outside an update pass the removal deletes at once; the log entry from the destructor proves
    // it. During a pass it would only flag the animator.
    EXPECT_TRUE(h.removeAnimator(animator));
    EXPECT_EQ(log.back(), "~lift");
    EXPECT_FALSE(h.removeAnimator(animator)) << "gone";
    // No animator is left on Arm, yet an unforced walk still has to visit its subtree once more to
    // put it back at rest. Without that, Tip would stay at (5, 0, 20).
    h.updateJointTxfm(false);
    ExpectNear(h.findStackByStatic(tree.getJoint("Tip"))->getPosition(), vector3(0, 5, 10), "back at rest");
}

// Hiding works on the live stacks after mirroring and leaves them in place, unlike a joint hidden
// in the static tree, which gets no stack at all. Root and Side, outside the subtree, keep their
// flag at 1.
TEST(HierarchyDynamicTest, HidingAJointHidesItsSubtree)
{
    HierarchyStatic tree;
    BuildArm(tree);
    HierarchyDynamic h;
    h.mirrorStatic(&tree);
    h.setJointVisible(tree.getJoint("Arm"), false);
    for (const JointAnimStack& s : h.getStacks())
        EXPECT_EQ(s.visible, s.joint->name == "Arm" || s.joint->name == "Tip" ? 0 : 1) << s.joint->name;
}

// The animator list -----------------------------------------------------------------------------

TEST(HierarchyDynamicTest, AnEndingAnimatorIsReplacedByTheLastWhichStillUpdatesInThePass)
{
    std::vector<std::string> log;  // outlives the hierarchy, whose end deletes the animators
    HierarchyStatic tree;
    BuildArm(tree);
    HierarchyDynamic h;
    h.mirrorStatic(&tree);
    // With a lifetime of 1 this one ends in the first pass, while two others are still waiting
    // behind it in the list.
    h.addAnimator(new FixedAnimator(&log, "a", 1));
    h.addAnimator(new FixedAnimator(&log, "b"));
    h.addAnimator(new FixedAnimator(&log, "c"));
    // The list is hold, a, b, c. When a ends, c is moved into its slot and that slot is visited
    // again before going on to b. Stepping on without the second visit would make c miss this
    // pass.
    h.updateAnimators(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "~a", "c", "b"})) << "c moved into a's slot";
    // The shared hold, c and b are left; the hold is counted in the list like any other animator.
    EXPECT_EQ(h.getAnimators().size(), 3u);
}

// Deleting in the middle of a pass would pull an entry out from under the loop, so removeAnimator
// sets the flag and reports success, and the victim goes when its own update returns false.
TEST(HierarchyDynamicTest, RemovingAnAnimatorDuringTheUpdateOnlyFlagsIt)
{
    std::vector<std::string> log;  // outlives the hierarchy, whose end deletes the animators
    HierarchyStatic tree;
    BuildArm(tree);
    HierarchyDynamic h;
    h.mirrorStatic(&tree);
    auto* victim = new FixedAnimator(&log, "victim");
    auto* killer = new FixedAnimator(&log, "killer");
    // The killer goes in first so that it updates first; the other way round the victim would
    // already have had its update when it was flagged, and would outlast this pass.
    h.addAnimator(killer);
    h.addAnimator(victim);
    killer->onUpdate = [&] { EXPECT_TRUE(h.removeAnimator(victim)); };
    h.updateAnimators(0.1f);
    // The victim was flagged before its own update in this pass, so that update ends it.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "victim", "~victim"}));
    // The hook's victim has been deleted by now, so the hook must not run again.
    killer->onUpdate = nullptr;
    EXPECT_FALSE(h.removeAnimator(&s_animatorHold)) << "the shared hold never goes";
}

// Time animators ---------------------------------------------------------------------------------

namespace {

// One callback as received. The animator pointer may belong to a deleted object by the time a test
// looks at it, so it is good for comparing addresses and nothing more.
struct Event {
    AnimatorMad* animator;
    AnimatorMad::CallbackEvent event;
};
// Shared by the tests because the callback is a plain function with no user pointer; the fixture
// empties it before each test.
std::vector<Event> g_events;
// The first parameter, the owning entity, is ignored: these animators are made with a null owner.
void Record(EntWithMesh*, AnimatorMad* animator, AnimatorMad::CallbackEvent event)
{
    g_events.push_back({animator, event});
}

// A tree with the arm, its animation file read from disk, and the sources of ownerless
// animators pointing at both.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        // The tree comes first: the mirror copies its joints, and the import resolves the file's
        // joint names against it.
        BuildArm(m_tree);
        m_hierarchy.mirrorStatic(&m_tree);
        MadFile::File file;
        // Animations refer to curves by their position in this list: {1} is Arm_rotateY. Ghost
        // names a joint the tree lacks, to cover a binding that resolves to nothing.
        file.curves = {MadFile::Constant("Tip_translateX", 7.0f), MadFile::Constant("Arm_rotateY", 0.0f),
                       MadFile::Constant("Ghost_translateZ", 1.0f)};
        // Arm_rotateY turns the arm by 0 about y: the z angle stays the joint's own quarter turn.
        file.animations = {
            {"Wave", 0.0f, 2.0f, 0.5f, 1.5f, {{"Tip", {0}}, {"Arm", {1}}, {"Ghost", {2}}}},
            {"Still", 0.0f, 1.0f, 0.0f, 1.0f, {}},
        };
        m_set.reset(Import(file));
        ASSERT_NE(m_set, nullptr);
        // Both sources are static and are what an animator without an owner is built from, so they
        // must be set before a test creates one.
        AnimatorMad::SetMADSource(m_set.get());
        AnimatorMad::SetHierSource(&m_hierarchy);
    }
    // Runs before the fixture's members are destroyed, so the static sources do not dangle into
    // the next test. Animators still in m_hierarchy are deleted after this point, with both
    // sources already null.
    void TearDown() override
    {
        AnimatorMad::SetMADSource(nullptr);
        AnimatorMad::SetHierSource(nullptr);
    }

    // Goes through a real file, so that writing, reading and name resolution are tested together.
    // Returns null when the file is refused. Each call overwrites the same anim.mad; a set that
    // was read earlier stays usable.
    MadHeader* Import(const MadFile::File& file)
    {
        const std::vector<uint8_t> bytes = MadFile::Write(file);
        QvTest::WriteFile(m_dir / "anim.mad", std::string(bytes.begin(), bytes.end()));
        return MadHeader::import((m_dir / "anim.mad").c_str(), &m_tree);
    }

    // The set is allocated as an array, so it has to be released with delete[]; the default
    // deleter of unique_ptr<MadHeader> would use the wrong form.
    struct ArrayDelete {
        void operator()(MadHeader* set) const { delete[] set; }
    };
    QvTest::TempDir m_dir;
    // Declared before the set and the hierarchy and so destroyed after them: the bindings of the
    // one and the stacks of the other point at its joints.
    HierarchyStatic m_tree;
    // Before the hierarchy, so that it goes after: the hierarchy's animators read the set to the
    // end of their lives.
    std::unique_ptr<MadHeader, ArrayDelete> m_set;
    HierarchyDynamic m_hierarchy;
};

}  // namespace

// Calls update() directly instead of going through the hierarchy, so the false at the end does not
// delete the animator and it can still be queried. The hierarchy still owns it and frees it with
// the fixture.
TEST_F(AnimatorTest, TheLoopRangePlaysTwiceThenTheAnimationRunsToItsEnd)
{
    auto* animator = new AnimatorMad(m_set->findAnimationByName("Wave"), nullptr, &Record);
    animator->setLoopCount(2);
    // Steps of 0.25: up to 1.25; the step to 1.5 jumps back by the loop length (1) and lands at
    // 0.5; again; then on to the end time 2 on the 16th step.
    const float expected[15] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 0.5f, 0.75f, 1.0f,
                                1.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f};
    for (int step = 0; step < 15; ++step) {
        ASSERT_TRUE(animator->update(0.25f)) << "step " << step + 1;
        // Exact comparison is fine here: multiples of 0.25 of this size have exact float values,
        // so the sums do not drift.
        EXPECT_EQ(animator->getCurrentTime(), expected[step]) << "step " << step + 1;
    }
    EXPECT_EQ(animator->getLoopCount(), 0);
    EXPECT_FALSE(animator->update(0.25f)) << "the end time";
    // Reaching the end does not call the callback from within update(). The event comes when the
    // hierarchy acts on the false result, which this test bypasses.
    EXPECT_TRUE(g_events.empty());
}

TEST_F(AnimatorTest, TheHierarchyDeletesAFinishedAnimatorWhichReportsEventZeroOnce)
{
    auto* animator = new AnimatorMad(m_set->findAnimationByName("Wave"), nullptr, &Record);
    // The constructor enters the animator in the source hierarchy by itself, next to the shared
    // hold, so no addAnimator call is needed.
    EXPECT_EQ(m_hierarchy.getAnimators().size(), 2u);
    EXPECT_EQ(animator->jointCount(), 3u) << "one per binding, the missing joint's too";
    // Seven steps of 0.25 reach 1.75. No loop count is set, so the loop range from 0.5 to 1.5 is
    // played straight through and the eighth step arrives at the end time 2.
    for (int step = 0; step < 7; ++step)
        m_hierarchy.updateAnimators(0.25f);
    EXPECT_TRUE(g_events.empty());
    m_hierarchy.updateAnimators(0.25f);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].animator, animator);
    EXPECT_EQ(g_events[0].event, AnimatorMad::CE_Finished);
    // Back to the hold alone: the animator has been deleted, and the pointer compared above must
    // not be followed any more.
    EXPECT_EQ(m_hierarchy.getAnimators().size(), 1u);
    for (const JointAnimStack& s : m_hierarchy.getStacks())
        EXPECT_EQ(s.animJoints.size(), 1u) << s.joint->name << ": its joints left the stacks";
}

// Removed at time 0.25 of 2, outside a pass, so it is deleted at once. The event tells a cut-short
// animation from one that ran out, and it has arrived by the time removeAnimator returns.
TEST_F(AnimatorTest, StoppedBeforeTheEndReportsEventTwo)
{
    auto* animator = new AnimatorMad(m_set->findAnimationByName("Wave"), nullptr, &Record);
    m_hierarchy.updateAnimators(0.25f);
    EXPECT_TRUE(m_hierarchy.removeAnimator(animator));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].event, AnimatorMad::CE_Interrupted);
}

TEST_F(AnimatorTest, ThePauseTimeHoldsTheTimeReportsOnceAndResumesAfterUnpausing)
{
    auto* animator = new AnimatorMad(m_set->findAnimationByName("Wave"), nullptr, &Record);
    animator->setPauseTime(1.0f);
    for (int step = 0; step < 3; ++step)
        animator->update(0.25f);
    EXPECT_EQ(animator->getCurrentTime(), 0.75f);
    // A paused animator returns true, or the hierarchy would delete it on reaching the pause time.
    EXPECT_TRUE(animator->update(0.25f)) << "0.75 + 0.25 reaches the pause time";
    EXPECT_EQ(animator->getCurrentTime(), 0.75f) << "the time before that step";
    EXPECT_TRUE(animator->isPaused());
    for (int step = 0; step < 4; ++step)
        animator->update(0.25f);
    EXPECT_EQ(animator->getCurrentTime(), 0.75f);
    // Four more updates while paused add no second event: the report belongs to reaching the
    // point, not to standing at it.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].event, AnimatorMad::CE_PauseReached);
    // Unpausing also drops the pause point. If it stayed at 1, the next step from 0.75 would reach
    // it again and the animation could not get past it.
    animator->pause(false);
    EXPECT_EQ(animator->getPauseTime(), FLT_MAX) << "the pause point is cleared";
    animator->update(0.25f);
    EXPECT_EQ(animator->getCurrentTime(), 1.0f);
    EXPECT_EQ(g_events.size(), 1u);

    // Flagged for deletion: the next update ends it even while paused.
    animator->pause(true);
    animator->flagForDeletion();
    // The deletion flag is looked at before the pause; otherwise a paused animator could not be
    // got rid of during a pass. Called directly, the false leaves the object alive for the checks
    // that follow.
    EXPECT_FALSE(animator->update(0.25f));
    animator->setLoopCount(-3);
    EXPECT_EQ(animator->getLoopCount(), 0) << "negative counts become 0";
    // The paused updates left the time at 1, and setCurrentTime hands that back while storing the
    // new one.
    EXPECT_EQ(animator->setCurrentTime(1.5f), 1.0f) << "the previous time";
}

TEST_F(AnimatorTest, ChannelsDriveTheJointsAndAOneAxisTurnKeepsTheOtherAnglesOfTheJoint)
{
    // The pointer can be dropped because the constructor registers the animator with the
    // hierarchy, which deletes it.
    new AnimatorMad(m_set->findAnimationByName("Wave"), nullptr, &Record);
    // No updateAnimators call is needed first: the curves are constant, so time 0 gives the same
    // values as any later time.
    m_hierarchy.updateJointTxfm(false);
    // Tip's x becomes 7 in the arm's frame, which the arm's quarter turn about z (kept: only its
    // y angle is animated, and to 0) carries to y.
    ExpectNear(m_hierarchy.findStackByStatic(m_tree.getJoint("Tip"))->getPosition(), vector3(0, 7, 10), "tip");
    matrix4 deterministic;
    ASSERT_TRUE(m_hierarchy.getConcatenatedDeterministicMatrix(m_tree.getJoint("Tip"), deterministic));
    ExpectNear(deterministic.GetRow(3), vector3(0, 7, 10), "deterministic tip");
    // Side has no binding in Wave, so it keeps its rest position beside the animated joints.
    ExpectNear(m_hierarchy.findStackByStatic(m_tree.getJoint("Side"))->getPosition(), vector3(-3, 0, 0), "side");
}

// Curves ------------------------------------------------------------------------------------------

TEST(AnimCurveTest, HermiteStepAndOneKeyCurvesGiveTheirHandWorkedValues)
{
    AnimCurve line;  // tangents of slope 1 at both ends: a straight line
    // The arguments are time, value and then two tangents as (x, y) pairs. A tangent of (1, 1)
    // means slope 1, (1, 0) is flat.
    line.addKey(0, 0, 1, 1, 1, 1);
    line.addKey(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(line.evaluate(0.5f), 0.5f);

    AnimCurve ease;  // flat tangents: 3u² − 2u³
    ease.addKey(0, 0, 1, 0, 1, 0);
    ease.addKey(1, 1, 1, 0, 1, 0);
    // By hand: 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125 = 0.15625, exact in a float, so no
    // tolerance is needed.
    EXPECT_EQ(ease.evaluate(0.25f), 0.15625f);
    EXPECT_EQ(ease.evaluate(0.5f), 0.5f);
    EXPECT_EQ(ease.evaluate(-1.0f), 0.0f) << "constant before";
    EXPECT_EQ(ease.evaluate(3.0f), 1.0f) << "constant after";

    AnimCurve step;  // out-tangent (0, 0): hold until the next key
    step.addKey(0, 4, 0, 0, 0, 0);
    step.addKey(1, 9, 0, 0, 0, 0);
    EXPECT_EQ(step.evaluate(0.99f), 4.0f);
    // The new value applies from the key's own time on, so the hold covers times from 0 up to but
    // not including 1.
    EXPECT_EQ(step.evaluate(1.0f), 9.0f);

    AnimCurve steep;  // vertical out-tangent: the steep slope, not a step
    steep.addKey(0, 0, 0, 1, 0, 1);
    steep.addKey(1, 1, 1, 0, 1, 0);
    EXPECT_NE(steep.evaluate(0.1f), 0.0f);

    // With one key the keyed range has length 0, which gives a cycle no length to repeat by and a
    // straight line no second point. All five infinity types have to fall back to the key's value.
    for (int type = 0; type <= 4; ++type) {
        AnimCurve one;
        one.addKey(2, 6, 1, 1, 1, 1);
        one.setPreInfinity(static_cast<EtInfinityType>(type));
        one.setPostInfinity(static_cast<EtInfinityType>(type));
        EXPECT_EQ(one.evaluate(-5.0f), 6.0f) << type;
        EXPECT_EQ(one.evaluate(9.0f), 6.0f) << type;
    }
    AnimCurve empty;
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_EQ(empty.evaluate(1.0f), 0.0f);
}

TEST(AnimCurveTest, InfinitiesRepeatOffsetAndMirrorTheKeyedRange)
{
    AnimCurve curve;
    curve.addKey(0, 0, 1, 2, 1, 2);
    curve.addKey(1, 2, 1, 2, 1, 2);  // slope 2 throughout: 2t inside the range
    curve.setPostInfinity(kInfinityCycleRelative);
    // Cycle-relative adds the gain of the range for each full repeat. 2.5 is two repeats past 0.5
    // and the range rises from 0 to 2, so the result is 1 + 2 * 2 = 5.
    EXPECT_FLOAT_EQ(curve.evaluate(2.5f), curve.evaluate(0.5f) + 4.0f);
    curve.setPostInfinity(kInfinityCycle);
    EXPECT_FLOAT_EQ(curve.evaluate(1.25f), curve.evaluate(0.25f));
    curve.setPostInfinity(kInfinityOscillate);
    // Oscillate runs every second repeat backwards: 1.25 lies 0.25 into the first mirrored one and
    // reads 0.75, while 2.25 is in a forward one again and reads 0.25.
    EXPECT_FLOAT_EQ(curve.evaluate(1.25f), curve.evaluate(0.75f));
    EXPECT_FLOAT_EQ(curve.evaluate(2.25f), curve.evaluate(0.25f));
    curve.setPostInfinity(kInfinityLinear);
    // Linear carries on along the end slope: 2 + 2 * (3 - 1) = 6. The other side is set on its
    // own, and at -1 gives 0 - 2 * 1 = -2.
    EXPECT_FLOAT_EQ(curve.evaluate(3.0f), 6.0f);
    curve.setPreInfinity(kInfinityLinear);
    EXPECT_FLOAT_EQ(curve.evaluate(-1.0f), -2.0f);
}

// The match is case-sensitive, and 0 means that the name drives no channel. In the rows without an
// underscore the first character is skipped, so xrotateY still gives 5 while plain rotateY gives
// 0.
TEST(AnimCurveTest, ChannelsComeFromTheTextAfterTheLastUnderscore)
{
    const struct {
        const char* name;
        int32_t channel;
    } cases[] = {
        {"Arm_translateX", 1}, {"Left_Arm_rotateZ", 6}, {"Arm_RotateZ", 0}, {"xrotateY", 5},
        {"rotateY", 0},        {"_translateY", 2},      {"", 0},           {"Arm_scaleX", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnimCurve::mapNameToChannel(c.name), c.channel) << c.name;
}

// Files -----------------------------------------------------------------------------------------

TEST_F(AnimatorTest, TheFileGivesNamedAnimationsWithTheirJointsAndChannels)
{
    EXPECT_EQ(m_set->animations.size(), 2u);
    EXPECT_EQ(m_set->curves.size(), 3u);
    // Matches the four joints of the model's tree, not the three bindings of Wave.
    EXPECT_EQ(m_set->jointCount, 4);
    const MadAnimation* wave = m_set->findAnimationByName("Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(m_set->findAnimationByName("wave"), nullptr) << "names compare with case";
    EXPECT_EQ(m_set->findAnimationByName("Missing"), nullptr);
    EXPECT_EQ(wave->loopStartTime, 0.5f);
    EXPECT_EQ(wave->loopEndTime, 1.5f);
    ASSERT_EQ(wave->bindingCount, 3);
    EXPECT_EQ(wave->bindings[0].joint, m_tree.getJoint("Tip"));
    // The binding is kept with a null joint instead of being dropped, so code that goes through
    // the bindings has to expect null here.
    EXPECT_EQ(wave->bindings[2].joint, nullptr) << "the model has no Ghost";
    EXPECT_EQ(m_set->curves[0].channel, AnimCurve::kTranslateX);
    EXPECT_EQ(m_set->curves[1].channel, AnimCurve::kRotateY);
    EXPECT_EQ(m_set->curves[0].evaluate(0.5f), 7.0f);
}

// Covers three kinds of damage: chunks in the wrong order, an index outside its table and a file
// that stops early. In each case the import has to return null and not a half-filled set.
TEST_F(AnimatorTest, BrokenFilesAreRefusedNamingTheFile)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    MadFile::File stringsFirst;
    stringsFirst.infoFirst = false;
    stringsFirst.curves = {MadFile::Constant("Tip_translateX", 1.0f)};
    MadFile::File badIndex;
    // Curve index 5 in a file with one curve; without a range check the binding would refer past
    // the end of the curve table.
    badIndex.animations = {{"Wave", 0, 1, 0, 1, {{"Tip", {5}}}}};
    badIndex.curves = {MadFile::Constant("Tip_translateX", 1.0f)};
    for (const MadFile::File* file : {&stringsFirst, &badIndex}) {
        // Made anew for each file, so that a message left by the first cannot satisfy the check
        // for the second.
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(Import(*file), nullptr);
        EXPECT_TRUE(diagnostics.contains("anim.mad")) << "the report names the file";
    }
    // Cut off: inside the last chunk, inside the curves, inside the first chunk header.
    MadFile::File good;
    good.curves = {MadFile::Constant("Tip_translateX", 1.0f)};
    good.animations = {{"Wave", 0, 1, 0, 1, {{"Tip", {0}}}}};
    std::vector<uint8_t> bytes = MadFile::Write(good);
    const std::string whole(bytes.begin(), bytes.end());
    for (size_t keep : {whole.size() - 20, size_t(40), size_t(3)}) {
        SimKit::Diagnostics diagnostics;
        QvTest::WriteFile(m_dir / "cut.mad", whole.substr(0, keep));
        EXPECT_EQ(MadHeader::import((m_dir / "cut.mad").c_str(), &m_tree), nullptr) << keep;
    }
    EXPECT_EQ(MadHeader::import((m_dir / "absent.mad").c_str(), &m_tree), nullptr);
}

// Collision queries -----------------------------------------------------------------------------

TEST(HierarchyCollisionTest, SegmentsAndBoxesMeetTheJointBoxesOfThePlacedHierarchy)
{
    HierarchyStatic tree;
    BuildArm(tree);
    // The root alone gets a box. The other joints have neither box nor mesh, so every hit below
    // comes from this one.
    tree.getRoot()->box = Collision::OBB(vector3(-1, -1, -1), vector3(1, 1, 1));
    HierarchyDynamic h;
    h.mirrorStatic(&tree);
    // Placed at (100, 0, 0) turned so that model z points along world x.
    const matrix3 turn(0, 0, -1, 0, 1, 0, 1, 0, 0);
    const vector3 at(100, 0, 0);
    // Starting at FLT_MAX means that the checks on T and the position cannot pass on values nobody
    // wrote.
    Collision::QV2_Point point{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
    // Along world x from 90 to 110: enters the box (model z −1 .. 1 is world x 99 .. 101) at 99.
    ASSERT_TRUE(h.DetectCollision(turn, at, Collision::Segment(vector3(90, 0, 0), vector3(20, 0, 0)), point));
    ExpectNear(point.Position, vector3(99, 0, 0), "entry");
    ExpectNear(point.Normal, vector3(-1, 0, 0), "against the segment");
    // T is the fraction of the segment, not a distance: from 90 to 99 is 9 of 20 units, so 0.45.
    EXPECT_NEAR(point.T, 0.45f, 1e-6f);
    vector3 hit;
    // Passes at y = 5, while the box reaches from -1 to 1 in y.
    EXPECT_FALSE(h.DetectCollision(turn, at, Collision::Segment(vector3(90, 5, 0), vector3(20, 0, 0)), hit));

    Collision::PointPair pair{{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX}, {vector3::zero, vector3::zero, 0, 1.1754944e-38f}};
    ASSERT_TRUE(h.DetectCollisions(turn, at, Collision::Segment(vector3(90, 0, 0), vector3(20, 0, 0)), pair));
    ExpectNear(pair.Entry.Position, vector3(99, 0, 0), "entry");
    ExpectNear(pair.Exit.Position, vector3(101, 0, 0), "exit");
    EXPECT_LT(pair.Entry.T, pair.Exit.T);

    // The placed root box covers world x 99 to 101. A box starting at 100.5 overlaps it by half a
    // unit, and one starting at 101.5 misses it by half a unit.
    EXPECT_TRUE(h.DetectCollision(turn, at, Collision::OBB(vector3(100.5f, 0, 0), vector3(102, 1, 1))));
    EXPECT_FALSE(h.DetectCollision(turn, at, Collision::OBB(vector3(101.5f, 0, 0), vector3(102, 1, 1))));
    // Clears the box on the static joint after the mirror was made. The next query already sees it
    // gone, so the boxes are read from the static tree at query time and not copied.
    tree.getRoot()->box = Collision::OBB();
    EXPECT_FALSE(h.DetectCollision(turn, at, Collision::Segment(vector3(90, 0, 0), vector3(20, 0, 0)), hit))
        << "no box, no mesh: never hit";
}

TEST(HierarchyCollisionTest, TheBoxOfAnOffsetJointGivesItsPointInModelSpaceLikeAMesh)
{
    // Pod sits at (0, 5, 0) on the root; its box is stored in its own frame.
    HierarchyStatic tree;
    tree.createChild("Root", "", At(0, 0, 0));
    tree.createChild("Pod", "Root", At(0, 5, 0))->box = Collision::OBB(vector3(-1, -1, -1), vector3(1, 1, 1));
    tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
    HierarchyDynamic h;
    h.mirrorStatic(&tree);
    const vector3 at(100, 0, 0);
    // World (90, 5, 0) to (110, 5, 0): the pod's box spans world x 99 .. 101 at y 5.
    const Collision::Segment through(vector3(90, 5, 0), vector3(20, 0, 0));
    Collision::QV2_Point point{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
    ASSERT_TRUE(h.DetectCollision(matrix3::ident, at, through, point));
    // The hit is (-1, 0, 0) in the pod's own frame. Adding the joint's (0, 5, 0) and the placement
    // (100, 0, 0) gives this point; leaving out the joint's offset would report y = 0.
    ExpectNear(point.Position, vector3(99, 5, 0), "nearest, on the pod");
    Collision::PointPair pair{{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX},
                              {vector3::zero, vector3::zero, 0, 1.1754944e-38f}};
    ASSERT_TRUE(h.DetectCollisions(matrix3::ident, at, through, pair));
    ExpectNear(pair.Entry.Position, vector3(99, 5, 0), "entry");
    ExpectNear(pair.Exit.Position, vector3(101, 5, 0), "exit");
}

namespace {

// A hull whose one joint has the box (-1 .. 1)^3 and a collision mesh whose first edges run along
// +x from the origin to `reach` (its triangle closes back through (0, 0.1, 0)).
void BuildHull(HierarchyStatic& tree, float reach)
{
    HierarchyJoint* hull = tree.createChild("Hull", "", At(0, 0, 0));
    hull->box = Collision::OBB(vector3(-1, -1, -1), vector3(1, 1, 1));
    // The mesh is much smaller than the box handed in with it: a sliver along x, 0.1 high. That
    // gap is what lets the box-edge level and the mesh-edge level give different answers.
    hull->SetCollisionMesh(new Collision::Mesh(
        std::vector<vector3>{vector3(0, 0, 0), vector3(reach, 0, 0), vector3(0, 0.1f, 0)},
        std::vector<uint16_t>{0, 1, 2}, hull->box));
    tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
}

// A target of one box joint (no mesh), half-extents (1, h, h) about its origin.
void BuildTarget(HierarchyStatic& tree, float h)
{
    // The depth along x stays at 1, so the target's near face is at x 10.5 in the test below
    // whatever h is; h just decides whether the hull box's edges can strike that face.
    tree.createChild("Block", "", At(0, 0, 0))->box = Collision::OBB(vector3(-1, -h, -h), vector3(1, h, h));
    tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
}

}  // namespace

// The level sets how exact the test is: 1 compares boxes, 2 also needs an edge of the hull's box
// to enter the target, 3 also needs a mesh edge to do so. A finer level can turn a coarser hit
// into a miss: in the last case the mesh ends at x 10.4, short of the target at 10.5, and the
// box-edge hit does not count.
TEST(HierarchyCollisionTest, HierarchiesMeetByLevelBoxEdgesThenMeshEdgesWithTheContactInWorldSpace)
{
    // The hull at (10, 0, 0), the target 1.5 further along x: their boxes overlap on x 10.5 .. 11.
    const vector3 hullAt(10, 0, 0), targetAt(11.5f, 0, 0);
    struct Case {
        const char* what;
        float targetHalf;  // the target's half-extent across x
        float meshReach;   // how far the hull's mesh edge runs along x
        int level;
        bool hit;
        vector3 contact;   // world space, when hit and level > 1
    };
    const Case cases[] = {
        {"level 0 never hits", 2.0f, 0.9f, 0, false, {}},
        {"level 1: the boxes overlap", 0.5f, 0.9f, 1, true, vector3(10, 0, 0)},
        // A thin target lies between the hull box's edges (at y, z = +-1): no edge touches it.
        {"level 2: no edge reaches a thin target", 0.5f, 0.9f, 2, false, {}},
        // Edge (0, 1) runs from (9, -1, -1) to (11, -1, -1) and enters the target at x 10.5.
        {"level 2: the first edge enters the target", 2.0f, 0.9f, 2, true, vector3(10.5f, -1, -1)},
        // Then the mesh edge from (10, 0, 0) to (10.9, 0, 0) enters it at 10.5 too, nearer along it.
        {"level 3: a mesh edge enters after a box edge", 2.0f, 0.9f, 3, true, vector3(10.5f, 0, 0)},
        {"level 3: the mesh stops short of the target", 2.0f, 0.4f, 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HierarchyStatic hullTree, targetTree;
        BuildHull(hullTree, c.meshReach);
        BuildTarget(targetTree, c.targetHalf);
        HierarchyDynamic hull, target;
        hull.mirrorStatic(&hullTree);
        target.mirrorStatic(&targetTree);
        // Reset for each case, so that a contact left over from the previous one cannot pass for
        // this one's.
        Collision::QV2_Point contact{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
        EXPECT_EQ(hull.DetectCollision(matrix3::ident, hullAt, &target, matrix3::ident, targetAt, contact, c.level),
                  c.hit);
        // The contact means different things by level: an entry point from level 2 on, but at
        // level 1 the centre of the hull's box, here (10, 0, 0).
        if (c.hit && c.level > 1)
            ExpectNear(contact.Position, c.contact, "contact");
        if (c.hit && c.level == 1)
            ExpectNear(contact.Position, c.contact, "the overlapping box's centre");
    }
}

// The boxes overlap from x 0 to 1, so a plain box test would report a hit. The joint asking needs
// a mesh even at level 1, whereas the target in the test above is hit without having one. A null
// target is a miss, not an error.
TEST(HierarchyCollisionTest, AJointWithoutACollisionMeshNeverStartsAHierarchyHit)
{
    HierarchyStatic boxOnly, targetTree;
    BuildTarget(boxOnly, 2.0f);
    BuildTarget(targetTree, 2.0f);
    HierarchyDynamic a, b;
    a.mirrorStatic(&boxOnly);
    b.mirrorStatic(&targetTree);
    Collision::QV2_Point contact{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
    for (int level = 0; level <= 3; ++level)
        EXPECT_FALSE(a.DetectCollision(matrix3::ident, vector3::zero, &b, matrix3::ident, vector3(1, 0, 0), contact, level))
            << level;
    EXPECT_FALSE(a.DetectCollision(matrix3::ident, vector3::zero, nullptr, matrix3::ident, vector3::zero, contact, 3));
}

// Vector tracks, parameter and gun animators -------------------------------------------------------

TEST(AnimVector3Test, CurvesFillTheirComponentsAndAnIndexBeyondTwoLeavesTheCurveToTheCaller)
{
    AnimVector3 track;
    // Made with new because attachCurve takes over a curve it accepts: the track deletes it when
    // it is replaced or when the track goes.
    auto* x = new AnimCurve;
    x->addKey(0.0f, 3.0f, 0, 0, 0, 0);
    auto* z = new AnimCurve;
    z->addKey(0.0f, -2.0f, 0, 0, 0, 0);
    track.attachCurve(0, x);
    track.attachCurve(2, z);
    // Filled with 9 so that a component the track does not write can be told from one it sets to
    // 0.
    vector3 out(9, 9, 9);
    track.evaluate(5.0f, out);
    ExpectNear(out, vector3(3, 9, -2), "y has no curve and keeps its value");
    AnimCurve stray;
    track.attachCurve(3, &stray);  // not taken: deleting it here would be a double free
    // A refused index reads back as null, and the curves already attached are untouched.
    EXPECT_EQ(track.getCurve(3), nullptr);
    EXPECT_EQ(track.getCurve(0), x);
    auto* replacement = new AnimCurve;
    replacement->addKey(0.0f, 1.0f, 0, 0, 0, 0);
    track.attachCurve(0, replacement);  // the old x curve goes
    track.evaluate(0.0f, out);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
}

TEST(RecoilTableTest, TheTableDipsToMinusOneNearTheShotAndRecoversToZero)
{
    ASSERT_TRUE(madStartup());
    // The table is static and keeps its values after shutdown, so it can be read below.
    EXPECT_TRUE(madShutdown());
    // Worked by hand with t summed in steps of 0.003921569 (entry 1: t = 0.0039216,
    // (t - 0.05) * 20 = -0.92157, -(1 - 0.84929) = -0.15071).
    const struct {
        // The dip follows -(1 - x * x) with x = (t - 0.05) * 20. Entry 12: t = 0.047059, x =
        // -0.058824, x * x = 0.00346, giving -0.99654. The bottom at t = 0.05 lies at 12.75 steps,
        // between entries 12 and 13.
        int index;
        float value;
    } rows[] = {{0, 0.0f}, {1, -0.150711f}, {12, -0.996540f}, {13, -0.999656f},
                {100, -0.550700f}, {254, -0.000506f}, {255, 0.0f}};
    for (const auto& row : rows)
        EXPECT_NEAR(AnimatorGun::m_weaponRecoilTable[row.index], row.value, 2e-5f) << row.index;
    // Starts at 14 because entry 13 is the lowest; from there on no entry may fall below the one
    // before.
    for (int i = 14; i < 255; ++i)
        EXPECT_GE(AnimatorGun::m_weaponRecoilTable[i], AnimatorGun::m_weaponRecoilTable[i - 1]) << "recovers, " << i;
}

// The animation is driven by a position from 0 to 1 instead of by elapsed time. The first update
// jumps so that a new animator does not sweep in from 0; after that the position moves by 0.5 a
// second towards the target.
TEST_F(AnimatorTest, AParameterAnimatorJumpsFirstThenMovesAtItsRateAndNeverEnds)
{
    auto* animator = new AnimatorParam(m_set->findAnimationByName("Wave"), nullptr, &Record);
    animator->setTarget(0.25f);
    EXPECT_TRUE(animator->update(0.1f));
    EXPECT_FLOAT_EQ(animator->getCurrent(), 0.25f) << "the first update jumps";
    EXPECT_FLOAT_EQ(animator->getCurrentTime(), 0.5f) << "a quarter of the way from 0 to 2";
    animator->setTarget(0.0f);
    // From 0.25 to 0 at 0.5 a second takes exactly this half second.
    EXPECT_TRUE(animator->update(0.5f));
    EXPECT_FLOAT_EQ(animator->getCurrent(), 0.0f);
    // 0 to 1 at 0.5 a second: two seconds, in steps of a quarter second.
    animator->setTarget(1.0f);
    // Each step covers 0.25 * 0.5 = 0.125, so the eighth arrives at 1.
    for (int step = 1; step <= 8; ++step) {
        EXPECT_TRUE(animator->update(0.25f));
        EXPECT_NEAR(animator->getCurrent(), step * 0.125f, 1e-6f) << step;
    }
    animator->setTarget(7.0f);  // clamped to 1
    animator->flagForDeletion();
    // Ten seconds would be enough for 5 units, but the position stops at the target and maps to
    // the end time 2. Staying there is not an end, so the animator has to be removed explicitly.
    EXPECT_TRUE(animator->update(10.0f)) << "never ends, not even when flagged";
    EXPECT_FLOAT_EQ(animator->getTarget(), 1.0f);
    EXPECT_FLOAT_EQ(animator->getCurrentTime(), 2.0f);
    EXPECT_TRUE(m_hierarchy.removeAnimator(animator));
}

namespace {

// A gun whose aim the test sets.
class AimedWeapon : public Weapon {
public:
    // The two offsets are the part that matters; the other overrides do nothing or return a fixed
    // value. A null owner is enough because the gun animator asks the weapon for its aim alone.
    AimedWeapon() : Weapon(nullptr, 0) {}
    int32_t mountKind() const override { return 0; }
    void getWorldSpaceMuzzle(vector3&, vector3&) const override {}
    void getWorldSpaceMuzzleInterpolated(vector3&, vector3&) const override {}
    void getWorldSpaceMuzzle(vector3&, vector3&, vector3&) const override {}
    bool canReachTarget(const WeaponTargetInfo&) override { return true; }
    void aimAtCurrentTarget() override {}
    void findNewPointOnTarget(WeaponTargetInfo&) override {}
    float getAzimuthOffset() const override { return azimuth; }
    float getDeclinationOffset() const override { return declination; }
    float azimuth = 0.0f;
    float declination = 0.0f;
};

}  // namespace

TEST(AnimatorGunTest, TheGunTurnsByItsWeaponsAimBlendingTheDrawingAndNotTheSimulation)
{
    HierarchyStatic tree;
    BuildArm(tree);
    HierarchyDynamic h;
    h.mirrorStatic(&tree);
    const HierarchyJoint* tip = tree.getJoint("Tip");  // rest: no turn, at (5, 0, 0) on the arm
    GunBinding binding;
    binding.joint = tip;
    binding.kind = AnimatorGun::TurnAzimuth;
    AimedWeapon weapon;
    // The interpolator's clock is static and the test overwrites it, so the old values are kept
    // and put back at the end for the tests that follow.
    const float savedTotal = Interpolator::m_totalTime, savedFraction = Interpolator::m_simulationFraction;
    {
        // Lives on the stack in its own block, unlike the animators the hierarchy owns. Its
        // destructor must take its joint off Tip's stack, which is checked after the block; the
        // weapon and the hierarchy are declared earlier and outlive it.
        AnimatorGun gun(binding, &weapon, &h);
        JointAnimStack* stack = h.findStackByStatic(tip);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->top(), &gun.getJoint());
        // A quarter turn about y: x goes to -z (the rows of RotateY(a) are (cos, 0, -sin), ...).
        weapon.azimuth = kQuarter;
        // The aim was set after the gun was built, so the angle is read from the weapon when the
        // matrix is asked for.
        const matrix4& d = *stack->top()->GetDeterministicMatrix(tip);
        matrix3 quarter;
        quarter.MakeRotateY(kQuarter);
        for (int row = 0; row < 3; ++row)
            ExpectNear(d.GetRow(row), quarter.GetRow(row), "deterministic rotation");
        ExpectNear(d.GetRow(3), vector3::zero, "no translation in the deterministic matrix");
        // Drawing: the first frame of a new simulated time blends from the old aim.
        Interpolator::m_totalTime = 123.0f;
        // Halfway through the tick: the old aim is 0 and the new one a quarter turn, so the drawn
        // angle is an eighth of a turn.
        Interpolator::m_simulationFraction = 0.5f;
        const matrix4 half = *stack->top()->updateCoordSys(tip);
        matrix3 eighth;
        eighth.MakeRotateY(kQuarter / 2);
        for (int row = 0; row < 3; ++row)
            ExpectNear(half.GetRow(row), eighth.GetRow(row), "halfway between the last two aims");
        ExpectNear(half.GetRow(3), vector3(5, 0, 0), "the drawing keeps the rest position");
        // Drawing more frames in the same tick moves neither matrix of the simulation.
        const matrix4 again = *stack->top()->GetDeterministicMatrix(tip);
        for (int row = 0; row < 4; ++row)
            ExpectNear(again.GetRow(row), d.GetRow(row), "unchanged by drawing");
    }
    EXPECT_EQ(h.findStackByStatic(tip)->top()->animator, &s_animatorHold) << "the gun's joint leaves with it";
    Interpolator::m_totalTime = savedTotal;
    Interpolator::m_simulationFraction = savedFraction;
}

// Saving -----------------------------------------------------------------------------------------

TEST_F(AnimatorTest, SavingWritesTheAnimatorsChunkWithTheAnimationByName)
{
    auto* animator = new AnimatorMad(m_set->findAnimationByName("Wave"), nullptr, &Record);
    // Given a value other than the default 0, and the time is moved to 0.25 next, so that the
    // saved state differs from that of a fresh animator.
    animator->setLoopCount(2);
    animator->update(0.25f);
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.createIDMap(SaveType_Deterministic);
    ASSERT_TRUE(animator->save(&data, SaveType_Deterministic));
    // Built with an explicit length, because the binary stream holds zero bytes that would end a C
    // string early.
    const std::string bytes(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    size_t at = 0;
    for (const char* key : {"AnimatorMad:", "m_owner:", "m_animation:", "Wave", "m_time:", "m_pauseTime:",
                            "m_loopCount:", "m_playRate:", "m_userData:", "m_bPaused:", "m_toBeDeleted:"}) {
        // Searching on from the last match checks the order as well as the presence. Finding Wave
        // between m_animation: and m_time: shows that the animation is stored by name and not as a
        // pointer or an index.
        const size_t found = bytes.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in order";
        at = found;
    }
    const float time = 0.25f;
    // In binary mode the four raw bytes of the float follow the key directly, in memory order, so
    // the expected text is the key joined to the bytes of 0.25f.
    EXPECT_NE(bytes.find(std::string("m_time:") + std::string(reinterpret_cast<const char*>(&time), 4)),
              std::string::npos);
}
