// The timer map's chunk (TimerMapRows.h) and its post-restore.
#include "Source/Engine/TimerMap.h"

#include "Source/Engine/SaveTable.h"
#include "Source/Engine/TimerMapRows.h"

bool TimerMap::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<TimerMapSaveAccess::rows>(data, *this, "TimerMap", this, type);
}

bool TimerMap::restore(SaveGameData* data) { return data->readChunksOf(*this, "TimerMap", this, TimerMapSaveAccess::rows); }

// The stopwatch is not among the saved rows, so what it read before the load must not be charged
// to the restored timers.
void TimerMap::postRestore(SaveGameData*) { restartClock(); }
