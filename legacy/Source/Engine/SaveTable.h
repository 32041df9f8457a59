// A class's member table written through the legacy container: the container walks the table
// itself every time (it has no code made per table), so `SaveTable::save<rows>` is
// `SaveGameData::saveChunks` and `saveOf<rows>` is `saveChunksOf`, and shared classes write their
// chunks with either container through the same calls.
#pragma once

#include <iterator>
#include <span>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"

namespace SaveTable {

template <const auto& Rows>
bool save(SaveGameData* data, const char* chunkName, void* object, SaveType type)
{
    return data->saveChunks(chunkName, object, std::span<const SaveData>(std::begin(Rows), std::end(Rows)), type);
}

template <const auto& Rows>
bool saveOf(SaveGameData* data, const Saveable& owner, const char* chunkName, void* object, SaveType type)
{
    return data->saveChunksOf(owner, chunkName, object, std::span<const SaveData>(std::begin(Rows), std::end(Rows)),
                              type);
}

}  // namespace SaveTable
