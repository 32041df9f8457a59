// Engine trail frames, trails and their orphans, without a device, on a stepped render clock:
// the pooled frame blocks, when a step lays a frame and with what weight and strength, how the
// tail expires and slides, how orphans decay, and what the manager keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"

namespace {

// Collects the diagnostics given while it lives.
class Reports {
public:
    Reports()
    {
        // The buffer is static because the handler is registered as a plain function and has no
        // object to write to. Emptying it here keeps text from an earlier test out of contains().
        // Two Reports alive at once would share, and clear, the same text.
        s_text.clear();
        dbOutputHandlerAdd(&Collect);
    }
    // Collect stays registered until this runs, so the same function has to be named in both
    // calls.
    ~Reports() { dbOutputHandlerRmv(&Collect); }
    bool contains(const std::string& piece) const { return s_text.find(piece) != std::string::npos; }

private:
    static void Collect(const char** pieces, uint32_t count, uint32_t)
    {
        // A diagnostic arrives as several pieces. Joining them without a gap lets contains() find
        // a phrase that runs across two pieces.
        for (uint32_t i = 0; i < count; ++i)
            s_text += pieces[i];
        // The line break keeps the end of one diagnostic and the start of the next from matching
        // as one phrase.
        s_text += '\n';
    }
    static std::string s_text;
};
std::string Reports::s_text;

// A trail type of `nozzles` nozzles with the given linger time and bulge frequency.
std::unique_ptr<EngineTrailStatic> TrailType(unsigned long nozzles, float linger, float bulge)
{
    auto type = std::make_unique<EngineTrailStatic>();
    // The tweak records exist only once the count is set, so this must come before the loop. The
    // trails built on the returned type are given its bare pointer, so the tests keep the
    // unique_ptr alive beside them.
    type->setNumNozzles(nozzles);
    for (unsigned long i = 0; i < nozzles; ++i) {
        type->getTweaks(i)->lingerTime = linger;
        type->getTweaks(i)->bulgeFrequency = bulge;
    }
    return type;
}

// Frame times from newest to oldest, and oldest to newest.
std::vector<float> Forward(EngineTrailFrameList& list)
{
    std::vector<float> times;
    // iteratorNext() takes no argument: the position of the walk is not held by the caller. That
    // is why the list is passed as non-const, and why two forward walks of one list should not be
    // nested.
    for (EngineTrailFrame* f = list.iteratorBegin(); f != nullptr; f = list.iteratorNext())
        times.push_back(f->m_time);
    return times;
}

std::vector<float> Reverse(EngineTrailFrameList& list)
{
    std::vector<float> times;
    for (EngineTrailFrame* f = list.riteratorBegin(); f != nullptr; f = list.riteratorNext())
        times.push_back(f->m_time);
    return times;
}

void Push(EngineTrailFrameList& list, int count)
{
    // Frames are told apart by m_time alone, numbered from 0 in the order laid. The numbering
    // starts again at 0 with each call. The result of newHead() is used unchecked, so a block must
    // be obtainable.
    for (int i = 0; i < count; ++i)
        list.newHead()->m_time = static_cast<float>(i);
}

// A ship with the identity orientation (forward +z) stepped by a fixed clock.
struct Ship {
    EngineTrail& trail;
    float time = 0.0f;
    vector3 position;

    // Moves by `step` over dt and runs the trail step with velocity step / dt.
    void move(const vector3& step, float dt = 0.1f)
    {
        // The clock and the position advance before the update, so the first step of 0.1 s from
        // the origin lays its frame at time 0.1 and at the end of the step.
        time += dt;
        position += step;
        // Speed follows from the step and dt together: 0.5 units over 0.1 s is 5 units a second. A
        // test that needs a move without velocity has to call update() itself. dt must not be 0.
        const vector3 velocity(step.x / dt, step.y / dt, step.z / dt);
        // The nozzle offset is zero, so the nozzle coincides with the ship's position and frame
        // positions can be compared with the steps directly.
        trail.update(time, dt, matrix3::ident, position, velocity, vector3(), 1.0f);
    }
};

std::vector<float> Weights(EngineTrail& trail)
{
    std::vector<float> weights;
    for (EngineTrailFrame* f = trail.frames().riteratorBegin(); f != nullptr; f = trail.frames().riteratorNext())
        weights.push_back(f->m_weight);
    return weights;
}

}  // namespace

TEST(EngineTrailFrameList, BlocksOfSixteenIterateBothWays)
{
    // The counts lie on both sides of the block borders: 16 still fits one block, 17 needs a
    // second, and 33 and 40 need three.
    for (int count : {1, 15, 16, 17, 33, 40}) {
        SCOPED_TRACE(count);
        // The pool is shared by the lists of the whole process, so the test measures the
        // difference from this count and not an absolute number.
        const unsigned int before = EngineTrailFrameBlock::poolInUse();
        EngineTrailFrameList list;
        Push(list, count);
        EXPECT_EQ(list.count(), count);
        // Adding 15 before the division rounds up: 17 frames give 32 / 16 = 2 blocks, 16 give 31 /
        // 16 = 1.
        EXPECT_EQ(EngineTrailFrameBlock::poolInUse() - before, static_cast<unsigned int>((count + 15) / 16));
        std::vector<float> oldestFirst;
        for (int i = 0; i < count; ++i)
            oldestFirst.push_back(static_cast<float>(i));
        EXPECT_EQ(Reverse(list), oldestFirst);
        EXPECT_EQ(Forward(list), std::vector<float>(oldestFirst.rbegin(), oldestFirst.rend()));
        EXPECT_EQ(list.getHead()->m_time, static_cast<float>(count - 1));
        list.clear();
        // clear() has to hand the blocks back at once, not when the list is destroyed, since the
        // list is still alive here.
        EXPECT_EQ(EngineTrailFrameBlock::poolInUse(), before);
        EXPECT_EQ(list.getHead(), nullptr);
        EXPECT_EQ(list.iteratorBegin(), nullptr);
        EXPECT_EQ(list.riteratorBegin(), nullptr);
    }
}

TEST(EngineTrailFrameList, TheSeventeenthFrameOpensABlockAndABlockReturnsWhenItsFramesAreGone)
{
    const unsigned int before = EngineTrailFrameBlock::poolInUse();
    EngineTrailFrameList list;
    Push(list, 16);
    EXPECT_EQ(EngineTrailFrameBlock::poolInUse(), before + 1);
    Push(list, 1);
    EXPECT_EQ(EngineTrailFrameBlock::poolInUse(), before + 2);
    // These pops remove times 0 to 14. The frame with time 15 still occupies the first block, so
    // the block cannot go back yet.
    for (int i = 0; i < 15; ++i)
        list.popTail();
    EXPECT_EQ(EngineTrailFrameBlock::poolInUse(), before + 2) << "one frame of the first block is left";
    list.popTail();
    EXPECT_EQ(EngineTrailFrameBlock::poolInUse(), before + 1);
    EXPECT_EQ(list.count(), 1);
    // The frame left is the seventeenth. Its time is 0 and not 16 because the second Push began
    // counting again.
    EXPECT_EQ(Reverse(list), std::vector<float>{0.0f});
    list.popTail();
    EXPECT_EQ(EngineTrailFrameBlock::poolInUse(), before);
    EXPECT_EQ(list.getHead(), nullptr);
    list.popTail();  // on an empty list: nothing
    EXPECT_EQ(list.count(), 0);
}

TEST(EngineTrailFrameList, WithoutABlockNoFrameIsLaid)
{
    const QvTest::FatalReportsExpected poolReports;
    // A source that returns null stands for memory running out. The lambda captures nothing, so it
    // can be stored where a plain function is expected.
    auto noBlocks = [](uint32_t) -> void* { return nullptr; };
    // Take every free slot, then let the pool grow no further.
    std::vector<std::unique_ptr<EngineTrailFrameList>> hold;
    hold.push_back(std::make_unique<EngineTrailFrameList>());
    // This push may make the pool grow. Those in the loop cannot, as the loop's condition
    // guarantees a free slot. Each list holds a single frame and so takes one slot.
    Push(*hold.back(), 1);
    while (EngineTrailFrameBlock::poolInUse() < EngineTrailFrameBlock::poolSlots()) {
        hold.push_back(std::make_unique<EngineTrailFrameList>());
        Push(*hold.back(), 1);
    }
    // The swap comes after the pool is full: from here a list without a block can get neither a
    // free slot nor new memory. The setting is global and has to be put back before the test ends.
    FixedSizeObjAllocatorBase::s_blockSource = noBlocks;

    auto type = TrailType(1, 1.0f, 0.0f);
    EngineTrail trail(0, type.get());
    EngineTrailFrameList list;
    // A failed newHead() must leave the count alone, otherwise the list would claim a frame that
    // was never stored.
    EXPECT_EQ(list.newHead(), nullptr);
    EXPECT_EQ(list.count(), 0);
    // add() and update() both lay their frames through the list, so both have to cope with getting
    // none.
    trail.add(1.0f, 1.0f, vector3(), 0.0f, vector3(1, 2, 3));
    EXPECT_EQ(trail.frames().count(), 0);
    Ship ship{trail};
    ship.move(vector3(0, 0, 10));
    EXPECT_EQ(trail.frames().count(), 0);

    // The source is restored and the slots are released before the ship moves again. That the next
    // step lays a frame shows the earlier failures left the trail usable.
    FixedSizeObjAllocatorBase::s_blockSource = &FixedSizeObjAllocatorBase::DefaultBlockSource;
    hold.clear();
    ship.move(vector3(0, 0, 10));
    EXPECT_EQ(trail.frames().count(), 1);
}

// When the first frame is laid: forward speed 5 or more, whatever the direction the ship faces.
TEST(EngineTrail, TheFirstFrameNeedsAForwardSpeedOfFive)
{
    // Speed is the step divided by 0.1 s: 0.49 gives 4.9 and lays nothing, 0.5 gives exactly 5 and
    // lays a frame, so the limit itself counts as fast enough.
    struct Case {
        vector3 step;  // over 0.1 s
        int frames;
    } cases[] = {
        {{0, 0, 0}, 0},     {{0, 0, 0.49f}, 0},  {{0, 0, 0.5f}, 1}, {{0, 0, 2}, 1},
        {{2, 0, 0}, 0},     {{0, 0, -2}, 0},     // sideways and backwards: no forward speed
        {{0.3f, 0, 2}, 1},  // slightly off the axis: still forward
    };
    auto type = TrailType(1, 5.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.x << "," << c.step.z);
        EngineTrail trail(0, type.get());
        Ship ship{trail};
        ship.move(c.step);
        // This has to be an ASSERT: with no frame laid getHead() is null, and the checks below
        // would read through it.
        ASSERT_EQ(trail.frames().count(), c.frames);
        if (c.frames == 1) {
            const EngineTrailFrame* head = trail.getHead();
            // The first frame has no older one to point back to, so its direction and length are
            // zero.
            EXPECT_EQ(head->m_segmentLength, 0.0f);
            EXPECT_EQ(head->m_direction.lengthSquared(), 0.0f);
            EXPECT_EQ(head->m_weight, 1.0f);
            EXPECT_FLOAT_EQ(head->m_position.z, c.step.z);
            EXPECT_EQ(head->m_time, 0.1f);
        }
    }
}

TEST(EngineTrail, TheNozzleIsTheRowVectorTimesTheOrientationPlusThePosition)
{
    auto type = TrailType(1, 5.0f, 0.0f);
    EngineTrail trail(0, type.get());
    // Forward is +x: rows are right (0, 0, -1), up (0, 1, 0), forward (1, 0, 0).
    const matrix3 facingX(0, 0, -1, 0, 1, 0, 1, 0, 0);
    // The offset (3, 4, -10) becomes 3 * right + 4 * up - 10 * forward = (-10, 4, -3), and adding
    // the position gives (90, 54, -3). Multiplying the other way round would give (110, 54, 3), so
    // a swapped convention shows up. The speed of 20 along +x satisfies the first-frame rule.
    trail.update(1.0f, 0.1f, facingX, vector3(100, 50, 0), vector3(20, 0, 0), vector3(3, 4, -10), 1.0f);
    ASSERT_EQ(trail.frames().count(), 1);
    const vector3& p = trail.getHead()->m_position;
    EXPECT_FLOAT_EQ(p.x, 90.0f);
    EXPECT_FLOAT_EQ(p.y, 54.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
}

TEST(EngineTrail, NothingIsLaidWithinTwoUnitsOfTheNewestFrame)
{
    auto type = TrailType(1, 50.0f, 0.0f);
    EngineTrail trail(0, type.get());
    Ship ship{trail};
    ship.move(vector3(0, 0, 1));  // 10 units a second: the first frame
    for (int i = 0; i < 5; ++i)
        ship.move(vector3(0, 0, 0.39f), 0.1f / 0.39f * 0.5f);  // forward at 7.8/s, short of 2 units
    EXPECT_EQ(trail.frames().count(), 1);
    // The five steps add up to 1.95, and this one brings the distance to 2.05 at 10 units a
    // second. The distance is measured from the newest frame and not per step, so small moves add
    // up until they pass 2.
    ship.move(vector3(0, 0, 0.1f), 0.01f);  // now 2.05 from the frame
    EXPECT_EQ(trail.frames().count(), 2);
    // The position is a sum of six rounded float steps, hence the tolerance.
    EXPECT_NEAR(trail.getHead()->m_segmentLength, 2.05f, 1e-4f);
    EXPECT_FLOAT_EQ(trail.getHead()->m_direction.z, -1.0f) << "points back to the older frame";
}

TEST(EngineTrail, SidewaysMotionDropsStrengthByTwoASecondNeverBelowZero)
{
    auto type = TrailType(1, 50.0f, 0.0f);
    EngineTrail trail(0, type.get());
    // A new trail has strength 0, so the test sets it to 1 to have something to lose.
    trail.m_strength = 1.0f;
    Ship ship{trail};
    // Strength falls by 2 * dt: 0.2 here leaves 0.8, then 0.5 leaves 0.3, and the last step would
    // take 2 and stops at 0. The fall belongs to the trail and needs no frame to be laid.
    ship.move(vector3(1, 0, 0), 0.1f);
    EXPECT_FLOAT_EQ(trail.m_strength, 0.8f);
    ship.move(vector3(0, 0, 0), 0.25f);
    EXPECT_FLOAT_EQ(trail.m_strength, 0.3f);
    ship.move(vector3(0, 0, 0), 1.0f);
    EXPECT_EQ(trail.m_strength, 0.0f);
}

TEST(EngineTrail, TravelRaisesStrengthByAHundredthPerUnit)
{
    auto type = TrailType(1, 50.0f, 0.0f);
    EngineTrail trail(0, type.get());
    Ship ship{trail};
    ship.move(vector3(0, 0, 1));
    EXPECT_EQ(trail.getHead()->m_strength, 0.0f) << "the first frame takes the trail's strength of 0";
    ship.move(vector3(0, 0, 30));
    EXPECT_FLOAT_EQ(trail.getHead()->m_strength, 0.3f);
    // 100 units would add 1.0 to the 0.3 already there. The result is held at 1.
    ship.move(vector3(0, 0, 100));
    EXPECT_FLOAT_EQ(trail.m_strength, 1.0f);
}

// With two frames and more, a jump over 500 units lays a frame even standing still.
TEST(EngineTrail, AJumpOverFiveHundredUnitsLaysAFrame)
{
    struct Case {
        float jump;
        int frames;
    } cases[] = {{400.0f, 2}, {499.0f, 2}, {501.0f, 3}, {2000.0f, 3}};
    auto type = TrailType(1, 50.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        EngineTrail trail(0, type.get());
        Ship ship{trail};
        // Both steps are 3 units at 30 units a second, enough to lay a frame each. The jump is
        // judged only after these two exist.
        ship.move(vector3(0, 0, 3));
        ship.move(vector3(0, 0, 3));
        ASSERT_EQ(trail.frames().count(), 2);
        // A jump straight ahead (no turn) with no velocity.
        ship.time += 0.1f;
        ship.position += vector3(0, 0, c.jump);
        // The update is called directly because Ship::move would turn the jump into a velocity.
        // With zero velocity and no turn, only the distance can cause a frame: 499 does not, 501
        // does.
        trail.update(ship.time, 0.1f, matrix3::ident, ship.position, vector3(), vector3(), 1.0f);
        EXPECT_EQ(trail.frames().count(), c.frames);
        if (c.frames == 3) {
            EXPECT_EQ(trail.getHead()->m_weight, 1.0f);
        }
    }
}

TEST(EngineTrail, BulgeFrequencyOneWeighsEveryFrameFromTheThirdThreeTimes)
{
    // The scale multiplies the weight after the bulge: with scale 2 a plain frame weighs 2 and a
    // bulging one 3 * 2 = 6. The first two frames stay plain even at frequency 1.
    struct Case {
        float bulge;
        float scale;
        std::vector<float> weights;  // oldest first
    } cases[] = {
        {1.0f, 1.0f, {1, 1, 3, 3, 3}},
        {1.0f, 2.0f, {2, 2, 6, 6, 6}},
        {0.0f, 1.0f, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bulge << " x" << c.scale);
        auto type = TrailType(1, 50.0f, c.bulge);
        EngineTrail trail(0, type.get());
        vector3 position;
        for (int i = 1; i <= 5; ++i) {
            // Steps of 3 units clear the minimum distance of 2, so each of the five updates lays a
            // frame. The linger time of 50 keeps them all.
            position += vector3(0, 0, 3);
            trail.update(0.1f * i, 0.1f, matrix3::ident, position, vector3(0, 0, 30), vector3(), c.scale);
        }
        EXPECT_EQ(Weights(trail), c.weights);
    }
}

// A ship sliding sideways has no forward speed, yet the nozzle's motion bends away from the
// forward axis, so frames are laid and the strength is cut.
TEST(EngineTrail, TheTurnTestLaysFramesOfASlidingShip)
{
    auto type = TrailType(1, 50.0f, 0.0f);
    EngineTrail trail(0, type.get());
    Ship ship{trail};
    ship.move(vector3(0, 0, 3));
    ship.move(vector3(0, 0, 3));
    ASSERT_EQ(trail.frames().count(), 2);
    // The same kind of sideways step lays nothing on an empty trail, where forward speed is
    // required. The two frames above are what let the turn test apply.
    ship.move(vector3(3, 0, 0));
    EXPECT_EQ(trail.frames().count(), 3);
    EXPECT_EQ(trail.getHead()->m_strength, 0.0f) << "a right-angle turn cuts the strength to nothing";
}

TEST(EngineTrail, TheTailSlidesUntilItsPieceIsTwoUnitsOrLess)
{
    auto type = TrailType(1, 1.0f, 0.0f);
    EngineTrail trail(0, type.get());
    trail.add(0.0f, 1.0f, vector3(), 0.0f, vector3(0, 0, 0));
    // The 10 units between the frames are stored in the newer one, so when the tail slides it is
    // this frame's segment length that shrinks.
    trail.add(1.0f, 1.0f, vector3(0, 0, -1), 10.0f, vector3(0, 0, 10));

    // With a linger time of 1 the cut-off is 1.5 - 1 = 0.5, halfway between the frames. The tail
    // moves there, to z = 5, instead of vanishing, which keeps the ribbon's end from jumping. The
    // return value is the number of frames left.
    EXPECT_EQ(trail.expireFrames(1.5f), 2u);
    EngineTrailFrame* tail = trail.frames().riteratorBegin();
    EXPECT_FLOAT_EQ(tail->m_time, 0.5f);
    EXPECT_FLOAT_EQ(tail->m_position.z, 5.0f);
    EXPECT_FLOAT_EQ(trail.getHead()->m_segmentLength, 5.0f);

    EXPECT_EQ(trail.expireFrames(1.7f), 2u);  // 3 units of piece left
    EXPECT_FLOAT_EQ(trail.getHead()->m_segmentLength, 3.0f);
    // The cut-off of 0.85 leaves 1.5 units, under the limit of 2, so the tail frame is removed
    // rather than moved.
    EXPECT_EQ(trail.expireFrames(1.85f), 1u) << "a piece of 1.5 units goes whole";
    EXPECT_EQ(trail.getHead()->m_time, 1.0f);
}

TEST(EngineTrail, AllOldFramesGoInOneCallTheNewestIncluded)
{
    auto type = TrailType(1, 1.0f, 0.0f);
    EngineTrail trail(0, type.get());
    // Forty frames span three blocks, so the single call below also has to carry on across block
    // borders.
    for (int i = 0; i < 40; ++i)
        trail.add(0.1f * i, 1.0f, vector3(0, 0, -1), 3.0f, vector3(0, 0, 3.0f * i));
    EXPECT_EQ(trail.expireFrames(100.0f), 0u);
    EXPECT_EQ(trail.getHead(), nullptr);
}

TEST(EngineTrail, DecayMeasuresAgesAgainstTheEnd)
{
    // The rate is 0.2 a second for frames laid up to 0.1 s before the end and fades to nothing at
    // 10.1 s before it. The frame of 14.9 lies 5.1 s before the end of 20, halfway between the
    // two, and loses 0.1.
    struct Case {
        float laid;
        float strength;  // after one second from 1
    } cases[] = {
        {20.5f, 0.8f},  // after the end: full rate
        {19.9f, 0.8f},  // 0.1 s before the end
        {14.9f, 0.9f},  // 5 s older: half rate
        {5.0f, 1.0f},   // more than 10.1 s before: none
    };
    auto type = TrailType(1, 100.0f, 0.0f);
    EngineTrail trail(0, type.get());
    // add() takes no strength and gives the frame the trail's current one, so this has to be set
    // before the frames are laid.
    trail.m_strength = 1.0f;
    for (const Case& c : cases)
        trail.add(c.laid, 1.0f, vector3(), 0.0f, vector3());
    trail.m_endTime = 20.0f;
    trail.decayFrames(0.0f, 1.0f);
    // The frames were added in table order, so a walk from the tail meets them in the same order
    // and i picks the matching case.
    size_t i = 0;
    for (EngineTrailFrame* f = trail.frames().riteratorBegin(); f != nullptr; f = trail.frames().riteratorNext(), ++i)
        EXPECT_NEAR(f->m_strength, cases[i].strength, 1e-5f) << "laid at " << cases[i].laid;
    // Together with the first call this makes 21 seconds, or 4.2 at the full rate, far more than
    // the 1 there was to lose.
    for (int step = 0; step < 20; ++step)
        trail.decayFrames(0.0f, 1.0f);
    EXPECT_EQ(trail.frames().riteratorBegin()->m_strength, 0.0f) << "never below 0";
    EXPECT_EQ(trail.getHead()->m_strength, 1.0f) << "laid long before the end";
}

TEST(EngineTrail, ANozzleTheTypeLacksWarnsExpiresAtOnceAndLaysNoThirdFrame)
{
    // Created before the trail is used, so that warnings from the first step on are collected.
    Reports reports;
    auto type = TrailType(1, 5.0f, 0.0f);
    // Index 3 on a type with one nozzle: getLingerTime and getTweaks both warn, and the step has
    // to go on without a record.
    EngineTrail trail(3, type.get());
    Ship ship{trail};
    for (int i = 0; i < 4; ++i) {
        ship.move(vector3(0, 0, 3));
        EXPECT_EQ(trail.frames().count(), 1) << "a linger time of 0 keeps only the frame laid now";
    }
    EXPECT_TRUE(reports.contains("EngineTrailStatic::getLingerTime requesing index(3) that doesn't exist."));

    // Two frames of this instant: the step reaches the bulge test, which needs the record.
    trail.setZero();
    trail.add(5.0f, 1.0f, vector3(), 0.0f, vector3(0, 0, 0));
    trail.add(5.0f, 1.0f, vector3(0, 0, -1), 3.0f, vector3(0, 0, 3));
    // The time equals that of both frames, so their age is 0 and even a linger time of 0 keeps
    // them. The ship is 3 units on at 30 units a second, which would normally lay a third frame.
    // Without the record none is laid and the head stays at z = 3.
    trail.update(5.0f, 0.1f, matrix3::ident, vector3(0, 0, 6), vector3(0, 0, 30), vector3(), 1.0f);
    EXPECT_EQ(trail.frames().count(), 2);
    EXPECT_EQ(trail.getHead()->m_position.z, 3.0f);
    EXPECT_TRUE(reports.contains("EngineTrailStatic::getTweaks requesing index(3) that doesn't exist."));
}

TEST(EngineTrail, BoundsAreRebuiltAtMostOnceASecondAndGrownInBetween)
{
    auto type = TrailType(1, 50.0f, 0.0f);
    EngineTrail trail(0, type.get());
    Ship ship{trail};
    ship.move(vector3(0, 0, 3));
    EXPECT_EQ(trail.m_boundsTime, 0.1f);
    EXPECT_FLOAT_EQ(trail.m_boundsMax.z, 3.0f);
    // The ship is now at (0, 5, 6) at time 0.2. The rebuild time stays at 0.1 while the box
    // already reaches the new frame.
    ship.move(vector3(0, 5, 3));
    EXPECT_EQ(trail.m_boundsTime, 0.1f) << "not rebuilt within a second";
    EXPECT_FLOAT_EQ(trail.m_boundsMax.y, 5.0f) << "grown by the new frame";
    // A direct call 2.9 s after the last rebuild takes in the given point as well as the frames at
    // z = 3 and 6. The point alone supplies the minimum x of -7 and the minimum z of 0.
    trail.computeBoundingBox(vector3(-7, 0, 0), 3.0f);
    EXPECT_FLOAT_EQ(trail.m_boundsMin.x, -7.0f);
    EXPECT_FLOAT_EQ(trail.m_boundsMin.z, 0.0f);
    EXPECT_FLOAT_EQ(trail.m_boundsMin.y, 0.0f);
    EXPECT_FLOAT_EQ(trail.m_boundsMax.y, 5.0f);
    EXPECT_FLOAT_EQ(trail.m_boundsMax.z, 6.0f);
}

TEST(EngineTrailStatic, NozzleRecordsAndTheirDefaults)
{
    EngineTrailStatic type;
    EXPECT_EQ(type.getShape(0), nullptr);
    type.setNumNozzles(2);
    ASSERT_NE(type.getShape(1), nullptr);
    // An index equal to the count is already out of range and gives null.
    EXPECT_EQ(type.getShape(2), nullptr);
    const EngineTrailStatic::Tweaks* t = type.getTweaks(0);
    EXPECT_EQ(t->lingerTime, 1.0f);
    EXPECT_EQ(t->bulgeFrequency, 0.95f);
    EXPECT_EQ(t->uscrollFactor, 0.5f);
    EXPECT_EQ(t->ufactor, 0.025f);
    EXPECT_EQ(t->diameterFactor, 2.0f);
    EXPECT_EQ(type.getShape(0)->name, "noname");
    type.getTweaks(0)->lingerTime = 4.0f;
    type.setNumNozzles(2);  // the same count: records kept
    // Setting an unchanged count must not reset the records, or the tweaked linger time of 4 would
    // fall back to the default of 1.
    EXPECT_EQ(type.getLingerTime(0), 4.0f);
    type.setNumNozzles(0);
    EXPECT_EQ(type.getNumNozzles(), 0u);
    EXPECT_EQ(type.getShape(0), nullptr);
}

TEST(EngineTrailManager, KeepsOrphansWithFramesUntilFewerThanTwoRemain)
{
    ASSERT_TRUE(EngineTrailManager::startup());
    // A second start is refused while the manager exists. i() gives null again after shutdown.
    EXPECT_FALSE(EngineTrailManager::startup());
    EngineTrailManager* manager = EngineTrailManager::i();
    auto type = TrailType(1, 1.0f, 0.0f);

    // Ending a null trail has to be harmless and must add no orphan.
    manager->endTrail(nullptr, nullptr, 1.0f);
    manager->endTrail(nullptr, manager->startTrail(0, type.get()), 1.0f);
    EXPECT_TRUE(manager->orphans().empty()) << "a trail without frames is deleted at once";

    EngineTrail* shortTrail = manager->startTrail(0, type.get());
    shortTrail->add(0.0f, 1.0f, vector3(), 0.0f, vector3());
    shortTrail->add(0.5f, 1.0f, vector3(0, 0, -1), 10.0f, vector3(0, 0, 10));
    EngineTrail* longTrail = manager->startTrail(0, type.get());
    // Ten frames from time 0 to 4.5 and from z = 0 to 90. The far end is what the orphan's bounds
    // are checked against below.
    for (int i = 0; i < 10; ++i)
        longTrail->add(0.5f * i, 1.0f, vector3(0, 0, -1), 10.0f, vector3(0, 0, 10.0f * i));
    longTrail->computeBoundingBox(vector3(), 4.5f);
    // The manager takes the trail over here and deletes it when it runs out. The bare pointer may
    // be read only while the orphan is still listed.
    manager->endTrail(nullptr, shortTrail, 0.5f);
    manager->endTrail(nullptr, longTrail, 4.5f);
    ASSERT_EQ(manager->orphans().size(), 2u);
    EXPECT_EQ(shortTrail->m_endTime, 0.5f);
    EXPECT_EQ(manager->orphans()[1].trail, longTrail);
    EXPECT_FLOAT_EQ(manager->orphans()[1].boundsMax.z, 90.0f);

    // The cut-off is 0.3, and of the short trail's 10 units over half a second 4 remain, so its
    // tail only slides and both frames stay.
    EXPECT_EQ(manager->updateAllOrphans(1.3f, 0.1f), 2) << "the short trail's tail still slides";
    // Now the cut-off is 0.45 and 1 unit is left. The tail frame goes, one frame remains, and a
    // single frame cannot form a ribbon, so the orphan is dropped. shortTrail must not be used
    // after this.
    EXPECT_EQ(manager->updateAllOrphans(1.45f, 0.1f), 1);
    EXPECT_EQ(manager->orphans()[0].trail, longTrail);
    EXPECT_EQ(manager->updateAllOrphans(60.0f, 0.1f), 0);
    EXPECT_TRUE(EngineTrailManager::shutdown());
    EXPECT_EQ(EngineTrailManager::i(), nullptr);
}

// The thrust a system samples shows in its displayed thrust (the engines' glow) at once when it
// changes by 0.01 or more, at the next update otherwise.
TEST(EngineTrailSystem, ThrustChangesShowAtTheSamplingOrAtTheNextUpdate)
{
    struct Case {
        float thrust;
        float atSampling;
        float afterUpdate;
    } cases[] = {
        {0.5f, 0.5f, 0.5f},
        {0.505f, 0.5f, 0.505f},
        {0.2f, 0.2f, 0.2f},
        {0.2f, 0.2f, 0.2f},
        {0.0f, 0.0f, 0.0f},
    };
    // One system runs through all the rows, so each thrust is compared with the row before it and
    // the order of the table matters. 0.505 is only 0.005 above 0.5 and waits for the update.
    EngineTrailSystem system(nullptr);
    float time = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrust);
        system.setThrustStrength(c.thrust);
        EXPECT_EQ(system.getGlow(), c.atSampling);
        system.update(time += 0.05f, 0.05f);
        EXPECT_EQ(system.getGlow(), c.afterUpdate);
    }
}

TEST(EngineTrailSystem, AutomaticTrailsStopTwoAndAHalfSecondsAfterTheThrustFalls)
{
    EngineTrailSystem system(nullptr);
    EXPECT_EQ(system.getTrailState(), EngineTrailSystem::TS_Off);
    system.setThrustStrength(0.8f);
    system.update(0.1f, 0.1f);
    EXPECT_FALSE(system.isStarted()) << "TS_Off ignores the thrust";

    system.setTrailState(EngineTrailSystem::TS_Auto);
    system.update(0.2f, 0.1f);
    EXPECT_TRUE(system.isStarted());

    system.setThrustStrength(0.0f);
    system.update(1.0f, 0.1f);  // the stop falls due at 3.5
    system.update(3.5f, 0.1f);
    // The stop needs the time to be past the due time, not equal to it, so at exactly 3.5 the
    // trails still run.
    EXPECT_TRUE(system.isStarted());
    system.update(3.51f, 0.01f);
    EXPECT_FALSE(system.isStarted());

    // A rise in between cancels a pending stop.
    system.setThrustStrength(0.5f);
    // This starts the trails again, which the falls and rises below depend on.
    system.update(4.0f, 0.1f);
    system.setThrustStrength(0.0f);
    system.update(4.1f, 0.1f);  // due at 6.6
    system.setThrustStrength(0.3f);
    system.update(5.0f, 0.1f);
    system.setThrustStrength(0.0f);
    system.update(6.7f, 0.1f);  // due again, at 9.2
    // At 6.7 the first due time of 6.6 has passed. That the trails still run proves the rise at
    // 5.0 dropped that stop, and the new fall counts its own 2.5 seconds.
    EXPECT_TRUE(system.isStarted());
    system.update(9.3f, 0.1f);
    EXPECT_FALSE(system.isStarted());
}

TEST(EngineTrailSystem, TheSameStateTwiceDoesNothingAndNoneIsIgnored)
{
    EngineTrailSystem system(nullptr);
    system.setTrailState(EngineTrailSystem::TS_On);
    // TS_On starts the trails within the call, with neither thrust nor an update.
    EXPECT_TRUE(system.isStarted());
    system.setTrailState(EngineTrailSystem::TS_None);
    EXPECT_EQ(system.getTrailState(), EngineTrailSystem::TS_On);
    system.setThrustStrength(0.0f);
    system.update(10.0f, 0.1f);
    EXPECT_TRUE(system.isStarted()) << "TS_On does not stop with the thrust";
    system.setTrailState(EngineTrailSystem::TS_Off);
    // Switching off by hand takes effect at once, without the 2.5 second delay of the automatic
    // stop.
    EXPECT_FALSE(system.isStarted());
    system.setTrailState(EngineTrailSystem::TS_Off);
    EXPECT_EQ(system.getTrailState(), EngineTrailSystem::TS_Off);
    EXPECT_FALSE(EngineTrailSystem::IsTrailVisible(nullptr));
}

// The trail colour of a team: a grey darker than the black limit becomes the black-trail colour
// (hue 0, saturation 1, lightness 0.5: pure red with the defaults), a colour darker than the
// minimum lightness only gains lightness, anything lighter stays; alpha is kept.
TEST(TeamColourTrail, DarkColoursGainLightnessAndBlackGreysTakeTheBlackTrailColour)
{
    const TeamColour::TrailTuning defaults;
    // This tuning leaves a gap between the two limits, so a grey of 0.1 is under the minimum but
    // over the black limit. It is lightened to 0.2 and stays grey, while 0.02 turns red.
    TeamColour::TrailTuning wide;
    wide.luminanceMin = 0.2f;
    wide.blackLimit = 0.05f;
    struct Case {
        const char* what;
        TeamColour::TrailTuning tuning;
        vector4 in;
        vector4 out;
    } cases[] = {
        {"black grey", defaults, {0.05f, 0.05f, 0.05f, 0.5f}, {1, 0, 0, 0.5f}},
        {"light grey", defaults, {0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}},
        {"dark red", defaults, {0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}},
        {"blue", defaults, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"grey between the limits", wide, {0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}},
        {"grey under the black limit", wide, {0.02f, 0.02f, 0.02f, 1}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dark red (0.1, 0, 0) has a lightness of 0.05. Raising it to 0.1 at the same hue and
        // saturation doubles the red to 0.2. Being no grey, it does not take the black-trail
        // colour.
        const vector4 out = TeamColour::adjustTrailColour(c.in, c.tuning);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f);
        EXPECT_NEAR(out.y, c.out.y, 1e-5f);
        EXPECT_NEAR(out.z, c.out.z, 1e-5f);
        // Alpha takes no part in the colour conversion, so it is compared exactly, while the
        // channels get a tolerance.
        EXPECT_EQ(out.w, c.out.w);
    }
    TeamColour colour;
    colour.setTrailColour(vector4(0.1f, 0, 0, 1));
    const TeamColour copy(colour);
    EXPECT_NEAR(copy.getTeamTrailColour().x, 0.2f, 1e-5f) << "a copy keeps the adjusted colour";
}

// The nozzles of a type are its joints "EngineNozzle1" onwards, counted up to the first missing
// name and never past the tenth.
TEST(EngineTrailStatic, NozzlesAreCountedUpToTheFirstMissingName)
{
    // Counting ends at the first gap: with joints 1, 2 and 4 the missing 3 gives 2 nozzles, and
    // with 2 and 3 the missing 1 gives none.
    struct Case {
        std::vector<int> joints;
        unsigned long nozzles;
    } cases[] = {
        {{}, 0}, {{1, 2, 4}, 2}, {{2, 3}, 0}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nozzles);
        EntStatic::Model model;
        // The nozzle joints name "Root" as their parent, so it has to be created before them.
        model.hierarchy->createChild("Root", "", HierarchyTransform{});
        for (int n : c.joints)
            model.hierarchy->createChild(("EngineNozzle" + std::to_string(n)).c_str(), "Root", HierarchyTransform{});
        EntWithMeshStatic::Model meshModel;
        EngineTrailStatic type;
        meshModel.engineTrails = &type;
        engineTrailShapePrep(&meshModel, &model);
        EXPECT_EQ(type.getNumNozzles(), c.nozzles);
        // Locals are destroyed in reverse order, type before meshModel. The pointer is cleared so
        // that the model does not hold a dead address when its own turn comes.
        meshModel.engineTrails = nullptr;
    }
}
