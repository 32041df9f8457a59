#include "Source/Engine/TimerMap.h"

TimerMap* TimerMap::s_instance = nullptr;

TimerMap::TimerMap() : m_stopwatch(Timer::Milliseconds) {}

bool TimerMap::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new TimerMap;
    return true;
}

bool TimerMap::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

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
}
