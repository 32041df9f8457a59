// The simulation speed controller: the target's rises and falls and the game task's period, worked
// by hand from the rules (deficit +3.5 % per frame, surplus -1 % per frame and -1 %, a quarter or
// half of the way, the clamp at 0.65 and 1.5 periods).
#include <gtest/gtest.h>

#include "Source/Engine/Network/SimSpeedController.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"

namespace {

class PlainTask : public Task {
public:
    int taskFunction(float) override { return 0; }
};

constexpr float P = 0.05f;

TEST(SpeedControllerPeriod, EachCaseMovesThePeriodAsWorkedByHand)
{
    struct Case {
        const char* name;
        float current;
        int frames;
        float expected;
    } cases[] = {
        // Target 8 at the start.
        {"on target from above: half way back to the period", 0.06f, 8, 0.5f * 0.06f + 0.5f * P},
        {"on target from below: a quarter of the way", 0.04f, 8, 0.75f * 0.04f + 0.25f * P},
        {"four short at the period: 1.14 P, a quarter of the way", P, 4, 0.75f * P + 0.25f * (1.14f * P)},
        {"one over: 0.98 of the current, half way", P, 9, 0.5f * P + 0.5f * (0.98f * P)},
        {"three over: 0.96 of the current", P, 11, 0.5f * P + 0.5f * (0.96f * P)},
        {"far short from the top stays at 1.5 P", 1.5f * P, 3, 1.5f * P},
        {"far over from the bottom stays at 0.65 P", 0.65f * P, 100, 0.65f * P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSpeedController controller;
        PlainTask task;
        task.setPeriod(c.current);
        controller.Update(c.frames, 123, task);
        EXPECT_NEAR(task.getPeriod(), c.expected, 1e-7f);
        EXPECT_GE(task.getPeriod(), PERIOD_MIN);
        EXPECT_LE(task.getPeriod(), PERIOD_MAX);
    }
    EXPECT_FLOAT_EQ(PERIOD_MIN, 0.65f * UniverseUpdatePeriod);
    EXPECT_FLOAT_EQ(PERIOD_MAX, 1.5f * UniverseUpdatePeriod);
}

TEST(SpeedControllerPeriod, NeverLeavesItsLimitsWhateverTheSamples)
{
    SimSpeedController controller;
    PlainTask task;
    task.setPeriod(P);
    const int samples[] = {0, 0, 0, 40, 40, 40, 1, 30, 2, 50, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int round = 0; round < 50; ++round) {
        for (int frames : samples) {
            controller.Update(frames, 0, task);
            ASSERT_GE(task.getPeriod(), PERIOD_MIN);
            ASSERT_LE(task.getPeriod(), PERIOD_MAX);
        }
    }
}

TEST(SpeedControllerTarget, StarvationRaisesAfterSixSamplesAndDeepQueuesLowerAfterAHundred)
{
    SimSpeedController controller;
    // Starved with fewer than 6 samples: nothing moves, the statistics stay.
    for (int i = 0; i < 5; ++i)
        controller.CalculateTargetQueueSize(9);
    controller.CalculateTargetQueueSize(2);
    EXPECT_EQ(controller.getTargetQueueSize(), 8);
    EXPECT_EQ(controller.getSamples(), 5) << "starvation samples do not count";
    controller.CalculateTargetQueueSize(10);
    controller.CalculateTargetQueueSize(1);
    EXPECT_EQ(controller.getTargetQueueSize(), 9);
    EXPECT_EQ(controller.getSamples(), 0);
    EXPECT_EQ(controller.getMinimum(), 2147483647);

    // A hundred samples whose smallest is 7 lower the target by one.
    for (int i = 0; i < 99; ++i)
        controller.CalculateTargetQueueSize(i == 50 ? 7 : 12);
    EXPECT_EQ(controller.getTargetQueueSize(), 9);
    EXPECT_EQ(controller.getMinimum(), 7);
    EXPECT_EQ(controller.getMaximum(), 12);
    controller.CalculateTargetQueueSize(12);
    EXPECT_EQ(controller.getTargetQueueSize(), 8);
    // A hundred samples with a 6 among them: no change, but the statistics restart.
    for (int i = 0; i < 100; ++i)
        controller.CalculateTargetQueueSize(i == 3 ? 6 : 12);
    EXPECT_EQ(controller.getTargetQueueSize(), 8);
    EXPECT_EQ(controller.getSamples(), 0);
}

TEST(SpeedControllerTarget, StaysBetweenFiveAndFifteen)
{
    SimSpeedController controller;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 6; ++i)
            controller.CalculateTargetQueueSize(9);
        controller.CalculateTargetQueueSize(0);
    }
    EXPECT_EQ(controller.getTargetQueueSize(), 15);
    for (int round = 0; round < 40; ++round)
        for (int i = 0; i < 100; ++i)
            controller.CalculateTargetQueueSize(20);
    EXPECT_EQ(controller.getTargetQueueSize(), 5);
}

}  // namespace
