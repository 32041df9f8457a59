// The task scheduler: the deterministic order, dispatches of fixed frame times, skips, pausing
// and tasks that change the lists while they run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Platform/CmdLine.h"

namespace {

// One step of the scheduler's grid, 1/240 s. Expected periods are written as multiples of it, and
// Order() multiplies times by 240 to get back to whole steps.
const float kStep = 0.004166667f;

struct RunRecord {
    std::string task;
    int frame;
    float dt;
    // Task and frame must match exactly, while dt has a tolerance of 1e-6, because a period
    // snapped to the grid need not equal the literal in a test bit for bit.
    bool operator==(const RunRecord& other) const
    {
        return task == other.task && frame == other.frame && std::fabs(dt - other.dt) < 1e-6f;
    }
};

// gtest finds this operator through the namespace of RunRecord and uses it to print both lists
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const RunRecord& run)
{
    return out << "{" << run.task << ", frame " << run.frame << ", dt " << run.dt << "}";
}

// The shared log: RecTask appends to it on every run, in the order in which the dispatch calls the
// tasks. Tests that check several situations clear it in between, but gFrame then keeps counting.
std::vector<RunRecord> gRuns;
int gFrame = 0;

class RecTask : public Task {
public:
    explicit RecTask(std::string name, std::function<int(RecTask&, float)> body = {})
        : m_name(std::move(name)), m_body(std::move(body))
    {
    }
    int taskFunction(float dt) override
    {
        // The run is logged before the body is called, because a body may delete its own task and
        // no member may be read after that. Without a body the result is 0, which neither skips a
        // run nor stops the task.
        gRuns.push_back({m_name, gFrame, dt});
        return m_body ? m_body(*this, dt) : 0;
    }
    const std::string m_name;

private:
    std::function<int(RecTask&, float)> m_body;
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options have to be gone before taskStartup() below, which reads them. TearDown does
        // not clear them, so an option added by one test is removed here for the next.
        CmdLine::Shutdown();
        l_bPaused = false;
        s_bTaskMaxTime = true;
        s_bSuperTurbo = false;
        g_taskFixedTimeElapsed = 0.0f;
        GameSettings::Shutdown();
        Recorder::release();
        gRuns.clear();
        gFrame = 0;
        taskStartup();
    }
    void TearDown() override
    {
        // Tasks declared inside a test body are already destroyed at this point, since gtest calls
        // TearDown after the body has returned.
        taskShutdown();
        TimerMap::Shutdown();
        GameSettings::Shutdown();
        Recorder::release();
        g_taskFixedTimeElapsed = 0.0f;
        l_bPaused = false;
    }

    // Dispatches `frames` passes of `frameTime` seconds each.
    static void Frames(int frames, float frameTime)
    {
        // The fixed time stays set after the loop, so a later bare taskDispatch() would use it
        // too; TearDown puts it back to 0.
        taskSetFixedTimeElapsed(frameTime);
        for (int i = 0; i < frames; ++i) {
            // Counted before the dispatch, so the first pass of a test is logged as frame 1.
            ++gFrame;
            taskDispatch();
        }
    }

    struct OrderEntry {
        const Task* task;
        int step;  // time within the cycle in 1/240 s
    };
    // Returns the scheduler's order as pairs of task and whole step, which gtest can compare with
    // a literal list. The cycle length is written only if the caller passes a pointer.
    static std::vector<std::pair<const Task*, int>> Order(float* cycleSteps = nullptr)
    {
        int32_t count = 0;
        float cycle = 0.0f;
        const TaskOrderEntry* order = taskDeterministicOrder(&count, &cycle);
        std::vector<std::pair<const Task*, int>> result;
        for (int32_t i = 0; i < count; ++i) {
            const float steps = order[i].time * 240.0f;
            // Checked before rounding, because lround alone would turn an entry that lies off the
            // grid into a plausible step.
            EXPECT_NEAR(steps, std::round(steps), 1e-3f);
            result.emplace_back(order[i].task, int(std::lround(steps)));
        }
        if (cycleSteps != nullptr)
            *cycleSteps = cycle * 240.0f;
        return result;
    }
};

TEST_F(TaskTest, DeterministicPeriodsSnapToTheGrid)
{
    // The period is rounded to the nearest step and never falls below one: 0.011 s is 2.64 steps
    // and becomes 3, 0.0102 s is 2.448 steps and becomes 2, and both 0.001 s (0.24 steps) and 0
    // become 1.
    const struct {
        float period;
        int steps;
    } cases[] = {{0.001f, 1}, {0.0125f, 3}, {0.011f, 3}, {0.0102f, 2}, {0.05f, 12}, {0.1f, 24}, {0.0f, 1}};
    for (const auto& c : cases) {
        RecTask task("t");
        ASSERT_TRUE(task.startTask("t", c.period, TaskDeterministic));
        EXPECT_NEAR(task.getPeriod(), float(c.steps) * kStep, 1e-7f) << c.period;
    }

    // Other kinds keep the period as given.
    RecTask free("f");
    free.startTask("f", 0.011f, TaskNonDeterministic);
    EXPECT_EQ(free.getPeriod(), 0.011f);
    free.setPeriod(0.0102f);
    EXPECT_EQ(free.getPeriod(), 0.0102f);
}

// Steps count from 0 and a task is due at the last step of each of its periods: 12 steps give 11
// and 23 within a cycle of 24. In the row with 3 and 5 steps, a is listed at 2 only, since its
// next turn at 5 lies outside the cycle.
TEST_F(TaskTest, TheDeterministicOrderIsComputedOverTheLongestPeriod)
{
    RecTask a("a"), b("b"), c("c");
    const struct {
        std::vector<std::pair<RecTask*, float>> tasks;
        std::vector<std::pair<const Task*, int>> order;
        float cycleSteps;
    } cases[] = {
        {{{&a, 0.05f}}, {{&a, 11}}, 12},
        {{{&a, 0.05f}, {&b, 0.1f}}, {{&a, 11}, {&a, 23}, {&b, 23}}, 24},
        {{{&b, 0.1f}, {&a, 0.05f}}, {{&a, 11}, {&b, 23}, {&a, 23}}, 24},  // vector order within a step
        {{{&a, 1 * kStep}, {&b, 2 * kStep}, {&c, 3 * kStep}}, {{&a, 0}, {&a, 1}, {&b, 1}, {&a, 2}, {&c, 2}}, 3},
        // 3 steps and 5 steps: the cycle is 5 steps, not a common multiple.
        {{{&a, 0.0125f}, {&b, 0.02f}}, {{&a, 2}, {&b, 4}}, 5},
        {{}, {}, 0},
    };
    for (const auto& row : cases) {
        // The rows share the three tasks, and starting a task that is still listed is refused, so
        // each row begins by stopping all of them. In the first row none has been started yet, so
        // stopTask() has to accept that as well.
        a.stopTask();
        b.stopTask();
        c.stopTask();
        for (const auto& [task, period] : row.tasks)
            ASSERT_TRUE(task->startTask(task->m_name.c_str(), period, TaskDeterministic));
        float cycleSteps = 0.0f;
        EXPECT_EQ(Order(&cycleSteps), row.order);
        EXPECT_NEAR(cycleSteps, row.cycleSteps, 1e-3f);
    }
}

TEST_F(TaskTest, ManyDeterministicTasks)
{
    // The tasks are held by pointer so that their addresses, which the scheduler's list and the
    // checks below use, stay the same while the vector grows.
    std::vector<std::unique_ptr<RecTask>> tasks;
    for (int i = 0; i < 300; ++i) {
        tasks.push_back(std::make_unique<RecTask>("t"));
        tasks.back()->startTask("t", i % 2 == 0 ? kStep : 2 * kStep, TaskDeterministic);
    }
    float cycleSteps = 0.0f;
    const auto order = Order(&cycleSteps);
    EXPECT_NEAR(cycleSteps, 2.0f, 1e-3f);
    ASSERT_EQ(order.size(), 450u);  // the 150 one-step tasks twice, the 150 two-step tasks once
    // Step 0 holds the 150 one-step tasks, entries 0 to 149. Step 1 holds all 300 in the order
    // they were started, so entry 150 is the first task again and entry 151 is the first two-step
    // task.
    EXPECT_EQ(order[0].first, tasks[0].get());
    EXPECT_EQ(order[150].first, tasks[0].get());
    EXPECT_EQ(order[151].first, tasks[1].get());
    EXPECT_EQ(order[151].second, 1);
}

TEST_F(TaskTest, DeterministicTasksRunOnTheGridWithTheirPeriodAsStep)
{
    RecTask a("a"), b("b");
    a.startTask("a", 0.05f, TaskDeterministic);
    b.startTask("b", 0.1f, TaskDeterministic);
    // A frame of 1/60 s covers 4 steps, so the entry of a at step 11 falls into frame 3 (steps 8
    // to 11) and that of b at step 23 into frame 6. The dt handed over is the task's period, not
    // the frame time.
    Frames(12, 1.0f / 60.0f);
    const float pa = a.getPeriod();
    const float pb = b.getPeriod();
    EXPECT_EQ(gRuns, (std::vector<RunRecord>{{"a", 3, pa}, {"a", 6, pa}, {"b", 6, pb}, {"a", 9, pa}, {"a", 12, pa}, {"b", 12, pb}}));
}

TEST_F(TaskTest, ALongFrameRunsADeterministicTaskSeveralTimes)
{
    RecTask a("a");
    a.startTask("a", 0.025f, TaskDeterministic);  // 6 steps: due at 5/240 in each cycle of 6/240
    Frames(1, 0.1f);
    EXPECT_EQ(gRuns.size(), 4u);  // 0.1 s covers the entries at 5, 11, 17 and 23 steps
}

TEST_F(TaskTest, NonDeterministicTasksRunOncePerCollectedPeriod)
{
    // Binary fractions, so that the sums are exact.
    RecTask n("n");
    n.startTask("n", 0.03125f, TaskNonDeterministic);
    Frames(1, 0.078125f);   // twice, keeping 0.015625
    Frames(1, 0.0078125f);  // 0.0234375: not yet
    // The sum now equals the period exactly and the task has to run, so the test for a due run
    // includes equality.
    Frames(1, 0.0078125f);  // 0.03125: once
    EXPECT_EQ(gRuns, (std::vector<RunRecord>{{"n", 1, 0.03125f}, {"n", 1, 0.03125f}, {"n", 3, 0.03125f}}));

    // A 0.05 s task in a 0.1 s frame runs twice.
    gRuns.clear();
    RecTask m("m");
    // Stopped so that only m can add to the log; n would otherwise run in the same frame. That
    // frame is number 4, because gFrame still counts the three above.
    n.stopTask();
    m.startTask("m", 0.05f, TaskNonDeterministic);
    Frames(1, 0.1f);
    EXPECT_EQ(gRuns, (std::vector<RunRecord>{{"m", 4, 0.05f}, {"m", 4, 0.05f}}));
}

TEST_F(TaskTest, OncePerFrameTasksGetTheFrameTimeLimitedToATenth)
{
    RecTask o("o");
    // The period of 1 s has no influence on this kind of task: it runs in every pass, and dt is
    // the frame time.
    o.startTask("o", 1.0f, TaskOncePerFrame);
    Frames(1, 0.3f);
    s_bTaskMaxTime = false;
    Frames(1, 0.3f);
    EXPECT_EQ(gRuns, (std::vector<RunRecord>{{"o", 1, 0.1f}, {"o", 2, 0.3f}}));
    // The total adds up the limited times, 0.1 + 0.3, while the frame rate below is that of the
    // second frame, where the limit is off.
    EXPECT_NEAR(taskTotalTimeElapsed(), 0.4f, 1e-6f);
    EXPECT_NEAR(g_taskFps, 1.0f / 0.3f, 1e-3f);
}

TEST_F(TaskTest, TheOptionsTurnTheLimitOffAndSuperTurboOn)
{
    // SetUp has already started the scheduler, and the options are read during startup only, so it
    // is shut down and started again once they are in place.
    taskShutdown();
    CmdLine::Add("notaskmaxtime", "");
    CmdLine::Add("superTurbo", "");
    taskStartup();
    EXPECT_FALSE(s_bTaskMaxTime);
    EXPECT_TRUE(s_bSuperTurbo);

    RecTask d("d");
    d.startTask("d", 0.05f, TaskDeterministic);
    // Three passes of 0.001 s make 0.003 s, less than a single step, so without super turbo the
    // entry at step 11 would not be reached. Raised to a cycle of 12 steps, each pass runs the
    // task once.
    Frames(3, 0.001f);  // each pass is raised to one whole cycle
    EXPECT_EQ(gRuns.size(), 3u);
}

TEST_F(TaskTest, AFixedFrameTimeReplacesTheMeasuredOne)
{
    // The call returns the value it replaces, which lets a caller restore the earlier setting; 0
    // means that no fixed time is set.
    EXPECT_EQ(taskSetFixedTimeElapsed(0.02f), 0.0f);
    EXPECT_EQ(taskSetFixedTimeElapsed(0.0f), 0.02f);
    EXPECT_EQ(g_taskFixedTimeElapsed, 0.0f);
}

TEST_F(TaskTest, AResultSkipsThatManyDueRuns)
{
    int calls = 0;
    RecTask o("o", [&calls](RecTask&, float) { return ++calls == 1 ? 2 : 0; });
    o.startTask("o", 1.0f, TaskOncePerFrame);
    RecTask d("d", [](RecTask&, float) { return 2; });
    d.startTask("d", 2 * kStep, TaskDeterministic);
    // A frame of two steps equals the period of d, so both tasks are due once per pass. A result
    // of 2 in frame 1 uses up the due runs of frames 2 and 3, and the next run is in frame 4.
    Frames(4, 2 * kStep);
    std::vector<int> oFrames, dFrames;
    // Split by task, so that the check does not depend on which kind the dispatch runs first
    // within a pass.
    for (const RunRecord& run : gRuns)
        (run.task == "o" ? oFrames : dFrames).push_back(run.frame);
    EXPECT_EQ(oFrames, (std::vector<int>{1, 4}));
    EXPECT_EQ(dFrames, (std::vector<int>{1, 4}));
}

TEST_F(TaskTest, ANegativeResultStopsTheTask)
{
    RecTask once("once", [](RecTask&, float) { return -1; });
    RecTask behind("behind");
    once.startTask("once", 1.0f, TaskOncePerFrame);
    behind.startTask("behind", 1.0f, TaskOncePerFrame);
    Frames(2, 0.01f);
    // The entry of behind in frame 1 matters most here: removing the task in front of it during
    // the pass must not make the dispatch step over it.
    EXPECT_EQ(gRuns, (std::vector<RunRecord>{{"once", 1, 0.01f}, {"behind", 1, 0.01f}, {"behind", 2, 0.01f}}));
    EXPECT_TRUE(once.startTask("once", 1.0f, TaskOncePerFrame));  // stopped: may start again
}

TEST_F(TaskTest, TasksThatStopOrDeleteThemselvesLetTheOthersRun)
{
    const TaskType kinds[] = {TaskOncePerFrame, TaskNonDeterministic, TaskDeterministic};
    for (TaskType kind : kinds) {
        gRuns.clear();
        RecTask first("first");
        // Allocated with new because the body deletes the task; nothing else in the test may free
        // it. After the body returns, the scheduler must not touch the task again.
        RecTask* self = new RecTask("self", [](RecTask& task, float) {
            delete &task;
            return 0;
        });
        RecTask stopper("stopper", [](RecTask& task, float) {
            task.stopTask();
            return 0;
        });
        RecTask last("last");
        // The start order puts a task directly behind each one that disappears. If the dispatch
        // moved on by one after a removal, stopper or last would be missing from the first pass.
        for (Task* task : std::vector<Task*>{&first, self, &stopper, &last})
            ASSERT_TRUE(task->startTask("t", 0.05f, kind));
        // The frame equals one period, 12 steps on the grid, so all three kinds are due exactly
        // once per pass and share one expected list.
        Frames(2, 0.05f);
        std::vector<std::string> names;
        for (const RunRecord& run : gRuns)
            names.push_back(run.task);
        EXPECT_EQ(names, (std::vector<std::string>{"first", "self", "stopper", "last", "first", "last"})) << kind;
        first.stopTask();
        last.stopTask();
    }
}

TEST_F(TaskTest, TasksAddedWhileRunningKeepEveryOtherTaskRunningOnce)
{
    // Declared before adder because its body captures them by reference, and destruction runs in
    // reverse order.
    RecTask before("before"), behind("behind"), tail("tail");
    RecTask adder("adder", [&](RecTask&, float) {
        behind.startTask("behind", 1.0f, TaskOncePerFrame);           // appended: runs in this pass
        before.startTask("before", 1.0f, TaskOncePerFrame, &tail);    // in front of tail, behind us
        return 0;
    });
    RecTask head("head");
    head.startTask("head", 1.0f, TaskOncePerFrame);
    adder.startTask("adder", 1.0f, TaskOncePerFrame);
    tail.startTask("tail", 1.0f, TaskOncePerFrame);
    Frames(1, 0.01f);
    std::vector<std::string> names;
    for (const RunRecord& run : gRuns)
        names.push_back(run.task);
    EXPECT_EQ(names, (std::vector<std::string>{"head", "adder", "before", "tail", "behind"}));

    // A task inserted in front of the running one waits for the next pass.
    gRuns.clear();
    RecTask early("early");
    RecTask inserter("inserter", [&](RecTask&, float) {
        // The fourth argument of startTask() names the task to insert in front of, and the fifth,
        // used for inserter below, the task to insert behind. This insertion moves the running
        // task one place back, so a dispatch that kept its old position would run inserter twice.
        early.startTask("early", 1.0f, TaskOncePerFrame, &head);
        return 0;
    });
    // With adder still listed, its body would start before and behind again in the next pass. What
    // remains is head and tail, with inserter going between them.
    adder.stopTask();
    before.stopTask();
    behind.stopTask();
    inserter.startTask("inserter", 1.0f, TaskOncePerFrame, nullptr, &head);
    Frames(1, 0.01f);
    names.clear();
    for (const RunRecord& run : gRuns)
        names.push_back(run.task);
    EXPECT_EQ(names, (std::vector<std::string>{"head", "inserter", "tail"}));
}

TEST_F(TaskTest, RemovingATaskInFrontOfTheRunningOneSkipsNobody)
{
    RecTask a("a"), c("c");
    RecTask b("b", [&](RecTask&, float) {
        // By now a has had its run in this pass. Removing it moves b and c one place forward, and
        // the dispatch has to follow that move or it would pass over c.
        a.stopTask();
        return 0;
    });
    for (Task* task : std::vector<Task*>{&a, &b, &c})
        task->startTask("t", 0.05f, TaskNonDeterministic);
    Frames(1, 0.05f);
    std::vector<std::string> names;
    for (const RunRecord& run : gRuns)
        names.push_back(run.task);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TaskTest, StartingATaskThatIsRunningAlreadyIsRefused)
{
    RecTask d("d");
    EXPECT_TRUE(d.startTask("d", 0.05f, TaskDeterministic));
    EXPECT_FALSE(d.startTask("d", 0.1f, TaskDeterministic));
    EXPECT_NEAR(d.getPeriod(), 24 * kStep, 1e-7f);  // the period is still taken
    EXPECT_EQ(Order().size(), 1u);
    // The order follows the period taken from the refused call: the entry is at step 23 of a
    // 24-step period, no longer at step 11.
    EXPECT_EQ(Order()[0].second, 23);
}

TEST_F(TaskTest, APeriodOfZeroCannotHangTheDispatch)
{
    RecTask n("n", [](RecTask& task, float) {
        // The first pass has collected 0.05 s, enough for five runs at 0.01 s. Once the period is
        // 0, taking it off the collected time no longer reduces that time, so the dispatch needs
        // its own end to the loop.
        task.setPeriod(0.0f);
        return 0;
    });
    n.startTask("n", 0.01f, TaskNonDeterministic);
    Frames(2, 0.05f);
    EXPECT_EQ(gRuns.size(), 2u);  // once in the first pass, then once per pass
}

TEST_F(TaskTest, ADestroyedTaskLeavesItsList)
{
    {
        // One task of each kind goes out of scope while listed. The destructor has to take it off
        // its list, or the dispatch below would call a destroyed object.
        RecTask gone("gone");
        gone.startTask("gone", 1.0f, TaskOncePerFrame);
        RecTask det("det");
        det.startTask("det", 0.05f, TaskDeterministic);
    }
    EXPECT_TRUE(Order().empty());
    Frames(1, 0.1f);
    EXPECT_TRUE(gRuns.empty());
}

TEST_F(TaskTest, PausingStopsDispatchesExceptInANetworkGame)
{
    // Pausing the tasks also pauses the script timers, so the timer map must exist before
    // taskPauseAll(), and it starts the first row unpaused.
    TimerMap::Initialize();
    TimerMap::Instance()->Pause(false);
    RecTask o("o");
    o.startTask("o", 1.0f, TaskOncePerFrame);

    const struct {
        int rulesFormat;  // -1: no game
        int recorderMode;
        bool pauses;
    } cases[] = {{-1, 0, true}, {0, 0, true}, {1, 0, true}, {2, 0, false}, {2, 1, true}, {2, 2, false}};
    for (const auto& c : cases) {
        GameSettings::Shutdown();
        if (c.rulesFormat >= 0)
            GameSettings::Create(c.rulesFormat);
        Recorder::i()->setMode(c.recorderMode);
        gRuns.clear();
        // The result is true even in the rows where nothing is paused, so it does not tell a
        // caller whether the tasks have stopped.
        EXPECT_TRUE(taskPauseAll());
        EXPECT_EQ(l_bPaused, c.pauses);
        EXPECT_EQ(TimerMap::Instance()->isPaused(), c.pauses);
        Frames(2, 0.01f);
        EXPECT_EQ(gRuns.size(), c.pauses ? 0u : 2u) << c.rulesFormat << "/" << c.recorderMode;
        EXPECT_TRUE(taskUnpauseAll());
        EXPECT_FALSE(l_bPaused);
        EXPECT_FALSE(TimerMap::Instance()->isPaused());
        // One more pass after unpausing: a paused row goes from 0 runs to 1, and a row that kept
        // running goes from 2 to 3.
        Frames(1, 0.01f);
        EXPECT_EQ(gRuns.size(), c.pauses ? 1u : 3u);
    }
}

TEST_F(TaskTest, TheFirstDispatchAfterAResetSeesNoTime)
{
    RecTask o("o");
    o.startTask("o", 1.0f, TaskOncePerFrame);
    // Dispatched directly instead of through Frames(), which would set a fixed time and so replace
    // the measured one that the reset affects.
    taskReset();
    ++gFrame;
    taskDispatch();
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].dt, 0.0f);
    // The frame rate is the reciprocal of the frame time, so a time of 0 gives infinity. Code that
    // reads g_taskFps has to cope with that; the task itself still runs, with a dt of 0.
    EXPECT_TRUE(std::isinf(g_taskFps));
    EXPECT_EQ(taskDeltaTimeElapsed(), 0.0f);
    EXPECT_LE(taskDispatchTimeElapsed(), 0.0f);
}

TEST_F(TaskTest, TheDispatchAdvancesTheScriptTimers)
{
    TimerMap::Initialize();
    // The timers have to be unpaused before the clock is read, so that both readings are taken
    // from running timers.
    TimerMap::Instance()->Pause(false);
    const float before = TimerMap::Instance()->getCurrentTime();
    Frames(1, 0.01f);
    EXPECT_GE(TimerMap::Instance()->getCurrentTime(), before);
    EXPECT_GE(TimerMap::Instance()->getLastStep(), 0.0f);
}

}  // namespace
