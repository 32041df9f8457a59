// The script count-down timers: numbered timers in milliseconds of unpaused real time, used by the
// mission scripts' waits and by the camera. Created paused by the application start-up list's
// "TimerMap" entry; it lives for the whole run and runs while the universe is unpaused. Game thread
// only.
#pragma once

#include <cstdint>
#include <map>

#include "Source/Engine/Saveable.h"
#include "Source/Platform/Timer.h"

class TimerMap : public Saveable {
public:
    static bool Initialize();
    static bool Shutdown();
    static TimerMap* Instance() { return s_instance; }
    static bool IsInitialized() { return s_instance != nullptr; }

    // A new timer of `seconds`; 0 (no timer) while the player skips a scripted sequence.
    uint32_t StartTimer(float seconds);
    // Milliseconds left: 0 for an id with no timer; while skipping the timer is removed and 0
    // returned.
    float GetRemainingTime(uint32_t id);
    // True when the time left is not above 0 (finished, never started or removed).
    bool CheckTimer(uint32_t id);
    void Pause(bool pause);
    // Once per frame: every timer loses the unpaused time since the last update.
    void Update();

    bool isPaused() const { return m_isPause; }
    // Milliseconds advanced by the last Update (0 while paused).
    float getLastStep() const { return m_lastStep; }
    float getCurrentTime() const { return m_currentTime; }
    uint32_t timerCount() const { return static_cast<uint32_t>(m_timerMap.size()); }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "TimerMap"; }
    bool isDeterministic() const override { return false; }
    // The saved form of the run's timers (save and load modules).
    static bool SaveModule(SaveGameData* data, SaveType type);
    static bool RestoreModule(SaveGameData* data);

private:
    friend struct TimerMapSaveAccess;
    TimerMap();
    // TimerMap_skipping.cpp.
    bool Skipping() const;
    // After a load: the clock starts again at the current time with nothing elapsed.
    void restartClock();

    static TimerMap* s_instance;
    std::map<uint32_t, float> m_timerMap;
    uint32_t m_timeruid = 0;
    bool m_isPause = true;
    Timer m_stopwatch;
    float m_currentTime = 0.0f;
    float m_lastStep = 0.0f;
    float m_lastReading = 0.0f;
};
