// The random streams' chunk in the legacy container: the shared rows (RandomStreamRows.h) written
// and read through the member tables; nothing to redo after a load.
#include "Source/Engine/RandomStream.h"

#include "Source/Engine/RandomStreamRows.h"
#include "Source/Engine/SaveGameData.h"

bool GameRandomStreams::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "GameRandomStreams", this, RandomStreamRows::kSaveData, type);
}

bool GameRandomStreams::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "GameRandomStreams", this, RandomStreamRows::kSaveData);
}

void GameRandomStreams::postRestore() {}
