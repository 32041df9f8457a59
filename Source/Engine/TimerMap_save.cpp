// The timer map's chunk (TimerMapRows.h) and its post-restore.
#include "Source/Engine/TimerMap.h"

#include "Source/Engine/SaveTable.h"
#include "Source/Engine/TimerMapRows.h"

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
