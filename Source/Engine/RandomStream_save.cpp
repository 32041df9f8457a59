// The random streams' chunk (RandomStreamRows.h).
#include "Source/Engine/RandomStream.h"

#include "Source/Engine/RandomStreamRows.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

using RandomStreamRows::kSaveData;

// Writing and reading share kSaveData and the chunk name, so the two must change together.
bool GameRandomStreams::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kSaveData>(data, "GameRandomStreams", this, type);
}

bool GameRandomStreams::restore(SaveGameData* data) { return data->readChunks("GameRandomStreams", this, kSaveData); }

// m_streams points at members of this same object, so restored state needs no pointers rebuilt.
void GameRandomStreams::postRestore(SaveGameData*) {}
