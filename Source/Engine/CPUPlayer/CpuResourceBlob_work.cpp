// A blob's save holds its resources and what the player knew of them; who works it (its
// gatherers and refineries) and the refineries' claims start empty after a load and are made
// again by the next housekeeping and refinery update.
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"

void ResourceBlob::saveWork(SaveGameData*) const {}

bool ResourceBlob::restoreWork(SaveGameData*) { return true; }
