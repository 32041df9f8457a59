#include "Source/Engine/TimerMap.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"

TimerMap* TimerMap::s_instance = nullptr;

struct TimerMapSaveAccess {
    static bool SaveTimers(void* member, SaveGameData* data, SaveType)
    {
        const auto& timers = *static_cast<const std::map<uint32_t, float>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(timers.size()));
        for (const auto& timer : timers) {
            s->Write(timer.first);
            s->Write(timer.second);
        }
        return true;
    }
    static bool LoadTimers(void* member, SaveGameData* data)
    {
        auto& timers = *static_cast<std::map<uint32_t, float>*>(member);
        timers.clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        for (uint32_t i = 0; i < count && !s->overran(); ++i) {
            uint32_t id = 0;
            float remaining = 0.0f;
            s->Read(id);
            s->Read(remaining);
            timers[id] = remaining;
        }
        return true;
    }
    static const SaveData rows[4];
};

constexpr SaveData TimerMapSaveAccess::rows[4] = {
    SaveRow::Custom("m_timerMap", QV_SAVE_OFFSET(TimerMap, m_timerMap), &TimerMapSaveAccess::SaveTimers,
                    &TimerMapSaveAccess::LoadTimers, SDF_None),
    SaveRow::Plain("m_timeruid", QV_SAVE_OFFSET(TimerMap, m_timeruid), 4, 1, SDF_None),
    SaveRow::Plain("m_isPause", QV_SAVE_OFFSET(TimerMap, m_isPause), 1, 1, SDF_None),
    SaveRow::Plain("m_currentTime", QV_SAVE_OFFSET(TimerMap, m_currentTime), 4, 1, SDF_None),
};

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

bool TimerMap::Skipping() const { return universe != nullptr && universe->isSkipping(); }

uint32_t TimerMap::StartTimer(float seconds)
{
    if (Skipping())
        return 0;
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
        if (it->second < 0.0f)
            it = m_timerMap.erase(it);
        else
            ++it;
    }
}

bool TimerMap::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<TimerMapSaveAccess::rows>(data, *this, "TimerMap", this, type);
}

bool TimerMap::restore(SaveGameData* data) { return data->readChunksOf(*this, "TimerMap", this, TimerMapSaveAccess::rows); }

void TimerMap::postRestore(SaveGameData*)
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
    s_instance->postRestore(data);
    return ok;
}
