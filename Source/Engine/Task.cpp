/*
 * Runs the game's periodic tasks once per frame from taskDispatch. Deterministic tasks follow a
 * precomputed order on a fixed time grid, non-deterministic ones catch up by their own periods,
 * and the last group runs once a frame. Tasks may start, stop or delete themselves and others
 * while running, so the lists move their positions along and runTask reports when a task is gone.
 * The module's state is global and unlocked; taskStartup must come before tasks are started, since
 * without a list startTask inserts nothing.
 */
#include "Source/Engine/Task.h"

#include <algorithm>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"

bool l_bPaused = false;
float g_taskFps = 0.0f;
float g_taskFixedTimeElapsed = 0.0f;
bool s_bTaskMaxTime = true;
bool s_bSuperTurbo = false;

namespace {

// The deterministic grid step (1/240 s) and the longest frame handed to the tasks, as the 32-bit
// floats every machine computes with.
const float kTaskStep = 0.004166667f;
const float kTaskMaxFrame = 0.1f;

Timer* taskTimer = nullptr;
Timer* taskIntraFrameTimer = nullptr;
// The task whose function is running, null between tasks. The destructor and stopTask compare
// against it to set the two flags below, which runTask reads instead of touching a task that may
// be freed.
Task* taskDispatching = nullptr;
bool taskDispatchingDeleted = false;
bool taskDispatchingStopped = false;
// The step given to the task run last, not the frame's time.
float thisTickTimeDelta = 0.0f;
float totalTimeElapsed = 0.0f;
bool bModuleStarted = false;
bool (*pauseRefusedHook)() = nullptr;
void (*timerPauseHook)(bool paused) = nullptr;
void (*timerUpdateHook)() = nullptr;

}  // namespace

// Holds pointers only: deleting a list does not delete its tasks. Each group has its own vector,
// and a position inside it survives inserts and removals made by the running task.
class TaskList {
public:
    bool insert(Task* task, Task* before, Task* after);
    // Removes the task from every vector it is in; true when it was in the deterministic one.
    void remove(Task* task);
    void updateDeterministicOrder();

    void dispatchDeterministic(float frameTime);
    void dispatchNonDeterministic(float frameTime);
    void dispatchOncePerFrame(float frameTime);

    // Runs one task; true when it is gone afterwards (stopped, deleted or finished), in which
    // case nothing of it may be touched.
    static bool runTask(Task* task, float step);

    std::vector<Task*>& vectorOf(TaskType type)
    {
        return type == TaskDeterministic ? m_deterministic : type == TaskNonDeterministic ? m_nonDeterministic : m_oncePerFrame;
    }

    std::vector<Task*> m_deterministic;
    std::vector<Task*> m_nonDeterministic;
    std::vector<Task*> m_oncePerFrame;
    // One cycle of deterministic runs in time order, rebuilt whenever a deterministic task starts
    // or stops or a period is set.
    std::vector<TaskOrderEntry> m_order;
    size_t m_orderPos = 0;
    // Time within the current cycle. It drops by the cycle length at each wrap and may be negative
    // then.
    float m_accumulatedTime = 0.0f;
    // The longest period among the deterministic tasks.
    float m_cycleLength = 0.0f;
    size_t m_dispatchPos = 0;
    // The group being walked, 0 outside the two plain walks; it tells insert and eraseFrom whether
    // m_dispatchPos belongs to the vector they change.
    int32_t m_dispatching = 0;
    bool m_dispatchingDeterministic = false;

private:
    bool eraseFrom(std::vector<Task*>& tasks, int32_t kind, Task* task);
};

namespace {

// Only the last list is dispatched or changed; taskStartup creates the stack with one.
std::vector<TaskList*>* taskStack = nullptr;

TaskList* TopList()
{
    return taskStack != nullptr && !taskStack->empty() ? taskStack->back() : nullptr;
}

}  // namespace

// A task's result steers its next turns: negative stops it, 0 keeps it going, and a positive n
// leaves out its next n turns.
bool TaskList::runTask(Task* task, float step)
{
    thisTickTimeDelta = step;
    taskDispatching = task;
    const int result = task->taskFunction(step);
    // Cleared before the stopTask below, which would otherwise set the stopped flag and make the
    // next task run look as if it were gone.
    taskDispatching = nullptr;
    if (taskDispatchingDeleted || taskDispatchingStopped) {
        taskDispatchingDeleted = false;
        taskDispatchingStopped = false;
        return true;
    }
    if (result < 0) {
        task->stopTask();
        return true;
    }
    task->m_skip = result;
    return false;
}

// Places the task in front of `before`, else behind `after`; a neighbour that is not in the same
// vector means the end. A task already listed is refused.
bool TaskList::insert(Task* task, Task* before, Task* after)
{
    std::vector<Task*>& tasks = vectorOf(task->m_type);
    if (std::find(tasks.begin(), tasks.end(), task) != tasks.end())
        return false;
    size_t at = tasks.size();
    if (before != nullptr) {
        at = size_t(std::find(tasks.begin(), tasks.end(), before) - tasks.begin());
    } else if (after != nullptr) {
        const auto found = std::find(tasks.begin(), tasks.end(), after);
        if (found != tasks.end())
            at = size_t(found - tasks.begin()) + 1;
    }
    tasks.insert(tasks.begin() + std::ptrdiff_t(at), task);
    // Keeps the position on the running task. If that is at 2 and the new task goes to 1 or 2, the
    // running one moves to 3 and so does the position, so it does not run twice. A task inserted
    // further back still gets its turn this frame.
    if (m_dispatching == task->m_type && at <= m_dispatchPos)
        ++m_dispatchPos;
    return true;
}

bool TaskList::eraseFrom(std::vector<Task*>& tasks, int32_t kind, Task* task)
{
    bool found = false;
    for (size_t i = 0; i < tasks.size();) {
        if (tasks[i] != task) {
            ++i;
            continue;
        }
        tasks.erase(tasks.begin() + std::ptrdiff_t(i));
        // Removing a task in front shifts the rest down by one. Removing the running task itself
        // leaves the position alone, where the next task now stands.
        if (m_dispatching == kind && i < m_dispatchPos)
            --m_dispatchPos;
        found = true;
    }
    return found;
}

// Searches all three vectors and not only that of m_type, which a later startTask may have
// changed. The order is rebuilt only if a deterministic entry went.
void TaskList::remove(Task* task)
{
    eraseFrom(m_nonDeterministic, TaskNonDeterministic, task);
    eraseFrom(m_oncePerFrame, TaskOncePerFrame, task);
    if (eraseFrom(m_deterministic, TaskDeterministic, task))
        updateDeterministicOrder();
}

void TaskList::updateDeterministicOrder()
{
    // Where the walk through the old order stood: the time of the next entry due, the tasks that
    // have already run at that time in this cycle, and the task running now, if any.
    float remembered = 0.0f;
    std::vector<Task*> doneAtRemembered;
    Task* running = nullptr;
    const bool hadOrder = !m_order.empty();
    if (hadOrder) {
        const size_t pos = std::min(m_orderPos, m_order.size() - 1);
        remembered = m_order[pos].time;
        for (size_t i = 0; i < pos; ++i) {
            // Exact comparison of floats works because every rebuild adds up the same step from
            // zero, so a grid point gets the same value each time.
            if (m_order[i].time == remembered)
                doneAtRemembered.push_back(m_order[i].task);
        }
        // Outside the deterministic walk the running task has no place in the order to keep.
        if (m_dispatchingDeterministic)
            running = taskDispatching;
        m_order.clear();
    }

    m_cycleLength = 0.0f;
    // Every rebuild also cancels the skipped turns still pending for all deterministic tasks.
    for (Task* task : m_deterministic) {
        m_cycleLength = std::max(m_cycleLength, task->m_period);
        task->m_accumulator = 0.0f;
        task->m_skip = 0;
    }

    if (m_cycleLength > 0.0f) {
        // The accumulators of the walk: on the stack for the usual handful of tasks.
        float onStack[256];
        std::vector<float> onHeap;
        float* accumulators = onStack;
        if (m_deterministic.size() > 256) {
            onHeap.resize(m_deterministic.size());
            accumulators = onHeap.data();
        }
        std::fill(accumulators, accumulators + m_deterministic.size(), 0.0f);
        // Each grid point adds one step to every task and lists those that have reached their
        // period. With A at one step and B at two, the cycle is two steps long and the order is A
        // at 0, then A and B at one step. Tasks due together keep their order in the vector.
        for (float t = 0.0f; t < m_cycleLength; t += kTaskStep) {
            for (size_t i = 0; i < m_deterministic.size(); ++i) {
                accumulators[i] += kTaskStep;
                if (accumulators[i] >= m_deterministic[i]->m_period) {
                    m_order.push_back({m_deterministic[i], t});
                    accumulators[i] = 0.0f;
                }
            }
        }
    }

    if (m_order.empty()) {
        m_orderPos = 0;
        // Time left from the old order must not count towards tasks started later.
        m_accumulatedTime = 0.0f;
        return;
    }

    // Continue with the first entry not yet run in this cycle; the task running now keeps its
    // place, so that the dispatcher moves on behind it. A task never runs twice at one time
    // because another one was stopped or started.
    for (size_t i = 0; i < m_order.size(); ++i) {
        const TaskOrderEntry& entry = m_order[i];
        if (entry.time < remembered)
            continue;
        if (entry.time == remembered) {
            if (entry.task == running) {
                m_orderPos = i;
                return;
            }
            if (std::find(doneAtRemembered.begin(), doneAtRemembered.end(), entry.task) != doneAtRemembered.end())
                continue;
            // A running task that has just stopped itself is no longer listed, so the entries at
            // this time stay open and the walk goes on with the next one.
            if (running != nullptr && std::find(m_deterministic.begin(), m_deterministic.end(), running) != m_deterministic.end()) {
                // Entries at this time in front of the running task belong to tasks started just
                // now; they wait for the next cycle.
                continue;
            }
        }
        m_orderPos = i;
        return;
    }
    // Every entry of this cycle has run: the cycle is over.
    m_orderPos = 0;
    // The same step back that the dispatcher makes at a wrap; without it the new cycle would start
    // a whole cycle overdue.
    if (hadOrder)
        m_accumulatedTime -= m_cycleLength;
}

// Runs every entry whose time has been reached, wrapping as often as the frame allows. With the
// cycle A at 0, A and B at one step, a first frame of one step runs all three and leaves the time
// at minus one step; the second frame brings it to 0 and runs only A.
void TaskList::dispatchDeterministic(float frameTime)
{
    if (m_order.empty())
        return;
    m_accumulatedTime += frameTime;
    m_dispatchingDeterministic = true;
    // The order is checked each time round, as a task may have stopped the last one and emptied
    // it.
    while (!m_order.empty() && m_accumulatedTime >= m_order[m_orderPos].time) {
        Task* task = m_order[m_orderPos].task;
        // A skipped turn uses up an entry of the order, not a frame.
        if (task->m_skip > 0) {
            --task->m_skip;
        } else if (runTask(task, task->m_period)) {
            // Stopping or deleting it rebuilt the order and placed the position already.
            continue;
        }
        if (++m_orderPos >= m_order.size()) {
            m_orderPos = 0;
            m_accumulatedTime -= m_cycleLength;
        }
    }
    m_dispatchingDeterministic = false;
}

// Gives each task as many runs as its period fits into the time saved up. With 0.01 s saved, a
// frame of 0.1 s and a period of 0.03 s, it runs three times with a step of 0.03 and keeps 0.02 s.
void TaskList::dispatchNonDeterministic(float frameTime)
{
    m_dispatching = TaskNonDeterministic;
    m_dispatchPos = 0;
    while (m_dispatchPos < m_nonDeterministic.size()) {
        Task* task = m_nonDeterministic[m_dispatchPos];
        bool gone = false;
        if (task->m_period <= 0.0f) {
            // Without a period the task can only run once per frame.
            if (task->m_skip > 0)
                --task->m_skip;
            else
                gone = runTask(task, frameTime);
            if (!gone) {
                task->m_accumulator = 0.0f;
                ++m_dispatchPos;
            }
            // When the task is gone the position already names its successor, so it is not
            // advanced.
            continue;
        }
        float a = task->m_accumulator + frameTime;
        float period = task->m_period;
        while (a >= period) {
            if (task->m_skip > 0) {
                --task->m_skip;
            } else if (runTask(task, period)) {
                gone = true;
                break;
            } else {
                // The task may have changed its period while running. Zero or less would keep the
                // loop from ever ending, so the remaining time is dropped.
                period = task->m_period;
                if (period <= 0.0f) {
                    a = 0.0f;
                    break;
                }
            }
            a -= period;
        }
        if (gone)
            continue;
        task->m_accumulator = a;
        ++m_dispatchPos;
    }
    m_dispatching = 0;
}

// Passes the whole frame time and pays no heed to periods; here a skipped turn is a skipped frame.
void TaskList::dispatchOncePerFrame(float frameTime)
{
    m_dispatching = TaskOncePerFrame;
    m_dispatchPos = 0;
    while (m_dispatchPos < m_oncePerFrame.size()) {
        Task* task = m_oncePerFrame[m_dispatchPos];
        if (task->m_skip > 0) {
            --task->m_skip;
            ++m_dispatchPos;
            continue;
        }
        if (runTask(task, frameTime))
            continue;
        ++m_dispatchPos;
    }
    m_dispatching = 0;
}

Task::~Task()
{
    // A task deleted from within its own function must not be touched by runTask once the function
    // returns.
    if (taskDispatching == this)
        taskDispatchingDeleted = true;
    if (bModuleStarted)
        stopTask();
}

// Deterministic periods are brought onto the grid: 0.01 s is 2.4 steps and becomes 2, 0.011 s is
// 2.64 and becomes 3, and anything below one step becomes one. The result is false when the task
// was already listed or no list exists, but period and type are set even then.
bool Task::startTask(const char*, float period, TaskType type, Task* before, Task* after)
{
    m_period = period;
    m_type = type;
    m_accumulator = 0.0f;

    TaskList* list = TopList();
    if (type == TaskDeterministic) {
        const float q = period / kTaskStep;
        if (q < 1.0f) {
            m_period = kTaskStep;
        } else {
            int32_t n = static_cast<int32_t>(q);
            if (q != static_cast<float>(n)) {
                if (q - static_cast<float>(n) > 0.5f)
                    ++n;
                m_period = static_cast<float>(n) * kTaskStep;
            }
        }
        // Needed for a task that is already listed: insert refuses it below, so only this rebuild
        // brings its new period into the order.
        if (list != nullptr)
            list->updateDeterministicOrder();
    }

    bool inserted = false;
    if (list != nullptr) {
        inserted = list->insert(this, before, after);
        if (inserted && type == TaskDeterministic)
            list->updateDeterministicOrder();
    }
    m_accumulator = 0.0f;
    m_skip = 0;
    return inserted;
}

void Task::stopTask()
{
    // Tells runTask that the running task took itself out, so its result is ignored.
    if (taskDispatching == this)
        taskDispatchingStopped = true;
    m_accumulator = 0.0f;
    m_skip = 0;
    if (TaskList* list = TopList())
        list->remove(this);
}

// Takes the period as given, without the rounding of startTask.
void Task::setPeriod(float period)
{
    m_period = period;
    if (TaskList* list = TopList())
        list->updateDeterministicOrder();
}

// May be called again: the old timers and lists are replaced, and tasks started before are no
// longer in any list.
bool taskStartup()
{
    delete taskTimer;
    delete taskIntraFrameTimer;
    taskTimer = new Timer(Timer::Seconds);
    taskIntraFrameTimer = new Timer(Timer::Seconds);
    taskTimer->start();
    taskIntraFrameTimer->start();
    if (taskStack != nullptr) {
        for (TaskList* list : *taskStack)
            delete list;
        delete taskStack;
    }
    taskStack = new std::vector<TaskList*>{new TaskList};
    taskDispatching = nullptr;
    bModuleStarted = true;
    totalTimeElapsed = 0.0f;
    if (CmdLine::Exist("superTurbo"))
        s_bSuperTurbo = true;
    if (CmdLine::Exist("notaskmaxtime"))
        s_bTaskMaxTime = false;
    return true;
}

// The tasks themselves live on. With the stack null, TopList gives null, so stopping one later
// does nothing to a list.
bool taskShutdown()
{
    bModuleStarted = false;
    if (taskStack != nullptr) {
        for (TaskList* list : *taskStack)
            delete list;
        delete taskStack;
        taskStack = nullptr;
    }
    delete taskTimer;
    delete taskIntraFrameTimer;
    taskTimer = nullptr;
    taskIntraFrameTimer = nullptr;
    taskDispatching = nullptr;
    return true;
}

bool taskReset()
{
    if (taskTimer != nullptr)
        taskTimer->reset();
    if (taskIntraFrameTimer != nullptr)
        taskIntraFrameTimer->reset();
    taskDispatching = nullptr;
    return true;
}

void taskSetPauseRefusedHook(bool (*hook)()) { pauseRefusedHook = hook; }

void taskSetTimerHooks(void (*pause)(bool paused), void (*update)())
{
    timerPauseHook = pause;
    timerUpdateHook = update;
}

namespace {

// Asked for pausing and unpausing alike; without a hook nothing is refused.
bool PauseRefused() { return pauseRefusedHook != nullptr && pauseRefusedHook(); }

}  // namespace

// True does not mean paused: a refused or repeated call returns it too. The hook is told only of a
// real change, after the timers have stopped.
bool taskPauseAll()
{
    if (l_bPaused || PauseRefused())
        return true;
    l_bPaused = true;
    if (taskTimer != nullptr)
        taskTimer->stop();
    if (taskIntraFrameTimer != nullptr)
        taskIntraFrameTimer->stop();
    if (timerPauseHook != nullptr)
        timerPauseHook(true);
    return true;
}

bool taskUnpauseAll()
{
    if (!l_bPaused || PauseRefused())
        return true;
    l_bPaused = false;
    if (taskTimer != nullptr)
        taskTimer->start();
    if (taskIntraFrameTimer != nullptr)
        taskIntraFrameTimer->start();
    if (timerPauseHook != nullptr)
        timerPauseHook(false);
    return true;
}

// Settles the frame's time first, then runs the deterministic, non-deterministic and
// once-per-frame tasks in that order, all with the same frame time.
void taskDispatch()
{
    if (l_bPaused || !bModuleStarted)
        return;
    float frameTime = taskTimer->getElapsedTimeReal();
    taskIntraFrameTimer->reset();
    taskIntraFrameTimer->start();
    if (g_taskFixedTimeElapsed > 0.0f)
        frameTime = g_taskFixedTimeElapsed;
    // Taken before the limit below, so the rate shows the true frame: 0.25 s gives 4, while the
    // tasks get 0.1 s. A fixed time is limited as well.
    g_taskFps = 1.0f / frameTime;
    taskTimer->reset();
    taskTimer->start();
    if (s_bTaskMaxTime && frameTime > kTaskMaxFrame)
        frameTime = kTaskMaxFrame;
    taskDispatchingDeleted = false;
    taskDispatchingStopped = false;

    TaskList* list = TopList();
    // Comes after the limit and may exceed it, so that each frame covers at least one full
    // deterministic cycle.
    if (s_bSuperTurbo && list->m_cycleLength > frameTime)
        frameTime = list->m_cycleLength;
    totalTimeElapsed += frameTime;

    list->dispatchDeterministic(frameTime);
    list->dispatchNonDeterministic(frameTime);
    list->dispatchOncePerFrame(frameTime);

    if (timerUpdateHook != nullptr)
        timerUpdateHook();
    taskDispatching = nullptr;
}

float taskDeltaTimeElapsed() { return thisTickTimeDelta; }

float taskTotalTimeElapsed() { return totalTimeElapsed; }

// Real time since this frame's dispatch began, held to twice the last task's step: with a step of
// 0.01 s, 0.05 s reads as 0.02 and 0.005 s stays.
float taskDispatchTimeElapsed()
{
    const float intra = taskIntraFrameTimer != nullptr ? taskIntraFrameTimer->getElapsedTimeReal() : 0.0f;
    return std::min(2.0f * thisTickTimeDelta, intra);
}

// Returns the earlier value so that the caller can put it back; zero or less returns to measured
// time.
float taskSetFixedTimeElapsed(float fixedTime)
{
    const float previous = g_taskFixedTimeElapsed;
    g_taskFixedTimeElapsed = fixedTime;
    return previous;
}

// The pointer leads into the list's own vector and holds only until the order is next rebuilt; it
// is null when the count is 0.
const TaskOrderEntry* taskDeterministicOrder(int32_t* count, float* cycleLength)
{
    TaskList* list = TopList();
    *count = list != nullptr ? int32_t(list->m_order.size()) : 0;
    *cycleLength = list != nullptr ? list->m_cycleLength : 0.0f;
    return list != nullptr && !list->m_order.empty() ? list->m_order.data() : nullptr;
}
