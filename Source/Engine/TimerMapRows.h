// The timer map's saved members, for both editions' containers: the timers, the last id, the
// pause and the time advanced; none of it in a deterministic save.
#pragma once

#include <cstdint>
#include <map>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveRowBuilders.h"
#include "Source/Engine/TimerMap.h"

// A friend of TimerMap, because the rows take the offsets of its private members.
struct TimerMapSaveAccess {
    static bool SaveTimers(void* member, SaveGameData* data, SaveType)
    {
        const auto& timers = *static_cast<const std::map<uint32_t, float>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(timers.size()));
        // The count goes first, then id and milliseconds left for each timer, in rising id order
        // as the map iterates. LoadTimers must read the same fields in the same order.
        for (const auto& timer : timers) {
            s->Write(timer.first);
            s->Write(timer.second);
        }
        return true;
    }
    static bool LoadTimers(void* member, SaveGameData* data)
    {
        auto& timers = *static_cast<std::map<uint32_t, float>*>(member);
        // Timers started before the load must not survive among the restored ones.
        timers.clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        // The overrun test ends the loop when the stream runs out, whatever count was read.
        for (uint32_t i = 0; i < count && !s->overran(); ++i) {
            uint32_t id = 0;
            float remaining = 0.0f;
            s->Read(id);
            s->Read(remaining);
            timers[id] = remaining;
        }
        return true;
    }
    // The map needs its own functions as it is no flat block of memory. The last id is saved with
    // it so that timers started after a load do not reuse a restored id.
    static constexpr SaveData rows[4] = {
        SaveRow::Custom("m_timerMap", QV_SAVE_OFFSET(TimerMap, m_timerMap), &TimerMapSaveAccess::SaveTimers,
                        &TimerMapSaveAccess::LoadTimers, SDF_None),
        SaveRow::Plain("m_timeruid", QV_SAVE_OFFSET(TimerMap, m_timeruid), 4, 1, SDF_None),
        SaveRow::Plain("m_isPause", QV_SAVE_OFFSET(TimerMap, m_isPause), 1, 1, SDF_None),
        SaveRow::Plain("m_currentTime", QV_SAVE_OFFSET(TimerMap, m_currentTime), 4, 1, SDF_None),
    };
};

