// The script count-down timers. Only what the task scheduler drives exists so far: the registry's
// life, its pause state and the per-frame step in milliseconds of unpaused real time.
#pragma once

#include "Source/Platform/Timer.h"

class TimerMap {
public:
    static bool Initialize();
    static bool Shutdown();
    static TimerMap* Instance() { return s_instance; }
    static bool IsInitialized() { return s_instance != nullptr; }

    void Pause(bool pause);
    void Update();

    bool isPaused() const { return m_isPause; }
    // Milliseconds advanced by the last Update (0 while paused).
    float getLastStep() const { return m_lastStep; }
    float getCurrentTime() const { return m_currentTime; }

private:
    TimerMap();

    static TimerMap* s_instance;
    bool m_isPause = true;
    Timer m_stopwatch;
    float m_currentTime = 0.0f;
    float m_lastStep = 0.0f;
    float m_lastReading = 0.0f;
};
