// The task scheduler. One dispatch per main-loop pass runs the deterministic tasks on a grid of
// 1/240 s in an order computed in advance, then the non-deterministic tasks by the time each has
// collected, then the once-per-frame tasks. A task function returns how many of its next due runs
// to skip, or a negative number to stop. Task functions may start, stop and delete tasks
// (themselves included) while a dispatch runs.
#pragma once

#include <cstdint>

enum TaskType : int32_t {
    TaskDeterministic = 1,
    TaskNonDeterministic = 2,
    TaskOncePerFrame = 3,
};

class Task {
public:
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task();

    virtual int taskFunction(float deltaTime) = 0;

    // Adds the task to the current list in front of `before`, else behind `after`, else at the
    // end. False when it is in its list already (its period and counters are still reset).
    bool startTask(const char* name, float period, TaskType type, Task* before = nullptr, Task* after = nullptr);
    void stopTask();
    // Stores the period as given (not snapped to the grid).
    void setPeriod(float period);

    float getPeriod() const { return m_period; }
    TaskType getType() const { return m_type; }
    int32_t getSkipCount() const { return m_skip; }

private:
    friend class TaskList;

    float m_period = 0.0f;
    float m_accumulator = 0.0f;
    TaskType m_type = TaskDeterministic;
    int32_t m_skip = 0;
};

// The scheduler stands below the game: what it asks of the game and tells it, the game installs as
// these hooks.
// Whether pausing is refused now (a network game that no recording plays back); the game settings
// install it. Unset, pausing is allowed.
void taskSetPauseRefusedHook(bool (*hook)());
// The game's script timers follow the scheduler: paused and unpaused with it, and advanced at the
// end of each dispatch. The timers install these while they exist; null: none.
void taskSetTimerHooks(void (*pause)(bool paused), void (*update)());

bool taskStartup();
bool taskShutdown();
bool taskReset();
bool taskPauseAll();
bool taskUnpauseAll();
void taskDispatch();
float taskDeltaTimeElapsed();
float taskTotalTimeElapsed();
float taskDispatchTimeElapsed();
// Sets a fixed frame time (used when positive) and returns the previous one.
float taskSetFixedTimeElapsed(float fixedTime);

extern bool l_bPaused;
extern float g_taskFps;
extern float g_taskFixedTimeElapsed;
extern bool s_bTaskMaxTime;
extern bool s_bSuperTurbo;

// The deterministic order of the current list, for inspection: `count` entries of {task, time
// within the cycle}; the cycle length is the longest deterministic period.
struct TaskOrderEntry {
    Task* task;
    float time;
};
const TaskOrderEntry* taskDeterministicOrder(int32_t* count, float* cycleLength);
