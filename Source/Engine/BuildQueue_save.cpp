// The saved records of build jobs and build queues under "BuildJob" and "BuildQueue", each
// edition's rows read from BuildQueueRows.h.
#include "Source/Engine/BuildQueue.h"

#include <list>
#include <vector>

#include "Source/Engine/BuildQueueLists.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {

#include "Source/Engine/BuildQueueRows.h"

}  // namespace

bool BuildJob::save(SaveGameData* data, SaveType type) { return SaveTable::save<kQueuedJobRows>(data, "BuildJob", this, type); }

bool BuildJob::restore(SaveGameData* data) { return data->readChunks("BuildJob", this, kQueuedJobRows); }

bool BuildQueue::save(SaveGameData* data, SaveType type) { return SaveTable::save<kBuildQueueRows>(data, "BuildQueue", this, type); }

bool BuildQueue::restore(SaveGameData* data) { return data->readChunks("BuildQueue", this, kBuildQueueRows); }
