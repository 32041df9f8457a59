// The timer map's chunk in the legacy container (TimerMapRows.h) and its post-restore.
#include "Source/Engine/TimerMap.h"

#include "Source/Engine/TimerMapRows.h"

bool TimerMap::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "TimerMap", this, TimerMapSaveAccess::rows, type);
}

bool TimerMap::restore(SaveGameData* data) { return data->readChunksOf(*this, "TimerMap", this, TimerMapSaveAccess::rows); }

void TimerMap::postRestore() { restartClock(); }
