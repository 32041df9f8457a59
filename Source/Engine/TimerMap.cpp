/*
 * Keeps script count-downs as milliseconds left in a map and drains them by the growth of a single
 * stopwatch. The scheduler's hooks drive it: Pause stops or restarts the stopwatch, and Update
 * subtracts the difference between two readings from the entries. Since differences are what
 * count, a reset of the stopwatch has to go with a last reading of zero, or the next step would
 * come out wrong.
 */
#include "Source/Engine/TimerMap.h"

#include "Source/Engine/Task.h"

TimerMap* TimerMap::s_instance = nullptr;

TimerMap::TimerMap() : m_stopwatch(Timer::Milliseconds) {}

bool TimerMap::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new TimerMap;
    // The scheduler, below the timers, pauses and advances them through these while they exist.
    taskSetTimerHooks([](bool paused) { s_instance->Pause(paused); }, [] { s_instance->Update(); });
    return true;
}

bool TimerMap::Shutdown()
{
    taskSetTimerHooks(nullptr, nullptr);
    delete s_instance;
    s_instance = nullptr;
    return true;
}

uint32_t TimerMap::StartTimer(float seconds)
{
    if (Skipping())
        return 0;
    // Counting up before use makes the first id 1, which keeps 0 free to mean no timer.
    ++m_timeruid;
    m_timerMap[m_timeruid] = seconds * 1000.0f;
    return m_timeruid;
}

float TimerMap::GetRemainingTime(uint32_t id)
{
    const auto it = m_timerMap.find(id);
    if (it == m_timerMap.end())
        return 0.0f;
    if (Skipping()) {
        m_timerMap.erase(it);
        return 0.0f;
    }
    return it->second;
}

// Written as a negated comparison so that a remaining time that is not a number also counts as
// finished.
bool TimerMap::CheckTimer(uint32_t id) { return !(GetRemainingTime(id) > 0.0f); }

void TimerMap::Pause(bool pause)
{
    if (pause && !m_isPause) {
        m_stopwatch.stop();
        m_isPause = true;
        m_lastReading = m_stopwatch.getElapsedTimeReal();
        m_lastStep = 0.0f;
    } else if (!pause && m_isPause) {
        m_stopwatch.reset();
        m_stopwatch.start();
        m_isPause = false;
        m_lastReading = 0.0f;
    }
}

void TimerMap::Update()
{
    const float reading = m_stopwatch.getElapsedTimeReal();
    const float step = reading - m_lastReading;
    m_currentTime += step;
    m_lastReading = reading;
    m_lastStep = step;
    if (!(step > 0.0f))
        return;
    for (auto it = m_timerMap.begin(); it != m_timerMap.end();) {
        it->second -= step;
        // With 16 ms steps a timer of 50 goes 34, 18, 2, -14 and is then erased. One at exactly 0
        // stays for another step, though CheckTimer already calls it finished.
        if (it->second < 0.0f)
            it = m_timerMap.erase(it);
        else
            ++it;
    }
}

void TimerMap::restartClock()
{
    m_stopwatch.reset();
    m_stopwatch.start();
    m_lastReading = 0.0f;
    m_lastStep = 0.0f;
}

bool TimerMap::SaveModule(SaveGameData* data, SaveType type) { return s_instance == nullptr || s_instance->save(data, type); }

bool TimerMap::RestoreModule(SaveGameData* data)
{
    if (s_instance == nullptr)
        return true;
    const bool ok = s_instance->restore(data);
    s_instance->restartClock();
    return ok;
}
